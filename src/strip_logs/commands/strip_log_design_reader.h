#pragma once

#include "strip_logs/strip_log_design.h"

// The design of the 2D strip logs as the program variables give it now;
// every command that draws strip logs (single logs, log maps and plans, and
// the logs on sections and profiles) reads it once and hands it on.
TStrip_Log_Design Read_Strip_Log_Design();

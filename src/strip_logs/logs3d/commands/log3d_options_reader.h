#pragma once

#include "strip_logs/logs3d/log3d_options.h"

// The design of the 3D borehole logs as the program variables give it now;
// every command that draws 3D logs reads it once and hands it on.
TLog3D_Options Read_Log3D_Options();

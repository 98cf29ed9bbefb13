#pragma once

#include "borehole_diagrams/data_density_scanner.h"

// The scan options as the program variables hold them: SCAN_DATASHEET
// columns, SCAN_LOGS SCAN_ALL_LOGS and the user's SYS resolution choices.
TScan_Options Read_Scan_Options();

// Commands 598 and 599: each reads the scan options once and scans.
void Register_Scan_Commands();

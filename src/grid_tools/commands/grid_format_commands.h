#pragma once

#include "grid_formats/grid_format_drivers.h"
#include "grid_formats/grid_import.h"
#include "grid_formats/model_export.h"

// The grid import (294), the grid exports (269 to 273, 275, 276, 278 to
// 284) and the block-model export (631) in the command switch.
void Register_Grid_Format_Commands();

// The options of each, read from the program variables as the commands run.
TGridImportOptions Read_Grid_Import_Options();
// The command's own section: GRID_2_TXT_XYZ for 283, and so on.
TGridExportOptions Read_Grid_Export_Options(int command);
TModelExportOptions Read_Model_Export_Options();

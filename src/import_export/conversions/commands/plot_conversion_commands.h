#pragma once

#include "import_export/conversions/plot_coordinate_conversion.h"

// The window's choice of the output system of a 2D plot's coordinate
// conversion (the "2D Diagram Coordinate Conversion Options" dialog);
// nullptr removes it. A script converts into the project's output system
// without asking.
void Set_Plot_Coordinate_Dialog(TPlotSystemChooser dialog);

// The command-switch row of the 2D plot coordinate conversion (CONV_2D).
void Register_Plot_Conversion_Commands();

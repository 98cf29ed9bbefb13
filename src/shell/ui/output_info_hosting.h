#pragma once

// The main window's output units and dimensions frame, kept up to date when
// a scan or the dimensions dialog changes the dimensions, and the dialog
// itself with the command and option-tree node that open it.
void Install_Output_Dimensions();

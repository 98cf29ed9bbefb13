#pragma once

// Wires the 2D viewer's option commands of exports, imports and utilities
// into the command switch: the viewer confirms their options and does the
// work itself; a script runs them on the plot file each one's INPUT_FILE
// option names (see viewer_plot_commands.cpp for the list).
void Register_Viewer_Plot_Commands();

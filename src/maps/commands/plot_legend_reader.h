#pragma once

#include "plot2d/legend_builder.h"

// The pattern legends of 2D plots as a command reads them once: each
// 2D_LEGEND_* section is read whole, so an option the project never stored
// takes the legend's own default (false, 0, empty, "0/1/0"); without a
// settings file every legend is off.
TPlot_Legends Read_Plot_Legends();

#pragma once

#include <functional>
#include <string>

#include "plot2d/coord_sys.h"

class TGPrime;

// A 2D map plot converted into another XY coordinate system: every item of
// the plot goes through the conversion, the header takes the new system, and
// the plot is saved under the output name (the previous file kept as
// "<name>.old" when it is the input's name).
struct TPlotCoordinateConversion {
  std::string Input_File, Output_File;
  // The project's output system: a plot of unknown kind is taken to be a map
  // in local feet at origin (0, 0) in the project's datum and zones, and the
  // choice of the output system starts from it.
  TCoordSys Project;
};

// Asks for the output system, given the plot (its header holds the input
// system and extents) and the output proposed (the project's): true with the
// system chosen, false when the choice was cancelled.
using TPlotSystemChooser = std::function<bool(const TGPrime& plot, TCoordSys& output)>;

// True when the converted plot was saved. False after a message (unreadable
// plot, section or chart, a system that cannot be converted) or, without
// one, when the choice was cancelled; no file is written then. Progress per
// item; a cancel stops the conversion before anything is written.
bool Convert_2D_Plot_Coordinates(const TPlotCoordinateConversion& options, const TPlotSystemChooser& choose);

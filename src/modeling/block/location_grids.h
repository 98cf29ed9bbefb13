#pragma once

#include <cstdint>
#include <string>

#include "modeling/gridding/gridding_dispatcher.h"

// Surfaces gridded from the enabled boreholes of the project.

// The collar elevations (Collars) or the elevations of the borehole bottoms,
// gridded by inverse distance (exponent 2, no declustering) on the given XY
// lattice, with the rest of Gridding (search, post-processing). One borehole
// is enough: its collar (or bottom) is then a level surface, two give the
// inverse-distance blend of theirs. False when there is none, and after
// "Unable to create the grid: " when the gridding fails.
bool Grid_Location_Surface(const std::string& Grid_Name, double x_min, double x_max, double x_spacing,
                           std::int32_t x_nodes, double y_min, double y_max, double y_spacing, std::int32_t y_nodes,
                           bool Collars, const TGridding_Options& Gridding);
// The collar elevations (empty Field_Name) or a numeric location field,
// gridded with the user's gridding and declustering options (Gridding) on
// automatic dimensions.
bool Grid_Borehole_Locations(const std::string& Field_Name, const std::string& Grid_Name,
                             const TGridding_Options& Gridding);

#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

class TGPrime;
class TGrd;

// The patterned band between two surfaces along the segment (a
// stratigraphic unit), optionally only where the segment lies inside (or,
// with clip_exterior, outside) a polygon of the project's polygon tables.
bool two_surface_slice_2d(TGPrime& S2D, std::int64_t layer, double& x_start, double x1, double y1, double x2,
                          double y2, const TGrd& upper_grid, const TGrd& lower_grid, const pattern_rec& pattern,
                          std::int32_t smoothing_passes, bool truncate, double truncation_z_max,
                          double truncation_z_min, bool polyclip, const std::string& polygon_name,
                          bool clip_exterior);

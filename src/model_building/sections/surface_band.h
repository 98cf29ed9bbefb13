#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

class TGPrime;
class TGrd;

// How the band of a unit is drawn (STRAT_PROFILE FILL_BACKGROUND,
// PLOT_PATTERNS, PLOT_OUTLINES, OUTLINE_WIDTH).
struct TBand_Style {
  bool fill_background = false;
  bool plot_patterns = false;
  bool plot_outlines = false;
  std::int32_t outline_width = 0;
};

// The patterned band between two surfaces along the segment (a
// stratigraphic unit), optionally only where the segment lies inside (or,
// with clip_exterior, outside) a polygon of the project's polygon tables.
bool two_surface_slice_2d(TGPrime& S2D, std::int64_t layer, double& x_start, double x1, double y1, double x2,
                          double y2, const TGrd& upper_grid, const TGrd& lower_grid, const pattern_rec& pattern,
                          std::int32_t smoothing_passes, bool truncate, double truncation_z_max,
                          double truncation_z_min, bool polyclip, const std::string& polygon_name,
                          bool clip_exterior, const TBand_Style& style);

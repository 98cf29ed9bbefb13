#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"
#include "maps/contour_options.h"


class TGPrime;
class TSolid;

// Slices drawn into one panel of a section or profile page. The page is a
// row of panels side by side: document x is x_start plus the distance along
// the panel's segment from (x1, y1), document y the elevation. Each slice
// advances x_start by the panel's length so that the next panel starts
// where this one ends.

// The plot layer of every lithology type, by the type's position in the
// lithology type table sorted by name; filled by define_lith_layers for the
// document it was given last.
inline constexpr std::int32_t Lith_Layer_Capacity = 1001;
extern std::array<std::int64_t, Lith_Layer_Capacity> Lith_Layer_Table;

// One layer per lithology type, named after the type (added when missing).
bool define_lith_layers(TGPrime& S2D);

// How lithology cells are drawn (LITHOFILL FILL_BACKGROUND, PLOT_PATTERNS).
struct TLith_Fill {
  bool fill_background = false;
  bool plot_patterns = false;
};

// Patterned polygons of the lithology model along the segment, one cell per
// step and pair of levels, each cell split among its corners' lithologies.
// False (x_start unchanged) when the slice cannot be laid out.
bool lithology_slice(const TSolid& lith_solid, TGPrime& S2D, double& x_start, double x1, double y1, double x2,
                     double y2, const TLith_Fill& fill);

// Colour fill (the contour options' bands) and, with include_contours,
// contour lines of a value model along the segment; g_min..g_max is the
// colour range.
bool generic_slice(const TSolid& asolid, TGPrime& S2D, const std::string& layer_name, double& x_start, double x1,
                   double y1, double x2, double y2, bool include_contours, double g_min, double g_max,
                   const TContour_Options& contours);

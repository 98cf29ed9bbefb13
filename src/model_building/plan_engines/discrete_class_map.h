#pragma once

#include <string>

#include "core/drawing_attributes.h"

class S2D_Object;
class TDbQuery;

// Draws a grid of class codes (the G values of a lithology or stratigraphy
// type table) as filled class regions, either as square cells centred on
// the nodes or as bevelled regions whose boundaries cut the cells through
// the edge midpoints. The type table stays the caller's. False when the grid
// cannot be loaded or the user cancels; the regions drawn before a cancel
// stay in the document.
struct TDiscrete_Map_Options {   // DISCRETE_MAP
  bool plot_background = true;   // PLOT_BACKGROUND
  bool plot_patterns = false;    // PLOT_PATTERNS
  bool plot_borders = false;     // PLOT_BORDERS
  LType border_style{};          // BORDER_STYLE
  bool bevel_edges = false;      // BEVEL_EDGES
};
bool Create_Discrete_Lith_Map(const std::string& grid_file, TDbQuery& classes, S2D_Object& S2D,
                              const TDiscrete_Map_Options& options);

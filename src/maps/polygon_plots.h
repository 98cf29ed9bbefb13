#pragma once

#include <string>

#include "core/drawing_attributes.h"

class TGPrime;

// Draws the polygon lookup table of that name as one filled polygon on the
// document's first layer: filled with the pattern's background unless that
// is white, patterned, bordered when asked. A table that is not in the
// project is reported; one with fewer than three rows adds nothing.
void Plot_Polygon_Into_Diagram(const std::string& polygon_table, bool plot_border, const LType& border_ltype,
                               TGPrime& plt, const pattern_rec& pattern);

// With single, the one polygon table as above; otherwise every polygon
// table listed in the polygons table, each with its own border and fill.
void Plot_Polygons_Into_Diagram(bool single, const std::string& polygon_table, const LType& border_ltype,
                                TGPrime& plt, const std::string& polygons_table, const pattern_rec& pattern);

#pragma once

#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class TGPrime;

// The 2D viewer's data window: the text in which the digitising and measuring
// tools write what the user clicks. Its entries are words separated by blanks:
//   "Point:" x y
//   "Line:" x1 y1 x2 y2
//   "Polyline:" on a line of its own, then "x y" lines, ended by
//   "End-Polyline:", an empty line or the end of the text ("Polygon:" and
//   "End-Polygon:" likewise).
// Every other line (measurement results) is ignored when a plot is made.

// The styles the data window's items are drawn with (SCENARO_MEASUREMENTS).
struct TDataWindowStyles {
  double point_size = 0;
  TColor point_color = 0;
  LType endpoint_ltype{};
  LType polyline_ltype{};
  LType polygon_ltype{};
  TColor polygon_fill_color = 0;
};

// Adds the entries of the data window to the plot: a point as a cross of
// half-width point_size, a line, a polyline, and a polygon closed by repeating
// its first vertex: filled without a border, or with a border and no fill when
// the fill colour is white. An entry with a number that cannot be read adds
// nothing (a vertex at -1.7E308 would only wreck the plot's extents). Returns
// the number of items added.
int Data_Window_To_Plot(const std::vector<std::string>& lines, TGPrime& plot, const TDataWindowStyles& styles);

// The clipboard texts: every line split at blanks, numbers with thousands
// separators written without them; "all" joins the words with single blanks,
// "numeric" drops words holding ":" and joins the rest with tabs. Empty lines
// are left out; lines end with "\r\n".
std::string Data_Window_Copy_All(const std::vector<std::string>& lines);
std::string Data_Window_Copy_Numeric(const std::vector<std::string>& lines);

// The data window saved as text: one line per line with every blank a tab.
std::string Data_Window_File_Text(const std::vector<std::string>& lines);

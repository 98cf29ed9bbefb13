#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/drawing_attributes.h"

class TClientDataSet;
class TCustomMiscTable;
class TMTableMaker;

// The work behind the lookup editor's tools for particular kinds of table:
// the colour-system filter of the colour names, the palette generator of
// the colour-fill tables, collar coordinates for XY coordinate tables and
// the polygon tables a polygon list can still take. The editor's widgets
// ask the user; these functions change the table.

// --- Colour-system filter ---------------------------------------------------------

// The colour systems in a stored filter text: numbers separated by commas,
// blanks and control characters around them ignored, items that are not
// integers dropped.
std::vector<int> Parse_Color_System_Filter(const std::string& text);
// The stored form: the numbers joined by ","; empty for no filter.
std::string Color_System_Filter_Text(const std::vector<int>& systems);
// The row filter: a row is shown when its ColorSystem is one of the systems.
bool ColorSystemFilter(TClientDataSet& DataSet, const std::vector<int>& systems);
// Filters the rows by the systems, or shows every row for an empty list.
void Apply_Color_System_Filter(TClientDataSet& DataSet, const std::vector<int>& systems);

// --- Colour palette ---------------------------------------------------------------

// What the palette maker hands over.
struct TPaletteRequest {
  double Minimum = 0;
  double Maximum = 0;
  double Interval = 0;
  int Scheme = 0;  // 0 low to high, 1 low to middle to high
  TColor Low = 0;
  TColor Middle = 0;
  TColor High = 0;
  int Cycles = 1;
};

// The rows a palette makes: an interval no larger than the range, keeping
// its sign; a positive one runs from the smaller to the larger bound, a
// negative one from the larger to the smaller.
struct TPaletteSteps {
  double Start = 0;
  double End = 0;
  double Interval = 0;
  // Rows while the next row's upper bound does not pass the end; at least one.
  long long Count = 0;
  // MinValue and MaxValue of row i (from 0).
  std::pair<double, double> Row(long long i) const {
    return {Start + static_cast<double>(i) * Interval, Start + static_cast<double>(i + 1) * Interval};
  }
};

// False, with no rows, when the interval (after the reduction to the range)
// is zero or not a number: such a palette would never reach its end.
bool Palette_Steps(double minimum, double maximum, double interval, TPaletteSteps& steps);

// Replaces every row of a colour-fill table by the palette: one row per
// step with the colour of the scheme at the middle of its range, posted
// one by one. The progress window's cancel ends the loop (and is cleared).
// Returns the rows written; a palette that makes no rows (Palette_Steps
// false: the window that asked says why) leaves the table as it was.
int Make_Color_Palette(TCustomMiscTable& table, const TPaletteRequest& request);

// --- XY coordinate tables ---------------------------------------------------------

// Writes the borehole's collar X and Y into the table's current row, or
// into a new last row when the cursor stands past the last row, posts it
// and moves on, so that successive boreholes fill successive rows. A table
// of another kind is refused with an error box; false then.
bool Insert_XY_Coord(TCustomMiscTable& table, int BhId);

// --- Polygon lists ----------------------------------------------------------------

// The polygon tables of the project that the polygon list does not name yet
// (its Caption column, ignoring case), in the register's order. A pending
// edit of the list is posted first; the list's current row is kept.
std::vector<std::string> Unlisted_Polygon_Tables(TCustomMiscTable& polygons, TMTableMaker& maker);

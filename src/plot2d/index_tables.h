#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

// The project's index tables (colour, line-style, pattern and symbol
// indexes) as the index legend reads them, through the project database
// module. Tables are named by the project's register of lookup tables
// (ProjectTables), where each has a kind.

// The table kind of an index-legend style: 0 "ColorIndex", 1
// "LineStyleIndex", 2 "PatternIndex", 3 "SymbolIndex"; null for any other.
const char* Index_Table_Kind(std::int32_t style);

// One row of an index table; the fields its kind does not have stay zero.
struct TIndexRow {
  std::string caption;
  TColor color = 0;  // the colour, line colour or pattern foreground
  TColor background = 0;
  TPenStyle pen_style = psSolid;
  std::int32_t width = 0;      // line width or pattern thickness
  std::int32_t number = 0;     // pattern or symbol number
  double size = 0;             // pattern size
};

// Whether the open project database registers a table of that name and of
// the style's kind; false without an open project or for an unknown style.
bool Index_Table_Exists(const std::string& name, std::int32_t style);

// Every row of the registered table of that name and the style's kind, in
// the table's order: colour index "Color", "Caption"; line styles
// "LineWidth", "LineColor", "LineStyle", "Caption"; pattern index
// "PatternSize", "PatternThick", "Background", "Foreground",
// "PatternTypeId", "Caption"; symbol index "Color", "SymbolTypeId",
// "Caption". No rows when the table is not registered or no project is open.
std::vector<TIndexRow> Read_Index_Table(const std::string& name, std::int32_t style);

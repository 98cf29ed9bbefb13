#pragma once

#include <cstdint>
#include <string>

class TSolid;
class TSuperGrid;

// Column-by-column readings of a block model.

// A grid holding, per model column, the top (or the bottom) of the highest
// (lowest) block whose value is g; saved as grid_name. False without saving
// when cancelled.
bool block_to_surface(const TSolid& model, double g, const std::string& grid_name, bool top);

// Per model column, the share of each G value of the datasheet column among
// the column's defined nodes, written as a delimited text report.
bool lithology_xy_analysis(const std::string& lith_solid, const std::string& report_name, bool Include_Header,
                           std::int32_t delimiter, std::int32_t gvalue_col, std::int32_t decimals,
                           const TSuperGrid& grid);

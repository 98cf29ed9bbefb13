#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "support/numpy_reference.h"

namespace ov_test {

struct sheet_column {
  const char* title;
  TOV_Units unit;
};

// A datasheet of the columns (from column 2) and rows of cell texts, with
// room for ten more columns.
inline void Fill_Sheet(TSuperGrid& sheet, const std::vector<sheet_column>& columns,
                       const std::vector<std::vector<std::string>>& rows) {
  sheet.Clear(static_cast<std::int32_t>(columns.size()) + 10, static_cast<std::int32_t>(rows.size()) + 2);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const TOV_Units unit = columns[c].unit;
    const std::int32_t type = Unit_Kind(unit) == TUnit_Kind::XY ? ctXY : ctZValue;
    sheet.Define_Column(static_cast<std::int32_t>(c) + 2, columns[c].title, type, unit);
  }
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), rows[r][c]);
}

// The cells of a column over the first `count` data rows.
inline std::vector<std::string> Column_Cells(const TSuperGrid& sheet, std::int32_t column, std::int32_t count) {
  std::vector<std::string> cells;
  for (std::int32_t r = 1; r <= count; ++r) cells.push_back(sheet.Cells(column, sheet.Grid_Row_Of(r)));
  return cells;
}

}  // namespace ov_test

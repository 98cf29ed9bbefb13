// The minimum-area filter on grids in memory: which nodes make a patch, how
// its area is measured against the minimum, and what becomes of the nodes
// below the minimum value and of null nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_formats/grid_min_area_filter.h"
#include "modeling/grid/grd.h"

namespace {

// Rows of the picture from north to south, columns west to east, every
// 10 m: digits are node values, '.' a null node.
TGrd grid_of(const std::vector<std::string>& rows) {
  const auto ny = static_cast<std::int32_t>(rows.size()), nx = static_cast<std::int32_t>(rows[0].size());
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 10.0 * (nx - 1), 10, nx, 0, 10.0 * (ny - 1), 10, ny});
  for (std::int32_t y = 0; y < ny; ++y)
    for (std::int32_t x = 0; x < nx; ++x) {
      const char c = rows[static_cast<std::size_t>(ny - 1 - y)][static_cast<std::size_t>(x)];
      grid.Save_Node(x, y, c == '.' ? No_Data_Value : c - '0');
    }
  return grid;
}

std::vector<std::string> picture(const TGrd& grid) {
  std::vector<std::string> rows;
  for (std::int32_t y = grid.Y_Nodes - 1; y >= 0; --y) {
    std::string row;
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
      const double v = grid.data[x][y];
      row += Is_No_Data(v) ? '.' : static_cast<char>('0' + static_cast<int>(v));
    }
    rows.push_back(row);
  }
  return rows;
}

// Nodes at or above 5 make patches through their side neighbours only: the
// three 7s (300 m²), the two 9s (200 m²), and single nodes (a 5, two 6s
// touching at a corner, a 9 cut off by a null node) of 100 m² each. Nodes
// below 5 become 0; the null node stays null; the grid's range follows what
// is left.
TEST(GridMinAreaFilterTest, patches_below_the_minimum_area_become_zero) {
  struct expected {
    double minimum_area;
    std::vector<std::string> result;
    std::int64_t removed;
    double z_max;
  } cases[] = {
      {100, {"7705060", "7000600", "0000000", "0990.90"}, 0, 9},
      {200, {"7700000", "7000000", "0000000", "0990.00"}, 4, 9},
      {300, {"7700000", "7000000", "0000000", "0000.00"}, 5, 7},
  };
  for (const expected& e : cases) {
    SCOPED_TRACE(e.minimum_area);
    TGrd grid = grid_of({"7745063", "7300600", "1234000", "0990.93"});
    const std::int64_t removed = Min_Area_Filter_Grid(grid, 5, e.minimum_area);
    EXPECT_EQ(picture(grid), e.result);
    EXPECT_EQ(removed, e.removed);
    EXPECT_EQ(grid.z_max, e.z_max);
  }
}

}  // namespace

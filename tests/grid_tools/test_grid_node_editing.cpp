// The grid editor's node edits on grids in memory: cell colours, the change
// and smoothing windows, the polygon fill and the contour lines.

#include <gtest/gtest.h>

#include <algorithm>

#include "grid_tools/grid_node_editing.h"
#include "modeling/grid/grd.h"

namespace {

// nx x ny nodes every 1 from (0, 0), node (i, j) = 10 i + j.
TGrd lattice(std::int32_t nx, std::int32_t ny) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, double(nx - 1), 1, nx, 0, double(ny - 1), 1, ny});
  for (std::int32_t i = 0; i < nx; ++i)
    for (std::int32_t j = 0; j < ny; ++j) grid.Save_Node(i, j, 10.0 * i + j);
  return grid;
}

constexpr TColor rgb(int r, int g, int b) { return static_cast<TColor>(r + 256 * g + 65536 * b); }

TEST(GridNodeEditing, cells_run_from_magenta_at_the_minimum_to_red_at_the_maximum_and_are_white_without_a_value) {
  struct row {
    double value, z_min, range;
    TColor expected;
  } rows[] = {
      {0, 0, 1279, rgb(255, 0, 255)},      // the minimum: magenta
      {300, 0, 1279, rgb(0, 44, 255)},     // towards cyan
      {600, 0, 1279, rgb(0, 255, 167)},    // towards green
      {900.5, 0, 1279, rgb(132, 255, 0)},  // towards yellow
      {1279, 0, 1279, rgb(255, 0, 0)},     // the maximum: red
      {1280, 0, 1279, clWhite},            // written above the range
      {5, 5, 1E-8, clWhite},               // a flat grid
      {-1E27, 0, 10, clWhite},             // a null node
      {-9.99999E26, 0, 10, clWhite},       // the limit filter's null
  };
  for (const row& r : rows) EXPECT_EQ(Grid_Edit_Cell_Color(r.value, r.z_min, r.range), r.expected) << r.value;
}

TEST(GridNodeEditing, the_change_window_sets_the_nodes_around_the_click_that_lie_in_the_lattice) {
  TGrd grid = lattice(6, 6);
  // Half-width 0 changes the clicked node alone.
  EXPECT_EQ(Change_Node_Window(grid, 2, 3, 0, 99).size(), 1u);
  EXPECT_EQ(grid.data[2][3], 99);
  EXPECT_EQ(grid.data[2][2], 22);
  // Half-width 4 at a corner: 5 x 5 of its 81 nodes lie in the lattice.
  const auto changed = Change_Node_Window(grid, 0, 0, 4, -1E27);
  EXPECT_EQ(changed.size(), 25u);
  for (std::int32_t i = 0; i < 6; ++i)
    for (std::int32_t j = 0; j < 6; ++j) EXPECT_EQ(Is_No_Data(grid.data[i][j]), i <= 4 && j <= 4) << i << ", " << j;
}

TEST(GridNodeEditing, smoothing_fills_a_null_node_with_its_neighbours_mean_and_leaves_a_square_of_nulls_alone) {
  // The corner node smoothed first: the mean of its defined neighbours 1,
  // 10 and 11; the nodes after it see its new value.
  TGrd grid = lattice(3, 3);
  grid.Save_Node(0, 0, -1E27);
  Smooth_Node_Window(grid, 0, 0, 1);
  EXPECT_DOUBLE_EQ(grid.data[0][0], (1 + 10 + 11) / 3.0);
  EXPECT_DOUBLE_EQ(grid.data[0][1], (grid.data[0][0] + 1 + 2 + 10 + 11 + 12) / 6.0);
  EXPECT_EQ(grid.data[2][2], 22);  // outside the window
  // A window of nulls leaves its node null.
  TGrd nulls = lattice(3, 3);
  nulls.Save_Node(1, 1, -1E27);
  Smooth_Node_Window(nulls, 1, 1, 0);
  EXPECT_TRUE(Is_No_Data(nulls.data[1][1]));
}

TEST(GridNodeEditing, a_polygon_fills_the_nodes_inside_it_and_needs_three_points_when_closed) {
  TGrd grid = lattice(8, 8);
  TGrid_Edit_Polygon polygon;
  // A diamond about (3, 3); clicking a node twice adds it once.
  EXPECT_TRUE(polygon.Add(3, 0));
  EXPECT_FALSE(polygon.Add(3, 0));
  EXPECT_TRUE(polygon.Add(6, 3));
  EXPECT_TRUE(polygon.Add(3, 6));
  EXPECT_TRUE(polygon.Add(0, 3));
  EXPECT_EQ(polygon.Vertices().size(), 4u);
  ASSERT_TRUE(polygon.Fill(grid, -5));
  EXPECT_TRUE(polygon.Vertices().empty());
  for (std::int32_t i = 0; i < 8; ++i)
    for (std::int32_t j = 0; j < 8; ++j) {
      const bool vertex = (i == 3 && (j == 0 || j == 6)) || (j == 3 && (i == 0 || i == 6));
      const bool inside = std::abs(i - 3) + std::abs(j + 0.5 - 3) < 3;
      if (vertex || (inside && i > 0 && i < 6)) {
        EXPECT_EQ(grid.data[i][j], -5) << i << ", " << j;
      } else if (!inside) {
        EXPECT_EQ(grid.data[i][j], 10.0 * i + j) << i << ", " << j;
      }
    }

  // Two vertices close into three points: accepted, only the two vertex
  // nodes lie inside.
  TGrd two = lattice(4, 4);
  polygon.Add(0, 0);
  polygon.Add(2, 2);
  ASSERT_TRUE(polygon.Fill(two, 7));
  for (std::int32_t i = 0; i < 4; ++i)
    for (std::int32_t j = 0; j < 4; ++j)
      EXPECT_EQ(two.data[i][j], (i == j && i != 1 && i < 3) ? 7 : 10.0 * i + j) << i << ", " << j;
  // One vertex closes into two: refused, nothing changed.
  polygon.Add(1, 1);
  EXPECT_FALSE(polygon.Fill(two, 9));
  EXPECT_EQ(two.data[1][1], 11);
}

TEST(GridNodeEditing, contour_levels_start_at_the_minimum_and_cells_with_a_null_node_draw_none) {
  // Two nodes a column: 3.7 and 5.9 at every row; levels 3.7, 4.7, 5.7.
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 1, 1, 2, 0, 2, 1, 3});
  for (std::int32_t j = 0; j < 3; ++j) {
    grid.Save_Node(0, j, 3.7);
    grid.Save_Node(1, j, 5.9);
  }
  const auto segments = Grid_Edit_Contours(grid, 1);
  ASSERT_FALSE(segments.empty());
  // Every level's line runs north-south at x = (level - 3.7) / 2.2.
  std::vector<double> xs;
  for (const TGrid_Edit_Segment& s : segments) {
    EXPECT_NEAR(s.x1, s.x2, 1E-12);
    xs.push_back(std::round(s.x1 * 2.2 * 1000) / 1000);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  EXPECT_EQ(xs, (std::vector<double>{0, 1, 2}));
  // A null node takes its two cells out of the drawing: the one left is the
  // top cell.
  grid.Save_Node(0, 0, -1E27);
  for (const TGrid_Edit_Segment& s : Grid_Edit_Contours(grid, 1)) {
    EXPECT_GE(std::min(s.y1, s.y2), 1 - 1E-12);
  }
  EXPECT_TRUE(Grid_Edit_Contours(grid, 0).empty());
}

}  // namespace

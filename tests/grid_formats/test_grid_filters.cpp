// The limit filter and the density conversion on grids in memory and on
// files: which nodes are cut and what they become, nulls of either grid,
// grids that do not line up, and mass per cell from a thickness.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "grid_formats_fixture.h"

#include "grid_formats/grid_filters.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"

namespace {

constexpr double N = No_Data_Value;

// One row of nodes, 10 m apart, from x = origin.
TGrd row_grid(const std::vector<double>& values, double origin = 0) {
  TGrd grid;
  const auto n = static_cast<std::int32_t>(values.size());
  grid.AllocateNewGrid(blok_type{origin, origin + 10.0 * (n - 1), 10, n, 0, 0, 10, 1});
  for (std::int32_t x = 0; x < n; ++x) grid.Save_Node(x, 0, values[static_cast<std::size_t>(x)]);
  return grid;
}

std::vector<double> row_of(const TGrd& grid) {
  std::vector<double> values;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) values.push_back(grid.data[x][0]);
  return values;
}

TEST(GridLimitFilterTest, cut_nodes_become_what_the_truncation_type_says) {
  const std::vector<double> a{1, 5, 9, N, 7, 4};
  const std::vector<double> b{3, 5, 6, 2, N, 8};
  struct expected {
    bool low_pass;
    std::int32_t type;
    std::vector<double> result;
    std::int64_t cut;
  } cases[] = {
      // Equal nodes stay; a null in A stays; a null in B nulls A's node.
      {true, 1, {1, 5, 6, N, -9.99999E26, 4}, 1},
      {true, 2, {1, 5, N, N, -9.99999E26, 4}, 1},
      {true, 3, {1, 5, 42, N, -9.99999E26, 4}, 1},
      {true, 0, {1, 5, 9, N, -9.99999E26, 4}, 1},
      {false, 1, {3, 5, 9, N, -9.99999E26, 8}, 2},
      {false, 3, {42, 5, 9, N, -9.99999E26, 42}, 2},
  };
  for (const expected& e : cases) {
    SCOPED_TRACE(testing::Message() << "low pass " << e.low_pass << ", type " << e.type);
    TGrd grid_a = row_grid(a);
    const TGrd grid_b = row_grid(b);
    EXPECT_EQ(Limit_Filter_Grid(grid_a, grid_b, {e.low_pass, e.type, 42}), e.cut);
    EXPECT_EQ(row_of(grid_a), e.result);
  }
}

// B with fewer nodes than A: A's nodes beyond B's last count as under a
// null. The range of A follows what is left.
TEST(GridLimitFilterTest, nodes_beyond_a_smaller_limit_grid_become_null_and_the_range_follows) {
  TGrd grid_a = row_grid({2, 9, 30});
  const TGrd grid_b = row_grid({5, 5});
  Limit_Filter_Grid(grid_a, grid_b, {true, 1, 0});
  EXPECT_EQ(row_of(grid_a), (std::vector<double>{2, 5, -9.99999E26}));
  EXPECT_EQ(grid_a.z_min, 2);
  EXPECT_EQ(grid_a.z_max, 5);
}

// Files in the modelling fixture's project (a settings store and a
// progress window, as the loaders report through them).
class GridFilterFilesTest : public ov_test::GridFormatsTest {
 protected:
  TGrd load(const std::string& file) { return load_grid(file); }
};

// Grids whose nodes lie at other places cannot be compared node by node:
// the filter refuses them and writes nothing.
TEST_F(GridFilterFilesTest, the_limit_filter_refuses_grids_that_do_not_line_up) {
  ASSERT_TRUE(row_grid({1, 2, 3}).Save(path("A.OvGrd")));
  ASSERT_TRUE(row_grid({2, 2, 2}, 5).Save(path("B.OvGrd")));
  grid_limit_filter_object filter;
  filter.grid_a_name = path("A.OvGrd");
  filter.grid_b_name = path("B.OvGrd");
  filter.grid_c_name = path("C.OvGrd");
  EXPECT_FALSE(filter.process());
  EXPECT_FALSE(std::filesystem::exists(path("C.OvGrd")));

  ASSERT_TRUE(row_grid({2, 2, 2}).Save(path("B.OvGrd")));
  EXPECT_TRUE(filter.process());
  EXPECT_EQ(row_of(load(path("C.OvGrd"))), (std::vector<double>{1, 2, 2}));
  EXPECT_EQ(filter.nodes_truncated, 1);
}

// Factor 2.5 on a grid of spacing 10 x 20: 3 becomes 3 x 200 x 2.5 = 1500;
// both null values stay null (-9.99999E26 is not scaled into a huge value).
TEST_F(GridFilterFilesTest, density_turns_thickness_into_mass_per_cell_and_keeps_nulls) {
  TGrd grid;
  grid.AllocateNewGrid(blok_type{0, 20, 10, 3, 0, 20, 20, 2});
  const double values[3][2] = {{3, N}, {-9.99999E26, 0.5}, {-2, 1}};
  for (std::int32_t x = 0; x < 3; ++x)
    for (std::int32_t y = 0; y < 2; ++y) grid.Save_Node(x, y, values[x][y]);
  ASSERT_TRUE(grid.Save(path("Thickness.OvGrd")));
  grid_density_object tool;
  tool.input_file = path("Thickness.OvGrd");
  tool.output_file = path("Mass.OvGrd");
  tool.conversion_factor = 2.5;
  ASSERT_TRUE(tool.process());
  const TGrd mass = load(path("Mass.OvGrd"));
  EXPECT_EQ(mass.data[0][0], 1500);
  EXPECT_TRUE(Is_No_Data(mass.data[0][1]));
  EXPECT_TRUE(Is_No_Data(mass.data[1][0]));
  EXPECT_EQ(mass.data[1][1], 250);
  EXPECT_EQ(mass.data[2][0], -1000);
  EXPECT_EQ(mass.data[2][1], 500);

  tool.input_file = path("Missing.OvGrd");
  tool.output_file = path("Other.OvGrd");
  EXPECT_FALSE(tool.process());
  EXPECT_FALSE(std::filesystem::exists(path("Other.OvGrd")));
}

}  // namespace

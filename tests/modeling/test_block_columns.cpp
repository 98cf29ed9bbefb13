#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "block_files_fixture.h"
#include "core/ranges.h"
#include "modeling/block/solid_columns.h"

namespace {

using ov_test::BlockFilesTest;
using ov_test::Null;

// One column, levels 0..7 bottom first, z spacing 2. Ore intervals: level 6
// (thickness 2) and levels 1..3 (6). Waste intervals above the lowest ore:
// level 7 (2) and levels 5..4 (4); the waste of level 0 lies below all ore.
const std::vector<float> Column = {0, 1, 1, 1, 0, 0, 1, 0};

TEST_F(BlockFilesTest, ore_filters_apply_their_interval_rules_per_column) {
  const std::string input = save("ore.OvMod", Column);
  struct Case {
    int kind;
    double cutoff;
    std::vector<float> expected;
  } cases[] = {
      {4, 2, Column},                    // an interval exactly at the cutoff stays
      {4, 3, {0, 1, 1, 1, 0, 0, 0, 0}},  // the 2-thick interval goes
      {4, 7, {0, 0, 0, 0, 0, 0, 0, 0}},  // the lower interval is 6 thick: level 0 is not ore
      {5, 8, Column},                    // total ore 8 is not below 8
      {5, 9, {0, 0, 0, 0, 0, 0, 0, 0}},
      {6, 5, {0, 1, 1, 1, 1, 1, 1, 0}},  // the 4-thick interburden fills; the overburden and the waste below stay
      {6, 4, Column},                    // an interburden exactly at the cutoff stays
      {6, 9, {0, 1, 1, 1, 1, 1, 1, 0}},  // the 2-thick overburden is no interburden, however thin
      {1, 0.75, Column},  // waste / ore = 6 / 8
      {1, 0.7, {0, 0, 0, 0, 0, 0, 0, 0}},
      {2, 1, Column},                      // 2 / 2 over the top ore, 4 / 6 over the lower
      {2, 0.9, {0, 1, 1, 1, 0, 0, 0, 0}},  // only the top ore goes
      {3, 1, Column},                      // all waste above: 2 / 2 and 6 / 6
      {3, 0.9, {0, 0, 0, 0, 0, 0, 0, 0}},
      {9, 0, Column},  // an unknown kind changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " cutoff " << c.cutoff);
    ASSERT_TRUE(Solid_Ore_Filter(input, path("out.OvMod"), c.kind, "", false, c.cutoff));
    EXPECT_EQ(values_of(path("out.OvMod")), c.expected);
  }
  const std::string barren = save("barren.OvMod", {0, 0, 0});
  ASSERT_TRUE(Solid_Ore_Filter(barren, path("out.OvMod"), 1, "", false, 0));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{0, 0, 0}));
}

// Thicknesses count the model's own levels, bottom level included: the
// position above the top is no overburden, and a waste voxel at level 0 is
// not ore. Z spacing 2 throughout.
TEST_F(BlockFilesTest, ore_column_thicknesses_count_the_model_levels_only) {
  struct Case {
    const char* what;
    std::vector<float> column;
    int kind;
    double cutoff;
    std::vector<float> expected;
  } cases[] = {
      {"ore at the top has no waste above it", {0, 1, 1}, 1, 0, {0, 1, 1}},
      {"nor a waste cap", {0, 1, 1}, 2, 0, {0, 1, 1}},
      {"nor a thin top waste to fill", {0, 1, 1}, 6, 5, {0, 1, 1}},
      {"thin overburden over one ore stays waste", {1, 1, 0}, 6, 5, {1, 1, 0}},
      {"thin waste between two ores fills", {1, 0, 1, 0}, 6, 3, {1, 1, 1, 0}},
      {"ore over bottom waste is 4 thick", {0, 1, 1, 0, 0}, 4, 5, {0, 0, 0, 0, 0}},
      {"4 of waste over 4 of ore", {0, 1, 1, 0, 0}, 1, 1, {0, 1, 1, 0, 0}},
      {"4 of waste over 4 of ore, lower cutoff", {0, 1, 1, 0, 0}, 1, 0.9, {0, 0, 0, 0, 0}},
      {"waste on ore at level 0 is its cap", {1, 0, 0, 1, 1}, 2, 1.5, {0, 0, 0, 1, 1}},
      {"waste on ore at level 0 is 2 thick", {1, 0, 1, 1}, 6, 3, {1, 1, 1, 1}},
      {"a barren column gains no ore", {0}, 6, 5, {0}},
      {"a null voxel inside thin waste stays null", {1, Null, 0, 1}, 6, 5, {1, Null, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string input = save("column.OvMod", c.column);
    ASSERT_TRUE(Solid_Ore_Filter(input, path("out.OvMod"), c.kind, "", false, c.cutoff));
    EXPECT_EQ(values_of(path("out.OvMod")), c.expected);
  }
}

TEST_F(BlockFilesTest, ore_filter_counts_air_above_the_surface_as_waste_and_ends_it_as_zero) {
  // Levels at 0, 2, 4, 6; the surface at 3 makes levels 2 and 3 air: the top
  // waste interval then spans the two air levels (4 thick) over 4 of ore.
  const std::string input = save("ore.OvMod", {1, 1, 0, 0});
  const TSolid like = model_of({1, 1, 0, 0}, 1, 1, 2, 2);
  const std::string surface = flat_grid("surface.OvGrd", like, 3);
  ASSERT_TRUE(Solid_Ore_Filter(input, path("out.OvMod"), 1, surface, true, 0.9));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{0, 0, 0, 0}));
  ASSERT_TRUE(Solid_Ore_Filter(input, path("out.OvMod"), 1, surface, true, 1));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, 1, 0, 0}));
  // A thin waste interval of air is not filled: no ore above the surface.
  ASSERT_TRUE(Solid_Ore_Filter(input, path("out.OvMod"), 6, surface, true, 5));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, 1, 0, 0}));
  // Waste and air over the only ore are its cover, not interburden: none of
  // it becomes ore.
  const std::string capped = save("capped.OvMod", {1, 0, 0, 0});
  ASSERT_TRUE(Solid_Ore_Filter(capped, path("out.OvMod"), 6, surface, true, 7));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, 0, 0, 0}));

  const std::string wide = flat_grid("wide.OvGrd", model_of({0, 0, 0, 0}, 2, 1, 2, 2), 3);
  std::filesystem::remove(path("out.OvMod"));
  EXPECT_FALSE(Solid_Ore_Filter(input, path("out.OvMod"), 1, wide, true, 1));
  EXPECT_FALSE(std::filesystem::exists(path("out.OvMod")));
}

TEST_F(BlockFilesTest, stripping_filter_nulls_failing_voxels_from_the_top_until_one_passes) {
  const std::string input = save("in.OvMod", {5, 1, Null, 9, 0.5f, /* second column */ 0, 0, 0, 0, 0}, 2);
  ASSERT_TRUE(Solid_Stripping_Filter(input, path("out.OvMod"), true, 1, true, 8));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{5, 1, Null, Null, Null, Null, Null, Null, Null, Null}));
}

TEST_F(BlockFilesTest, columns_reduce_to_grid_nodes) {
  // Two columns, levels at 0, 2, 4: (1, 2, 3) and (null, 4, 0).
  const std::vector<float> values = {1, 2, 3, Null, 4, 0};
  const std::string input = save("in.OvMod", values, 2);
  const TSolid like = model_of(values, 2, 1, 2, 2);

  ASSERT_TRUE(Solid_Column_Sum_To_Grid(input, path("sum.OvGrd")));
  const std::vector<double> sum = grid_values(path("sum.OvGrd"));
  EXPECT_DOUBLE_EQ(sum[0], 12);
  EXPECT_LE(sum[1], -1E27);  // the null voxel is summed too

  ASSERT_TRUE(Solid_To_Grade_Thickness_Grid(input, path("gt.OvGrd"), 0, 0));
  EXPECT_EQ(grid_values(path("gt.OvGrd")), (std::vector<double>{12, 8}));
  ASSERT_TRUE(Solid_To_Grade_Thickness_Grid(input, path("gt.OvGrd"), 10, 0));
  EXPECT_EQ(grid_values(path("gt.OvGrd")), (std::vector<double>{12, 0}));

  struct Case {
    int type;
    double first, second;
  } cases[] = {
      {1, 3, 4},  {2, 1, 0}, {3, 2, 2}, {4, 6, 4}, {5, 4, 2},
      {6, 4, 2},  {7, 0, 4}, {8, 0, 4}, {9, 2, 2},
      {10, 6 / (2 + 1 + 2.0 / 3), 4},  // the zero voxel stays out of the harmonic mean
      {11, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "conversion " << c.type);
    ASSERT_TRUE(Solid_To_Grid_Between_Surfaces(input, path("between.OvGrd"), false, c.type, "", false, ""));
    const std::vector<double> nodes = grid_values(path("between.OvGrd"));
    EXPECT_NEAR(nodes[0], c.first, 1E-6);
    EXPECT_NEAR(nodes[1], c.second, 1E-6);
  }
  // An upper surface at 2.5 leaves the top voxel out and cuts the middle one
  // to 1.5; a null surface node leaves no voxel and a null node.
  const std::string upper = grid("upper.OvGrd", like, [](int x, int) { return x == 0 ? 2.5 : No_Data_Value; });
  ASSERT_TRUE(Solid_To_Grid_Between_Surfaces(input, path("between.OvGrd"), true, 9, "", false, upper));
  const std::vector<double> cut = grid_values(path("between.OvGrd"));
  EXPECT_NEAR(cut[0], (1 * 2 + 2 * 1.5) / 3.5, 1E-9);
  EXPECT_LE(cut[1], -1E27);
}

// Thin levels: a null voxel summed as a number (-1E27 x 0.5) would give a
// node above the null threshold, a thickness of -5E26 that maps and volumes
// take as real. A column with a null voxel is null at every z spacing, and
// a grade-thickness never counts a null voxel, even under a negative
// minimum grade.
TEST_F(BlockFilesTest, a_null_voxel_makes_no_thickness_at_any_z_spacing) {
  const std::vector<float> values = {1, Null, 1, 0, /* no null */ 1, 0, 1, 1};
  for (const double z_spacing : {0.5, 2.0, 20.0}) {
    SCOPED_TRACE(testing::Message() << "z spacing " << z_spacing);
    const std::string input = save("thin.OvMod", values, 2, 1, 2, z_spacing);
    ASSERT_TRUE(Solid_Column_Sum_To_Grid(input, path("ore.OvGrd")));
    const std::vector<double> ore = grid_values(path("ore.OvGrd"));
    EXPECT_EQ(ore[0], No_Data_Value);
    EXPECT_DOUBLE_EQ(ore[1], 3 * z_spacing);
    ASSERT_TRUE(Solid_To_Grade_Thickness_Grid(input, path("gt.OvGrd"), 0, -1E30));
    const std::vector<double> gt = grid_values(path("gt.OvGrd"));
    EXPECT_DOUBLE_EQ(gt[0], 2 * z_spacing);
    EXPECT_DOUBLE_EQ(gt[1], 3 * z_spacing);
  }
}

TEST_F(BlockFilesTest, overburden_is_the_non_ore_thickness_under_the_surface_above_the_deepest_ore) {
  const std::vector<float> values = {1, 0, 0, 0, /* no ore */ 0, 0, 0, 0};
  const std::string input = save("in.OvMod", values, 2);
  const std::string surface = flat_grid("surface.OvGrd", model_of(values, 2, 1, 2, 2), 5);
  ASSERT_TRUE(Solid_To_Overburden_Grid(surface, input, path("waste.OvGrd")));
  EXPECT_EQ(grid_values(path("waste.OvGrd")), (std::vector<double>{4, 0}));
  EXPECT_FALSE(Solid_To_Overburden_Grid(path("none.OvGrd"), input, path("other.OvGrd")));
}

TEST_F(BlockFilesTest, surfaces_on_another_lattice_are_refused_and_nothing_is_written) {
  // The model has two columns 2 apart; the surfaces below have three nodes,
  // or two nodes 4 apart: read by the model's column indexes, their nodes
  // would stand at other places.
  const std::vector<float> values = {1, 0, 0, 0, 1, 0, 0, 0};
  const std::string input = save("in.OvMod", values, 2);
  const std::string wider = flat_grid("wider.OvGrd", model_of({0, 0, 0}, 3, 1, 2, 2), 5);
  const std::string sparser = flat_grid("sparser.OvGrd", model_of({0, 0}, 2, 1, 4, 2), 5);
  const std::string fitting = flat_grid("fitting.OvGrd", model_of(values, 2, 1, 2, 2), 5);
  const std::string out = path("out.OvGrd");
  for (const std::string& surface : {wider, sparser}) {
    SCOPED_TRACE(surface);
    EXPECT_FALSE(Solid_To_Overburden_Grid(surface, input, out));
    EXPECT_FALSE(Solid_To_Grid_Between_Surfaces(input, out, true, 4, "", false, surface));
    EXPECT_FALSE(Solid_To_Grid_Between_Surfaces(input, out, false, 4, surface, true, ""));
    EXPECT_FALSE(Solid_To_Grid_Between_Surfaces(input, out, true, 4, surface, true, fitting));
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  EXPECT_TRUE(Solid_To_Grid_Between_Surfaces(input, out, true, 4, fitting, true, fitting));
}

}  // namespace

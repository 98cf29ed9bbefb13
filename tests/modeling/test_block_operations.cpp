/*
 * Checks solid-model statistics and the file-to-file voxel operations against small models whose
 * results can be worked out by hand. A helper builds a model in memory, the fixture saves it, an
 * operation reads that file and writes another, and the fixture loads the output back so that its
 * values can be compared in storage order. Surfaces come from constant grids laid over the same
 * lattice, and polygons from rows placed in the fake project. The later tests drive the same
 * operations through the command switch, where inputs come from named program variables that must
 * be set before the command runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "core/program_variables.h"
#include "modeling/block/block_stats.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/block/solid_operations.h"
#include "modeling_tools/commands/solid_commands.h"
#include "modeling/grid/grd.h"
#include "modeling_fixture.h"

namespace {

using ov_test::ModelingTest;
using ov_test::read_file;

// Compared for exact equality with voxels read back from files, so it has to be a float: the
// double -1E27 is a slightly different number.
constexpr float Null_block_operations = -1E27f;

// A column model: 1 x 1 x n nodes, spacing 2, levels at z = 0, 2, 4, ...
TSolid model_of(const std::vector<float>& values, std::int32_t nx = 1, std::int32_t ny = 1) {
  // Values are laid out column by column with z varying fastest: with nx = 2, {a, b, c, d} puts a
  // and b in the column at x = 0 and c and d in the one at x = 2.
  TSolid solid;
  solid.X_Nodes = nx;
  solid.Y_Nodes = ny;
  // The level count follows from the data, so 24 values with nx = 3 give 8 levels. The number of
  // values must be a multiple of nx * ny; the integer division drops a remainder and the copy
  // below would then not match the lattice.
  solid.Z_Nodes = static_cast<std::int32_t>(values.size()) / (nx * ny);
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 2;
  solid.x_max = (nx - 1) * 2.0;
  solid.y_max = (ny - 1) * 2.0;
  solid.z_max = (solid.Z_Nodes - 1) * 2.0;
  // Comes after the node counts and before the copy, which writes straight into the model's
  // storage and needs room for all the values.
  solid.Initialize(0);
  std::copy(values.begin(), values.end(), solid.model.Data());
  return solid;
}

class BlockOperationsTest : public ModelingTest {
 protected:
  std::string save(const std::string& name, const std::vector<float>& values, std::int32_t nx = 1,
                   std::int32_t ny = 1) {
    TSolid solid = model_of(values, nx, ny);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void. A failed save is reported here and the test carries on with the path.
    EXPECT_TRUE(solid.save_model(path(name)));
    return path(name);
  }
  std::vector<float> values_of(const std::string& file) {
    TSolid solid;
    // Load_Model is handed a local copy, so the caller's string stays as it was whatever the call
    // does with its argument.
    std::string name = file;
    EXPECT_TRUE(solid.Load_Model(name, true));
    // The two pointers select the iterator-range constructor, so the voxels are copied out before
    // the local model is destroyed.
    return {solid.model.Data(), solid.model.Data() + solid.model.Size()};
  }
  // A grid over a model's XY lattice, every node the value.
  std::string grid(const std::string& name, const TSolid& like, double value) {
    TGrd g;
    // Taking the lattice from the model puts one grid node over each column, so the surface height
    // at a column is exactly the value given and needs no interpolation.
    Copy_Solid_Header_To_Grid(like, g);
    for (std::int32_t x = 0; x < g.X_Nodes; ++x)
      for (std::int32_t y = 0; y < g.Y_Nodes; ++y) g.Save_Node(x, y, value);
    EXPECT_TRUE(g.Save(path(name)));
    return path(name);
  }
};

// --- Statistics -----------------------------------------------------------------------

TEST(BlockStats, counts_nulls_non_zero_nodes_and_means_as_the_report_defines_them) {
  // "Non-zero" means above zero: {-2, 2} counts one such node. The non-zero mean divides the sum
  // of all non-null values by that count, giving 0 / 1 = 0 there and 4 / 1 = 4 for {0, 0, 4}. With
  // nothing but nulls, min stays at 1E27 and max at -1E27, and both means are the null value.
  struct Case {
    std::vector<float> values;
    std::int64_t population, nulls, non_zero;
    double min, max, mean, non_zero_mean, min_non_zero;
  } cases[] = {
      {{Null_block_operations, 5}, 1, 1, 1, 5, 5, 5, 5, 5},
      {{0, 0, 4}, 3, 0, 1, 0, 4, 4.0 / 3, 4, 4},
      {{-2, 2}, 2, 0, 1, -2, 2, 0, 0, 2},
      {{Null_block_operations, Null_block_operations}, 0, 2, 0, 1E27, -1E27, -1E27, -1E27, 1E27},
  };
  for (const Case& c : cases) {
    TBlock_Stats stats;
    stats.Compute_Stats_From_Model(model_of(c.values));
    EXPECT_EQ(stats.population, c.population);
    EXPECT_EQ(stats.null_voxels, c.nulls);
    EXPECT_EQ(stats.non_zero_nodes, c.non_zero);
    EXPECT_EQ(stats.min, c.min);
    EXPECT_EQ(stats.max, c.max);
    EXPECT_DOUBLE_EQ(stats.mean, c.mean);
    EXPECT_DOUBLE_EQ(stats.non_zero_mean, c.non_zero_mean);
    EXPECT_EQ(stats.min_non_zero, c.min_non_zero);
    // 8 is the volume of one voxel at the default spacing of 2 x 2 x 2.
    EXPECT_EQ(stats.non_zero_volume, 8.0 * c.non_zero);
    // The total includes null voxels, unlike the population.
    EXPECT_EQ(stats.Total_Voxels, static_cast<std::int64_t>(c.values.size()));
  }
}

TEST(BlockStats, spread_centre_and_volumes_use_the_non_null_values_and_the_block_sizes) {
  // Nodes (10, 20, 30) = 1, (10, 20, 34) null, (12, 20, 30) = 3, (12, 20, 34) = -2;
  // blocks 2 x 3 x 4.
  TSolid solid = model_of({1, Null_block_operations, 3, -2}, 2);
  // The origin and block sizes are changed after the values are in place, which leaves the node
  // counts and storage order untouched.
  solid.x_min = 10, solid.y_min = 20, solid.z_min = 30;
  solid.x_spacing = 2, solid.y_spacing = 3, solid.z_spacing = 4;
  TBlock_Stats stats;
  stats.Nodes_Equal_Percent = true;
  stats.Compute_Stats_From_Model(solid);
  EXPECT_DOUBLE_EQ(stats.mean, 2.0 / 3);
  EXPECT_DOUBLE_EQ(stats.Standard_Deviation, std::sqrt(57.0 / 9));  // squares 1/9 + 49/9 + 64/9 over n - 1 = 2
  EXPECT_DOUBLE_EQ(stats.non_zero_mean, 1);                         // the sum of all values over the two above 0
  // Each coordinate is weighted by its value, negatives included, and divided by the value sum 1 +
  // 3 - 2 = 2. For x that is (10 + 36 - 24) / 2 = 11, and for z (30 + 90 - 68) / 2 = 26, which
  // lies below the lowest level because of the negative weight.
  EXPECT_DOUBLE_EQ(stats.Center_Of_Mass_X, 11);
  EXPECT_DOUBLE_EQ(stats.Center_Of_Mass_Y, 20);
  EXPECT_DOUBLE_EQ(stats.Center_Of_Mass_Z, 26);
  EXPECT_DOUBLE_EQ(stats.Voxel_Volume, 24);
  // All four voxels count here, the null one too: 4 * 24 = 96. The next volume takes just the two
  // above zero, 2 * 24 = 48.
  EXPECT_DOUBLE_EQ(stats.Model_Volume, 96);
  EXPECT_DOUBLE_EQ(stats.non_zero_volume, 48);
  // Node values are read as percentages of a voxel, and the negative one is subtracted: (1 + 3 -
  // 2) / 100 * 24 = 0.48.
  EXPECT_DOUBLE_EQ(stats.percent_based_volume, 0.48);
  const auto lines = stats.Report_Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "   Center of Mass (x y z)..................... 11.000000  20.000000  26.000000"),
            lines.end());
}

TEST(BlockStats, material_volume_applies_the_percentage_converter) {
  TBlock_Stats stats;
  stats.Nodes_Equal_Percent = true;
  stats.Percentage_Converter = 2.5;
  stats.Compute_Stats_From_Model(model_of({50}));
  // 50 percent of a voxel of 8 is 4, and the converter of 2.5 makes it 10.
  EXPECT_DOUBLE_EQ(stats.percent_based_volume, 10);
  // A single value leaves n - 1 = 0 as the divisor, so the deviation has to be given as 0 instead
  // of the result of a division by zero.
  EXPECT_DOUBLE_EQ(stats.Standard_Deviation, 0);
  const auto lines = stats.Report_Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   Material Volume ........................... 10.0"),
            lines.end());
}

TEST_F(ModelingTest, the_statistics_report_names_units_and_says_n_a_without_positive_values) {
  TSolid solid = model_of({-1, -3, Null_block_operations});
  // Units and zone are set before saving, since the report is produced from the file and can only
  // learn them from there.
  solid.units = XY_UTM_Feet;
  solid.UTM_Zone = 13;
  ASSERT_TRUE(solid.save_model(path("neg.OvMod")));
  Show_Solid_Statistics(path("neg.OvMod"), false, path("report.txt"), 1);
  const std::string report = read_file(environment.root() / "report.txt");
  EXPECT_NE(report.find("\r\nSolid Model Statistics\r\n"), std::string::npos);
  EXPECT_NE(report.find("   Minimum node value > 0 .................... n/a\r\n"), std::string::npos);
  EXPECT_NE(report.find("   Mean node value for nodes > 0 ............. n/a\r\n"), std::string::npos);
  // The null is left out of the mean: (-1 - 3) / 2 = -2. Counting it would swamp the result with a
  // figure near -1E27.
  EXPECT_NE(report.find("   Mean node value ........................... -2.0\r\n"), std::string::npos);
  EXPECT_NE(report.find("   Null Voxels................................ 1\r\n"), std::string::npos);
  EXPECT_NE(report.find("   Voxel Volume .............................. 8.0 Cubic Feet\r\n"), std::string::npos);
  EXPECT_NE(report.find("      Z (Vertical) Units ..................... Feet\r\n"), std::string::npos);
  EXPECT_NE(report.find("      UTM (Universal Transverse Mercator):"), std::string::npos);
  EXPECT_EQ(report.find("Material Volume"), std::string::npos);

  // A model on which no units were set must give a report free of unit names, so that volumes are
  // not labelled with a unit nobody chose.
  TBlock_Stats plain;
  plain.Compute_Stats_From_Model(model_of({1}));
  for (const std::string& line : plain.Report_Lines()) {
    EXPECT_EQ(line.find("Meters"), std::string::npos) << line;
    EXPECT_EQ(line.find("Feet"), std::string::npos) << line;
    EXPECT_EQ(line.find("UTM"), std::string::npos) << line;
  }
}

// --- Value operations, file to file ---------------------------------------------------------

TEST_F(BlockOperationsTest, constant_math_follows_the_operation_table_and_keeps_nulls) {
  // The voxels are null, 4 and 0. Operation 13 puts the constant first, 10 - 4 = 6, and so does
  // 14, 8 / 4 = 2. A division by zero yields null, whether the constant is the divisor (4 with 0)
  // or the voxel is (14 on the 0 voxel).
  struct Case {
    int operation;
    double constant;
    std::vector<float> expected;
  } cases[] = {
      {1, 2, {Null_block_operations, 6, 2}},      {2, 2, {Null_block_operations, 2, -2}},       {3, 2, {Null_block_operations, 8, 0}},
      {4, 2, {Null_block_operations, 2, 0}},      {4, 0, {Null_block_operations, Null_block_operations, Null_block_operations}},  {13, 10, {Null_block_operations, 6, 10}},
      {14, 8, {Null_block_operations, 2, Null_block_operations}},  {7, 5, {Null_block_operations, 4, 0}},        {12, 5, {Null_block_operations, 4, 0}},
  };
  // Each case starts again from this one file and overwrites the same output, so results do not
  // build up from case to case.
  const std::string input = save("in.OvMod", {Null_block_operations, 4, 0});
  for (const Case& c : cases) {
    ASSERT_TRUE(Solid_Constant_Math(c.operation, input, path("out.OvMod"), c.constant));
    EXPECT_EQ(values_of(path("out.OvMod")), c.expected) << "operation " << c.operation;
  }
  // Operation 5 evaluates a polynomial with coefficients in rising powers: for v = 4 it is 1 + 2 *
  // 4 + 3 * 16 = 57, and for v = 0 just 1. The constant 99 has no part in the result.
  ASSERT_TRUE(Solid_Constant_Math(5, input, path("out.OvMod"), 99, {1, 2, 3, 0, 0}));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{Null_block_operations, 1 + 8 + 48, 1}));
}

TEST_F(BlockOperationsTest, model_math_follows_the_operation_table_and_refuses_other_lattices) {
  const std::string a = save("a.OvMod", {6, 1, 1, Null_block_operations, 3});
  const std::string b = save("b.OvMod", {2, 1, 0, 5, 0});
  // A null in A stays null although B holds 5 there. Operation 4 gives null where B is 0, 6 is the
  // mean, as in (6 + 2) / 2 = 4, 8 and 9 take the larger and the smaller value, and 10 gives 1
  // where the two are equal.
  struct Case {
    int operation;
    std::vector<float> expected;
  } cases[] = {
      {1, {8, 2, 1, Null_block_operations, 3}},  {2, {4, 0, 1, Null_block_operations, 3}}, {3, {12, 1, 0, Null_block_operations, 0}}, {4, {3, 1, Null_block_operations, Null_block_operations, Null_block_operations}},
      {6, {4, 1, 0.5, Null_block_operations, 1.5}}, {7, {4, 0, 1, Null_block_operations, 3}}, {8, {6, 1, 1, Null_block_operations, 3}}, {9, {2, 1, 0, Null_block_operations, 0}},
      {10, {0, 1, 0, Null_block_operations, 0}}, {11, {0, 1, 1, Null_block_operations, 0}}, {12, {1, 0, 1, Null_block_operations, 1}}, {5, {6, 1, 1, Null_block_operations, 3}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Solid_Solid_Math(c.operation, a, b, path("c.OvMod")));
    EXPECT_EQ(values_of(path("c.OvMod")), c.expected) << "operation " << c.operation;
  }
  const std::string other = save("other.OvMod", {1, 2, 3, 4});
  // Four levels against five: the call must fail before it creates an output file, which is why
  // this path is not used by the cases above.
  EXPECT_FALSE(Solid_Solid_Math(1, a, other, path("d.OvMod")));
  EXPECT_FALSE(std::filesystem::exists(path("d.OvMod")));
}

TEST_F(BlockOperationsTest, value_filters_map_each_voxel_as_their_rules_say) {
  const std::string input = save("in.OvMod", {Null_block_operations, 1, 5, 12});
  const std::string out = path("out.OvMod");
  // Values from 2 to 10 become 1 and the rest 0. A null voxel also becomes 0, unlike in the range,
  // density and normalising filters below.
  ASSERT_TRUE(Solid_Boolean_Filter(input, out, 2, 10, 1, 0));
  EXPECT_EQ(values_of(out), (std::vector<float>{0, 0, 1, 0}));
  ASSERT_TRUE(Solid_Range_Filter(input, out, true, 10, 10, true, 2, 2));
  EXPECT_EQ(values_of(out), (std::vector<float>{Null_block_operations, 2, 5, 10}));
  // The upper limit is applied first and the lower limit then tests the replaced value: 12 is
  // above 10 and becomes 1, which is below 2 and so ends as 2. Swapping the two steps would leave
  // 1.
  ASSERT_TRUE(Solid_Range_Filter(input, out, true, 10, 1, true, 2, 2));
  EXPECT_EQ(values_of(out), (std::vector<float>{Null_block_operations, 2, 5, 2}));
  // Each value is multiplied by the voxel volume and the density, 8 * 0.5 = 4, so 5 becomes 20.
  ASSERT_TRUE(Solid_Density_Conversion(input, out, 0.5));
  EXPECT_EQ(values_of(out), (std::vector<float>{Null_block_operations, 4, 20, 48}));
  ASSERT_TRUE(Normalize_Solid_File(input, out, 0, 1));
  EXPECT_EQ(values_of(out), (std::vector<float>{Null_block_operations, 0, 4.0f / 11, 1}));
  // With equal minimum and maximum there is no range to divide by, and the voxels become null.
  const std::string flat = save("flat.OvMod", {3, 3});
  ASSERT_TRUE(Normalize_Solid_File(flat, out, 0, 1));
  EXPECT_EQ(values_of(out), (std::vector<float>{Null_block_operations, Null_block_operations}));
}

TEST_F(BlockOperationsTest, standardising_with_background_to_zero_clears_the_below_mean_voxels) {
  // The non-null values have mean 2 and, over n - 1, standard deviation 1, so they standardise to
  // -1, 0 and 1.
  const std::string input = save("in.OvMod", {Null_block_operations, 1, 2, 3});
  ASSERT_TRUE(Standardize_Solid_File(input, path("out.OvMod"), false, 0, true));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{Null_block_operations, 0, 0, 1}));
  // With the first flag set the result is the distance from the mean without its sign, so -1
  // becomes 1.
  ASSERT_TRUE(Standardize_Solid_File(input, path("out.OvMod"), true, 0, false));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{Null_block_operations, 1, 0, 1}));
}

TEST_F(BlockOperationsTest, replacement_filter_takes_b_by_its_rule_on_one_lattice_only) {
  const std::string a = save("a.OvMod", {7, 7, 7, 7});
  const std::string b = save("b.OvMod", {Null_block_operations, 3, 1, 5});
  // Rule 1 takes B wherever it is not null, and A shows through where it is.
  ASSERT_TRUE(Solid_Replacement_Filter(a, b, path("c.OvMod"), 1, 0, 0));
  EXPECT_EQ(values_of(path("c.OvMod")), (std::vector<float>{7, 3, 1, 5}));
  // Rule 2 takes B only inside the given limits: of 3, 1 and 5, just 3 lies between 2 and 4.
  ASSERT_TRUE(Solid_Replacement_Filter(a, b, path("c.OvMod"), 2, 2, 4));
  EXPECT_EQ(values_of(path("c.OvMod")), (std::vector<float>{7, 3, 7, 7}));
  // A rule number with no meaning to the filter still succeeds and writes A unchanged.
  ASSERT_TRUE(Solid_Replacement_Filter(a, b, path("c.OvMod"), 9, 0, 0));
  EXPECT_EQ(values_of(path("c.OvMod")), (std::vector<float>{7, 7, 7, 7}));

  // A smaller model B has no node for the upper levels of A: refused, and
  // nothing is written rather than zeros in A's place.
  const std::string smaller = save("smaller.OvMod", {Null_block_operations, 3});
  EXPECT_FALSE(Solid_Replacement_Filter(a, smaller, path("d.OvMod"), 1, 0, 0));
  EXPECT_FALSE(std::filesystem::exists(path("d.OvMod")));
}

TEST_F(BlockOperationsTest, a_model_that_cannot_be_loaded_writes_nothing) {
  EXPECT_FALSE(Solid_Constant_Math(1, path("missing.OvMod"), path("out.OvMod"), 1));
  EXPECT_FALSE(std::filesystem::exists(path("out.OvMod")));
}

// --- Surfaces, polygons, merging ------------------------------------------------------------

TEST_F(BlockOperationsTest, single_grid_filter_leaves_null_voxels_null) {
  // Levels at z = 0, 2, 4, 6; the surface at 3. A null voxel read back from
  // its file is the single nearest -1E27: no operation may treat it as a value.
  const std::vector<float> values = {Null_block_operations, 1, Null_block_operations, 2};
  const std::string input = save("in.OvMod", values);
  const std::string surface = grid("surface.OvGrd", model_of(values), 3);
  struct Case {
    int operation;
    std::vector<float> expected;
  } cases[] = {
      {1, {Null_block_operations, -1, Null_block_operations, 4}},  // times -1 below, times 2 above
      {2, {Null_block_operations, 1, Null_block_operations, 50}},  // above the surface becomes 50
      {3, {Null_block_operations, 60, Null_block_operations, 2}},  // below the surface becomes 60
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // One argument list serves the three operations: 60 and 50 are the replacements below and
    // above, -1 and 2 the factors below and above. Each operation uses just its own part, so a
    // mix-up between them shows in the values.
    ASSERT_TRUE(Solid_Single_Grid_Filter(input, surface, path("out.OvMod"), 60, 50, -1, 2, c.operation));
    EXPECT_EQ(values_of(path("out.OvMod")), c.expected);
  }
}

TEST_F(BlockOperationsTest, grid_filters_split_the_column_at_the_surfaces) {
  // Levels at z = 0, 2, 4, 6, 8.
  const TSolid like = model_of({1, 1, 1, 1, 1});
  const std::string input = save("in.OvMod", {1, 1, 1, 1, 1});
  const std::string upper = grid("upper.OvGrd", like, 6), lower = grid("lower.OvGrd", like, 2);
  // The pairs of value and mode are for the zones below, between and above the surfaces. Mode 2
  // writes the value. Voxels lying on a surface belong to the outer zone: z = 2 gets 10, z = 6
  // gets 30, and only z = 4 is between.
  ASSERT_TRUE(Solid_Double_Grid_Filter(input, upper, lower, 10, 2, 20, 2, 30, 2, path("out.OvMod")));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{10, 10, 20, 30, 30}));
  // Mode 0 keeps a zone as it is and mode 1 makes it null, so the values passed as 0 are not
  // written.
  ASSERT_TRUE(Solid_Double_Grid_Filter(input, upper, lower, 0, 0, 0, 1, 0, 0, path("out.OvMod")));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, 1, Null_block_operations, 1, 1}));
  const std::string middle = grid("middle.OvGrd", like, 4);
  // The voxel at z = 4 lies on the surface. The multiplying operation counts it as above, giving
  // 3.
  ASSERT_TRUE(Solid_Single_Grid_Filter(input, middle, path("out.OvMod"), 0, 0, 2, 3, 1));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{2, 2, 3, 3, 3}));
  // Here the same voxel is not above the surface and keeps its 1: the replacing operation needs z
  // to be strictly greater.
  ASSERT_TRUE(Solid_Single_Grid_Filter(input, middle, path("out.OvMod"), 7, 9, 0, 0, 2));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, 1, 1, 9, 9}));
  EXPECT_FALSE(Solid_Single_Grid_Filter(input, path("none.OvGrd"), path("x.OvMod"), 0, 0, 1, 1, 1));

  TSolid_Surface_Filter_Options g0;
  g0.INPUT_SOLID = input;
  g0.INPUT_GRID = middle;
  g0.OUTPUT_FILE = path("g0.OvMod");
  g0.UPPER_FILTER = true;
  g0.UPPER_REPLACEMENT = 5;
  g0.LOWER_FILTER = true;
  g0.LOWER_REPLACEMENT = -5;
  // Filled in by the call. They start at 0, which is neither expected result, so a call that left
  // them alone would be noticed.
  double low = 0, high = 0;
  ASSERT_TRUE(Solid_Surface_Value_Filter(g0, low, high));
  // A voxel on the surface goes to the lower side in this filter, so z = 4 becomes -5.
  EXPECT_EQ(values_of(path("g0.OvMod")), (std::vector<float>{-5, -5, -5, 5, 5}));
  EXPECT_EQ(low, -5);
  EXPECT_EQ(high, 5);
}

TEST_F(BlockOperationsTest, polygon_clip_replaces_whole_columns_outside_or_inside) {
  // Columns at x = 0, 2 (one row); the polygon covers x from -1 to 1.
  fake_project.polygon_rows = std::vector<xy_type>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const std::string input = save("in.OvMod", {1, Null_block_operations, 3, 4}, 2, 1);
  // With these flags the column outside, at x = 2, becomes null and the fill value 0 is not used.
  ASSERT_TRUE(Clip_Solid_By_Polygon(input, path("out.OvMod"), "Area", 0, true, false));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, Null_block_operations, Null_block_operations, Null_block_operations}));
  // With the flags reversed the column inside is filled with 9. The replacement covers whole
  // columns, so the null voxel at x = 0 becomes 9 as well.
  ASSERT_TRUE(Clip_Solid_By_Polygon(input, path("out.OvMod"), "Area", 9, false, true));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{9, 9, 3, 4}));
  fake_project.polygon_rows = std::vector<xy_type>{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  ASSERT_TRUE(Clip_Solid_By_Polygon(input, path("out.OvMod"), "Area", 0, true, false));
  EXPECT_EQ(values_of(path("out.OvMod")), (std::vector<float>{1, Null_block_operations, 3, 4}));
}

TEST_F(BlockOperationsTest, merging_along_a_surface_on_level_5_takes_levels_0_to_5_from_the_base) {
  const std::vector<float> tops(8, 1.0f), bases(8, 2.0f);
  const std::string top = save("top.OvMod", tops), base = save("base.OvMod", bases);
  grid("surface.OvGrd", model_of(tops), 10);  // level 5 lies at z = 10
  TModel_Merge_Options merge;
  merge.TOP_SOLID = top;
  merge.BASE_SOLID = base;
  merge.MERGED_SOLID = path("merged.OvMod");
  merge.Grid_Name = path("surface.OvGrd");
  ASSERT_TRUE(Merge_Solid_Models(merge));
  // A voxel exactly on the surface comes from the base, which makes six base levels, 0 to 5, and
  // not five.
  EXPECT_EQ(values_of(path("merged.OvMod")), (std::vector<float>{2, 2, 2, 2, 2, 2, 1, 1}));

  // Now the surface is calculated from the plane settings, so Grid_Name no longer has to name an
  // existing file.
  merge.PLANE = true;
  merge.Grid_Name = path("plane.OvGrd");
  merge.Plane.HORIZONTAL = true;
  merge.Plane.DEFAULT_Z = 3;  // between levels 1 and 2
  ASSERT_TRUE(Merge_Solid_Models(merge));
  EXPECT_EQ(values_of(path("merged.OvMod")), (std::vector<float>{2, 2, 1, 1, 1, 1, 1, 1}));

  // Two columns of two levels against one column of eight: the merge has to refuse a base on
  // another lattice.
  merge.BASE_SOLID = save("wide.OvMod", {2, 2, 2, 2}, 2, 1);
  EXPECT_FALSE(Merge_Solid_Models(merge));
}

TEST_F(BlockOperationsTest, merging_along_an_inclined_plane_follows_a_plane_that_descends_toward_its_dip) {
  // Three columns 2 apart, levels at z = 0, 2, ... 14; a plane dipping 45
  // degrees east through (0, 0, 10) lies at 10, 8 and 6 over them.
  const std::vector<float> tops(24, 1.0f), bases(24, 2.0f);
  const std::string top = save("top.OvMod", tops, 3), base = save("base.OvMod", bases, 3);
  TModel_Merge_Options merge;
  merge.TOP_SOLID = top;
  merge.BASE_SOLID = base;
  merge.MERGED_SOLID = path("merged.OvMod");
  merge.PLANE = true;
  merge.Grid_Name = path("plane.OvGrd");
  // A dip direction of 90 points along +x, so the height falls by 2 * tan(45) = 2 from one column
  // to the next. Because a voxel on the plane counts as base, the columns get 6, 5 and 4 base
  // levels.
  merge.Plane.DIP_DIRECTION = 90;
  merge.Plane.DIP_AMOUNT = 45;
  merge.Plane.REFERENCE_Z = 10;
  ASSERT_TRUE(Merge_Solid_Models(merge));
  // The merge also writes the plane it calculated to Grid_Name. Loading it checks the plane
  // separately from the merge; the tolerance allows for rounding in the trigonometry.
  TGrd plane;
  std::string plane_name = path("plane.OvGrd");
  ASSERT_TRUE(plane.Load(plane_name, ""));
  for (int x = 0; x < 3; ++x) EXPECT_NEAR(plane.data[x][0], 10 - 2 * x, 1E-9) << x;
  EXPECT_EQ(values_of(path("merged.OvMod")), (std::vector<float>{2, 2, 2, 2, 2, 2, 1, 1,  //
                                                                 2, 2, 2, 2, 2, 1, 1, 1,  //
                                                                 2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST_F(BlockOperationsTest, merging_refuses_a_base_model_whose_levels_or_columns_differ_from_the_top) {
  const std::vector<float> tops(8, 1.0f), bases(8, 2.0f);
  const std::string top = save("top.OvMod", tops);
  grid("surface.OvGrd", model_of(tops), 10);
  TModel_Merge_Options merge;
  merge.TOP_SOLID = top;
  merge.MERGED_SOLID = path("merged.OvMod");
  merge.Grid_Name = path("surface.OvGrd");
  // Each row departs from the top model in one respect only, so a refusal can be traced to that
  // property. The last one is refused even though a single column at the origin sits in the same
  // place with either spacing.
  struct Case {
    const char* what;
    double z_min, z_spacing, xy_spacing;
    std::int32_t levels;
  } cases[] = {{"levels raised by 1", 1, 2, 2, 8},
               {"other level spacing", 0, 3, 2, 8},
               {"fewer levels", 0, 2, 2, 6},
               {"other column spacing", 0, 2, 3, 8}};
  for (const Case& c : cases) {
    TSolid base = model_of(std::vector<float>(static_cast<std::size_t>(c.levels), 2.0f));
    base.z_min = c.z_min;
    base.z_spacing = c.z_spacing;
    base.x_spacing = base.y_spacing = c.xy_spacing;
    ASSERT_TRUE(base.save_model(path("base.OvMod")));
    merge.BASE_SOLID = path("base.OvMod");
    // Clears the output before each attempt, so that the existence check below speaks for this
    // case alone. Removing a file that is not there is not an error.
    std::filesystem::remove(path("merged.OvMod"));
    EXPECT_FALSE(Merge_Solid_Models(merge)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(path("merged.OvMod"))) << c.what;
  }
  // The control case: the same options with a matching base succeed, which shows that the refusals
  // above came from the base models and not from the other settings.
  merge.BASE_SOLID = save("base.OvMod", bases);
  EXPECT_TRUE(Merge_Solid_Models(merge));
}

// --- The commands, run through the command switch -----------------------------------------

TEST_F(BlockOperationsTest, the_commands_run_file_to_file_from_their_options) {
  // The command switch is used from here on, so the solid commands have to be registered before
  // the first run.
  Register_Solid_Commands();
  const std::string input = save("in.OvMod", {Null_block_operations, 1, 5});
  SetVarString("SOLID_CONSTANT_MATH", "INPUT_FILE", input);
  SetVarString("SOLID_CONSTANT_MATH", "OUTPUT_FILE", path("cmath.OvMod"));
  SetVarInt("SOLID_CONSTANT_MATH", "OPERATION", 3);
  SetVarFloat("SOLID_CONSTANT_MATH", "CONSTANT", 10);
  TCommandContext context;
  context.Command = solid_cmath_command;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(values_of(path("cmath.OvMod")), (std::vector<float>{Null_block_operations, 10, 50}));
  // The polynomial's coefficients come from the command's options: 1 + 2v + v^4.
  SetVarInt("SOLID_CONSTANT_MATH", "OPERATION", 5);
  SetVarFloat("SOLID_CONSTANT_MATH", "POLY_A", 1);
  SetVarFloat("SOLID_CONSTANT_MATH", "POLY_B", 2);
  SetVarFloat("SOLID_CONSTANT_MATH", "POLY_E", 1);
  // Input, output and context carry over from the run before; only the operation and coefficients
  // have changed. For v = 5 the result is 1 + 10 + 625 = 636.
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(values_of(path("cmath.OvMod")), (std::vector<float>{Null_block_operations, 4, 636}));

  // A merge on an inclined plane made from GRID_INIT: dipping 45 degrees east
  // through (0, 0, 10), so at 10, 8 and 6 over columns 2 apart.
  SetVarString("MODEL_MERGE", "TOP_SOLID", save("top.OvMod", std::vector<float>(24, 1.0f), 3));
  SetVarString("MODEL_MERGE", "BASE_SOLID", save("base.OvMod", std::vector<float>(24, 2.0f), 3));
  SetVarString("MODEL_MERGE", "MERGED_SOLID", path("merged.OvMod"));
  SetVarBool("MODEL_MERGE", "PLANE", true);
  // The merge command takes the plane and the name of its grid file from the GRID_INIT group, not
  // from MODEL_MERGE.
  SetVarString("GRID_INIT", "GRID_NAME", path("plane.OvGrd"));
  SetVarBool("GRID_INIT", "HORIZONTAL", false);
  SetVarFloat("GRID_INIT", "DIP_DIRECTION", 90);
  SetVarFloat("GRID_INIT", "DIP_AMOUNT", 45);
  SetVarFloat("GRID_INIT", "REFERENCE_Z", 10);
  context.Command = solid_merge_command;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(values_of(path("merged.OvMod")), (std::vector<float>{2, 2, 2, 2, 2, 2, 1, 1,  //
                                                                 2, 2, 2, 2, 2, 1, 1, 1,  //
                                                                 2, 2, 2, 2, 1, 1, 1, 1}));

  // The surface filter replaces above and below a surface at z = 4.
  const std::string five = save("five.OvMod", {1, 1, 1, 1, 1});
  SetVarString("SOLID_G_FILTER_0", "INPUT_SOLID", five);
  SetVarString("SOLID_G_FILTER_0", "INPUT_GRID", grid("middle.OvGrd", model_of({1, 1, 1, 1, 1}), 4));
  SetVarString("SOLID_G_FILTER_0", "OUTPUT_FILE", path("g0.OvMod"));
  SetVarBool("SOLID_G_FILTER_0", "UPPER_FILTER", true);
  SetVarFloat("SOLID_G_FILTER_0", "UPPER_REPLACEMENT", 5);
  SetVarBool("SOLID_G_FILTER_0", "LOWER_FILTER", true);
  SetVarFloat("SOLID_G_FILTER_0", "LOWER_REPLACEMENT", -5);
  context.Command = solid_gfilter_0_command;
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_EQ(values_of(path("g0.OvMod")), (std::vector<float>{-5, -5, -5, 5, 5}));

  SetVarString("SOLID_SOLID_MATH", "INPUT_FILE_A", input);
  // Two levels against the three of the first input, so the refusal by the operation must reach
  // the command's result.
  SetVarString("SOLID_SOLID_MATH", "INPUT_FILE_B", save("two.OvMod", {1, 2}));
  SetVarString("SOLID_SOLID_MATH", "OUTPUT_FILE", path("smath.OvMod"));
  context.Command = solid_smath_command;
  EXPECT_FALSE(Run_Command_Case(context).Success);

  // Empties the fake project's polygon, so the filter has no outline to clip with and the command
  // must report failure.
  fake_project.polygon_rows.reset();
  SetVarString("TABLES", "POLYGON_TABLE", "Nowhere");
  context.Command = solid_polygon_filter_command;
  EXPECT_FALSE(Run_Command_Case(context).Success);
}

TEST_F(BlockOperationsTest, a_shown_model_goes_to_the_3d_tab_its_command_names) {
  // The scene names the model ("Solid and Constant Math Output", "Boolean
  // Solid"); the tab that shows it has the command's own caption.
  Register_Solid_Commands();
  // Asks the commands to return a scene along with the file they write; the checks on Outputs
  // below depend on it.
  SetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", true);
  const std::string input = save("in.OvMod", {0, 1, 0, 0});
  SetVarString("SOLID_CONSTANT_MATH", "INPUT_FILE", input);
  SetVarString("SOLID_CONSTANT_MATH", "OUTPUT_FILE", path("cmath.OvMod"));
  SetVarInt("SOLID_CONSTANT_MATH", "OPERATION", 1);
  SetVarString("SOLID_MIN_ORE_FILTER", "INPUT_MODEL", input);
  SetVarString("SOLID_MIN_ORE_FILTER", "OUTPUT_MODEL", path("ore.OvMod"));
  // Without a surface grid the filter runs on the model alone, so no grid file has to be prepared.
  // The stripping-ratio settings below do the same.
  SetVarBool("SOLID_MIN_ORE_FILTER", "USE_SURFACE_GRID", false);
  SetVarString("SOLID_STRIPPING_RATIO", "INPUT_FILE", input);
  SetVarString("SOLID_STRIPPING_RATIO", "OUTPUT_FILE", path("ratio.OvMod"));
  SetVarInt("SOLID_STRIPPING_RATIO", "METHOD", 1);
  SetVarBool("SOLID_STRIPPING_RATIO", "USE_SURFACE_GRID", false);
  const std::pair<TOvCommandType, const char*> cases[] = {
      {solid_cmath_command, "Model"},
      {solid_min_ore_filter_command, "Min-Ore Filtered Model"},
      {solid_stripping_ratio_command, "Stripping-Ratio Filtered Model"},
  };
  for (const auto& [command, caption] : cases) {
    TCommandContext context;
    context.Command = command;
    const TCommandResult result = Run_Command_Case(context);
    ASSERT_TRUE(result.Success) << caption;
    // Fatal on purpose: the next lines index Outputs[0], which must not happen on an empty list.
    ASSERT_EQ(result.Outputs.size(), 1u) << caption;
    EXPECT_EQ(result.Outputs[0].Kind, TCommandOutput::TKind::Scene_3D);
    EXPECT_EQ(result.Outputs[0].Caption, caption);
  }
  // Switched off again so that the setting does not stay on after this test.
  SetVarBool("MODEL_DISPLAY", "INCLUDE_DIAGRAM", false);
}

}  // namespace

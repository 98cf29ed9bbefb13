/*
 * Checks TGrd in memory, from allocating and addressing nodes to statistics, units and fault
 * segments. Most tests start from the same small grid, write nodes through Save_Node and read them
 * back through Node or the whole-grid calls. Tests that depend on a project use the ModelingTest
 * fixture and set fake_project before the call under test, because the grid takes its units and
 * faults from there.
 */
#include <cmath>
#include <limits>

#include "core/ranges.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/grid/grd.h"
#include "modeling_fixture.h"

namespace {

using ov_test::ModelingTest;

// 4 columns by 3 rows from (100, 200) at spacing 10 by 5.
TGrd small_grid() {
  TGrd grid;
  // Each axis is given as minimum, maximum, spacing and count, and the maximum is the last node:
  // 100 + 3 * 10 = 130.
  grid.AllocateNewGrid(blok_type{100, 130, 10, 4, 200, 210, 5, 3});
  return grid;
}

TEST(grid_model, nodes_are_addressed_column_major_and_outside_reads_are_null) {
  TGrd grid = small_grid();
  EXPECT_EQ(grid.data.Size(), 12u);
  grid.Save_Node(2, 1, 7.5);
  EXPECT_EQ(grid.data.Data()[2 * 3 + 1], 7.5);  // column 2, row 1
  EXPECT_EQ(grid.Node(2, 1), 7.5);
  // Each index needs its own bounds check: (0, 3) would give offset 0 * 3 + 3 = 3, which is the
  // valid node (1, 0).
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}}) {
    EXPECT_EQ(grid.Node(x, y), -1E27) << x << "," << y;
    grid.Save_Node(x, y, 99);
  }
  // An outside write must be dropped, not land in another node.
  for (std::size_t i = 0; i < grid.data.Size(); ++i) EXPECT_NE(grid.data.Data()[i], 99);
}

TEST_F(ModelingTest, stored_values_keep_the_null_rule_and_widen_the_range) {
  TGrd grid = small_grid();
  // The range starts inverted, so the first defined value sets both ends.
  EXPECT_EQ(grid.z_min, 1E27);
  EXPECT_EQ(grid.z_max, -1E27);
  // NaN and infinity become the null value and leave the range alone, which ends at -3 to 8.
  grid.Save_Node(0, 0, std::numeric_limits<double>::quiet_NaN());
  grid.Save_Node(0, 1, std::numeric_limits<double>::infinity());
  grid.Save_Node(1, 0, -3);
  grid.Save_Node(1, 1, 8);
  EXPECT_EQ(grid.Node(0, 0), -1E27);
  EXPECT_EQ(grid.Node(0, 1), -1E27);
  EXPECT_EQ(grid.z_min, -3);
  EXPECT_EQ(grid.z_max, 8);
  grid.Save_Node(0, 2, -9.99999E26);  // stored as it is
  EXPECT_EQ(grid.Node(0, 2), -9.99999E26);
}

TEST(grid_model, coordinates_convert_to_the_nearest_index_halves_to_even) {
  TGrd grid = small_grid();
  EXPECT_EQ(grid.X_Global(3), 130);
  EXPECT_EQ(grid.Y_Global(2), 210);
  // The index is (x - 100) / 10 rounded: 125 gives 2.5 and goes to 2, 135 gives 3.5 and goes to 4.
  // Results are not clamped to the grid, as -1 and 4 show, but a huge coordinate saturates at the
  // largest int.
  const struct {
    double x;
    int column;
  } cases[] = {{100, 0}, {124, 2}, {125, 2}, {135, 4}, {104.9, 0}, {95, 0}, {94, -1}, {1E300, 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(grid.X_Local(c.x), c.column) << c.x;
  EXPECT_EQ(grid.Y_Local(207.5), 2);
  // The saturated index still reads as null, so a far coordinate needs no check before Node.
  EXPECT_EQ(grid.Node(grid.X_Local(1E300), 0), -1E27);
}

TEST(grid_model, allocation_failure_names_the_grid) {
  TGrd grid;
  try {
    grid.AllocateNewGrid(blok_type{0, 1, 1, -5, 0, 1, 1, 2});
    FAIL() << "no error";
  } catch (const EOvError& error) {
    EXPECT_TRUE(std::string(error.what()).ends_with(" - creating grid")) << error.what();
  }
}

TEST(grid_model, whole_grid_queries) {
  TGrd grid = small_grid();
  EXPECT_TRUE(grid.AllValuesEqual());
  grid.Save_Node(3, 2, 1);
  EXPECT_FALSE(grid.AllValuesEqual());
  double x = 0, y = 0;
  // One node carries all the weight, so the centre is its own position.
  ASSERT_TRUE(grid.CenterOfMass(x, y));
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 210);
  grid.Save_Node(0, 0, -1);  // values now sum to zero
  EXPECT_FALSE(grid.CenterOfMass(x, y));
  TGrd empty;
  EXPECT_FALSE(empty.CenterOfMass(x, y));
}

TEST_F(ModelingTest, statistics_and_normalising_skip_nulls) {
  TGrd grid = small_grid();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) grid.Save_Node(i, j, i * 3 + j);
  // Replaces the 11, leaving 0 to 10 in eleven nodes.
  grid.Save_Node(3, 2, No_Data_Value);
  const TGrid_Statistics s = Compute_Grid_Statistics(grid);
  EXPECT_EQ(s.Defined_Count, 11);
  EXPECT_EQ(s.Null_Count, 1);
  EXPECT_EQ(s.Sum, 55);
  EXPECT_EQ(s.Minimum, 0);
  EXPECT_EQ(s.Maximum, 10);
  EXPECT_EQ(s.Smallest_Positive, 1);
  EXPECT_EQ(s.Mean, 5);
  // The squared deviations sum to 110 and are divided by n - 1 = 10.
  EXPECT_NEAR(s.Standard_Deviation, std::sqrt(11.0), 1E-12);
  // Sum times the cell area, 10 * 5 = 50.
  EXPECT_EQ(s.Volume, 55 * 50);

  ASSERT_TRUE(grid.Normalize(1, 0));  // reversed: the minimum maps to 1
  EXPECT_EQ(grid.Node(0, 0), 1);
  // This node held 10, so the overwritten 11 no longer counts as the maximum.
  EXPECT_EQ(grid.Node(3, 1), 0);
  EXPECT_EQ(grid.Node(1, 2), 0.5);
  EXPECT_EQ(grid.Node(3, 2), -1E27);

  TGrd flat = small_grid();
  // The call still succeeds; the undefined results are stored as null.
  ASSERT_TRUE(flat.Normalize(0, 1));  // 0/0 for equal nodes
  EXPECT_EQ(flat.Node(2, 2), -1E27);
}

TEST_F(ModelingTest, initialize_takes_units_from_the_project) {
  const struct {
    TOV_Units xy;
    TOV_Units z;
  } cases[] = {{XY_UTM_Meters, Linear_Meters}, {XY_SPC_Feet, Linear_Feet}, {XY_DD, Mass_Tonnes}};
  for (const auto& c : cases) {
    fake_project.units.Out_XY_Units = c.xy;
    TGrd grid;
    // Set beforehand to show that linear XY units replace it, while XY_DD leaves it as it was.
    grid.Z_Units = Mass_Tonnes;
    // Initialize receives only the fill value, so the node counts must be set first.
    grid.X_Nodes = 2;
    grid.Y_Nodes = 2;
    grid.Initialize(4);
    EXPECT_EQ(grid.XY_Units, c.xy);
    EXPECT_EQ(grid.Z_Units, c.z);
    EXPECT_EQ(grid.UTM_Zone, 18);
    EXPECT_EQ(grid.SPC_Zone, 3101);
    EXPECT_EQ(grid.Node(1, 1), 4);
  }
}

TEST(grid_model, initialize_without_a_project_says_so) {
  TGrd grid;
  try {
    grid.Initialize(0);
    FAIL() << "no error";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "The project database is not available yet.");
  }
}

TEST_F(ModelingTest, fault_segments_come_from_the_project_table) {
  TGrd grid;
  fake_project.fault_rows = {{0, 0, 10, 10}, {0, 10, 10, 0}};
  // The gridding options name the table only for a faulted run.
  SetVarString("GENERAL", "FAULT_TABLE", "Faults");
  SetVarBool("GENERAL", "FAULTED", false);
  EXPECT_EQ(Read_Gridding_Options().Faults.Table, "");
  SetVarBool("GENERAL", "FAULTED", true);
  TFault_Options faults = Read_Gridding_Options().Faults;
  EXPECT_EQ(faults.Table, "Faults");
  EXPECT_EQ(faults.Multiplier, 10.0);  // the variable table's default
  // Differs from the default of 10, so the check below proves that the grid takes the multiplier
  // from the options.
  faults.Multiplier = 4;
  ASSERT_TRUE(grid.load_fault_segments(faults));
  EXPECT_EQ(grid.faults.size(), 2u);
  EXPECT_EQ(grid.fault_multiplier, 4.0);

  double x = 0, y = 0;
  // Both diagonals cross this line at (5, 5), so the reported point does not depend on which
  // segment is tested first.
  EXPECT_TRUE(grid.line_intersects_fault({0, 5, 10, 5}, x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
  EXPECT_FALSE(grid.line_intersects_fault(-5, 5, 0, 5));  // ends on the fault
  EXPECT_FALSE(grid.line_intersects_fault(20, 0, 30, 0));

  TGrd copy;
  EXPECT_FALSE(copy.copy_faults(nullptr));
  EXPECT_TRUE(copy.copy_faults(&grid));
  EXPECT_EQ(copy.faults.size(), 2u);

  // An empty table and an unknown one both return false; only the message tells them apart.
  fake_project.fault_rows.clear();
  EXPECT_FALSE(grid.load_fault_segments(faults));
  faults.Table = "Other";
  EXPECT_FALSE(grid.load_fault_segments(faults));
  EXPECT_EQ(box_messages(), (std::vector<std::string>{"The fault table [Faults] does not contain any data.",
                                                      "The fault table [Other] does not exist."}));
}

}  // namespace

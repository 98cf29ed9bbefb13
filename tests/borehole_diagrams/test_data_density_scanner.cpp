#include <gtest/gtest.h>

#include <cmath>

#include "borehole_diagrams/commands/scan_commands.h"
#include "borehole_diagrams/data_density_scanner.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "datasheet/sheet_project_fixture.h"

namespace {

// The point sets take their decimals from the project's units.
class TProjectUnits : public ov_test::TPolygonTables {
 public:
  TModeling_Project_Units Project_Units() override {
    TModeling_Project_Units units;
    units.Out_XY_Units = units.Coord_Type = dm->OutXYUnits();
    units.Out_Z_Units = dm->OutZUnits();
    return units;
  }
};

// The sample project (boreholes B-1 at (100, 200) and C-3 at (0, 0)
// enabled, A-2 at (300, 100) disabled; local metres) with its dimensions
// at the defaults, and the resolution settings of a plain scan: average
// minimum distance, ten vertical nodes, no cleaning.
class DataDensityScannerTest : public ov_test::SheetProjectTest {
 protected:
  bool refreshed = false;
  TProjectUnits units;

  void SetUp() override {
    SheetProjectTest::SetUp();
    if (IsSkipped()) return;
    Set_Modeling_Services(&units);
    Outfo->Set_Defaults();
    Outfo->Save();
    SetVarInt("SYS", "XY_METHOD", 0);
    SetVarFloat("SYS", "XY_MULTIPLIER", 1);
    SetVarInt("SYS", "Z_METHOD", 1);
    SetVarInt("SYS", "Z_NODES", 10);
    SetVarBool("SYS", "CLEAN_DATA", false);
    SetVarBool("SYS", "XY_50X50", false);
    SetVarBool("SCAN_LOGS", "SCAN_ALL_LOGS", false);
    Command_Services().Refresh_Dimensions_Frame = [this] { refreshed = true; };
  }
  // X and Y in local metres in columns 2 and 3, Z in 4.
  void points(const std::vector<std::string>& rows) {
    fill(rows, 3);
    sheet().Define_Column(2, "East", ctXY, XY_LCS_Meters);
    sheet().Define_Column(3, "North", ctXY, XY_LCS_Meters);
    sheet().Define_Column(4, "Level", ctZValue, Linear_Meters);
    SetVarInt("SCAN_DATASHEET", "X_COLUMN", 2);
    SetVarInt("SCAN_DATASHEET", "Y_COLUMN", 3);
    SetVarInt("SCAN_DATASHEET", "Z_COLUMN", 4);
    SetVarBool("SCAN_DATASHEET", "SCAN_XYZ", true);
  }
  double stored(const std::string& item) { return Stored("Dimensions", item).AsFloat(); }
};

TEST_P(DataDensityScannerTest, a_borehole_scan_takes_the_extents_and_the_mean_distance_to_the_next_collar) {
  ASSERT_TRUE(Scan_Borehole_Spacing(Read_Scan_Options()));
  // B-1 to C-3 is the only pair of enabled boreholes.
  const double distance = std::hypot(100.0, 200.0);
  EXPECT_NEAR(Outfo->x_spacing, distance, 1E-9);
  EXPECT_NEAR(Outfo->y_spacing, distance, 1E-9);
  EXPECT_DOUBLE_EQ(Outfo->X_Min, 0);
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  EXPECT_DOUBLE_EQ(Outfo->Y_Max, 200);
  EXPECT_EQ(Outfo->x_nodes, 1);
  EXPECT_EQ(Outfo->y_nodes, 2);
  EXPECT_EQ(Outfo->z_nodes, 10);
  EXPECT_NEAR(Outfo->z_spacing, (Outfo->Z_Max - Outfo->Z_Min) / 9, 1E-9);
  // Saved at once, and the main window's frame told.
  EXPECT_NEAR(stored("Xspacing"), distance, 1E-6);
  EXPECT_TRUE(refreshed);

  // Disabled boreholes count on request: A-2 adds its own nearest distance.
  SetVarBool("SCAN_LOGS", "SCAN_ALL_LOGS", true);
  ASSERT_TRUE(Scan_Borehole_Spacing(Read_Scan_Options()));
  EXPECT_NEAR(Outfo->x_spacing, (std::hypot(200.0, 100.0) + std::hypot(300.0, 100.0)) / 2, 1E-9);
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 300);
}

TEST_P(DataDensityScannerTest, a_single_borehole_gives_no_distance_and_changes_nothing) {
  db.Execute("UPDATE [Location] SET [Enabled] = :v WHERE [BhId] = :id",
             {{"v", TDbValue::Boolean(false)}, {"id", TDbValue::Integer(sample.C3)}});
  EXPECT_FALSE(Scan_Borehole_Spacing(Read_Scan_Options()));
  ASSERT_FALSE(face.boxes.empty());
  ASSERT_GE(face.boxes.back().lines.size(), 2u);
  EXPECT_EQ(face.boxes.back().lines[0], "The average minimum distance is 0.");
  EXPECT_EQ(face.boxes.back().lines[1], "Check your resolution settings.");
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  EXPECT_DOUBLE_EQ(Outfo->x_spacing, 10);
  EXPECT_FALSE(refreshed);
}

TEST_P(DataDensityScannerTest, no_enabled_borehole_says_so_and_changes_nothing) {
  db.Execute("UPDATE [Location] SET [Enabled] = :v", {{"v", TDbValue::Boolean(false)}});
  EXPECT_FALSE(Scan_Borehole_Spacing(Read_Scan_Options()));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(),
            "The project holds no enabled boreholes to scan: the project dimensions are unchanged.");
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  EXPECT_FALSE(refreshed);
}

TEST_P(DataDensityScannerTest, fixed_counts_and_the_50_by_50_refinement) {
  SetVarInt("SYS", "XY_METHOD", 2);
  SetVarInt("SYS", "X_NODES", 11);
  SetVarInt("SYS", "Y_NODES", 0);
  ASSERT_TRUE(Scan_Borehole_Spacing(Read_Scan_Options()));
  EXPECT_EQ(Outfo->x_nodes, 11);
  EXPECT_DOUBLE_EQ(Outfo->x_spacing, 10);
  // A count below 1 stands for 10.
  EXPECT_EQ(Outfo->y_nodes, 10);
  EXPECT_NEAR(Outfo->y_spacing, 200.0 / 9, 1E-9);

  SetVarInt("SYS", "XY_METHOD", 0);
  SetVarBool("SYS", "XY_50X50", true);
  ASSERT_TRUE(Scan_Borehole_Spacing(Read_Scan_Options()));
  EXPECT_GE(Outfo->x_nodes, 50);
  EXPECT_GE(Outfo->y_nodes, 50);
  // Shrunk by tenths: the x count reached 50 with the step before it below.
  EXPECT_LT(Nodes_From_Spacing(0, 100, Outfo->x_spacing / 0.9), 50);
}

// A fixed spacing that gives no lattice is refused before anything is
// stored; a zero vertical spacing (no third dimension) is not.
TEST_P(DataDensityScannerTest, fixed_spacings_that_give_no_lattice_change_nothing) {
  struct TCase {
    int xy_method;
    double xy_spacing;
    int z_method;
    double z_spacing;
  };
  for (const TCase& c : {TCase{1, 0, 1, 0}, TCase{1, -10, 1, 0}, TCase{0, 0, 0, -2}}) {
    SCOPED_TRACE(c.xy_spacing);
    SetVarInt("SYS", "XY_METHOD", c.xy_method);
    SetVarFloat("SYS", "XY_SPACING", c.xy_spacing);
    SetVarInt("SYS", "Z_METHOD", c.z_method);
    SetVarFloat("SYS", "Z_SPACING", c.z_spacing);
    face.boxes.clear();
    EXPECT_FALSE(Scan_Borehole_Spacing(Read_Scan_Options()));
    EXPECT_EQ(face.boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(Outfo->x_spacing, 10);
    EXPECT_EQ(Outfo->x_nodes, 11);
    EXPECT_DOUBLE_EQ(Outfo->z_spacing, 10);
    EXPECT_FALSE(refreshed);
  }
  SetVarInt("SYS", "XY_METHOD", 1);
  SetVarFloat("SYS", "XY_SPACING", 25);
  SetVarInt("SYS", "Z_METHOD", 0);
  SetVarFloat("SYS", "Z_SPACING", 0);
  ASSERT_TRUE(Scan_Borehole_Spacing(Read_Scan_Options()));
  EXPECT_EQ(Outfo->x_nodes, 5);
  EXPECT_EQ(Outfo->y_nodes, 9);
  EXPECT_EQ(Outfo->z_nodes, 1);
}

TEST_P(DataDensityScannerTest, a_datasheet_scan_takes_the_points_extent_and_density) {
  points({"0|0|5", "10|0|7", "0|20|9", "30|40|1"});
  SetVarInt("SYS", "Z_NODES", 5);
  ASSERT_TRUE(Scan_Datasheet_Spacing(Read_Scan_Options(), sheet()));
  // Nearest later points: 10, 22.36 and 36.06 apart.
  const double mean = (10 + std::hypot(10.0, 20.0) + std::hypot(30.0, 20.0)) / 3;
  EXPECT_NEAR(Outfo->x_spacing, mean, 1E-9);
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 30);
  EXPECT_DOUBLE_EQ(Outfo->Y_Max, 40);
  EXPECT_DOUBLE_EQ(Outfo->Z_Min, 1);
  EXPECT_DOUBLE_EQ(Outfo->Z_Max, 9);
  EXPECT_DOUBLE_EQ(Outfo->z_spacing, 2);
  EXPECT_EQ(Outfo->z_nodes, 5);

  // Without Z the project's vertical extent stays.
  SetVarBool("SCAN_DATASHEET", "SCAN_XYZ", false);
  Outfo->Z_Min = -100;
  ASSERT_TRUE(Scan_Datasheet_Spacing(Read_Scan_Options(), sheet()));
  EXPECT_DOUBLE_EQ(Outfo->Z_Min, -100);
}

TEST_P(DataDensityScannerTest, unusable_datasheets_change_nothing) {
  points({"0|0|5", "10|0|7"});
  sheet().Define_Column(2, "East", ctXY, Units_Undefined);
  EXPECT_FALSE(Scan_Datasheet_Spacing(Read_Scan_Options(), sheet()));
  ASSERT_FALSE(face.boxes.empty());
  EXPECT_EQ(face.boxes.back().lines.front(), "Units Must Be Specified For XY Columns: East (2) and North (3)");
  // Column Properties numbers the data columns from 1: the box says where to go.
  ASSERT_GE(face.boxes.back().lines.size(), 2u);
  EXPECT_EQ(face.boxes.back().lines[1],
            "Choose the units of columns #1 and #2 in Column Properties (right-click the column's title).");

  points({"east|north|5"});
  EXPECT_FALSE(Scan_Datasheet_Spacing(Read_Scan_Options(), sheet()));
  EXPECT_NE(face.boxes.back().lines.front().find("no usable X and Y coordinates"), std::string::npos);
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  EXPECT_DOUBLE_EQ(stored("Xmax"), 100);
}

TEST_P(DataDensityScannerTest, flat_extents_are_widened_and_cleaning_rounds_to_a_nice_spacing) {
  // Points on a north-south line: x is widened by half the y range each way.
  points({"50|0|1", "50|100|2"});
  ASSERT_TRUE(Scan_Datasheet_Spacing(Read_Scan_Options(), sheet()));
  EXPECT_DOUBLE_EQ(Outfo->X_Min, 0);
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  EXPECT_EQ(Outfo->x_nodes, 2);

  SetVarBool("SYS", "CLEAN_DATA", true);
  SetVarFloat("SYS", "H_MARGIN", 5);
  SetVarFloat("SYS", "V_MARGIN", 0);
  points({"1000.3|0|1", "13345.9|5000|2", "7000|2500|3"});
  ASSERT_TRUE(Scan_Datasheet_Spacing(Read_Scan_Options(), sheet()));
  const double s = Outfo->x_spacing;
  EXPECT_DOUBLE_EQ(Outfo->y_spacing, s);
  // A round spacing: 1, 2, 2.5 or 5 times a power of ten.
  const double mantissa = s / std::pow(10.0, std::floor(std::log10(s)));
  EXPECT_TRUE(std::fabs(mantissa - 1) < 1E-9 || std::fabs(mantissa - 2) < 1E-9 ||
              std::fabs(mantissa - 2.5) < 1E-9 || std::fabs(mantissa - 5) < 1E-9)
      << s;
  EXPECT_LT(Outfo->X_Min, 1000.3);
  EXPECT_GT(Outfo->X_Max, 13345.9);
  EXPECT_NEAR(std::remainder(Outfo->X_Min, s), 0, 1E-6);
  EXPECT_NEAR(std::remainder(Outfo->X_Max, s), 0, 1E-6);
  EXPECT_EQ(Outfo->x_nodes, Nodes_From_Spacing(Outfo->X_Min, Outfo->X_Max, s));
}

// Cleaning widens each axis by its margin of its own range and keeps the
// node counts and spacings the user typed; only a spacing the scan found is
// rounded, to the nice step nearest it.
TEST_P(DataDensityScannerTest, cleaning_margins_are_shares_of_each_axis_and_typed_resolutions_stand) {
  SetVarBool("SYS", "CLEAN_DATA", true);
  SetVarFloat("SYS", "H_MARGIN", 5);
  SetVarFloat("SYS", "V_MARGIN", 5);
  SetVarInt("SYS", "Z_NODES", 20);
  SetVarInt("SYS", "X_NODES", 23);
  SetVarInt("SYS", "Y_NODES", 12);
  SetVarFloat("SYS", "XY_SPACING", 25);
  // Elevations 391 to 493 under a 1000 by 400 area.
  const std::vector<std::string> rows = {"0|0|391", "1000|400|493", "500|200|450"};
  struct TCase {
    int xy_method;
    double x_min, x_max, y_min, y_max;
    int x_nodes, y_nodes;
    double x_spacing;
  } cases[] = {
      // The nodes typed: -50 .. 1050 and -20 .. 420, exactly 23 and 12.
      {2, -50, 1050, -20, 420, 23, 12, 50},
      // The spacing typed: bounds snapped out to multiples of 25.
      {1, -50, 1050, -25, 425, 45, 19, 25},
  };
  for (const TCase& c : cases) {
    SetVarInt("SYS", "XY_METHOD", c.xy_method);
    points(rows);
    ASSERT_TRUE(Scan_Datasheet_Spacing(Read_Scan_Options(), sheet())) << c.xy_method;
    EXPECT_NEAR(Outfo->X_Min, c.x_min, 1E-9) << c.xy_method;
    EXPECT_NEAR(Outfo->X_Max, c.x_max, 1E-9) << c.xy_method;
    EXPECT_NEAR(Outfo->Y_Min, c.y_min, 1E-9) << c.xy_method;
    EXPECT_NEAR(Outfo->Y_Max, c.y_max, 1E-9) << c.xy_method;
    EXPECT_EQ(Outfo->x_nodes, c.x_nodes) << c.xy_method;
    EXPECT_EQ(Outfo->y_nodes, c.y_nodes) << c.xy_method;
    EXPECT_NEAR(Outfo->x_spacing, c.x_spacing, 1E-9) << c.xy_method;
    // 5 % of the 102 m of elevations each way, in the 20 nodes asked.
    EXPECT_NEAR(Outfo->Z_Min, 385.9, 1E-9) << c.xy_method;
    EXPECT_NEAR(Outfo->Z_Max, 498.1, 1E-9) << c.xy_method;
    EXPECT_EQ(Outfo->z_nodes, 20) << c.xy_method;
    EXPECT_NEAR(Outfo->z_spacing, (498.1 - 385.9) / 19, 1E-9) << c.xy_method;
  }

  // A spacing the scan found (the mean distance to the nearest point, here
  // 30.0 m along a line) becomes the nice step nearest it, not one for twice
  // the nodes.
  SetVarInt("SYS", "XY_METHOD", 0);
  std::vector<std::string> line;
  for (int k = 0; k <= 20; ++k) line.push_back(std::to_string(30 * k) + "|0|400");
  points(line);
  ASSERT_TRUE(Scan_Datasheet_Spacing(Read_Scan_Options(), sheet()));
  EXPECT_NEAR(Outfo->x_spacing, 25, 1E-9);
  EXPECT_NEAR(Outfo->y_spacing, 25, 1E-9);
  EXPECT_EQ(Outfo->x_nodes, Nodes_From_Spacing(Outfo->X_Min, Outfo->X_Max, 25));
  EXPECT_LE(Outfo->X_Min, -30);
  EXPECT_GE(Outfo->X_Max, 630);
}

TEST_P(DataDensityScannerTest, the_datasheet_scan_command_scans_the_commands_datasheet) {
  points({"0|0|5", "100|0|7", "0|50|9"});
  Register_Scan_Commands();
  TCommandContext context;
  context.Command = scan_datasheet_command;
  context.SuperGrid = &sheet();
  EXPECT_TRUE(Run_Command_Case(context).Success);
  EXPECT_DOUBLE_EQ(Outfo->X_Max, 100);
  EXPECT_DOUBLE_EQ(Outfo->Y_Max, 50);
  Register_Command(scan_datasheet_command, nullptr);
  Register_Command(scan_boreholes_command, nullptr);
}

OV_DB_PROVIDERS(DataDensityScannerTest);

}  // namespace

// The grid-based reserves run by the built program from a script: thickness
// samples of a datasheet gridded node by node (closest point), the
// thickness, stripping-ratio, attribute and distance filters, the distance
// classes and the mass, each against figures worked out by hand. And the
// clip polygon that is missing: the window's answer steers the run, a
// script stops.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/command_services.h"
#include "modeling/grid/grd.h"
#include "modeling/modeling_fixture.h"
#include "tools/tool_batch_fixture.h"
#include "tools/volumetrics/grid_reserves.h"

namespace {

namespace fs = std::filesystem;

// One sample near each node of the 3 x 3 lattice 0 .. 20 by 10: its offset
// from the node is the node's distance to the data.
struct TSample {
  double x, y, thickness, overburden, grade;
};
const std::vector<TSample> Samples = {
    {0, 0, 2, 10, 2},  {10, 3, 4, 4, 2}, {20, 0, 0, 0, 2},    {0, 10, 1, 1, 2},  {14, 10, 5, 5, 2},
    {20, 11, 3, 3, 2}, {2, 20, 6, 6, 2}, {10, 16.5, 2, 2, 2}, {20, 20, 4, 4, 9},
};

class GridReservesBatchTest : public tool_test::ToolBatchTest {
 protected:
  TSuperGrid sheet{Generic_Personality};

  void SetUp() override {
    ToolBatchTest::SetUp();
    sheet.Clear(8, static_cast<std::int32_t>(Samples.size()) + 4);
    sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    sheet.Define_Column(4, "Thickness", ctZValue, Linear_Meters);
    sheet.Define_Column(5, "Overburden", ctZValue, Linear_Meters);
    sheet.Define_Column(6, "Grade", ctZValue, Linear_Meters);
    for (std::size_t k = 0; k < Samples.size(); ++k) {
      const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1);
      const TSample& s = Samples[k];
      sheet.Add(2, row, s.x, 3);
      sheet.Add(3, row, s.y, 3);
      sheet.Add(4, row, s.thickness, 3);
      sheet.Add(5, row, s.overburden, 3);
      sheet.Add(6, row, s.grade, 3);
    }
    sheet.XML_Save((site / "Samples.ovDat").string(), false);
  }

  ov_test::batch_run reserves(const std::string& lines) {
    return run("0 20 10 0 20 10 0 10 10",
               "DATASHEET: Samples.ovDat\r\n"
               "DEFINE: GRIDDING METHOD 8\r\nDEFINE: DECLUSTER_XYZ ACTIVE No\r\n"
               "DEFINE: RES2D X_COLUMN 2\r\nDEFINE: RES2D Y_COLUMN 3\r\nDEFINE: RES2D THICKNESS_COLUMN 4\r\n"
               "DEFINE: RES2D GRID_NAME Reserves.OvGrd\r\n"
               "DEFINE: RES2D CREATE_REPORT Yes\r\nDEFINE: RES2D DECIMALS 1\r\n"
               "DEFINE: RES2D LENGTH_UNITS Meters\r\nDEFINE: RES2D MASS_UNITS Tonnes\r\n"
               "DEFINE: GRIDMAP 2D Yes\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\n"
               "DEFINE: GENERAL REPORT_OUTPUT Reserves.txt\r\nDEFINE: GENERAL 2D_OUTPUT Reserves.Ov2D\r\n" +
                   lines + "EXECUTE: reserves_2d\r\n");
  }

  std::vector<std::string> report() const {
    std::ifstream in(site / "Reserves.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  // "Caption ....... volume": dots out to column 45.
  static std::string section(const std::string& caption, const std::string& volume) {
    return caption + " " + std::string(44 - caption.size(), '.') + " " + volume;
  }
};

// Nodes by x then y: thickness 2 4 0 / 1 5 3 / 6 2 4, sum 27. The thickness
// filter drops the 1; the overburden of 10 over 2 fails the ratio of 3 (0
// over 0 passes with nothing); the grade 9 fails the attribute range 1 to 5;
// the distance cutoff 3.8 drops the 5, whose sample lies 4 away. Left: 4 at
// distance 3, 3 at 1, 6 at 2 and 2 at 3.5, cells of 100 square metres.
TEST_F(GridReservesBatchTest, EveryFilterRemovesItsThicknessAndTheRestIsClassedByDistance) {
  const ov_test::batch_run result = reserves(
      "DEFINE: RES2D THICKNESS_FILTER Yes\r\nDEFINE: RES2D THICKNESS_CUTOFF 1.5\r\n"
      "DEFINE: RES2D STRIPPING_FILTER Yes\r\nDEFINE: RES2D OVERBURDEN_COLUMN 5\r\nDEFINE: RES2D STRIPPING_CUTOFF 3\r\n"
      "DEFINE: RES2D FILTER_A Yes\r\nDEFINE: RES2D A_COLUMN 6\r\n"
      "DEFINE: RES2D FILTER_A_MIN 1\r\nDEFINE: RES2D FILTER_A_MAX 5\r\n"
      "DEFINE: RES2D DISTANCE_FILTER Yes\r\nDEFINE: RES2D DISTANCE_CUTOFF 3.8\r\n"
      "DEFINE: RES2D DISTANCE_REPORT Yes\r\nDEFINE: RES2D PROVEN_DISTANCE 1.5\r\n"
      "DEFINE: RES2D PROBABLE_DISTANCE 2.5\r\nDEFINE: RES2D INFERRED_DISTANCE 3.2\r\n"
      "DEFINE: RES2D DENSITY_CONVERSION Yes\r\nDEFINE: RES2D DENSITY_FACTOR 2\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> expected = {
      "Orvane 2D Volumetric Report",
      std::string(30, '-'),
      "",
      section("Initial Thickness Model", "5,400.0 Tonnes (2,700.0 Cubic Meters)"),
      section("After Applying Thickness Filter", "5,200.0 Tonnes (2,600.0 Cubic Meters)"),
      section("After Implementing Stripping Ratio Filter", "4,800.0 Tonnes (2,400.0 Cubic Meters)"),
      section("After Implementing Grade Filter", "4,000.0 Tonnes (2,000.0 Cubic Meters)"),
      section("After Implementing Distance-Cutoff Filter", "3,000.0 Tonnes (1,500.0 Cubic Meters)"),
      "",
      "Distance-Qualified Reserves",
      "---------------------------",
      "",
      "   Proven Reserves ..... 600.0 Tonnes (300.0 Cubic Meters)",
      "   Probable Reserves ... 1,200.0 Tonnes (600.0 Cubic Meters)",
      "   Inferred Reserves ... 800.0 Tonnes (400.0 Cubic Meters)",
      "   Unclassified ........ 400.0 Tonnes (200.0 Cubic Meters)",
  };
  EXPECT_EQ(report(), expected);
  // Each node holds the mass of its cell: thickness x 100 x 2.
  TGrd grid;
  std::string name = (site / "Reserves.OvGrd").string();
  ASSERT_TRUE(grid.Load(name, ""));
  ASSERT_EQ(grid.X_Nodes, 3);
  ASSERT_EQ(grid.Y_Nodes, 3);
  const double mass[3][3] = {{0, 0, 1200}, {800, 0, 400}, {0, 600, 0}};
  for (std::int32_t x = 0; x < 3; ++x)
    for (std::int32_t y = 0; y < 3; ++y) EXPECT_NEAR(grid.Node(x, y), mass[x][y], 1e-9) << x << " " << y;
  EXPECT_TRUE(fs::exists(site / "Reserves.Ov2D"));
}

// A range whose minimum lies above its maximum removes all thickness: the
// flat grid is not mapped and the run fails, keeping no report of zeros.
TEST_F(GridReservesBatchTest, AnEmptyAttributeRangeLeavesAFlatGridThatIsNotMapped) {
  const ov_test::batch_run result = reserves(
      "DEFINE: RES2D FILTER_A Yes\r\nDEFINE: RES2D A_COLUMN 6\r\n"
      "DEFINE: RES2D FILTER_A_MIN 5\r\nDEFINE: RES2D FILTER_A_MAX 1\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Flat Reserve Grid"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Reserves.Ov2D"));
  EXPECT_FALSE(fs::exists(site / "Reserves.txt"));
}

// A polygon the project does not have: the window asks in the middle of the
// run, after the thickness is gridded. Continue finishes the unclipped
// reserves; Halt stops there and the run is not reported as done. Without
// the window (no question handed in) nobody can answer, so it stops as a
// script does.
TEST_F(GridReservesBatchTest, AMissingClipPolygonIsTheWindowsToAnswer) {
  // The project in this process: metres, the lattice of the scripts.
  ov_test::TFake_Project project;
  project.units.Coord_Type = project.units.Out_XY_Units = XY_LCS_Meters;
  project.units.Out_Z_Units = Linear_Meters;
  project.dimensions = {0, 20, 10, 3, 0, 20, 10, 3, 0, 10, 10, 2};
  Set_Modeling_Services(&project);
  Command_Services().Utilities_Datasheet = [this] { return &sheet; };
  struct {
    const char* name;
    bool with_window, answer, made;
  } const cases[] = {
      {"Continue", true, true, true},
      {"Halt", true, false, false},
      {"no window", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGrid_Reserves_Options o;
    o.x_column = 2;
    o.y_column = 3;
    o.thickness_column = 4;
    o.Gridding.METHOD = 8;
    o.Gridding.Grid_Size.Hardwire_Dimensions = true;
    o.Lattice = {0, 20, 10, 3, 0, 20, 10, 3};
    o.grid_name = (site / "Reserves.OvGrd").string();
    o.Report_File_Name = (site / "Reserves.txt").string();
    o.create_report = true;
    o.decimals = 1;
    o.length_units = "Meters";
    o.polygon_clipping = true;
    o.polygon_name = "Lease";
    std::vector<std::string> asked;
    if (c.with_window)
      o.Go_On_Without_Polygon = [&](const std::string& warning) {
        asked.push_back(warning);
        return c.answer;
      };
    TGrid_Reserves engine(o, &sheet);
    EXPECT_EQ(engine.Process(), c.made);
    if (c.with_window) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0],
                "Unable to locate Lease polygon file.  To continue the calculation (without polygon clipping) select "
                "the Ignore option below.");
    }
    // The report says what was done: the grid, and no clip.
    const std::vector<std::string> lines = report();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], section("Initial Thickness Model", "2,700.0 Cubic Meters"));
    for (const std::string& line : lines) EXPECT_EQ(line.find("Polygon"), std::string::npos) << line;
  }
  Set_Modeling_Services(nullptr);
  Command_Services().Utilities_Datasheet = nullptr;
}

// A script cannot answer: the missing polygon is an error and nothing is made.
TEST_F(GridReservesBatchTest, AScriptStopsAtAMissingClipPolygon) {
  const ov_test::batch_run result = reserves("DEFINE: RES2D POLYCLIP Yes\r\nDEFINE: TABLES POLYGON_TABLE Lease\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Unable to locate Lease polygon file."), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Reserves.Ov2D"));
}

}  // namespace

// Trace attitudes (polypro) and the strike-and-dip structure grid
// (sd_to_grid) run by the built program from scripts, their datasheet cells
// and grid nodes read back by value.

#include <cmath>
#include <string>
#include <vector>

#include "modeling/grid/grd.h"
#include "plot2d/sc_line.h"
#include "tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

class AttitudeToolsBatchTest : public tool_test::ToolBatchTest {
 protected:
  ov_test::batch_run run(const std::string& lines) { return ToolBatchTest::run("0 100 10 0 100 10 0 200 10", lines); }
};

// Each trace's disk and two attitudes. The three-point trace lies on the
// plane z = y (dipping south at 45), its middle point is its second; the
// five-point trace on z = x / 2 (dipping west at 26.6). A trace of two
// points and a missing file leave their rows empty. The direction columns
// are named and filled as the option asks.
TEST_F(AttitudeToolsBatchTest, traces_give_disks_and_attitudes) {
  write_points(site / "Three.ovDat", {{0, 0, 0}, {5, 10, 10}, {10, 0, 0}});
  write_points(site / "Five.ovDat", {{0, 0, 0}, {10, 3, 5}, {20, 6, 10}, {30, 2, 15}, {40, 0, 20}});
  write_points(site / "Two.ovDat", {{0, 0, 0}, {10, 10, 10}});
  TSuperGrid list(Generic_Personality);
  list.Clear(12, 8);
  list.Define_Column(2, "Trace");
  const char* files[4] = {"Three.ovDat", "Five.ovDat", "Two.ovDat", "None.ovDat"};
  for (int r = 0; r < 4; ++r) list.Set_Cells(2, list.Grid_Row_Of(r + 1), files[r]);
  list.XML_Save((site / "Traces.ovDat").string(), false);

  struct expected {
    bool dip_direction;
    const char* direction_title;
    double directions[2];
  } cases[] = {{true, "Dip Direction", {180, 270}}, {false, "Strike", {90, 180}}};
  for (const expected& e : cases) {
    SCOPED_TRACE(e.direction_title);
    const ov_test::batch_run result =
        run(std::string("DATASHEET: Traces.ovDat\r\n") +
            "DEFINE: POLYPRO FILE_COLUMN 2\r\nDEFINE: POLYPRO X_COLUMN 3\r\nDEFINE: POLYPRO Y_COLUMN 4\r\n"
            "DEFINE: POLYPRO Z_COLUMN 5\r\nDEFINE: POLYPRO RADIUS_COLUMN 6\r\nDEFINE: POLYPRO DIR1_COLUMN 7\r\n"
            "DEFINE: POLYPRO DIP1_COLUMN 8\r\nDEFINE: POLYPRO DIR2_COLUMN 9\r\nDEFINE: POLYPRO DIP2_COLUMN 10\r\n"
            "DEFINE: POLYPRO DIP_DIRECTION " +
            (e.dip_direction ? "Yes" : "No") +
            "\r\nDEFINE: GENERAL DATASHEET_OUTPUT Planes.ovDat\r\nEXECUTE: polypro\r\n");
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const auto loaded = load_sheet(site / "Planes.ovDat");
    const TSuperGrid& sheet = *loaded;
    const char* titles[8] = {"X-Disk", "Y-Disk", "Z-Disk", "Radius", "", "Dip #1", "", "Dip #2"};
    for (int c = 0; c < 8; ++c)
      if (*titles[c]) EXPECT_EQ(sheet.Cells(c + 3, 0), titles[c]);
    EXPECT_EQ(sheet.Cells(7, 0), std::string(e.direction_title) + " #1");
    EXPECT_EQ(sheet.Cells(9, 0), std::string(e.direction_title) + " #2");

    const double half_diagonal = std::sqrt(40.0 * 40 + 20 * 20) / 2;
    const double disks[2][4] = {{5, 10.0 / 3, 10.0 / 3, 5}, {20, 2.2, 10, half_diagonal}};
    const double dips[2] = {45, std::atan(0.5) * 180 / M_PI};
    for (int r = 0; r < 2; ++r) {
      SCOPED_TRACE(r);
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(tool_test::Cell_Number(sheet, c + 3, r + 1), disks[r][c], 0.01) << c;
      EXPECT_NEAR(tool_test::Cell_Number(sheet, 7, r + 1), e.directions[r], 0.05);
      EXPECT_NEAR(tool_test::Cell_Number(sheet, 8, r + 1), dips[r], 0.05);
      EXPECT_NEAR(tool_test::Cell_Number(sheet, 9, r + 1), e.directions[r], 0.05);
      EXPECT_NEAR(tool_test::Cell_Number(sheet, 10, r + 1), dips[r], 0.05);
    }
    for (int r = 3; r <= 4; ++r)
      for (int c = 3; c <= 10; ++c) EXPECT_EQ(sheet.Cells(c, sheet.Grid_Row_Of(r)), "") << r << ", " << c;
  }
}

// Three-point attitudes (three_points) from a script: a plane rising to the
// north dips south at 45, three points at one elevation give 0 and 0; the
// sheet is kept in the script's datasheet output.
TEST_F(AttitudeToolsBatchTest, three_point_attitudes_kept_by_a_script) {
  TSuperGrid points(Generic_Personality);
  points.Clear(14, 6);
  const char* titles[9] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "X3", "Y3", "Z3"};
  for (int c = 0; c < 9; ++c)
    if (c % 3 == 2)
      points.Define_Column(c + 2, titles[c], ctZValue, Linear_Meters);
    else
      points.Define_Column(c + 2, titles[c], ctXY, XY_LCS_Meters);
  const double rows[2][9] = {{0, 0, 0, 10, 0, 0, 0, 10, 10}, {0, 0, 5, 10, 0, 5, 0, 10, 5}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 9; ++c) points.Add(c + 2, points.Grid_Row_Of(r + 1), rows[r][c], 3);
  points.XML_Save((site / "Points.ovDat").string(), false);
  std::string lines = "DATASHEET: Points.ovDat\r\n";
  for (int k = 1; k <= 3; ++k) {
    const std::string n = std::to_string(k);
    lines += "DEFINE: 3POINT X" + n + "_COLUMN " + std::to_string(3 * k - 1) + "\r\nDEFINE: 3POINT Y" + n +
             "_COLUMN " + std::to_string(3 * k) + "\r\nDEFINE: 3POINT Z" + n + "_COLUMN " +
             std::to_string(3 * k + 1) + "\r\n";
  }
  lines += "DEFINE: 3POINT STRIKE_COLUMN 11\r\nDEFINE: 3POINT DIP_COLUMN 12\r\nDEFINE: 3POINT DIP_DIRECTION Yes\r\n"
           "DEFINE: GENERAL DATASHEET_OUTPUT Attitudes.ovDat\r\nEXECUTE: three_points\r\n";
  const ov_test::batch_run result = run(lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto loaded = load_sheet(site / "Attitudes.ovDat");
  const TSuperGrid& sheet = *loaded;
  EXPECT_EQ(sheet.Cells(11, 0), "Aspect");
  EXPECT_EQ(sheet.Cells(12, 0), "Slope");
  EXPECT_NEAR(tool_test::Cell_Number(sheet, 11, 1), 180, 0.05);
  EXPECT_NEAR(tool_test::Cell_Number(sheet, 12, 1), 45, 0.05);
  EXPECT_NEAR(tool_test::Cell_Number(sheet, 11, 2), 0, 0.05);
  EXPECT_NEAR(tool_test::Cell_Number(sheet, 12, 2), 0, 0.05);
}

// Two observations: at (20, 50, 100) dipping 45 to the east, at (80, 50,
// 100) flat. With the nearest plane only, each node takes its elevation from
// the plane of the nearer observation; the map carries a symbol (strike line
// and tick) for each on its own layer; the grid's statistics are reported.
TEST_F(AttitudeToolsBatchTest, structure_grid_from_the_nearest_planes) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(10, 6);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
  sheet.Define_Column(5, "Dip Direction");
  sheet.Define_Column(6, "Dip");
  sheet.Define_Column(7, "Colour");
  const int rows[2][6] = {{20, 50, 100, 90, 45, 255}, {80, 50, 100, 0, 0, 65280}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), rows[r][c]);
  sheet.XML_Save((site / "Dips.ovDat").string(), false);
  const ov_test::batch_run result =
      run("DATASHEET: Dips.ovDat\r\n"
          "DEFINE: DIPS X_COLUMN 2\r\nDEFINE: DIPS Y_COLUMN 3\r\nDEFINE: DIPS Z_COLUMN 4\r\n"
          "DEFINE: DIPS DIRECTION_COLUMN 5\r\nDEFINE: DIPS DIP_COLUMN 6\r\nDEFINE: DIPS DIRECTION_IS_STRIKE No\r\n"
          "DEFINE: DIPS DECLINATION_CORRECTION 0\r\nDEFINE: DIPS FIXED_COLOR No\r\nDEFINE: DIPS COLOR_COLUMN 7\r\n"
          "DEFINE: SD_TO_GRID USE_ALL No\r\nDEFINE: SD_TO_GRID MAX_POINTS 1\r\n"
          "DEFINE: SD_TO_GRID USE_DISTANCE No\r\nDEFINE: SD_TO_GRID OUTPUT Structure.OvGrd\r\n"
          "DEFINE: SD_TO_GRID INCLUDE_SYMBOLS Yes\r\nDEFINE: SD_MAP SYMBOL_SIZE 2\r\nDEFINE: SD_MAP FONT_SIZE 1\r\n"
          "DEFINE: SD_MAP LINE_THICKNESS 1\r\nDEFINE: SYMAP PLOT_SYMBOLS No\r\nDEFINE: RADLAB PLOT_LABELS No\r\n"
          "DEFINE: CONTOURS CONFIRM No\r\nDEFINE: GENERAL 2D_OUTPUT Structure.Ov2D\r\n"
          "DEFINE: GRIDMAP REPORT Yes\r\nDEFINE: GENERAL REPORT_OUTPUT Structure.txt\r\nEXECUTE: sd_to_grid\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TGrd grid;
  std::string name = (site / "Structure.OvGrd").string();
  ASSERT_TRUE(grid.Load(name, ""));
  ASSERT_EQ(grid.X_Nodes, 11);
  struct node {
    double x, y, z;
  } nodes[] = {{0, 50, 120}, {20, 0, 100}, {40, 50, 80}, {40, 100, 80}, {60, 50, 100}, {100, 50, 100}};
  for (const node& n : nodes)
    EXPECT_NEAR(grid.Node(grid.X_Local(n.x), grid.Y_Local(n.y)), n.z, 1e-9) << n.x << "," << n.y;
  // The grid's statistics report names the grid it was made of.
  EXPECT_NE(ov_test::read_file(site / "Structure.txt").find((site / "Structure.OvGrd").string()), std::string::npos);
  const auto map = ov_test::Load_Plot(site / "Structure.Ov2D");
  ASSERT_NE(map, nullptr);
  const auto symbols = ov_test::Items_On<TSCLine>(*map, "S + D Symbols", TSCKind::Line);
  ASSERT_EQ(symbols.size(), 4u);
  EXPECT_EQ(symbols[0]->fLineStyle.color, 255);
  EXPECT_EQ(symbols[2]->fLineStyle.color, 65280);
  bool grid_layer = false;
  for (const auto& layer : map->Header().Layers) grid_layer |= layer->Name.rfind("Structure Grid", 0) == 0;
  EXPECT_TRUE(grid_layer);
}

}  // namespace

// The slope and flow commands run by the built program from scripts, on
// small grid files: node values, segment counts and widths, datasheet rows,
// scene cylinders and arrow and symbol geometry checked by value.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "diagrams/diagram_checks.h"
#include "grid_fixture.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_line.h"
#include "tools/tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace surface_test;

class SurfaceCommandsBatchTest : public tool_test::ToolBatchTest {
 protected:
  void save(const std::string& name, TGrd grid) { ASSERT_TRUE(grid.Save((site / name).string())); }
  TGrd load(const std::string& name) {
    TGrd grid;
    std::string file = (site / name).string();
    EXPECT_TRUE(grid.Load(file, "")) << name;
    return grid;
  }
  ov_test::batch_run script(const std::string& lines) {
    std::ofstream(site / "Run.ocl") << lines;
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }
  // The valley down the diagonal of the engine tests, spacing 10: every
  // interior node drains inward and down to the south-west corner.
  void save_valley() {
    save("Valley.OvGrd", Make_Grid(14, 11, [](int x, int y) { return 10.0 + x + y + 3.0 * std::abs(x - y); }, 10));
  }
};

// A two-node pit in a tilted plane: both nodes come up to the lowest rim
// node, the rest of the surface stays as it was; an input that is missing
// writes nothing and fails.
TEST_F(SurfaceCommandsBatchTest, FillSinksRaisesThePitToItsRim) {
  const auto z = [](int x, int y) { return x >= 2 && x <= 3 && y == 2 ? 0.0 : 10.0 + x + 2.0 * y; };
  save("Pit.OvGrd", Make_Grid(6, 5, z));
  const ov_test::batch_run result = script(
      "DEFINE: FILL_SINKS INPUT_GRID Pit.OvGrd\r\nDEFINE: FILL_SINKS OUTPUT_GRID Filled.OvGrd\r\n"
      "DEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\nEXECUTE: fill_sinks\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TGrd filled = load("Filled.OvGrd");
  ASSERT_EQ(filled.X_Nodes, 6);
  // The rim's lowest node is (1, 1) at 13; the pit's nodes rise just above
  // it, the second just above the first.
  EXPECT_GT(filled.data[2][2], 13.0);
  EXPECT_NEAR(filled.data[2][2], 13.0, 1e-12);
  EXPECT_GT(filled.data[3][2], filled.data[2][2]);
  EXPECT_NEAR(filled.data[3][2], 13.0, 1e-12);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 5; ++y) {
      if (!(y == 2 && (x == 2 || x == 3))) {
        EXPECT_EQ(filled.data[x][y], z(x, y)) << x << " " << y;
      }
    }
  EXPECT_TRUE(Interior_Sinks(filled).empty());

  const ov_test::batch_run missing = script(
      "DEFINE: FILL_SINKS INPUT_GRID None.OvGrd\r\nDEFINE: FILL_SINKS OUTPUT_GRID Other.OvGrd\r\nEXECUTE: fill_sinks\r\n");
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Other.OvGrd"));
}

// The upstream node counts of a plane rising 2 to the east and 1 to the
// north: each interior node gathers the interior nodes above it on its
// diagonal; the north-east corner gets nothing (-1).
TEST_F(SurfaceCommandsBatchTest, UpgradientAreaCountsTheNodesAbove) {
  save("Plane.OvGrd", Make_Grid(9, 7, [](int x, int y) { return 2.0 * x + y; }));
  const ov_test::batch_run result =
      script("DEFINE: FLOW INPUT_FILE Plane.OvGrd\r\nDEFINE: UPGRADIENT_AREA OUTPUT_GRID Area.OvGrd\r\n"
             "DEFINE: GRID_SMOOTHING ACTIVATED No\r\nDEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\n"
             "DEFINE: GRIDMAP REPORT No\r\nEXECUTE: upgradient_area\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TGrd area = load("Area.OvGrd");
  for (int x = 1; x <= 7; ++x)
    for (int y = 1; y <= 5; ++y) EXPECT_EQ(area.data[x][y], 1 + std::min(7 - x, 5 - y)) << x << " " << y;
  EXPECT_EQ(area.data[8][6], -1);
  // The corner where every diagonal ends along the border.
  EXPECT_GT(area.data[0][0], 5);
}

// The flow map of the valley with widths by discharge: one line per node a
// path passes; the valley's last step into the corner, which carries the
// most, is drawn at the widest, the heads of the paths at the narrowest.
TEST_F(SurfaceCommandsBatchTest, FlowMapWidensLinesWithDischarge) {
  save_valley();
  const ov_test::batch_run result = script(
      "DEFINE: FLOW INPUT_FILE Valley.OvGrd\r\nDEFINE: FLOW FILL_SINKS Yes\r\nDEFINE: FLOW SMOOTH No\r\n"
      "DEFINE: FLOW GRADIENT_FILTER No\r\nDEFINE: FLOW MIN_DISCHARGE_FILTER No\r\n"
      "DEFINE: FLOW ISOLATE_WATERSHED No\r\nDEFINE: FLOW STRAT_FILTER No\r\n"
      "DEFINE: FLOW_MAP LINE_COLOR 255\r\nDEFINE: FLOW_MAP THICKNESS_TYPE 1\r\n"
      "DEFINE: FLOW_MAP MIN_THICKNESS 1\r\nDEFINE: FLOW_MAP MAX_THICKNESS 9\r\n"
      "DEFINE: MAP_BORDER PLOT_BORDER No\r\nDEFINE: GENERAL 2D_OUTPUT Flow.Ov2D\r\nEXECUTE: flow_map\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto map = ov_test::Load_Plot(site / "Flow.Ov2D");
  ASSERT_NE(map, nullptr);
  // 108 interior nodes and two nodes of the north border that paths cross
  // on their way to the valley.
  const auto lines = ov_test::Lines_Of_Color(*map, 255);
  ASSERT_EQ(lines.size(), 110u);
  const TSCLine* widest = *std::max_element(lines.begin(), lines.end(), [](const TSCLine* a, const TSCLine* b) {
    return a->fLineStyle.width < b->fLineStyle.width;
  });
  EXPECT_EQ(widest->fLineStyle.width, 9);
  EXPECT_EQ(widest->GetVertex(0).x, 10);
  EXPECT_EQ(widest->GetVertex(0).y, 10);
  EXPECT_EQ(widest->GetVertex(1).x, 0);
  EXPECT_EQ(widest->GetVertex(1).y, 0);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const TSCLine* l) { return l->fLineStyle.width == 1; }),
            std::count_if(lines.begin(), lines.end(), [](const TSCLine* l) { return l->fLineStyle.width <= 1; }));
}

// The flow table and the drainage diagram of the valley with the minimum
// discharge filter: rows of segments whose Area column holds node counts
// above the threshold, and as many cylinders, radius by discharge. The
// datasheet was narrower than the table and held a longer table before:
// the table gets its columns and the old rows below it are gone.
TEST_F(SurfaceCommandsBatchTest, FlowTableAndDrainageDiagramHoldTheFilteredSegments) {
  save_valley();
  const std::string flow =
      "DEFINE: FLOW INPUT_FILE Valley.OvGrd\r\nDEFINE: FLOW FILL_SINKS No\r\nDEFINE: FLOW SMOOTH No\r\n"
      "DEFINE: FLOW GRADIENT_FILTER No\r\nDEFINE: FLOW MIN_DISCHARGE_FILTER Yes\r\nDEFINE: FLOW MIN_DISCHARGE 20\r\n"
      "DEFINE: FLOW DISCHARGE_UNITS 1\r\nDEFINE: FLOW ISOLATE_WATERSHED No\r\nDEFINE: FLOW STRAT_FILTER No\r\n";
  write_list(site / "Empty.ovDat", std::vector<std::vector<std::string>>(50, {"999", "999", "999"}));
  ov_test::batch_run result = script("DATASHEET: Empty.ovDat\r\n" + flow +
                                     "DEFINE: FLOW_TABLE XY_DECIMALS 1\r\nDEFINE: FLOW_TABLE Z_DECIMALS 1\r\n"
                                     "DEFINE: FLOW_TABLE GRADIENT_DECIMALS 3\r\nDEFINE: FLOW_TABLE AREA_DECIMALS 0\r\n"
                                     "DEFINE: GENERAL DATASHEET_OUTPUT Table.ovDat\r\nEXECUTE: flow_table\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto sheet = load_sheet(site / "Table.ovDat");
  EXPECT_EQ(sheet->Column_Name(2), "X1");
  EXPECT_EQ(sheet->Column_Name(9), "Area");
  // The valley's diagonal from (7, 7) down gathers more than 20 nodes per
  // node: 7 steps to the corner, listed from the first path that reaches them.
  std::int32_t rows = 0;
  for (std::int32_t r = 1; !std::isnan(tool_test::Cell_Number(*sheet, 2, r)); ++r) {
    ++rows;
    EXPECT_GT(tool_test::Cell_Number(*sheet, 9, r), 20);
    EXPECT_EQ(tool_test::Cell_Number(*sheet, 2, r), tool_test::Cell_Number(*sheet, 3, r));
    EXPECT_EQ(tool_test::Cell_Number(*sheet, 5, r), tool_test::Cell_Number(*sheet, 2, r) - 10);
    EXPECT_NEAR(tool_test::Cell_Number(*sheet, 8, r), std::asin(2 / std::sqrt(204.0)) * 180 / M_PI, 0.0005);
  }
  EXPECT_GE(rows, 3);

  result = script(flow +
                  "DEFINE: DRAINMOD COLOR 16711680\r\nDEFINE: DRAINMOD RADIUS_TYPE 1\r\n"
                  "DEFINE: DRAINMOD MIN_RADIUS 1\r\nDEFINE: DRAINMOD MAX_RADIUS 4\r\nDEFINE: CAGE PLOT_CAGE No\r\n"
                  "DEFINE: GENERAL 3D_OUTPUT Drainage.Du3Z\r\nEXECUTE: drainmod\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Drainage.Du3Z").c_str()));
  const auto cylinders = scene.select_nodes("//CYLINDER");
  EXPECT_EQ(static_cast<std::int32_t>(cylinders.size()), rows);
  double smallest = 1E9, largest = 0;
  for (const auto& c : cylinders) {
    const double radius = c.node().child("RADIUS").text().as_double();
    smallest = std::min(smallest, radius);
    largest = std::max(largest, radius);
  }
  EXPECT_DOUBLE_EQ(smallest, 1);
  EXPECT_DOUBLE_EQ(largest, 4);
}

// A plane rising 1 in 1 to the east slopes 45 degrees toward the west.
// Fixed-length downhill arrows are 0.8 spacings long, centred on their
// nodes and pointing west; uphill ones the reverse; a slope range that
// excludes 45 draws nothing. The strike/dip map puts a symbol on every node.
TEST_F(SurfaceCommandsBatchTest, ArrowAndStrikeDipMapsFollowTheSlope) {
  save("Ramp.OvGrd", Make_Grid(5, 4, [](int x, int) { return 10.0 * x; }, 10));
  const std::string input = "DEFINE: SLOPE_ASPECT INPUT_FILE Ramp.OvGrd\r\nDEFINE: SLOPE_ASPECT NORMALIZE No\r\n";
  for (const bool uphill : {false, true}) {
    const std::string s = uphill ? "UPHILL_MAP" : "DOWNHILL_MAP";
    const ov_test::batch_run result = script(
        input + "DEFINE: " + s + " MIN_DIP 0\r\nDEFINE: " + s + " MAX_DIP 46\r\nDEFINE: " + s +
        " FIXED_LENGTH Yes\r\nDEFINE: " + s + " FIXED_COLORS Yes\r\nDEFINE: " + s + " LINE_COLOR 255\r\n" +
        "DEFINE: GENERAL 2D_OUTPUT Arrows.Ov2D\r\nEXECUTE: " + (uphill ? "uphill_map" : "downhill_map") + "\r\n");
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const auto map = ov_test::Load_Plot(site / "Arrows.Ov2D");
    ASSERT_NE(map, nullptr);
    const auto arrows = ov_test::All_Of<TSCArrow>(*map, TSCKind::Arrow);
    ASSERT_EQ(arrows.size(), 20u);
    for (const TSCArrow* a : arrows) {
      const xy_type tail = a->GetVertex(0), head = a->GetVertex(1);
      EXPECT_NEAR(std::abs(tail.x - head.x), 8, 1e-6);
      EXPECT_NEAR(tail.y, head.y, 1e-6);
      EXPECT_EQ(head.x < tail.x, !uphill);
      const double mid = (tail.x + head.x) / 2;
      EXPECT_NEAR(mid, std::round(mid / 10) * 10, 1e-6);
      EXPECT_EQ(a->fLineStyle.color, 255);
    }
  }
  // Arrows of varying length on a surface that steepens eastwards: each in
  // proportion to its node's slope (read from the slope map), the steepest
  // 0.8 spacings long, none longer, though the gentlest slope is far from 0.
  save("Steepening.OvGrd", Make_Grid(7, 4, [](int x, int) { return 10.0 * x + 2.0 * x * x; }, 10));
  ov_test::batch_run varying = script(
      "DEFINE: SLOPE_ASPECT INPUT_FILE Steepening.OvGrd\r\nDEFINE: SLOPE_ASPECT NORMALIZE No\r\n"
      "DEFINE: SLOPE_ASPECT UNITS 1\r\nDEFINE: SLOPE_MAP OUTPUT_GRID Slopes.OvGrd\r\nDEFINE: GRIDMAP 2D No\r\n"
      "DEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\nEXECUTE: slope_map\r\n"
      "DEFINE: DOWNHILL_MAP MIN_DIP 0\r\nDEFINE: DOWNHILL_MAP MAX_DIP 90\r\nDEFINE: DOWNHILL_MAP FIXED_LENGTH No\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Varying.Ov2D\r\nEXECUTE: downhill_map\r\n");
  ASSERT_EQ(varying.exit_code, 0) << varying.errors;
  TGrd slopes = load("Slopes.OvGrd");
  double steepest = 0, gentlest = 90;
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 4; ++y) {
      steepest = std::max(steepest, slopes.data[x][y]);
      gentlest = std::min(gentlest, slopes.data[x][y]);
    }
  ASSERT_GT(gentlest, 20);
  const auto varying_map = ov_test::Load_Plot(site / "Varying.Ov2D");
  ASSERT_NE(varying_map, nullptr);
  const auto sized = ov_test::All_Of<TSCArrow>(*varying_map, TSCKind::Arrow);
  ASSERT_EQ(sized.size(), 28u);
  double longest = 0;
  for (const TSCArrow* a : sized) {
    const xy_type tail = a->GetVertex(0), head = a->GetVertex(1);
    const int x = static_cast<int>(std::lround((tail.x + head.x) / 20)), y = static_cast<int>(std::lround(tail.y / 10));
    const double length = std::hypot(head.x - tail.x, head.y - tail.y);
    EXPECT_NEAR(length, slopes.data[x][y] / steepest * 8, 1e-6) << x << " " << y;
    longest = std::max(longest, length);
  }
  EXPECT_NEAR(longest, 8, 1e-9);

  // Nothing to draw is said, and no empty map is written.
  ov_test::batch_run result =
      script(input + "DEFINE: DOWNHILL_MAP MIN_DIP 50\r\nDEFINE: DOWNHILL_MAP MAX_DIP 90\r\n"
                     "DEFINE: GENERAL 2D_OUTPUT None.Ov2D\r\nEXECUTE: downhill_map\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("No node of the grid has a slope between"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "None.Ov2D"));

  result = script(input + "DEFINE: SD_GRID_MAP FIXED_COLORS Yes\r\nDEFINE: SD_GRID_MAP LINE_COLOR 65280\r\n"
                          "DEFINE: SD_GRID_MAP LINE_THICKNESS 2\r\nDEFINE: GENERAL 2D_OUTPUT Dips.Ov2D\r\n"
                          "EXECUTE: sd_grid_map\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto dips = ov_test::Load_Plot(site / "Dips.Ov2D");
  ASSERT_NE(dips, nullptr);
  const auto lines = ov_test::Lines_Of_Color(*dips, 65280);
  // A strike line and a dip tick per node; the strike runs north-south.
  ASSERT_EQ(lines.size(), 40u);
  std::int32_t north_south = 0;
  for (const TSCLine* l : lines)
    if (std::abs(l->GetVertex(0).x - l->GetVertex(1).x) < 1e-6) ++north_south;
  EXPECT_EQ(north_south, 20);
}

// Three grids listed with an empty cell between two of them: flat sheets at
// 100, 90 and 80, in list order, each in a group named after its cell; a
// missing grid is said and keeps its level, and a list naming only a
// missing grid draws nothing and fails.
TEST_F(SurfaceCommandsBatchTest, GridStackDrawsTheListedGridsFlatOneBelowTheOther) {
  for (const char* name : {"A.OvGrd", "B.OvGrd", "C.OvGrd"})
    save(name, Make_Grid(4, 3, [](int x, int y) { return 5.0 * x + y; }, 10));
  write_list(site / "Grids.ovDat", {{"A.OvGrd"}, {""}, {"B.OvGrd"}, {"C.OvGrd"}});
  const std::string lines =
      "DATASHEET: Grids.ovDat\r\nDEFINE: GRIDS_TO_STACK GRID_COLUMN 2\r\nDEFINE: GRIDS_TO_STACK TOP_ELEVATION 100\r\n"
      "DEFINE: GRIDS_TO_STACK SPACING 10\r\nDEFINE: GRIDS_TO_STACK INCLUDE_PERIMETER No\r\n"
      "DEFINE: CAGE PLOT_CAGE No\r\nDEFINE: GENERAL 3D_OUTPUT Stack.Du3Z\r\nEXECUTE: grids_to_stack\r\n";
  ov_test::batch_run result = script(lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  pugi::xml_document scene;
  ASSERT_TRUE(scene.load_file((site / "Stack.Du3Z").c_str()));
  const auto sheets = scene.select_nodes("//FLATGRID");
  ASSERT_EQ(sheets.size(), 3u);
  const double elevations[3] = {100, 90, 80};
  const char* groups[3] = {"A.OvGrd", "B.OvGrd", "C.OvGrd"};
  for (std::size_t k = 0; k < 3; ++k) {
    const pugi::xml_node sheet = sheets[k].node();
    EXPECT_DOUBLE_EQ(sheet.child("ELEVATION").text().as_double(), elevations[k]);
    EXPECT_STREQ(sheet.parent().attribute("Name").as_string(), groups[k]);
  }
  write_list(site / "Grids.ovDat", {{"A.OvGrd"}, {"Missing.OvGrd"}, {"B.OvGrd"}});
  fs::remove(site / "Stack.Du3Z");
  result = script(lines);
  // A missing grid is an error of the run, which then keeps no scene.
  EXPECT_NE(result.errors.find("Missing.OvGrd does not exist."), std::string::npos) << result.errors;
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_FALSE(fs::exists(site / "Stack.Du3Z"));

  write_list(site / "Grids.ovDat", {{"Missing.OvGrd"}});
  fs::remove(site / "Stack.Du3Z");
  result = script(lines);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Stack.Du3Z"));
}

// The slope and aspect maps of a plane falling to the south-west agree with
// gdaldem's at every interior node (GDAL leaves the border cells out); the
// analysis writes only the grids switched on, in the chosen slope unit, and
// the second derivative of a plane is 0 everywhere; a run with nothing
// switched on fails and writes nothing.
TEST_F(SurfaceCommandsBatchTest, SlopeAndAspectGridsAgreeWithGdal) {
  const TGrd plane = Make_Grid(9, 7, [](int x, int y) { return 5.0 * x + 2.5 * y; }, 10);
  save("Plane.OvGrd", plane);
  Write_Ascii_Grid(plane, site / "Plane.asc");
  for (const char* mode : {"slope", "aspect"})
    ASSERT_EQ(Run_Gdaldem({mode, QString::fromStdString((site / "Plane.asc").string()),
                           QString::fromStdString((site / (std::string("gdal_") + mode + ".asc")).string()), "-of",
                           "AAIGrid"}),
              0)
        << mode;
  const std::string input = "DEFINE: SLOPE_ASPECT INPUT_FILE Plane.OvGrd\r\nDEFINE: SLOPE_ASPECT NORMALIZE No\r\n"
                            "DEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\n";
  ov_test::batch_run result =
      script(input + "DEFINE: SLOPE_ASPECT UNITS 1\r\nDEFINE: SLOPE_MAP OUTPUT_GRID Slope.OvGrd\r\n"
                     "EXECUTE: slope_map\r\nDEFINE: ASPECT_MAP OUTPUT_GRID Aspect.OvGrd\r\nEXECUTE: aspect_map\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const struct {
    const char *ours, *gdal;
    double expected;
  } maps[] = {{"Slope.OvGrd", "gdal_slope.asc", std::atan(std::hypot(0.5, 0.25)) * 180 / M_PI},
              {"Aspect.OvGrd", "gdal_aspect.asc", 180 + std::atan2(0.5, 0.25) * 180 / M_PI}};
  for (const auto& m : maps) {
    const TGrd ours = load(m.ours);
    const std::vector<double> gdal = Read_Ascii_Grid(site / m.gdal, 9, 7);
    ASSERT_FALSE(gdal.empty()) << m.gdal;
    for (int x = 1; x < 8; ++x)
      for (int y = 1; y < 6; ++y) {
        EXPECT_NEAR(ours.data[x][y], gdal[static_cast<std::size_t>(x) * 7 + y], 1e-4) << m.ours << " " << x << "," << y;
        EXPECT_NEAR(ours.data[x][y], m.expected, 1e-9) << m.ours << " " << x << "," << y;
      }
    // The last column and row take their western and southern neighbours.
    EXPECT_NEAR(ours.data[8][6], m.expected, 1e-9) << m.ours;
  }

  result = script(input + "DEFINE: SLOPE_ASPECT UNITS 2\r\nDEFINE: SLOPE_ASPECT CALC_SLOPE Yes\r\n"
                          "DEFINE: SLOPE_ASPECT SLOPE_GRID Percent.OvGrd\r\nDEFINE: SLOPE_ASPECT CALC_ASPECT No\r\n"
                          "DEFINE: SLOPE_ASPECT ASPECT_GRID Unasked.OvGrd\r\nDEFINE: SLOPE_ASPECT CALC_DERIV Yes\r\n"
                          "DEFINE: SLOPE_ASPECT DERIV_GRID Deriv.OvGrd\r\nEXECUTE: slope_aspect\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Unasked.OvGrd"));
  const TGrd percent = load("Percent.OvGrd"), deriv = load("Deriv.OvGrd");
  EXPECT_NEAR(percent.data[4][3], maps[0].expected / 0.9, 1e-9);
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 7; ++y) EXPECT_NEAR(deriv.data[x][y], 0, 1e-9) << x << "," << y;

  result = script(input + "DEFINE: SLOPE_ASPECT CALC_SLOPE No\r\nDEFINE: SLOPE_ASPECT CALC_ASPECT No\r\n"
                          "DEFINE: SLOPE_ASPECT CALC_DERIV No\r\nEXECUTE: slope_aspect\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("No grid is switched on"), std::string::npos) << result.errors;
}

}  // namespace

// The lineation density grid (lingrid) run by the built program from
// scripts: segments of a datasheet over project dimensions of 0 to 100 m
// with nodes every 10 m, the grid read back node by node.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "datasheet/super_grid.h"
#include "diagrams/diagram_checks.h"
#include "modeling/grid/grd.h"

namespace {

namespace fs = std::filesystem;

// A east-west from (12, 50) to (48, 50), B north-south from (30, 32) to
// (30, 68), crossing A at node (30, 50); C wholly inside the cell of node
// (80, 80); D of no length; E from A's end (48, 50) north to (48, 90).
void write_lineations(const fs::path& file) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(8, 10);
  const char* axes[4] = {"X1", "Y1", "X2", "Y2"};
  for (int c = 0; c < 4; ++c) sheet.Define_Column(c + 2, axes[c], ctXY, XY_LCS_Meters);
  const double segments[5][4] = {{12, 50, 48, 50}, {30, 32, 30, 68}, {81, 81, 83, 83}, {5, 5, 5, 5}, {48, 50, 48, 90}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), segments[r][c], 3);
  sheet.XML_Save(file.string(), false);
}

class LineationGridBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    write_lineations(site / "Lines.ovDat");
  }

  ov_test::batch_run run(const std::string& lines) {
    std::ofstream(site / "Run.ocl")
        << "DIMENSIONS: 0 100 10 0 100 10 0 10 1\r\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
           "DEFINE: PROJECT CONFIRM_DIMENSIONS No\r\nDATASHEET: Lines.ovDat\r\n"
           "DEFINE: LINGRID X1_COLUMN 2\r\nDEFINE: LINGRID Y1_COLUMN 3\r\nDEFINE: LINGRID X2_COLUMN 4\r\n"
           "DEFINE: LINGRID Y2_COLUMN 5\r\nDEFINE: LINGRID OUTPUT_GRID Density.OvGrd\r\n"
           "DEFINE: LINGRID INCLUDE_FEQUENCY_GRID No\r\nDEFINE: LINGRID INCLUDE_LENGTH_GRID No\r\n"
           "DEFINE: LINGRID INCLUDE_INTERSECTION_GRID No\r\nDEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\n"
           "DEFINE: GRIDMAP REPORT No\r\n"
        << lines << "EXECUTE: lingrid\r\n";
    fs::remove(site / "Density.OvGrd");
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  // The node at (x, y) metres of the written grid.
  double node(double x, double y) {
    TGrd grid;
    std::string name = (site / "Density.OvGrd").string();
    if (!grid.Load(name, "")) {
      ADD_FAILURE() << "no grid";
      return -1;
    }
    EXPECT_EQ(grid.X_Nodes, 11);
    return grid.Node(grid.X_Local(x), grid.Y_Local(y));
  }
};

// Frequency (weighted 2) plus length: a node counts the segments crossing
// its cell's edges, and their full lengths; a segment inside one cell, one
// of no length and a shared end point count nothing.
TEST_F(LineationGridBatchTest, frequency_and_length_grids_add_up_with_their_weights) {
  const ov_test::batch_run result =
      run("DEFINE: LINGRID INCLUDE_FEQUENCY_GRID Yes\r\nDEFINE: LINGRID FREQUENCY_GRID_OP_TYPE 0\r\n"
          "DEFINE: LINGRID FREQUENCY_GRID_WEIGHT 2\r\nDEFINE: LINGRID INCLUDE_LENGTH_GRID Yes\r\n"
          "DEFINE: LINGRID LENGTH_GRID_OP_TYPE 0\r\nDEFINE: LINGRID LENGTH_GRID_WEIGHT 1\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  struct expected {
    double x, y, value;
  } cases[] = {
      {20, 50, 2 + 36}, {10, 50, 2 + 36}, {0, 50, 0},         {30, 50, 4 + 72}, {30, 60, 2 + 36},
      {30, 80, 0},      {80, 80, 0},      {50, 70, 2 + 40}, {50, 50, 4 + 76}, {40, 40, 0},
  };
  for (const expected& e : cases) EXPECT_NEAR(node(e.x, e.y), e.value, 1e-9) << e.x << "," << e.y;
}

// The frequency rescaled into 0 to 1 (two crossings the most); then sector
// 80 to 100, which keeps the east-west segment and drops the north-south
// ones.
TEST_F(LineationGridBatchTest, rescaled_frequency_and_a_direction_sector) {
  const std::string frequency =
      "DEFINE: LINGRID INCLUDE_FEQUENCY_GRID Yes\r\nDEFINE: LINGRID FREQUENCY_GRID_WEIGHT 1\r\n";
  {
    const ov_test::batch_run result = run(frequency + "DEFINE: LINGRID FREQUENCY_GRID_OP_TYPE 1\r\n");
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_NEAR(node(30, 50), 1, 1e-9);
    EXPECT_NEAR(node(20, 50), 0.5, 1e-9);
    EXPECT_NEAR(node(80, 80), 0, 1e-9);
  }
  const ov_test::batch_run result =
      run(frequency + "DEFINE: LINGRID FREQUENCY_GRID_OP_TYPE 0\r\nDEFINE: AZIMUTH_FILTER FILTER_1 Yes\r\n"
                      "DEFINE: AZIMUTH_FILTER FILTER_1_MIN 80\r\nDEFINE: AZIMUTH_FILTER FILTER_1_MAX 100\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NEAR(node(30, 50), 1, 1e-9);
  EXPECT_NEAR(node(30, 60), 0, 1e-9);
  EXPECT_NEAR(node(50, 70), 0, 1e-9);
}

// Crossings strictly inside two segments count at the nearest node; two
// segments meeting at an end do not.
TEST_F(LineationGridBatchTest, intersections_at_the_nearest_node) {
  const ov_test::batch_run result =
      run("DEFINE: LINGRID INCLUDE_INTERSECTION_GRID Yes\r\nDEFINE: LINGRID INTERSECTION_GRID_OP_TYPE 0\r\n"
          "DEFINE: LINGRID INTERSECTION_GRID_WEIGHT 1\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TGrd grid;
  std::string name = (site / "Density.OvGrd").string();
  ASSERT_TRUE(grid.Load(name, ""));
  double sum = 0;
  for (int x = 0; x < grid.X_Nodes; ++x)
    for (int y = 0; y < grid.Y_Nodes; ++y) sum += grid.Node(x, y);
  EXPECT_EQ(sum, 1);
  EXPECT_EQ(grid.Node(grid.X_Local(30), grid.Y_Local(50)), 1);

  // As standard scores: one node of 121 at 1, the others 0 (the sample
  // deviation of the nodes).
  const ov_test::batch_run scored =
      run("DEFINE: LINGRID INCLUDE_INTERSECTION_GRID Yes\r\nDEFINE: LINGRID INTERSECTION_GRID_OP_TYPE 2\r\n"
          "DEFINE: LINGRID INTERSECTION_GRID_WEIGHT 1\r\n");
  ASSERT_EQ(scored.exit_code, 0) << scored.errors;
  const double mean = 1.0 / 121, deviation = std::sqrt((120 * mean * mean + (1 - mean) * (1 - mean)) / 120);
  EXPECT_NEAR(node(30, 50), (1 - mean) / deviation, 1e-9);
  EXPECT_NEAR(node(70, 20), -mean / deviation, 1e-9);
}

// No segment left by the filters: the reason, and no grid.
TEST_F(LineationGridBatchTest, no_lines_writes_no_grid) {
  const ov_test::batch_run result =
      run("DEFINE: LENGTH_FILTER MIN_LENGTH_FILTER Yes\r\nDEFINE: LENGTH_FILTER MIN_LENGTH 1000\r\n"
          "DEFINE: LINGRID INCLUDE_FEQUENCY_GRID Yes\r\n");
  EXPECT_NE(result.errors.find("No lines were found in the data set."), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Density.OvGrd"));
}

}  // namespace

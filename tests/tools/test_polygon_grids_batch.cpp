// The polygon attribute grids run by the built program from scripts:
// polygons named by datasheet rows burnt into grids over the project
// dimensions (0 to 100 m, nodes every 10 m) and on an input grid's lattice,
// read back node by node.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "diagrams/diagram_checks.h"
#include "modeling/grid/grd.h"
#include "tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

void write_polygon(const fs::path& file, const std::vector<xy_type>& vertices) {
  TSuperGrid sheet(Generic_Personality);
  sheet.Clear(6, static_cast<std::int32_t>(vertices.size()) + 4);
  sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
  sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1);
    sheet.Add(2, row, vertices[k].x, 3);
    sheet.Add(3, row, vertices[k].y, 3);
  }
  sheet.XML_Save(file.string(), false);
}

class PolygonGridBatchTest : public tool_test::ToolBatchTest {
 protected:

  // A square over nodes 20 to 40, a later one over 40 to 70 (over the
  // first at node 40, 40), one running off the grid's north-east corner, a
  // triangle whose box reaches node 60, 30 that it does not cover, a file
  // of two points and a file that is not there.
  void SetUp() override {
    ToolBatchTest::SetUp();
    write_polygon(site / "First.ovDat", {{15, 15}, {45, 15}, {45, 45}, {15, 45}});
    write_polygon(site / "Second.ovDat", {{35, 35}, {75, 35}, {75, 75}, {35, 75}});
    write_polygon(site / "Corner.ovDat", {{85, 85}, {130, 85}, {130, 95}, {85, 95}});
    write_polygon(site / "Wedge.ovDat", {{5, 25}, {65, 25}, {5, 35}});
    write_polygon(site / "Two.ovDat", {{0, 0}, {10, 10}});
    write_list(true);
  }

  // The list of polygons, with or without the two-point one (which fails
  // the command, so that the run keeps none of its output).
  void write_list(bool with_two_points) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(6, 10);
    sheet.Define_Column(2, "Polygon");
    sheet.Define_Column(3, "Value");
    std::vector<std::pair<const char*, const char*>> rows = {
        {"First.ovDat", "5"}, {"Second.ovDat", "7"}, {"Corner.ovDat", "9"}, {"Wedge.ovDat", "3"}};
    if (with_two_points) rows.push_back({"Two.ovDat", "1"});
    rows.push_back({"None.ovDat", "2"});
    for (std::size_t r = 0; r < rows.size(); ++r) {
      sheet.Set_Cells(2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), rows[r].first);
      sheet.Set_Cells(3, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1), rows[r].second);
    }
    sheet.XML_Save((site / "Polygons.ovDat").string(), false);
  }

  // The run with the two-point polygon in the list fails by name and leaves
  // no output; the list is then written without it for the run to check.
  void expect_refused_and_nothing_kept(const ov_test::batch_run& result, const fs::path& output) {
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_NE(result.errors.find("The clipping polygon file " + (site / "Two.ovDat").string() +
                                 " contains less than three points."),
              std::string::npos)
        << result.errors;
    EXPECT_FALSE(fs::exists(output)) << output;
    write_list(false);
  }

  ov_test::batch_run run(const std::string& section, const std::string& command, const std::string& lines) {
    std::ofstream(site / "Run.ocl") << "DIMENSIONS: 0 100 10 0 100 10 0 10 1\r\nDATASHEET: Polygons.ovDat\r\n"
                                       "DEFINE: " << section << " FILE_COLUMN 2\r\nDEFINE: " << section
                                    << " ATTRIBUTE_COLUMN 3\r\nDEFINE: " << section
                                    << " DEFAULT -1\r\nDEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\n"
                                       "DEFINE: GRIDMAP REPORT No\r\n"
                                    << lines << "EXECUTE: " << command << "\r\n";
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  static TGrd load(const fs::path& file) {
    TGrd grid;
    std::string name = file.string();
    EXPECT_TRUE(grid.Load(name, "")) << name;
    return grid;
  }
  static double at(TGrd& grid, double x, double y) { return grid.Node(grid.X_Local(x), grid.Y_Local(y)); }
};

// Over the project dimensions: each polygon's nodes take its value, the
// later row wins where two overlap, the nodes off the grid are left out,
// a node in a polygon's box but outside it keeps the default; a two-point
// polygon fails the command by name and a missing file is passed over.
TEST_F(PolygonGridBatchTest, polygons_burnt_into_the_project_dimensions) {
  const std::string lines = "DEFINE: POLYGONS2GRID OUTPUT_GRID Burnt.OvGrd\r\n";
  expect_refused_and_nothing_kept(run("POLYGONS2GRID", "polygons2grid", lines), site / "Burnt.OvGrd");
  const ov_test::batch_run result = run("POLYGONS2GRID", "polygons2grid", lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NE(result.errors.find("None.ovDat"), std::string::npos) << result.errors;
  TGrd grid = load(site / "Burnt.OvGrd");
  ASSERT_EQ(grid.X_Nodes, 11);
  ASSERT_EQ(grid.Y_Nodes, 11);
  struct expected {
    double x, y, value;
  } cases[] = {{20, 20, 5}, {40, 20, 5}, {20, 40, 5}, {40, 40, 7}, {70, 70, 7}, {50, 60, 7}, {90, 90, 9},
               {100, 90, 9}, {10, 30, 3}, {30, 30, 3}, {60, 30, -1}, {0, 0, -1}, {80, 50, -1}, {10, 10, -1}};
  for (const expected& e : cases) EXPECT_EQ(at(grid, e.x, e.y), e.value) << e.x << "," << e.y;
}

// On an input grid's lattice (every 20 m, its own values kept out of it).
TEST_F(PolygonGridBatchTest, polygons_burnt_on_an_input_grids_lattice) {
  TGrd input;
  input.AllocateNewGrid(blok_type{0, 100, 20, 6, 0, 100, 20, 6});
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) input.Save_Node(x, y, 1000 + x);
  ASSERT_TRUE(input.Save((site / "Input.OvGrd").string()));
  const std::string lines = "DEFINE: POLYGRID INPUT_GRID Input.OvGrd\r\nDEFINE: POLYGRID OUTPUT_GRID OnInput.OvGrd\r\n";
  expect_refused_and_nothing_kept(run("POLYGRID", "polygons_to_grid", lines), site / "OnInput.OvGrd");
  const ov_test::batch_run result = run("POLYGRID", "polygons_to_grid", lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TGrd grid = load(site / "OnInput.OvGrd");
  ASSERT_EQ(grid.X_Nodes, 6);
  EXPECT_EQ(grid.x_spacing, 20);
  EXPECT_EQ(at(grid, 20, 20), 5);
  EXPECT_EQ(at(grid, 40, 40), 7);
  EXPECT_EQ(at(grid, 60, 60), 7);
  EXPECT_EQ(at(grid, 0, 0), -1);
  EXPECT_EQ(at(grid, 100, 100), -1);
}

// As node rows (509): each node of the input grid's lattice a row of X, Y,
// the input grid's value and the burnt value, kept by a script in its
// datasheet output file.
TEST_F(PolygonGridBatchTest, polygons_burnt_into_node_rows) {
  TGrd input;
  input.AllocateNewGrid(blok_type{0, 100, 20, 6, 0, 100, 20, 6});
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) input.Save_Node(x, y, 1000 + x);
  ASSERT_TRUE(input.Save((site / "Input.OvGrd").string()));
  const std::string lines =
      "DEFINE: POLYGRID INPUT_GRID Input.OvGrd\r\nDEFINE: GENERAL DATASHEET_OUTPUT Nodes.ovDat\r\n";
  expect_refused_and_nothing_kept(run("POLYGRID", "polygons_to_xyzg", lines), site / "Nodes.ovDat");
  const ov_test::batch_run result = run("POLYGRID", "polygons_to_xyzg", lines);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  ASSERT_TRUE(fs::exists(site / "Nodes.ovDat")) << result.errors;
  const auto loaded = load_sheet(site / "Nodes.ovDat");
  const auto number = [&](int column, int row) { return tool_test::Cell_Number(*loaded, column, row); };
  // Rows run up the columns of nodes: row 1 + 6 i + j is node (20 i, 20 j).
  struct expected {
    int i, j;
    double burnt;
  } cases[] = {{1, 1, 5}, {2, 2, 7}, {3, 3, 7}, {0, 0, -1}, {5, 5, -1}};
  for (const expected& e : cases) {
    const int row = 1 + 6 * e.i + e.j;
    EXPECT_EQ(number(2, row), 20 * e.i) << row;
    EXPECT_EQ(number(3, row), 20 * e.j) << row;
    EXPECT_EQ(number(4, row), 1000 + e.i) << row;
    EXPECT_EQ(number(5, row), e.burnt) << row;
  }
}

}  // namespace

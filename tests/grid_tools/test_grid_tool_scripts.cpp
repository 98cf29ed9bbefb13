// The grid mosaic and the grid residuals run by the built program from
// scripts on a datasheet a test helper writes: the merged grid and the two
// residual columns read back by value.

#include <gtest/gtest.h>

#include "modeling/grid/grd.h"
#include "tools/tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;
constexpr double Null_Node = No_Data_Value;

class GridToolScriptTest : public tool_test::ToolBatchTest {
 protected:
  // A 3 x 3 grid, nodes every 10 m from (x_min, 0), node (i, j) = base +
  // 10 i + j, with the null nodes listed.
  void save_grid(const fs::path& file, double x_min, double base, std::vector<std::pair<int, int>> nulls = {}) {
    TGrd grid;
    grid.AllocateNewGrid(blok_type{x_min, x_min + 20, 10, 3, 0, 20, 10, 3});
    for (std::int32_t i = 0; i < 3; ++i)
      for (std::int32_t j = 0; j < 3; ++j) grid.Save_Node(i, j, base + 10.0 * i + j);
    for (const auto& [i, j] : nulls) grid.Save_Node(i, j, Null_Node);
    ASSERT_TRUE(grid.Save(file.string()));
  }
  static TGrd load(const fs::path& file) {
    TGrd grid;
    std::string name = file.string();
    EXPECT_TRUE(grid.Load(name, "")) << name;
    return grid;
  }
};

// Grid A over x 0 to 20 (its middle node null), grid B over x 30 to 50 and
// an empty row between them: the mosaic over the project dimensions (x 0 to
// 50, y 0 to 20, every 10 m) takes each node from its grid; A's null node
// takes its nearest defined neighbour, as two grids give two candidates.
TEST_F(GridToolScriptTest, a_script_merges_the_grids_a_datasheet_lists_into_one) {
  save_grid(site / "A.OvGrd", 0, 1, {{1, 1}});
  save_grid(site / "B.OvGrd", 30, 101);
  write_list(site / "Grids.ovDat", {{"A.OvGrd"}, {""}, {"B.OvGrd"}});
  const ov_test::batch_run result = run("0 50 10 0 20 10 0 10 1",
                                        "DATASHEET: Grids.ovDat\r\n"
                                        "DEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\nDEFINE: GRIDMAP REPORT No\r\n"
                                        "DEFINE: GRID_MOSAIC INPUT_COLUMN 2\r\n"
                                        "DEFINE: GRID_MOSAIC OUTPUT_FILE Mosaic.OvGrd\r\n"
                                        "EXECUTE: grid_mosaic\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TGrd mosaic = load(site / "Mosaic.OvGrd");
  ASSERT_EQ(mosaic.X_Nodes, 6);
  ASSERT_EQ(mosaic.Y_Nodes, 3);
  for (std::int32_t i = 0; i < 6; ++i)
    for (std::int32_t j = 0; j < 3; ++j) {
      const double expected = i == 1 && j == 1 ? 2 : i < 3 ? 1 + 10.0 * i + j : 101 + 10.0 * (i - 3) + j;
      EXPECT_EQ(mosaic.data[i][j], expected) << i << ", " << j;
    }

  // A listed grid that is not there ends the mosaic without a file.
  write_list(site / "Grids.ovDat", {{"A.OvGrd"}, {"Gone.OvGrd"}});
  const ov_test::batch_run missing = run("0 50 10 0 20 10 0 10 1",
                                         "DATASHEET: Grids.ovDat\r\n"
                                         "DEFINE: GRID_MOSAIC OUTPUT_FILE Second.OvGrd\r\n"
                                         "EXECUTE: grid_mosaic\r\n");
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Second.OvGrd"));
}

// Observed values against a grid model: the nearest node (halves to the
// even node) predicts, a point on a null node or more than half a spacing
// off the grid gets "Null" and "n/a".
TEST_F(GridToolScriptTest, a_script_writes_predicted_values_and_residuals_into_the_datasheet) {
  save_grid(site / "Model.OvGrd", 0, 10, {{1, 1}});
  write_points(site / "Wells.ovDat", {{0, 0, 12.5}, {10, 10, 3}, {24, 21, 25}, {26, 0, 1}, {-4.9, 5, 0}});
  const ov_test::batch_run result = run("0 50 10 0 20 10 0 10 1",
                                        "DATASHEET: Wells.ovDat\r\n"
                                        "DEFINE: GRID_RESIDUALS GRID_NAME Model.OvGrd\r\n"
                                        "DEFINE: GRID_RESIDUALS X_COLUMN 2\r\nDEFINE: GRID_RESIDUALS Y_COLUMN 3\r\n"
                                        "DEFINE: GRID_RESIDUALS Z_COLUMN 4\r\n"
                                        "DEFINE: GRID_RESIDUALS Z_PREDICTED_COLUMN 5\r\n"
                                        "DEFINE: GRID_RESIDUALS RESIDUALS_COLUMN 6\r\n"
                                        "DEFINE: GENERAL DATASHEET_OUTPUT Residuals.ovDat\r\n"
                                        "EXECUTE: grid_residuals\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto sheet = load_sheet(site / "Residuals.ovDat");
  EXPECT_EQ(sheet->Cells(5, 0), "Predicted Value");
  EXPECT_EQ(sheet->Cells(6, 0), "Residual");
  const char* expected[5][2] = {{"10.0", "2.5"}, {"Null", "n/a"}, {"32.0", "-7.0"}, {"Null", "n/a"}, {"10.0", "-10.0"}};
  for (std::int32_t r = 0; r < 5; ++r) {
    EXPECT_EQ(sheet->Cells(5, sheet->Grid_Row_Of(r + 1)), expected[r][0]) << "row " << r + 1;
    EXPECT_EQ(sheet->Cells(6, sheet->Grid_Row_Of(r + 1)), expected[r][1]) << "row " << r + 1;
  }
}

}  // namespace

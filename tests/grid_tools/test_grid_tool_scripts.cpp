// The grid mosaic and the grid residuals run by the built program from
// scripts on a datasheet a test helper writes: the merged grid and the two
// residual columns read back by value.

#include <gtest/gtest.h>

#include "grid_tools/grid_morph.h"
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

// Five frames between two grids: the end frames are the grids themselves,
// the three between blend them with weights 0.25, 0.5 and 0.75; a node null
// in the final grid is null in every blended frame; each frame has its plot
// and its picture. Grids of another lattice stop the morph after its first
// frame; two grids of one value make no frame at all.
TEST_F(GridToolScriptTest, a_script_morphs_one_grid_into_another_frame_by_frame) {
  save_grid(site / "Initial.OvGrd", 0, 0);
  save_grid(site / "Final.OvGrd", 0, 100, {{2, 2}});
  const std::string morph =
      "DEFINE: GRID_MORPH INITIAL_GRID Initial.OvGrd\r\nDEFINE: GRID_MORPH FINAL_GRID Final.OvGrd\r\n"
      "DEFINE: GRID_MORPH ROOT_NAME Morph\r\nDEFINE: GRID_MORPH TOTAL_FRAMES 5\r\n"
      "DEFINE: GRID_MORPH SAVE_GRIDS Yes\r\nDEFINE: GRID_MORPH IMAGE_TYPE 3\r\nEXECUTE: grid_morph\r\n";
  const ov_test::batch_run result = run("0 20 10 0 20 10 0 10 1", morph);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  for (std::int32_t f = 1; f <= 5; ++f) {
    SCOPED_TRACE(f);
    const double w = (f - 1) / 4.0;
    TGrd frame = load(site / Morph_Frame_Name("Morph", f, "OvGrd"));
    for (std::int32_t i = 0; i < 3; ++i)
      for (std::int32_t j = 0; j < 3; ++j) {
        const double a = 10.0 * i + j, b = 100 + 10.0 * i + j;
        if (i == 2 && j == 2 && f > 1)
          EXPECT_TRUE(Is_No_Data(frame.data[i][j]));
        else
          EXPECT_DOUBLE_EQ(frame.data[i][j], a * (1 - w) + b * w) << i << ", " << j;
      }
    EXPECT_TRUE(fs::exists(site / Morph_Frame_Name("Morph", f, "Ov2D")));
    const fs::path image = site / Morph_Frame_Name("Morph", f, "png");
    ASSERT_TRUE(fs::exists(image));
    EXPECT_EQ(ov_test::read_file(image).substr(1, 3), "PNG");
  }
  EXPECT_FALSE(fs::exists(site / "Morph_006.OvGrd"));

  TGrd other;
  other.AllocateNewGrid(blok_type{0, 30, 10, 4, 0, 20, 10, 3});
  for (std::int32_t i = 0; i < 4; ++i)
    for (std::int32_t j = 0; j < 3; ++j) other.Save_Node(i, j, 7 + i);
  ASSERT_TRUE(other.Save((site / "Other.OvGrd").string()));
  const ov_test::batch_run mismatch =
      run("0 20 10 0 20 10 0 10 1", "DEFINE: GRID_MORPH FINAL_GRID Other.OvGrd\r\nDEFINE: GRID_MORPH ROOT_NAME Odd\r\n"
                                     "DEFINE: GRID_MORPH TOTAL_FRAMES 3\r\nEXECUTE: grid_morph\r\n");
  EXPECT_NE(mismatch.exit_code, 0);
  // The failed morph takes back the frame it made before the mismatch.
  EXPECT_FALSE(fs::exists(site / "Odd_001.png"));
  EXPECT_FALSE(fs::exists(site / "Odd_002.png"));

  TGrd flat;
  flat.AllocateNewGrid(blok_type{0, 20, 10, 3, 0, 20, 10, 3});
  for (std::int32_t i = 0; i < 3; ++i)
    for (std::int32_t j = 0; j < 3; ++j) flat.Save_Node(i, j, 5);
  ASSERT_TRUE(flat.Save((site / "Flat.OvGrd").string()));
  const ov_test::batch_run flat_run =
      run("0 20 10 0 20 10 0 10 1", "DEFINE: GRID_MORPH INITIAL_GRID Flat.OvGrd\r\nDEFINE: GRID_MORPH FINAL_GRID Flat.OvGrd\r\n"
                                     "DEFINE: GRID_MORPH ROOT_NAME Flat\r\nDEFINE: GRID_MORPH TOTAL_FRAMES 3\r\nEXECUTE: grid_morph\r\n");
  EXPECT_NE(flat_run.exit_code, 0);
  EXPECT_NE(flat_run.errors.find("narrower than"), std::string::npos) << flat_run.errors;
  EXPECT_FALSE(fs::exists(site / "Flat_001.OvGrd"));
}

}  // namespace

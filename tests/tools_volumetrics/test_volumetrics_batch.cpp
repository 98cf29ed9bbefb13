// The block-model volumetrics by level run by the built program from a
// script: value ranges from a datasheet or one range, benches over a small
// model, and the report datasheet read back by value.

#include <gtest/gtest.h>

#include <string>

#include "modeling/block/solid.h"
#include "tools/tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

// 3 x 2 x 2 voxels of 10 m from (0, 0, 5): value x + y / 2 + 3 z, so the
// lower layer holds 0, 1, 2, 0.5, 1.5, 2.5 and the upper one 3 more.
class VolumetricsBatchTest : public tool_test::ToolBatchTest {
 protected:
  void SetUp() override {
    ToolBatchTest::SetUp();
    TSolid solid;
    solid.X_Nodes = 3;
    solid.Y_Nodes = 2;
    solid.Z_Nodes = 2;
    solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
    solid.z_min = 5;
    solid.Initialize(0);
    for (std::int32_t x = 0; x < 3; ++x)
      for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t z = 0; z < 2; ++z) solid.Save_Node(x, y, z, static_cast<float>(x + y / 2.0 + 3 * z));
    ASSERT_TRUE(solid.save_model((site / "Grade.OvMod").string()));
  }
  static std::string script(const std::string& lines) {
    return "DEFINE: BLOCK_MOD_STATS INPUT_FILE Grade.OvMod\r\n"
           "DEFINE: BLOCK_MOD_STATS TOP_ELEVATION 20\r\nDEFINE: BLOCK_MOD_STATS BASE_ELEVATION 0\r\n"
           "DEFINE: BLOCK_MOD_STATS INTERVAL 10\r\nDEFINE: BLOCK_MOD_STATS ALL_LAYERS No\r\n"
           "DEFINE: BLOCK_MOD_STATS DECIMALS 4\r\n"
           "DEFINE: BLOCK_MOD_STATS SHOW_NODES Yes\r\nDEFINE: BLOCK_MOD_STATS SHOW_VOLUME Yes\r\n"
           "DEFINE: BLOCK_MOD_STATS SHOW_MASS Yes\r\nDEFINE: BLOCK_MOD_STATS SHOW_PERCENT Yes\r\n"
           "DEFINE: BLOCK_MOD_STATS SHOW_MINIMUM No\r\nDEFINE: BLOCK_MOD_STATS SHOW_MAXIMUM No\r\n"
           "DEFINE: BLOCK_MOD_STATS SHOW_AVERAGE Yes\r\n"
           "DEFINE: BLOCK_MOD_STATS DENSITY_UNITS Tonnes Per Cubic Meter\r\n"
           "DEFINE: GENERAL DATASHEET_OUTPUT Levels.ovDat\r\n" +
           lines + "EXECUTE: block_mod_stats\r\n";
  }
};

// Low (0 to 1.5, 2.5 t/m3) and High (1.5 to 10, 3 t/m3) from the datasheet,
// a row without a name skipped: 1.5 counts in both. The upper bench holds
// six High voxels, the lower four Low and three High.
TEST_F(VolumetricsBatchTest, RangesFromTheDatasheetAreMeasuredBenchByBench) {
  write_list(site / "Ranges.ovDat", {{"Low", "0", "1.5", "2.5"}, {"", "0", "100", "1"}, {"High", "1.5", "10", "3"}});
  const ov_test::batch_run result = run("0 30 10 0 20 10 0 20 10",
                                        "DATASHEET: Ranges.ovDat\r\n" +
                                            script("DEFINE: BLOCK_MOD_STATS SINGLE_CUTOFF No\r\n"
                                                   "DEFINE: BLOCK_MOD_STATS NAME_COLUMN 2\r\n"
                                                   "DEFINE: BLOCK_MOD_STATS MINIMUM_COLUMN 3\r\n"
                                                   "DEFINE: BLOCK_MOD_STATS MAXIMUM_COLUMN 4\r\n"
                                                   "DEFINE: BLOCK_MOD_STATS DENSITY_COLUMN 5\r\n"));
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto sheet = load_sheet(site / "Levels.ovDat");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->Column_Name(5), "Low");
  EXPECT_EQ(sheet->Column_Name(6), "High");
  EXPECT_EQ(sheet->Column_Name(7), "Undefined");
  EXPECT_EQ(sheet->Column_Name(8), "Total");
  const auto text = [&](std::int32_t column, std::int32_t row) { return sheet->Cells(column, sheet->Grid_Row_Of(row)); };
  const auto number = [&](std::int32_t column, std::int32_t row) { return tool_test::Cell_Number(*sheet, column, row); };
  // The mass unit the project reports in: tonnes, or kilograms when it
  // names none.
  const std::string mass_caption = text(4, 3);
  ASSERT_TRUE(mass_caption == "Mass (t)" || mass_caption == "Mass (kg)") << mass_caption;
  const double per_tonne = mass_caption == "Mass (t)" ? 1 : 1000;
  EXPECT_EQ(text(4, 1), "Frequency (Nodes)");
  EXPECT_EQ(text(4, 2), "Volume (m³)");
  EXPECT_EQ(number(2, 1), 20);
  EXPECT_EQ(number(3, 1), 10);
  EXPECT_EQ(number(5, 1), 0);
  EXPECT_EQ(number(6, 1), 6);
  EXPECT_EQ(number(6, 2), 6000);
  EXPECT_EQ(number(6, 3), 18000 * per_tonne);
  EXPECT_EQ(number(6, 4), 100);
  EXPECT_EQ(number(6, 5), 4.25);  // (3 + 4 + 5 + 3.5 + 4.5 + 5.5) / 6
  EXPECT_EQ(text(5, 5), "");
  EXPECT_EQ(number(2, 6), 10);
  EXPECT_EQ(number(5, 6), 4);
  EXPECT_EQ(number(6, 6), 3);
  EXPECT_EQ(number(8, 6), 7);
  EXPECT_EQ(number(5, 8), 10000 * per_tonne);
  EXPECT_EQ(number(5, 9), 57.1429);
  EXPECT_EQ(number(6, 9), 42.8571);
  EXPECT_EQ(number(5, 10), 0.75);
  EXPECT_EQ(number(6, 10), 2);
  EXPECT_EQ(text(2, 11), "Totals:");
  EXPECT_EQ(number(6, 11), 9);
  EXPECT_EQ(number(8, 11), 13);
  EXPECT_EQ(number(8, 12), 13000);
  EXPECT_EQ(number(6, 13), 27000 * per_tonne);
  EXPECT_EQ(number(5, 14), 30.7692);
  EXPECT_EQ(number(6, 14), 69.2308);
  EXPECT_EQ(text(7, 13), "");  // "Undefined" has no mass, as in the levels
  EXPECT_EQ(number(8, 14), 100);
}

// One range, and a bench height of nothing refused before anything is
// measured.
TEST_F(VolumetricsBatchTest, OneRangeAndABenchHeightOfNothing) {
  const ov_test::batch_run result =
      run("0 30 10 0 20 10 0 20 10", script("DEFINE: BLOCK_MOD_STATS SINGLE_CUTOFF Yes\r\n"
                                            "DEFINE: BLOCK_MOD_STATS SINGLE_TITLE Ore\r\n"
                                            "DEFINE: BLOCK_MOD_STATS MINIMUM_G 4\r\n"
                                            "DEFINE: BLOCK_MOD_STATS MAXIMUM_G 100\r\n"
                                            "DEFINE: BLOCK_MOD_STATS DENSITY 2\r\n"));
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto sheet = load_sheet(site / "Levels.ovDat");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->Column_Name(5), "Ore");
  EXPECT_EQ(sheet->Column_Name(6), "Undefined");
  // Upper bench: 4, 4.5, 5, 5.5 are ore, 3 and 3.5 not; the lower none.
  EXPECT_EQ(tool_test::Cell_Number(*sheet, 5, 1), 4);
  EXPECT_EQ(tool_test::Cell_Number(*sheet, 6, 1), 2);
  EXPECT_EQ(tool_test::Cell_Number(*sheet, 5, 6), 0);
  EXPECT_EQ(tool_test::Cell_Number(*sheet, 6, 6), 6);

  fs::remove(site / "Levels.ovDat");
  const ov_test::batch_run refused = run("0 30 10 0 20 10 0 20 10", script("DEFINE: BLOCK_MOD_STATS SINGLE_CUTOFF Yes\r\n"
                                                                          "DEFINE: BLOCK_MOD_STATS INTERVAL 0\r\n"));
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Levels.ovDat"));
}

}  // namespace

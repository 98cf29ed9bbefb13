// The trend residuals and the trend report run by the built program from a
// script, on points of a known plane.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

// z = 5 + 2x + 3y, with two samples at the origin 4 below and above it:
// declustering merges them into one point on the plane, so the fitted
// plane is the exact one; each of the two still gets its own residual.
const std::vector<std::vector<std::string>> Rows = {
    {"0", "0", "1"},     {"0", "0", "9"},     {"1", "0", "7"},       {"0", "1", "8"},     {"1", "1", "10"},
    {"0.5", "0.2", "6.6"}, {"0.3", "0.9", "8.3"}, {"0.7", "0.6", "8.2"}, {"0.4", "0.4", "100"}, {"0.2", "0.8", "n/a"},
};
const std::vector<double> Residuals = {-4, 4, 0, 0, 0, 0, 0, 0};

class TrendResidualsBatch : public tool_test::ToolBatchTest {
 protected:
  void SetUp() override {
    ToolBatchTest::SetUp();
    write_sheet(Rows);
  }

  // X and Y in local metres and Z in metres, from column 2, and "earlier"
  // in column 5 of every row.
  void write_sheet(const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(7, static_cast<std::int32_t>(rows.size()) + 4);
    sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1);
      for (std::size_t c = 0; c < 3; ++c) sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, row, rows[r][c]);
      sheet.Set_Cells(5, row, "earlier");
    }
    // The row of the outlier is switched off.
    if (rows.size() >= 9) sheet.Set_Cells(1, sheet.Grid_Row_Of(9), "0");
    sheet.XML_Save((site / "Plane.ovDat").string(), false);
  }

  ov_test::batch_run residuals(int column) {
    return run("0 1 0.001 0 1 0.001 0 10 1",
               "DATASHEET: Plane.ovDat\r\n"
               "DEFINE: TREND_RESIDUALS X_COLUMN 2\r\nDEFINE: TREND_RESIDUALS Y_COLUMN 3\r\n"
               "DEFINE: TREND_RESIDUALS Z_COLUMN 4\r\nDEFINE: TREND_RESIDUALS ORDER 1\r\n"
               "DEFINE: TREND_RESIDUALS RESIDUALS_COLUMN " +
                   std::to_string(column) +
                   "\r\n"
                   "DEFINE: GENERAL DATASHEET_OUTPUT Residuals.ovDat\r\n"
                   "EXECUTE: trend_residuals\r\n");
  }
};

TEST_F(TrendResidualsBatch, EveryPointGetsItsResidualAndOtherRowsKeepTheirCells) {
  const ov_test::batch_run result = residuals(5);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto sheet = load_sheet(site / "Residuals.ovDat");
  for (std::size_t r = 0; r < Residuals.size(); ++r)
    EXPECT_NEAR(tool_test::Cell_Number(*sheet, 5, static_cast<std::int32_t>(r) + 1), Residuals[r], 1e-3) << r + 1;
  // The switched-off row and the row without a number hold no point.
  EXPECT_EQ(sheet->Cells(5, sheet->Grid_Row_Of(9)), "earlier");
  EXPECT_EQ(sheet->Cells(5, sheet->Grid_Row_Of(10)), "earlier");
  EXPECT_EQ(sheet->Cells(4, sheet->Grid_Row_Of(3)), "7");
}

// The residuals may replace the values they are computed from.
TEST_F(TrendResidualsBatch, AResidualColumnThatIsTheValueColumnOverwritesTheValues) {
  const ov_test::batch_run result = residuals(4);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto sheet = load_sheet(site / "Residuals.ovDat");
  for (std::size_t r = 0; r < Residuals.size(); ++r)
    EXPECT_NEAR(tool_test::Cell_Number(*sheet, 4, static_cast<std::int32_t>(r) + 1), Residuals[r], 1e-3) << r + 1;
  EXPECT_EQ(sheet->Cells(5, sheet->Grid_Row_Of(1)), "earlier");
}

// The report fits every order up to the sixth (28 terms): a lattice of 7
// by 7 points carries them.
TEST_F(TrendResidualsBatch, TheTrendReportListsTheFitOfEveryOrder) {
  std::vector<std::vector<std::string>> lattice;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j)
      lattice.push_back({std::to_string(i * 0.125), std::to_string(j * 0.125),
                         std::to_string(i * j * 0.015625 + 0.125 * i)});
  write_sheet(lattice);
  const ov_test::batch_run result = run("0 1 0.001 0 1 0.001 0 10 1",
                                        "DATASHEET: Plane.ovDat\r\n"
                                        "DEFINE: TRENDREP X_COLUMN 2\r\nDEFINE: TRENDREP Y_COLUMN 3\r\n"
                                        "DEFINE: TRENDREP Z_COLUMN 4\r\n"
                                        "DEFINE: GENERAL REPORT_OUTPUT Trend.txt\r\n"
                                        "EXECUTE: trendrep\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::ifstream in(site / "Trend.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Trend Surface Analysis Report"), std::string::npos) << text.str();
  // z = xy + x is fitted exactly from the second order on.
  EXPECT_NE(text.str().find("     2"), std::string::npos) << text.str();
}

TEST_F(TrendResidualsBatch, TooFewPointsLeaveTheDatasheetAlone) {
  write_sheet({{"0", "0", "1"}, {"1", "1", "2"}});
  const ov_test::batch_run result = residuals(5);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Residuals.ovDat"));
}

}  // namespace

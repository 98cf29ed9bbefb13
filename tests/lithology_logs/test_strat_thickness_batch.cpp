#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "lithology_logs/batch_project.h"

namespace ov_test {
namespace {

// Stratigraphy in the inclined C-3 (30 degrees below horizontal) and in the
// disabled A-2, and an S-1 row without a base.
class StratThicknessBatchTest : public LogsBatchTest {
 protected:
  void add_rows() override {
    auto row = [&](int bhid, int type, const char* d1, const char* d2) {
      db.Execute(std::string("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (") +
                 std::to_string(bhid) + ", " + std::to_string(type) + ", " + d1 + ", " + d2 + ")");
    };
    row(p.C3, s.Clay, "2", "6");
    row(p.A2, s.Sand, "0", "5");
    row(s.S1, s.Rock, "45", "NULL");
  }
};

// By borehole name, then unit G value, then top; C-3's 4 units along a hole
// 30 degrees below the horizontal are 2 vertical; A-2 is disabled; the row
// without a base is left out. The thicknesses are in the database's depth
// units, whatever the output units.
void expect_report(const std::filesystem::path& file) {
  TSuperGrid sheet(Generic_Personality);
  ASSERT_TRUE(sheet.XML_Load(file.string()));
  EXPECT_EQ(sheet.Column_Name(2), "DH_NAME");
  EXPECT_EQ(sheet.Column_Name(3), "STRATA_NAME");
  EXPECT_EQ(sheet.Column_Name(4), "THKNS.");
  EXPECT_EQ(sheet.Column_Name(5), "KEY");
  struct TRow {
    std::string borehole, unit;
    double thickness;
  };
  std::vector<TRow> expected = {{"C-3", "Clay", 4 * std::sin(std::acos(-1.0) / 6)}};
  for (const char* name : {"S-1", "S-2", "S-3", "S-4"})
    for (const TRow& r : {TRow{name, "Sand", 10}, TRow{name, "Clay", 15}, TRow{name, "Rock", 15}})
      expected.push_back(r);
  std::int32_t row = sheet.First_Data_Row();
  for (const TRow& r : expected) {
    EXPECT_EQ(sheet.Cells(2, row), r.borehole) << row;
    EXPECT_EQ(sheet.Cells(3, row), r.unit) << row;
    EXPECT_NEAR(std::stod(sheet.Cells(4, row)), r.thickness, 0.0005) << row;
    EXPECT_EQ(sheet.Cells(5, row), "") << row;
    ++row;
  }
  EXPECT_EQ(sheet.Cells(2, row), "") << "no rows beyond the enabled boreholes' units";
}

const char* const Corvel_Script =
    "DEFINE: GENERAL DATASHEET_OUTPUT Report.ovDat\nDEFINE: CORVEL_STRAT DECIMALS 3\nEXECUTE: strat_2_corvel\n";

TEST_P(StratThicknessBatchTest, EveryUnitOfEveryEnabledBoreholeGetsItsVerticalThickness) {
  run(std::string(Logs_Project_Lines) + Corvel_Script);
  ASSERT_EQ(exit_code, 0) << errors;
  expect_report(site / "Report.ovDat");
}

// The same project kept in feet, with the output in metres: the column is a
// feet column, and its values stay feet.
class StratThicknessFeetBatchTest : public StratThicknessBatchTest {
 protected:
  void add_rows() override {
    StratThicknessBatchTest::add_rows();
    db.Execute("UPDATE [ProjectInfo] SET [Value] = 'Linear_Feet' WHERE [Category] = 'DBUnits' AND [Item] = 'Z Units'");
  }
};

TEST_P(StratThicknessFeetBatchTest, AProjectInFeetReportsFeetUnderItsFeetColumn) {
  run(std::string(Logs_Project_Lines) + Corvel_Script);
  ASSERT_EQ(exit_code, 0) << errors;
  std::ifstream in(site / "Report.ovDat");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<UNIT>Linear_Feet</UNIT>"), std::string::npos);
  expect_report(site / "Report.ovDat");
}

INSTANTIATE_TEST_SUITE_P(SQLite, StratThicknessBatchTest, ::testing::Values(TDbProvider::SQLite));
INSTANTIATE_TEST_SUITE_P(SQLite, StratThicknessFeetBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test

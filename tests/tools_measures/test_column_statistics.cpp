// The one-column tools: the statistics report checked against numpy, the
// rescaled and standardised columns, and the random columns.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "core/zardoz_fixture.h"
#include "measure_sheets.h"
#include "tools/measures/column_statistics.h"

namespace {

using ov_test::Column_Cells;
using ov_test::Fill_Sheet;

class ColumnToolsTest : public ov_test::ZardozTest {
 protected:
  TSuperGrid sheet{Generic_Personality};

  void values(const std::vector<std::string>& cells) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& cell : cells) rows.push_back({cell});
    Fill_Sheet(sheet, {{"Grade", Units_Undefined}}, rows);
  }
  bool said(const std::string& part) const {
    for (const TZardozBox& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// The report's figures agree with numpy's on the same column: population,
// extremes, mean, sample deviation and variance, median, skewness (of the
// sample-deviation scores) and the excess kurtosis. A word, an empty cell
// and a switched-off row are left out; the titles stand above the figures.
TEST_F(ColumnToolsTest, report_agrees_with_numpy) {
  values({"2.5", "7.25", "-1", "13", "word", "", "4", "4", "9.5", "100"});
  sheet.Set_Row(sheet.Grid_Row_Of(10), false);
  const ov_test::TempFolder folder;
  TColStatsOptions o;
  o.Input_Column = 2;
  o.Primary_Title = "Pit 4";
  o.Report_File_Name = (folder / "stats.txt").string();
  TGU_ColStats tool(sheet, o);
  ASSERT_TRUE(tool.Process());
  const std::vector<std::string> lines = Split_Message_Lines(ov_test::read_file(folder / "stats.txt"));
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[0], "Pit 4");
  EXPECT_EQ(lines[1], "Univariate Statistics:");
  const auto figure = [&](const std::string& name) {
    for (const std::string& line : lines)
      if (line.rfind("   " + name + " .", 0) == 0) {
        double value = 0;
        EXPECT_TRUE(Text_To_Real_Mixed(Trim_Text(line.substr(line.rfind(". ") + 2)), value, TFormatSettings{})) << line;
        return value;
      }
    ADD_FAILURE() << "no line " << name;
    return 0.0;
  };
  const std::vector<double> reference = ov_test::Numpy_Numbers(
      "v = np.array([float(t) for t in sys.stdin.read().split()])\n"
      "m = v.mean(); s = v.std(ddof=1); z = (v - m) / s\n"
      "print(len(v), v.min(), v.max(), m, s, v.var(ddof=1), np.median(v), (z**3).mean(), (z**4).mean() - 3)\n",
      "2.5 7.25 -1 13 4 4 9.5");
  ASSERT_EQ(reference.size(), 9u);
  const char* names[] = {"Population (Non-Null)", "Minimum Value", "Maximum Value", "Mean", "Standard Deviation",
                         "Variance", "Median", "Skewness", "Kurtosis"};
  // The report writes the decimals the column's range asks for: two here.
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(figure(names[k]), reference[k], 0.0051) << names[k];
}

// Without titles the report begins with the statistics; the filters leave
// out values beyond their cut-offs and count them.
TEST_F(ColumnToolsTest, filters_and_empty_titles) {
  values({"1", "5", "10", "50", "90"});
  const ov_test::TempFolder folder;
  TColStatsOptions o;
  o.Min_Filter = true;
  o.Min_Filter_Cutoff = 2;
  o.Max_Filter = true;
  o.Max_Filter_Cutoff = 60;
  o.Report_File_Name = (folder / "stats.txt").string();
  TGU_ColStats tool(sheet, o);
  ASSERT_TRUE(tool.Process());
  EXPECT_EQ(tool.Column_Stats.Population, 3);
  EXPECT_EQ(tool.Column_Stats.Min_Filter_Population, 1);
  EXPECT_EQ(tool.Column_Stats.Max_Filter_Population, 1);
  const std::string text = ov_test::read_file(folder / "stats.txt");
  EXPECT_EQ(text.rfind("Univariate Statistics:\r\n", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("Points Ignored (Below Cutoff) ..... 1"), std::string::npos);
}

// Rescaling: 10, 20, 30 into 0 to 1; into 5 to 1 the column spans 5 to 9;
// disabled rows and words get nothing.
TEST_F(ColumnToolsTest, normalised_columns) {
  struct expected {
    double min_value, max_value;
    std::vector<std::string> cells;
  } cases[] = {{0, 1, {"0.0", "0.5", "1.0", "", ""}}, {5, 1, {"5.0", "7.0", "9.0", "", ""}}};
  for (const expected& e : cases) {
    values({"10", "20", "30", "x", "25"});
    sheet.Set_Row(sheet.Grid_Row_Of(5), false);
    TColumnTransformOptions o;
    o.Input_Column = 2;
    o.Output_Column = 3;
    o.Min_Value = e.min_value;
    o.Max_Value = e.max_value;
    o.Decimals = 2;
    TGU_Normalize tool(sheet, o);
    ASSERT_TRUE(tool.Process());
    EXPECT_EQ(Column_Cells(sheet, 3, 5), e.cells) << e.min_value;
  }
}

// Standard scores of 1, 2, 3 (deviation 1): -1, 0, 1, or without signs 1,
// 0, 1; a column without spread or without numbers is refused and nothing
// is written.
TEST_F(ColumnToolsTest, standard_scores_and_refused_columns) {
  for (const bool absolutes : {false, true}) {
    values({"1", "2", "3"});
    TColumnTransformOptions o;
    o.Absolutes = absolutes;
    o.Decimals = 3;
    TGU_Standardize tool(sheet, o);
    ASSERT_TRUE(tool.Process());
    EXPECT_EQ(Column_Cells(sheet, 3, 3),
              (absolutes ? std::vector<std::string>{"1.0", "0.0", "1.0"} : std::vector<std::string>{"-1.0", "0.0", "1.0"}));
  }
  values({"4", "4", "4"});
  TColumnTransformOptions o;
  TGU_Standardize flat(sheet, o);
  EXPECT_FALSE(flat.Process());
  EXPECT_TRUE(said("has no spread"));
  TGU_Normalize level(sheet, o);
  EXPECT_FALSE(level.Process());
  EXPECT_TRUE(said("cannot be rescaled"));
  values({"a", "b"});
  TGU_Normalize words(sheet, o);
  EXPECT_FALSE(words.Process());
  EXPECT_TRUE(said("holds no number"));
  EXPECT_EQ(Column_Cells(sheet, 3, 3), (std::vector<std::string>{"", "", ""}));
  o.Output_Column = 1;
  values({"1", "2"});
  TGU_Normalize into_switches(sheet, o);
  EXPECT_FALSE(into_switches.Process());
  EXPECT_EQ(sheet.Cells(1, sheet.Grid_Row_Of(1)), "1");
}

// Random columns: rows 1 to 1 fill exactly one cell; an ending row below
// the starting one still fills the starting row; a starting row of 0 never
// touches the units row; uniform values stay in their range and normal ones
// have about their mean and deviation.
TEST_F(ColumnToolsTest, random_columns) {
  values({"a", "b", "c", "d"});
  const struct {
    std::int32_t first, last;
    std::vector<bool> filled;
  } ranges[] = {{1, 1, {true, false, false, false}}, {3, 2, {false, false, true, false}}, {0, 2, {true, true, false, false}}};
  for (const auto& r : ranges) {
    values({"a", "b", "c", "d"});
    TRandomColumnOptions o;
    o.Output_Column = 3;
    o.Starting_Row = r.first;
    o.Ending_Row = r.last;
    TGU_RandomFull tool(sheet, o);
    ASSERT_TRUE(tool.Process());
    const std::vector<std::string> cells = Column_Cells(sheet, 3, 4);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(!cells[k].empty(), r.filled[k]) << r.first << " row " << k + 1;
    EXPECT_EQ(sheet.Cells(3, 1), "") << "units row";
  }
  constexpr int count = 4000;
  TRandomColumnOptions uniform;
  uniform.Output_Column = 2;
  uniform.Ending_Row = count;
  uniform.Min_Value = 10;
  uniform.Max_Value = 4;
  uniform.Decimals = 4;
  TGU_RandomFull full(sheet, uniform);
  ASSERT_TRUE(full.Process());
  TRandomColumnOptions normal = uniform;
  normal.Output_Column = 3;
  normal.Mean = 50;
  normal.Standard_Deviation = 5;
  TGU_RandomNormal gauss(sheet, normal);
  ASSERT_TRUE(gauss.Process());
  double lowest = 1E9, highest = -1E9;
  for (const std::string& cell : Column_Cells(sheet, 2, count)) {
    const double v = Text_To_Real_Def(cell, -1);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_GE(lowest, 10);
  EXPECT_LE(highest, 16);  // 15.99996 is written 16.0
  EXPECT_GT(highest - lowest, 5.9);
  const TUniStats& stats = gauss.Compute_Column_Stats(3, false, 0, false, 0);
  EXPECT_EQ(stats.Population, count);
  EXPECT_NEAR(stats.Mean, 50, 0.5);
  EXPECT_NEAR(stats.Standard_Deviation, 5, 0.4);
  EXPECT_NEAR(stats.Skewness, 0, 0.2);
}

}  // namespace

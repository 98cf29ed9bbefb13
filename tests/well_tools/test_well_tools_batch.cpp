/*
 * Runs well commands of the program from text scripts and checks what they leave in the site
 * folder: reports, datasheets, grids, maps, exit code and error text. A fixture first puts its own
 * rows into the sample database through `add_rows`, or writes a well datasheet. The test then
 * builds a script, and `run` leaves its outcome in `exit_code` and `errors`, which are checked
 * before an output file is read. Expected numbers are worked out by hand from the sample boreholes
 * or, for drawdown, recomputed node by node with a separate formula. Script definitions must stand
 * before their EXECUTE line, and database or datasheet changes must be on disk before `run`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "lithology_logs/batch_project.h"

namespace ov_test {
namespace {

// Reads in binary and strips one trailing carriage return per line, so a report with CRLF or LF
// line ends gives the same strings on every platform. A file that can't be opened gives an empty
// vector, which is why a caller that indexes the result directly asserts that it isn't empty
// first.
std::vector<std::string> file_lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> result;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.push_back(line);
  }
  return result;
}

// The lines from the first one equal to `from` up to (not including) the
// first empty line after `count` lines.
std::vector<std::string> slice(const std::vector<std::string>& lines, const std::string& from, std::size_t count) {
  // Matches the whole line, leading blanks included, and takes the first match only. No match
  // gives an empty result, so a missing report section shows up as a size mismatch instead of an
  // out-of-range read.
  const auto start = std::find(lines.begin(), lines.end(), from);
  if (start == lines.end()) return {};
  // Takes the matched line itself as the first of `count`, with blank lines counted like the
  // others. The minimum keeps the end iterator inside the report: with 5 lines left and a count of
  // 8 the result has 5.
  return {start, start + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(count), lines.end() - start)};
}

// --- P-data statistics by lithology ------------------------------------------------------------

// A statistics run on one P-data track with its report; with `outliers`
// the report lists the values outside the manual cut-offs low to high.
std::string Litho_Stats_Script(int track, bool outliers = false, double low = 0, double high = 0) {
  // The project lines come first because the definitions and the EXECUTE line work on the project
  // they set up. Track numbers are passed in as the sample project's ids, not fixed in the text.
  std::string script = std::string(Logs_Project_Lines) + "DEFINE: PDATA_LITHO_STATS P_TRACK " +
                       std::to_string(track) + "\nDEFINE: PDATA_LITHO_STATS CREATE_REPORT Yes\n";
  // The cut-offs are written only together with method 0, the manual one; without `outliers`,
  // `low` and `high` are ignored. `std::to_string` writes a double with six decimals, so 50 goes
  // into the script as 50.000000.
  if (outliers)
    script += "DEFINE: PDATA_LITHO_STATS INCLUDE_OUTLIERS Yes\nDEFINE: PDATA_LITHO_STATS OUTLIER_CUTOFF_METHOD 0\n"
              "DEFINE: PDATA_LITHO_STATS OUTLIER_MIN " + std::to_string(low) +
              "\nDEFINE: PDATA_LITHO_STATS OUTLIER_MAX " + std::to_string(high) + "\n";
  return script +
         "DEFINE: GENERAL REPORT_OUTPUT LithoStats.txt\nDEFINE: GENERAL 2D_OUTPUT LithoStats.Ov2D\n"
         "EXECUTE: pdata_litho_stats\n";
}

// The sample's temperatures (5, 15 in Gravel; 25, 35 in Silt, in each S
// borehole) and one hot reading of 100 at 12 in S-1's Gravel.
class PdataLithoStatsBatchTest : public LogsBatchTest {
 protected:
  // The value 100 is far above the 5 and 15 around it, so it moves both Gravel's mean and its
  // maximum, yet it lies at depth 12, inside Gravel's 0 to 20. Silt's figures must stay as they
  // were.
  void add_rows() override { add_point(p.Temperature, s.S1, 12, 100); }
};

TEST_P(PdataLithoStatsBatchTest, StatisticsAndOutliersPerLithology) {
  // With cut-offs of 0 and 50 the added 100 is the single value outside; the sample's 5 to 35 all
  // lie within.
  run(Litho_Stats_Script(p.Temperature, true, 0, 50));
  ASSERT_EQ(exit_code, 0) << errors;
  const std::vector<std::string> report = file_lines(site / "LithoStats.txt");
  ASSERT_FALSE(report.empty());
  EXPECT_NE(report[0].find(" Statistics by Lithotype"), std::string::npos) << report[0];
  // Gravel: 5 and 15 in four boreholes and the 100: nine values, mean 20.
  const std::vector<std::string> gravel = slice(report, "Gravel Univariate Statistics:", 8);
  // Stops the test before the indexing below if the section is missing or cut short. Index 0 is
  // the heading, so index 2 is the third line of the section.
  ASSERT_EQ(gravel.size(), 8u);
  EXPECT_EQ(gravel[2], "   Population (Non-Null) ................... 9");
  EXPECT_EQ(gravel[4], "   Minimum Value ........................... 5.0");
  EXPECT_EQ(gravel[5], "   Maximum Value ........................... 100.0");
  // The sum is 4 x 5 + 4 x 15 + 100 = 180, and 180 / 9 = 20: the outlier is listed in the report
  // but still counts in the statistics.
  EXPECT_EQ(gravel[7], "   Mean .................................... 20.0");
  const std::vector<std::string> silt = slice(report, "Silt Univariate Statistics:", 8);
  ASSERT_EQ(silt.size(), 8u);
  EXPECT_EQ(silt[2], "   Population (Non-Null) ................... 8");
  // Four 25s and four 35s: 240 / 8 = 30.
  EXPECT_EQ(silt[7], "   Mean .................................... 30.0");
  // The hot reading lies above the manual cut-off of 50.
  const std::vector<std::string> outliers = slice(report, "   S-1 Outliers:", 8);
  // Compares the whole block, blank lines and column alignment included, so a change to the
  // report's layout fails here as well as a wrong value.
  EXPECT_EQ(outliers,
            (std::vector<std::string>{"   S-1 Outliers:", "", "       Depth    Value", "      ------- --------",
                                      "         12.0    100.0", "", "      Total S-1 Outliers = 1", ""}));
  EXPECT_NE(std::find(report.begin(), report.end(), "   Total Outliers = 1"), report.end());
  // Silt has no value outside 0 to 50, so a section without outliers must say so. The search
  // covers the whole report and doesn't tie the line to Silt's section.
  EXPECT_NE(std::find(report.begin(), report.end(), "   Outliers .......................... None"), report.end());
  EXPECT_TRUE(std::filesystem::is_regular_file(site / "LithoStats.Ov2D"));
}

// A `TEST_P` body runs only for the parameters given here; without this line its tests would have
// no provider to run with.
INSTANTIATE_TEST_SUITE_P(SQLite, PdataLithoStatsBatchTest, ::testing::Values(TDbProvider::SQLite));

// S-1's Gravel logged as two intervals, 0-10 and 10-20, with a reading of 7
// on the contact between them at 10: one measurement in one lithology.
class PdataLithoStatsSplitIntervalTest : public LogsBatchTest {
 protected:
  void add_rows() override {
    // Shortening the existing interval has to come before the insert. The condition matches every
    // Gravel row of S-1, so in the other order the new 10-20 row would get a `Depth2` of 10 as
    // well and shrink to nothing.
    db.Execute("UPDATE [Lithology] SET [Depth2] = 10 WHERE [BhId] = :b AND [LithTypeId] = :t",
               {{"b", TDbValue::Integer(s.S1)}, {"t", TDbValue::Integer(s.Gravel)}});
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 10, 20)",
               {{"b", TDbValue::Integer(s.S1)}, {"t", TDbValue::Integer(s.Gravel)}});
    // Depth 10 is the end of one interval and the start of the next, so a lookup that accepts both
    // ends finds the reading twice.
    add_point(p.Temperature, s.S1, 10, 7);
  }
};

TEST_P(PdataLithoStatsSplitIntervalTest, AReadingOnAContactOfOneLithologyCountsOnce) {
  // The lower cut-off of 8 puts the contact reading of 7 among the outliers, so double counting
  // would show in the outlier list as well as in the statistics.
  run(Litho_Stats_Script(p.Temperature, true, 8, 50));
  ASSERT_EQ(exit_code, 0) << errors;
  const std::vector<std::string> report = file_lines(site / "LithoStats.txt");
  // Gravel: 5 and 15 in four boreholes and the 7: nine values, mean 87 / 9,
  // median 7, sample deviation 5.099, sum of squares 1049.
  const std::vector<std::string> gravel = slice(report, "Gravel Univariate Statistics:", 12);
  ASSERT_EQ(gravel.size(), 12u);
  // Counted twice, the 7 would make ten values with a mean of 94 / 10 = 9.4. The median would
  // still be 7, so the population and the mean are what tell the two cases apart.
  EXPECT_EQ(gravel[2], "   Population (Non-Null) ................... 9");
  EXPECT_EQ(gravel[7], "   Mean .................................... 9.667");
  // From the sum of squares: (1049 - 87 x 87 / 9) / 8 = 26, whose square root is 5.099. The
  // divisor is 8, one less than the population.
  EXPECT_EQ(gravel[8], "   Standard Deviation ...................... 5.099");
  EXPECT_EQ(gravel[11], "   Median .................................. 7.0");
  // Below the cut-off of 8: S-1's 5 and, once, its 7.
  const std::vector<std::string> outliers = slice(report, "   S-1 Outliers:", 8);
  EXPECT_EQ(outliers,
            (std::vector<std::string>{"   S-1 Outliers:", "", "       Depth    Value", "      ------- --------",
                                      "          5.0      5.0", "         10.0      7.0", "",
                                      "      Total S-1 Outliers = 2"}));
  // The 5s of the other three boreholes lie below 8 too: 3 + 2 from S-1 = 5.
  EXPECT_NE(std::find(report.begin(), report.end(), "   Total Outliers = 5"), report.end());
}

INSTANTIATE_TEST_SUITE_P(SQLite, PdataLithoStatsSplitIntervalTest, ::testing::Values(TDbProvider::SQLite));

// S-1's casing stands 2 above the ground and both its lithology and its
// readings are logged from the top of the casing: Gravel 0-20 and Silt
// 20-40 below the casing, with two more readings, 1 at 1 and 21 at 21.
class PdataLithoStatsFromCollarTest : public LogsBatchTest {
 protected:
  void add_rows() override {
    // Only S-1 gets a raised collar; the setting below applies to the tables as a whole, so the
    // other boreholes run through the same path with their collars untouched.
    db.Execute("UPDATE [Location] SET [CollarElevation] = [Elevation] + 2 WHERE [BhId] = :b",
               {{"b", TDbValue::Integer(s.S1)}});
    // Clears the whole category first, so the two rows inserted next are the only depth references
    // left and no earlier entry for the same table can compete with them.
    db.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure'");
    // Both tables need the same reference. If only the readings were taken from the casing, the
    // one at depth 21 would sit 19 below ground, in Gravel's 0-20, and the one at depth 1 would
    // sit 1 above ground, in no lithology at all.
    for (const char* table : {"Lithology", "Point"})
      db.Execute("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DepthsMeasure', :t, '1')",
                 {{"t", TDbValue::Text(table)}});
    // Each value equals its depth and lies within 2 of the top of its layer, the height of the
    // casing, so a shift between the two references moves it out of the layer it belongs to.
    add_point(p.Temperature, s.S1, 1, 1);
    add_point(p.Temperature, s.S1, 21, 21);
  }
};

TEST_P(PdataLithoStatsFromCollarTest, ReadingsFallInTheLithologyLoggedAtTheirDepth) {
  run(Litho_Stats_Script(p.Temperature));
  ASSERT_EQ(exit_code, 0) << errors;
  const std::vector<std::string> report = file_lines(site / "LithoStats.txt");
  // Gravel: 5 and 15 in four boreholes and the 1; Silt: 25 and 35 and the 21.
  const std::vector<std::string> gravel = slice(report, "Gravel Univariate Statistics:", 8);
  ASSERT_EQ(gravel.size(), 8u);
  EXPECT_EQ(gravel[2], "   Population (Non-Null) ................... 9");
  EXPECT_EQ(gravel[4], "   Minimum Value ........................... 1.0");
  // (20 + 60 + 1) / 9 = 9. Losing the reading at depth 1 would give 10, and gaining the 21 would
  // raise the maximum and the mean.
  EXPECT_EQ(gravel[7], "   Mean .................................... 9.0");
  const std::vector<std::string> silt = slice(report, "Silt Univariate Statistics:", 8);
  ASSERT_EQ(silt.size(), 8u);
  EXPECT_EQ(silt[2], "   Population (Non-Null) ................... 9");
  EXPECT_EQ(silt[4], "   Minimum Value ........................... 21.0");
  // (100 + 140 + 21) / 9 = 29; the minimum of 21 shows that the added reading landed in Silt.
  EXPECT_EQ(silt[7], "   Mean .................................... 29.0");
}

INSTANTIATE_TEST_SUITE_P(SQLite, PdataLithoStatsFromCollarTest, ::testing::Values(TDbProvider::SQLite));

// --- Optional-field map ------------------------------------------------------------------------

// A numeric optional field: yields at the four S boreholes, none at B-1 and
// C-3.
class OptionalFieldMapBatchTest : public LogsBatchTest {
 protected:
  void add_rows() override {
    // The column has to exist before the updates. Rows already in the table get NULL for it, which
    // is how the boreholes not listed below end up without a value rather than with 0.
    db.Execute("ALTER TABLE [Location] ADD COLUMN [Yield] REAL");
    const std::pair<int, double> yields[] = {{s.S1, 10}, {s.S2, 20}, {s.S3, 30}, {s.S4, 40}};
    for (const auto& [bhid, value] : yields)
      db.Execute("UPDATE [Location] SET [Yield] = :v WHERE [BhId] = :b",
                 {{"v", TDbValue::Real(value)}, {"b", TDbValue::Integer(bhid)}});
  }
};

TEST_P(OptionalFieldMapBatchTest, TheFieldIsGriddedFromTheBoreholesThatHaveAValue) {
  // Gridding method 2 is inverse distance, which returns a borehole's own value at a node that
  // coincides with it; the exact checks below depend on that.
  run(std::string(Logs_Project_Lines) +
      "DEFINE: OPTIONAL_FIELD_MAP FIELD_NAME Yield\n"
      "DEFINE: OPTIONAL_FIELD_MAP GRID_NAME Yield.OvGrd\n"
      "DEFINE: GRIDDING METHOD 2\n"
      "DEFINE: GENERAL 2D_OUTPUT Yield.Ov2D\n"
      "EXECUTE: optional_field_map\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::unique_ptr<TGrd> g = grid("Yield.OvGrd");
  // Fixes the lattice before nodes are addressed by index. Nodes are 50 apart and counted from 0,
  // so B-1 at (100, 200) is node (2, 4) and S-1 at (50, 50) is node (1, 1).
  ASSERT_EQ(g->X_Nodes, 9);
  // Inverse distance honours the boreholes on nodes.
  EXPECT_NEAR(g->Node(1, 1), 10, 1E-6);
  // The four checks use a different value at each corner, so swapped axes or mixed-up boreholes
  // can't pass: S-2 is at node (7, 1) and S-3 at node (1, 5).
  EXPECT_NEAR(g->Node(7, 1), 20, 1E-6);
  EXPECT_NEAR(g->Node(1, 5), 30, 1E-6);
  EXPECT_NEAR(g->Node(7, 5), 40, 1E-6);
  // B-1 at (100, 200) has no yield: its node is interpolated, not 0.
  EXPECT_GT(g->Node(2, 4), 10);
  const std::string map = read_file(site / "Yield.Ov2D");
  EXPECT_NE(map.find("Yield Map"), std::string::npos);
}

TEST_P(OptionalFieldMapBatchTest, TooFewValuesMakeNoMap) {
  // Undoes the yields set by `add_rows`, leaving the column in place but with no value to grid.
  db.Execute("UPDATE [Location] SET [Yield] = NULL");
  // The NULLs were written through the open connection, so its database file is copied again over
  // the one in the site folder. The 12 is the length of "Data Source=", and everything after it is
  // taken as the path, so that entry must be the last in the connection string.
  std::filesystem::copy_file(ConnectionString().substr(ConnectionString().find("Data Source=") + 12),
                             site / "Logs.sqlite", std::filesystem::copy_options::overwrite_existing);
  run(std::string(Logs_Project_Lines) +
      "DEFINE: OPTIONAL_FIELD_MAP FIELD_NAME Yield\n"
      "DEFINE: OPTIONAL_FIELD_MAP GRID_NAME Yield.OvGrd\n"
      "DEFINE: GENERAL 2D_OUTPUT Yield.Ov2D\n"
      "EXECUTE: optional_field_map\n");
  // Failure must show in the exit code and also leave neither a grid nor a map behind.
  EXPECT_NE(exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(site / "Yield.OvGrd"));
  EXPECT_FALSE(std::filesystem::exists(site / "Yield.Ov2D"));
}

INSTANTIATE_TEST_SUITE_P(SQLite, OptionalFieldMapBatchTest, ::testing::Values(TDbProvider::SQLite));

// Optional fields whose names are the start of a standard Location column
// ("Elev" of "Elevation", "North" of "Northing", "Total" of "TotalDepth"):
// each is a field of its own, with values that differ from the standard one.
class OptionalFieldNamedLikeAStandardColumnTest : public LogsBatchTest {
 protected:
  // The order matters: the test pairs these names by index with its table of scale factors.
  static constexpr const char* Names[] = {"Elev", "North", "Total"};
  void add_rows() override {
    // The loop adds all three columns before the update below, which sets them in one statement
    // and would fail if one were missing.
    for (const char* name : Names) db.Execute(std::string("ALTER TABLE [Location] ADD COLUMN [") + name + "] REAL");
    const std::pair<int, double> values[] = {{s.S1, 1}, {s.S2, 2}, {s.S3, 3}, {s.S4, 4}};
    // One bound value feeds three columns at different scales. S-3 gets 3, 30 and 300, so a grid
    // made from the wrong one of the three fields is off by a factor of ten or more.
    for (const auto& [bhid, value] : values)
      db.Execute("UPDATE [Location] SET [Elev] = :v, [North] = :v * 10, [Total] = :v * 100 WHERE [BhId] = :b",
                 {{"v", TDbValue::Real(value)}, {"b", TDbValue::Integer(bhid)}});
  }
};

TEST_P(OptionalFieldNamedLikeAStandardColumnTest, IsGriddedFromItsOwnValues) {
  // Factors for `Names` in the same order, matching the multipliers in the fixture's UPDATE.
  const double scale[] = {1, 10, 100};
  // Each pass names its output files after the field, so a grid left by an earlier pass can't
  // stand in for one that wasn't written.
  for (std::size_t k = 0; k < std::size(Names); ++k) {
    SCOPED_TRACE(Names[k]);
    const std::string name = Names[k];
    run(std::string(Logs_Project_Lines) + "DEFINE: OPTIONAL_FIELD_MAP FIELD_NAME " + name +
        "\nDEFINE: OPTIONAL_FIELD_MAP GRID_NAME " + name +
        ".OvGrd\nDEFINE: GRIDDING METHOD 2\n"
        "DEFINE: GENERAL 2D_OUTPUT " +
        name + ".Ov2D\nEXECUTE: optional_field_map\n");
    ASSERT_EQ(exit_code, 0) << errors;
    std::unique_ptr<TGrd> g = grid(name + ".OvGrd");
    ASSERT_EQ(g->X_Nodes, 9);
    // Inverse distance honours the four S boreholes on their nodes.
    EXPECT_NEAR(g->Node(1, 1), 1 * scale[k], 1E-6);
    EXPECT_NEAR(g->Node(7, 1), 2 * scale[k], 1E-6);
    EXPECT_NEAR(g->Node(1, 5), 3 * scale[k], 1E-6);
    // For S-4 the three passes expect 4, 40 and 400. A name cut short or matched by its beginning
    // would bring in the coordinate, elevation or depth column instead.
    EXPECT_NEAR(g->Node(7, 5), 4 * scale[k], 1E-6);
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, OptionalFieldNamedLikeAStandardColumnTest, ::testing::Values(TDbProvider::SQLite));

// --- Endpoint comparison -----------------------------------------------------------------------

class EndpointComparisonBatchTest : public LogsBatchTest {
 protected:
  // Starts empty for each test and is filled by `XML_Load` after the run; `row_of` and `number`
  // read it, so they have no use before that.
  TSuperGrid sheet{Generic_Personality};
  // The data row of a pair, -1 when it is not listed.
  std::int32_t row_of(const std::string& a, const std::string& b) {
    // The pair is ordered: A is looked up in column 2 and B in column 3, so asking for the same
    // two boreholes the other way round doesn't find the row.
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
      if (sheet.Cells(2, row) == a && sheet.Cells(3, row) == b) return row;
    return -1;
  }
  // `std::stod` throws on an empty or non-numeric cell, which ends the test as a failure, so a
  // blank result can't be taken for 0.
  double number(std::int32_t column, std::int32_t row) { return std::stod(sheet.Cells(column, row)); }
};

TEST_P(EndpointComparisonBatchTest, EveryPairOfEnabledBoreholeBottoms) {
  run(std::string(Logs_Project_Lines) +
      "DEFINE: GENERAL DATASHEET_OUTPUT Ends.ovDat\n"
      "DEFINE: ENDCOMP DECIMALS 3\n"
      "EXECUTE: endcomp\n");
  ASSERT_EQ(exit_code, 0) << errors;
  ASSERT_TRUE(sheet.XML_Load((site / "Ends.ovDat").string()));
  const std::vector<std::string> titles = {"Point-A",
                                           "Point-B",
                                           "A-TD",
                                           "B-TD",
                                           "Ax",
                                           "Ay",
                                           "Az",
                                           "Bx",
                                           "By",
                                           "Bz",
                                           "A->B Azi.",
                                           "A->B Inc.",
                                           "B->A Azi.",
                                           "B->A Inc",
                                           "3D-Dist.",
                                           "Hor.Dist.",
                                           "Vert.Dist.",
                                           "A->B X-Offset",
                                           "A->B Y-Offset",
                                           "A->B Z-Offset",
                                           "B->A X-Offset",
                                           "B->A Y-Offset",
                                           "B->A Z-Offset",
                                           "Mid X",
                                           "Mid Y",
                                           "Mid Z"};
  // Title k stands in column k + 2, from Point-A in column 2 to Mid Z in column 27. The numeric
  // checks below use the same offset: column 12 is title 10, the azimuth from A to B.
  for (std::size_t k = 0; k < titles.size(); ++k) EXPECT_EQ(sheet.Column_Name(static_cast<int>(k) + 2), titles[k]);
  // B-1, C-3 and the four S boreholes are enabled (A-2 is not): 15 pairs.
  std::int32_t rows = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
    if (!sheet.Cells(2, row).empty()) ++rows;
  // Each pair is listed once, not in both directions: 6 x 5 / 2 = 15.
  EXPECT_EQ(rows, 15);
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
    EXPECT_TRUE(sheet.Cells(2, row) != "A-2" && sheet.Cells(3, row) != "A-2");

  // S-1 ends at (50, 50, 50), S-4 at (350, 250, 50): level, 300 east, 200 north.
  const std::int32_t r = row_of("S-1", "S-4");
  // A pair that isn't listed gives -1, which must not reach the cell reads below.
  ASSERT_GT(r, 0);
  // Columns 4 to 11: both total depths, then the bottom of A and the bottom of B as x, y and z.
  const double expected[] = {50, 50, 50, 50, 50, 350, 250, 50};
  for (int k = 0; k < 8; ++k)
    EXPECT_NEAR(number(4 + k, r), expected[k], 1E-3) << titles[static_cast<std::size_t>(2 + k)];
  // Azimuth runs clockwise from north, so the east offset is the first argument of `atan2`:
  // atan(300 / 200) = 56.310 degrees. `std::acos(-1.0)` supplies pi.
  EXPECT_NEAR(number(12, r), std::atan2(300, 200) * 180 / std::acos(-1.0), 1E-3);
  EXPECT_NEAR(number(13, r), 0, 1E-3);
  // The way back is the same line turned by half a circle: 236.310 degrees.
  EXPECT_NEAR(number(14, r), 180 + std::atan2(300, 200) * 180 / std::acos(-1.0), 1E-3);
  // Both bottoms are at 50, so the 3D distance equals the horizontal one, 360.555, and the
  // vertical one is 0.
  EXPECT_NEAR(number(16, r), std::hypot(300, 200), 1E-3);
  EXPECT_NEAR(number(17, r), std::hypot(300, 200), 1E-3);
  EXPECT_NEAR(number(18, r), 0, 1E-3);
  // Columns 19 to 27: the offsets from A to B, the same with the sign turned, and the midpoint,
  // for x (50 + 350) / 2 = 200.
  const double offsets[] = {300, 200, 0, -300, -200, 0, 200, 150, 50};
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(number(19 + k, r), offsets[k], 1E-3) << titles[static_cast<std::size_t>(17 + k)];

  // C-3 runs east at 30 degrees below the horizon for 10 from (0, 0, 10):
  // it ends at (8.660, 0, 5), 5 above... S-1's bottom at 50 lies 45 above.
  const std::int32_t c = row_of("C-3", "S-1");
  ASSERT_GT(c, 0);
  // An inclined hole shows that the bottom comes from the borehole's path and not from its collar:
  // x = 10 cos 30 = 8.660 and z = 10 - 10 sin 30 = 5. The vertical distance to S-1 is then 50 - 5
  // = 45.
  EXPECT_NEAR(number(6, c), 10 * std::cos(std::acos(-1.0) / 6), 1E-3);
  EXPECT_NEAR(number(8, c), 5, 1E-3);
  EXPECT_NEAR(number(18, c), 45, 1E-3);
}

TEST_P(EndpointComparisonBatchTest, GroupsOffLeaveTheNames) {
  // Switches off every optional column group. The names stay in columns 2 and 3, so `row_of` still
  // works, and the first data cell of column 4 must be blank.
  run(std::string(Logs_Project_Lines) +
      "DEFINE: GENERAL DATASHEET_OUTPUT Ends.ovDat\n"
      "DEFINE: ENDCOMP SHOW_TD No\nDEFINE: ENDCOMP SHOW_XYZ No\nDEFINE: ENDCOMP SHOW_AZI No\n"
      "DEFINE: ENDCOMP SHOW_DISTANCES No\nDEFINE: ENDCOMP SHOW_OFFSETS No\nDEFINE: ENDCOMP SHOW_MIDPOINT No\n"
      "EXECUTE: endcomp\n");
  ASSERT_EQ(exit_code, 0) << errors;
  ASSERT_TRUE(sheet.XML_Load((site / "Ends.ovDat").string()));
  EXPECT_EQ(sheet.Column_Name(2), "Point-A");
  EXPECT_EQ(sheet.Column_Name(3), "Point-B");
  EXPECT_EQ(sheet.Cells(4, sheet.First_Data_Row()), "");
  EXPECT_GT(row_of("S-2", "S-3"), 0);
}

TEST_P(EndpointComparisonBatchTest, AScriptThatNamesNoTableFileIsToldSo) {
  run(std::string(Logs_Project_Lines) + "EXECUTE: endcomp\n");
  EXPECT_NE(exit_code, 0);
  // The message has to name both the table that would be lost and the script setting that saves
  // it, so the writer of the script can act on it.
  EXPECT_NE(errors.find("\"Endpoint Comparisons\" is not saved"), std::string::npos) << errors;
  EXPECT_NE(errors.find("DATASHEET_OUTPUT"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(SQLite, EndpointComparisonBatchTest, ::testing::Values(TDbProvider::SQLite));

// --- Drawdown surfaces -------------------------------------------------------------------------

// E1(u) by its convergent series, independent of the program's
// approximations.
double e1_series(double u) {
  // Each pass turns `term` into (-u)^k / k! and adds it divided by k. For u = 1 the sum is -1 +
  // 0.25 - 0.0556 + 0.0104 - ... = -0.7966, which gives 0.2194. u must be above 0 because of the
  // logarithm, and the alternating terms cancel more digits as u grows, so the series suits small
  // arguments.
  double sum = 0, term = 1;
  for (int k = 1; k < 200; ++k) {
    term *= -u / k;
    sum += term / k;
  }
  return -0.5772156649015329 - std::log(u) - sum;
}

// One pumping well in metric units. The fields stand in the order of the datasheet columns that
// `write_wells` fills, and the wells are built by position, so a field moved here silently shifts
// the values of every well.
struct TTestWell {
  double x, y, level, radius, rate, tx, ty, storativity, thickness, days;
};

// The drawdown of a well at a node in metres, from the textbook imperial
// form s = 114.6 Q W(u) / T with u = 1.87 r^2 S / (T t).
double expected_drawdown(const TTestWell& w, double x, double y) {
  // Feet per metre, gallons per litre, and gallons per day per foot for one square metre per day:
  // the formula's constants hold for imperial values only.
  const double f = 3.2808399, gallons = 0.264172052, gpd = 80.5196416;
  const double tx = w.tx * gpd, ty = w.ty * gpd;
  double dx = (x - w.x) * f, dy = (y - w.y) * f;
  // On the well itself the logarithm would have no finite value, so the distance becomes the
  // well's diameter, split evenly between x and y. A radius of 0.2 m gives 1.312 ft, with dx = dy
  // = 0.928 ft.
  if (dx == 0 && dy == 0) dx = dy = 2 * w.radius * f / std::sqrt(2.0);
  // The x distance is weighted with the y transmissivity and the other way round. With tx = ty = T
  // the fraction reduces to r^2 S / (T t), the isotropic form.
  const double u = 1.8701 * (dx * dx * ty + dy * dy * tx) * w.storativity / (w.days * tx * ty);
  // The geometric mean of the two transmissivities takes the place of T, and 0.3048 turns the feet
  // back into metres.
  const double s = 114.6 / std::sqrt(tx * ty) * e1_series(u) * w.rate * gallons * 0.3048;
  // The level can't fall by more than the saturated thickness. The drawdown is a positive number
  // here, and the caller subtracts it.
  return std::min(s, w.thickness);
}

class DrawdownBatchTest : public LogsBatchTest {
 protected:
  // Two pumping wells on nodes of the project lattice, in metres, litres
  // per minute and square metres per day.
  std::vector<TTestWell> wells = {{100, 100, 90, 0.2, 500, 50, 50, 0.001, 20, 10},
                                  {300, 200, 95, 0.3, 800, 80, 20, 0.002, 30, 5}};

  // Writes the current `wells`, so a test that changes them must do so before this call, and this
  // call must come before `run`.
  void write_wells() {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(20, 10);
    const struct {
      const char* title;
      std::int32_t type;
      TOV_Units unit;
    } columns[] = {{"X", ctXY, XY_LCS_Meters},
                   {"Y", ctXY, XY_LCS_Meters},
                   {"Level", ctZValue, Linear_Meters},
                   {"Radius", ctZValue, Linear_Meters},
                   {"Rate", ctVolume, Volume_Liters},
                   {"TX", ctTransmissivity, Transmissivity_Square_Meters_Per_Day},
                   {"TY", ctTransmissivity, Transmissivity_Square_Meters_Per_Day},
                   {"S", ctText, Units_Undefined},
                   {"Thickness", ctZValue, Linear_Meters},
                   {"Days", ctText, Units_Undefined}};
    // The declared units tell the program how to read each column; storativity and days carry none
    // and are plain text columns. Data columns start at 2, the same numbers that `script` assigns.
    for (std::int32_t c = 0; c < 10; ++c)
      sheet.Define_Column(c + 2, columns[c].title, columns[c].type, columns[c].unit);
    std::int32_t row = sheet.First_Data_Row();
    for (const TTestWell& w : wells) {
      // Same order as the column table above. Six decimals keep the smallest entry, a storativity
      // of 0.001, without rounding.
      const double values[] = {w.x, w.y, w.level, w.radius, w.rate, w.tx, w.ty, w.storativity, w.thickness, w.days};
      for (std::int32_t c = 0; c < 10; ++c) sheet.Add(c + 2, row, values[c], 6);
      ++row;
    }
    sheet.XML_Save((site / "Wells.ovDat").string(), false);
  }

  // The three commands share one set of definitions. Column 7 serves as both the single
  // transmissivity and the one in x, while column 8 is the one in y. `extra` goes in just before
  // EXECUTE, after the common definitions.
  std::string script(const std::string& command, const std::string& extra) {
    return std::string(Logs_Project_Lines) + "DATASHEET: Wells.ovDat\n" +
           "DEFINE: MAP X_COLUMN 2\nDEFINE: MAP Y_COLUMN 3\nDEFINE: MAP Z_COLUMN 4\n"
           "DEFINE: DRAWDOWN_SURFACE RADIUS_COLUMN 5\nDEFINE: DRAWDOWN_SURFACE RATE_COLUMN 6\n"
           "DEFINE: DRAWDOWN_SURFACE TRANSMISSIVITY_COLUMN 7\nDEFINE: DRAWDOWN_SURFACE X_TRANSMISSIVITY_COLUMN 7\n"
           "DEFINE: DRAWDOWN_SURFACE Y_TRANSMISSIVITY_COLUMN 8\nDEFINE: DRAWDOWN_SURFACE STORATIVITY_COLUMN 9\n"
           "DEFINE: DRAWDOWN_SURFACE THICKNESS_COLUMN 10\nDEFINE: DRAWDOWN_SURFACE DURATION_COLUMN 11\n"
           "DEFINE: DRAWDOWN_SURFACE OUTPUT_FILE Drawdown.OvGrd\n"
           "DEFINE: GRIDMAP 2D No\n" +
           extra + "EXECUTE: " + command + "\n";
  }

  // Every node against the formula: the initial level by inverse squared
  // distance (a well's own on its node), lowered by each well's drawdown.
  void expect_surface(const std::vector<TTestWell>& used) {
    // Rebuilds the whole surface independently; `used` holds the wells with the values the command
    // is expected to work with, which can differ from those in the datasheet.
    std::unique_ptr<TGrd> g = grid("Drawdown.OvGrd");
    ASSERT_EQ(g->X_Nodes, 9);
    ASSERT_EQ(g->Y_Nodes, 7);
    for (std::int32_t i = 0; i < g->X_Nodes; ++i)
      for (std::int32_t j = 0; j < g->Y_Nodes; ++j) {
        const double x = g->X_Global(i), y = g->Y_Global(j);
        double level = 0, weights = 0;
        bool on_well = false;
        // Exact comparison works because the wells lie on lattice nodes: (100, 100) is node (2, 2)
        // and (300, 200) is node (6, 4). These nodes must skip the weighting below, where the
        // squared distance of 0 would be a divisor.
        for (const TTestWell& w : used)
          if (w.x == x && w.y == y) level = w.level, on_well = true;
        if (!on_well) {
          for (const TTestWell& w : used) {
            // The squared distance is itself the weight's divisor, so no root is needed. At (200,
            // 150) both wells are equally far, 12500, and the level is (90 + 95) / 2 = 92.5.
            const double d2 = (w.x - x) * (w.x - x) + (w.y - y) * (w.y - y);
            level += w.level / d2;
            weights += 1 / d2;
          }
          level /= weights;
        }
        // The effects of the wells add up, each cut to its own thickness before the sum.
        for (const TTestWell& w : used) level -= expected_drawdown(w, x, y);
        // The tolerance grows with the depth below 100, since the program approximates the well
        // function: a level of 60 allows 0.08, and 0.002 is the floor.
        EXPECT_NEAR(g->Node(i, j), level, 2E-3 * std::max(1.0, 100 - level)) << "node " << x << ", " << y;
      }
  }
};

TEST_P(DrawdownBatchTest, AnisotropicSurfaceAtEveryNode) {
  write_wells();
  run(script("drawdown_anisotropic", ""));
  ASSERT_EQ(exit_code, 0) << errors;
  expect_surface(wells);
}

TEST_P(DrawdownBatchTest, IsotropicAndSimplifiedSurfaces) {
  write_wells();
  run(script("drawdown_isotropic", ""));
  ASSERT_EQ(exit_code, 0) << errors;
  std::vector<TTestWell> isotropic = wells;
  // The isotropic command uses column 7 for both directions, so the second well is expected to
  // behave as 80 by 80 although the sheet still gives 20 for y.
  for (TTestWell& w : isotropic) w.ty = w.tx;
  expect_surface(isotropic);

  // Constants for every well: metric thickness 25 and transmissivities 40
  // and 60, storativity 0.0005 and 3 days.
  std::filesystem::remove(site / "Drawdown.OvGrd");
  // With the isotropic grid deleted, the file checked next can only come from this run. Position,
  // level, radius and rate still come from the datasheet, while the constants replace its other
  // columns.
  run(script("drawdown_simplified",
             "DEFINE: DRAWDOWN_SURFACE IMPERIAL_UNITS No\nDEFINE: DRAWDOWN_SURFACE METRIC_THICKNESS 25\n"
             "DEFINE: DRAWDOWN_SURFACE METRIC_X_TRANS 40\nDEFINE: DRAWDOWN_SURFACE METRIC_Y_TRANS 60\n"
             "DEFINE: DRAWDOWN_SURFACE STORATIVITY 0.0005\nDEFINE: DRAWDOWN_SURFACE DURATION 3\n"));
  ASSERT_EQ(exit_code, 0) << errors;
  std::vector<TTestWell> simplified = wells;
  for (TTestWell& w : simplified) w.thickness = 25, w.tx = 40, w.ty = 60, w.storativity = 0.0005, w.days = 3;
  expect_surface(simplified);
}

TEST_P(DrawdownBatchTest, AWellWithoutTransmissivityMakesNoSurface) {
  // One well of the two is enough: the whole surface is refused rather than drawn from the
  // remaining well.
  wells[1].tx = 0;
  write_wells();
  run(script("drawdown_anisotropic", ""));
  EXPECT_NE(exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(site / "Drawdown.OvGrd"));
}

// A negative storativity or duration has no Theis solution: the command
// fails and writes no grid, rather than a grid whose every node is NaN.
TEST_P(DrawdownBatchTest, NegativeAquiferValuesMakeNoSurface) {
  const struct {
    const char* what;
    // A pointer to member lets one loop negate a different field in each case.
    double TTestWell::*field;
  } cases[] = {{"storativity", &TTestWell::storativity}, {"duration", &TTestWell::days}};
  for (const auto& c : cases) {
    // The datasheet gets the negated value, then the wells are restored, so the second case has a
    // negative duration only and not the first case's storativity as well.
    std::vector<TTestWell> saved = wells;
    wells[1].*c.field = -(wells[1].*c.field);
    write_wells();
    wells = saved;
    // Removes any grid from the case before, so the last check concerns this run alone; removing a
    // file that doesn't exist is no error.
    std::filesystem::remove(site / "Drawdown.OvGrd");
    run(script("drawdown_isotropic", ""));
    EXPECT_NE(exit_code, 0) << c.what;
    // Looks for the reason in the message, so a run that fails for some unrelated cause doesn't
    // pass.
    EXPECT_NE(errors.find("negative"), std::string::npos) << c.what << ": " << errors;
    EXPECT_FALSE(std::filesystem::exists(site / "Drawdown.OvGrd")) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, DrawdownBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test

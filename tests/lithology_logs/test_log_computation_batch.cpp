#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lithology_logs/batch_project.h"

namespace ov_test {
namespace {

// Input and output tracks on S-1 of the sample; the other boreholes have no
// rows of these tracks, so only S-1 is rewritten.
class LogComputationBatchTest : public LogsBatchTest {
 protected:
  int raw = 0, out = 0, gamma = 0, grade_points = 0, lith_code = 0, lith_out = 0, grade_intervals = 0;

  void add_rows() override {
    raw = add_type("PointType", "Raw");
    out = add_type("PointType", "Computed");
    gamma = add_type("PointType", "Gamma");
    grade_points = add_type("PointType", "eU3O8");
    lith_code = add_type("IntervalType", "Code");
    lith_out = add_type("IntervalType", "Code 2 m");
    grade_intervals = add_type("IntervalType", "eU3O8 Intervals");
    // Raw: the line v = 2 z sampled unevenly from 1.3 to 9.6.
    for (const double z : {1.3, 2.0, 4.0, 5.0, 7.0, 9.6}) add_point(raw, s.S1, z, 2 * z);
    // Code: 0-1 is 2 and 1-2 is 5 (a tie over the first 2 m window), 2-3.5
    // is 7 and 3.5-4 is 1 (7 wins the second window); a sliver is ignored.
    add_interval(lith_code, s.S1, 0, 1, 2);
    add_interval(lith_code, s.S1, 1, 2, 5);
    add_interval(lith_code, s.S1, 2, 3.5, 7);
    add_interval(lith_code, s.S1, 3.5, 4, 1);
    add_interval(lith_code, s.S1, 3.9999999, 4, 9);
    // Gamma counts on the 0.5 lattice; 200 cps x 5 ms is exactly 1.
    add_point(gamma, s.S1, 1.0, 100);
    add_point(gamma, s.S1, 1.5, 200);
    add_point(gamma, s.S1, 2.0, 50);
    // Rows the computations must replace.
    add_point(out, s.S1, 50, 1);
    add_interval(lith_out, s.S1, 40, 50, 1);
  }

  std::vector<std::vector<double>> points_of(int type) {
    return numbers("SELECT [Depth], [Value] FROM [Point] WHERE [PointTypeId] = " + std::to_string(type) +
                   " ORDER BY [Depth]");
  }
  std::vector<std::vector<double>> intervals_of(int type) {
    return numbers("SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE [IntervalTypeId] = " +
                   std::to_string(type) + " ORDER BY [Depth1]");
  }
};

void expect_rows(const std::vector<std::vector<double>>& actual, const std::vector<std::vector<double>>& expected,
                 const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i)
    for (std::size_t j = 0; j < expected[i].size(); ++j)
      EXPECT_NEAR(actual[i][j], expected[i][j], 1e-9) << what << " row " << i << " column " << j;
}

TEST_P(LogComputationBatchTest, PDataResamplingPutsASplineOnTheWholeStepsAndFiltersIt) {
  const std::string base = std::string(Logs_Project_Lines) + "DEFINE: PDATA_RESAMPLE INPUT_TRACK " +
                           std::to_string(raw) + "\nDEFINE: PDATA_RESAMPLE OUTPUT_TRACK " + std::to_string(out) +
                           "\nDEFINE: PDATA_RESAMPLE SAMPLE_INTERVAL 1\n";
  run(base + "EXECUTE: pdata_resample\n");
  ASSERT_EQ(exit_code, 0) << errors;
  // 1.3 to 9.6 by 1: the points 1, 2, ..., 10; the spline passes through
  // the samples at 2, 4, 5 and 7 and stays near the line between them.
  std::vector<std::vector<double>> rows = points_of(out);
  ASSERT_EQ(rows.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(rows[i][0], i + 1, 1e-9);
  for (const int z : {2, 4, 5, 7}) EXPECT_NEAR(rows[z - 1][1], 2 * z, 1e-9) << z;
  for (int z = 2; z <= 9; ++z) EXPECT_NEAR(rows[z - 1][1], 2 * z, 0.05) << z;
  // Rows of the output track before the run are gone.
  EXPECT_LT(rows.back()[0], 50);

  // At or below 7 dropped (depths 1 to 3), or replaced by -1.
  run(base + "DEFINE: PDATA_RESAMPLE HIGH_PASS_FILTER Yes\nDEFINE: PDATA_RESAMPLE HIGH_PASS_THRESHOLD 7\n"
             "EXECUTE: pdata_resample\n");
  ASSERT_EQ(exit_code, 0) << errors;
  rows = points_of(out);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_NEAR(rows.front()[0], 4, 1e-9);
  run(base + "DEFINE: PDATA_RESAMPLE HIGH_PASS_FILTER Yes\nDEFINE: PDATA_RESAMPLE HIGH_PASS_THRESHOLD 7\n"
             "DEFINE: PDATA_RESAMPLE HIGH_PASS_REPLACE Yes\nDEFINE: PDATA_RESAMPLE HIGH_PASS_REPLACEMENT -1\n"
             "DEFINE: PDATA_RESAMPLE LOW_PASS_FILTER Yes\nDEFINE: PDATA_RESAMPLE LOW_PASS_THRESHOLD 15\n"
             "EXECUTE: pdata_resample\n");
  ASSERT_EQ(exit_code, 0) << errors;
  rows = points_of(out);
  // -1 at 1, 2, 3; 8 .. 14 at 4 .. 7; 15 and above (8, 9, 10) dropped.
  ASSERT_EQ(rows.size(), 7u);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(rows[i][1], -1);
  EXPECT_NEAR(rows[6][0], 7, 1e-9);
  EXPECT_NEAR(rows[6][1], 14, 1e-6);
}

TEST_P(LogComputationBatchTest, IDataResamplingWritesTheLongestValueOfEachWindowAndBreaksTiesAsAsked) {
  for (const bool minimum : {true, false}) {
    run(std::string(Logs_Project_Lines) + "DEFINE: IDATA_RESAMPLE INPUT_TRACK " + std::to_string(lith_code) +
        "\nDEFINE: IDATA_RESAMPLE OUTPUT_TRACK " + std::to_string(lith_out) +
        "\nDEFINE: IDATA_RESAMPLE SAMPLE_INTERVAL 2\nDEFINE: IDATA_RESAMPLE USE_MIN_G_TO_BREAK_TIES " +
        (minimum ? "Yes" : "No") + "\nEXECUTE: idata_resample\n");
    ASSERT_EQ(exit_code, 0) << errors;
    expect_rows(intervals_of(lith_out), {{0, 2, minimum ? 2.0 : 5.0}, {2, 4, 7}}, minimum ? "min" : "max");
  }
}

TEST_P(LogComputationBatchTest, LogarithmsWriteZeroOutsideTheirDomain) {
  // The input: one value per depth, including 0 and negatives.
  const std::vector<double> values = {-2, -0.5, 0, 1, 8, 100};
  run(std::string(Logs_Project_Lines) + "SQL:\nDELETE FROM [Point] WHERE [PointTypeId] = " + std::to_string(raw) +
      "\nSQL-END:\n" + [&] {
        std::string lines;
        for (std::size_t i = 0; i < values.size(); ++i)
          lines += "SQL:\nINSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value]) VALUES (" +
                   std::to_string(raw) + ", " + std::to_string(s.S1) + ", " + std::to_string(i + 1) + ", " +
                   std::to_string(values[i]) + ")\nSQL-END:\n";
        return lines;
      }() + "DEFINE: PDATA_LOGARITHM INPUT_TRACK " + std::to_string(raw) + "\nDEFINE: PDATA_LOGARITHM OUTPUT_TRACK " +
      std::to_string(out) + "\nEXECUTE: pdata_logarithm\n");
  ASSERT_EQ(exit_code, 0) << errors;
  struct {
    int computation;
    double (*f)(double);
    double domain;  // values above it are in the domain
  } const cases[] = {{1, [](double v) { return std::log(v); }, 0},
                     {2, [](double v) { return std::log(1 + v); }, -1},
                     {3, [](double v) { return std::log10(v); }, 0},
                     {4, [](double v) { return std::log2(v); }, 0}};
  for (const auto& c : cases) {
    run(std::string(Logs_Project_Lines) + "DEFINE: PDATA_LOGARITHM INPUT_TRACK " + std::to_string(raw) +
        "\nDEFINE: PDATA_LOGARITHM OUTPUT_TRACK " + std::to_string(out) + "\nDEFINE: PDATA_LOGARITHM COMPUTATION " +
        std::to_string(c.computation) + "\nEXECUTE: pdata_logarithm\n");
    ASSERT_EQ(exit_code, 0) << errors;
    std::vector<std::vector<double>> expected;
    for (std::size_t i = 0; i < values.size(); ++i)
      expected.push_back({double(i + 1), values[i] > c.domain ? c.f(values[i]) : 0.0});
    expect_rows(points_of(out), expected, "computation " + std::to_string(c.computation));
  }
}

TEST_P(LogComputationBatchTest, GammaBecomesGradeWithTheDeadTimeCorrection) {
  const std::string base =
      std::string(Logs_Project_Lines) + "DEFINE: GAMMA2GRADE GAMMA_TRACK " + std::to_string(gamma) +
      "\nDEFINE: GAMMA2GRADE IDATA_GRADE_TRACK " + std::to_string(grade_intervals) +
      "\nDEFINE: GAMMA2GRADE PDATA_GRADE_TRACK " + std::to_string(grade_points) +
      "\nDEFINE: GAMMA2GRADE SAMPLE_INTERVAL 0.5\nDEFINE: GAMMA2GRADE DEAD_TIME 5\n"
      "DEFINE: GAMMA2GRADE DEAD_TIME_UNITS 2\nDEFINE: GAMMA2GRADE K_FACTOR 0.001\n"
      "DEFINE: GAMMA2GRADE WATER_FACTOR 1\nDEFINE: GAMMA2GRADE CASING_FACTOR 2\n";
  // The project has no DeadTime field in Location: only universal constants work.
  run(base + "DEFINE: GAMMA2GRADE UNIVERSAL_CONSTANTS No\nDEFINE: GAMMA2GRADE OUTPUT_AS_IDATA No\n"
             "EXECUTE: gamma2grade\n");
  EXPECT_NE(exit_code, 0);
  EXPECT_TRUE(points_of(grade_points).empty());

  // grade = casing x water x K x v' / t with v' = v / |1 - v tau|, tau 0.005 s;
  // at 200 cps 1 - v tau is 0 and the count stays uncorrected.
  auto grade = [](double v) {
    const double d = 1 - v * 0.005;
    return 2 * 1 * 0.001 * (d == 0 ? v : v / std::fabs(d)) / 0.5;
  };
  run(base + "DEFINE: GAMMA2GRADE UNIVERSAL_CONSTANTS Yes\nDEFINE: GAMMA2GRADE OUTPUT_AS_IDATA No\n"
             "EXECUTE: gamma2grade\n");
  ASSERT_EQ(exit_code, 0) << errors;
  expect_rows(points_of(grade_points), {{1.0, grade(100)}, {1.5, grade(200)}, {2.0, grade(50)}}, "P-data");
  run(base + "DEFINE: GAMMA2GRADE UNIVERSAL_CONSTANTS Yes\nDEFINE: GAMMA2GRADE OUTPUT_AS_IDATA Yes\n"
             "EXECUTE: gamma2grade\n");
  ASSERT_EQ(exit_code, 0) << errors;
  expect_rows(intervals_of(grade_intervals),
              {{0.75, 1.25, grade(100)}, {1.25, 1.75, grade(200)}, {1.75, 2.25, grade(50)}}, "I-data");
}

// Script lines that make a table's depths measured from the collar.
// In place of the item the project may hold already: a recomputation of
// positions before an earlier command stores 0 for every table without one.
std::string from_collar(const std::string& table) {
  return "SQL:\nDELETE FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure' AND [Item] = '" + table +
         "';\nINSERT INTO [ProjectInfo] ([Item], [Category], [Value]) VALUES ('" + table +
         "', 'DepthsMeasure', '1')\nSQL-END:\n";
}

// A gamma log measured from B-1's collar, 1 above the ground, gives grade
// intervals at the same place: 1 higher in a table measured from the ground.
TEST_P(LogComputationBatchTest, RowsWrittenToATableMeasuredOtherwiseKeepTheirPlace) {
  const std::string script =
      std::string(Logs_Project_Lines) + "DEFINE: GAMMA2GRADE GAMMA_TRACK " + std::to_string(gamma) +
      "\nDEFINE: GAMMA2GRADE IDATA_GRADE_TRACK " + std::to_string(grade_intervals) +
      "\nDEFINE: GAMMA2GRADE OUTPUT_AS_IDATA Yes\nDEFINE: GAMMA2GRADE SAMPLE_INTERVAL 0.5\n"
      "DEFINE: GAMMA2GRADE UNIVERSAL_CONSTANTS Yes\nEXECUTE: gamma2grade\n";
  const std::string b1_intervals = "SELECT [Depth1], [Depth2] FROM [Interval] WHERE [IntervalTypeId] = " +
                                   std::to_string(grade_intervals) + " AND [BhId] = " + std::to_string(p.B1) +
                                   " ORDER BY [Depth1]";
  run(std::string("SQL:\nINSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value]) VALUES (") +
      std::to_string(gamma) + ", " + std::to_string(p.B1) + ", 2, 100), (" + std::to_string(gamma) + ", " +
      std::to_string(p.B1) + ", 2.5, 100)\nSQL-END:\n" + from_collar("Point") + script);
  ASSERT_EQ(exit_code, 0) << errors;
  expect_rows(numbers(b1_intervals), {{0.75, 1.25}, {1.25, 1.75}}, "intervals from the ground");
  // Both tables measured from the collar: the depths stay as they are.
  run(from_collar("Interval") + script);
  ASSERT_EQ(exit_code, 0) << errors;
  expect_rows(numbers(b1_intervals), {{1.75, 2.25}, {2.25, 2.75}}, "intervals from the collar");
}

TEST_P(LogComputationBatchTest, TrackChecksStopTheCommandBeforeAnyBoreholeIsTouched) {
  // The same track for input and output, and settings left naming a track
  // the project no longer has (a script's DEFINE line would refuse it).
  const std::string same = std::to_string(raw);
  const std::pair<std::string, std::string> cases[] = {
      {"DEFINE: PDATA_LOGARITHM INPUT_TRACK " + same + "\nDEFINE: PDATA_LOGARITHM OUTPUT_TRACK " + same + "\n", ""},
      {"", "INPUT_TRACK=999\r\nOUTPUT_TRACK=" + std::to_string(out) + "\r\n"},
      {"", "INPUT_TRACK=" + same + "\r\nOUTPUT_TRACK=999\r\n"}};
  for (const auto& [tracks, stored] : cases) {
    std::map<std::string, std::string> settings;
    if (!stored.empty()) settings["PDATA_LOGARITHM"] = stored;
    run(std::string(Logs_Project_Lines) + tracks + "EXECUTE: pdata_logarithm\n", settings);
    EXPECT_NE(exit_code, 0) << tracks << stored;
    expect_rows(points_of(out), {{50, 1}}, tracks + stored);
    EXPECT_EQ(points_of(raw).size(), 6u) << tracks << stored;
  }
}

TEST_P(LogComputationBatchTest, RandomValuesStayInTheirRangeAndPositiveOnlyClipsAtZero) {
  const std::string base = std::string(Logs_Project_Lines) + "DEFINE: PDATA_ADD_RANDOM INPUT_TRACK " +
                           std::to_string(raw) + "\nDEFINE: PDATA_ADD_RANDOM OUTPUT_TRACK " + std::to_string(out) +
                           "\n";
  // The range is taken from min to min + |max - min|, whichever way round.
  run(base + "DEFINE: PDATA_ADD_RANDOM MIN 3\nDEFINE: PDATA_ADD_RANDOM MAX 1\nEXECUTE: pdata_add_random\n");
  ASSERT_EQ(exit_code, 0) << errors;
  const std::vector<std::vector<double>> input = points_of(raw), output = points_of(out);
  ASSERT_EQ(output.size(), input.size());
  bool varied = false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    EXPECT_DOUBLE_EQ(output[i][0], input[i][0]);
    const double r = output[i][1] - input[i][1];
    EXPECT_GE(r, 3 - 1e-9) << i;
    EXPECT_LT(r, 5 + 1e-9) << i;
    varied |= std::fabs(r - (output[0][1] - input[0][1])) > 1e-9;
  }
  EXPECT_TRUE(varied) << "every sample got the same offset";

  run(base + "DEFINE: PDATA_ADD_RANDOM MIN -100\nDEFINE: PDATA_ADD_RANDOM MAX -50\n"
             "DEFINE: PDATA_ADD_RANDOM POSITIVE_ONLY Yes\nEXECUTE: pdata_add_random\n");
  ASSERT_EQ(exit_code, 0) << errors;
  for (const auto& row : points_of(out)) EXPECT_EQ(row[1], 0) << row[0];
}

std::vector<std::string> text_lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Grade samples (0-1: 3.0), (1-2: 0.1), (2-3: 2.5) in S-1, minimum grade 1:
// with 2 of waste allowed one zone 0-3 whose averages include the waste;
// with 0.5 two zones. Beside them, grade tracks with stretches no sample
// covers, and a P-data grade log in B-1, whose collar stands 1 above its
// ground at 50.
class GTCompositingBatchTest : public LogComputationBatchTest {
 protected:
  int grade = 0, thickness = 0, average = 0, gapped = 0, logged = 0, cased = 0;
  void add_rows() override {
    LogComputationBatchTest::add_rows();
    grade = add_type("IntervalType", "Grade");
    thickness = add_type("IntervalType", "GT Thickness");
    average = add_type("IntervalType", "GT Average");
    gapped = add_type("IntervalType", "Gapped Grade");
    logged = add_type("PointType", "Logged Grade");
    cased = add_type("PointType", "Cased Grade");
    add_interval(grade, s.S1, 0, 1, 3.0);
    add_interval(grade, s.S1, 1, 2, 0.1);
    add_interval(grade, s.S1, 2, 3, 2.5);
    // A row of an earlier run, which a run replaces.
    add_interval(thickness, s.S1, 40, 50, 7);
    // I-data: ore 0-1, waste 1-1.5, nothing 1.5-2, ore 2-3.
    for (const auto& [top, bottom, value] : {std::tuple{0.0, 1.0, 3.0}, {1.0, 1.5, 0.1}, {2.0, 3.0, 2.5}})
      add_interval(gapped, s.S1, top, bottom, value);
    // P-data on the 1 m lattice with a null at 1.5: ore 0-1, nothing 1-2, ore 2-3.
    add_point(logged, s.S1, 0.5, 3.0);
    add_point(logged, s.S1, 2.5, 2.5);
    db.Execute("INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value]) VALUES (" + std::to_string(logged) +
               ", " + std::to_string(s.S1) + ", 1.5, NULL)");
    // Ore at 1, 2 and 3 (samples 0.5-1.5, 1.5-2.5, 2.5-3.5) in B-1.
    for (const double z : {1.0, 2.0, 3.0}) add_point(cased, p.B1, z, 5);
  }
  std::string script(double waste) {
    return std::string(Logs_Project_Lines) + "DEFINE: IDATA_GT_COMPOSITE INTRACK " + std::to_string(grade) +
           "\nDEFINE: GT_COMPOSITE MINIMUM_GRADE 1\nDEFINE: GT_COMPOSITE MAXIMUM_WASTE_THICKNESS " +
           std::to_string(waste) +
           "\nDEFINE: GT_COMPOSITE OUTPUT_TO_CSV Yes\nDEFINE: GT_COMPOSITE CSV_FILE_NAME GT.csv\n"
           "DEFINE: GT_COMPOSITE CSV_REPORT_TITLE GT Test\nDEFINE: GT_COMPOSITE OUTPUT_TO_IDATA Yes\n"
           "DEFINE: GT_COMPOSITE SAVE_THICKNESS Yes\nDEFINE: GT_COMPOSITE THICKNESS_TRACK " +
           std::to_string(thickness) + "\nDEFINE: GT_COMPOSITE SAVE_AVERAGE_GRADE Yes\n" +
           "DEFINE: GT_COMPOSITE AVERAGE_GRADE_TRACK " + std::to_string(average) +
           "\nDEFINE: GT_COMPOSITE OUTPUT_TO_XYZ_FILE Yes\nDEFINE: GT_COMPOSITE XYZ_FILE_NAME GT.xyz\n"
           "DEFINE: GT_COMPOSITE Z_DECIMALS 2\nEXECUTE: idata_gt_composite\n";
  }
  // Only the thickness track, from an I-data or P-data grade track.
  std::string zone_script(bool idata, int track, double waste, const std::string& more = "") {
    return std::string(Logs_Project_Lines) + "DEFINE: " + (idata ? "IDATA" : "PDATA") + "_GT_COMPOSITE INTRACK " +
           std::to_string(track) +
           "\nDEFINE: PDATA_GT_COMPOSITE SAMPLE_SPACING 1\nDEFINE: GT_COMPOSITE MINIMUM_GRADE 1\n"
           "DEFINE: GT_COMPOSITE MAXIMUM_WASTE_THICKNESS " + std::to_string(waste) +
           "\nDEFINE: GT_COMPOSITE OUTPUT_TO_IDATA Yes\nDEFINE: GT_COMPOSITE SAVE_THICKNESS Yes\n"
           "DEFINE: GT_COMPOSITE THICKNESS_TRACK " + std::to_string(thickness) + "\n" + more +
           (idata ? "EXECUTE: idata_gt_composite\n" : "EXECUTE: pdata_gt_composite\n");
  }
};

TEST_P(GTCompositingBatchTest, ZonesTakeTheirWasteAsAllowedIntoReportTracksAndTotals) {
  run(script(2));
  ASSERT_EQ(exit_code, 0) << errors;
  const std::vector<std::string> csv = text_lines(site / "GT.csv");
  EXPECT_EQ(csv, (std::vector<std::string>{
                     "\"GT Test\"", "", "\"Minimum Acceptable Grade = 1.0\"",
                     "\"Maximum Acceptable Waste Thickness =  2.0\"", "\"Depth Filtering = False\"",
                     "\"Elevation_Filtering = False\"", "",
                     "\"Borehole ID\",\"Intercept Top\",\"Intercept Bottom\",\"Thickness\",\"Sum GT Product\","
                     "\"AVG Grade\",\"AVG GT Product\",\"Max Grade\",\"Min Grade\",\"Max Grade Depth\"",
                     "\"S-1\",\"0.0\",\"3.0\",\"3.0\",\"5.6\",\"1.8666666667\",\"1.8666666667\",\"3.0\","
                     "\"0.1\",\"0.0\"",
                     "\"\",\"\",\"Totals:\",\"3.0\",\"5.6\",\"\",\"\",\"\",\"\",\"\","}));
  expect_rows(intervals_of(thickness), {{0, 3, 3}}, "thickness");
  expect_rows(intervals_of(average), {{0, 3, 5.6 / 3}}, "average grade");
  // One line per enabled borehole; S-1 with its total, the others 0.
  const std::vector<std::string> xyz = text_lines(site / "GT.xyz");
  EXPECT_EQ(xyz.size(), 6u);
  EXPECT_NE(std::find(xyz.begin(), xyz.end(), "50.00\t50.00\t5.60"), xyz.end());
  EXPECT_NE(std::find(xyz.begin(), xyz.end(), "350.00\t50.00\t0.00"), xyz.end());

  run(script(0.5));
  ASSERT_EQ(exit_code, 0) << errors;
  expect_rows(intervals_of(thickness), {{0, 1, 1}, {2, 3, 1}}, "two zones");
  expect_rows(intervals_of(average), {{0, 1, 3}, {2, 3, 2.5}}, "two zones");
}

// A report that cannot be created stops the command before any borehole's
// tracks are replaced, and an earlier report of that name stays as it was.
TEST_P(GTCompositingBatchTest, AReportThatCannotBeCreatedStopsTheRunBeforeAnyTrackIsReplaced) {
  {
    std::ofstream earlier(site / "GT.xyz", std::ios::binary);
    earlier << "earlier\r\n";
  }
  const std::string missing = (site / "missing_folder" / "GT.out").string();
  for (const char* file : {"GT.csv", "GT.xyz"}) {
    std::string lines = script(2);
    lines.replace(lines.find(file), std::string(file).size(), missing);
    run(lines);
    EXPECT_EQ(exit_code, 1) << file;
    EXPECT_NE(errors.find("File Name = \"" + missing + "\""), std::string::npos) << file << ": " << errors;
    expect_rows(intervals_of(thickness), {{40, 50, 7}}, file);
    EXPECT_TRUE(intervals_of(average).empty()) << file;
    EXPECT_EQ(text_lines(site / "GT.xyz"), std::vector<std::string>{"earlier"}) << file;
    EXPECT_FALSE(std::filesystem::exists(site / "GT.csv")) << file;
  }
}

// A stretch without samples inside a zone is waste thickness: it does not
// make two intercepts one thick zone when the waste allowed is less.
TEST_P(GTCompositingBatchTest, AStretchWithoutSamplesCountsAsWasteThickness) {
  struct {
    bool idata;
    double waste;
    std::vector<std::vector<double>> zones;
  } const cases[] = {{true, 0.6, {{0, 1, 1}, {2, 3, 1}}},   // 0.5 of waste and 0.5 of gap
                     {true, 1.0, {{0, 3, 3}}},
                     {false, 0.5, {{0, 1, 1}, {2, 3, 1}}},  // the null's metre
                     {false, 1.0, {{0, 3, 3}}}};
  for (const auto& c : cases) {
    run(zone_script(c.idata, c.idata ? gapped : logged, c.waste));
    ASSERT_EQ(exit_code, 0) << errors;
    expect_rows(intervals_of(thickness), c.zones,
                std::string(c.idata ? "I-data" : "P-data") + ", waste " + std::to_string(c.waste));
  }
}

// Elevation filtering takes a sample's elevation from where its depths are
// measured: the ground, or the collar when the table's depths start there.
TEST_P(GTCompositingBatchTest, ElevationFilteringMeasuresDepthsFromTheCollarWhenTheTableDoes) {
  const std::string window =
      "DEFINE: GT_COMPOSITE ELEVATION_FILTERING Yes\nDEFINE: GT_COMPOSITE MINIMUM_ELEVATION 47.4\n"
      "DEFINE: GT_COMPOSITE MAXIMUM_ELEVATION 49.6\n";
  // From the ground at 50 the samples 0.5-1.5 and 1.5-2.5 lie in 47.4-49.6.
  run(zone_script(false, cased, 0, window));
  ASSERT_EQ(exit_code, 0) << errors;
  expect_rows(intervals_of(thickness), {{0.5, 2.5, 2}}, "from the ground");
  // From the collar at 51 they are 1.5-2.5 and 2.5-3.5 (the zone's
  // interval measured from the collar as well).
  run(zone_script(false, cased, 0, from_collar("Point") + from_collar("Interval") + window));
  ASSERT_EQ(exit_code, 0) << errors;
  expect_rows(intervals_of(thickness), {{1.5, 3.5, 2}}, "from the collar");
}

INSTANTIATE_TEST_SUITE_P(SQLite, GTCompositingBatchTest, ::testing::Values(TDbProvider::SQLite));
INSTANTIATE_TEST_SUITE_P(SQLite, LogComputationBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test

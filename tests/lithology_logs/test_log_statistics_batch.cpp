/*
 * Runs the statistics command through a batch script and compares the text report with figures
 * computed here from the same database rows. The test first collects the enabled samples, then
 * runs the script, reads the report into lines and finds each figure by the label its line starts
 * with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "lithology_logs/batch_project.h"

namespace ov_test {
namespace {

using LogStatisticsBatchTest = LogsBatchTest;

// The number at the end of a report line ("   Mean ...... 1,234.5").
double value_of(const std::string& line) {
  // Without a space, find_last_of gives npos, and adding 1 wraps to 0, so the whole line is taken.
  std::string number = line.substr(line.find_last_of(' ') + 1);
  // std::stod stops at a comma, so "1,234.5" would otherwise read as 1.
  number.erase(std::remove(number.begin(), number.end(), ','), number.end());
  return std::stod(number);
}

TEST_P(LogStatisticsBatchTest, APDataReportStartsWithTheFilteringAndTitlesAndCountsEveryEnabledSample) {
  std::vector<double> values;
  for (const auto& row : numbers("SELECT P.[Value] FROM [Point] P INNER JOIN [Location] L ON L.[BhId] = P.[BhId] "
                                 "WHERE L.[Enabled] <> 0 AND P.[PointTypeId] = " + std::to_string(p.Temperature)))
    values.push_back(row[0]);
  ASSERT_EQ(values.size(), 18u);  // four S boreholes of four, and B-1's two
  run(std::string(Logs_Project_Lines) + "DEFINE: PDATA_STATS TRACK " + std::to_string(p.Temperature) +
      "\nDEFINE: PDATA_STATS PRIMARY_TITLE Site Survey\nDEFINE: PDATA_STATS SECONDARY_TITLE\n"
      "DEFINE: GENERAL REPORT_OUTPUT Stats.txt\nEXECUTE: pdata_stats\n");
  ASSERT_EQ(exit_code, 0) << errors;
  std::ifstream in(site / "Stats.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Drops the carriage return of a CRLF line ending, which would make the exact comparisons
    // below fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Filtering:");
  // The one title given, an empty line, then the statistics.
  const auto title = std::find(lines.begin(), lines.end(), "Univariate Statistics:");
  ASSERT_NE(title, lines.end());
  // Makes sure the two lines before the heading exist before they are read.
  ASSERT_GE(title - lines.begin(), 2);
  EXPECT_EQ(*(title - 1), "");
  EXPECT_EQ(*(title - 2), "Site Survey");
  auto line = [&](const std::string& label) {
    return *std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(label, 0) == 0; });
  };
  // The 0.0 start value keeps the sum in double; an integer 0 would truncate at each step.
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
  EXPECT_EQ(value_of(line("   Population (Non-Null)")), 18);
  EXPECT_EQ(value_of(line("   Minimum Value")), *std::min_element(values.begin(), values.end()));
  EXPECT_EQ(value_of(line("   Maximum Value")), *std::max_element(values.begin(), values.end()));
  // The tolerance leaves room for a mean printed with few decimals.
  EXPECT_NEAR(value_of(line("   Mean ")), mean, 0.01);
  EXPECT_NEAR(value_of(line("   Sum ")), std::accumulate(values.begin(), values.end(), 0.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(SQLite, LogStatisticsBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test

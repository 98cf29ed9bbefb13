/*
 * Runs the histogram commands in batch scripts and checks the drawn columns against counts made
 * separately from the project database. For each command the test queries the samples of the
 * enabled boreholes, runs a script with a fixed bin width, reads the chart back through columns_of
 * and compares it bin by bin. It then reads the settings file to see that the general value filter
 * is still on. A second test covers a track with no samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lithology_logs/batch_project.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"

namespace ov_test {
namespace {

// The extent of one polygon in chart units. The height is the largest y, not a difference, so it
// measures the column only when its base lies at zero.
struct TColumn {
  double left, right, height;
};

// The columns of a histogram chart: its filled polygons, left to right.
std::vector<TColumn> columns_of(S2D_Object& chart) {
  std::vector<TColumn> columns;
  for (const TSCBase* item : chart.Items()) {
    if (item->Kind() != TSCKind::Polyfill) continue;
    // The bounds start inside out, so the first vertex replaces all three.
    TColumn c{1E300, -1E300, -1E300};
    for (std::int32_t n = 0; n < item->Count(); ++n) {
      c.left = std::min(c.left, item->Vertices()[n].x);
      c.right = std::max(c.right, item->Vertices()[n].x);
      c.height = std::max(c.height, item->Vertices()[n].y);
    }
    columns.push_back(c);
  }
  // Sorting by left edge lets the test pair columns with bins whatever order the chart stores its
  // items in.
  std::sort(columns.begin(), columns.end(), [](const TColumn& a, const TColumn& b) { return a.left < b.left; });
  return columns;
}

// A grade track in the four S boreholes, so that an I-data histogram has
// intervals to count.
class TrackHistogramBatchTest : public LogsBatchTest {
 protected:
  // Type ids assigned by add_rows; the empty type gets no points.
  int grade = 0, empty = 0;
  void add_rows() override {
    empty = add_type("PointType", "Empty");
    grade = add_type("IntervalType", "Grade");
    const double values[4][3] = {{1.5, 2.5, 7}, {2.5, 3.5, 9.5}, {0.5, 2.5, 4}, {11, 12.5, 3}};
    const int holes[4] = {s.S1, s.S2, s.S3, s.S4};
    for (int h = 0; h < 4; ++h)
      for (int i = 0; i < 3; ++i) add_interval(grade, holes[h], 10.0 * i, 10.0 * i + 10, values[h][i]);
  }
};

// The case table is built inside the test because the grade id exists only once add_rows has run.
TEST_P(TrackHistogramBatchTest, ColumnsCountEverySampleOfTheTrackWhateverTheGeneralValueFilters) {
  struct {
    const char* command;
    const char* section;
    // The track as the script names it: by number or by name.
    std::string track;
    std::string values_sql;
    double bin_width;
  } const cases[] = {
      {"pdata_histogram", "PDATA_HISTOGRAM", std::to_string(p.Temperature),
       "SELECT P.[Value] FROM [Point] P INNER JOIN [Location] L ON L.[BhId] = P.[BhId] WHERE L.[Enabled] <> 0 AND "
       "P.[PointTypeId] = " + std::to_string(p.Temperature),
       10},
      {"idata_histogram", "IDATA_HISTOGRAM", "grade",
       "SELECT I.[Value] FROM [Interval] I INNER JOIN [Location] L ON L.[BhId] = I.[BhId] WHERE L.[Enabled] <> 0 "
       "AND I.[IntervalTypeId] = " + std::to_string(grade),
       2},
      {"tdata_histogram", "TDATA_HISTOGRAM", "Level",
       "SELECT T.[Value] FROM [TmInterval] T INNER JOIN [Location] L ON L.[BhId] = T.[BhId] WHERE L.[Enabled] <> 0 "
       "AND T.[TmIntervalTypeId] = " + std::to_string(p.Level),
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::vector<double> values;
    for (const auto& row : numbers(c.values_sql)) values.push_back(row[0]);
    // The extremes below are dereferenced, so an empty query result has to stop the test here.
    ASSERT_GE(values.size(), 2u);
    // The general minimum filter would drop every value below 8; the
    // track's histogram leaves it aside and keeps it as the user set it.
    const std::string w = std::to_string(c.bin_width);
    run(std::string(Logs_Project_Lines) + "DEFINE: " + c.section + " TRACK " + c.track + "\n" +
        "DEFINE: UNIVARIATE MIN_FILTER Yes\nDEFINE: UNIVARIATE MIN_FILTER_CUTOFF 8\n"
        "DEFINE: HISTOGRAM LOG_SCALE No\nDEFINE: HISTOGRAM LINEAR_AUTO_BINS No\n"
        "DEFINE: HISTOGRAM LINEAR_BIN_WIDTH " + w + "\n" +
        "DEFINE: HISTOGRAM CONFIRM_RANGE No\nDEFINE: HISTOGRAM FIXED_SIZE_RATIO No\n"
        "DEFINE: HISTOGRAM PLOT_PERCENTAGES No\nDEFINE: HISTOGRAM AUTO_Y_SCALE Yes\n"
        "DEFINE: GENERAL 2D_OUTPUT Hist.Ov2D\n"
        "EXECUTE: " + c.command + "\n");
    ASSERT_EQ(exit_code, 0) << errors;

    // The axis runs from the minimum snapped down to a multiple of the width
    // to the first multiple above minimum + n widths; bins are half open.
    const double lo = *std::min_element(values.begin(), values.end());
    const double hi = *std::max_element(values.begin(), values.end());
    const double lower = std::floor(lo / c.bin_width) * c.bin_width;
    // For the grades, lo 0.5 and hi 12.5 with width 2 give lower 0 and 0.5 + 7 * 2 = 14.5, which
    // rounds up to an upper of 16: eight bins, the last one empty.
    const double upper = std::ceil((lo + (std::trunc((hi - lo) / c.bin_width) + 1) * c.bin_width) / c.bin_width) *
                         c.bin_width;
    std::vector<double> counts;
    // The small margin keeps rounding in the repeated addition from adding a bin at the upper end.
    for (double b = lower; b < upper - 1e-9; b += c.bin_width)
      counts.push_back(static_cast<double>(
          std::count_if(values.begin(), values.end(), [&](double v) { return v >= b && v < b + c.bin_width; })));
    const double tallest = *std::max_element(counts.begin(), counts.end());

    S2D_Object chart(scUnknown, false, (site / "Hist.Ov2D").string());
    const std::vector<TColumn> columns = columns_of(chart);
    // Empty bins draw no polygon. This has to be fatal, since the loop below indexes the columns
    // by the number of filled bins.
    ASSERT_EQ(columns.size(),
              static_cast<std::size_t>(std::count_if(counts.begin(), counts.end(), [](double n) { return n > 0; })));
    std::size_t next = 0;
    double counted = 0;
    for (std::size_t b = 0; b < counts.size(); ++b) {
      if (counts[b] == 0) continue;
      const TColumn& column = columns[next++];
      EXPECT_NEAR(column.left, lower + c.bin_width * b, 1e-9) << "bin " << b;
      EXPECT_NEAR(column.right, lower + c.bin_width * (b + 1), 1e-9) << "bin " << b;
      // The tallest column is half as high as the axis is long. For the grades that is 8 for the
      // five values in 2 to 4, and 2 / 5 * 8 = 3.2 for the two values below 2.
      EXPECT_NEAR(column.height, counts[b] / tallest * 0.5 * (upper - lower), 1e-9) << "bin " << b;
      counted += counts[b];
    }
    // Equality shows that the half-open bins hold each sample exactly once, the maximum included.
    EXPECT_EQ(counted, static_cast<double>(values.size()));

    std::ifstream ini(site / "System" / "Menus.Ini");
    std::stringstream text;
    text << ini.rdbuf();
    const std::string settings = text.str();
    const std::size_t section = settings.find("[UNIVARIATE]");
    ASSERT_NE(section, std::string::npos);
    // The section ends at the next bracket; if it is the last one, the oversized length makes
    // substr stop at the end of the text.
    const std::string univariate = settings.substr(section, settings.find('[', section + 1) - section);
    // The equals sign keeps the MIN_FILTER_CUTOFF key from matching.
    EXPECT_NE(univariate.find("MIN_FILTER=1"), std::string::npos) << univariate;
  }
}

TEST_P(TrackHistogramBatchTest, ATrackWithoutSamplesDrawsNoHistogram) {
  run(std::string(Logs_Project_Lines) + "DEFINE: PDATA_HISTOGRAM TRACK " + std::to_string(empty) + "\n" +
      "DEFINE: GENERAL 2D_OUTPUT Empty.Ov2D\nEXECUTE: pdata_histogram\n");
  EXPECT_FALSE(std::filesystem::exists(site / "Empty.Ov2D")) << errors;
  EXPECT_NE(errors.find("Zero points extracted."), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(SQLite, TrackHistogramBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test

/*
 * The histogram code is checked in two ways: the range check is called directly, and the histogram
 * and multihist commands are run from batch scripts whose saved plots are read back. The fixture
 * writes a datasheet from sample_values(), and run() wraps a test's options in a common script.
 * Tests then recover the bins from the plot's filled polygons with columns_of() and compare them
 * with numpy results or with positions worked out in place. This relies on sample_values()
 * returning the same list on each call, since tests compute it again instead of reading the sheet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "diagrams/histogram.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"

namespace {

namespace fs = std::filesystem;

// Skewed positive values over three and a half decades.
std::vector<double> sample_values() {
  std::vector<double> values;
  // The exponent climbs by 0.18 a step while the sine makes neighbours rise and fall, so the list
  // is not sorted. The first value is exp(0.4) = 1.4918, rounded to 1.49, which is also the
  // smallest; the largest is about 5,900.
  for (int i = 0; i < 45; ++i) values.push_back(std::round(std::exp(0.4 + 0.18 * i + 0.6 * std::sin(i * 1.3)) * 100) / 100);
  return values;
}

std::string numbers_text(const std::vector<double>& values) {
  std::ostringstream out;
  // Seventeen significant digits carry a double through text unchanged, so numpy bins exactly the
  // values the test holds.
  out.precision(17);
  for (double v : values) out << v << ' ';
  return out.str();
}

// Plot coordinates, not data values; height is the y of the top edge, which equals the column's
// height because the axis lies at y = 0.
struct column_shape {
  double left, right, height;
};

// The columns of a histogram: the filled polygons, left to right.
std::vector<column_shape> columns_of(const TGPrime& plot) {
  std::vector<column_shape> columns;
  for (const TSCBase* item : plot.Items()) {
    if (item->Kind() != TSCKind::Polyfill) continue;
    // Start values beyond any plot coordinate, so the first vertex replaces all three. The result
    // is the bounding box, whatever the order of the vertices.
    double left = 1E300, right = -1E300, top = -1E300;
    for (std::int32_t n = 0; n < item->Count(); ++n) {
      left = std::min(left, item->Vertices()[n].x);
      right = std::max(right, item->Vertices()[n].x);
      top = std::max(top, item->Vertices()[n].y);
    }
    columns.push_back({left, right, top});
  }
  // Tests pair columns with bins by position, so the order in which the plot stores its polygons
  // must not matter.
  std::sort(columns.begin(), columns.end(), [](const column_shape& a, const column_shape& b) { return a.left < b.left; });
  return columns;
}

// A number written with thousands separators.
double grouped_number(std::string text) {
  // std::stod stops at the first character it cannot use, so "1,234.5" would read as 1 if the
  // commas stayed. Text without a number makes it throw, which fails the test.
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return std::stod(text);
}

TEST(HistogramRange, the_range_dialog_accepts_only_usable_ranges) {
  const THistogramRange data{2.5, 47.5, 5};
  // An accepted range covers the data and holds a whole number of bins. 2.5 to 47.5 is 45 / 5 = 9
  // bins, while 0 to 50 in steps of 3 gives 16.67. The third row starts 0.0000005 above the data
  // and still passes, so the cover test has some tolerance. The fourth is 44.999999 wide, or
  // 8.9999998 bins, and is refused for its bin size. 5 to 50 and 0 to 40 each cut off one end of
  // the data.
  struct row {
    THistogramRange entered;
    bool accepted;
    std::string problem;
  } rows[] = {
      {{0, 50, 5}, true, ""},
      {{2.5, 47.5, 5}, true, ""},
      {{2.5000005, 47.5000005, 5}, true, ""},
      {{2.5000005, 47.4999995, 5}, false, "bin size"},
      {{0, 50, 3}, false, "bin size"},
      {{0, 50, 0}, false, "bin size"},
      {{50, 50, 5}, false, "minimum"},
      {{60, 0, 5}, false, "minimum"},
      {{5, 50, 5}, false, "narrower"},
      {{0, 40, 5}, false, "narrower"},
  };
  for (const row& r : rows) {
    const THistogramRangeCheck check = Check_Histogram_Range(data, r.entered);
    EXPECT_EQ(check.accepted, r.accepted) << r.entered.minimum << " " << r.entered.maximum << " " << r.entered.bin_size;
    EXPECT_EQ(check.problem, r.problem) << r.entered.minimum << " " << r.entered.maximum;
  }
}

class HistogramCommandTest : public ::testing::Test {
 protected:
  // Must precede site, whose initialiser calls environment.root().
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    const std::vector<double> values = sample_values();
    std::vector<std::vector<double>> rows;
    // 7 and 45 share no factor, so (n * 7) % 45 visits each index once: Silver is Gold in another
    // order and divided by 10. In the scripts Gold is column 2 and Silver column 3.
    for (std::size_t n = 0; n < values.size(); ++n) rows.push_back({values[n], values[(n * 7) % values.size()] / 10});
    ov_test::Write_Datasheet(site / "Assays.ovDat", {"Gold", "Silver"}, rows);
  }

  // The options go in after the common settings and before EXECUTE, so a test can define a common
  // setting again, as the INPUT_COLUMN 7 case does. Each option line has to end in \r\n, or it
  // runs into the next one.
  ov_test::batch_run run(const std::string& command, const std::string& options) {
    std::ofstream(site / "Hist.ocl") << "DATASHEET: Assays.ovDat\r\nDEFINE: GENERAL 2D_OUTPUT Hist.Ov2D\r\n"
                                        "DEFINE: HISTOGRAM INPUT_COLUMN 2\r\nDEFINE: HISTOGRAM CONFIRM_RANGE No\r\n"
                                        "DEFINE: HISTOGRAM FIXED_SIZE_RATIO No\r\nDEFINE: HISTOGRAM PLOT_PERCENTAGES No\r\n"
                                     << options << "EXECUTE: " << command << "\r\n";
    return ov_test::Run_Batch_Script(site / "Hist.ocl");
  }
};

TEST_F(HistogramCommandTest, linear_columns_and_statistics_match_numpy) {
  const ov_test::batch_run result =
      run("histogram", "DEFINE: HISTOGRAM LOG_SCALE No\r\nDEFINE: HISTOGRAM LINEAR_AUTO_BINS No\r\n"
                       "DEFINE: HISTOGRAM LINEAR_BIN_WIDTH 5\r\nDEFINE: HISTOGRAM STATISTICAL_LEGEND Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Hist.Ov2D");
  ASSERT_NE(plot, nullptr);
  const std::vector<double> values = sample_values();
  // The axis runs from the minimum snapped down to a multiple of 5 to the
  // first multiple of 5 above the maximum; bins are half open.
  const std::vector<double> ref = ov_test::Numpy_Numbers(
      "v=np.array(sys.stdin.read().split(),float)\n"
      "lo=np.floor(v.min()/5)*5; n=np.trunc((v.max()-v.min())/5)+1; hi=np.ceil((v.min()+n*5)/5)*5\n"
      "h,e=np.histogram(v,bins=np.arange(lo,hi+2.5,5))\n"
      "print(len(v), v.min(), v.max(), v.mean(), v.std(ddof=1), v.sum(), lo, hi, len(h), *h)",
      numbers_text(values));
  // The script prints nine fixed numbers, indices 0 to 8, before the bin counts; this guards the
  // indexed reads below.
  ASSERT_GE(ref.size(), 9u);
  // Compared as text, so the count must be shown as plain "45" without decimals.
  EXPECT_EQ(ov_test::Table_Value(*plot, "Population"), "45");
  for (const auto& [label, value] : std::vector<std::pair<std::string, double>>{
           {"Minimum Value", ref[1]}, {"Maximum Value", ref[2]}, {"Mean", ref[3]},
           {"Standard Deviation", ref[4]}, {"Sum", ref[5]}})
    EXPECT_NEAR(grouped_number(ov_test::Table_Value(*plot, label)), value, 1E-5 + 1E-9 * std::fabs(value)) << label;

  // Each non-empty bin is one column; heights are counts on a common scale
  // that makes the tallest column half as high as the axis is long.
  const double lower = ref[6], upper = ref[7];
  const std::size_t bin_count = static_cast<std::size_t>(ref[8]);
  // The ninth number says how many counts follow; a mismatch would shift or cut the list copied
  // from index 9 on.
  ASSERT_EQ(ref.size(), 9u + bin_count);
  std::vector<double> counts(ref.begin() + 9, ref.end());
  const double tallest = *std::max_element(counts.begin(), counts.end());
  const std::vector<column_shape> columns = columns_of(*plot);
  // An empty bin draws no polygon, so only counts above 0 have a column.
  ASSERT_EQ(columns.size(),
            static_cast<std::size_t>(std::count_if(counts.begin(), counts.end(), [](double c) { return c > 0; })));
  std::size_t next = 0;
  for (std::size_t b = 0; b < bin_count; ++b) {
    // Skipped without advancing next, which keeps the sorted columns in step with the bins that
    // have values.
    if (counts[b] == 0) continue;
    const column_shape& c = columns[next++];
    EXPECT_NEAR(c.left, lower + 5.0 * b, 1E-9) << "bin " << b;
    EXPECT_NEAR(c.right, lower + 5.0 * (b + 1), 1E-9) << "bin " << b;
    // The tallest bin reaches half the axis length; a bin with half as many values reaches a
    // quarter of it.
    EXPECT_NEAR(c.height, counts[b] / tallest * 0.5 * (upper - lower), 1E-9) << "bin " << b;
  }
}

TEST_F(HistogramCommandTest, logarithmic_axis_ticks_fall_on_decades) {
  const ov_test::batch_run result =
      run("histogram", "DEFINE: HISTOGRAM LOG_SCALE Yes\r\nDEFINE: HISTOGRAM LOG_AUTOMATIC_BINS No\r\n"
                       "DEFINE: HISTOGRAM LOG_BIN_SIZE 10\r\nDEFINE: HISTOGRAM PLOT_X_AXIS_LABELS Yes\r\n"
                       "DEFINE: HISTOGRAM PLOT_STATISTICS No\r\nDEFINE: HISTOGRAM STATISTICAL_LEGEND No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Hist.Ov2D");
  ASSERT_NE(plot, nullptr);
  const std::vector<double> values = sample_values();
  // For this sample the limits are about 1.49 and 5,900, so the axis should run from 1 to 10,000,
  // which is 4 decades.
  const double lo = *std::min_element(values.begin(), values.end());
  const double hi = *std::max_element(values.begin(), values.end());
  // Value labels hang below the axis; the axis opens at the decade below the minimum and closes at the decade
  // above the maximum.
  const double lower = std::pow(10.0, std::trunc(std::log10(lo)) - (lo < 1 ? 1 : 0));
  // trunc rounds towards zero, which is down for values of 1 or more: log10(5900) = 3.77 gives 3,
  // and one more decade gives 10,000. Below 1 it rounds up, hence the extra step in the lower
  // limit: 0.05 has logarithm -1.3, which truncates to -1 and needs -2 to open at 0.01.
  const double upper = std::pow(10.0, std::trunc(std::log10(hi)) + 1);
  const int decades = static_cast<int>(std::lround(std::log10(upper / lower)));
  // The plot keeps the axis as long as its value range, 9,999 units here, although positions along
  // it are logarithmic.
  const double X = upper - lower;
  // Keyed by the label's text, with its x position as the value; text at or above the axis is
  // passed over.
  std::map<std::string, double> labels;
  for (const TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::Text && item->Vertices()[0].y < 0)
      labels[static_cast<const TScText*>(item)->fText] = item->Vertices()[0].x;
  for (int d = 0; d <= decades; ++d) {
    const double v = lower * std::pow(10.0, d);
    std::ostringstream text;
    if (v >= 1) {
      std::string digits = std::to_string(std::llround(v));
      // Works from the right, so a comma put in does not move the places still to come: "10000"
      // has 5 digits, gets one at index 2 and becomes "10,000". Up to three digits stay as they
      // are.
      for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
      text << digits;
    } else {
      text << v;
    }
    // Must come before the lookup below, because operator[] would add a missing label at position
    // 0, which is the right place for the first decade.
    ASSERT_TRUE(labels.count(text.str())) << "no label " << text.str();
    // Decades are evenly spaced: with four of them, 100 (d = 2) belongs in the middle of the axis,
    // at 4,999.5.
    EXPECT_NEAR(labels[text.str()], d * X / decades, 1E-6 * X) << text.str();
  }
  // Columns sit where their bin bounds fall on the logarithmic axis.
  for (const column_shape& c : columns_of(*plot)) {
    // Turns a plot position back into a data value, the inverse of the label formula: c.left = X /
    // 2 gives 1 * 10^2 = 100.
    const double from = lower * std::pow(10.0, c.left / X * decades);
    const double to = lower * std::pow(10.0, c.right / X * decades);
    // Bins are 10 wide in data values, so they look narrower towards the right. The tolerance
    // grows with the value because a small error in position becomes a relative error after the
    // power.
    EXPECT_NEAR(to - from, 10, 1E-6 * to);
    // Bin bounds count from the axis start: 1, 11, 21 and so on. std::remainder gives the signed
    // distance to the nearest multiple, so a bound a hair too low yields a tiny negative number,
    // where fmod would yield nearly 10.
    EXPECT_NEAR(std::remainder(from - lower, 10), 0, 1E-6 * to);
  }
}

TEST_F(HistogramCommandTest, decimal_values_on_bin_edges_count_once_in_the_bin_they_start) {
  // Tenths binned by a tenth: L + k w in binary lands a hair above or below
  // the decimal edge, and neither may drop a value or move it down a bin.
  // np.histogram on integer tenths gives the decimal answer.
  const std::vector<double> tenths = {1, 2, 3, 3, 4, 5, 7, 7, 9, 10};
  std::vector<std::vector<double>> rows;
  for (double t : tenths) rows.push_back({t / 10});
  ov_test::Write_Datasheet(site / "Tenths.ovDat", {"Grade"}, rows);
  std::ofstream(site / "Tenths.ocl") << "DATASHEET: Tenths.ovDat\r\nDEFINE: GENERAL 2D_OUTPUT Tenths.Ov2D\r\n"
                                        "DEFINE: HISTOGRAM INPUT_COLUMN 2\r\nDEFINE: HISTOGRAM CONFIRM_RANGE No\r\n"
                                        "DEFINE: HISTOGRAM FIXED_SIZE_RATIO No\r\nDEFINE: HISTOGRAM PLOT_PERCENTAGES No\r\n"
                                        "DEFINE: HISTOGRAM LOG_SCALE No\r\nDEFINE: HISTOGRAM LINEAR_AUTO_BINS No\r\n"
                                        "DEFINE: HISTOGRAM LINEAR_BIN_WIDTH 0.1\r\nDEFINE: HISTOGRAM STATISTICAL_LEGEND No\r\n"
                                        "EXECUTE: histogram\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Tenths.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Tenths.Ov2D");
  ASSERT_NE(plot, nullptr);
  // The edges are the integers 1 to 11, which makes ten bins. Numpy closes its last bin on both
  // sides, but no value is 11, so that does not alter a count.
  const std::vector<double> ref = ov_test::Numpy_Numbers(
      "v=np.array(sys.stdin.read().split(),float)\n"
      "h,e=np.histogram(v,bins=np.arange(1,12))\n"
      "print(*h)",
      numbers_text(tenths));
  ASSERT_EQ(ref.size(), 10u);
  const double tallest = *std::max_element(ref.begin(), ref.end());
  // Keyed by the left edge in whole tenths; rounding removes the binary noise, so an edge at
  // 0.30000000000000004 is found under 3.
  std::map<long, double> heights;
  for (const column_shape& c : columns_of(*plot)) {
    EXPECT_NEAR(c.right - c.left, 0.1, 1E-9);
    heights[std::lround(c.left * 10)] = c.height;
  }
  double counted = 0;
  for (std::size_t b = 0; b < ref.size(); ++b) {
    const long tenth = static_cast<long>(b) + 1;
    // 1.0 is the axis length, from 0.1 to 1.1. With a tallest bin of 2, one value stands 0.25 high
    // and two values 0.5.
    const double expected = ref[b] / tallest * 0.5 * 1.0;
    // A bin without a column counts as height 0. The count() test also keeps the lookup from
    // adding an entry, which the next line would take for a drawn column.
    EXPECT_NEAR(heights.count(tenth) ? heights[tenth] : 0.0, expected, 1E-9) << "bin from " << tenth << " tenths";
    // Turns a height back into a number of values: 0.25 / (0.5 / 2) = 1. The sum must come to all
    // ten, so a dropped or doubled value shows up.
    if (heights.count(tenth)) counted += heights[tenth] / (0.5 / tallest);
  }
  EXPECT_NEAR(counted, static_cast<double>(tenths.size()), 1E-9);
}

// Automatic bins are a tenth of the sample standard deviation wide, as the
// histogram's definition sets them (no Sturges or Freedman-Diaconis rule):
// 15 values from 1.1 to 4.0 get bins of about 0.095, and every value falls
// in one bin from the minimum, snapped down to a multiple of the width.
TEST_F(HistogramCommandTest, automatic_bins_are_a_tenth_of_the_standard_deviation_wide) {
  const std::vector<double> values = {1.1, 1.3, 1.6, 1.8, 2.0, 2.2, 2.5, 2.7, 2.9, 3.1, 3.3, 3.5, 3.7, 3.9, 4.0};
  std::vector<std::vector<double>> rows;
  for (double v : values) rows.push_back({v});
  ov_test::Write_Datasheet(site / "Fifteen.ovDat", {"Grade"}, rows);
  // LINEAR_BIN_WIDTH 1 is set on purpose beside LINEAR_AUTO_BINS Yes: columns 1 wide would mean
  // that the fixed width had been used.
  std::ofstream(site / "Fifteen.ocl") << "DATASHEET: Fifteen.ovDat\r\nDEFINE: GENERAL 2D_OUTPUT Fifteen.Ov2D\r\n"
                                         "DEFINE: HISTOGRAM INPUT_COLUMN 2\r\nDEFINE: HISTOGRAM CONFIRM_RANGE No\r\n"
                                         "DEFINE: HISTOGRAM FIXED_SIZE_RATIO No\r\n"
                                         "DEFINE: HISTOGRAM PLOT_PERCENTAGES No\r\nDEFINE: HISTOGRAM LOG_SCALE No\r\n"
                                         "DEFINE: HISTOGRAM LINEAR_AUTO_BINS Yes\r\n"
                                         "DEFINE: HISTOGRAM LINEAR_BIN_WIDTH 1\r\n"
                                         "DEFINE: HISTOGRAM STATISTICAL_LEGEND No\r\nEXECUTE: histogram\r\n";
  const ov_test::batch_run result = ov_test::Run_Batch_Script(site / "Fifteen.ocl");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Fifteen.Ov2D");
  ASSERT_NE(plot, nullptr);
  // Returns the width and the number of distinct bins that hold a value. The 1E-9 added before
  // floor keeps a value lying on an edge in the bin it starts, despite rounding.
  const std::vector<double> ref = ov_test::Numpy_Numbers(
      "v=np.array(sys.stdin.read().split(),float)\n"
      "w=v.std(ddof=1)/10\n"
      "lo=np.floor(v.min()/w)*w\n"
      "print(w, len(np.unique(np.floor((v-lo)/w+1e-9))))",
      numbers_text(values));
  ASSERT_EQ(ref.size(), 2u);
  const double width = ref[0];
  // Checks the reference itself, so that a wrong numpy result cannot agree with a wrong plot.
  EXPECT_NEAR(width, 0.0949, 0.0001);
  const std::vector<column_shape> columns = columns_of(*plot);
  EXPECT_EQ(columns.size(), static_cast<std::size_t>(ref[1]));
  for (const column_shape& c : columns) {
    EXPECT_NEAR(c.right - c.left, width, 1E-9);
    // Left edges are whole multiples of the width. The minimum 1.1 is 11.59 widths, so the first
    // column starts at 11 widths, about 1.044.
    const double steps = c.left / width;
    EXPECT_NEAR(steps, std::round(steps), 1E-6);
  }
}

TEST_F(HistogramCommandTest, refused_settings_leave_no_diagram) {
  // Each row reaches a different refusal: a bin width of 0, two equal filter cutoffs (the minimum
  // must be strictly smaller), and a column in which the sheet has no data.
  struct row {
    std::string options, message;
  } rows[] = {
      {"DEFINE: HISTOGRAM LOG_SCALE No\r\nDEFINE: HISTOGRAM LINEAR_AUTO_BINS No\r\n"
       "DEFINE: HISTOGRAM LINEAR_BIN_WIDTH 0\r\n",
       "The bin width must be greater than 0."},
      {"DEFINE: HISTOGRAM LINEAR_AUTO_BINS Yes\r\nDEFINE: UNIVARIATE MIN_FILTER Yes\r\n"
       "DEFINE: UNIVARIATE MAX_FILTER Yes\r\nDEFINE: UNIVARIATE MIN_FILTER_CUTOFF 10\r\n"
       "DEFINE: UNIVARIATE MAX_FILTER_CUTOFF 10\r\n",
       "The minimum filter value must be smaller than the maximum filter value."},
      {"DEFINE: HISTOGRAM INPUT_COLUMN 7\r\n", "Not enough readable data has been found."},
  };
  for (const row& r : rows) {
    // All rows write to the same output name, so the file is removed first; the check below then
    // speaks for this run alone.
    fs::remove(site / "Hist.Ov2D");
    const ov_test::batch_run result = run("histogram", r.options);
    EXPECT_NE(result.errors.find(r.message), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(site / "Hist.Ov2D")) << r.message;
  }
}

TEST_F(HistogramCommandTest, multiple_histograms_fill_their_cells_in_rows) {
  const ov_test::batch_run result =
      run("multihist", "DEFINE: MULTIHIST STARTING_COLUMN 2\r\nDEFINE: MULTIHIST ENDING_COLUMN 3\r\n"
                       "DEFINE: MULTIHIST DIAGRAMS_PER_ROW 1\r\nDEFINE: MULTIHIST WIDTH_HEIGHT_RATIO 2\r\n"
                       "DEFINE: MULTIHIST X_SPACING 10\r\nDEFINE: MULTIHIST Y_SPACING 20\r\n"
                       "DEFINE: HISTOGRAM LOG_SCALE No\r\nDEFINE: HISTOGRAM LINEAR_AUTO_BINS Yes\r\n"
                       "DEFINE: HISTOGRAM STATISTICAL_LEGEND No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Hist.Ov2D");
  ASSERT_NE(plot, nullptr);
  // Cells of 200 x 100, one per row, the second 20 below the first; each
  // histogram is scaled into its cell and titled with its column.
  const std::vector<column_shape> columns = columns_of(*plot);
  ASSERT_FALSE(columns.empty());
  // A column is assigned by its first vertex: -110 is the middle of the gap between the upper
  // cell, which ends at -100, and the lower one, which starts at -120.
  int upper_cell = 0, lower_cell = 0;
  for (const TSCBase* item : plot->Items()) {
    if (item->Kind() != TSCKind::Polyfill) continue;
    for (std::int32_t n = 0; n < item->Count(); ++n) {
      const xy_type p = item->Vertices()[n];
      // DIAGRAMS_PER_ROW 1 puts both cells at the same x range, 0 to 200, so X_SPACING must not
      // shift anything. Every vertex is tested, which catches a column that only partly leaves its
      // cell.
      EXPECT_GE(p.x, -1E-6);
      EXPECT_LE(p.x, 200 + 1E-6);
      EXPECT_TRUE((p.y >= -100 - 1E-6 && p.y <= 1E-6) || (p.y >= -220 - 1E-6 && p.y <= -120 + 1E-6)) << p.y;
    }
    (item->Vertices()[0].y > -110 ? upper_cell : lower_cell) += 1;
  }
  // Both cells need columns; the limits above would also hold if the two histograms were drawn on
  // top of each other.
  EXPECT_GT(upper_cell, 0);
  EXPECT_GT(lower_cell, 0);
  std::vector<std::string> titles;
  for (const TSCBase* item : plot->Items())
    if (item->Kind() == TSCKind::Text) titles.push_back(static_cast<const TScText*>(item)->fText);
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Gold"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Silver"), titles.end());
}

}  // namespace

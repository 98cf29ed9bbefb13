#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modeling_building/diagram_sample_project.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_base.h"
#include "well_tools/pdata_litho_stats.h"

namespace ov_test {
namespace {

// The sample's temperatures equal their depths: Gravel (0-20) holds 5 and
// 15, Silt (20-40) 25 and 35, in each of the four S boreholes.
class PdataLithoChartTest : public DiagramProjectTest {
 protected:
  TPdata_Litho_Stats_Options options() const {
    TPdata_Litho_Stats_Options o;
    o.P_TRACK = p.Temperature;
    o.ANNOTATION_SIZE = 2;
    o.AUTOSCALE = true;
    o.AUTOMATIC_BIN_SIZE = true;
    o.BINS = 5;
    o.WIDTH = 100, o.HEIGHT = 50;
    o.DIAGRAMS_PER_COLUMN = 1;
    o.SHADE_BACKGROUND = true;
    return o;
  }
  static std::vector<std::vector<xy_type>> polygons(S2D_Object& plot) {
    std::vector<std::vector<xy_type>> result;
    for (TSCBase* item : plot.Items()) {
      if (item->Kind() != TSCKind::Polyfill) continue;
      std::vector<xy_type> points;
      for (std::int32_t k = 0; k < item->Count(); ++k) points.push_back(item->GetVertex(k));
      result.push_back(points);
    }
    return result;
  }
  static void expect_box(const std::vector<xy_type>& polygon, double x1, double y1, double x2, double y2) {
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_NEAR(polygon[0].x, x1, 1E-9);
    EXPECT_NEAR(polygon[0].y, y1, 1E-9);
    EXPECT_NEAR(polygon[2].x, x2, 1E-9);
    EXPECT_NEAR(polygon[2].y, y2, 1E-9);
  }
};

// Each histogram on its own frequency scale; the band of median -/+ one
// standard deviation starts at the scale's minimum when it reaches below
// it; a value on the top of the range counts in the last bar.
TEST_P(PdataLithoChartTest, BarsBandsAndColumns) {
  TPdata_Litho_Stats_Options o = options();
  o.OUTLIER_CUTOFF_METHOD = 5;
  o.AUTO_VERT_SCALE = false;
  OV_Pdata_Litho_Stats_Object engine(o);
  ASSERT_TRUE(engine.Process());
  EXPECT_EQ(engine.values.size(), 16u);
  EXPECT_DOUBLE_EQ(engine.bins.min, 5);
  EXPECT_DOUBLE_EQ(engine.bins.max, 35);
  EXPECT_DOUBLE_EQ(engine.bins.size, 6);
  EXPECT_EQ(engine.bins.count, 5);
  ASSERT_NE(engine.S2D, nullptr);
  const std::vector<std::vector<xy_type>> fills = polygons(*engine.S2D);
  // Per lithology: the band and the bars that hold values (the document
  // keeps no flat polygons of empty bins).
  ASSERT_EQ(fills.size(), 6u);
  // Gravel: median 10, deviation of 5 and 15 (eight values) 5.345; the low
  // cut-off 4.655 lies below the minimum 5, so the band starts at x = 0.
  const double sd = 5.345224838248488;
  expect_box(fills[0], 0, 0, (10 + sd - 5) / 30 * 100, 50);
  expect_box(fills[1], 0, 0, 20, 50);
  expect_box(fills[2], 20, 0, 40, 50);
  // Silt in the next column (1.1 widths on), its 35s in the last bar.
  expect_box(fills[4], 110 + 60, 0, 110 + 80, 50);
  expect_box(fills[5], 110 + 80, 0, 110 + 100, 50);
}

TEST_P(PdataLithoChartTest, OneFrequencyScaleAndOneValue) {
  TPdata_Litho_Stats_Options o = options();
  o.AUTO_VERT_SCALE = true;
  o.SHADE_BACKGROUND = false;
  // A manual range of nothing is widened to one unit around it instead of
  // dividing by zero.
  o.AUTOSCALE = false;
  o.MANUAL_SCALE_MIN = o.MANUAL_SCALE_MAX = 15;
  OV_Pdata_Litho_Stats_Object engine(o);
  ASSERT_TRUE(engine.Process());
  EXPECT_DOUBLE_EQ(engine.bins.min, 14.5);
  EXPECT_DOUBLE_EQ(engine.bins.max, 15.5);
  const std::vector<std::vector<xy_type>> fills = polygons(*engine.S2D);
  // Only Gravel's four 15s fall in the range: its one bar is the full height.
  ASSERT_EQ(fills.size(), 1u);
  expect_box(fills[0], 40, 0, 60, 50);
}

// A reading that holds the no-data value (-1E27) counts as a null in the
// statistics, stays off the value scale (the bins still run from 5 to 35)
// and is no outlier.
TEST_P(PdataLithoChartTest, ANoDataReadingLeavesTheScaleAlone) {
  db.Execute("INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) "
             "VALUES (:t, :b, 10, -1E27, 0, 0, 0)",
             {{"t", TDbValue::Integer(p.Temperature)}, {"b", TDbValue::Integer(s.S1)}});
  TPdata_Litho_Stats_Options o = options();
  o.CREATE_REPORT = o.INCLUDE_OUTLIERS = true;
  o.OUTLIER_CUTOFF_METHOD = 0;
  o.OUTLIER_MIN = 0, o.OUTLIER_MAX = 50;
  OV_Pdata_Litho_Stats_Object engine(o);
  engine.Report_File_Name = (environment->root() / "LithoStats.txt").string();
  ASSERT_TRUE(engine.Process());
  EXPECT_DOUBLE_EQ(engine.bins.min, 5);
  EXPECT_DOUBLE_EQ(engine.bins.max, 35);
  EXPECT_DOUBLE_EQ(engine.bins.size, 6);
  std::ifstream in(engine.Report_File_Name, std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("   Null Population (Value = -1.0e27) ....... 1\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("Outliers:"), std::string::npos) << report;
}

// A manual scale of 30 to 40 leaves Gravel's values (mean and median 10)
// and its manual cut-offs (0 to 20) outside the diagram: neither the band
// nor the mean and median lines reach past the diagram's edges into the
// neighbouring one.
TEST_P(PdataLithoChartTest, BandAndLinesOffTheScaleAreNotDrawn) {
  TPdata_Litho_Stats_Options o = options();
  o.AUTOSCALE = false;
  o.MANUAL_SCALE_MIN = 30, o.MANUAL_SCALE_MAX = 40;
  o.OUTLIER_CUTOFF_METHOD = 0;
  o.OUTLIER_MIN = 0, o.OUTLIER_MAX = 20;
  o.SHOW_MEAN = o.SHOW_MEDIAN = true;
  OV_Pdata_Litho_Stats_Object engine(o);
  ASSERT_TRUE(engine.Process());
  // Gravel's diagram spans x 0 to 100, Silt's 110 to 210: each band, bar
  // and line lies within one of them.
  for (TSCBase* item : engine.S2D->Items()) {
    if (item->Kind() != TSCKind::Polyfill && item->Kind() != TSCKind::Line) continue;
    double lo = 1E300, hi = -1E300;
    for (std::int32_t k = 0; k < item->Count(); ++k)
      lo = std::min(lo, item->GetVertex(k).x), hi = std::max(hi, item->GetVertex(k).x);
    EXPECT_TRUE((lo >= -1E-9 && hi <= 100 + 1E-9) || (lo >= 110 - 1E-9 && hi <= 210 + 1E-9)) << lo << " " << hi;
  }
}

// Bins of 0.1 from 0.1 to 0.7: a decimal value on an edge counts in the bin
// that starts there; the top of the range in the last bin; values off the
// range in none.
TEST(PdataLithoBins, DecimalValuesOnEdgesCountInTheBinThatStartsThere) {
  const TLitho_Bins bins{0.1, 0.7, 0.1, 6};
  const struct {
    double value;
    std::int32_t bin;
  } cases[] = {{0.1, 0}, {0.2, 1}, {0.3, 2}, {0.6, 5}, {0.7, 5}, {0.35, 2}, {0.0999, -1}, {0.7001, -1}};
  for (const auto& c : cases) EXPECT_EQ(bins.Of(c.value), c.bin) << c.value;
}

// A bin size far below the value range (5 to 35) would make millions of
// bars and exhaust the memory; it is refused with its reason, while exactly
// 10000 bins are still drawn.
TEST_P(PdataLithoChartTest, ABinSizeThatMakesTooManyBarsIsRefused) {
  const struct {
    bool automatic;
    std::int32_t bins;
    double bin_size;
    bool accepted;
  } cases[] = {{false, 0, 0.00001, false}, {true, 3000000, 0, false}, {true, 10000, 0, true}};
  for (const auto& c : cases) {
    TPdata_Litho_Stats_Options o = options();
    o.AUTOMATIC_BIN_SIZE = c.automatic;
    o.BINS = c.bins;
    o.BIN_SIZE = c.bin_size;
    face.boxes.clear();
    OV_Pdata_Litho_Stats_Object engine(o);
    EXPECT_EQ(engine.Process(), c.accepted) << c.bins << " " << c.bin_size;
    if (c.accepted) {
      EXPECT_EQ(engine.bins.count, 10000);
      continue;
    }
    EXPECT_EQ(engine.S2D, nullptr);
    ASSERT_EQ(face.boxes.size(), 1u);
    std::string text;
    for (const std::string& line : face.boxes[0].lines) text += line;
    EXPECT_NE(text.find("choose a larger bin size"), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, PdataLithoChartTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test

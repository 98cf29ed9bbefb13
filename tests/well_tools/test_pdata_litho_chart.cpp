#include <gtest/gtest.h>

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

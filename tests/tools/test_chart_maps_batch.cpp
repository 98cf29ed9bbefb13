// The datasheet's chart maps (burstmap, piemap, spidermap, barmap) run by
// the built program from scripts on a project whose horizontal diagonal is
// 500 m, so that one percent of it is 5 m.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagrams/diagram_checks.h"
#include "plot2d/sc_text.h"

namespace {

namespace fs = std::filesystem;

constexpr double Percent = 5;

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The farthest and nearest vertex of an item from a point.
std::pair<double, double> reach(const TSCBase& item, double x, double y) {
  double near = 1E300, far = 0;
  for (std::int32_t n = 0; n < item.Count(); ++n) {
    const double d = distance(x, y, item.Vertices()[n].x, item.Vertices()[n].y);
    near = std::min(near, d);
    far = std::max(far, d);
  }
  return {near, far};
}

class ChartMapsBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path site = environment.root() / "Site";
  // x, y and the three values of each data row; the fourth row is switched
  // off, far from the others.
  const double rows[4][5] = {{100, 100, 10, 20, 30}, {200, 150, 20, 20, 0}, {300, 250, 30, 40, 60},
                             {390, 20, 99, 99, 99}};

  void SetUp() override {
    fs::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(10, 10);
    sheet.Define_Column(2, "East", ctXY, XY_LCS_Meters);
    sheet.Define_Column(3, "North", ctXY, XY_LCS_Meters);
    sheet.Define_Column(4, "Copper");
    sheet.Define_Column(5, "Lead");
    sheet.Define_Column(6, "Zinc");
    sheet.Define_Column(7, "No Units");
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 5; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), static_cast<std::int64_t>(rows[r][c]));
    sheet.Set_Row(sheet.Grid_Row_Of(4), false);
    // A row with nothing but its switch is empty and passed over.
    sheet.Set_Row(sheet.Grid_Row_Of(5), true);
    sheet.XML_Save((site / "Assays.ovDat").string(), false);
  }

  ov_test::batch_run run(const std::string& section, const std::string& lines) {
    std::string rays;
    for (int n = 1; n <= 9; ++n) {
      const std::string c = "DEFINE: " + section + " C" + std::to_string(n) + "_";
      rays += c + "PLOT " + (n <= 3 ? "Yes" : "No") + "\r\n";
      if (n <= 3) rays += c + "COLUMN " + std::to_string(n + 3) + "\r\n";
    }
    std::ofstream(site / "Run.ocl") << "DIMENSIONS: 0 400 50 0 300 50 40 120 20\r\n"
                                       "DEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
                                       "DATASHEET: Assays.ovDat\r\n"
                                       "DEFINE: MAP_BORDER PLOT_BORDER No\r\n"
                                       "DEFINE: GENERAL 2D_OUTPUT Chart.Ov2D\r\n"
                                    << "DEFINE: " << section << " X_COLUMN 2\r\nDEFINE: " << section
                                    << " Y_COLUMN 3\r\n"
                                    << rays << lines;
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  std::unique_ptr<TGPrime> chart() {
    std::unique_ptr<TGPrime> plot = ov_test::Load_Plot(site / "Chart.Ov2D");
    EXPECT_NE(plot, nullptr);
    return plot;
  }

  // No item of the plot comes near the switched-off row's point.
  void expect_switched_off_row_left_out(const TGPrime& plot) {
    for (const TSCBase* item : plot.Items())
      for (std::int32_t n = 0; n < item->Count(); ++n)
        EXPECT_GT(distance(item->Vertices()[n].x, item->Vertices()[n].y, rows[3][0], rows[3][1]), 40);
  }
};

// Rays scaled by their columns' ranges: 20 m long at the column maximum, 0
// at its minimum, from an empty centre of 5 m; a caption for every ray that
// has a length, its leader ending 5 m beyond the longest ray.
TEST_F(ChartMapsBatchTest, starburst_rays_follow_the_column_ranges) {
  const ov_test::batch_run result =
      run("BURSTMAP", "DEFINE: BURSTMAP AUTOSCALE Yes\r\nDEFINE: BURSTMAP MAX_RADIUS 4\r\n"
                      "DEFINE: BURSTMAP INNER_RADIUS 1\r\nDEFINE: BURSTMAP PLOT_LABELS Yes\r\n"
                      "DEFINE: BURSTMAP RADIAL_LABELS No\r\nDEFINE: BURSTMAP LABEL_OFFSET 1\r\n"
                      "DEFINE: BURSTMAP LABEL_FONT Arial/1/Black/90\r\nDEFINE: BURSTMAP SYMBOL_INDEX No\r\n"
                      "DEFINE: BURSTMAP C1_COLOR 255\r\nEXECUTE: burstmap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto plot = chart();
  ASSERT_NE(plot, nullptr);
  const auto wedges = ov_test::Items_On<TSCBase>(*plot, "BurstMap", TSCKind::Polyfill);
  ASSERT_EQ(wedges.size(), 9u);
  // Column minimum, range: copper 10, 20; lead 20, 20; zinc 0, 60.
  const double minimum[3] = {10, 20, 0}, range[3] = {20, 20, 60};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(k));
      const TSCBase& wedge = *wedges[3 * r + k];
      const double length = (rows[r][2 + k] - minimum[k]) / range[k] * 4 * Percent;
      const auto [near, far] = reach(wedge, rows[r][0], rows[r][1]);
      EXPECT_NEAR(near, Percent, 1e-6);
      EXPECT_NEAR(far, Percent + length, 1e-6);
      // The k-th of three sectors: its middle at 60 + 120 k degrees.
      double x = 0, y = 0;
      for (std::int32_t n = 0; n < wedge.Count(); ++n) {
        x += wedge.Vertices()[n].x - rows[r][0];
        y += wedge.Vertices()[n].y - rows[r][1];
      }
      const double bearing = std::fmod(std::atan2(x, y) * 180 / M_PI + 360, 360);
      EXPECT_NEAR(bearing, 60 + 120.0 * k, 1.5);
    }
  // The copper wedges are red.
  EXPECT_EQ(wedges[0]->fBackground, 255);
  // Rays of length 0 have no caption: 1 + 1 + 3.
  const auto captions = ov_test::Items_On<TScText>(*plot, "BurstMap", TSCKind::Text);
  ASSERT_EQ(captions.size(), 5u);
  EXPECT_EQ(captions[0]->fText, "Zinc");
  EXPECT_EQ(captions[1]->fText, "Copper");
  const auto leaders = ov_test::Items_On<TSCBase>(*plot, "BurstMap", TSCKind::Line);
  ASSERT_EQ(leaders.size(), 5u);
  const double leader_rows[5] = {0, 1, 2, 2, 2};
  for (std::size_t n = 0; n < 5; ++n) {
    const std::size_t r = static_cast<std::size_t>(leader_rows[n]);
    EXPECT_NEAR(reach(*leaders[n], rows[r][0], rows[r][1]).second, Percent + 4 * Percent + Percent, 1e-6);
  }
  expect_switched_off_row_left_out(*plot);
}

// Slices share the circle by their values, the first slice pushed out by
// half the radius along its middle; a row whose values sum to 0 has no pie.
TEST_F(ChartMapsBatchTest, pie_slices_share_the_circle_and_explode) {
  const ov_test::batch_run result =
      run("PIEMAP", "DEFINE: PIEMAP INNER_RADIUS 0\r\nDEFINE: PIEMAP OUTER_RADIUS 2\r\n"
                    "DEFINE: PIEMAP PLOT_LABELS No\r\nDEFINE: PIEMAP C1_EXPLODE Yes\r\n"
                    "DEFINE: PIEMAP C2_EXPLODE No\r\nDEFINE: PIEMAP C3_EXPLODE No\r\n"
                    "DEFINE: PIEMAP C1_COLUMN 6\r\nDEFINE: PIEMAP C2_COLUMN 6\r\nDEFINE: PIEMAP C3_PLOT No\r\n"
                    "EXECUTE: piemap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto plot = chart();
  ASSERT_NE(plot, nullptr);
  // Zinc twice: two halves in rows 1 and 3, nothing in row 2 (zinc 0).
  const auto slices = ov_test::Items_On<TSCBase>(*plot, "PieMap", TSCKind::Polyfill);
  ASSERT_EQ(slices.size(), 4u);
  for (std::size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const double* row = rows[n < 2 ? 0 : 2];
    // The exploded half (0 to 180 degrees) is centred 5 m east of the point.
    const double cx = row[0] + (n % 2 == 0 ? Percent : 0), cy = row[1];
    const auto [near, far] = reach(*slices[n], cx, cy);
    EXPECT_NEAR(near, 0, 1e-6);
    EXPECT_NEAR(far, 2 * Percent, 1e-6);
    double east = 0;
    for (std::int32_t k = 0; k < slices[n]->Count(); ++k) east += slices[n]->Vertices()[k].x - cx;
    EXPECT_EQ(east > 0, n % 2 == 0);
  }
}

// Spider rays against fixed maxima: the polygon's vertices at radius times
// value over maximum along 0, 120 and 240 degrees, with the circle and
// three axes at every point.
TEST_F(ChartMapsBatchTest, spider_polygon_vertices_against_fixed_maxima) {
  const ov_test::batch_run result =
      run("SPIDERMAP",
          "DEFINE: SPIDERMAP AUTOSCALE No\r\nDEFINE: SPIDERMAP MAX_RADIUS 4\r\n"
          "DEFINE: SPIDERMAP C1_MAXIMUM 40\r\nDEFINE: SPIDERMAP C2_MAXIMUM 40\r\nDEFINE: SPIDERMAP C3_MAXIMUM 60\r\n"
          "DEFINE: SPIDERMAP FILL_POLYGONS Yes\r\nDEFINE: SPIDERMAP POLYFILL_COLOR 65535\r\n"
          "DEFINE: SPIDERMAP PLOT_PERIMETER Yes\r\nDEFINE: SPIDERMAP PERIMETER_CIRCLE Yes\r\n"
          "DEFINE: SPIDERMAP FILL_CIRCLE No\r\nDEFINE: SPIDERMAP PLOT_AXES Yes\r\n"
          "DEFINE: SPIDERMAP PLOT_LABELS No\r\nDEFINE: SPIDERMAP SYMBOL_INDEX No\r\nEXECUTE: spidermap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto plot = chart();
  ASSERT_NE(plot, nullptr);
  const auto polygons = ov_test::Items_On<TSCBase>(*plot, "SpiderMap", TSCKind::Polyfill);
  ASSERT_EQ(polygons.size(), 3u);
  const double maximum[3] = {40, 40, 60};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::int32_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(k));
      // Values below the column minimum are drawn at the minimum (zinc 0).
      const double d = 4 * Percent * rows[r][2 + k] / maximum[k];
      const double a = 120.0 * k * M_PI / 180;
      ASSERT_GE(polygons[r]->Count(), 3);
      EXPECT_NEAR(polygons[r]->Vertices()[k].x, rows[r][0] + d * std::sin(a), 1e-6);
      EXPECT_NEAR(polygons[r]->Vertices()[k].y, rows[r][1] + d * std::cos(a), 1e-6);
    }
  EXPECT_EQ(ov_test::Items_On<TSCBase>(*plot, "SpiderMap", TSCKind::Circle).size(), 3u);
  const auto axes = ov_test::Items_On<TSCBase>(*plot, "SpiderMap", TSCKind::Line);
  ASSERT_EQ(axes.size(), 9u);
  for (std::size_t n = 0; n < 9; ++n)
    EXPECT_NEAR(reach(*axes[n], rows[n / 3][0], rows[n / 3][1]).second, 4 * Percent, 1e-6);
}

// Bars side by side across a chart 30 m wide whose base is centred on the
// point, each as tall as its value against its column's largest (20 m),
// with the background 5 % higher and 2.5 % wider on each side, and the
// captions with their values under the bars.
TEST_F(ChartMapsBatchTest, bars_stand_on_the_point_scaled_by_the_column_maxima) {
  const ov_test::batch_run result =
      run("BARMAP", "DEFINE: BARMAP WIDTH 6\r\nDEFINE: BARMAP HEIGHT 4\r\nDEFINE: BARMAP BORDERS Yes\r\n"
                    "DEFINE: BARMAP BACKGROUND 16777215\r\nDEFINE: BARMAP PLOT_LABELS Yes\r\n"
                    "DEFINE: BARMAP AUTOSIZE Yes\r\nDEFINE: BARMAP LABEL_ANGLE 90\r\n"
                    "DEFINE: BARMAP INCLUDE_VALUES Yes\r\nDEFINE: BARMAP DECIMALS 1\r\nEXECUTE: barmap\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const auto plot = chart();
  ASSERT_NE(plot, nullptr);
  const auto boxes = ov_test::Items_On<TSCBase>(*plot, "BarchartMap", TSCKind::Rectangle);
  ASSERT_EQ(boxes.size(), 12u);
  const double largest[3] = {30, 40, 60};
  for (std::size_t r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const Rectangle_Type& back = boxes[4 * r]->fBounds;
    EXPECT_NEAR(back.X_Min, rows[r][0] - 15 - 0.75, 1e-6);
    EXPECT_NEAR(back.X_Max, rows[r][0] + 15 + 0.75, 1e-6);
    EXPECT_NEAR(back.Y_Min, rows[r][1], 1e-6);
    EXPECT_NEAR(back.Y_Max, rows[r][1] + 21, 1e-6);
    for (std::size_t k = 0; k < 3; ++k) {
      const Rectangle_Type& bar = boxes[4 * r + 1 + k]->fBounds;
      EXPECT_NEAR(bar.X_Min, rows[r][0] - 15 + 10.0 * k, 1e-6);
      EXPECT_NEAR(bar.X_Max, rows[r][0] - 5 + 10.0 * k, 1e-6);
      EXPECT_NEAR(bar.Y_Min, rows[r][1], 1e-6);
      EXPECT_NEAR(bar.Y_Max, rows[r][1] + rows[r][2 + k] / largest[k] * 20, 1e-6);
    }
  }
  const auto captions = ov_test::Items_On<TScText>(*plot, "BarchartMap", TSCKind::Text);
  ASSERT_EQ(captions.size(), 9u);
  EXPECT_EQ(captions[0]->fText, "Copper (10.0)");
  EXPECT_NEAR(captions[0]->Size(), 10, 1e-6);
  expect_switched_off_row_left_out(*plot);
}

// A map with nothing to chart, or whose points have no units to convert,
// fails with its reason and writes no plot.
TEST_F(ChartMapsBatchTest, unusable_columns_stop_the_map_with_a_message) {
  ov_test::batch_run result = run("PIEMAP", "DEFINE: PIEMAP C1_PLOT No\r\nDEFINE: PIEMAP C2_PLOT No\r\n"
                                            "DEFINE: PIEMAP C3_PLOT No\r\nEXECUTE: piemap\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("No column is chosen"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Chart.Ov2D"));

  result = run("BARMAP", "DEFINE: BARMAP X_COLUMN 7\r\nEXECUTE: barmap\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Units Must Be Specified For XY Columns: No Units (7)"), std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(site / "Chart.Ov2D"));
}

}  // namespace

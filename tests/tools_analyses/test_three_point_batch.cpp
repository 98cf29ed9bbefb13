// The three-point problem solved by the built program from scripts: the
// contour levels inside the triangle, which of them are labelled and how,
// the plane's strike, dip and dip direction, and the flat triangle refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "core/text_conversions.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisBatchTest;

class ThreePointBatchTest : public AnalysisBatchTest {
 protected:
  // With label_size 0 the script leaves the contour label size at the
  // menu's default.
  ov_test::batch_run solve(const std::array<std::array<double, 3>, 3>& p, double interval = 25,
                           double label_interval = 50, double label_size = 3) {
    std::string lines;
    for (int k = 0; k < 3; ++k) {
      const std::string n = std::to_string(k + 1);
      lines += "DEFINE: 3POINT_CONTOUR X" + n + " " + Real_To_US_Text(6, p[k][0]) + "\r\n";
      lines += "DEFINE: 3POINT_CONTOUR Y" + n + " " + Real_To_US_Text(6, p[k][1]) + "\r\n";
      lines += "DEFINE: 3POINT_CONTOUR Z" + n + " " + Real_To_US_Text(6, p[k][2]) + "\r\n";
    }
    fs::remove(site / "Three.Ov2D");
    return run("0 100 10 0 100 10 0 100 10",
               lines + "DEFINE: 3POINT_CONTOUR CONTOUR_INTERVAL " + Real_To_US_Text(6, interval) +
                   "\r\nDEFINE: 3POINT_CONTOUR LABEL_INTERVAL " + Real_To_US_Text(6, label_interval) +
                   "\r\nDEFINE: 3POINT_CONTOUR CONTOUR_STYLE SOLID/1/255\r\n"
                   "DEFINE: 3POINT_CONTOUR LABELED_CONTOUR_STYLE SOLID/2/65280\r\n" +
                   (label_size > 0 ? "DEFINE: 3POINT_CONTOUR CONTOUR_LABEL_SIZE " + Real_To_US_Text(6, label_size) +
                                         "\r\n"
                                   : std::string()) +
                   "DEFINE: 3POINT_CONTOUR PLOT_SYMBOLS No\r\n"
                   "DEFINE: 3POINT_CONTOUR PLOT_ELEVATIONS Yes\r\nDEFINE: 3POINT_CONTOUR PLOT_STATISTICS Yes\r\n"
                   "DEFINE: GENERAL 2D_OUTPUT Three.Ov2D\r\nEXECUTE: contour_3_points\r\n");
  }
  // The contour segments of a colour, each as its end points sorted.
  static std::vector<std::array<double, 4>> segments(const TGPrime& plot, TColor color) {
    std::vector<std::array<double, 4>> out;
    for (const TSCLine* line : ov_test::Lines_Of_Color(plot, color)) {
      xy_type a = line->GetVertex(0), b = line->GetVertex(1);
      if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y)) std::swap(a, b);
      out.push_back({a.x, a.y, b.x, b.y});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

// (0,0,100), (100,0,200), (0,100,150) at 25 and labels at 50: 100 runs
// through the lowest point and draws nothing, 125 and 175 are plain, 150
// is labelled "150.0" along its segment, folded to read left to right; 200
// is not visited. Any order of the points gives the same plot. The plane
// rises 1 per unit east and 0.5 north: dip atan(sqrt 1.25) = 48.190, dip
// direction 243.435, strike 153.435.
TEST_F(ThreePointBatchTest, the_plane_is_contoured_labelled_and_measured) {
  const std::array<std::array<double, 3>, 3> points = {{{0, 0, 100}, {100, 0, 200}, {0, 100, 150}}};
  ov_test::batch_run result = solve(points);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto plot = ov_test::Load_Plot(site / "Three.Ov2D");
  ASSERT_NE(plot, nullptr);
  const auto plain = segments(*plot, 255);
  ASSERT_EQ(plain.size(), 2u);
  // 125: (25, 0) to (0, 50); 175: (75, 0) to (50, 50) on the mid-hi edge.
  EXPECT_EQ(plain[0], (std::array<double, 4>{0, 50, 25, 0}));
  EXPECT_EQ(plain[1], (std::array<double, 4>{50, 50, 75, 0}));
  const auto labelled = segments(*plot, 65280);
  ASSERT_EQ(labelled.size(), 1u);
  EXPECT_EQ(labelled[0], (std::array<double, 4>{0, 100, 50, 0}));
  std::vector<const TScText*> labels;
  for (const TScText* text : ov_test::All_Of<TScText>(*plot, TSCKind::Text))
    if (text->fText == "150.0" && text->Size() == 3) labels.push_back(text);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_NEAR(labels[0]->GetVertex(0).x, 25, 1e-9);
  EXPECT_NEAR(labels[0]->GetVertex(0).y, 50, 1e-9);
  EXPECT_NEAR(labels[0]->fAngle, 153.43, 1);
  EXPECT_EQ(ov_test::Table_Value(*plot, "Strike:"), "153.435");
  EXPECT_EQ(ov_test::Table_Value(*plot, "Dip:"), "48.19");
  EXPECT_EQ(ov_test::Table_Value(*plot, "Dip Direction:"), "243.435");

  result = solve({{points[2], points[0], points[1]}});
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto permuted = ov_test::Load_Plot(site / "Three.Ov2D");
  ASSERT_NE(permuted, nullptr);
  EXPECT_EQ(segments(*permuted, 255), plain);
  EXPECT_EQ(segments(*permuted, 65280), labelled);
  EXPECT_EQ(ov_test::Table_Value(*permuted, "Dip Direction:"), "243.435");
}

// Equal lowest and highest elevations draw nothing and fail; so does an
// interval of nothing.
TEST_F(ThreePointBatchTest, a_flat_triangle_or_an_empty_interval_is_refused) {
  ov_test::batch_run result = solve({{{0, 0, 50}, {10, 0, 50}, {0, 10, 50}}});
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("Triangle is flat."), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Three.Ov2D"));
  result = solve({{{0, 0, 50}, {10, 0, 60}, {0, 10, 70}}}, 0);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_FALSE(fs::exists(site / "Three.Ov2D"));
}

// Points that span no plane are refused as a flat triangle is: exit 1, the
// reason on stderr, no plot. Three points on one line in plan at different
// heights hold only a vertical plane, whose contours a map cannot show.
TEST_F(ThreePointBatchTest, points_that_define_no_plane_or_a_vertical_one_are_refused) {
  const struct {
    const char* name;
    std::array<std::array<double, 3>, 3> points;
    const char* reason;
  } cases[] = {
      // Rising 19.5 degrees along their line.
      {"on one rising line", {{{0, 0, 100}, {50, 50, 125}, {100, 100, 150}}}, "The three points lie on one line"},
      {"sharing one XY", {{{40, 40, 100}, {40, 40, 120}, {40, 40, 150}}}, "The three points lie on one line"},
      {"two coinciding", {{{10, 10, 100}, {10, 10, 100}, {60, 20, 150}}}, "Two of the three points coincide"},
      {"a vertical plane", {{{0, 0, 100}, {50, 0, 100}, {100, 0, 150}}}, "lie on one line in plan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ov_test::batch_run result = solve(c.points);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(site / "Three.Ov2D"));
  }
}

// Points a kilometre apart in a project of 100 m: with the menu's defaults
// the contour labels are sized from the map (3 % of the points' diagonal)
// and the strike and dip table from the map beside it, not from the
// project's dimensions, which made it a tall sliver of unreadable rows.
TEST_F(ThreePointBatchTest, label_and_table_sizes_follow_the_maps_own_extent) {
  const std::array<std::array<double, 3>, 3> points = {
      {{500000, 4000000, 100}, {501000, 4000000, 200}, {500000, 4001000, 150}}};
  const ov_test::batch_run result = solve(points, 10, 50, 0);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  auto plot = ov_test::Load_Plot(site / "Three.Ov2D");
  ASSERT_NE(plot, nullptr);
  const double diagonal = std::hypot(1000.0, 1000.0);
  std::size_t labels = 0;
  for (const TScText* text : ov_test::All_Of<TScText>(*plot, TSCKind::Text))
    if (text->fText == "150.0" || text->fText == "200.0" || text->fText == "100.0") {
      if (text->GetVertex(0).x == 500000 || text->GetVertex(0).x == 501000) continue;  // elevation labels
      EXPECT_NEAR(text->Size(), 0.03 * diagonal, 1e-6) << text->fText;
      ++labels;
    }
  EXPECT_GE(labels, 1u);
  const auto tables = ov_test::All_Of<TSCTextTable>(*plot, TSCKind::TextTable);
  ASSERT_EQ(tables.size(), 1u);
  const xy_type a = tables[0]->GetVertex(0), b = tables[0]->GetVertex(1);
  const double width = std::fabs(b.x - a.x), height = std::fabs(b.y - a.y);
  // 40 % of the map's diagonal wide, 30 % of its height high (the map
  // reaching a little beyond the points with their elevation labels),
  // beside it.
  EXPECT_GE(width, 0.4 * diagonal);
  EXPECT_LE(width, 0.5 * diagonal);
  EXPECT_GE(height, 0.3 * 1000);
  EXPECT_LE(height, 0.4 * 1000);
  EXPECT_GT(std::min(a.x, b.x), 501000);
}

}  // namespace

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

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisBatchTest;

class ThreePointBatchTest : public AnalysisBatchTest {
 protected:
  ov_test::batch_run solve(const std::array<std::array<double, 3>, 3>& p, double interval = 25,
                           double label_interval = 50) {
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
                   "DEFINE: 3POINT_CONTOUR LABELED_CONTOUR_STYLE SOLID/2/65280\r\n"
                   "DEFINE: 3POINT_CONTOUR CONTOUR_LABEL_SIZE 3\r\nDEFINE: 3POINT_CONTOUR PLOT_SYMBOLS No\r\n"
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

}  // namespace

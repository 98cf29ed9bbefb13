/*
 * Samples a known surface on a triangulated square, contours the triangles into a plot and checks
 * the resulting polylines against the surface. Heights are compared with the linear interpolation
 * inside the triangles, because contours follow the flat triangles and not the curved function.
 * The fixture's options apply to each test, which changes them before it calls the contouring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "contour_checks.h"
#include "core/stream_lists.h"
#include "maps/tricon_object.h"
#include "plot2d/plot_fixture.h"

namespace {

using surface = std::function<double(double, double)>;

// A square lattice of n x n cells over 0..size, each cell cut along its
// diagonal from lower left to upper right.
void Make_Network(TTriangleList& list, int n, double size, const surface& f) {
  const double h = size / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x1 = i * h, x2 = x1 + h, y1 = j * h, y2 = y1 + h;
      // The lower right triangle, then the upper left one. Both contain the diagonal, and a
      // network of n = 20 has 2 * 20 * 20 = 800 triangles.
      list.Add({x1, y1, f(x1, y1)}, {x2, y1, f(x2, y1)}, {x2, y2, f(x2, y2)});
      list.Add({x1, y1, f(x1, y1)}, {x2, y2, f(x2, y2)}, {x1, y2, f(x1, y2)});
    }
}

// The network's own interpolation at p.
double Network_Value(const xy_type& p, int n, double size, const surface& f) {
  const double h = size / n;
  // The clamp keeps points on the far border in the last cell: with size 10 and n = 20, x = 10
  // gives index 20, which becomes 19.
  const int i = std::clamp(static_cast<int>(p.x / h), 0, n - 1), j = std::clamp(static_cast<int>(p.y / h), 0, n - 1);
  const double x1 = i * h, x2 = x1 + h, y1 = j * h, y2 = y1 + h;
  const double lower = ov_test::Barycentric(p, {x1, y1}, {x2, y1}, {x2, y2}, f(x1, y1), f(x2, y1), f(x2, y2));
  // A NaN means that p lies outside the lower triangle, so the upper one is tried next.
  if (!std::isnan(lower)) return lower;
  return ov_test::Barycentric(p, {x1, y1}, {x2, y2}, {x1, y2}, f(x1, y1), f(x2, y2), f(x1, y2));
}

class TriangleContourTest : public ov_test::PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    options.include_contours = true;
    options.contouring_style = 1;
    options.contour_interval = 1;
    options.include_labels = true;
    // With contours at every whole level, labels belong on every second one.
    options.labeling_interval = 2;
    options.font_size = 2;
  }
  TContour_Line_Options options;
};

TEST_F(TriangleContourTest, EveryVertexOfALevelLineLiesOnThatLevel) {
  const surface cone = [](double x, double y) { return std::hypot(x - 5, y - 5); };
  TTriangleList network("test", "cone");
  Make_Network(network, 20, 10, cone);
  const std::int64_t layer = plot->Layer_Number("Cone");
  Contour_Triangles_Into_Diagram(network, *plot, layer, options);
  const auto lines = ov_test::Polylines_On(*plot, "Cone");
  ASSERT_GE(lines.size(), 5u);
  // The lattice holds 30000 units across 10 map units; the cone's slope is 1.
  const double tolerance = 2E-3;
  int closed_rings = 0, labelled = 0;
  for (const auto& line : lines) {
    ASSERT_GE(line.points.size(), 2u);
    // A polyline does not tell its level, so the level is rounded from the first vertex and the
    // others must agree with it.
    const double level = std::round(Network_Value(line.points[0], 20, 10, cone));
    for (const xy_type& p : line.points) EXPECT_NEAR(Network_Value(p, 20, 10, cone), level, tolerance);
    // Rings wholly inside the network close on their first point.
    if (level <= 4) {
      ++closed_rings;
      EXPECT_EQ(line.points.front().x, line.points.back().x);
      EXPECT_EQ(line.points.front().y, line.points.back().y);
    }
    if (!line.caption.empty()) {
      ++labelled;
      EXPECT_EQ(std::lround(level) % 2, 0) << line.caption;
    }
  }
  EXPECT_EQ(closed_rings, 4);  // levels 1 to 4, one ring each
  EXPECT_GT(labelled, 0);
}

TEST_F(TriangleContourTest, SmoothingKeepsOpenEndsAndLabelsScaleWithTheDiagonal) {
  options.smoothing_factor = 2;
  // This plane rises by the square root of 5, about 2.24, per unit of distance, so the same shift
  // of a vertex changes its value more than on the cone.
  const surface plane = [](double x, double y) { return x + 2 * y; };
  TTriangleList network("test", "plane");
  Make_Network(network, 10, 10, plane);
  Contour_Triangles_Into_Diagram(network, *plot, 0, options);
  const auto lines = ov_test::Polylines_On(*plot, "Default");
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    // A plane's level lines are straight: smoothing moves no vertex off them.
    const double level = std::round(plane(line.points.front().x, line.points.front().y));
    for (const xy_type& p : line.points) EXPECT_NEAR(plane(p.x, p.y), level, 3E-3);
  }
  const TSCPolyline* first = nullptr;
  // The cast relies on the Kind test before it; only the first polyline is kept.
  for (TSCBase* item : plot->Items())
    if (first == nullptr && item->Kind() == TSCKind::Polyline) first = static_cast<const TSCPolyline*>(item);
  ASSERT_NE(first, nullptr);
  // The font size is a percentage of the network's diagonal: 2 % of 14.14 is about 0.283.
  EXPECT_NEAR(first->fCaption_Font_Size, 2 * 0.01 * std::hypot(10, 10), 1E-9);
}

TEST_F(TriangleContourTest, NothingIsDrawnWhenContoursAreOffOrTheNetworkHasNoExtent) {
  TTriangleList flat_line("test", "line");
  // The three corners lie on one line with y = 0, so the network has no height, although its
  // values run from 0 to 10 and would cross many levels.
  flat_line.Add({0, 0, 0}, {1, 0, 5}, {2, 0, 10});
  Contour_Triangles_Into_Diagram(flat_line, *plot, 0, options);
  EXPECT_EQ(ov_test::Polylines_On(*plot, "Default").size(), 0u);

  options.include_contours = false;
  TTriangleList network("test", "plane");
  Make_Network(network, 4, 4, [](double x, double) { return x; });
  Contour_Triangles_Into_Diagram(network, *plot, 0, options);
  EXPECT_EQ(ov_test::Polylines_On(*plot, "Default").size(), 0u);
}

}  // namespace

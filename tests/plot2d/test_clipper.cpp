/*
 * Runs the clipper on segments, polygons, rectangles and a triangular region and compares the
 * results with fixed values. Each test builds its own clipper over 0 to 10 in x and y, so a
 * changed ClipRect or region style stays within that test. Segments are rewritten in place, while
 * polygons go from one point list into another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plot2d/clip_orv.h"

namespace {

TClipOrv Clipper_Of(double x_min, double y_min, double x_max, double y_max) {
  TClipOrv clipper;
  clipper.ClipRect = Make_Rectangle(x_min, y_min, x_max, y_max);
  return clipper;
}

}  // namespace

TEST(clipper, segments_are_cut_to_the_rectangle) {
  const TClipOrv clipper = Clipper_Of(0, 0, 10, 10);
  struct Case {
    xy_type a, b;
    bool kept;
    xy_type ca, cb;
  };
  const Case cases[] = {
      {{1, 1}, {9, 9}, true, {1, 1}, {9, 9}},      // inside: unchanged
      {{-5, 1}, {-1, 9}, false, {}, {}},           // wholly left
      {{5, -5}, {5, 15}, true, {5, 0}, {5, 10}},   // vertical across: cut at both
      {{-5, 5}, {5, 5}, true, {0, 5}, {5, 5}},     // enters through the left edge
      {{-2, 9}, {2, 13}, false, {}, {}},           // passes the corner outside
      {{-4, 6}, {6, 16}, true, {0, 10}, {0, 10}},  // touches the corner
      {{16, 5}, {5, 16}, false, {}, {}},           // corner region, misses
      {{8, -2}, {12, 2}, true, {10, 0}, {10, 0}},  // corner point
      {{-2, 8}, {8, -2}, true, {0, 6}, {6, 0}},    // crosses two edges
  };
  for (const Case& c : cases) {
    // LineClip rewrites both end points, so it gets copies of the constant table entry. For (-2,
    // 8) to (8, -2), on x + y = 6, they come back as (0, 6) and (6, 0).
    xy_type a = c.a, b = c.b;
    EXPECT_EQ(clipper.LineClip(a, b), c.kept) << c.a.x << "," << c.a.y;
    if (!c.kept) continue;
    EXPECT_NEAR(a.x, c.ca.x, 1E-9);
    EXPECT_NEAR(a.y, c.ca.y, 1E-9);
    EXPECT_NEAR(b.x, c.cb.x, 1E-9);
    EXPECT_NEAR(b.y, c.cb.y, 1E-9);
  }
}

TEST(clipper, polygons_are_cut_by_every_edge) {
  const TClipOrv clipper = Clipper_Of(0, 0, 10, 10);
  auto clip = [&](std::initializer_list<xy_type> points) {
    TClipOrv::TPoints in, out;
    for (const xy_type& p : points) in.Add(p);
    clipper.ClipPolygon(in, out);
    // Points start at index 1 of pts, so element 0 is skipped and cnt points are copied out.
    return std::vector<xy_type>(out.pts.begin() + 1, out.pts.begin() + 1 + out.cnt);
  };
  EXPECT_TRUE(clip({{1, 1}, {5, 5}}).empty());
  // A larger square becomes the rectangle's four corners.
  const auto square = clip({{-5, -5}, {15, -5}, {15, 15}, {-5, 15}});
  ASSERT_EQ(square.size(), 4u);
  for (const xy_type& p : square) {
    EXPECT_TRUE(p.x == 0 || p.x == 10);
    EXPECT_TRUE(p.y == 0 || p.y == 10);
  }
  // One corner inside: a small triangle remains.
  const auto corner = clip({{8, 8}, {20, 8}, {8, 20}});
  // The long side lies on x + y = 28, beyond (10, 10), so what is left has the corners (8, 8),
  // (10, 8), (10, 10) and (8, 10).
  ASSERT_EQ(corner.size(), 4u);
  for (const xy_type& p : corner) {
    EXPECT_TRUE(p.x == 8 || p.x == 10);
    EXPECT_TRUE(p.y == 8 || p.y == 10);
  }
  EXPECT_TRUE(clip({{20, 20}, {30, 20}, {25, 30}}).empty());
}

TEST(clipper, rectangles_and_regions) {
  TClipOrv clipper = Clipper_Of(0, 0, 10, 10);
  double x0, y0, x1, y1;
  EXPECT_FALSE(clipper.UnionClipRect(20, 20, 30, 30, x0, y0, x1, y1));
  EXPECT_FALSE(clipper.UnionClipRect(10, 0, 20, 10, x0, y0, x1, y1));  // shares an edge only
  EXPECT_TRUE(clipper.UnionClipRect(5, 5, 20, 20, x0, y0, x1, y1));
  EXPECT_EQ(x0, 5);
  EXPECT_EQ(x1, 10);

  EXPECT_TRUE(clipper.RectanglesOverlap(5, 5, 20, 20));     // a corner inside
  EXPECT_TRUE(clipper.RectanglesOverlap(-5, 4, 15, 6));     // a band across, no corner inside
  EXPECT_FALSE(clipper.RectanglesOverlap(-5, -5, 15, 15));  // the clip rectangle wholly inside
  EXPECT_FALSE(clipper.RectanglesOverlap(20, 20, 30, 30));

  // The limits come as an x pair, then a y pair. On failure ClipRect keeps its old X_Min of 0; on
  // success it takes the overlap, which starts at 5.
  EXPECT_FALSE(clipper.SetAndVerifyClip(10, 20, 0, 10, Make_Rectangle(0, 0, 10, 10)));  // touches only
  EXPECT_EQ(clipper.ClipRect.X_Min, 0);
  EXPECT_TRUE(clipper.SetAndVerifyClip(5, 20, 0, 10, Make_Rectangle(0, 0, 10, 10)));
  EXPECT_EQ(clipper.ClipRect.X_Min, 5);

  clipper.clipping_region_style = 2;
  const double triangle[6] = {0, 0, 10, 0, 0, 10};
  std::copy(triangle, triangle + 6, clipper.ClippingTriangle);
  EXPECT_TRUE(clipper.inside_region(xy_type{2, 2}));
  EXPECT_FALSE(clipper.inside_region(xy_type{8, 8}));
  TClipOrv::TPoints in, out;
  in.Add({8, 8});
  in.Add({2, 2});
  in.Add({9, 1});
  // The side from (8, 8) to (2, 2) is cut at (5, 5), and (9, 1) lies on the slanted side of the
  // region, so (5, 5), (2, 2) and (9, 1) remain.
  EXPECT_EQ(clipper.ClipPolygon(in, out), 3);
}

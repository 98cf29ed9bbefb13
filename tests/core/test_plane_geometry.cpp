#include <gtest/gtest.h>

#include <cmath>

#include "core/plane_geometry.h"

namespace {
const TXYArray unit_square_ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const TXYArray unit_square_cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
}  // namespace

TEST(plane_geometry, segment_intersection_cases) {
  struct {
    const char* name;
    double s[8];
    bool found;
    double x, y;
  } const cases[] = {
      {"crossing", {0, 0, 2, 2, 0, 2, 2, 0}, true, 1, 1},
      {"shared end", {0, 0, 2, 2, 2, 2, 4, 0}, false, 0, 0},
      {"end touching the other's middle", {0, 0, 2, 0, 1, 0, 1, 5}, false, 0, 0},
      {"parallel", {0, 0, 2, 0, 0, 1, 2, 1}, false, 0, 0},
      {"collinear overlapping", {0, 0, 4, 0, 1, 0, 3, 0}, false, 0, 0},
      {"apart", {0, 0, 1, 1, 3, 0, 2, 1}, false, 0, 0},
      {"short crossing counts as parallel", {0, 0, 1E-4, 1E-4, 0, 1E-4, 1E-4, 0}, false, 0, 0},
      {"near-zero result snapped", {-1, 5E-8, 1, 5E-8, 3E-8, -1, 3E-8, 1}, true, 0, 0},
  };
  for (const auto& c : cases) {
    double x = 99, y = 99;
    const bool found = Segment_Intersection(x, y, c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7]);
    EXPECT_EQ(found, c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(x, c.x) << c.name;
      EXPECT_EQ(y, c.y) << c.name;
    } else {
      EXPECT_EQ(x, 99) << c.name;  // untouched when nothing is found
    }
  }
  xy_type r{};
  EXPECT_TRUE(Offset_Segments_Intersection({0, 0}, {2, 2}, {2, 2 + 5E-8}, {4, 0}, r));
  EXPECT_EQ(r.x, 2);
  EXPECT_TRUE(Offset_Segments_Intersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, r));
  EXPECT_DOUBLE_EQ(r.x, 1);
  EXPECT_FALSE(Offset_Segments_Intersection({0, 0}, {2, 0}, {0, 1}, {2, 1}, r));
}

TEST(plane_geometry, point_in_polygon_vertices_and_edges) {
  struct {
    double x, y;
    bool inside;
  } const cases[] = {
      {0.5, 0.5, true}, {0, 0.5, true},  {1, 0.5, false},    {0.5, 0, true},
      {0.5, 1, false},  {2, 0.5, false}, {-0.1, 0.5, false}, {0.999, 0.999, true},
  };
  for (const TXYArray* square : {&unit_square_ccw, &unit_square_cw})
    for (const auto& c : cases)
      EXPECT_EQ(Point_In_Polygon({c.x, c.y}, square->data(), 4), c.inside) << c.x << "," << c.y;
  EXPECT_FALSE(Point_In_Polygon({0.1, 0.1}, unit_square_ccw.data(), 2));

  // Triangle tests: vertices and edge points are outside, either winding.
  struct {
    double x, y;
    bool inside;
  } const triangle_cases[] = {{1, 1, true}, {0, 0, false}, {2, 0, false}, {1, 0, false}, {3, 3, false}};
  for (const auto& c : triangle_cases) {
    EXPECT_EQ(Point_In_Triangle(0, 0, 4, 0, 0, 4, c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(Point_In_Triangle(0, 0, 0, 4, 4, 0, c.x, c.y), c.inside) << c.x << "," << c.y;
  }
  EXPECT_TRUE(Point_In_Rectangle({10, 0}, Make_Rectangle(0, 0, 10, 10)));
  EXPECT_TRUE(Point_In_TRect(5, 10, TRect{0, 10, 20, 30}));
  EXPECT_FALSE(Point_In_TRect(5, 9, TRect{0, 10, 20, 30}));
  EXPECT_TRUE(Point_Near_TRect(-2, 9, TRect{0, 10, 20, 30}, 2));
  EXPECT_FALSE(Point_Near_TRect(-3, 9, TRect{0, 10, 20, 30}, 2));
  TRect r2{};
  Normalize_TRect(TRect{20, 30, 0, 10}, r2);
  EXPECT_EQ(r2.Left, 0);
  EXPECT_EQ(r2.Bottom, 30);
  Offset_TRect(r2, 1, -1, r2);
  EXPECT_EQ(r2.Left, 1);
  EXPECT_EQ(r2.Top, 9);
}

TEST(plane_geometry, orientation_and_concavity) {
  EXPECT_EQ(Polygon_Orientation_Sign(4, unit_square_ccw.data()), 1);
  EXPECT_EQ(Polygon_Orientation_Sign(4, unit_square_cw.data()), -1);
  const TXYArray line{{0, 0}, {1, 1}, {2, 2}};
  EXPECT_EQ(Polygon_Orientation_Sign(3, line.data()), 0);

  TXYArray out;
  Polygon_To_Clockwise(4, unit_square_ccw.data(), out);
  EXPECT_EQ(out, (TXYArray{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
  Polygon_To_Clockwise(4, unit_square_cw.data(), out);
  EXPECT_EQ(out, unit_square_cw);
  Polygon_To_Clockwise(3, line.data(), out);
  EXPECT_EQ(out, (TXYArray{{2, 2}, {1, 1}, {0, 0}}));

  EXPECT_EQ(Find_Concave_Vertex(unit_square_cw), -1);
  EXPECT_EQ(Find_Concave_Vertex(TXYArray{{0, 0}, {0, 1}, {1, 0}}), -1);
  // A clockwise arrow head whose notch at (1, 1) turns left.
  const TXYArray notch{{0, 0}, {0, 3}, {3, 3}, {1, 1}, {3, 0}};
  EXPECT_EQ(Find_Concave_Vertex(notch), 3);
  const TXYArray notch_at_start{{1, 1}, {3, 0}, {0, 0}, {0, 3}, {3, 3}};
  EXPECT_EQ(Find_Concave_Vertex(notch_at_start), 0);

  EXPECT_EQ(Turn_Sign({0, 0}, {1, 0}, {1, 1}), -1);
  EXPECT_EQ(Turn_Sign({0, 0}, {1, 0}, {1, -1}), 1);
  EXPECT_EQ(Turn_Sign({0, 0}, {1, 0}, {2, 0}), 0);
  EXPECT_TRUE(Is_Counterclockwise_Turn({0, 0}, {1, 0}, {1, 1}));
  EXPECT_FALSE(Is_Counterclockwise_Turn({0, 0}, {1, 0}, {2, 0}));
}

TEST(plane_geometry, lines_feet_and_stations) {
  EXPECT_DOUBLE_EQ(Signed_Distance_To_Line({0, 0}, {10, 0}, {3, 2}), 2);
  EXPECT_DOUBLE_EQ(Signed_Distance_To_Line({0, 0}, {10, 0}, {3, -2}), -2);
  EXPECT_TRUE(Point_Near_Line({0, 0}, {10, 10}, {5, 5.00000005}, 1E-7));
  EXPECT_TRUE(Points_Collinear({0, 0}, {1, 1}, {5, 5}, 1E-7));
  EXPECT_FALSE(Points_Collinear({0, 0}, {1, 1}, {5, 5.001}, 1E-7));
  EXPECT_TRUE(Point_Near_Int_Segment({0, 0}, {10, 0}, {5, 0}, 0));
  EXPECT_TRUE(Point_Near_Int_Segment({0, 0}, {10, 0}, {5, 1}, 10));
  EXPECT_FALSE(Point_Near_Int_Segment({0, 0}, {10, 0}, {11, 0}, 10));
  EXPECT_FALSE(Point_Near_Int_Segment({0, 0}, {2000000000, 0}, {5, 2000000000}, 100));  // no overflow
  EXPECT_TRUE(Point_In_Segment_Extent({0, 0}, {100, 1}, {50, 40}));                     // flat: only x
  EXPECT_FALSE(Point_In_Segment_Extent({0, 0}, {5, 5}, {3, 6}));

  struct {
    double x1, y1, x2, y2, px, py, fx, fy;
    bool within;
  } const feet[] = {
      {0, 0, 0, 10, 3, 4, 0, 4, true},   {0, 0, 0, 10, 3, 11, 0, 11, false},   {0, 5, 10, 5, 3, 0, 3, 5, true},
      {0, 0, 10, 10, 10, 0, 5, 5, true}, {0, 0, 10, 10, 30, 0, 15, 15, false},
  };
  for (const auto& f : feet) {
    double fx = 0, fy = 0;
    EXPECT_EQ(Perpendicular_Foot(fx, fy, f.x1, f.y1, f.x2, f.y2, f.px, f.py), f.within);
    EXPECT_NEAR(fx, f.fx, 1E-4);  // the quarter turn is 1.5708, not exactly pi/2
    EXPECT_NEAR(fy, f.fy, 1E-4);
  }

  struct {
    double px, py;
    bool on;
    double station;
  } const stations[] = {{5, 3, true, 5}, {12, 3, false, 12}, {-2, 3, false, -2}, {10.04, 7, true, 10.04}};
  for (const auto& s : stations) {
    bool on = !s.on;
    double station = 0, elevation = 0;
    Section_Station(on, station, elevation, 0, 0, 10, 0, s.px, s.py, 100);
    EXPECT_EQ(on, s.on) << s.px;
    EXPECT_DOUBLE_EQ(station, s.station) << s.px;
    EXPECT_EQ(elevation, 100);
  }
  bool on = true;
  double station = 0, elevation = 0;
  Section_Station(on, station, elevation, 4, 4, 4, 4, 7, 8, 1);
  EXPECT_FALSE(on);
  EXPECT_LE(station, 0);

  Txy_array s{xy_type{0, 0}, xy_type{3, 4}};
  Extend_Segment_Ends(s, 5);
  EXPECT_NEAR(s[0].x, -3, 1E-12);
  EXPECT_NEAR(s[0].y, -4, 1E-12);
  EXPECT_NEAR(s[1].x, 6, 1E-12);
  EXPECT_NEAR(s[1].y, 8, 1E-12);
}

TEST(plane_geometry, clipping_segments_to_rectangles) {
  struct {
    const char* name;
    double s[4];
    bool visible, clipped;
    double c[4];
  } const cases[] = {
      {"inside", {1, 1, 9, 8}, true, false, {1, 1, 9, 8}},
      {"outside", {-5, -5, -1, 20}, false, true, {7, 7, 7, 7}},
      {"through left and right", {-5, 5, 15, 5}, true, true, {0, 5, 10, 5}},
      {"through right and left", {15, 5, -5, 5}, true, true, {10, 5, 0, 5}},
      {"up through bottom and top", {5, -5, 5, 15}, true, true, {5, 0, 5, 10}},
      {"down through top and bottom", {5, 15, 5, -5}, true, true, {5, 10, 5, 0}},
      {"first end inside", {5, 5, 5, 20}, true, true, {5, 5, 5, 10}},
      {"second end inside", {-5, 5, 5, 5}, true, true, {0, 5, 5, 5}},
      {"diagonal through bottom and right", {4, -1, 12, 7}, true, true, {5, 0, 10, 5}},
      // Leaving exactly through a corner, and starting on the border: the
      // outside end must still be clipped, never left unwritten.
      {"leaves through a corner", {5, 5, 15, 15}, true, true, {5, 5, 10, 10}},
      {"enters through a corner", {-5, -5, 5, 5}, true, true, {0, 0, 5, 5}},
      {"starts on the border", {10, 5, 20, 5}, true, true, {10, 5, 10, 5}},
  };
  for (const auto& c : cases) {
    double cx1 = 7, cy1 = 7, cx2 = 7, cy2 = 7;
    bool visible = !c.visible, clipped = !c.clipped;
    Clip_Segment_To_Rect(c.s[0], c.s[1], c.s[2], c.s[3], 10, 10, 0, 0, cx1, cy1, cx2, cy2, visible, clipped);
    EXPECT_EQ(visible, c.visible) << c.name;
    EXPECT_EQ(clipped, c.clipped) << c.name;
    EXPECT_NEAR(cx1, c.c[0], 1E-12) << c.name;
    EXPECT_NEAR(cy1, c.c[1], 1E-12) << c.name;
    EXPECT_NEAR(cx2, c.c[2], 1E-12) << c.name;
    EXPECT_NEAR(cy2, c.c[3], 1E-12) << c.name;
  }
}

TEST(plane_geometry, boxes_buffers_and_areas) {
  xy_type p1{}, p2{};
  Connect_Rectangle_Borders(Make_Rectangle(0, 0, 2, 2), Make_Rectangle(10, 0, 12, 2), p1, p2);
  EXPECT_DOUBLE_EQ(p1.x, 2);
  EXPECT_DOUBLE_EQ(p1.y, 1);
  EXPECT_DOUBLE_EQ(p2.x, 10);
  EXPECT_DOUBLE_EQ(p2.y, 1);
  // Diagonal centre line through the corners: both points stay at the centres.
  Connect_Rectangle_Borders(Make_Rectangle(0, 0, 2, 2), Make_Rectangle(4, 4, 6, 6), p1, p2);
  EXPECT_EQ(p1, Make_XY(1, 1));
  EXPECT_EQ(p2, Make_XY(5, 5));

  TXYArray outline;
  Polyline_Buffer_Polygon(TXYArray{{0, 0}, {0, 10}}, outline, 1);
  const TXYArray expected{{1, 0}, {1, 10}, {-1, 10}, {-1, 0}};
  ASSERT_EQ(outline.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(outline[i] == expected[i]) << i;

  // A right-angle bend is mitred: the outer corner at (11, -1), the inner at (9, 1).
  Polyline_Buffer_Polygon(TXYArray{{0, 0}, {10, 0}, {10, 10}}, outline, 1);
  const TXYArray bend{{0, -1}, {11, -1}, {11, 10}, {9, 10}, {9, 1}, {0, 1}};
  ASSERT_EQ(outline.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(outline[i] == bend[i]) << i << ": " << outline[i].x << "," << outline[i].y;

  Polyline_Buffer_Polygon(TXYArray{{0, 0}}, outline, 1);
  EXPECT_TRUE(outline.empty());
  Polyline_Buffer_Polygon(TXYArray{{0, 0}, {1, 1}}, outline, 5E-8);
  EXPECT_TRUE(outline.empty());

  EXPECT_DOUBLE_EQ(Triangle_Area_Heron(0, 0, 4, 0, 0, 3), 6);
  // Collinear points: rounding leaves s(s - a)(s - b)(s - c) a hair either side of 0.
  for (double far : {3.0, 0.3, 7.7, 1E4}) {
    const double area = Triangle_Area_Heron(0, 0, 1, 1, far, far);
    EXPECT_FALSE(std::isnan(area)) << far;
    EXPECT_LE(std::fabs(area), 1E-6 * far) << far;
  }
  EXPECT_EQ(Reciprocal_Guarded(5E-8), 0);
  EXPECT_EQ(Reciprocal_Guarded(4), 0.25);
  xy_type m{};
  Midpoint_XY({0, 0}, {4, -2}, m);
  EXPECT_EQ(m.x, 2);
  EXPECT_EQ(m.y, -1);
  EXPECT_EQ(Determinant_2x2(1, 2, 3, 4), -2);
}

// A segment crosses a rectangle when it passes strictly through one of its
// edges: inside to outside, or right through; one wholly inside, one that
// passes by, one that ends on an edge or touches a corner does not.
TEST(PlaneGeometry, segments_crossing_a_rectangle) {
  const struct {
    double x1, y1, x2, y2;
    bool crosses;
  } cases[] = {
      {5, 5, 15, 5, true},     // from inside out through the east edge
      {-5, 5, 15, 5, true},    // through both sides
      {5, -5, 5, 5, true},     // in from the south
      {2, 2, 8, 8, false},     // wholly inside
      {-5, -5, -1, 20, false}, // passes by
      {10, 5, 20, 5, false},   // starts on the east edge
      {-5, -5, 5, 15, true},   // in through the west edge, out through the north
      {0, 10, -5, 15, false},  // touches the north-west corner only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Segment_Crosses_Rectangle(c.x1, c.y1, c.x2, c.y2, 0, 0, 10, 10), c.crosses)
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    // Either pair of opposite corners names the rectangle.
    EXPECT_EQ(Segment_Crosses_Rectangle(c.x1, c.y1, c.x2, c.y2, 10, 10, 0, 0), c.crosses);
  }
}

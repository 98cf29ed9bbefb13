/*
 * Checks triangulation by geometry, not by which diagonals were picked: a ring goes through a
 * fresh triangulator, and the flat point list that comes back, three points to a triangle, must
 * have the expected length, turn the ring's way and add up to its area. The other tests probe the
 * notch of an L shape, which an area sum alone could miss, and the signed area function the first
 * test relies on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot2d/poly_to_tri.h"

namespace {

// Positive when a, b, c run counter-clockwise: (0,0), (1,0), (1,1) gives (1 * 1 - 1 * 0) / 2 =
// 0.5, and swapping two corners gives -0.5.
double Signed_Area_Of(const xy_type& a, const xy_type& b, const xy_type& c) {
  return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Takes triangles of either orientation, since it asks for equal signs; a point on an edge has a
// zero area there and counts as outside.
bool Inside_Triangle(const xy_type& p, const xy_type& a, const xy_type& b, const xy_type& c) {
  const double d1 = Signed_Area_Of(a, b, p), d2 = Signed_Area_Of(b, c, p), d3 = Signed_Area_Of(c, a, p);
  return (d1 > 1e-12 && d2 > 1e-12 && d3 > 1e-12) || (d1 < -1e-12 && d2 < -1e-12 && d3 < -1e-12);
}

}  // namespace

// Each case: the triangle count, and that the triangles cover exactly the
// polygon's area with the input's orientation.
TEST(polygon_triangulation, rings_give_n_minus_two_triangles_covering_the_area) {
  struct Case {
    const char* what;
    std::vector<xy_type> ring;
    std::size_t triangles;
  };
  const Case cases[] = {
      {"square with the first point repeated", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 2},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2},
      {"mid-edge point dropped", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 2},
      {"near-duplicate points count as one", {{0, 0}, {1, 0}, {1 + 5e-8, 5e-8}, {1, 1}, {0, 1}}, 2},
      {"L-shaped hexagon", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
      // The leftmost vertex (0,0) has (0,1)'s neighbour triangle crossed by the
      // reflex vertex (1,1): a cut, not an ear over the notch.
      {"notch reaching into the leftmost ear", {{0, 0}, {3, 0}, {1, 1}, {3, 2}, {0, 2}}, 3},
      {"vertex on an edge of the leftmost ear", {{0, 0}, {2, 0}, {3, 1}, {1, 1}, {0, 2}}, 3},
      {"all points on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0},
      {"two points", {{0, 0}, {1, 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TfPolyToTri triangulator;
    const TfTriList out = triangulator.Triangulate(c.ring);
    ASSERT_EQ(out.size(), 3 * c.triangles);
    // tricnt counts corner points, not triangles: 12 for the four triangles of the L shape.
    EXPECT_EQ(triangulator.tricnt, static_cast<std::int32_t>(out.size()));
    if (c.triangles == 0) continue;
    std::vector<xy_type> closed = c.ring;
    // Area expects the first point repeated at the end, so a ring that is still open gets it here.
    if (std::fabs(closed.front().x - closed.back().x) > 1e-7 || std::fabs(closed.front().y - closed.back().y) > 1e-7)
      closed.push_back(closed.front());
    const double polygon_area = TfPolyToTri::Area(closed);
    double sum = 0;
    for (std::size_t k = 0; k < out.size(); k += 3) {
      const double a = Signed_Area_Of(out[k], out[k + 1], out[k + 2]);
      EXPECT_GT(a * polygon_area, 0) << "triangle " << k / 3 << " turned against the ring";
      sum += a;
    }
    // The near-duplicate point changes the ring's area by about 1e-8.
    EXPECT_NEAR(sum, polygon_area, 1e-6);
  }
}

TEST(polygon_triangulation, no_triangle_of_an_l_shape_covers_its_notch) {
  TfPolyToTri triangulator;
  const TfTriList out = triangulator.Triangulate({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  ASSERT_EQ(out.size(), 12u);
  for (std::size_t k = 0; k < out.size(); k += 3)
    EXPECT_FALSE(Inside_Triangle({1.5, 1.5}, out[k], out[k + 1], out[k + 2]));
}

// Area halves the cross products of consecutive points: the open unit square below gives (0 + 2 +
// 1) / 2 = 1.5, and its closing pair (1,1)-(1,0) would add -0.5 to make 1.
TEST(polygon_triangulation, area_is_signed_and_has_no_closing_term) {
  EXPECT_DOUBLE_EQ(TfPolyToTri::Area({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 1);
  EXPECT_DOUBLE_EQ(TfPolyToTri::Area({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}), -1);
  // Without the repeated first point the closing pair (0,1)-(0,0) is missing: 0 here.
  EXPECT_DOUBLE_EQ(TfPolyToTri::Area({{1, 0}, {2, 0}, {2, 1}, {1, 1}}), 1.5);
}

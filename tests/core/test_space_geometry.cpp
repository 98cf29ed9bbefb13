/*
 * Pins the results of the 3D vector, determinant, containment, distance and ray helpers with
 * inputs small enough to work out by hand. Results mostly come back through a reference argument,
 * and several tests preset that argument to -1 to show that a refused call leaves it alone. Exact
 * comparison is used where the arithmetic gives whole numbers, a tolerance where roots, divisions
 * or angles round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/space_geometry.h"

TEST(space_geometry, vector_algebra) {
  xyz_type c{};
  Cross_Product({1, 0, 0}, {0, 1, 0}, c);
  EXPECT_EQ(c.Z, 1);
  Cross_Product({2, 3, 4}, {5, 6, 7}, c);
  EXPECT_EQ(c.X, -3);
  EXPECT_EQ(c.Y, 6);
  EXPECT_EQ(c.Z, -3);
  xyz_type a{1, 2, 3};
  // The result should be (2, -1, 0). Storing X into `a` before Y is computed would make Y use the
  // new X and give -2.
  Cross_Product(a, {0, 0, 1}, a);  // the result may overwrite an argument
  EXPECT_EQ(a.X, 2);
  EXPECT_EQ(a.Y, -1);
  EXPECT_EQ(Dot_Product({1, 2, 3}, {4, -5, 6}), 12);

  xyz_type u{};
  // A vector this short comes back as it was instead of being stretched to length 1.
  Normalize_Vector({0, 0, 5E-8}, u);
  EXPECT_EQ(u.Z, 5E-8);
  Normalize_Vector({3, 0, 4}, u);
  EXPECT_DOUBLE_EQ(u.X, 0.6);
  EXPECT_DOUBLE_EQ(u.Z, 0.8);
  Vector_Subtract({5, 5, 5}, {1, 2, 3}, u);
  EXPECT_EQ(u.Y, 3);
  Midpoint_XYZ({0, 0, 0}, {2, 4, -6}, u);
  EXPECT_EQ(u.Z, -3);

  EXPECT_EQ(Distance_3D(1, 1, 1, 1, 1, 1), 0);
  EXPECT_DOUBLE_EQ(Distance_3D(0, 0, 0, 2, 3, 6), 7);
  EXPECT_DOUBLE_EQ((TProjectDimensions{0, 3, 0, 4, 0, 0}.Distance()), 5);

  EXPECT_DOUBLE_EQ(Triangle_Area_3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.5);
  EXPECT_DOUBLE_EQ(Triangle_Area_3D({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), 0.5);
  EXPECT_EQ(Triangle_Area_3D({1, 1, 1}, {2, 2, 2}, {3, 3, 3}), 0);
}

TEST(space_geometry, determinants_and_volumes) {
  EXPECT_EQ(Determinant_3x3(Make_Matrix3({2, 0, 0, 0, 3, 0, 0, 0, 4})), 24);
  // Expanded along the first row: 1*(50-48) - 2*(40-42) + 3*(32-35) = 2 + 4 - 9 = -3.
  EXPECT_EQ(Determinant_3x3(Make_Matrix3({1, 2, 3, 4, 5, 6, 7, 8, 10})), -3);
  EXPECT_EQ(Determinant_4x4(Make_Matrix4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})), 1);
  // The identity with its first two rows swapped, which flips the sign.
  EXPECT_EQ(Determinant_4x4(Make_Matrix4({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})), -1);
  EXPECT_EQ(Determinant_4x4(Make_Matrix4({1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 8, 3, 1, 1, 2})), 72);
  TMatrix5 identity5{};
  // In a flat array of five rows of five, a step of 6 runs down the diagonal: 0, 6, 12, 18, 24.
  // The determinant is then 2 to the fifth power, 32.
  for (int i = 0; i < 5; ++i) identity5[i * 6] = 2;
  EXPECT_EQ(Determinant_5x5(identity5), 32);
  // Three values cannot fill nine places; the short list is refused, not padded.
  EXPECT_THROW(Make_Matrix3({1, 2, 3}), EOvError);

  // Each row is one corner as x, y, z followed by a 1. Three unit edges at right angles enclose a
  // sixth of the unit cube.
  const TMatrix4 unit_corner{0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
  EXPECT_NEAR(Tetrahedron_Volume(unit_corner), 1.0 / 6, 1E-12);
  const TMatrix4 flat{0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
  EXPECT_EQ(Tetrahedron_Volume(flat), 0);
}

TEST(space_geometry, containment_tests) {
  // The slanted face is the plane x + y + z = 6. The point at 2.0005 sums to 6.0015 and still
  // passes, the one at 2.1 sums to 6.3 and fails.
  const xyz_type v1{0, 0, 0}, v2{6, 0, 0}, v3{0, 6, 0}, v4{0, 0, 6};
  struct {
    xyz_type p;
    int result;
  } const tetra[] = {
      {{1, 1, 1}, 1},       {{0, 0, 0}, 1},
      {{6, 0, 0}, 1},       {{5, 5, 5}, 0},
      {{-1, 1, 1}, 0},      {{2.0005, 2.0005, 2.0005}, 1},  // just beyond the slanted face, inside the 0.1 % slack
      {{2.1, 2.1, 2.1}, 0},
  };
  for (const auto& t : tetra)
    EXPECT_EQ(Point_In_Tetrahedron(t.p, v1, v2, v3, v4), t.result) << t.p.X << "," << t.p.Y << "," << t.p.Z;
  // With the fourth corner in the plane of the other three there is no volume to be inside of,
  // which gives -1, distinct from 0 for outside.
  EXPECT_EQ(Point_In_Tetrahedron({0, 0, 0}, v1, v2, v3, {1, 1, 0}), -1);

  // The faces belong to the box: x = 1 and y = 0 both lie on its border.
  EXPECT_TRUE(Point_In_Box_3D({0, 0, 0}, {1, 1, 1}, {1, 0, 0.5}));
  EXPECT_FALSE(Point_In_Box_3D({0, 0, 0}, {1, 1, 1}, {1, 0, 1.5}));

  const xyz_type a{0, 0, 0}, b{10, 0, 0};
  // A tube of no length is the ball round its point.
  EXPECT_FALSE(Point_Within_Tube(a, a, {100, 100, 100}, 1));
  // The squares are 0.36 + 0.6241 = 0.9841, just within radius 1; with 0.81 they come to 1.0161,
  // just outside.
  EXPECT_TRUE(Point_Within_Tube(a, a, {0.6, 0, 0.79}, 1));
  EXPECT_FALSE(Point_Within_Tube(a, a, {0.6, 0, 0.81}, 1));
  EXPECT_TRUE(Point_Within_Tube(a, b, {0, 1, 0}, 1));  // level with the end cap
  // Only 0.1 from A, but behind it: a tube with length has flat ends, not round ones.
  EXPECT_FALSE(Point_Within_Tube(a, b, {-0.1, 0, 0}, 1));
  EXPECT_TRUE(Point_Within_Tube(a, b, {5, 0.6, 0.79}, 1));
  EXPECT_FALSE(Point_Within_Tube_Copy(a, b, {5, 0.6, 0.81}, 1));

  double distance = -1;
  EXPECT_TRUE(Point_Segment_Distance_3D(a, b, {5, 3, 4}, distance));
  EXPECT_DOUBLE_EQ(distance, 5);
  distance = -1;
  // The foot of the perpendicular falls before A, so there is no distance to report and the preset
  // -1 must survive.
  EXPECT_FALSE(Point_Segment_Distance_3D(a, b, {-1, 0, 0}, distance));
  EXPECT_EQ(distance, -1);
  // A segment of no length has no direction to project on; the plain distance to its point is
  // used, the root of 9 + 16 + 144.
  EXPECT_TRUE(Point_Segment_Distance_3D(a, a, {3, 4, 12}, distance));
  EXPECT_DOUBLE_EQ(distance, 13);

  // Radius 1 at A growing to 3 at B.
  struct {
    // The radius grows by 0.2 per unit of x. At x = 1 it is 1.2, which parts 1.1 from 1.3; at x =
    // 9 it is 2.8 and at x = 5 it is 2. The last point lies beyond B.
    xyz_type p;
    bool inside;
  } const tapered[] = {
      {{1, 1.1, 0}, true}, {{1, 1.3, 0}, false}, {{9, 2.2, 0}, true}, {{5, 3.5, 0}, false}, {{11, 0, 0}, false}};
  for (const auto& t : tapered) EXPECT_EQ(Point_In_Tapered_Tube(a, b, t.p, 1, 3), t.inside) << t.p.X << "," << t.p.Y;
  EXPECT_TRUE(Point_In_Tapered_Tube(b, a, {9, 1.1, 0}, 3, 1));
  EXPECT_TRUE(Point_In_Tapered_Tube(a, b, {5, 1.9, 0}, 2, 2));
}

TEST(space_geometry, discs_rays_and_triangle_heights) {
  // The arguments are the point, the disc's centre, two angles in degrees and the radius. Over the
  // disc the distance is the height alone; in its plane it is the distance to the centre less the
  // radius, as in 3 - 1 = 2 two lines down.
  EXPECT_DOUBLE_EQ(Distance_To_Disc(0.5, 0, 2, 0, 0, 0, 0, 0, 1), 2);
  EXPECT_DOUBLE_EQ(Distance_To_Disc(2, 0, 0, 0, 0, 0, 0, 0, 1), 1);
  EXPECT_DOUBLE_EQ(Distance_To_Disc(13, 10, 0, 10, 10, 0, 0, 0, 1), 2);
  EXPECT_DOUBLE_EQ(Distance_To_Disc(10, 10.5, -3, 10, 10, 0, 0, 0, 1), 3);
  // Off the plane and beyond the rim: the distance to the rim, never less.
  EXPECT_NEAR(Distance_To_Disc(2, 0, 1, 0, 0, 0, 0, 0, 1), std::sqrt(2.0), 1E-12);
  EXPECT_NEAR(Distance_To_Disc(2, 0, 5, 0, 0, 0, 0, 0, 1), std::sqrt(26.0), 1E-12);
  // Turned a quarter about x, the disc stands in the x-z plane: (0, 3, 0.5) is 3 off it.
  EXPECT_NEAR(Distance_To_Disc(0, 3, 0.5, 0, 0, 0, 0, 90, 1), 3, 1E-12);

  const xyz_type v0{0, 0, 0}, v1{1, 0, 0}, v2{0, 1, 0};
  struct {
    const char* name;
    xyz_type origin, direction;
    bool hit;
    // Counted in lengths of `direction`, which need not be a unit vector: from z = -2 with a step
    // of 4 the plane is reached at 0.5. It is compared only for hits.
    double t;
  } const rays[] = {
      {"straight down", {0.25, 0.25, 5}, {0, 0, -1}, true, 5},
      {"from below, scaled direction", {0.25, 0.25, -2}, {0, 0, 4}, true, 0.5},
      {"pointing away", {0.25, 0.25, 5}, {0, 0, 1}, false, 0},
      {"outside the triangle", {0.75, 0.75, 5}, {0, 0, -1}, false, 0},
      {"in the triangle's plane", {-1, 0.25, 0}, {1, 0, 0}, false, 0},
      {"starting on the triangle", {0.25, 0.25, 0}, {0, 0, -1}, false, 0},
      {"through a vertex", {0, 0, 1}, {0, 0, -1}, true, 1},
      {"just past an edge", {0.5 + 1E-6, 0.5 + 1E-6, 1}, {0, 0, -1}, false, 0},
  };
  for (const auto& r : rays) {
    double t = -1;
    EXPECT_EQ(Ray_Triangle_Intersect(r.origin, r.direction, v0, v1, v2, t), r.hit) << r.name;
    if (r.hit) {
      EXPECT_NEAR(t, r.t, 1E-12) << r.name;
    }
  }

  double z = -1;
  EXPECT_TRUE(Triangle_Plane_Z({0, 0, 0}, {10, 0, 10}, {0, 10, 20}, {2, 3}, z));
  // The three corners lie on the plane z = x + 2y.
  EXPECT_NEAR(z, 2 + 2 * 3, 1E-12);
  z = -1;
  // The triangle covers x + y below 10, so (8, 8) is outside it, and `z` is not extrapolated.
  EXPECT_FALSE(Triangle_Plane_Z({0, 0, 0}, {10, 0, 10}, {0, 10, 20}, {8, 8}, z));
  EXPECT_EQ(z, -1);
  EXPECT_FALSE(Triangle_Plane_Z({0, 0, 0}, {10, 0, 10}, {0, 10, 20}, {5, 0}, z));  // on an edge
}

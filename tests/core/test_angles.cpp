/*
 * Pins the angle conventions of the core library with worked values. Azimuths are in degrees
 * clockwise from north, with x to the east and y to the north; math angles run counter-clockwise
 * from east. The tests go from plain offsets through normalising and bearing texts to sectors,
 * moved points and 3D vectors. Results come back through reference parameters in many calls, so
 * several variables start at impossible values to show that they were written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "scoped_format_settings.h"

TEST(angles, azimuth_from_offsets) {
  struct {
    double dx, dy, azimuth;
  } const cases[] = {
      {0, 0, 0}, {1, 0, 90}, {-1, 0, 270}, {0, -1, 180}, {0, 1, 0}, {-1, 1, 315}, {1, 1, 45}, {1, -1, 135},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Azimuth_From_Delta(c.dx, c.dy), c.azimuth) << c.dx << "," << c.dy;
  // Only an exactly zero DY takes the axis values.
  EXPECT_NEAR(Azimuth_From_Delta(1, 1E-300), 90, 1E-12);
  EXPECT_NEAR(Azimuth_From_Delta(-1E-300, -1), 180, 1E-12);
  EXPECT_DOUBLE_EQ(Azimuth_Between_XY(Make_XY(1, 1), Make_XY(1, 0)), 180);
  EXPECT_DOUBLE_EQ(Line_Azimuth(Make_XY_Line(2, 2, 1, 2)), 270);

  double az = -1, dist = -1;
  // For coincident points the plain version gives azimuth 0 and the guarded one 90. The guarded
  // results behave as if a zero dx were a tiny positive number: due north comes out just above 0,
  // while the distance stays exact.
  Azimuth_And_Distance(az, dist, 5, 5, 5, 5);
  EXPECT_EQ(az, 0);
  EXPECT_EQ(dist, 0);
  Azimuth_And_Distance_Guarded(az, dist, 5, 5, 5, 5);
  EXPECT_DOUBLE_EQ(az, 90);
  EXPECT_EQ(dist, 0);
  Azimuth_And_Distance_Guarded(az, dist, 0, 0, 0, 10);
  EXPECT_GT(az, 0);
  EXPECT_LT(az, 1E-6);
  Azimuth_And_Distance_Guarded(az, dist, 0, 0, 0, -10);
  EXPECT_NEAR(az, 180, 1E-6);
  EXPECT_EQ(dist, 10);
  Azimuth_And_Distance_Guarded(az, dist, 0, 0, -3, -3);
  EXPECT_DOUBLE_EQ(az, 225);
}

// A value from 0 to 360 is kept, so 360 does not become 0, and 720 ends at 360. The inputs near
// 3.6E11 are a thousand million turns away; doubles of that size are about 6E-5 apart, hence the
// wide tolerance.
TEST(angles, normalising) {
  struct {
    double in, out;
  } const azimuths[] = {{720, 360}, {-360, 0},         {360, 360},         {-90, 270},
                        {725, 5},   {3.6E11 + 10, 10}, {-3.6E11 - 10, 350}};
  for (const auto& c : azimuths) {
    double a = c.in;
    Normalize_Azimuth(a);
    EXPECT_NEAR(a, c.out, 1E-3) << c.in;
  }
  double infinite = std::numeric_limits<double>::infinity();
  Normalize_Azimuth(infinite);  // must return, not loop
  EXPECT_TRUE(std::isinf(infinite));

  // Opposite directions fold onto one value: -10 becomes 170 and 370 becomes 10, while 180 itself
  // stays.
  EXPECT_DOUBLE_EQ(Normalize_Angle_180(-10), 170);
  EXPECT_DOUBLE_EQ(Normalize_Angle_180(370), 10);
  EXPECT_DOUBLE_EQ(Normalize_Angle_180(180), 180);

  double r = 5 * M_PI;
  Normalize_Radians(r);
  // Only one turn comes off here, so 5 pi gives 3 pi and not pi.
  EXPECT_DOUBLE_EQ(r, 3 * M_PI);
  r = -0.5;
  Normalize_Radians(r);
  EXPECT_DOUBLE_EQ(r, 2 * M_PI - 0.5);

  EXPECT_EQ(Azimuth_To_Math_Degrees(90), 0);
  EXPECT_EQ(Azimuth_To_Math_Degrees(0), 90);
  // The math angle is 90 minus the azimuth, wrapped into a turn: 90 - 100 = -10 gives 350.
  EXPECT_EQ(Azimuth_To_Math_Degrees(100), 350);
  EXPECT_DOUBLE_EQ(Azimuth_To_Math_Angle(0), M_PI / 2);
  EXPECT_DOUBLE_EQ(Azimuth_To_Math_Angle(-270), 0);
  double d = 180;
  Degrees_To_Radians(d);
  EXPECT_DOUBLE_EQ(d, M_PI);
}

TEST(angles, quadrant_bearings_both_ways) {
  // The expected texts have a decimal point, so the result must not depend on the user's locale.
  ov_test::ScopedFormatSettings us(ov_test::us_settings());
  struct {
    double azimuth;
    int decimals;
    std::string text;
  } const cases[] = {
      {45.5, 1, "N45.5E"}, {90.4, 1, "N90.4E"}, {90.6, 1, "S89.4E"}, {359.8, 1, "N0.2W"},
      {-0.2, 1, "N0.2W"},  {225, 1, "S45.0W"},  {270, 0, "S90W"},    {0, 0, "N0E"},
  };
  // The quadrant changes at the azimuth rounded to whole degrees, not at exactly 90: 90.4 still
  // counts from north as N90.4E, while 90.6 is 180 - 90.6 = 89.4 from south.
  for (const auto& c : cases) {
    std::string s;
    Azimuth_To_Quadrant_Bearing(s, c.decimals, c.azimuth);
    EXPECT_EQ(s, c.text) << c.azimuth;
  }
  std::string s;
  Azimuth_To_Quadrant_Bearing(s, 1, 180);
  EXPECT_EQ(s, "S" + Real_To_Text(1, 0) + "E");

  struct {
    const char* text;
    double azimuth;
  } const readings[] = {{"N45E", 45}, {"N30W", 330}, {"s30e", 150}, {"S30W", 210},
                        {"210", 210}, {"NxE", 0},    {"E30N", 30}};
  for (const auto& r : readings) {
    // The start value shows that unreadable text such as "NxE" also writes a result, 0. Without a
    // leading N or S the number is taken as it stands, so "E30N" gives 30.
    double azimuth = -999;
    Bearing_Text_To_Azimuth(r.text, azimuth);
    EXPECT_DOUBLE_EQ(azimuth, r.azimuth) << r.text;
  }
}

TEST(angles, sectors) {
  // A sector whose start is larger than its end runs through north: 350 to 10 covers 355 and 5.
  // Both ends belong to it, so equal ends leave a single direction.
  EXPECT_TRUE(Azimuth_In_Sector(350, 10, 355));
  EXPECT_TRUE(Azimuth_In_Sector(350, 10, 5));
  EXPECT_FALSE(Azimuth_In_Sector(350, 10, 20));
  EXPECT_TRUE(Azimuth_In_Sector(40, 40, 40));
  EXPECT_FALSE(Azimuth_In_Sector(40, 40, 40.001));

  // With both sectors switched off, every direction passes. Otherwise one enabled sector that
  // holds it is enough, and the limits of a disabled sector are ignored.
  EXPECT_TRUE(Direction_In_Sectors(false, false, false, 123, 0, 0, 0, 0));
  EXPECT_TRUE(Direction_In_Sectors(false, true, false, 355, 350, 10, 0, 0));
  EXPECT_FALSE(Direction_In_Sectors(false, true, false, 20, 350, 10, 0, 0));
  EXPECT_TRUE(Direction_In_Sectors(false, true, true, 95, 350, 10, 90, 100));
  EXPECT_FALSE(Direction_In_Sectors(false, false, true, 5, 350, 10, 90, 100));
  // With the first flag on, the opposite direction is tried: 0 + 180 lies between 170 and 190.
  EXPECT_TRUE(Direction_In_Sectors(true, true, false, 0, 170, 190, 0, 0));
  EXPECT_FALSE(Direction_In_Sectors(false, true, false, 0, 170, 190, 0, 0));
  EXPECT_FALSE(Direction_In_Sectors(true, true, false, 180, 0, 10, 0, 0));
}

TEST(angles, moving_points_and_polar_vectors) {
  struct {
    double azimuth, x, y;
  } const moves[] = {
      {0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}, {45, M_SQRT1_2, M_SQRT1_2}};
  for (const auto& m : moves) {
    double x = 0, y = 0;
    Move_Along_Azimuth(x, y, 0, 0, m.azimuth, 1);
    EXPECT_NEAR(x, m.x, 1E-12) << m.azimuth;
    EXPECT_NEAR(y, m.y, 1E-12) << m.azimuth;
  }
  xy_type p = Make_XY(10, 20);
  // The same point is source and target, so the function must cope with its input being
  // overwritten.
  Move_XY_Along_Azimuth(p, p, 90, 5);
  EXPECT_NEAR(p.x, 15, 1E-12);
  EXPECT_NEAR(p.y, 20, 1E-12);

  for (double azimuth : {0.0, 77.0, 200.0}) {
    xyz_type v{};
    Polar_To_XYZ(v, azimuth, 90, 7);
    EXPECT_NEAR(v.X, 0, 1E-12);
    EXPECT_NEAR(v.Y, 0, 1E-12);
    EXPECT_NEAR(v.Z, 7, 1E-12);
  }
  xyz_type q{1, 1, 1};
  // The horizontal part is 2 * cos(30) = sqrt(3), taken southwards from y 1; the vertical part is
  // 2 * sin(-30) = -1, which brings Z from 1 to 0.
  Move_XYZ_Along_Direction(q, q, 180, -30, 2);
  EXPECT_NEAR(q.X, 1, 1E-12);
  EXPECT_NEAR(q.Y, 1 - std::sqrt(3.0), 1E-12);
  EXPECT_NEAR(q.Z, 0, 1E-12);

  double x1, y1, x2, y2;
  Rotate_Offsets_By_Azimuth(1, 0, 0, 2, 0, x1, y1, x2, y2);  // azimuth 0 is a quarter turn left
  EXPECT_NEAR(x1, 0, 1E-12);
  EXPECT_NEAR(y1, 1, 1E-12);
  EXPECT_NEAR(x2, -2, 1E-12);
  EXPECT_NEAR(y2, 0, 1E-12);
}

TEST(angles, vector_and_segment_directions) {
  double az, inc, len;
  Vector_Direction(xyz_type{0, 0, 0}, az, inc, len);
  EXPECT_EQ(az, 0);
  EXPECT_EQ(inc, 0);
  EXPECT_EQ(len, 0);
  Vector_Direction(xyz_type{3, 0, 4}, az, inc, len);
  EXPECT_DOUBLE_EQ(az, 90);
  EXPECT_NEAR(inc, std::asin(0.8) * 180 / M_PI, 1E-12);
  EXPECT_DOUBLE_EQ(len, 5);
  // The length is passed in here instead of being computed: asin(-1 / sqrt(2)) is -45 degrees.
  Vector_Azimuth_Inclination(xyz_type{0, -1, -1}, az, inc, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(az, 180);
  EXPECT_NEAR(inc, -45, 1E-12);

  xyz_type w{};
  // 450 acts as 90, so the vector of length 2 points east and rises by 30 degrees: X is 2 *
  // cos(30), Z is 2 * sin(30).
  Rotate_Vector_Angles(xyz_type{0, 2, 0}, w, 450, 30);
  EXPECT_NEAR(w.X, std::sqrt(3.0), 1E-12);
  EXPECT_NEAR(w.Y, 0, 1E-12);
  EXPECT_NEAR(w.Z, 1, 1E-12);

  Segment_Azimuth_Inclination(xyz_type{1, 1, 1}, xyz_type{1, 2, 1}, az, inc, len);
  EXPECT_DOUBLE_EQ(az, 0);
  EXPECT_EQ(inc, 0);
  EXPECT_EQ(len, 1);

  double plunge;
  // Plunge is positive downwards, the reverse of inclination: a drop of 10 over a run of 10 gives
  // 45, and the climb below gives -45.
  Segment_Azimuth_Plunge_Length(az, plunge, len, 0, 0, 10, 10, 0, 0);
  EXPECT_DOUBLE_EQ(az, 90);
  EXPECT_DOUBLE_EQ(plunge, 45);
  EXPECT_DOUBLE_EQ(len, std::sqrt(200.0));
  Segment_Azimuth_Plunge_Length(az, plunge, len, 10, 0, 0, 0, 0, 10);
  EXPECT_DOUBLE_EQ(az, 270);
  EXPECT_DOUBLE_EQ(plunge, -45);
  Segment_Azimuth_Plunge_Length(az, plunge, len, 4, 4, 0, 4, 4, -8);
  EXPECT_EQ(plunge, 0);
  EXPECT_EQ(len, 8);
}

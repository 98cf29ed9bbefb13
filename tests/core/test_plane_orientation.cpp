#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/plane_orientation.h"

namespace {
const double tan30 = std::tan(M_PI / 6);
}

TEST(plane_orientation, apparent_and_exaggerated_dips) {
  struct {
    double dip, direction1, direction2, apparent;
  } const cases[] = {{30, 90, 90, 30}, {30, 90, 0, 0}, {30, 90, 270, -30}, {45, 0, 60, std::atan(0.5) * 180 / M_PI}};
  for (const auto& c : cases)
    EXPECT_NEAR(Apparent_Dip(c.dip, c.direction1, c.direction2), c.apparent, 1E-9) << c.direction2;

  double exaggeration = -1, apparent = -1;
  Exaggerated_Dip(exaggeration, apparent, 10000, 1000, 10);
  EXPECT_EQ(exaggeration, 10);
  EXPECT_NEAR(apparent, 60.4, 0.05);
  Exaggerated_Dip(exaggeration, apparent, 10000, 0, 10);
  EXPECT_EQ(exaggeration, 0);
  EXPECT_EQ(apparent, 0);
  Exaggerated_Dip(exaggeration, apparent, 2, 1, 0);
  EXPECT_EQ(exaggeration, 2);
  EXPECT_EQ(apparent, 0);

  EXPECT_EQ(Dip_Direction_To_Strike(90), 0);
  EXPECT_EQ(Dip_Direction_To_Strike(0), 270);
  EXPECT_EQ(Dip_Direction_To_Strike(45), 315);
  EXPECT_EQ(Dip_Direction_To_Strike(400), 310);
}

TEST(plane_orientation, true_dip_recovers_the_plane_from_two_apparent_dips) {
  struct {
    double dip, direction, look1, look2;
  } const planes[] = {
      {30, 120, 90, 160},  {30, 120, 160, 90}, {45, 200, 170, 260}, {60, 10, 340, 50},  {60, 10, 50, 340},
      {20, 300, 250, 320}, {30, 120, 300, 0},  {75, 0, 45, 300},    {10, 90, 100, 260},
  };
  for (const auto& p : planes) {
    double dip = 0, dip_direction = 0;
    int flag = -1;
    True_Dip_From_Apparent(dip, dip_direction, flag, Apparent_Dip(p.dip, p.direction, p.look1), p.look1,
                           Apparent_Dip(p.dip, p.direction, p.look2), p.look2);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(dip, p.dip, 1E-9) << p.direction;
    EXPECT_NEAR(dip_direction, p.direction, 1E-9) << p.direction << " from " << p.look1 << ", " << p.look2;
  }
  double dip = -5, dip_direction = -5;
  int flag = 0;
  True_Dip_From_Apparent(dip, dip_direction, flag, 0, 90, 20, 180);  // the first look is along the strike
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(dip, -5);
  True_Dip_From_Apparent(dip, dip_direction, flag, 10, 90, 20, 270);  // two looks along one line
  EXPECT_EQ(flag, 1);
}

TEST(plane_orientation, three_point_planes) {
  struct {
    const char* name;
    xyz_type p1, p2, p3;
    double dip, strike, dip_direction;
  } const cases[] = {
      {"rising east (dips west)", {0, 0, 0}, {1, 0, tan30}, {0, 1, 0}, 30, 180, 270},
      {"rising east, other order", {0, 1, 0}, {1, 0, tan30}, {0, 0, 0}, 30, 180, 270},
      {"dipping south 45", {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, 45, 90, 180},
      {"horizontal", {0, 0, 5}, {3, 0, 5}, {0, 2, 5}, 0, 90, 180},
  };
  for (const auto& c : cases) {
    double dip = 0, strike = 0, dip_direction = 0;
    Three_Point_Strike(c.p1, c.p2, c.p3, dip, strike);
    EXPECT_NEAR(dip, c.dip, 1E-9) << c.name;
    EXPECT_NEAR(strike, c.strike, 1E-9) << c.name;
    Three_Point_Dip_Direction(c.p1, c.p2, c.p3, dip, dip_direction);
    EXPECT_NEAR(dip_direction, c.dip_direction, 1E-9) << c.name;
  }
  double rise = 0, dip = 0;
  Three_Point_Plane({0, 0, 0}, {1, 0, tan30}, {0, 1, 0}, rise, dip);
  EXPECT_NEAR(rise, 90, 1E-9);

  Three_Point_Plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, rise, dip);  // vertical
  EXPECT_NEAR(dip, 1.569 * 180 / M_PI, 1E-9);
  EXPECT_NEAR(dip, 89.897, 1E-3);

  double strike = 0;
  Three_Point_Strike({0, 0, 0}, {1, 0, -1E27}, {0, 1, 0}, dip, strike);
  EXPECT_EQ(dip, -1E27);
  EXPECT_EQ(strike, -1E27);
  double dip_direction = 0;
  Three_Point_Dip_Direction({0, 0, -2E27}, {1, 0, 0}, {0, 1, 0}, dip, dip_direction);
  EXPECT_EQ(dip_direction, -1E27);

  // Two lines in the plane dipping 30 towards 270: the strike line and the dip line.
  Plane_From_Two_Lines(rise, dip, 0, 0, 270, -30);
  EXPECT_NEAR(dip, 30, 1E-9);
  EXPECT_NEAR(rise, 90, 1E-9);
}

// The three-point problem's one computation: a plane whenever the points
// span one, a refusal naming why when they do not. Dips by hand: a rise of
// 1 in 1 is 45 degrees; (0,0,100), (100,0,200), (0,100,150) rise 1 east and
// 0.5 north, atan(sqrt 1.25) = 48.1897 degrees towards 243.4349.
TEST(plane_orientation, three_point_attitude_refuses_points_that_span_no_plane) {
  struct {
    const char* name;
    xyz_type p1, p2, p3;
    const char* refusal;  // nullptr: a plane
    double dip, dip_direction;
  } const cases[] = {
      {"a triangle", {0, 0, 100}, {100, 0, 200}, {0, 100, 150}, nullptr, 48.18968510422141, 243.43494882292202},
      {"a small triangle among large coordinates", {500000, 4400000, 100}, {500001, 4400000, 100},
       {500000, 4400001, 101}, nullptr, 45, 180},
      // On one line in plan but not in space: a vertical plane.
      {"a vertical plane", {0, 0, 0}, {10, 0, 0}, {20, 0, 10}, nullptr, 1.569 * 180 / M_PI, 180},
      // Rising 19.5 degrees along their line: every plane about it holds them.
      {"on one rising line", {0, 0, 0}, {10, 0, 3.54}, {20, 0, 7.08}, "lie on one line", 0, 0},
      {"on one line among large coordinates", {500000, 4400000, 100}, {500100, 4400000, 135.4},
       {500200, 4400000, 170.8}, "lie on one line", 0, 0},
      {"on one vertical line", {5, 5, 10}, {5, 5, 20}, {5, 5, 30}, "lie on one line", 0, 0},
      {"two the same", {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, "coincide", 0, 0},
      {"all the same", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, "coincide", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double dip = -1, dip_direction = -1;
    std::string reason = "stale";
    const bool plane = Three_Point_Attitude(c.p1, c.p2, c.p3, dip, dip_direction, reason);
    if (!c.refusal) {
      EXPECT_TRUE(plane) << reason;
      EXPECT_EQ(reason, "");
      EXPECT_NEAR(dip, c.dip, 1E-9);
      EXPECT_NEAR(dip_direction, c.dip_direction, 1E-6);
    } else {
      EXPECT_FALSE(plane);
      EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
      EXPECT_NE(reason.find("define no plane"), std::string::npos) << reason;
    }
  }
}

TEST(plane_orientation, plane_equations) {
  double a, b, c, d;
  Plane_From_Dip({0, 0, 0}, 90, 30, a, b, c, d);
  for (double x : {-5.0, 0.0, 3.0, 12.5})
    for (double y : {-2.0, 7.0}) EXPECT_NEAR(Plane_Z_At({x, y, 999}, a, b, c, d), -x * tan30, 1E-9);
  Plane_From_Dip({10, 20, 100}, 180, 45, a, b, c, d);
  EXPECT_NEAR(Plane_Z_At({10, 15, 0}, a, b, c, d), 95, 1E-9);

  Plane_Through_Points({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, a, b, c, d);
  EXPECT_NEAR(c, 1, 1E-12);
  EXPECT_NEAR(d, 1, 1E-12);
  Plane_Through_Points({0, 0, 0}, {1E-5, 0, 0}, {0, 1E-5, 0}, a, b, c, d);  // too small to scale
  EXPECT_NEAR(c, 1E-10, 1E-22);

  Plane_Through_Points({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, a, b, c, d);
  EXPECT_EQ(Plane_Z_At({3, 4, 0}, a, b, c, d), -1E27);

  xyz_type v{};
  Dip_To_Plane_Vector(v, M_PI / 2, M_PI / 4);
  EXPECT_NEAR(v.X, 1, 1E-12);
  EXPECT_NEAR(v.Y, 0, 1E-12);
  EXPECT_NEAR(v.Z, 1, 1E-12);
  Dip_To_Plane_Vector(v, 1, static_cast<float>(-M_PI / 2));
  EXPECT_EQ(v.X, 0);
  EXPECT_EQ(v.Z, -1);
  Dip_To_Plane_Vector(v, 0, 0);
  EXPECT_EQ(v.Z, 0);
}

TEST(plane_orientation, lines_by_rake) {
  // The line at rake r in a plane of dip d lies delta = atan2(sin r cos d, cos r)
  // round from the strike and plunges asin(sin r sin d); the trend comes out
  // a quarter turn back from the strike, in the stereonet's own frame. A rake
  // of exactly 90 is the dip line itself.
  struct {
    double strike, dip, rake;
  } const cases[] = {{0, 30, 0}, {0, 30, 89.98}, {0, 30, 90}, {135, 45, 90}, {90, 60, 180}, {45, 40, 30}, {200, 50, 120}, {10, 70, 150}};
  const double d = M_PI / 180;
  for (const auto& c : cases) {
    double trend = 0, co_plunge = 0;
    Stereonet_Rotate_Line(trend, co_plunge, c.strike * d, c.dip * d, c.rake * d);
    const double r = c.rake * d, dip = c.dip * d;
    double expected_trend = c.strike * d + std::atan2(std::sin(r) * std::cos(dip), std::cos(r)) - M_PI / 2;
    expected_trend = std::fmod(expected_trend + 4 * M_PI, 2 * M_PI);
    EXPECT_NEAR(std::fmod(trend, 2 * M_PI), expected_trend, 2E-3) << c.rake;
    EXPECT_GE(trend, 0);
    EXPECT_LE(trend, 2 * M_PI);
    EXPECT_NEAR(M_PI / 2 - co_plunge, std::asin(std::sin(r) * std::sin(dip)), 2E-3) << c.rake;
  }
}

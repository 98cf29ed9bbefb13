#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/xy_record_lists.h"
#include "database/worm.h"
#include "database/worm_azi_filter.h"

namespace {

constexpr double kRad = M_PI / 180;
constexpr double kTol = 1E-9;

// Paths read the SYS azimuth-filter settings, so they run in a program
// environment with a Global INI.
class WormTest : public ov_test::ProgramTest {};

struct Point3 {
  double x, y, z;
};

Point3 Step(const Point3& p, double azimuth, double inclination, double length) {
  const double h = std::cos(inclination * kRad) * length;
  return {p.x + h * std::sin(azimuth * kRad), p.y + h * std::cos(azimuth * kRad),
          p.z + std::sin(inclination * kRad) * length};
}

// Signed difference of two azimuths, -180 to 180.
double Angle_Difference(double a, double b) { return std::fmod(a - b + 540, 360) - 180; }

bool Vertical(double inclination) { return std::fabs(inclination + 90) <= 1E-7; }

// The direction at depth d worked out from the stations on their own: a
// station's own direction at its depth, otherwise each angle weighted by the
// inverse square of the depth distance to the stations above and below;
// a vertical station has no azimuth of its own and takes the other's; two
// azimuths either side of north are blended across it.
void Reference_Direction(const std::vector<TSurveyRec>& s, double d, double& azimuth, double& inclination) {
  size_t below = 0;
  while (below < s.size() && s[below].Depth <= d) ++below;
  if (below == 0 || below == s.size()) {
    const TSurveyRec& only = s[below == 0 ? 0 : s.size() - 1];
    azimuth = only.Azimuth;
    inclination = only.Inclination;
    return;
  }
  const TSurveyRec& a = s[below - 1];
  const TSurveyRec& b = s[below];
  if (d == a.Depth) {
    azimuth = Vertical(a.Inclination) ? b.Azimuth : a.Azimuth;
    inclination = a.Inclination;
    return;
  }
  double az_a = Vertical(a.Inclination) ? b.Azimuth : a.Azimuth;
  double az_b = Vertical(b.Inclination) ? az_a : b.Azimuth;
  if (az_b - az_a > 180) az_a += 360;
  if (az_a - az_b > 180) az_b += 360;
  const double wa = 1 / ((d - a.Depth) * (d - a.Depth));
  const double wb = 1 / ((d - b.Depth) * (d - b.Depth));
  azimuth = std::fmod((az_a * wa + az_b * wb) / (wa + wb), 360.0);
  if (azimuth == 0 && (az_a * wa + az_b * wb) / (wa + wb) > 0) azimuth = 360;
  inclination = (a.Inclination * wa + b.Inclination * wb) / (wa + wb);
}

// The records of a surveyed path: a vertical surface station when the
// survey starts below the collar, top vertical stations facing the first
// inclined one, then one straight step of `increment` per record along the
// direction at the record's own depth.
std::vector<TWormRec> Reference_Path(std::vector<TSurveyRec> s, const Point3& collar, double increment, double td) {
  if (s.front().Depth > 1E-7) s.insert(s.begin(), {0, s.front().Azimuth, -90});
  size_t first = 0;
  while (first < s.size() && Vertical(s[first].Inclination)) ++first;
  for (size_t k = 0; k < first && first < s.size(); ++k) s[k].Azimuth = s[first].Azimuth;
  std::vector<TWormRec> records;
  Point3 p = collar;
  const int n = static_cast<int>(td / increment);
  for (int k = 0; k <= n + 1; ++k) {
    TWormRec rec{p.x, p.y, p.z, k * increment, 0, 0};
    Reference_Direction(s, rec.Depth, rec.Azimuth, rec.Inclination);
    records.push_back(rec);
    p = Step(p, rec.Azimuth, rec.Inclination, increment);
  }
  return records;
}

struct PathCase {
  std::string name;
  std::vector<TSurveyRec> stations;
  double increment;
  double td;
  TOrientationType orientation;
};

TWorm Build(const PathCase& c, const Point3& collar) {
  TWorm worm(c.increment, c.td);
  TWormRec origin = worm.Origin();
  origin.x = collar.x;
  origin.y = collar.y;
  origin.z = collar.z;
  worm.SetOrigin(origin);
  for (const TSurveyRec& s : c.stations) worm.Add_Survey_Point(s.Depth, s.Azimuth, s.Inclination);
  worm.BuildWorm();
  return worm;
}

TEST_F(WormTest, paths_follow_their_surveys_and_answer_depth_and_elevation_queries) {
  const Point3 collar{10, 20, 100};
  const std::vector<PathCase> cases = {
      {"no survey: vertical", {}, 1, 50, otVertical},
      {"one station at the collar: straight", {{0, 90, -45}}, 1, 10, otInclined},
      {"one station below the collar: starts vertical", {{30, 45, -60}}, 1, 60, otDeviated},
      {"several stations, blended across north", {{0, 350, -80}, {20, 10, -70}, {50, 30, -60}}, 2, 60, otDeviated},
      {"vertical top stations face the first inclined one",
       {{0, 0, -90}, {10, 0, -90}, {20, 120, -70}},
       2.5,
       40,
       otDeviated},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TWorm worm = Build(c, collar);
    ASSERT_EQ(worm.Orientation(), c.orientation);
    EXPECT_EQ(worm.SurveyCount(), 0);
    TWormRec at{};
    if (c.orientation != otDeviated) {
      // A straight hole along the collar direction (down when there is none).
      const double azimuth = c.stations.empty() ? 0 : c.stations[0].Azimuth;
      const double inclination = c.stations.empty() ? -90 : c.stations[0].Inclination;
      EXPECT_EQ(worm.WormCount(), 0);
      for (double depth : {0.0, 4.0, 10.0}) {
        const Point3 expected = Step(collar, azimuth, inclination, depth);
        worm.Depth_To_XYZ(depth, at);
        EXPECT_NEAR(at.x, expected.x, kTol);
        EXPECT_NEAR(at.y, expected.y, kTol);
        EXPECT_NEAR(at.z, expected.z, kTol);
        EXPECT_NEAR(worm.Depth_To_Elevation(depth), expected.z, kTol);
        EXPECT_NEAR(worm.Elevation_To_Depth(expected.z), depth, kTol);
      }
      xyz_type low{}, high{};
      worm.Get_XYZ_Min(low);
      worm.Get_XYZ_Max(high);
      EXPECT_NEAR(low.Z, Step(collar, azimuth, inclination, c.td).z, kTol);
      EXPECT_NEAR(high.Z, collar.z, kTol);
      continue;
    }
    const std::vector<TWormRec> expected = Reference_Path(c.stations, collar, c.increment, c.td);
    ASSERT_EQ(worm.WormCount(), static_cast<int>(expected.size()));
    for (int k = 0; k < worm.WormCount(); ++k) {
      SCOPED_TRACE("record " + std::to_string(k));
      const TWormRec rec = worm.WormRec(k);
      EXPECT_NEAR(rec.Depth, expected[k].Depth, kTol);
      EXPECT_NEAR(rec.x, expected[k].x, 1E-7);
      EXPECT_NEAR(rec.y, expected[k].y, 1E-7);
      EXPECT_NEAR(rec.z, expected[k].z, 1E-7);
      EXPECT_NEAR(rec.Azimuth, expected[k].Azimuth, 1E-7);
      EXPECT_NEAR(rec.Inclination, expected[k].Inclination, 1E-7);
    }
    // Between records the point lies on the step between them; elevation
    // and depth convert both ways.
    for (size_t k = 0; k + 1 < expected.size(); k += 3) {
      const double depth = expected[k].Depth + 0.25 * c.increment;
      worm.Depth_To_XYZ(depth, at);
      EXPECT_NEAR(at.x, 0.75 * expected[k].x + 0.25 * expected[k + 1].x, 1E-7);
      EXPECT_NEAR(at.y, 0.75 * expected[k].y + 0.25 * expected[k + 1].y, 1E-7);
      EXPECT_NEAR(at.z, 0.75 * expected[k].z + 0.25 * expected[k + 1].z, 1E-7);
      EXPECT_DOUBLE_EQ(at.Depth, depth);
      EXPECT_NEAR(worm.Depth_To_Elevation(depth), at.z, 1E-7);
      EXPECT_NEAR(worm.Elevation_To_Depth(at.z), depth, 1E-7);
    }
  }
}

TEST_F(WormTest, worked_examples_of_blending_limits_and_ends) {
  // Azimuths 350 and 10, 20 apart: at 10 the blend is 360 (kept as 360), at
  // 5 it is (350/25 + 370/225) / (1/25 + 1/225) = 352.
  TWorm north(5, 20);
  north.Add_Survey_Point(0, 350, -60);
  north.Add_Survey_Point(20, 10, -60);
  EXPECT_EQ(north.BuildWorm(), 5);
  EXPECT_NEAR(north.WormRec(1).Azimuth, 352, 1E-9);
  EXPECT_NEAR(north.WormRec(2).Azimuth, 360, 1E-9);

  // Two stations, increment 1, depth 10: records at depths 0 to 11, and no
  // point beyond the last.
  TWorm two(1, 10);
  two.Add_Survey_Point(0, 90, -60);
  two.Add_Survey_Point(10, 90, -90);
  EXPECT_EQ(two.BuildWorm(), 11);
  EXPECT_EQ(two.WormCount(), 12);
  TWormRec at{};
  two.Depth_To_XYZ(15, at);
  EXPECT_EQ(at.Depth, 11);
  EXPECT_NEAR(at.z, two.WormRec(11).z, kTol);
  // The path ends vertical: below its end it goes straight on down.
  const TWormRec last = two.WormRec(11);
  EXPECT_NEAR(two.Elevation_To_Depth(last.z - 5), 16, 1E-9);
  // Above the first record the path goes back along its first direction (-60).
  EXPECT_NEAR(two.Elevation_To_Depth(3), -3 / std::sin(60 * kRad), 1E-9);
  EXPECT_NEAR(two.Depth_To_Elevation(16), last.z - 5, 1E-9);

  // Above the collar, on any path: straight up, facing the path's way.
  two.Depth_To_XYZ(-5, at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  EXPECT_EQ(at.z, 5);
  EXPECT_EQ(at.Inclination, -90);
  EXPECT_EQ(at.Azimuth, 90);
  EXPECT_EQ(at.Depth, -5);

  // One station at the collar, azimuth 90, inclination -45, depth 10.
  TWorm inclined(1, 10);
  inclined.Add_Survey_Point(0, 90, -45);
  inclined.BuildWorm();
  inclined.Depth_To_XYZ(10, at);
  EXPECT_NEAR(at.x, 7.0710678, 1E-6);
  EXPECT_NEAR(at.z, -7.0710678, 1E-6);
  EXPECT_NEAR(inclined.Elevation_To_Depth(-7.0710678), 10, 1E-6);

  // One station below the collar gets a vertical surface station with its azimuth.
  TWorm below(1, 40);
  EXPECT_EQ(below.Add_Survey_Point(30, 45, -60), 2);
  EXPECT_EQ(below.Get_Survey_Rec(0).Depth, 0);
  EXPECT_EQ(below.Get_Survey_Rec(0).Azimuth, 45);
  EXPECT_EQ(below.Get_Survey_Rec(0).Inclination, -90);
}

TEST_F(WormTest, refusals_name_the_fault) {
  TWorm zero(0, 10);
  zero.Add_Survey_Point(0, 0, -80);
  zero.Add_Survey_Point(5, 0, -70);
  try {
    zero.BuildWorm();
    FAIL() << "built with increment 0";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "The value of the increment is too small");
  }
  EXPECT_EQ(zero.WormCount(), 0);
  EXPECT_EQ(zero.SurveyCount(), 2);
  try {
    zero.Get_Worm_Rec(-1);
    FAIL() << "read record -1";
  } catch (const EListError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (-1)");
  }
  EXPECT_THROW(zero.Get_Survey_Rec(2), EListError);
  TWorm negative(1, -5);
  negative.Add_Survey_Point(0, 0, -80);
  negative.Add_Survey_Point(5, 0, -70);
  EXPECT_THROW(negative.BuildWorm(), EOvError);
}

TEST_F(WormTest, a_converted_path_is_moved_to_its_collar_and_scaled) {
  const PathCase c{"", {{0, 350, -80}, {20, 10, -70}, {50, 30, -60}}, 2, 60, otDeviated};
  const TWorm local = Build(c, {0, 0, 0});
  TWorm moved = Build(c, {0, 0, 0});
  const xyz_type collar{1000, 2000, 50};
  moved.Convert_Worm(0.3048, collar, 1.5);
  EXPECT_NEAR(moved.Increment(), 0.6096, 1E-12);
  EXPECT_NEAR(moved.TD(), 18.288, 1E-12);
  EXPECT_EQ(moved.Stickup(), 1.5);
  EXPECT_EQ(moved.Origin().x, 1000);
  for (double depth : {0.0, 7.3, 33.0, 61.0}) {
    TWormRec a{}, b{};
    local.Depth_To_XYZ(depth, a);
    moved.Depth_To_XYZ(depth * 0.3048, b);
    EXPECT_NEAR(b.x, 1000 + 0.3048 * a.x, 1E-7);
    EXPECT_NEAR(b.y, 2000 + 0.3048 * a.y, 1E-7);
    EXPECT_NEAR(b.z, 50 + 0.3048 * a.z, 1E-7);
  }
  xyz_type low{}, local_low{};
  moved.Get_XYZ_Min(low);
  local.Get_XYZ_Min(local_low);
  EXPECT_NEAR(low.Z, 50 + 0.3048 * local_low.Z, 1E-9);
}

TEST_F(WormTest, azimuth_filters_replace_near_vertical_azimuths_and_smooth_within_the_window) {
  struct Case {
    std::string name;
    double spacing;
    double first, second;  // azimuths
    bool smoothed;
    double expected_first, expected_second;
  };
  // Half of the 25 depth units of the window: 12.5 apart still meet.
  const std::vector<Case> cases = {
      {"inside the window", 12.5, 10, 30, true, 20, 20},
      {"across north", 12.5, 350, 10, true, 0, 0},
      {"outside the window", 12.6, 10, 30, false, 10, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSurvey survey = {{0, c.first, -60}, {c.spacing, c.second, -60}};
    TWormAziFilter filter(survey);
    EXPECT_EQ(filter.SmoothAzimuths(), c.smoothed);
    EXPECT_NEAR(Angle_Difference(survey[0].Azimuth, c.expected_first), 0, 1E-9);
    EXPECT_NEAR(Angle_Difference(survey[1].Azimuth, c.expected_second), 0, 1E-9);
  }

  // Within a degree of vertical the azimuth is the last station's, or the
  // manual one when that is chosen.
  TSurvey survey = {{0, 100, -89.5}, {10, 150, -85}, {20, 200, -60}};
  TWormAziFilter adjust(survey);
  EXPECT_TRUE(adjust.AdjustVerticalAzimuths());
  EXPECT_EQ(survey[0].Azimuth, 200);
  EXPECT_EQ(survey[1].Azimuth, 150);
  SetVarBool("SYS", "AUTO_AZI_CALC", false);
  EXPECT_TRUE(adjust.AdjustVerticalAzimuths());
  EXPECT_EQ(survey[0].Azimuth, 90);

  // The settings switch the filters on for a build.
  auto build = [] {
    TWorm worm(1, 30);
    worm.Add_Survey_Point(0, 10, -60);
    worm.Add_Survey_Point(10, 30, -60);
    worm.BuildWorm();
    return worm.WormRec(2).Azimuth;
  };
  EXPECT_GT(std::fabs(build() - 20), 1);
  SetVarBool("SYS", "ORIENTATION_SMOOTH_AZIMUTHS", true);
  EXPECT_NEAR(build(), 20, 1E-9);
}

}  // namespace

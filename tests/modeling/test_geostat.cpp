#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"

#include "gridding_fixture.h"
#include "modeling/gridding/geostat.h"

namespace ov_test {
namespace {

class GeoStatTest : public GriddingTest {
 protected:
  TGeoStat geostat;
  void load(const std::vector<TXYZ>& points) { geostat.Load_Particles(make_points(points)); }
  void lags(double spoke, double tolerance, double increment, double distance_tolerance, double cutoff) {
    geostat.Spoke_Spacing = spoke;
    geostat.Spoke_Tolerance = tolerance;
    geostat.Distance_Increment = increment;
    geostat.Distance_Tolerance = distance_tolerance;
    geostat.Cutoff_Distance = cutoff;
  }
};

TEST_F(GeoStatTest, lag_stream_bins_pairs_by_spoke_and_band_and_merges_the_end_spokes) {
  // Three points on the x axis: pairs (0-1) at 1, (1-3) at 2, (0-3) at 3, all at azimuth 90.
  load({{0, 0, 0}, {1, 0, 2}, {3, 0, 6}});
  lags(90, 45, 1, 0.5, 10);
  ASSERT_TRUE(geostat.Create_Lag_Stream());
  // Spokes 0, 90, 180: the pairs fall in spoke 90 only; the 0 and 180 spokes are empty.
  ASSERT_EQ(geostat.total_lags, 3);
  const std::vector<std::pair<double, double>> expected = {{1, 0.5 * 4}, {2, 0.5 * 16}, {3, 0.5 * 36}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(geostat.Lag_Stream[i].Azimuth, 90);
    EXPECT_EQ(geostat.Lag_Stream[i].Distance, expected[i].first);
    EXPECT_EQ(geostat.Lag_Stream[i].Variance, expected[i].second);
    EXPECT_EQ(geostat.Lag_Stream[i].Population, 1);
  }
  // Pairs running north fall in the 0 spoke, which the 180 spoke then mirrors.
  load({{0, 0, 0}, {0, 1, 2}, {0, 3, 6}});
  ASSERT_TRUE(geostat.Create_Lag_Stream());
  ASSERT_EQ(geostat.total_lags, 6);
  EXPECT_EQ(geostat.Lag_Stream[0].Azimuth, 0);
  EXPECT_EQ(geostat.Lag_Stream[3].Azimuth, 180);
  EXPECT_EQ(geostat.Lag_Stream[0].Variance, geostat.Lag_Stream[3].Variance);
}

TEST_F(GeoStatTest, a_spoke_spacing_that_does_not_divide_180_keeps_every_direction_apart) {
  // Pairs from the origin at azimuth 10 and 160, both 5 long; directions
  // are axes, so both lie within 25 degrees of north. Spokes 0, 50, 100 and
  // 150: none at 180, so the 0 spoke takes the 160 pair itself and the 150
  // spoke keeps only its own pairs.
  const double rad = Radians_Per_Degree;
  load({{0, 0, 0}, {5 * std::sin(10 * rad), 5 * std::cos(10 * rad), 2}, {5 * std::sin(160 * rad), 5 * std::cos(160 * rad), 4}});
  lags(50, 25, 5, 2.5, 7);
  ASSERT_TRUE(geostat.Create_Lag_Stream());
  ASSERT_EQ(geostat.total_lags, 2);
  EXPECT_EQ(geostat.Lag_Stream[0].Azimuth, 0);
  EXPECT_EQ(geostat.Lag_Stream[0].Population, 2);
  EXPECT_DOUBLE_EQ(geostat.Lag_Stream[0].Variance, (0.5 * 4 + 0.5 * 16) / 2);
  EXPECT_EQ(geostat.Lag_Stream[1].Azimuth, 150);
  EXPECT_EQ(geostat.Lag_Stream[1].Population, 1);
  EXPECT_DOUBLE_EQ(geostat.Lag_Stream[1].Variance, 0.5 * 16);
}

TEST_F(GeoStatTest, a_repeated_last_sample_leaves_the_automatic_lags_as_they_were) {
  // Scattered points, then the last one sampled again: the repeat has no
  // spacing of its own, so the averages and the automatic lag parameters
  // stay those of the set without it, and the variograms still form.
  const std::vector<TXYZ> scattered = {{0, 0, 1}, {4, 0, 3}, {4, 3, 2}, {10, 5, 5}, {1, 7, 4}, {7, 9, 2}, {12, 1, 6}};
  std::vector<TXYZ> repeated = scattered;
  repeated.push_back({12, 1, 7});
  double want[4] = {};
  for (const bool repeat : {false, true}) {
    load(repeat ? repeated : scattered);
    double minimum = 0, maximum = 0;
    geostat.Point_Spacing(minimum, maximum);
    geostat.Automatic = true;
    ASSERT_TRUE(geostat.Create_Variograms()) << repeat;
    const double got[4] = {minimum, maximum, geostat.Distance_Increment, geostat.Cutoff_Distance};
    if (!repeat) std::copy(got, got + 4, want);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], want[k]) << k;
  }
  EXPECT_GT(want[0], 0);
  // No pair at all: nothing to average, and no lag.
  load({{5, 5, 1}, {5, 5, 2}});
  double minimum = -1, maximum = -1;
  geostat.Point_Spacing(minimum, maximum);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 0);
  EXPECT_FALSE(geostat.Create_Variograms());
  EXPECT_TRUE(shown("Unable to create lags."));
}

TEST_F(GeoStatTest, too_many_spokes_or_too_few_lags_refuse_to_build_variograms) {
  load({{0, 0, 0}, {1, 0, 2}, {3, 0, 6}, {7, 1, 3}});
  lags(10, 5, 1, 0.5, 10);
  EXPECT_TRUE(geostat.Create_Lag_Stream());  // 19 spokes
  lags(9, 4.5, 1, 0.5, 10);
  EXPECT_FALSE(geostat.Create_Variograms());  // 21 spokes
  EXPECT_TRUE(shown("Maximum variography spokes exceeded."));
  EXPECT_TRUE(shown("Unable to create lags."));
  lags(90, 45, 1, 0.5, 0.8);  // below the shortest pair
  EXPECT_FALSE(geostat.Create_Lag_Stream());
  EXPECT_TRUE(shown("< 2 Lags."));
}

TEST_F(GeoStatTest, model_equations_follow_their_families) {
  struct TCase {
    int type;
    double h, expected;
  };
  // Nugget 1, sill 4, isotropic range 10.
  const std::vector<TCase> cases = {{0, 10, 1 + 4 * (1 - std::exp(-1.0))},
                                    {2, 5, 1 + 4 * (1 - std::exp(-0.25))},
                                    {4, 5, 1 + 2},
                                    {4, 20, 5},
                                    {6, 5, 1 + 4 * (0.75 - 0.0625)},
                                    {6, 0, 1},
                                    {7, 30, 5}};
  for (const TCase& c : cases) {
    geostat.Variograms[static_cast<std::size_t>(c.type)] = {"", 1, 4, 90, 0, 10, 10, 0};
    EXPECT_NEAR(geostat.Variance_From_Equation(c.type, 37, c.h), c.expected, 1E-12) << c.type << " " << c.h;
  }
  // Anisotropy: the minor range along the minor direction, the major range across it.
  geostat.Variograms[6] = {"", 0, 1, 120, 30, 40, 10, 0};
  EXPECT_NEAR(geostat.Range_From_Equation(6, 30), 10, 1E-9);
  EXPECT_NEAR(geostat.Range_From_Equation(6, 120), 40, 1E-9);
}

TEST_F(GeoStatTest, fitting_keeps_every_model_within_its_constraints_and_picks_the_best) {
  load(random_points(80, 100, 100, 31, [](double x, double y) { return std::sin(x / 20) * 10 + y / 10; }));
  geostat.Automatic = true;
  ASSERT_TRUE(geostat.Create_Variograms());
  EXPECT_EQ(geostat.Spoke_Spacing, 90);
  EXPECT_EQ(geostat.Spoke_Tolerance, 45);
  double best = -1E27;
  int best_type = -1;
  for (int t = 0; t < 8; ++t) {
    const TVariogram_Rec& m = geostat.Variograms[static_cast<std::size_t>(t)];
    EXPECT_EQ(m.name, Variogram_Model_Name(t));
    EXPECT_LT(m.minor_range, m.major_range) << t;
    EXPECT_NEAR(std::fmod(m.minor_direction + 90, 180), std::fmod(m.major_direction, 180), 1E-9) << t;
    if (t % 2 == 1) {
      EXPECT_LE(m.nugget, m.relative_sill / 100 + 1E-12) << t;
    }
    EXPECT_NEAR(m.correlation, geostat.Correlation_Coefficient(t), 1E-12);
    if (m.correlation >= best) {
      best = m.correlation;
      best_type = t;
    }
  }
  EXPECT_EQ(geostat.best_variogram, best_type);
  EXPECT_EQ(geostat.best_correlation, best);
}

// The fit keeps the simplex vertex with the least misfit as it was weighed.
// The expected parameters come from a separate implementation of the lags
// and the simplex; a range that its bound had already pulled halfway in
// (the major ranges here exceed the largest lag distance, 56) must not be
// pulled in a second time when the model is stored.
TEST_F(GeoStatTest, every_model_keeps_the_parameters_of_its_best_vertex) {
  std::vector<TXYZ> points;
  for (int i = 0; i < 40; ++i) {
    const double x = (i * 37) % 101, y = (i * 53) % 97;
    points.push_back({x, y, 20 * std::sin(x / 25) + 10 * std::cos(y / 15) + (i * 7) % 5});
  }
  load(points);
  geostat.Automatic = false;
  lags(45, 22.5, 8, 4, 60);
  ASSERT_TRUE(geostat.Create_Variograms());
  ASSERT_EQ(geostat.max_lag_distance, 56);
  // nugget, relative sill, minor direction, major range, minor range
  const double expected[8][5] = {
      {3.085444919, 212.5309974, 95.68912114, 58.29176699, 27.87488446},
      {0, 184.083098, 88.60257597, 30.33745479, 21.3013427},
      {17.18722888, 193.0150058, 92.55253877, 54.57533872, 29.0001495},
      {0, 168.9709443, 88.50930704, 29.41642195, 20.77379546},
      {0.7599789304, 174.2275283, 87.57858149, 57.94339403, 36.64228236},
      {0, 160.9859104, 90.71136499, 57.21683647, 23.54647789},
      {5.283496076, 154.8230398, 71.18779646, 59.03617253, 44.53929514},
      {0, 145.4068647, 88.32564782, 56.10140538, 20.74284462}};
  for (int t = 0; t < 8; ++t) {
    const TVariogram_Rec& m = geostat.Variograms[static_cast<std::size_t>(t)];
    const double got[5] = {m.nugget, m.relative_sill, m.minor_direction, m.major_range, m.minor_range};
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(got[i], expected[t][i], 1E-6 * std::max(1.0, std::fabs(expected[t][i]))) << t << " " << i;
  }
  EXPECT_EQ(geostat.best_variogram, 0);
}

TEST_F(GeoStatTest, node_kriging_honours_a_point_without_nugget_and_falls_back_on_a_singular_system) {
  geostat.Variograms[6] = {"", 0, 1, 90, 0, 50, 50, 0};
  const TXyzDist near[3] = {{0, 0, 5, 0}, {10, 0, 7, 10}, {0, 10, 9, 10}};
  EXPECT_NEAR(geostat.Krig_2D_Node(0, 0, 6, 3, near), 5, 1E-9);
  // Two neighbours at one position make the system singular: inverse distance squared.
  const TXyzDist twins[3] = {{3, 4, 2, 5}, {3, 4, 6, 5}, {6, 8, 10, 10}};
  EXPECT_NEAR(geostat.Krig_2D_Node(0, 0, 6, 3, twins), (2 / 25.0 + 6 / 25.0 + 10 / 100.0) / (2 / 25.0 + 0.01), 1E-12);
  const TXyzgDist twins3[2] = {{3, 4, 0, 2, 5}, {3, 4, 0, 6, 5}};
  EXPECT_EQ(geostat.Krig_3D_Node(0, 0, 0, 6, 2, twins3), -1E27);
}

TEST_F(GeoStatTest, report_and_variogram_data_file) {
  geostat.Variograms[2] = {"Gaussian With Nugget", 0.125, 3.5, 100, 10, 50.25, 20, 0.875};
  geostat.best_variogram = 2;
  geostat.best_correlation = 0.875;
  lags(45, 22.5, 10, 5, 100);
  const std::string report = geostat.Create_Report("site.OvGrd", 2);
  const std::string text = file_bytes(report);
  EXPECT_NE(text.find("Name\r\n\r\n   site.OvGrd\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("Spoke Tolerance\r\n\r\n   +/- 22.5 degrees.\r\n"), std::string::npos);
  EXPECT_NE(text.find("   Major Axis Direction\r\n\r\n   N100.0 degrees.\r\n"), std::string::npos);
  EXPECT_NE(text.find("   Nugget\r\n\r\n   0.13\r\n"), std::string::npos);

  load({{0, 0, 0}, {1, 0, 2}, {3, 0, 6}});
  lags(90, 45, 1, 0.5, 10);
  ASSERT_TRUE(geostat.Create_Lag_Stream());
  geostat.Variogram_File_Name = path("vario.txt");
  ASSERT_TRUE(geostat.Save_Variodata());
  TGeoStat loaded;
  loaded.Variogram_File_Name = path("vario.txt");
  ASSERT_TRUE(loaded.Load_Variodata());
  EXPECT_EQ(loaded.Variograms[2].name, "Gaussian With Nugget");
  EXPECT_EQ(loaded.Variograms[2].major_range, 50.25);
  ASSERT_EQ(loaded.Lag_Stream.size(), 3u);
  EXPECT_EQ(loaded.Lag_Stream[2].Variance, 18);

  // A lag whose variance is not a number is damage, not a lag of 0.
  std::string damaged = file_bytes(path("vario.txt"));
  damaged.replace(damaged.rfind(' ') + 1, std::string::npos, "1B\n");
  std::ofstream(path("vario.txt"), std::ios::binary) << damaged;
  EXPECT_THROW(loaded.Load_Variodata(), EOvError);
}

TEST_F(GeoStatTest, points_loaded_on_threads_equal_one_pass_and_their_ranges_skip_nulls) {
  // Enough points for several chunks; the extremes sit in late chunks, and
  // nulls (which the ranges skip) in x, y and z.
  std::vector<TXYZ> points = random_points(300000, 1000, 500, 7, [](double x, double y) { return x - y; });
  points[5] = {1E30, 3, 4};
  points[70000] = {2, -1E30, 5};
  points[140000] = {3, 4, 1E30};
  points[200000] = {-50, 600, -900};
  points[290000] = {1200, -20, 2000};
  const TParticles set = make_points(points);
  TGeoStat one, four;
  ASSERT_TRUE(one.Load_Particles(set, 1));
  ASSERT_TRUE(four.Load_Particles(set, 4));
  ASSERT_EQ(four.Points.Population, 300000);
  ASSERT_EQ(four.Points.Dat.size(), one.Points.Dat.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    const xyzg_type& p = four.Points.Dat[k];
    ASSERT_EQ(p.x, points[k].x);
    ASSERT_EQ(p.y, points[k].y);
    ASSERT_EQ(p.z, points[k].z);
    ASSERT_EQ(p.g, points[k].z);  // no G column: the value is z
  }
  for (const TGeoStat* g : {&one, &four}) {
    EXPECT_EQ(g->Points.X_Min, -50);
    EXPECT_EQ(g->Points.X_Max, 1200);
    EXPECT_EQ(g->Points.Y_Min, -20);
    EXPECT_EQ(g->Points.Y_Max, 600);
    EXPECT_EQ(g->Points.Z_Min, -900);
    EXPECT_EQ(g->Points.Z_Max, 2000);
    EXPECT_EQ(g->Points.G_Min, -900);
    EXPECT_EQ(g->Points.G_Max, 2000);
  }
}


// The spacing statistics and the lag bins as one plain pass over every pair
// of points makes them, in the points' order.
void spacing_over_every_pair(const TPoints& points, double& average_minimum, double& average_maximum) {
  const std::int32_t n = points.Population;
  double sum_min = 0, sum_max = 0;
  int spaced = 0;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    double lo = 1E27, hi = -1E27;
    for (std::int32_t j = i + 1; j < n; ++j) {
      const double dx = points.Dat[j].x - points.Dat[i].x, dy = points.Dat[j].y - points.Dat[i].y;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d <= 1E-7) continue;
      if (d < lo) lo = d;
      if (d > hi) hi = d;
    }
    if (hi < 0) continue;  // no later point off this one
    sum_min += lo;
    sum_max += hi;
    ++spaced;
  }
  average_minimum = spaced ? sum_min / spaced : 0;
  average_maximum = spaced ? sum_max / spaced : 0;
}

std::vector<Lag_Type> lags_over_every_pair(const TGeoStat& g) {
  std::vector<double> spokes;
  for (int k = 0;; ++k) {
    const double centre = k * g.Spoke_Spacing;
    if (k > 0 && !(centre <= 180)) break;
    spokes.push_back(centre);
    if (!(g.Spoke_Spacing > 0)) break;
  }
  int bands = 0;
  for (double running = 0; bands < 201;) {
    running += g.Distance_Increment;
    ++bands;
    if (running > g.Cutoff_Distance || !(g.Distance_Increment > 0)) break;
  }
  const int spoke_count = static_cast<int>(spokes.size());
  const bool closes = spoke_count > 1 && std::fabs(spokes.back() - 180) <= 1E-9;
  std::vector<Lag_Type> bins;
  for (int s = 0; s < spoke_count; ++s)
    for (int b = 0; b < bands; ++b) bins.push_back({spokes[s], b * g.Distance_Increment, 0, 0});
  const double d_min = std::fabs(g.Distance_Increment - g.Distance_Tolerance);
  const TPoints& pts = g.Points;
  for (std::int32_t i = 0; i < pts.Population; ++i)
    for (std::int32_t j = i + 1; j < pts.Population; ++j) {
      const xyzg_type &p = pts.Dat[i], &q = pts.Dat[j];
      double azimuth, distance, inclination, difference;
      if (g.Two_Dimensional) {
        Azimuth_And_Distance(azimuth, distance, p.x, p.y, q.x, q.y);
        difference = p.z - q.z;
      } else {
        Segment_Azimuth_Inclination_Coords(azimuth, inclination, distance, p.x, p.y, p.z, q.x, q.y, q.z);
        difference = p.g - q.g;
      }
      if (!(d_min < distance && distance < g.Cutoff_Distance)) continue;
      if (azimuth > 179) azimuth -= 180;
      for (int s = 0; s < spoke_count; ++s)
        for (int b = 0; b < bands; ++b)
          if ((std::fabs(azimuth - spokes[s]) <= g.Spoke_Tolerance ||
               (s == 0 && !closes && std::fabs(azimuth - 180) <= g.Spoke_Tolerance)) &&
              std::fabs(distance - b * g.Distance_Increment) <= g.Distance_Tolerance) {
            bins[s * bands + b].Variance += 0.5 * difference * difference;
            bins[s * bands + b].Population += 1;
          }
    }
  for (int b = 0; b < bands && (closes || spoke_count == 1); ++b) {
    Lag_Type &first = bins[b], &last = bins[(spoke_count - 1) * bands + b];
    first.Variance += last.Variance;
    first.Population += last.Population;
    last = {last.Azimuth, last.Distance, first.Variance, first.Population};
  }
  std::vector<Lag_Type> stream;
  for (Lag_Type& bin : bins) {
    if (bin.Population > 1) bin.Variance /= bin.Population;
    if (bin.Population >= 1) stream.push_back(bin);
  }
  return stream;
}

TEST_F(GeoStatTest, spacing_and_lags_equal_a_pass_over_every_pair_to_the_last_bit) {
  // Scattered points with repeated positions, a tight cluster, and in some
  // sets points without finite coordinates or far enough off to overflow.
  struct TCase {
    const char* name;
    bool two_dimensional;
    int count;
    bool odd_points;
    bool automatic;
    double spoke, spoke_tolerance, increment, distance_tolerance, cutoff;
  };
  const TCase cases[] = {
      {"automatic lags in 2D", true, 3000, false, true, 0, 0, 0, 0, 0},
      {"a cutoff beyond every pair, 4 spokes", true, 700, true, false, 45, 22.5, 40, 20, 1E6},
      {"3D with odd points", false, 2000, true, false, 30, 15, 12, 6, 150},
      {"no cutoff at all", true, 400, false, false, 90, 45, 50, 25, std::numeric_limits<double>::infinity()},
      {"a spoke spacing that does not divide 180", true, 500, false, false, 50, 25, 30, 15, 200},
      {"one spoke", true, 300, false, false, 0, 30, 25, 12.5, 150},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 generator(29);
    std::uniform_real_distribution<double> u(0, 1000), near(500, 503);
    TGeoStat g;
    g.Two_Dimensional = c.two_dimensional;
    g.Points.Initialize();
    for (int k = 0; k < c.count; ++k) {
      double x = u(generator), y = u(generator);
      if (k % 10 == 3 && k > 0) x = g.Points.Dat[k - 1].x, y = g.Points.Dat[k - 1].y;  // repeated position
      if (k % 17 == 5) x = near(generator), y = near(generator);
      const double z = std::sin(x / 37) * 100 + y / 9, v = std::cos(y / 23) * 50 + k % 7;
      g.Points.Add({x, y, c.two_dimensional ? v : z, v});
    }
    // A pair closer than 1E-7, which the spacing passes over.
    g.Points.Dat[20].x = g.Points.Dat[19].x + 5E-8;
    g.Points.Dat[20].y = g.Points.Dat[19].y;
    if (c.odd_points) {
      g.Points.Dat[11].x = std::numeric_limits<double>::quiet_NaN();
      g.Points.Dat[12].y = std::numeric_limits<double>::infinity();
      g.Points.Dat[13].x = 1E300;
      if (!c.two_dimensional) g.Points.Dat[14].z = std::numeric_limits<double>::quiet_NaN();  // a coordinate in 3D
    }
    double want_min, want_max;
    spacing_over_every_pair(g.Points, want_min, want_max);
    for (const int threads : {1, 4}) {
      g.Threads = threads;
      double got_min = 0, got_max = 0;
      g.Point_Spacing(got_min, got_max);
      EXPECT_EQ(got_min, want_min) << threads;
      EXPECT_EQ(got_max, want_max) << threads;
    }
    if (c.automatic) {
      ASSERT_TRUE(std::isfinite(want_min));
      lags(90, 45, want_min * 0.5, want_min * 0.25, std::min(want_min * 8, want_max * 0.5));
    } else {
      lags(c.spoke, c.spoke_tolerance, c.increment, c.distance_tolerance, c.cutoff);
    }
    geostat.Points = g.Points;
    geostat.Two_Dimensional = g.Two_Dimensional;
    const std::vector<Lag_Type> want = lags_over_every_pair(geostat);
    ASSERT_GE(want.size(), 2u);
    for (const int threads : {1, 4}) {
      geostat.Threads = threads;
      ASSERT_TRUE(geostat.Create_Lag_Stream());
      ASSERT_EQ(geostat.Lag_Stream.size(), want.size()) << threads;
      for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(geostat.Lag_Stream[k].Azimuth, want[k].Azimuth) << k;
        EXPECT_EQ(geostat.Lag_Stream[k].Distance, want[k].Distance) << k;
        EXPECT_EQ(geostat.Lag_Stream[k].Variance, want[k].Variance) << threads << " " << k;
        EXPECT_EQ(geostat.Lag_Stream[k].Population, want[k].Population) << threads << " " << k;
      }
    }
  }
}

TEST_F(GeoStatTest, pre_gridding_weights_every_point_at_every_node_on_any_number_of_threads) {
  // The fabric lattice replaces the points; each of its nodes is the
  // inverse-distance-squared mean of every original point, worked out here
  // again in the same order, or the value of a point lying on it. Nodes
  // are worked out a few at a time: points on whole-numbered places put
  // every second fabric node on a point, and points along one line give a
  // lattice one node high, so that every node worked out together lies on
  // a point at once.
  enum TLayout { scattered, whole_numbers, one_line };
  struct TCase {
    const char* name;
    bool two_dimensional;
    TLayout layout;
    int on_points;  // fabric nodes that lie on a point, at least
  };
  const TCase cases[] = {{"scattered, grid", true, scattered, 1},
                         {"scattered, model", false, scattered, 1},
                         {"whole-numbered places", true, whole_numbers, 169},
                         {"along one line", true, one_line, 13}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> u(0, 100);
    TGeoStat original;
    original.Two_Dimensional = c.two_dimensional;
    original.Points.Initialize();
    auto add = [&](double x, double y, double z, int k) {
      const double v = std::sin(x / 9) * 20 + y / 3 + k % 5;
      original.Points.Add({x, y, c.two_dimensional ? v : z, v});
    };
    if (c.layout == scattered) {
      // The first point lies on the lattice's first node.
      add(0, 0, 0, 0);
      for (int k = 1; k < (c.two_dimensional ? 160 : 60); ++k) add(u(generator), u(generator), u(generator), k);
    } else if (c.layout == whole_numbers) {
      // A place taken twice, with two values: the first counts.
      add(6, 6, 0, 500);
      for (int k = 0; k < 169; ++k) add(k % 13, k / 13, 0, k);
    } else {
      for (int k = 0; k < 13; ++k) add(k, 5, 0, k);
    }
    TXyzg_List first;
    for (const int threads : {1, 4}) {
      TGeoStat g = original;
      g.Threads = threads;
      g.Pre_Grid = true;
      g.Spoke_Spacing = 90;
      g.Spoke_Tolerance = 45;
      g.Distance_Increment = c.layout == scattered ? 4 : 1;
      g.Distance_Tolerance = g.Distance_Increment / 2;
      g.Cutoff_Distance = c.layout == scattered ? 40 : 10;
      ASSERT_TRUE(g.Create_Variograms()) << threads;
      ASSERT_GT(g.Points.Dat.size(), original.Points.Dat.size()) << threads;
      int on_points = 0;
      for (const xyzg_type& node : g.Points.Dat) {
        double sum = 0, weights = 0;
        bool exact = false;
        for (const xyzg_type& p : original.Points.Dat) {
          const double dx = p.x - node.x, dy = p.y - node.y, dz = c.two_dimensional ? 0 : p.z - node.z;
          const double d2 = c.two_dimensional ? dx * dx + dy * dy : dx * dx + dy * dy + dz * dz;
          const double value = c.two_dimensional ? p.z : p.g;
          if (d2 == 0) {
            sum = value;
            exact = true;
            break;
          }
          sum += value / d2;
          weights += 1 / d2;
        }
        const double want = exact || std::fabs(weights) <= 1E-12 ? sum : sum / weights;
        on_points += exact;
        if (c.two_dimensional)
          ASSERT_EQ(node.z, want) << node.x << " " << node.y;
        else
          ASSERT_EQ(node.g, static_cast<float>(want)) << node.x << " " << node.y << " " << node.z;
      }
      EXPECT_GE(on_points, c.on_points) << threads;
      if (first.empty()) {
        first = g.Points.Dat;
      } else {
        ASSERT_EQ(g.Points.Dat.size(), first.size());
        for (std::size_t k = 0; k < first.size(); ++k) {
          EXPECT_EQ(g.Points.Dat[k].x, first[k].x);
          EXPECT_EQ(g.Points.Dat[k].y, first[k].y);
          EXPECT_EQ(g.Points.Dat[k].z, first[k].z);
          EXPECT_EQ(g.Points.Dat[k].g, first[k].g);
        }
      }
    }
  }
}

TEST_F(GeoStatTest, a_cancel_stops_the_variography_without_an_error) {
  // Cancel pressed at the first progress report: in the spacing statistics
  // (automatic lags) and in the lag stream (lags given).
  std::vector<TXYZ> points;
  for (int k = 0; k < 20000; ++k) points.push_back({std::fmod(k * 7.31, 997), std::fmod(k * 3.77, 991), k % 13 * 1.0});
  load(points);
  for (const bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "automatic" : "given lags");
    geostat.Automatic = automatic;
    lags(90, 45, 5, 2.5, 60);
    geostat.Lag_Stream.clear();
    safe_face.cancel_on_progress = true;
    const bool built = geostat.Create_Variograms();
    safe_face.cancel_on_progress = false;
    const bool cancelled = Zardoz_Cancelled;
    Zardoz_Cancelled = false;
    EXPECT_FALSE(built);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(geostat.Lag_Stream.empty());
    EXPECT_TRUE(safe_face.boxes.empty());
    // The same set builds its variograms once nothing is cancelled.
    EXPECT_TRUE(geostat.Create_Variograms());
    EXPECT_GE(geostat.total_lags, 2);
  }
  // Cancel pressed as the pre-gridding starts: it stops after its first
  // run of columns, and the points are still the set's own.
  geostat.Automatic = false;
  geostat.Pre_Grid = true;
  geostat.Threads = 2;
  lags(90, 45, 5, 2.5, 60);
  const int population = geostat.Points.Population;
  safe_face.cancel_on_line = "Creating initial fabric grid";
  const bool built = geostat.Create_Variograms();
  safe_face.cancel_on_line.clear();
  const bool cancelled = Zardoz_Cancelled;
  Zardoz_Cancelled = false;
  EXPECT_FALSE(built);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(geostat.Points.Population, population);
  EXPECT_TRUE(safe_face.boxes.empty());
}

}  // namespace
}  // namespace ov_test

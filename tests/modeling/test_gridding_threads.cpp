#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gridding_fixture.h"
#include "modeling/gridding/geostat.h"
#include "modeling/gridding/gridding_threads.h"

namespace ov_test {
namespace {

struct TNear {
  double d, x, y, z;
};

// The n nearest points by brute force.
std::vector<TNear> nearest(const std::vector<TXYZ>& points, double x, double y, std::size_t n) {
  std::vector<TNear> all;
  for (const TXYZ& p : points) all.push_back({std::hypot(p.x - x, p.y - y), p.x, p.y, p.z});
  std::stable_sort(all.begin(), all.end(), [](const TNear& a, const TNear& b) { return a.d < b.d; });
  all.resize(std::min(n, all.size()));
  return all;
}

double idw(const std::vector<TNear>& near, double p) {
  if (near[0].d <= 1E-7) return near[0].z;
  double s = 0, t = 0;
  for (const TNear& q : near) {
    const double w = 1 / std::pow(q.d, p);
    s += w;
    t += w * q.z;
  }
  return t / s;
}

// Semivariance of one model record, written out from the model definitions.
double gamma(const TVariogram_Rec& m, int type, double dx, double dy, double h) {
  double theta = 90;
  if (std::fabs(dx) < 60 * std::fabs(dy)) {
    theta = std::atan(dx / dy) * 57.29578;
    if (theta < 0) theta += 180;
  }
  double alpha = theta - m.minor_direction;
  while (alpha < 0) alpha += 360;
  const double a = m.major_range, b = m.minor_range, r_rad = alpha * M_PI / 180;
  const double r = a * b / std::sqrt(b * b * std::sin(r_rad) * std::sin(r_rad) + a * a * std::cos(r_rad) * std::cos(r_rad));
  double v = 0;
  const double c = m.relative_sill;
  if (type / 2 == 0) v = c * (1 - std::exp(-h / r));
  if (type / 2 == 1) v = c * (1 - std::exp(-h * h / (r * r)));
  if (type / 2 == 2) v = h > r ? c : c * h / r;
  if (type / 2 == 3) v = h > r ? c : c * (1.5 * h / r - 0.5 * h * h * h / (r * r * r));
  return std::min(v, c) + m.nugget;
}

// Ordinary kriging of the node by Gauss-Jordan elimination with full pivoting.
double krige(const TVariogram_Rec& m, int type, const std::vector<TNear>& near, double x, double y) {
  const int n = static_cast<int>(near.size()), N = n + 1;
  const double c0 = m.relative_sill + m.nugget;
  std::vector<std::vector<double>> A(N, std::vector<double>(N + 1, 0));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double dx = near[i].x - near[j].x, dy = near[i].y - near[j].y;
      A[i][j] = i == j ? 1 : (c0 - gamma(m, type, dx, dy, std::hypot(dx, dy))) / c0;
    }
    A[i][n] = A[n][i] = 1;
    A[i][N] = (c0 - gamma(m, type, near[i].x - x, near[i].y - y, near[i].d)) / c0;
  }
  A[n][N] = 1;
  const std::vector<double> b = [&] {
    std::vector<double> v(N);
    for (int i = 0; i < N; ++i) v[i] = A[i][N];
    return v;
  }();
  std::vector<int> column(N);
  for (int i = 0; i < N; ++i) column[i] = i;
  for (int k = 0; k < N; ++k) {
    int pr = k, pc = k;
    for (int i = k; i < N; ++i)
      for (int j = k; j < N; ++j)
        if (std::fabs(A[i][j]) > std::fabs(A[pr][pc])) pr = i, pc = j;
    std::swap(A[k], A[pr]);
    for (auto& row : A) std::swap(row[k], row[pc]);
    std::swap(column[k], column[pc]);
    const double pivot = A[k][k];
    for (double& v : A[k]) v /= pivot;
    for (int i = 0; i < N; ++i)
      if (i != k) {
        const double f = A[i][k];
        for (int j = 0; j <= N; ++j) A[i][j] -= f * A[k][j];
      }
  }
  std::vector<double> w(N);
  for (int k = 0; k < N; ++k) w[column[k]] = A[k][N];
  double sum = 0;
  for (int k = 0; k < N; ++k) sum += w[k] * b[k];
  if ((1 - sum) * 100 > 1000) return idw(near, 2);
  double s = 0, e = 0;
  for (int i = 0; i < n; ++i) s += std::max(w[i], 0.0);
  for (int i = 0; i < n; ++i) e += std::max(w[i], 0.0) / s * near[i].z;
  return e;
}

TGrd lattice(double x0, double y0, double spacing, int nx, int ny) {
  TGrd grid;
  grid.X_Min = x0;
  grid.Y_Min = y0;
  grid.x_spacing = grid.y_spacing = spacing;
  grid.X_Nodes = nx;
  grid.Y_Nodes = ny;
  return grid;
}

TEST_F(GriddingTest, inverse_distance_matches_brute_force_for_each_exponent) {
  const auto points = random_points(200, 100, 80, 7, [](double x, double y) { return std::sin(x / 9) * 20 + y; });
  const TParticles set = make_points(points);
  SetVarInt("GRIDDING", "INVERSE_POINTS", 8);
  processors(3);
  for (const double exponent : {2.0, 0.0, 1.5}) {
    TGrd grid = lattice(-5, -5, 5, 23, 19);
    ASSERT_TRUE(inverse_distance(grid, set, path("idw.OvGrd"), 0, 0, false, exponent));
    const TGrd result = load_grid(path("idw.OvGrd"));
    for (int x = 0; x < result.X_Nodes; ++x)
      for (int y = 0; y < result.Y_Nodes; ++y)
        ASSERT_NEAR(result.data[x][y], idw(nearest(points, result.X_Global(x), result.Y_Global(y), 8), exponent),
                    1E-9)
            << exponent << " " << x << " " << y;
  }
}

TEST_F(GriddingTest, sector_search_counts_a_boundary_point_in_both_sectors_and_leaves_empty_searches_null) {
  // Node (0, 0); four sectors of 90 degrees; two points per sector; radius 10.
  // (3, 0) lies on the boundary azimuth 90 of sectors 0 and 1.
  const std::vector<TXYZ> points = {{0, 5, 10}, {3, 0, 20}, {-4, -4, 50}, {20, 0, 99}};
  const TParticles set = make_points(points);
  SetVarBool("GRIDDING", "SECTOR_DIST_TYPE", false);
  SetVarFloat("GRIDDING", "SECTOR_UNITS_RADIUS", 10);
  processors(2);
  TGrd grid = lattice(0, 0, 1, 1, 1);
  ASSERT_TRUE(inverse_distance(grid, set, path("sector.OvGrd"), 2, 4, true, 1));
  const double d4 = std::sqrt(32.0);
  const double expected = (2 * 20 / 3.0 + 10 / 5.0 + 50 / d4) / (2 / 3.0 + 1 / 5.0 + 1 / d4);
  EXPECT_NEAR(load_grid(path("sector.OvGrd")).data[0][0], expected, 1E-12);

  // No point within the radius, or no slot per sector: a null node.
  SetVarFloat("GRIDDING", "SECTOR_UNITS_RADIUS", 0.5);
  ASSERT_TRUE(inverse_distance(grid, set, path("sector.OvGrd"), 2, 4, true, 1));
  EXPECT_LT(load_grid(path("sector.OvGrd")).data[0][0], -9.99999E26);
}

TEST_F(GriddingTest, kriging_matches_the_system_solved_directly) {
  const auto points = random_points(120, 100, 100, 11, [](double x, double y) { return x * 0.3 + std::cos(y / 15) * 8; });
  const TParticles set = make_points(points);
  TGeoStat geostat;
  geostat.Load_Particles(set);
  const std::vector<std::pair<int, TVariogram_Rec>> models = {
      {6, {"", 0.5, 10, 120, 30, 60, 35, 0}}, {0, {"", 0, 8, 90, 0, 40, 40, 0}}, {3, {"", 0.01, 5, 45, 135, 50, 20, 0}}};
  processors(4);
  for (const auto& [type, model] : models) {
    geostat.Variograms[static_cast<std::size_t>(type)] = model;
    TGrd grid = lattice(2, 3, 7, 14, 13);
    ASSERT_TRUE(krig_grid(grid, set, geostat, path("krig.OvGrd"), "", 10, type));
    const TGrd result = load_grid(path("krig.OvGrd"));
    for (int x = 0; x < result.X_Nodes; ++x)
      for (int y = 0; y < result.Y_Nodes; ++y) {
        const double gx = result.X_Global(x), gy = result.Y_Global(y);
        ASSERT_NEAR(result.data[x][y], krige(model, type, nearest(points, gx, gy, 10), gx, gy), 1E-8)
            << type << " " << x << " " << y;
      }
  }
}

TEST_F(GriddingTest, one_thread_and_many_threads_write_identical_grids) {
  const auto points = random_points(500, 100, 100, 3, [](double x, double y) { return x * y / 100; });
  const TParticles set = make_points(points);
  SetVarInt("GRIDDING", "INVERSE_POINTS", 12);
  TGeoStat geostat;
  geostat.Load_Particles(set);
  geostat.Variograms[6] = {"", 0.2, 5, 90, 0, 50, 50, 0};
  for (const int n : {1, 5}) {
    processors(n);
    TGrd a = lattice(0, 0, 2.5, 41, 37), b = lattice(0, 0, 2.5, 41, 37);
    ASSERT_TRUE(inverse_distance(a, set, path("idw" + std::to_string(n) + ".OvGrd"), 0, 0, false, 2));
    ASSERT_TRUE(krig_grid(b, set, geostat, path("krig" + std::to_string(n) + ".OvGrd"), "", 16, 6));
  }
  EXPECT_EQ(file_bytes(path("idw1.OvGrd")), file_bytes(path("idw5.OvGrd")));
  EXPECT_EQ(file_bytes(path("krig1.OvGrd")), file_bytes(path("krig5.OvGrd")));
}

TEST_F(GriddingTest, cancel_stops_the_workers_and_writes_no_grid) {
  const TParticles set = make_points(random_points(300, 100, 100, 5, [](double x, double) { return x; }));
  TGeoStat geostat;
  geostat.Load_Particles(set);
  geostat.Variograms[0] = {"", 0, 5, 90, 0, 50, 50, 0};
  processors(4);
  safe_face.cancel_on_progress = true;
  TGrd a = lattice(0, 0, 1, 101, 101), b = lattice(0, 0, 1, 101, 101);
  EXPECT_FALSE(inverse_distance(a, set, path("cancelled_idw.OvGrd"), 0, 0, false, 2));
  EXPECT_FALSE(krig_grid(b, set, geostat, path("cancelled_krig.OvGrd"), "", 8, 0));
  EXPECT_FALSE(std::filesystem::exists(path("cancelled_idw.OvGrd")));
  EXPECT_FALSE(std::filesystem::exists(path("cancelled_krig.OvGrd")));
  EXPECT_FALSE(Zardoz_Cancelled);
}

TEST_F(GriddingTest, kriging_with_merged_duplicates_fails_but_writes_the_grid) {
  // Five points, two at one position: the tree holds four, five are asked for.
  const TParticles set = make_points({{0, 0, 1}, {0, 0, 3}, {10, 0, 2}, {0, 10, 4}, {10, 10, 5}});
  TGeoStat geostat;
  geostat.Load_Particles(set);
  geostat.Variograms[6] = {"", 0, 1, 90, 0, 20, 20, 0};
  processors(2);
  TGrd grid = lattice(0, 0, 5, 3, 3);
  EXPECT_FALSE(krig_grid(grid, set, geostat, path("dup.OvGrd"), "", 5, 6));
  EXPECT_TRUE(std::filesystem::exists(path("dup.OvGrd")));
}

}  // namespace
}  // namespace ov_test

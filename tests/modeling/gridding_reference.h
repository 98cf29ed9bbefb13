/*
 * Computes inverse-distance and kriging estimates for one node straight from their formulas, as
 * values to hold an engine's results against. nearest picks and sorts the neighbours, and that
 * list goes to idw or krige; krige asks gamma for the semivariance of each pair and falls back on
 * idw when its variance is too large. Nothing is shared between calls. The neighbour list must not
 * be empty.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "gridding_fixture.h"
#include "modeling/gridding/geostat.h"

// Independent computations of the gridding methods, written out plainly.
namespace ov_test {

// A neighbour: its distance d from the node, then the point's own position and value.
struct TNear {
  double d, x, y, z;
};

// The n nearest points by brute force.
inline std::vector<TNear> nearest(const std::vector<TXYZ>& points, double x, double y, std::size_t n) {
  std::vector<TNear> all;
  for (const TXYZ& p : points) all.push_back({std::hypot(p.x - x, p.y - y), p.x, p.y, p.z});
  // Stable, so points at equal distance keep their input order and the cut below picks the same
  // ones each time.
  std::stable_sort(all.begin(), all.end(), [](const TNear& a, const TNear& b) { return a.d < b.d; });
  all.resize(std::min(n, all.size()));
  return all;
}

inline double idw(const std::vector<TNear>& near, double p) {
  // The list is sorted, so testing the first entry is enough to keep a zero distance out of the
  // division.
  if (near[0].d <= 1E-7) return near[0].z;
  double s = 0, t = 0;
  for (const TNear& q : near) {
    // With p 2, values 10 and 20 at distances 1 and 2 weigh 1 and 0.25, giving 15 / 1.25 = 12.
    const double w = 1 / std::pow(q.d, p);
    s += w;
    t += w * q.z;
  }
  return t / s;
}

// Semivariance of one model record, written out from the model definitions.
inline double gamma(const TVariogram_Rec& m, int type, double dx, double dy, double h) {
  // Stays 90 when the separation runs almost along x or is zero, which avoids dividing by a zero
  // dy. Otherwise the angle is measured from the y axis and folded into 0..180, as opposite
  // separations share a direction: dx -1, dy 1 gives -45, then 135.
  double theta = 90;
  if (std::fabs(dx) < 60 * std::fabs(dy)) {
    theta = std::atan(dx / dy) * 57.29578;
    if (theta < 0) theta += 180;
  }
  double alpha = theta - m.minor_direction;
  while (alpha < 0) alpha += 360;
  const double a = m.major_range, b = m.minor_range, r_rad = alpha * M_PI / 180;
  // Radius of the range ellipse: alpha 0 gives the minor range, 90 the major.
  const double r =
      a * b / std::sqrt(b * b * std::sin(r_rad) * std::sin(r_rad) + a * a * std::cos(r_rad) * std::cos(r_rad));
  double v = 0;
  const double c = m.relative_sill;
  // Two consecutive type codes share a curve: 0 and 1 exponential, 2 and 3 Gaussian, 4 and 5
  // linear, 6 and 7 spherical. Spherical at half the range gives 0.6875 of c.
  if (type / 2 == 0) v = c * (1 - std::exp(-h / r));
  if (type / 2 == 1) v = c * (1 - std::exp(-h * h / (r * r)));
  if (type / 2 == 2) v = h > r ? c : c * h / r;
  if (type / 2 == 3) v = h > r ? c : c * (1.5 * h / r - 0.5 * h * h * h / (r * r * r));
  // The nugget is added even at h = 0, which is why krige sets its diagonal to 1 itself.
  return std::min(v, c) + m.nugget;
}

// Ordinary kriging of the node by Gauss-Jordan elimination with full pivoting.
inline double krige(const TVariogram_Rec& m, int type, const std::vector<TNear>& near, double x, double y) {
  const int n = static_cast<int>(near.size()), N = n + 1;
  const double c0 = m.relative_sill + m.nugget;
  // The n weights and a Lagrange multiplier are the unknowns; the extra last column holds the
  // right side.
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
  // Copied now because the elimination overwrites the right side, which the variance needs
  // afterwards.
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
    // Swapping columns reorders the unknowns, so column records which one each position now holds.
    for (auto& row : A) std::swap(row[k], row[pc]);
    std::swap(column[k], column[pc]);
    const double pivot = A[k][k];
    for (double& v : A[k]) v /= pivot;
    for (int i = 0; i < N; ++i)
      if (i != k) {
        // Taken out first, since the inner loop clears A[i][k] while still needing it.
        const double f = A[i][k];
        for (int j = 0; j <= N; ++j) A[i][j] -= f * A[k][j];
      }
  }
  std::vector<double> w(N);
  for (int k = 0; k < N; ++k) w[column[k]] = A[k][N];
  double sum = 0;
  for (int k = 0; k < N; ++k) sum += w[k] * b[k];
  // 1 - sum is the kriging variance relative to c0, multiplier included; above 10, that is 1000
  // percent, inverse distance squared is used.
  if ((1 - sum) * 100 > 1000) return idw(near, 2);
  double s = 0, e = 0;
  // Negative weights are dropped and the rest rescaled to sum to 1: 0.7, 0.5, -0.2 become 0.583,
  // 0.417, 0.
  for (int i = 0; i < n; ++i) s += std::max(w[i], 0.0);
  for (int i = 0; i < n; ++i) e += std::max(w[i], 0.0) / s * near[i].z;
  return e;
}

}  // namespace ov_test

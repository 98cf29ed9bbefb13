/*
 * Smooths a 3D polyline with cubic segments. Catmull_Rom_Smooth feeds each pair of neighbouring
 * points, with the point before and after it, to AddSegments, which appends to the spline itself.
 */
#include "tools/scenes/catmull_3d.h"

#include <algorithm>
#include <array>

namespace {

// An end at 0 with its neighbour at 2 gives -2, so the curve leaves the end along the first chord.
xyz_type reflected(const xyz_type& end, const xyz_type& neighbour) {
  return {2 * end.X - neighbour.X, 2 * end.Y - neighbour.Y, 2 * end.Z - neighbour.Z};
}

}  // namespace

// Mind the order: the segment's start comes first, then the point before it.
void TCatmull_3D::AddSegments(const xyz_type& P1, const xyz_type& P0, const xyz_type& P2, const xyz_type& P3) {
  // Coefficients run from the constant term up; t = 0 gives p1 and t = 1 gives p2. For 0, 0, 1, 1
  // the value at t = 0.5 is 0.25 + 0.375 - 0.125 = 0.5.
  const auto coefficients = [](double p0, double p1, double p2, double p3) {
    return std::array<double, 4>{p1, 0.5 * (p2 - p0), p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3,
                                 1.5 * (p1 - p2) + 0.5 * (p3 - p0)};
  };
  const auto cx = coefficients(P0.X, P1.X, P2.X, P3.X);
  const auto cy = coefficients(P0.Y, P1.Y, P2.Y, P3.Y);
  const auto cz = coefficients(P0.Z, P1.Z, P2.Z, P3.Z);
  const auto at = [](const std::array<double, 4>& c, double t) { return ((c[3] * t + c[2]) * t + c[1]) * t + c[0]; };
  // Both ends are copied, not computed, so they carry no rounding error.
  push_back(P1);
  for (std::int32_t k = 1; k < Increments; ++k) {
    const double t = static_cast<double>(k) / Increments;
    push_back({at(cx, t), at(cy, t), at(cz, t)});
  }
  push_back(P2);
}

std::vector<xyz_type> Catmull_Rom_Smooth(const std::vector<xyz_type>& points, std::int32_t m) {
  const std::size_t n = points.size();
  if (n < 2) return points;
  TCatmull_3D spline;
  spline.Increments = m;
  spline.reserve((n - 1) * static_cast<std::size_t>(std::max(m, 1) + 1));
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const xyz_type before = i == 0 ? reflected(points[0], points[1]) : points[i - 1];
    const xyz_type after = i + 2 == n ? reflected(points[n - 1], points[n - 2]) : points[i + 2];
    spline.AddSegments(points[i], before, points[i + 1], after);
  }
  return spline;
}

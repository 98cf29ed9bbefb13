/*
 * Builds the rotation matrices of the view, fits the world box to a unit-sized box and words the
 * exaggeration label. Angles come in as degrees and are converted just before the trigonometry.
 * CalculateWorldScale also changes the box it is given, so callers go on with the padded extents
 * and, on request, a new exaggeration.
 */
#include "Scenaro3D/render/view_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>
#include <vector>

#include "Scenaro3D/elev_grid.h"
#include "Scenaro3D/flat_grid.h"
#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/solid_model.h"

namespace view_matrix_detail {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Extents 20 and 50 give 20; 0 and 50 give 1, so padding never has zero width.
double min_extent_or_one(double a, double b) {
  const double smaller = std::min(a, b);
  return std::fabs(smaller) <= 1e-7 ? 1.0 : smaller;
}


}  // namespace view_matrix_detail

TMatrix4 AxisAngleMatrix4(const double (&axis)[3], double degrees) {
  const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  // Without this test a zero axis would be divided by its zero length.
  if (length <= 0) return IdentityMatrix4();
  const double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
  const double c = std::cos(view_matrix_detail::radians(degrees));
  const double s = std::sin(view_matrix_detail::radians(degrees));
  const double d = 1 - c;
  // Stored column by column, as OpenGL expects: 90 degrees about z gives the first column 0, 1, 0,
  // 0, which turns x into y.
  return {x * x * d + c,     x * y * d + z * s, x * z * d - y * s, 0,  //
          x * y * d - z * s, y * y * d + c,     y * z * d + x * s, 0,  //
          x * z * d + y * s, y * z * d - x * s, z * z * d + c,     0,  //
          0,                 0,                 0,                 1};
}

// The half turn added here makes bearing 180 the unrotated view.
TMatrix4 BearingMatrix4(double bearing) {
  const double c = std::cos(view_matrix_detail::radians(bearing + 180));
  const double s = std::sin(view_matrix_detail::radians(bearing + 180));
  return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

TMatrix4 HorizonMatrix4(double degrees) {
  const double c = std::cos(view_matrix_detail::radians(degrees));
  const double s = std::sin(view_matrix_detail::radians(degrees));
  return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

TMatrix4 ViewMatrix4(double horizon, double bearing) {
  return MultiplyMatrix4(HorizonMatrix4(horizon), BearingMatrix4(bearing));
}

TWorldScale CalculateWorldScale(TWorldDim& dim, bool set_vert_exag) {
  using view_matrix_detail::min_extent_or_one;
  // An empty scene keeps the unit box.
  if (dim.IsEmpty()) {
    // Resetting the box would also reset the user's exaggeration, so it is carried over.
    const double exag = dim.VertExag;
    dim = TWorldDim{};
    dim.VertExag = exag;
  }
  double dx = dim.East - dim.West, dz = dim.Up - dim.Down;
  const double dy = dim.North - dim.South;
  // A flat extent would make the scale below divide by zero. With East and West both 100, height
  // 20 and depth 50, h is 10 and the box runs from 90 to 110.
  if (std::fabs(dx) <= 1e-7) {
    const double h = min_extent_or_one(dz, dy) / 2;
    dim.West -= h;
    dim.East += h;
    dx = h;
  }
  if (std::fabs(dz) <= 1e-7) {
    const double h = min_extent_or_one(dx, dy) / 2;
    dim.Down -= h;
    dim.Up += h;
    dz = h;
  }
  if (std::fabs(dy) <= 1e-7) {
    const double h = min_extent_or_one(dx, dz) / 2;
    dim.South -= h;
    dim.North += h;
  }
  const double sx = 1 / (dim.East - dim.West), sy = 1 / (dim.Up - dim.Down), sz = 1 / (dim.North - dim.South);
  // The largest extent gives the smallest scale. Extents of 200 east, 50 up and 100 north give s =
  // 1/200.
  const double s = std::min({sx, sy, sz});
  TWorldScale w;
  w.Scale[0] = w.Scale[1] = w.Scale[2] = s;
  // Must precede the vertical translation, which uses the exaggeration. In the same example it
  // becomes (1/50) / (1/200) = 4, and the translation -0.5, 0.25 along z.
  if (set_vert_exag) dim.VertExag = sy / s;
  w.Translation[0] = -(std::fabs(dim.East - dim.West) * s) / 2;
  w.Translation[1] = -(dim.VertExag * s * std::fabs(dim.Up - dim.Down)) / 2;
  w.Translation[2] = (std::fabs(dim.North - dim.South) * s) / 2;
  return w;
}

std::string VertExagText(double vert_exag) {
  int digits = 2;
  if (vert_exag > 0) {
    // 0.03 has a logarithm near -1.5, rounded to -2, so four decimals print "0.0300".
    const int r = static_cast<int>(std::lround(std::log10(vert_exag)));
    if (r < 0) digits = std::min(2 - r, 8);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, vert_exag);
  return std::string("Vert Exag = ") + text;
}


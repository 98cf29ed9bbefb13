/*
 * Solves field-geology triangles: bed thickness between two points, bearings and slopes, target
 * heights, and a dipping bed cut by a vertical hole. Angles come in and go out in degrees, except
 * in the folding helper, which works in radians. Thickness from coordinates is first reduced to a
 * bearing and a horizontal distance, then passed to the general thickness function.
 */
#include "calculators/geotrig_formulas.h"

#include <cmath>
#include <numbers>

#include "core/angles.h"
#include "core/text_conversions.h"

namespace {

constexpr double radians = std::numbers::pi / 180;

}  // namespace

double Fold_Line_Direction(double direction) {
  // The bounds are strict, so exactly 90 and 270 degrees stay as they are, while 120 becomes 300.
  if (direction > std::numbers::pi / 2 && direction < 3 * std::numbers::pi / 2) direction += std::numbers::pi;
  direction = std::fmod(direction, 2 * std::numbers::pi);
  if (direction < 0) direction += 2 * std::numbers::pi;
  return direction;
}

double Map_Thickness(double dip, double dip_direction, double z1, double z2, double bearing, double distance) {
  if (dip < 1) dip = 1;
  const double d = dip * radians;
  double a = Fold_Line_Direction(dip_direction * radians);
  double b = Fold_Line_Direction(bearing * radians);
  // Folded directions lie in 0 to 90 or 270 to 360 degrees. Moving the upper group below 0 makes
  // them continuous across north: 350 and 10 become -10 and 10, which are 20 apart.
  if (a >= 3 * std::numbers::pi / 2) a -= 2 * std::numbers::pi;
  if (b >= 3 * std::numbers::pi / 2) b -= 2 * std::numbers::pi;
  // The acute angle between the line of section and the dip direction.
  double g = std::fabs(b - a);
  if (g > std::numbers::pi / 2) g = std::numbers::pi - g;
  // At equal elevations, a 30 degree dip and 100 units along the dip give 50. A second point far
  // enough above the first turns the result negative.
  return std::sin(d) * std::cos(g) * distance + std::cos(d) * (z1 - z2);
}

double Map_Thickness_From_XYZ(double dip, double dip_direction, double x1, double y1, double z1, double x2, double y2,
                              double z2) {
  const double dx = x2 - x1, dy = y2 - y1;
  double bearing = 0;
  // Handled apart because dy is the divisor below. Coincident points and due north both keep a
  // bearing of 0.
  if (dy == 0)
    bearing = dx > 0 ? 90 : dx < 0 ? 270 : 0;
  else if (!(dx == 0 && dy > 0))
    bearing = std::atan(dx / dy) / radians;  // a line direction: the folding makes it enough
  return Map_Thickness(dip, dip_direction, z1, z2, bearing, std::sqrt(dx * dx + dy * dy));
}

TTwoPointFigures Two_Point_Figures(double x1, double y1, double z1, double x2, double y2, double z2) {
  const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  TTwoPointFigures f{};
  f.Foresight = Azimuth_From_Delta(dx, dy);
  // Keeps the reverse azimuth within a full turn: 200 gives 20 and 50 gives 230.
  f.Backsight = f.Foresight >= 180 ? f.Foresight - 180 : f.Foresight + 180;
  const double direct = dx * dx + dy * dy + dz * dz, run = dx * dx + dy * dy;
  f.Direct = direct > 0 ? std::sqrt(direct) : 0;
  f.Horizontal = run > 0 ? std::sqrt(run) : 0;
  f.Vertical = std::fabs(dz);
  if (f.Horizontal != 0) {
    f.Inclination = std::atan(f.Vertical / f.Horizontal) / radians;
    f.Percent = 100 * f.Vertical / f.Horizontal;
  } else if (f.Vertical != 0) {
    // These marker values stand for a vertical line; two identical points keep the zeros set
    // above.
    f.Inclination = -90;
    f.Percent = 9999;
  }
  return f;
}

std::string Slope_Percent_Text(double percent) {
  return percent >= 8888 ? std::string("Infinite") : Real_To_Text(1, percent);
}

double Estimated_Height(double angle, double distance, double instrument_height) {
  if (angle == 0) return instrument_height;
  return distance * std::tan(angle * radians) + instrument_height;
}

// The cosine of the dip is thickness over apparent thickness, so 5 over 10 gives 60 degrees. On a
// warning, Dip is left unchanged.
std::string Solve_Bed_Dip(TDippingBed& bed) {
  const double h = bed.Base - bed.Top;
  if (h < 1E-6) return "Unable to compute dip because apparent thickness is zero.";
  if (bed.Thickness < 1E-6) return "Unable to compute dip because thickness is zero.";
  // Keeps the value under the square root from going negative.
  if (bed.Thickness > h) return "Unable to compute dip because the thickness exceeds the apparent thickness.";
  bed.Dip = std::atan(std::sqrt(h * h - bed.Thickness * bed.Thickness) / bed.Thickness) / radians;
  return {};
}

void Solve_Bed_Top(TDippingBed& bed) { bed.Top = bed.Base - bed.Thickness / std::cos(bed.Dip * radians); }

void Solve_Bed_Base(TDippingBed& bed) { bed.Base = bed.Top + std::fabs(bed.Thickness) / std::cos(bed.Dip * radians); }

void Solve_Bed_Thickness(TDippingBed& bed) {
  bed.Thickness = std::cos(bed.Dip * radians) * std::fabs(bed.Base - bed.Top);
}

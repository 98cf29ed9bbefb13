/*
 * Converts between coordinate differences, azimuths and quadrant bearings, and rotates vectors by
 * such angles. Azimuths are in degrees clockwise from north, while the trigonometric functions
 * work in radians.
 */
#include "core/angles.h"

#include <cmath>

#include "core/text_conversions.h"

void Azimuth_And_Distance_Guarded(double& Az, double& Dist, double X1, double Y1, double X2, double Y2) {
  const double dx = X2 - X1, dy = Y2 - Y1;
  double guarded_dx = dx;
  // Avoids a division by zero, with the sign chosen so that due north comes out at about 0 and due
  // south at about 180. Coincident points give 90. The distance still uses the unguarded
  // difference.
  if (std::fabs(guarded_dx) < 1E-9) guarded_dx = dy < 0 ? -1E-9 : 1E-9;
  const double slope_angle = std::atan(dy / guarded_dx) * Degrees_Per_Radian;
  Az = guarded_dx > 0 ? 90 - slope_angle : 270 - slope_angle;
  Dist = std::sqrt(dx * dx + dy * dy);
}

void Azimuth_To_Quadrant_Bearing(std::string& S, int Decimals, double Azimuth) {
  Azimuth = angles_detail::Add_Turns_Below(Azimuth, 0, 360);
  Azimuth = angles_detail::Remove_Turns_Above(Azimuth, 360, 360);
  // The whole degree only picks the quadrant; the default rounding mode sends
  // halves to the even neighbour.
  const double c = std::nearbyint(Azimuth);
  if (c <= 90)
    S = "N" + Real_To_Text(Decimals, Azimuth) + "E";
  else if (c <= 180)
    S = "S" + Real_To_Text(Decimals, 180 - Azimuth) + "E";
  else if (c <= 270)
    S = "S" + Real_To_Text(Decimals, Azimuth - 180) + "W";
  else
    S = "N" + Real_To_Text(Decimals, 360 - Azimuth) + "W";
}

void Bearing_Text_To_Azimuth(const std::string& Text, double& Azimuth) {
  std::string upper = Text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  int status = 0;
  // Text without a compass letter is read as an azimuth directly. Empty text also leaves here,
  // before front and back would need a character.
  if (upper.find_first_of("NESW") == std::string::npos) {
    Text_To_Real_NSEW(upper, Azimuth, status);
    return;
  }
  const char first = upper.front(), last = upper.back();
  const std::string middle = upper.size() > 2 ? upper.substr(1, upper.size() - 2) : std::string();
  double value = 0;
  Text_To_Real_NSEW(middle, value, status);
  // N..E already equals the azimuth and needs no branch; "N30W" becomes 330, "S45E" 135 and "S45W"
  // 225.
  if (first == 'N' && last == 'W')
    value = 360 - value;
  else if (first == 'S' && last == 'E')
    value = 180 - value;
  else if (first == 'S' && last == 'W')
    value = 180 + value;
  Azimuth = value;
}

bool Direction_In_Sectors(bool Opposite, bool Use1, bool Use2, double Dir, double From1, double To1, double From2,
                          double To2) {
  // With neither sector in use there is no filter, so every direction passes.
  if (!Use1 && !Use2) return true;
  double reversed = Dir + 180;
  Normalize_Azimuth(reversed);
  auto in_sector = [&](double from, double to) {
    // With Opposite set, a line counts in both senses: direction 200 passes a sector from 10 to 30
    // because its reverse is 20.
    return Azimuth_In_Sector(from, to, Dir) || (Opposite && Azimuth_In_Sector(from, to, reversed));
  };
  return (Use1 && in_sector(From1, To1)) || (Use2 && in_sector(From2, To2));
}

void Rotate_Offsets_By_Azimuth(double X1, double Y1, double X2, double Y2, double Azimuth, double& X1r, double& Y1r,
                               double& X2r, double& Y2r) {
  // The inputs are passed by value, so the results may be stored in the same variables.
  const double theta = Azimuth_To_Math_Angle(Azimuth);
  const double c = std::cos(theta), s = std::sin(theta);
  X1r = X1 * c - Y1 * s;
  Y1r = Y1 * c + X1 * s;
  X2r = X2 * c - Y2 * s;
  Y2r = Y2 * c + X2 * s;
}

void Rotate_Vector_Angles(const xyz_type& V, xyz_type& W, double dAz, double dInc) {
  double az = 0, inc = 0, len = 0;
  Vector_Direction(V, az, inc, len);
  az += dAz;
  Normalize_Azimuth(az);
  Polar_To_XYZ(W, az, inc + dInc, len);
}

void Segment_Azimuth_Plunge_Length(double& Az, double& Plunge, double& Len, double X1, double Y1, double Z1, double X2,
                                   double Y2, double Z2) {
  const double dx = X2 - X1, dy = Y2 - Y1, dz = Z2 - Z1;
  Az = Azimuth_From_Delta(dx, dy);
  const double horizontal = (dx == 0 && dy == 0) ? 0 : std::sqrt(dx * dx + dy * dy);
  // Downward is positive: differences of 3, 4 and -5 give a horizontal length of 5, a plunge of 45
  // and a length of about 7.07.
  Plunge = horizontal == 0 ? 0 : std::atan(std::fabs(dz) / horizontal) * Degrees_Per_Radian;
  if (Z1 < Z2) Plunge = -Plunge;
  Len = std::sqrt(horizontal * horizontal + dz * dz);
}

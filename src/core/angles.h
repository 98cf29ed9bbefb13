#pragma once

#include <cmath>
#include <string>

#include "core/records.h"

// Direction conventions of the whole program:
// - an azimuth is in degrees clockwise from north, north being +y and east
//   +x, computed from an offset (DX, DY) as atan2(DX, DY);
// - a mathematical angle is in radians counter-clockwise from east,
//   (90 - azimuth) * pi / 180;
// - an inclination is in degrees above the horizontal (z grows upward), a
//   plunge in degrees below it.
// These functions sit in the inner loops of drawing and gridding: the small
// ones are inline and none allocates.

inline constexpr double Degrees_Per_Radian = 57.295779513082320877;
inline constexpr double Radians_Per_Degree = 0.017453292519943295769;

inline void Degrees_To_Radians(double& A) { A *= Radians_Per_Degree; }

// Repeated removal of whole turns. A value more than a million turns away
// is reduced with an exact remainder first, so that the loop always ends;
// infinities and NaN come back unchanged.
namespace angles_detail {
// Ends in (limit - turn, limit].
inline double Remove_Turns_Above(double a, double limit, double turn) {
  if (!(a > limit) || std::isinf(a)) return a;
  if (a - limit > 1E6 * turn) {
    const double r = std::fmod(a - limit, turn);
    return r == 0 ? limit : limit - (turn - r);
  }
  while (a > limit) a -= turn;
  return a;
}
// Ends in [limit, limit + turn).
inline double Add_Turns_Below(double a, double limit, double turn) {
  if (!(a < limit) || std::isinf(a)) return a;
  if (limit - a > 1E6 * turn) {
    const double r = std::fmod(limit - a, turn);
    return r == 0 ? limit : limit + (turn - r);
  }
  while (a < limit) a += turn;
  return a;
}
}  // namespace angles_detail

// Into [0, 360]: values above 360 lose whole turns, then negative ones gain
// them, so 720 gives 360 and 360 stays 360.
inline void Normalize_Azimuth(double& A) {
  A = angles_detail::Remove_Turns_Above(A, 360, 360);
  A = angles_detail::Add_Turns_Below(A, 0, 360);
}

// Axial directions into [0, 180].
inline double Normalize_Angle_180(double A) {
  A = angles_detail::Add_Turns_Below(A, 0, 180);
  return angles_detail::Remove_Turns_Above(A, 180, 180);
}

// One correction each way: 5 pi gives 3 pi.
inline void Normalize_Radians(double& A) {
  constexpr double two_pi = 2 * M_PI;
  if (A > two_pi) A -= two_pi;
  if (A < 0) A += two_pi;
}

inline double Azimuth_To_Math_Angle(double Azimuth) {
  Normalize_Azimuth(Azimuth);
  return (90 - Azimuth) * Radians_Per_Degree;
}

inline int Azimuth_To_Math_Degrees(int a) { return 450 - a < 360 ? 450 - a : 90 - a; }

// In [0, 360). Only an exactly zero DY takes the axis values (0 for no
// offset at all, 90 east, 270 west).
inline double Azimuth_From_Delta(double DX, double DY) {
  if (DY == 0) {
    if (DX == 0) return 0;
    return DX > 0 ? 90 : 270;
  }
  const double azimuth = std::atan2(DX, DY) * Degrees_Per_Radian;
  return azimuth < 0 ? azimuth + 360 : azimuth;
}

inline double Azimuth_Between_Points(double X1, double Y1, double X2, double Y2) {
  return Azimuth_From_Delta(X2 - X1, Y2 - Y1);
}
inline double Azimuth_Between_XY(const xy_type& P1, const xy_type& P2) {
  return Azimuth_From_Delta(P2.x - P1.x, P2.y - P1.y);
}
inline double Line_Azimuth(const xy_line_type& line) {
  return Azimuth_From_Delta(line.x2 - line.x1, line.y2 - line.y1);
}

inline void Azimuth_And_Distance(double& Az, double& Dist, double X1, double Y1, double X2, double Y2) {
  const double dx = X2 - X1, dy = Y2 - Y1;
  Az = Azimuth_From_Delta(dx, dy);
  const double sum = dx * dx + dy * dy;
  Dist = sum == 0 ? 0 : std::sqrt(sum);
}
inline void Azimuth_And_Distance_XY(const xy_type& P1, const xy_type& P2, double& Az, double& Dist) {
  Azimuth_And_Distance(Az, Dist, P1.x, P1.y, P2.x, P2.y);
}

// The azimuth through the slope dy/dx with dx kept at least 1E-9 away from
// zero: a zero offset gives 90, due north a value just above 0.
void Azimuth_And_Distance_Guarded(double& Az, double& Dist, double X1, double Y1, double X2, double Y2);

// "N45.5E": the quadrant comes from the azimuth rounded to a whole degree
// (halves to even), the number is the unrounded angle from north or south,
// written with Decimals decimals in the user's conventions.
void Azimuth_To_Quadrant_Bearing(std::string& S, int Decimals, double Azimuth);
// "N30W" gives 330, "S30E" 150; a text without N, E, S or W is a plain number.
void Bearing_Text_To_Azimuth(const std::string& Text, double& Azimuth);

// From <= Dir <= To, or through north when From > To; bounds included.
inline bool Azimuth_In_Sector(double From, double To, double Dir) {
  if (From <= To) return From <= Dir && Dir <= To;
  return Dir >= From || Dir <= To;
}
// True when no sector is in use, else when Dir lies in a sector in use; with
// Opposite a direction is also tried reversed.
bool Direction_In_Sectors(bool Opposite, bool Use1, bool Use2, double Dir, double From1, double To1, double From2,
                          double To2);

inline void Move_Along_Azimuth(double& X, double& Y, double X0, double Y0, double Azimuth, double Distance) {
  const double theta = Azimuth_To_Math_Angle(Azimuth);
  X = X0 + Distance * std::cos(theta);
  Y = Y0 + Distance * std::sin(theta);
}
inline void Move_XY_Along_Azimuth(const xy_type& P, xy_type& Q, double Azimuth, double Distance) {
  const xy_type start = P;
  Move_Along_Azimuth(Q.x, Q.y, start.x, start.y, Azimuth, Distance);
}

// The vector of a length along an azimuth and an inclination (degrees up).
inline void Polar_To_XYZ(xyz_type& V, double Azimuth, double Inclination, double Length) {
  const double inclination = Inclination * Radians_Per_Degree;
  Move_Along_Azimuth(V.X, V.Y, 0, 0, Azimuth, Length * std::cos(inclination));
  V.Z = Length * std::sin(inclination);
}
// P and Q may be the same variable.
inline void Move_XYZ_Along_Direction(const xyz_type& P, xyz_type& Q, double Azimuth, double Inclination,
                                     double Distance) {
  const xyz_type start = P;
  xyz_type step;
  Polar_To_XYZ(step, Azimuth, Inclination, Distance);
  Q = {start.X + step.X, start.Y + step.Y, start.Z + step.Z};
}

// Turns two offsets counter-clockwise by the mathematical angle of Azimuth.
void Rotate_Offsets_By_Azimuth(double X1, double Y1, double X2, double Y2, double Azimuth, double& X1r, double& Y1r,
                               double& X2r, double& Y2r);

// Azimuth, inclination (degrees up, 0 for a zero vector) and length.
inline void Vector_Direction(const xyz_type& V, double& Az, double& Inc, double& Len) {
  Az = Azimuth_From_Delta(V.X, V.Y);
  const double sum = V.X * V.X + V.Y * V.Y + V.Z * V.Z;
  Len = sum == 0 ? 0 : std::sqrt(sum);
  Inc = Len == 0 ? 0 : std::asin(V.Z / Len) * Degrees_Per_Radian;
}
inline void Vector_Azimuth_Inclination(const xyz_type& V, double& Az, double& Inc, double Len) {
  Az = Azimuth_From_Delta(V.X, V.Y);
  Inc = Len == 0 ? 0 : std::asin(V.Z / Len) * Degrees_Per_Radian;
}
// W has V's length; its azimuth is turned by dAz (normalised) and its
// inclination by dInc (not normalised). V and W may be the same variable.
void Rotate_Vector_Angles(const xyz_type& V, xyz_type& W, double dAz, double dInc);

inline void Segment_Azimuth_Inclination(const xyz_type& P1, const xyz_type& P2, double& Az, double& Inc, double& Len) {
  Vector_Direction(xyz_type{P2.X - P1.X, P2.Y - P1.Y, P2.Z - P1.Z}, Az, Inc, Len);
}
inline void Segment_Azimuth_Inclination_Coords(double& Az, double& Inc, double& Len, double X1, double Y1, double Z1,
                                               double X2, double Y2, double Z2) {
  Vector_Direction(xyz_type{X2 - X1, Y2 - Y1, Z2 - Z1}, Az, Inc, Len);
}
// Plunge is positive when the segment descends and 0 for a vertical one.
void Segment_Azimuth_Plunge_Length(double& Az, double& Plunge, double& Len, double X1, double Y1, double Z1, double X2,
                                   double Y2, double Z2);

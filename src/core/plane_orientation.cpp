/*
 * Computes how planes and lines lie in space, turning points, apparent dips or rakes into dips,
 * directions and plane equations. The three-point solutions form a chain: a cross product gives
 * the rise azimuth and dip, a quarter turn more gives the strike, and another the dip direction.
 * The -1E27 marker is handed up that chain unchanged. Plane_From_Two_Lines feeds the same chain
 * with the origin as a third point, and Three_Point_Attitude tests the triangle before entering
 * it. The functions share no state.
 */
#include "core/plane_orientation.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/ranges.h"
#include "core/space_geometry.h"

// The tangent of the dip shrinks with the cosine of the angle between the directions: a 45 degree
// dip seen 60 degrees off gives atan(0.5), about 26.6. Beyond 90 degrees the result is negative,
// as the plane then rises along the look.
double Apparent_Dip(double Dip, double Direction1, double Direction2) {
  return std::atan(std::tan(Dip * Radians_Per_Degree) * std::cos((Direction2 - Direction1) * Radians_Per_Degree)) *
         Degrees_Per_Radian;
}

// With phi the angle from the first look to the dip direction and Delta the
// angle from the first look to the second, the two apparent dips satisfy
// tan(a2) / tan(a1) = cos(Delta - phi) / cos(phi) = cos(Delta) + sin(Delta) tan(phi),
// which gives phi with its sign; the dip follows from the first look, and a
// negative dip means the dip direction is the opposite one.
void True_Dip_From_Apparent(double& Dip, double& DipDirection, int& Flag, double Dip1, double Direction1, double Dip2,
                            double Direction2) {
  // Failure is assumed until the end, so the early return leaves Flag at 1 and both outputs
  // untouched.
  Flag = 1;
  const double a1 = Dip1 * Radians_Per_Degree, b1 = Direction1 * Radians_Per_Degree;
  const double a2 = Dip2 * Radians_Per_Degree, b2 = Direction2 * Radians_Per_Degree;
  const double delta = b2 - b1;
  const double tan1 = std::tan(a1);
  // Looks along one line (or along the strike) leave the plane undefined.
  if (std::fabs(std::sin(delta)) <= 1E-7 || tan1 == 0) return;
  // Two apparent dips of 45 degrees towards 0 and 90 give phi = atan(1) = 45, hence a true dip of
  // atan(1 / cos 45), about 54.7, towards 45.
  const double phi = std::atan((std::tan(a2) / tan1 - std::cos(delta)) / std::sin(delta));
  double direction = b1 + phi;
  double dip = std::atan(tan1 / std::cos(phi));
  if (dip < 0) {
    dip = -dip;
    direction += M_PI;
  }
  // fmod keeps the sign of its argument, so a negative direction still needs one turn added.
  direction = std::fmod(direction, 2 * M_PI);
  if (direction < 0) direction += 2 * M_PI;
  Dip = dip * Degrees_Per_Radian;
  DipDirection = direction * Degrees_Per_Radian;
  Flag = 0;
}

void Exaggerated_Dip(double& Exaggeration, double& ApparentDip, double HorizontalScale, double VerticalScale,
                     double TrueDip) {
  if (VerticalScale == 0) {
    Exaggeration = 0;
    ApparentDip = 0;
    return;
  }
  // Scales are denominators: 10000 horizontal and 1000 vertical exaggerate 10 times, and a true
  // dip of 10 degrees is drawn at about 60.4.
  Exaggeration = HorizontalScale / VerticalScale;
  ApparentDip =
      TrueDip == 0 ? 0 : std::atan(std::tan(TrueDip * Radians_Per_Degree) * Exaggeration) * Degrees_Per_Radian;
}

double Dip_Direction_To_Strike(double DipDirection) {
  return DipDirection >= 90 ? DipDirection - 90 : DipDirection + 270;
}

void Three_Point_Plane(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& RiseAzimuth, double& Dip) {
  if (P1.Z < -Null_Threshold || P2.Z < -Null_Threshold || P3.Z < -Null_Threshold) {
    RiseAzimuth = No_Data_Value;
    Dip = No_Data_Value;
    return;
  }
  xyz_type a, b, n;
  Vector_Subtract(P2, P1, a);
  Vector_Subtract(P2, P3, b);
  Cross_Product(a, b, n);
  // No horizontal part in the normal means a horizontal plane; points on one line give a zero
  // normal and get the same answer.
  if (std::fabs(n.X) <= 1E-7 && std::fabs(n.Y) <= 1E-7) {
    RiseAzimuth = 0;
    Dip = 0;
    return;
  }
  Normalize_Vector(n, n);
  // The normal is made to point down because its horizontal part then points where the plane
  // rises. For z = x it becomes (1, 0, -1) before scaling: rise 90, dip 45.
  if (n.Z > 0) n = {-n.X, -n.Y, -n.Z};
  double dip = std::acos(std::fabs(n.Z));
  // A practically vertical plane keeps a finite dip so that the tangent of
  // its dip stays usable downstream.
  if (dip >= 1.57) dip = 1.569;
  Dip = dip * Degrees_Per_Radian;
  double rise = Azimuth_From_Delta(n.X, n.Y);
  Normalize_Azimuth(rise);
  RiseAzimuth = rise;
}

void Three_Point_Strike(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& Dip, double& Strike) {
  double rise = 0;
  Three_Point_Plane(P1, P2, P3, rise, Dip);
  if (rise == No_Data_Value) {
    Strike = No_Data_Value;
    return;
  }
  // Rise is the dip direction plus 180, so 90 more is the dip direction minus 90: a plane rising
  // to 90 has strike 180 and dips to 270.
  Strike = rise + 90;
  Normalize_Azimuth(Strike);
}

void Three_Point_Dip_Direction(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& Dip,
                               double& DipDirection) {
  double strike = 0;
  Three_Point_Strike(P1, P2, P3, Dip, strike);
  if (strike == No_Data_Value) {
    DipDirection = No_Data_Value;
    return;
  }
  DipDirection = strike + 90;
  Normalize_Azimuth(DipDirection);
}

bool Three_Point_Attitude(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& Dip,
                          double& DipDirection, std::string& Reason) {
  Dip = DipDirection = 0;
  Reason.clear();
  const xyz_type a{P2.X - P1.X, P2.Y - P1.Y, P2.Z - P1.Z}, b{P3.X - P1.X, P3.Y - P1.Y, P3.Z - P1.Z};
  const xyz_type c{P3.X - P2.X, P3.Y - P2.Y, P3.Z - P2.Z};
  const auto length = [](const xyz_type& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); };
  const double la = length(a), lb = length(b), lc = length(c);
  const double longest = std::max({la, lb, lc});
  if (!std::isfinite(longest)) {
    Reason = "A coordinate of the three points is not a number.";
    return false;
  }
  // Using <= also catches three identical points, where both sides are zero.
  if (std::min({la, lb, lc}) <= 1E-12 * longest) {
    Reason = "Two of the three points coincide: they define no plane.";
    return false;
  }
  const xyz_type n{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
  // The cross product's length is la * lb times the sine of the angle at P1, so dividing out the
  // lengths leaves a test on the angle alone.
  if (length(n) <= 1E-9 * la * lb) {
    Reason = "The three points lie on one line: they define no plane.";
    return false;
  }
  Three_Point_Dip_Direction(P1, P2, P3, Dip, DipDirection);
  return true;
}

void Plane_From_Two_Lines(double& RiseAzimuth, double& Dip, double Azimuth1, double Inclination1, double Azimuth2,
                          double Inclination2) {
  xyz_type first, second;
  // Arms of 1000 make the cross product a million times that of unit vectors, keeping it well
  // clear of the absolute 1E-7 test in Three_Point_Plane.
  Polar_To_XYZ(first, Azimuth1, Inclination1, 1000);
  Polar_To_XYZ(second, Azimuth2, Inclination2, 1000);
  Three_Point_Plane(xyz_type{0, 0, 0}, first, second, RiseAzimuth, Dip);
}

void Stereonet_Rotate_Line(double& Trend, double& CoPlunge, double Strike, double Dip, double Rake) {
  if (Rake > 1.5703 && Rake < 1.5706) Rake = 1.57;
  double delta, plunge;
  if (std::fabs(Rake - M_PI / 2) < 1E-6) {
    // A pure dip-slip rake is the dip line itself. The tangents below have
    // no value there: their ratio rounds to one and would lay the line flat.
    delta = M_PI / 2;
    plunge = Dip;
  } else if (Rake <= 1.5703) {
    // Delta is the horizontal angle between strike and line; the plunge follows from cos(Rake) =
    // cos(delta) * cos(plunge). Rake 45 and dip 60 degrees give delta 26.6 and plunge 37.8.
    delta = std::atan(std::tan(Rake) * std::cos(Dip));
    plunge = std::acos(std::cos(Rake) / std::cos(delta));
  } else {
    // A rake past a quarter turn plunges like its mirror image, but its delta is obtuse and must
    // come from acos, as atan cannot return it. Rake 120 and dip 60 degrees give plunge 48.6 and
    // delta 139.1.
    const double reflected = M_PI - Rake;
    const double reflected_delta = std::atan(std::tan(reflected) * std::cos(Dip));
    plunge = std::acos(std::cos(reflected) / std::cos(reflected_delta));
    delta = std::acos(std::cos(Rake) / std::cos(plunge));
  }
  double trend = delta + Strike - M_PI / 2;
  // One correction is enough only while Strike itself lies within one turn.
  if (trend > 2 * M_PI)
    trend -= 2 * M_PI;
  else if (trend < 0)
    trend += 2 * M_PI;
  Trend = trend;
  CoPlunge = M_PI / 2 - plunge;
}

void Dip_To_Plane_Vector(xyz_type& V, double Direction, double Dip) {
  if (Dip == static_cast<double>(static_cast<float>(-M_PI / 2))) {
    V = {0, 0, -1};
    return;
  }
  // Not a unit vector: the horizontal part has length 1 and the third component is the slope.
  V = {std::sin(Direction), std::cos(Direction), Dip == 0 ? 0 : std::tan(Dip)};
}

void Plane_Through_Points(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& A, double& B, double& C,
                          double& D) {
  xyz_type a, b, n;
  Vector_Subtract(P2, P1, a);
  Vector_Subtract(P3, P1, b);
  Cross_Product(a, b, n);
  // Points on one line leave a C of at most 1E-7, which Plane_Z_At answers with -1E27.
  Normalize_Vector(n, n);
  A = n.X;
  B = n.Y;
  C = n.Z;
  D = A * P1.X + B * P1.Y + C * P1.Z;
}

void Plane_From_Dip(const xyz_type& P, double DipDirection, double Dip, double& A, double& B, double& C, double& D) {
  xyz_type down_dip, along_strike;
  // Inclinations count upwards, hence the minus sign. The second step is level and at right angles
  // to the first, so the three points never fall on one line.
  Move_XYZ_Along_Direction(P, down_dip, DipDirection, -Dip, 1);
  Move_XYZ_Along_Direction(P, along_strike, DipDirection + 90, 0, 1);
  Plane_Through_Points(P, down_dip, along_strike, A, B, C, D);
}

double Plane_Z_At(const xyz_type& P, double A, double B, double C, double D) {
  // For a unit normal, C is the cosine of the dip up to sign. That sign does not matter below,
  // since A, B, C and D change sign together.
  if (std::fabs(C) <= 1E-7) return No_Data_Value;
  return (D - A * P.X - B * P.Y) / C;
}

#pragma once

#include <string>

#include "core/records.h"

// Structural-geology orientation: apparent and true dips, strike, the
// attitude of the plane through three points or containing two lines, lines
// given by their rake, and plane equations A*x + B*y + C*z = D.
//
// Angles are degrees unless a function says radians; azimuths and dip
// directions run clockwise from north; dips are below the horizontal; strike
// follows the right-hand rule (the dip direction lies 90 degrees clockwise
// from it). A z below -9.99999E26 is missing, and -1E27 marks an undefined
// result.

// The dip seen along Direction2 of a plane dipping Dip towards Direction1.
double Apparent_Dip(double Dip, double Direction1, double Direction2);
// True dip and dip direction from two apparent dips in different directions;
// Flag 0 on success, 1 when undefined (outputs then as far as computed).
void True_Dip_From_Apparent(double& Dip, double& DipDirection, int& Flag, double Dip1, double Direction1, double Dip2,
                            double Direction2);
void Exaggerated_Dip(double& Exaggeration, double& ApparentDip, double HorizontalScale, double VerticalScale,
                     double TrueDip);
// DipDirection - 90, or + 270 below 90 (no further normalising).
double Dip_Direction_To_Strike(double DipDirection);

// RiseAzimuth is the way the plane rises (the dip direction plus 180).
// Nearly vertical planes report 89.897 degrees, never 90; a horizontal one
// gives 0 and 0.
void Three_Point_Plane(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& RiseAzimuth, double& Dip);
void Three_Point_Strike(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& Dip, double& Strike);
void Three_Point_Dip_Direction(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& Dip,
                               double& DipDirection);
// The attitude of the one plane through three points, for the tools that
// solve the three-point problem. False, with the reason in words, when the
// points span no plane: two of them coincide, or all three lie on one line
// in space (then every plane about that line holds them, and the horizontal
// answer above would be a confident wrong one). The tests are relative to
// the triangle's size: an edge shorter than 1E-12 of the longest counts as
// no edge, and edges whose cross product is below 1E-9 of their lengths'
// product (an angle of about 6E-8 degrees) as parallel.
bool Three_Point_Attitude(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& Dip,
                          double& DipDirection, std::string& Reason);
// The plane holding two lines through the origin (azimuth, inclination up).
void Plane_From_Two_Lines(double& RiseAzimuth, double& Dip, double Azimuth1, double Inclination1, double Azimuth2,
                          double Inclination2);
// Trend and 90 degrees minus plunge (radians) of the line at Rake from the
// strike in the plane (Strike, Dip), all in radians.
void Stereonet_Rotate_Line(double& Trend, double& CoPlunge, double Strike, double Dip, double Rake);
// (sin Direction, cos Direction, tan Dip) from radians; (0, 0, -1) for a dip
// of minus a quarter turn as single precision gives it.
void Dip_To_Plane_Vector(xyz_type& V, double Direction, double Dip);

// (A, B, C) the unit normal (P2 - P1) x (P3 - P1), left unscaled when its
// length is 1E-7 or less; D = A*P1.x + B*P1.y + C*P1.z.
void Plane_Through_Points(const xyz_type& P1, const xyz_type& P2, const xyz_type& P3, double& A, double& B, double& C,
                          double& D);
void Plane_From_Dip(const xyz_type& P, double DipDirection, double Dip, double& A, double& B, double& C, double& D);
// z of the plane at the point's x and y; -1E27 for a vertical plane.
double Plane_Z_At(const xyz_type& P, double A, double B, double C, double D);

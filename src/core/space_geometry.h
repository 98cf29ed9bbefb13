#pragma once

#include <array>
#include <cmath>
#include <initializer_list>

#include "core/records.h"

// The 3D kernel of block modelling, scene building and borehole paths:
// distances, vector algebra, small determinants, containment tests and the
// ray-triangle test. Nothing here allocates.

// An axis-aligned box, the extent of a project.
struct TProjectDimensions {
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0, z_min = 0, z_max = 0;
  // Length of the diagonal.
  double Distance() const;
};

// Square matrices stored row by row.
using TMatrix3 = std::array<double, 9>;
using TMatrix4 = std::array<double, 16>;
using TMatrix5 = std::array<double, 25>;

// Fill a matrix from its values in row order; raise EOvError when the count
// of values is not 9, 16 or 25 respectively.
TMatrix3 Make_Matrix3(std::initializer_list<double> values);
TMatrix4 Make_Matrix4(std::initializer_list<double> values);
TMatrix5 Make_Matrix5(std::initializer_list<double> values);

inline double Distance_3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2) {
  const double dx = X2 - X1, dy = Y2 - Y1, dz = Z2 - Z1;
  const double sum = dx * dx + dy * dy + dz * dz;
  return sum == 0 ? 0 : std::sqrt(sum);
}
inline void Midpoint_XYZ(const xyz_type& P1, const xyz_type& P2, xyz_type& M) {
  M = {(P1.X + P2.X) / 2, (P1.Y + P2.Y) / 2, (P1.Z + P2.Z) / 2};
}
inline void Vector_Subtract(const xyz_type& A, const xyz_type& B, xyz_type& C) {
  C = {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}
// C may be A or B.
inline void Cross_Product(const xyz_type& A, const xyz_type& B, xyz_type& C) {
  C = {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}
inline double Dot_Product(const xyz_type& A, const xyz_type& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
// A vector of length 1E-7 or less is returned unchanged.
inline void Normalize_Vector(const xyz_type& V, xyz_type& U) {
  const double length = std::sqrt(Dot_Product(V, V));
  if (length <= 1E-7) {
    U = V;
    return;
  }
  U = {V.X / length, V.Y / length, V.Z / length};
}

double Determinant_3x3(const TMatrix3& m);
// Expansion along the first row, each minor by the next smaller order.
double Determinant_4x4(const TMatrix4& m);
double Determinant_5x5(const TMatrix5& m);
// Rows (x, y, z, 1) of the four vertices; the volume from the Cayley-Menger
// determinant, 0 where rounding makes a flat tetrahedron's square negative.
double Tetrahedron_Volume(const TMatrix4& m);
double Triangle_Area_3D(const xyz_type& A, const xyz_type& B, const xyz_type& C);

// Bounds included.
inline bool Point_In_Box_3D(const xyz_type& Min, const xyz_type& Max, const xyz_type& P) {
  return Min.X <= P.X && P.X <= Max.X && Min.Y <= P.Y && P.Y <= Max.Y && Min.Z <= P.Z && P.Z <= Max.Z;
}
// Within Radius of the segment AB, the projection falling on the segment
// (ends included); A = B accepts the points within Radius of it.
bool Point_Within_Tube(const xyz_type& A, const xyz_type& B, const xyz_type& P, double Radius);
bool Point_Within_Tube_Copy(const xyz_type& A, const xyz_type& B, xyz_type P, double Radius);
// False (Dist untouched) when P projects outside the segment.
bool Point_Segment_Distance_3D(const xyz_type& A, const xyz_type& B, const xyz_type& P, double& Dist);
// A tube whose radius runs from R1 at A to R2 at B; A and B must differ.
bool Point_In_Tapered_Tube(const xyz_type& A, const xyz_type& B, const xyz_type& P, double R1, double R2);
// 1 inside (0.1 % volume slack), 0 outside, -1 for a flat tetrahedron.
int Point_In_Tetrahedron(const xyz_type& P, const xyz_type& V1, const xyz_type& V2, const xyz_type& V3,
                         const xyz_type& V4);
// Distance of a point from a disc of the radius, centred at C and turned by
// Angle1 about z and Angle2 about x (degrees): the height above the disc's
// plane over the disc, else the distance from its rim.
double Distance_To_Disc(double X, double Y, double Z, double CX, double CY, double CZ, double Angle1, double Angle2,
                        double Radius);
// Moller-Trumbore with epsilon 1E-6; T is the ray parameter of the hit, and
// hits at or behind the origin (T <= 1E-6) are rejected.
bool Ray_Triangle_Intersect(const xyz_type& Origin, const xyz_type& Direction, const xyz_type& V0, const xyz_type& V1,
                            const xyz_type& V2, double& T);
// Height at the plan point P of the plane through A, B and C, when P lies
// inside the triangle in plan; the triangle must not be vertical.
bool Triangle_Plane_Z(const xyz_type& A, const xyz_type& B, const xyz_type& C, const xy_type& P, double& Z);

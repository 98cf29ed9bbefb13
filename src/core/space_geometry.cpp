/*
 * Computes determinants, volumes, distances and hit tests from plain coordinates and keeps no
 * state between calls. The determinants build on one another, order 5 on 4 and 4 on 3; the largest
 * yields the tetrahedron volume, which the point-in-tetrahedron test calls up to five times. The
 * segment tests share one pattern: they reject a point whose projection misses the segment, then
 * compare its distance from the axis. Results come back as the return value or through a reference
 * argument.
 */
#include "core/space_geometry.h"

#include <algorithm>
#include <string>

#include "core/angles.h"
#include "platform/errors/ov_error.h"
#include "core/plane_geometry.h"

namespace {

template <std::size_t Size>
std::array<double, Size> fill_matrix(std::initializer_list<double> values, const char* name) {
  if (values.size() != Size)
    throw EOvError(std::string(name) + " needs " + std::to_string(Size) + " values, not " +
                   std::to_string(values.size()));
  std::array<double, Size> m{};
  std::copy(values.begin(), values.end(), m.begin());
  return m;
}

// The matrix of order n - 1 left when row 0 and the column are removed.
template <std::size_t Order, std::size_t MinorOrder>
std::array<double, MinorOrder * MinorOrder> first_row_minor(const std::array<double, Order * Order>& m,
                                                            std::size_t column) {
  // Kept elements go in row order: for order 4 and column 1 the first three are m[4], m[6] and
  // m[7].
  std::array<double, MinorOrder * MinorOrder> minor{};
  std::size_t k = 0;
  for (std::size_t row = 1; row < Order; ++row)
    for (std::size_t c = 0; c < Order; ++c)
      if (c != column) minor[k++] = m[row * Order + c];
  return minor;
}

xyz_type difference(const xyz_type& a, const xyz_type& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

double length_of(const xyz_type& v) { return std::sqrt(Dot_Product(v, v)); }

double volume_of(const xyz_type& a, const xyz_type& b, const xyz_type& c, const xyz_type& d) {
  return Tetrahedron_Volume(TMatrix4{a.X, a.Y, a.Z, 1, b.X, b.Y, b.Z, 1, c.X, c.Y, c.Z, 1, d.X, d.Y, d.Z, 1});
}

}  // namespace

double TProjectDimensions::Distance() const { return Distance_3D(x_min, y_min, z_min, x_max, y_max, z_max); }

TMatrix3 Make_Matrix3(std::initializer_list<double> values) { return fill_matrix<9>(values, "Make_Matrix3"); }
TMatrix4 Make_Matrix4(std::initializer_list<double> values) { return fill_matrix<16>(values, "Make_Matrix4"); }
TMatrix5 Make_Matrix5(std::initializer_list<double> values) { return fill_matrix<25>(values, "Make_Matrix5"); }

double Determinant_3x3(const TMatrix3& m) {
  return m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7] - m[2] * m[4] * m[6] - m[0] * m[5] * m[7] -
         m[1] * m[3] * m[8];
}

double Determinant_4x4(const TMatrix4& m) {
  double sum = 0, sign = 1;
  for (std::size_t column = 0; column < 4; ++column, sign = -sign)
    sum += sign * m[column] * Determinant_3x3(first_row_minor<4, 3>(m, column));
  return sum;
}

double Determinant_5x5(const TMatrix5& m) {
  double sum = 0, sign = 1;
  for (std::size_t column = 0; column < 5; ++column, sign = -sign)
    sum += sign * m[column] * Determinant_4x4(first_row_minor<5, 4>(m, column));
  return sum;
}

// Uses only the six squared edge lengths, so the volume has no sign and the order of the vertices
// does not matter. The determinant is 288 times the squared volume: a corner with three legs of 1
// has squared edges 1, 1, 1, 2, 2, 2 and determinant 8, and the root of 8 / 288 is 1/6.
double Tetrahedron_Volume(const TMatrix4& m) {
  auto squared_edge = [&m](int i, int j) {
    const double dx = m[i * 4] - m[j * 4], dy = m[i * 4 + 1] - m[j * 4 + 1], dz = m[i * 4 + 2] - m[j * 4 + 2];
    return dx * dx + dy * dy + dz * dz;
  };
  const double d12 = squared_edge(0, 1), d13 = squared_edge(0, 2), d14 = squared_edge(0, 3);
  const double d23 = squared_edge(1, 2), d24 = squared_edge(1, 3), d34 = squared_edge(2, 3);
  const TMatrix5 cayley_menger{0,   1,   1, 1,   1,   1, 0,   d12, d13, d14, 1,   d12, 0,
                               d23, d24, 1, d13, d23, 0, d34, 1,   d14, d24, d34, 0};
  const double quotient = Determinant_5x5(cayley_menger) / 288;
  return quotient > 0 ? std::sqrt(quotient) : 0;
}

double Triangle_Area_3D(const xyz_type& A, const xyz_type& B, const xyz_type& C) {
  xyz_type n;
  Cross_Product(difference(B, A), difference(C, A), n);
  const double squared = Dot_Product(n, n);
  return squared == 0 ? 0 : std::sqrt(squared) / 2;
}

bool Point_Within_Tube(const xyz_type& A, const xyz_type& B, const xyz_type& P, double Radius) {
  const xyz_type d = difference(B, A), w = difference(P, A);
  // wd / dd is the place of the projection along AB, 0 at A and 1 at B. With A = (0,0,0), B =
  // (10,0,0) and P = (4,3,0), wd is 40 and dd 100; the squared distance from the axis is 25 - 1600
  // / 100 = 9, which a Radius of 3 just accepts.
  const double wd = Dot_Product(w, d), dd = Dot_Product(d, d);
  if (wd < 0 || wd > dd) return false;
  // A segment of no length is its one point: the tube is the ball round it.
  if (dd == 0) return Radius * Radius >= Dot_Product(w, w);
  return Radius * Radius >= Dot_Product(w, w) - wd * wd / dd;
}

bool Point_Within_Tube_Copy(const xyz_type& A, const xyz_type& B, xyz_type P, double Radius) {
  return Point_Within_Tube(A, B, P, Radius);
}

bool Point_Segment_Distance_3D(const xyz_type& A, const xyz_type& B, const xyz_type& P, double& Dist) {
  const xyz_type d = difference(B, A), w = difference(P, A);
  const double wd = Dot_Product(w, d), dd = Dot_Product(d, d);
  if (wd < 0 || wd > dd) return false;
  if (dd == 0) {
    Dist = length_of(w);
    return true;
  }
  const double squared = Dot_Product(w, w) - wd * wd / dd;
  // For a point on the axis rounding can leave a tiny negative value, whose root would be NaN.
  Dist = squared > 0 ? std::sqrt(squared) : 0;
  return true;
}

bool Point_In_Tapered_Tube(const xyz_type& A, const xyz_type& B, const xyz_type& P, double R1, double R2) {
  const xyz_type d = difference(B, A), w = difference(P, A);
  const double wd = Dot_Product(w, d);
  if (wd < 0 || wd > Dot_Product(d, d)) return false;
  double azimuth = 0, inclination = 0, length = 0;
  Segment_Azimuth_Inclination(A, B, azimuth, inclination, length);
  const double from_a = length_of(difference(P, A)), from_b = length_of(difference(P, B));
  xyz_type h;
  // h divides AB in the ratio of the distances of P from A and from B; it is not the foot of the
  // perpendicular.
  Move_XYZ_Along_Direction(A, h, azimuth, inclination, length * from_a / (from_a + from_b));
  const double m = length_of(difference(P, h));
  if (m > std::max(R1, R2)) return false;
  const double delta = std::fabs(R1 - R2);
  double radius;
  // The radius grows from the narrower end, so the distance is taken from that end. With R1 = 1,
  // R2 = 3 and h halfway it is 1 + 2 * 0.5 = 2.
  if (R1 < R2)
    radius = delta <= 1E-5 ? R1 : R1 + delta * length_of(difference(h, A)) / length;
  else
    radius = delta <= 1E-5 ? R2 : R2 + delta * length_of(difference(h, B)) / length;
  return m <= radius;
}

// P splits the tetrahedron into four, each with P in place of one vertex. Inside, their volumes
// add up to the whole; outside they add up to more, because none is negative. Callers must compare
// the result with 1, as -1 also converts to true.
int Point_In_Tetrahedron(const xyz_type& P, const xyz_type& V1, const xyz_type& V2, const xyz_type& V3,
                         const xyz_type& V4) {
  const double volume = volume_of(V1, V2, V3, V4);
  // The limit is an absolute volume and so depends on the units: a right-angled corner with legs
  // of 0.005 has about 2E-8 and counts as flat.
  if (std::fabs(volume) <= 1E-7) return -1;
  double sum = volume_of(P, V2, V3, V4);
  if (sum > volume) return 0;
  sum += volume_of(V1, P, V3, V4);
  if (sum > volume) return 0;
  sum += volume_of(V1, V2, P, V4);
  if (sum > volume) return 0;
  sum += volume_of(V1, V2, V3, P);
  return volume * 1.001 >= sum ? 1 : 0;
}

double Distance_To_Disc(double X, double Y, double Z, double CX, double CY, double CZ, double Angle1, double Angle2,
                        double Radius) {
  const double x = X - CX, y = Y - CY, z = Z - CZ;
  const double a = Angle1 * Radians_Per_Degree, b = Angle2 * Radians_Per_Degree;
  // The point is turned into the disc's own frame, about z first and then about x, so that the
  // disc lies at height 0 round the origin.
  const double x1 = x * std::cos(a) - y * std::sin(a);
  const double y1 = x * std::sin(a) + y * std::cos(a);
  const double y2 = y1 * std::cos(b) - z * std::sin(b);
  const double z2 = y1 * std::sin(b) + z * std::cos(b);
  const double rho_squared = x1 * x1 + y2 * y2;
  const double z_squared = z2 * z2;
  if (Radius * Radius > rho_squared) return std::fabs(z2);
  // Beyond the rim the nearest point of the disc is on the rim itself: the
  // in-plane distance past the radius and the height off the plane are the
  // two legs. (Subtracting the height inside the root shrank the distance and
  // gave 0 for points high above the plane.)
  const double rim = std::sqrt(rho_squared) - Radius;
  // With Radius 3, no turn and a point 6 out and 4 up, the legs are 3 and 4 and the distance is 5.
  return std::sqrt(rim * rim + z_squared);
}

bool Ray_Triangle_Intersect(const xyz_type& Origin, const xyz_type& Direction, const xyz_type& V0, const xyz_type& V1,
                            const xyz_type& V2, double& T) {
  constexpr double epsilon = 1E-6;
  const xyz_type edge1 = difference(V1, V0), edge2 = difference(V2, V0);
  xyz_type p;
  Cross_Product(Direction, edge2, p);
  const double det = Dot_Product(edge1, p);
  // Near zero the ray runs parallel to the triangle's plane or the triangle has no area. The
  // absolute value admits both windings, so a triangle can be hit from either side.
  if (std::fabs(det) < epsilon) return false;
  const double inverse = 1 / det;
  const xyz_type s = difference(Origin, V0);
  const double u = Dot_Product(s, p) * inverse;
  if (u < 0 || u > 1) return false;
  xyz_type q;
  Cross_Product(s, edge1, q);
  const double v = Dot_Product(Direction, q) * inverse;
  if (v < 0 || u + v > 1) return false;
  // T counts in lengths of Direction, which is not normalised here. It is written before the last
  // test, so it may have changed although the result is false.
  T = Dot_Product(edge2, q) * inverse;
  return T > epsilon;
}

bool Triangle_Plane_Z(const xyz_type& A, const xyz_type& B, const xyz_type& C, const xy_type& P, double& Z) {
  if (!Point_In_Triangle(A.X, A.Y, B.X, B.Y, C.X, C.Y, P.x, P.y)) return false;
  xyz_type n;
  Cross_Product(difference(A, C), difference(B, C), n);
  // Solves the plane equation n . X = n . B for the height. n.Z is twice the signed plan area of
  // the triangle, hence zero for a vertical one.
  Z = (Dot_Product(n, B) - n.X * P.x - n.Y * P.y) / n.Z;
  return true;
}

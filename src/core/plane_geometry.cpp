/*
 * Answers questions of plane geometry: distances, perpendicular feet, crossings, orientation,
 * containment, clipping and the outline around a polyline. The functions keep no state; results go
 * into reference parameters, often with a bool that tells whether a point was found.
 * Segment_Intersection serves the clipping and the rectangle functions and accepts only crossings
 * strictly inside both segments, so touching an end or a corner does not count there. The polyline
 * outline uses Offset_Segments_Intersection instead, which also accepts a shared end point.
 */
#include "core/plane_geometry.h"

#include <algorithm>
#include <cstdint>

#include "core/angles.h"

namespace {

// Compared with different quantities: a cross product, which is an area, coordinates close to 0,
// and a half width.
constexpr double tolerance_plane_geometry = 1E-7;

double root_or_zero(double sum) { return sum == 0 ? 0 : std::sqrt(sum); }

// Gives -1, 0 or 1; NaN gives 0, as both comparisons fail.
int sign_of(double value) { return (value > 0) - (value < 0); }

// The bounds may come in either order and belong to the range.
bool within(double value, double a, double b) { return std::min(a, b) <= value && value <= std::max(a, b); }

}  // namespace

double Triangle_Area_Heron(double X1, double Y1, double X2, double Y2, double X3, double Y3) {
  const double a = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
  const double b = std::sqrt((X3 - X2) * (X3 - X2) + (Y3 - Y2) * (Y3 - Y2));
  const double c = std::sqrt((X1 - X3) * (X1 - X3) + (Y1 - Y3) * (Y1 - Y3));
  const double s = (a + b + c) / 2;
  const double p = s * (s - a) * (s - b) * (s - c);
  // For sides 3, 4 and 5, s is 6 and p is 6 * 3 * 2 * 1 = 36, so the area is 6. Rounding can push
  // p of a nearly flat triangle just below 0; it is then returned as it is, as its root would be
  // NaN.
  return p > 0 ? std::sqrt(p) : p;
}

double Signed_Distance_To_Line(const xy_type& A, const xy_type& B, const xy_type& P) {
  const double length = std::hypot(B.x - A.x, B.y - A.y);
  // Positive to the left of the direction A to B, with y upwards: for A (0,0), B (1,0) and P (0,1)
  // it is 1. A and B must differ; equal points give 0 / 0, a NaN, which Point_Near_Line answers
  // with false.
  return ((A.y - B.y) * P.x + (B.x - A.x) * P.y + A.x * B.y - B.x * A.y) / length;
}

bool Point_Near_Line(const xy_type& A, const xy_type& B, const xy_type& P, double Tolerance) {
  return std::fabs(Signed_Distance_To_Line(A, B, P)) <= Tolerance;
}

bool Points_Collinear(const xy_type& A, const xy_type& B, const xy_type& C, double Tolerance) {
  // The left side is twice the area of the triangle ABC, so Tolerance is an area and not a
  // distance: points far apart must lie closer to one line to pass.
  return std::fabs(A.x * B.y + B.x * C.y + C.x * A.y - B.y * C.x - B.x * A.y - A.x * C.y) <= Tolerance;
}

bool Point_Near_Int_Segment(const TPoint& A, const TPoint& B, const TPoint& P, int Tolerance) {
  // 64-bit products: screen coordinates far off the page must not overflow.
  const std::int64_t twice_area = std::int64_t(B.X - A.X) * (P.Y - A.Y) - std::int64_t(P.X - A.X) * (B.Y - A.Y);
  // Twice the area is the segment's length times the distance of P, so on a segment 100 long a
  // Tolerance of 100 allows a distance of 1.
  return (twice_area < 0 ? -twice_area : twice_area) <= Tolerance && std::min(A.X, B.X) <= P.X &&
         P.X <= std::max(A.X, B.X);
}

bool Point_In_Segment_Extent(const xy_type& A, const xy_type& B, const xy_type& P) {
  const double dx = std::fabs(A.x - B.x), dy = std::fabs(A.y - B.y);
  // For a nearly horizontal or vertical segment only the long axis counts. The extent of (0,0) to
  // (100,0) has no height, and a point at (50, 0.001) would otherwise fall outside it by rounding
  // alone.
  if (10 * dy < dx) return within(P.x, A.x, B.x);
  if (10 * dx < dy) return within(P.y, A.y, B.y);
  return within(P.x, A.x, B.x) && within(P.y, A.y, B.y);
}

// Sets the foot on the endless line through both points, even when it returns false because the
// foot lies beyond the segment.
bool Perpendicular_Foot(double& FX, double& FY, double X1, double Y1, double X2, double Y2, double PX, double PY) {
  // Vertical and horizontal segments go first, since the segment's slope or that of its
  // perpendicular would be infinite below.
  if (X1 == X2) {
    FX = X1;
    FY = PY;
    return within(PY, Y1, Y2);
  }
  if (Y1 == Y2) {
    FX = PX;
    FY = Y1;
    return within(PX, X1, X2);
  }
  const double m = (Y2 - Y1) / (X2 - X1);
  const double b = Y1 - m * X1;
  // The perpendicular's slope is taken through a quarter turn of 1.5708 rather
  // than pi / 2; stations of existing sections depend on it.
  const double m2 = std::tan(std::atan(m) - 1.5708);
  const double b2 = PY - m2 * PX;
  FX = (b2 - b) / (m - m2);
  FY = m2 * FX + b2;
  // Testing x is enough here: the segment is not vertical, so x alone fixes the place along it.
  return within(FX, X1, X2);
}

bool Perpendicular_Foot_XY(const xy_type& A, const xy_type& B, const xy_type& P, xy_type& F) {
  double fx = 0, fy = 0;
  const bool on = Perpendicular_Foot(fx, fy, A.x, A.y, B.x, B.y, P.x, P.y);
  F = {fx, fy};
  return on;
}

void Section_Station(bool& OnSegment, double& Station, double& Elevation, double X1, double Y1, double X2, double Y2,
                     double PX, double PY, double PZ) {
  double fx = 0, fy = 0;
  // The return value is not used; the distances below decide with a wider tolerance whether the
  // foot is on the segment.
  Perpendicular_Foot(fx, fy, X1, Y1, X2, Y2, PX, PY);
  const double d1 = root_or_zero((fx - X1) * (fx - X1) + (fy - Y1) * (fy - Y1));
  const double d2 = root_or_zero((fx - X2) * (fx - X2) + (fy - Y2) * (fy - Y2));
  const double length = root_or_zero((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
  Elevation = PZ;
  // Also keeps the division by length in the next test from dividing by 0.
  if (length == 0) {
    OnSegment = false;
    Station = -d1;
  } else if (std::fabs(length - (d1 + d2)) / length <= 0.01) {
    OnSegment = true;
    Station = d1;
  } else {
    OnSegment = false;
    // The nearer end gives the sign: on a section 100 long, a foot 20 past the end has d1 = 120
    // and d2 = 20 and gets 120, while one 30 before the start has d1 = 30 and d2 = 130 and gets
    // -30.
    Station = d1 >= d2 ? d1 : -d1;
  }
}

bool Segment_Intersection(double& X, double& Y, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                          double X4, double Y4) {
  const double d1x = X2 - X1, d1y = Y2 - Y1;
  const double d2x = X4 - X3, d2y = Y4 - Y3;
  const double wx = X3 - X1, wy = Y3 - Y1;
  const double den = d2x * d1y - d2y * d1x;
  // Parallel segments, overlapping ones included, have no single crossing. X and Y stay untouched
  // whenever the result is false.
  if (std::fabs(den) <= tolerance_plane_geometry) return false;
  // t and u are the fractions along the first and second segment. For (0,0)-(4,4) and (0,4)-(4,0),
  // den is 32 and both are 16 / 32 = 0.5, so they cross at (2,2).
  const double t = (d2x * wy - d2y * wx) / den;
  const double u = (d1x * wy - d1y * wx) / den;
  if (!(t > 0 && t < 1 && u > 0 && u < 1)) return false;
  X = X1 + t * d1x;
  Y = Y1 + t * d1y;
  if (std::fabs(X) <= tolerance_plane_geometry) X = 0;
  if (std::fabs(Y) <= tolerance_plane_geometry) Y = 0;
  return true;
}

bool Offset_Segments_Intersection(const xy_type& A1, const xy_type& A2, const xy_type& B1, const xy_type& B2,
                                  xy_type& R) {
  // A shared end point is taken first, because the strict range test further down would reject it.
  for (const xy_type* a : {&A1, &A2})
    for (const xy_type* b : {&B1, &B2})
      if (Points_Equal_XY(*a, *b)) {
        R = *a;
        return true;
      }
  const double den = (B2.y - B1.y) * (A2.x - A1.x) - (B2.x - B1.x) * (A2.y - A1.y);
  if (den == 0) return false;
  const double ua = ((B2.x - B1.x) * (A1.y - B1.y) - (B2.y - B1.y) * (A1.x - B1.x)) / den;
  const double ub = ((A2.x - A1.x) * (A1.y - B1.y) - (A2.y - A1.y) * (A1.x - B1.x)) / den;
  if (!(ua > 0 && ua < 1 && ub > 0 && ub < 1)) return false;
  R = {A1.x + ua * (A2.x - A1.x), A1.y + ua * (A2.y - A1.y)};
  return true;
}

void Extend_Segment_Ends(Txy_array& S, double D) {
  // Taken before either end moves, so both ends shift along the same line.
  const double azimuth = Azimuth_Between_XY(S[0], S[1]);
  Move_XY_Along_Azimuth(S[0], S[0], azimuth + 180, D);
  Move_XY_Along_Azimuth(S[1], S[1], azimuth, D);
}

bool Point_In_Polygon(const xy_type& P, const xy_type* vertices, int N) {
  if (N < 3) return false;
  bool inside = false;
  for (int i = 0, j = N - 1; i < N; j = i++) {
    const xy_type& vi = vertices[i];
    const xy_type& vj = vertices[j];
    // Counts the edges that a ray from P towards larger x crosses; an odd number means inside.
    // Each edge includes its lower end but not its upper one, so a vertex where the outline passes
    // through the ray's height counts once, and horizontal edges drop out before the division.
    if ((vi.y <= P.y && P.y < vj.y) || (vj.y <= P.y && P.y < vi.y)) {
      if (P.x - vi.x < (vj.x - vi.x) * (P.y - vi.y) / (vj.y - vi.y)) inside = !inside;
    }
  }
  return inside;
}

bool Point_In_Triangle(double X1, double Y1, double X2, double Y2, double X3, double Y3, double PX, double PY) {
  const int s1 = sign_of((X2 - X1) * (PY - Y1) - (Y2 - Y1) * (PX - X1));
  const int s2 = sign_of((X3 - X2) * (PY - Y2) - (Y3 - Y2) * (PX - X2));
  const int s3 = sign_of((X1 - X3) * (PY - Y3) - (Y1 - Y3) * (PX - X3));
  // P is inside when it lies on the same side of the three edges, so either winding works. On an
  // edge of a triangle that has an area, one sign is 0 and the others are not, and P counts as
  // outside.
  return s1 == s2 && s2 == s3;
}

void Normalize_TRect(const TRect& R, TRect& R2) {
  R2 = R;
  if (R2.Right < R2.Left) std::swap(R2.Left, R2.Right);
  if (R2.Bottom < R2.Top) std::swap(R2.Top, R2.Bottom);
}

void Offset_TRect(const TRect& R, int DX, int DY, TRect& R2) {
  R2 = {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

int Polygon_Orientation_Sign(int N, const xy_type* vertices) {
  double sum = 0;
  for (int i = 0; i < N; ++i) {
    const xy_type& a = vertices[i];
    const xy_type& b = vertices[(i + 1) % N];
    // Sums twice the signed area, with the last vertex joined to the first. (0,0), (1,0), (1,1)
    // gives 0 + 1 + 0 = 1, counterclockwise with y upwards.
    sum += a.x * b.y - b.x * a.y;
  }
  return sign_of(sum);
}

void Polygon_To_Clockwise(int N, const xy_type* vertices, TXYArray& A) {
  const bool clockwise = Polygon_Orientation_Sign(N, vertices) == -1;
  // Built in a copy, so vertices may point into A itself. A polygon of zero area is reversed too,
  // as it is not clockwise.
  TXYArray result(vertices, vertices + std::max(N, 0));
  if (!clockwise) std::reverse(result.begin(), result.end());
  A = std::move(result);
}

int Find_Concave_Vertex(const TXYArray& v) {
  const int n = static_cast<int>(v.size());
  // A triangle has no concave corner.
  if (n < 4) return -1;
  for (int i = 0; i <= n - 2; ++i) {
    const int k = i + 2 == n ? 0 : i + 2;
    // The corner tested is the middle point, so the search runs from vertex 1 to n - 1 and comes
    // to vertex 0 last. It relies on one winding: walked the other way round, the turns change
    // sign.
    if (Turn_Sign(v[i], v[i + 1], v[k]) < 0) return i + 1;
  }
  return Turn_Sign(v[n - 1], v[0], v[1]) < 0 ? 0 : -1;
}

void Clip_Segment_To_Rect(double X1, double Y1, double X2, double Y2, double RX1, double RY1, double RX2, double RY2,
                          double& CX1, double& CY1, double& CX2, double& CY2, bool& Visible, bool& Clipped) {
  // The rectangle may be given by any two opposite corners; from here on RX1 and RY1 are the
  // smaller values.
  if (RX1 > RX2) std::swap(RX1, RX2);
  if (RY1 > RY2) std::swap(RY1, RY2);
  Visible = true;
  Clipped = true;
  auto inside = [&](double x, double y) { return RX1 <= x && x <= RX2 && RY1 <= y && y <= RY2; };
  // Three cases follow: both ends inside (nothing is cut), one inside (the other end moves to the
  // border) and both outside (two crossings or nothing visible).
  const bool inside1 = inside(X1, Y1), inside2 = inside(X2, Y2);

  struct TCrossing {
    bool found = false;
    double x = 0, y = 0;
  };
  auto cross = [&](double ex1, double ey1, double ex2, double ey2) {
    TCrossing c;
    c.found = Segment_Intersection(c.x, c.y, ex1, ey1, ex2, ey2, X1, Y1, X2, Y2);
    return c;
  };
  const TCrossing top = cross(RX1, RY2, RX2, RY2);
  const TCrossing bottom = cross(RX1, RY1, RX2, RY1);
  const TCrossing left = cross(RX1, RY1, RX1, RY2);
  const TCrossing right = cross(RX2, RY1, RX2, RY2);
  auto first_of = [](std::initializer_list<const TCrossing*> candidates) -> const TCrossing* {
    for (const TCrossing* c : candidates)
      if (c->found) return c;
    return nullptr;
  };

  if (inside1 && inside2) {
    CX1 = X1, CY1 = Y1, CX2 = X2, CY2 = Y2;
    Clipped = false;
    return;
  }
  if (inside1 || inside2) {
    const TCrossing* c = first_of({&top, &bottom, &left, &right});
    TCrossing exit_point;
    if (!c) {
      // The segment leaves through a corner or starts on the border, where no
      // crossing lies strictly inside both segments. Clip it parametrically
      // (Liang-Barsky) so the outside end still gets a defined value.
      double t0 = 0, t1 = 1;
      const double dx = X2 - X1, dy = Y2 - Y1;
      const double p[4] = {-dx, dx, -dy, dy};
      const double q[4] = {X1 - RX1, RX2 - X1, Y1 - RY1, RY2 - Y1};
      for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) continue;
        // For the rectangle 0 to 10 and the segment (5,5) to (15,15), the sides entered give -0.5,
        // so t0 stays 0, and those left give 5 / 10, so t1 becomes 0.5 and the end is the corner
        // (10,10).
        const double t = q[i] / p[i];
        if (p[i] < 0)
          t0 = std::max(t0, t);
        else
          t1 = std::min(t1, t);
      }
      const double t = inside1 ? t1 : t0;
      exit_point = {true, X1 + t * dx, Y1 + t * dy};
      c = &exit_point;
    }
    if (inside1) {
      CX1 = X1, CY1 = Y1;
      CX2 = c->x, CY2 = c->y;
    } else {
      CX2 = X2, CY2 = Y2;
      CX1 = c->x, CY1 = c->y;
    }
    return;
  }
  const TCrossing* c1 = nullptr;
  const TCrossing* c2 = nullptr;
  // With both ends outside, a visible part runs between two sides. The first side found is paired
  // with one of those not yet tried, so the same crossing is not taken twice.
  if (top.found) {
    c2 = &top;
    c1 = first_of({&bottom, &left, &right});
  } else if (bottom.found) {
    c1 = &bottom;
    c2 = first_of({&left, &right});
  } else if (left.found) {
    c1 = &left;
    c2 = right.found ? &right : nullptr;
  } else {
    // The output coordinates are left as they were, so the caller must check Visible before using
    // them.
    Visible = false;
    return;
  }
  if (c1) CX1 = c1->x, CY1 = c1->y;
  if (c2) CX2 = c2->x, CY2 = c2->y;
  // Give the clipped part the direction of the segment itself.
  if (sign_of(Y1 - Y2) != sign_of(CY1 - CY2) || sign_of(X1 - X2) != sign_of(CX1 - CX2)) {
    // The pairs above follow the order of the sides, not of the segment: for (15,5) to (-5,5)
    // across 0 to 10 they give x 0 and 10, which are swapped here to 10 and 0.
    std::swap(CX1, CX2);
    std::swap(CY1, CY2);
  }
}

void Connect_Rectangle_Borders(const Rectangle_Type& R1, const Rectangle_Type& R2, xy_type& P1, xy_type& P2) {
  const xy_type c1 = R1.CenterPoint(), c2 = R2.CenterPoint();
  auto border_point = [&](const Rectangle_Type& r, const xy_type& centre) {
    const xy_type corners[5] = {
        {r.X_Min, r.Y_Min}, {r.X_Min, r.Y_Max}, {r.X_Max, r.Y_Max}, {r.X_Max, r.Y_Min}, {r.X_Min, r.Y_Min}};
    // Stays the result when the line between the centres crosses no side, for instance because the
    // other centre lies inside this rectangle.
    xy_type point = centre;
    for (int edge = 0; edge < 4; ++edge) {
      double x = 0, y = 0;
      if (Segment_Intersection(x, y, corners[edge].x, corners[edge].y, corners[edge + 1].x, corners[edge + 1].y, c1.x,
                               c1.y, c2.x, c2.y)) {
        point = {x, y};
        break;
      }
    }
    return point;
  };
  P1 = border_point(R1, c1);
  P2 = border_point(R2, c2);
}

void Polyline_Buffer_Polygon(const TXYArray& v, TXYArray& Outline, double HalfWidth) {
  const int n = static_cast<int>(v.size());
  if (n < 2 || std::fabs(HalfWidth) <= tolerance_plane_geometry) {
    Outline.clear();
    return;
  }
  // Resets Outline before v is read, so the two must be different arrays. The right side fills it
  // from the front and the left side from the back, which makes one closed ring: for 3 points,
  // right goes to 0, 1, 2 and left to 5, 4, 3.
  Outline.assign(2 * static_cast<std::size_t>(n), xy_type{0, 0});
  Txy_array previous_right{}, previous_left{};
  for (int i = 0; i <= n - 2; ++i) {
    double azimuth = Azimuth_Between_XY(v[i], v[i + 1]) + 90;
    Normalize_Azimuth(azimuth);
    xy_type o{0, 0};
    Move_XY_Along_Azimuth(xy_type{0, 0}, o, azimuth, HalfWidth);
    Txy_array right{v[i] + o, v[i + 1] + o};
    Txy_array left{v[i] - o, v[i + 1] - o};
    if (i > 0) {
      // Mitre the joint: the long copies meet even where the offsets of a
      // bend leave a gap between the two segments.
      for (auto [previous, current] : {std::pair{&previous_right, &right}, std::pair{&previous_left, &left}}) {
        Txy_array long_previous = *previous, long_current = *current;
        // At a right-angled bend the offset lines meet one HalfWidth from the ends of the offsets,
        // within this reach of two. Where a sharper bend puts the meeting point out of reach, or
        // the segments run straight on, the plain offset points stay.
        Extend_Segment_Ends(long_previous, 2 * HalfWidth);
        Extend_Segment_Ends(long_current, 2 * HalfWidth);
        xy_type joint{0, 0};
        if (Offset_Segments_Intersection(long_previous[0], long_previous[1], long_current[0], long_current[1], joint)) {
          (*current)[0] = joint;
          (*previous)[1] = joint;
        }
      }
    }
    Outline[i] = right[0];
    Outline[2 * n - 1 - i] = left[0];
    // The last segment also supplies the far end, as there is no next one to write it.
    if (i == n - 2) {
      Outline[i + 1] = right[1];
      Outline[i + 2] = left[1];
    }
    previous_right = right;
    previous_left = left;
  }
}

bool Segment_Crosses_Rectangle(double X1, double Y1, double X2, double Y2, double XA, double YA, double XC,
                               double YC) {
  double x = 0, y = 0;
  // XA, YA and XC, YC are opposite corners in any order. Only a real crossing of a side counts: a
  // segment wholly inside, or one that ends on a side, gives false.
  return Segment_Intersection(x, y, X1, Y1, X2, Y2, XA, YA, XC, YA) ||
         Segment_Intersection(x, y, X1, Y1, X2, Y2, XC, YA, XC, YC) ||
         Segment_Intersection(x, y, X1, Y1, X2, Y2, XC, YC, XA, YC) ||
         Segment_Intersection(x, y, X1, Y1, X2, Y2, XA, YC, XA, YA);
}

#pragma once

#include <cmath>

#include "core/records.h"

// The 2D geometry kernel of maps, sections and page layout. Every tolerance
// of 1E-7 is absolute, in the data's units. Vertex lists are passed as a
// pointer and a count (a TXYArray's data() and size()).

inline void Midpoint_2D(double& X, double& Y, double X1, double Y1, double X2, double Y2) {
  X = (X1 + X2) / 2;
  Y = (Y1 + Y2) / 2;
}
inline void Midpoint_XY(const xy_type& P1, const xy_type& P2, xy_type& M) {
  M = {(P1.x + P2.x) / 2, (P1.y + P2.y) / 2};
}
inline bool Points_Equal_XY(const xy_type& P1, const xy_type& P2) {
  return std::fabs(P1.x - P2.x) <= 1E-7 && std::fabs(P1.y - P2.y) <= 1E-7;
}
inline double Determinant_2x2(double A, double B, double C, double D) { return A * D - B * C; }
inline double Cross_Product_2D(const xy_type& U, const xy_type& V) { return U.x * V.y - V.x * U.y; }

// Sign of (A - B) x (C - B): -1 when A -> B -> C turns left (counter-clockwise).
inline int Turn_Sign(const xy_type& A, const xy_type& B, const xy_type& C) {
  const double cross = Cross_Product_2D(A - B, C - B);
  return (cross > 0) - (cross < 0);
}
// A strict left turn.
inline bool Is_Counterclockwise_Turn(const xy_type& A, const xy_type& B, const xy_type& C) {
  return (B.x - A.x) * (C.y - B.y) - (C.x - B.x) * (B.y - A.y) > 0;
}
// Heron's formula; a degenerate triangle gives 0 or the tiny negative value
// of s(s - a)(s - b)(s - c) itself, never the root of a negative number.
double Triangle_Area_Heron(double X1, double Y1, double X2, double Y2, double X3, double Y3);
inline double Reciprocal_Guarded(double X) { return std::fabs(X) <= 1E-7 ? 0 : 1 / X; }

// Distance of P from the infinite line AB, positive on the left of A -> B;
// A and B must differ.
double Signed_Distance_To_Line(const xy_type& A, const xy_type& B, const xy_type& P);
bool Point_Near_Line(const xy_type& A, const xy_type& B, const xy_type& P, double Tolerance);
// Twice the triangle area against the tolerance (not a distance).
bool Points_Collinear(const xy_type& A, const xy_type& B, const xy_type& C, double Tolerance);
bool Point_Near_Int_Segment(const TPoint& A, const TPoint& B, const TPoint& P, int Tolerance);
// Tests only x for a flat segment, only y for a steep one, else both.
bool Point_In_Segment_Extent(const xy_type& A, const xy_type& B, const xy_type& P);

// Foot of the perpendicular from P on the line through the two points; true
// when it lies within the segment's extent.
bool Perpendicular_Foot(double& FX, double& FY, double X1, double Y1, double X2, double Y2, double PX, double PY);
bool Perpendicular_Foot_XY(const xy_type& A, const xy_type& B, const xy_type& P, xy_type& F);
// Signed station of P's foot along the line from its first end (negative
// before it); OnSegment when the foot lies on the segment within 1 %.
// Elevation is PZ passed through.
void Section_Station(bool& OnSegment, double& Station, double& Elevation, double X1, double Y1, double X2, double Y2,
                     double PX, double PY, double PZ);
// Crossing strictly inside both segments; X and Y are written only when found.
bool Segment_Intersection(double& X, double& Y, double X1, double Y1, double X2, double Y2, double X3, double Y3,
                          double X4, double Y4);
// Whether the segment crosses an edge of the axis-aligned rectangle with
// opposite corners (XA, YA) and (XC, YC), strictly inside both as
// Segment_Intersection counts: a segment wholly inside, or touching only at
// a corner or an end, does not cross.
bool Segment_Crosses_Rectangle(double X1, double Y1, double X2, double Y2, double XA, double YA, double XC,
                               double YC);
// Joint of two offset segments: a shared end, or a crossing inside both.
bool Offset_Segments_Intersection(const xy_type& A1, const xy_type& A2, const xy_type& B1, const xy_type& B2,
                                  xy_type& R);
// Moves the first point back and the second forward by D along the segment.
void Extend_Segment_Ends(Txy_array& S, double D);

// Even-odd crossing test; false for fewer than 3 vertices.
bool Point_In_Polygon(const xy_type& P, const xy_type* vertices, int N);
// Same sign of the three edge cross products; edge and vertex points are outside.
bool Point_In_Triangle(double X1, double Y1, double X2, double Y2, double X3, double Y3, double PX, double PY);
inline bool Point_In_Rectangle(const xy_type& P, const Rectangle_Type& R) { return R.Contains(P); }
inline bool Point_In_TRect(int X, int Y, const TRect& R) {
  return R.Left <= X && X <= R.Right && R.Top <= Y && Y <= R.Bottom;
}
inline bool Point_Near_TRect(int X, int Y, const TRect& R, int Margin) {
  return X + Margin >= R.Left && X - Margin <= R.Right && Y + Margin >= R.Top && Y - Margin <= R.Bottom;
}
void Normalize_TRect(const TRect& R, TRect& R2);
void Offset_TRect(const TRect& R, int DX, int DY, TRect& R2);
// +1 counter-clockwise, -1 clockwise, 0 degenerate.
int Polygon_Orientation_Sign(int N, const xy_type* vertices);
// The vertices in order when clockwise, otherwise reversed.
void Polygon_To_Clockwise(int N, const xy_type* vertices, TXYArray& A);
// For a clockwise ring: the first vertex where the outline turns left, or -1.
int Find_Concave_Vertex(const TXYArray& vertices);
// The part of the segment inside the rectangle (see the definition for the
// cases in which an output end is left unwritten).
void Clip_Segment_To_Rect(double X1, double Y1, double X2, double Y2, double RX1, double RY1, double RX2, double RY2,
                          double& CX1, double& CY1, double& CX2, double& CY2, bool& Visible, bool& Clipped);
// Where the line between the two centres leaves R1 and enters R2.
void Connect_Rectangle_Borders(const Rectangle_Type& R1, const Rectangle_Type& R2, xy_type& P1, xy_type& P2);
// Closed outline (2n points) of a band of half-width HalfWidth around a
// polyline: along the right side to the last vertex and back on the left.
void Polyline_Buffer_Polygon(const TXYArray& vertices, TXYArray& Outline, double HalfWidth);

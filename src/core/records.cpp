/*
 * Builds the triangle and rectangle records and does the rectangle arithmetic. A rectangle is
 * written through whichever view of its shared storage fits, so setting Left or min_xy also sets
 * X_Min. Union, Intersect, IsEmpty and IntersectsWith take their inputs as normalised and do not
 * swap ends; NormalizeRect and Make_Rectangle put them in order.
 */
#include "core/records.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double tolerance = 1E-7;
}

TTriangle TTriangle::Create(double x1, double y1, double x2, double y2, double x3, double y3, TColor AColor,
                            double Az) {
  TTriangle triangle{};
  triangle.p1 = {x1, y1};
  triangle.p2 = {x2, y2};
  triangle.p3 = {x3, y3};
  triangle.color = AColor;
  triangle.z = Az;
  return triangle;
}

// The arguments run left, top, right, bottom but the storage runs left, bottom, right, top, so
// each is assigned by name. The ends are not put in order.
Rectangle_Type Rectangle_Type::Create(double ALeft, double ATop, double ARight, double ABottom) {
  Rectangle_Type r;
  r.Left = ALeft;
  r.Top = ATop;
  r.Right = ARight;
  r.Bottom = ABottom;
  return r;
}

Rectangle_Type Rectangle_Type::Create(const xy_type& Pll, const xy_type& Pur, bool Normalize) {
  Rectangle_Type r;
  r.min_xy = Pll;
  r.max_xy = Pur;
  if (Normalize) r.NormalizeRect();
  return r;
}

Rectangle_Type Rectangle_Type::Create(const Rectangle_Type& source, bool Normalize) {
  Rectangle_Type r = source;
  if (Normalize) r.NormalizeRect();
  return r;
}

void Rectangle_Type::NormalizeRect() {
  if (X_Min > X_Max) std::swap(X_Min, X_Max);
  if (Y_Max < Y_Min) std::swap(Y_Min, Y_Max);
}

Rectangle_Type Rectangle_Type::Union(const Rectangle_Type& R1, const Rectangle_Type& R2) {
  Rectangle_Type r;
  r.X_Min = std::min(R1.X_Min, R2.X_Min);
  r.Y_Min = std::min(R1.Y_Min, R2.Y_Min);
  r.X_Max = std::max(R1.X_Max, R2.X_Max);
  r.Y_Max = std::max(R1.Y_Max, R2.Y_Max);
  return r;
}

Rectangle_Type Rectangle_Type::Intersect(const Rectangle_Type& R1, const Rectangle_Type& R2) {
  Rectangle_Type r;
  r.X_Min = std::max(R1.X_Min, R2.X_Min);
  r.Y_Min = std::max(R1.Y_Min, R2.Y_Min);
  r.X_Max = std::min(R1.X_Max, R2.X_Max);
  r.Y_Max = std::min(R1.Y_Max, R2.Y_Max);
  // Rectangles that merely touch end here too: x 0..5 with 5..9 gives X_Min = X_Max = 5, which
  // counts as empty, so the place of contact is lost.
  if (r.IsEmpty()) r.X_Min = r.Y_Min = r.X_Max = r.Y_Max = 0;
  return r;
}

bool Rectangle_Type::IsEmpty() const {
  return X_Min > X_Max || std::fabs(X_Max - X_Min) <= tolerance || Y_Min > Y_Max ||
         std::fabs(Y_Max - Y_Min) <= tolerance;
}

bool Rectangle_Type::IntersectsWith(const Rectangle_Type& R) const {
  return X_Max >= R.X_Min && R.X_Max >= X_Min && Y_Max >= R.Y_Min && R.Y_Max >= Y_Min;
}

void Rectangle_Type::Offset(double DX, double DY) {
  X_Min += DX;
  X_Max += DX;
  Y_Min += DY;
  Y_Max += DY;
}

void Rectangle_Type::SetLocation(double X, double Y) { Offset(X - X_Min, Y - Y_Min); }

// Negative amounts shrink, and the ends may cross: width 4 with DX = -3 becomes -2.
void Rectangle_Type::Inflate(double DX, double DY) {
  X_Min -= DX;
  X_Max += DX;
  Y_Min -= DY;
  Y_Max += DY;
}

Rectangle_Type Make_Rectangle(double X1, double Y1, double X2, double Y2) {
  Rectangle_Type r;
  r.X_Min = std::min(X1, X2);
  r.Y_Min = std::min(Y1, Y2);
  r.X_Max = std::max(X1, X2);
  r.Y_Max = std::max(Y1, Y2);
  return r;
}

#pragma once

#include <cmath>
#include <vector>

#include "core/ranges.h"
#include "core/records.h"

class TFault_Triangle_List;

// Points, rectangles, boxes and found-point records of the neighbour searches.

struct TXY {
  double x;
  double y;
};

// Fields in the order xmin, ymax, xmax, ymin: the top-left corner, then the
// bottom-right one.
struct TXYRect {
  double xmin;
  double ymax;
  double xmax;
  double ymin;

  TXY TopLeft() const { return {xmin, ymax}; }
  TXY BottomRight() const { return {xmax, ymin}; }
};

struct TCube {
  double xmin, ymin, zmin;
  double xmax, ymax, zmax;

  xyz_type minXYZ() const { return {xmin, ymin, zmin}; }
  xyz_type maxXYZ() const { return {xmax, ymax, zmax}; }
};

// A found 2D point: position, distance to the search point, value.
struct TXYNode {
  TXY XY;
  double Distance;
  double Z;
};

// A found 3D point: position, value, distance.
struct TXYZNode {
  xyz_type XYZ;
  double G;
  double Distance;
};

// Whether a value added at a position counts in the mean of the values
// there. A null or a NaN says "no value here": averaged with a sample at
// the same place it would drag the mean to -5E26 or to NaN, so it takes no
// part, and a position that holds nothing else keeps it (and stays null).
inline bool Counts_As_Value(double value) { return std::isfinite(value) && !Is_No_Data(value); }

using TXYNodeArray = std::vector<TXYNode>;
using TXYZNodeArray = std::vector<TXYZNode>;

inline double QTree_XY_Distance(const TXY& a, const TXY& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}
inline TXY QTree_Make_XY(double x, double y) { return {x, y}; }
inline xyz_type QTree_Make_XYZ(double x, double y, double z) { return {x, y, z}; }
inline TXYRect QTree_Make_Rect(double xmin, double ymax, double xmax, double ymin) { return {xmin, ymax, xmax, ymin}; }
inline TXYRect QTree_Rect_From_Corners(const TXY& TopLeft, const TXY& BottomRight) {
  return {TopLeft.x, TopLeft.y, BottomRight.x, BottomRight.y};
}
inline bool Point_In_Rect_Margin(const TXY& p, const TXYRect& r, double margin) {
  return r.xmin - margin <= p.x && p.x <= r.xmax + margin && r.ymin - margin <= p.y && p.y <= r.ymax + margin;
}
inline TCube QTree_Make_Cube(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax) {
  return {xmin, ymin, zmin, xmax, ymax, zmax};
}
inline bool Point_In_Cube_Margin(const xyz_type& p, const TCube& c, double margin) {
  return c.xmin - margin <= p.X && p.X <= c.xmax + margin && c.ymin - margin <= p.Y && p.Y <= c.ymax + margin &&
         c.zmin - margin <= p.Z && p.Z <= c.zmax + margin;
}
// 3D distance, ten times longer when the segment between the points crosses
// a triangle of faults (none when null).
double Fault_Weighted_Distance(const xyz_type& a, const xyz_type& b, const TFault_Triangle_List* faults);

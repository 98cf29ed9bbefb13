#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

// Each consecutive triple of points is one triangle.
using TfTriList = std::vector<xy_type>;

// Triangulates a simple polygon by clipping its leftmost vertex, cutting the
// polygon along a diagonal where another vertex lies in the way. Duplicate
// points, a repeated closing point and points on straight runs are dropped
// first, so that a ring of n corners always gives n - 2 triangles, each with
// the orientation of the input. O(n²) point tests.
class TfPolyToTri {
 public:
  // The number of output points written by the last Triangulate.
  std::int32_t tricnt = 0;

  // Empty when fewer than three points remain after preparation.
  TfTriList Triangulate(const std::vector<xy_type>& Points);
  // Half the sum of the cross products of consecutive points, without a
  // closing pair: pass a ring whose last point repeats the first to get the
  // signed area (positive counter-clockwise).
  static double Area(const std::vector<xy_type>& contour);

 private:
  struct TPt {
    double x, y;
    static TPt Create(double AnX, double AY) { return {AnX, AY}; }
  };
  using TWorkPolygon = std::vector<TPt>;

  void Triangulate_Polygon(TWorkPolygon polygon, TfTriList& out);
};

// The points that triangulation works on: consecutive duplicates, the
// repeated closing point and collinear middle points removed.
std::vector<xy_type> Prepare_Polygon_Points(const std::vector<xy_type>& points);

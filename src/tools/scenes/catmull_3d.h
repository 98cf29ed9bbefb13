#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

// A uniform Catmull-Rom spline through 3D points: each segment from P[i] to
// P[i+1] is shaped by the neighbours P[i-1] and P[i+2], and passes through
// both its ends.
class TCatmull_3D : public std::vector<xyz_type> {
 public:
  // Parameter steps per segment.
  std::int32_t Increments = 10;
  // Appends P1, the Increments - 1 points between, then P2: each segment
  // adds Increments + 1 points (only its ends with 1 or fewer), so the
  // point two segments share is listed twice in a row.
  void AddSegments(const xyz_type& P1, const xyz_type& P0, const xyz_type& P2, const xyz_type& P3);
};

// The spline through the points with m increments a segment; the missing
// neighbours of the first and last segments are the end points reflected
// through their neighbours. Fewer than two points come back as they are.
std::vector<xyz_type> Catmull_Rom_Smooth(const std::vector<xyz_type>& points, std::int32_t m);

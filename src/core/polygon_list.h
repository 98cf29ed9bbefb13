#pragma once

#include <cstdint>

#include "core/ov_memory_stream.h"
#include "core/records.h"

// The polygon and polyline container: x,y points end to end in a tracked
// memory stream (16 bytes each: x Double at 0, y Double at 8), with the
// ranges of the points added and the polygon operations of the map builders
// and the land-grid engine. The stream position is the one cursor, as for
// the other record lists: Load(n) and Next read and advance, Add writes at
// the position; a read outside the records leaves the destination as it was.
//
// A polygon is the points in list order, closed when its last point equals
// the first (1E-7 on each coordinate).
class TxyList : public TOVMemoryStream {
 public:
  static constexpr std::int32_t rec_size = 16;

  double x_min, x_max, y_min, y_max;
  // Records nearest the range's corners, set by Determine_Corners.
  std::int32_t sw = 0, nw = 0, ne = 0, se = 0;

  TxyList();
  // Empties the list and its ranges; the corner records stay as they were.
  void Clear() override;
  void Add(const xy_type& point);
  // Overwrites record n (n = Population appends); the ranges stay.
  void Save(std::int32_t n, const xy_type& point);
  bool Load(std::int32_t n, xy_type& point);
  bool Next(xy_type& point);
  std::int32_t Population() const { return static_cast<std::int32_t>(Get_Size() / rec_size); }
  // Recomputes the ranges from every record; the position ends at the end.
  void compute_range();
  // Appends a copy of the first point when the last one differs from it.
  void Close_Polygon();
  // Enclosed area whatever the orientation; 0 for fewer than three points.
  double Area();
  // 0 outside, 1 inside, 2 on a vertex, 3 on an edge. Closes the polygon and
  // recomputes the ranges first.
  std::int32_t inside(const xy_type& point);
  // Clips the segment to the polygon in place; false (unchanged) when nothing
  // of it lies inside. Closes the polygon and recomputes the ranges first.
  bool clip_line(xy_type& p1, xy_type& p2);
  // Sets sw, nw, ne and se from the ranges as they stand.
  void Determine_Corners();

 private:
  // Record k read straight from the stream's bytes, without moving the position.
  xy_type At(std::int32_t k) const;
  void Reset_Ranges();
};

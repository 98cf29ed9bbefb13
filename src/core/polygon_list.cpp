#include "core/polygon_list.h"

#include <cmath>
#include <cstring>

#include "core/plane_geometry.h"
#include "core/ranges.h"

namespace {
constexpr double tolerance_polygon_list = 1E-7;
}

TxyList::TxyList() : TOVMemoryStream("MetaLst", "TxyList.Create") { Reset_Ranges(); }

void TxyList::Reset_Ranges() {
  Init_Min_Max(x_min, x_max);
  Init_Min_Max(y_min, y_max);
}

xy_type TxyList::At(std::int32_t k) const {
  xy_type point;
  std::memcpy(&point, Memory() + static_cast<std::size_t>(k) * rec_size, sizeof point);
  return point;
}

void TxyList::Clear() {
  TOVMemoryStream::Clear();
  Reset_Ranges();
}

void TxyList::Add(const xy_type& point) {
  Write(&point, rec_size);
  Update_Min_Max(x_min, x_max, point.x);
  Update_Min_Max(y_min, y_max, point.y);
}

void TxyList::Save(std::int32_t n, const xy_type& point) {
  Seek(static_cast<std::int64_t>(n) * rec_size, TSeekOrigin::Beginning);
  Write(&point, rec_size);
}

bool TxyList::Load(std::int32_t n, xy_type& point) {
  Seek(static_cast<std::int64_t>(n) * rec_size, TSeekOrigin::Beginning);
  return Next(point);
}

// A partial record keeps the destination's other bytes.
bool TxyList::Next(xy_type& point) { return Read(&point, rec_size) == rec_size; }

void TxyList::compute_range() {
  Reset_Ranges();
  const std::int32_t n = Population();
  for (std::int32_t k = 0; k < n; ++k) {
    const xy_type p = At(k);
    Update_Min_Max(x_min, x_max, p.x);
    Update_Min_Max(y_min, y_max, p.y);
  }
  Seek(0, TSeekOrigin::End);
}

void TxyList::Close_Polygon() {
  const std::int32_t n = Population();
  if (n > 0) {
    const xy_type first = At(0);
    if (!(At(n - 1) == first)) Save(n, first);
  }
  Seek(0, TSeekOrigin::End);
}

double TxyList::Area() {
  const std::int32_t n = Population();
  if (n == 0) return 0;
  double sum = 0;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    const xy_type a = At(i), b = At(i + 1);
    sum += (a.x + b.x) * (a.y - b.y);
  }
  const xy_type last = At(n - 1), first = At(0);
  sum += (last.x + first.x) * (last.y - first.y);
  return std::fabs(sum / 2);
}

std::int32_t TxyList::inside(const xy_type& point) {
  Close_Polygon();
  compute_range();
  const double px = point.x, py = point.y;
  if (px < x_min || px > x_max || py < y_min || py > y_max) return 0;
  const std::int32_t n = Population();
  // A single point: the range test has already matched it exactly.
  if (n == 1) return 2;

  for (std::int32_t k = 0; k + 1 < n; ++k)
    if (At(k) == point) return 2;

  for (std::int32_t k = 0; k + 1 < n; ++k) {
    const xy_type a = At(k), b = At(k + 1);
    double fx = 0, fy = 0;
    if (Perpendicular_Foot(fx, fy, a.x, a.y, b.x, b.y, px, py) &&
        std::sqrt((px - fx) * (px - fx) + (py - fy) * (py - fy)) <= tolerance_polygon_list)
      return 3;
  }

  // Crossing number with half-open edges: an edge counts when it spans the
  // ray's height with one end strictly above and the other at or below, and
  // crosses it to the right of the point. A ray through a vertex is then
  // counted once for the two edges that meet there, and horizontal edges never
  // count, so no point inside is reported outside because its ray grazes a
  // vertex or runs along an edge.
  int crossings = 0;
  for (std::int32_t k = 0; k + 1 < n; ++k) {
    const xy_type a = At(k), b = At(k + 1);
    if ((a.y > py) == (b.y > py)) continue;
    const double x = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x > px) ++crossings;
  }
  return crossings % 2 == 1 ? 1 : 0;
}

bool TxyList::clip_line(xy_type& p1, xy_type& p2) {
  Close_Polygon();
  const std::int32_t a = inside(p1), b = inside(p2);
  if (a == 0 && (b == 2 || b == 3)) return false;
  if (a >= 1 && b >= 1) return true;

  const std::int32_t n = Population();
  bool found = false;
  xy_type first{0, 0}, last{0, 0};
  for (std::int32_t k = 0; k + 1 < n; ++k) {
    const xy_type e1 = At(k), e2 = At(k + 1);
    double x = 0, y = 0;
    if (!Segment_Intersection(x, y, p1.x, p1.y, p2.x, p2.y, e1.x, e1.y, e2.x, e2.y)) continue;
    if (!found) first = {x, y};
    last = {x, y};
    found = true;
  }
  if (!found) return false;
  if (a == 0 && b == 0) {
    p1 = first;
    p2 = last;
  } else if (a == 0) {
    p1 = first;
  } else {
    p2 = last;
  }
  return true;
}

void TxyList::Determine_Corners() {
  const xy_type corners[4] = {{x_min, y_min}, {x_min, y_max}, {x_max, y_max}, {x_max, y_min}};
  std::int32_t* const indices[4] = {&sw, &nw, &ne, &se};
  double best[4] = {1E27, 1E27, 1E27, 1E27};
  const std::int32_t n = Population();
  for (std::int32_t k = 0; k < n; ++k) {
    const xy_type p = At(k);
    for (int c = 0; c < 4; ++c) {
      const double distance = p.Distance(corners[c]);
      if (distance < best[c]) {
        best[c] = distance;
        *indices[c] = k;
      }
    }
  }
  Seek(0, TSeekOrigin::End);
}

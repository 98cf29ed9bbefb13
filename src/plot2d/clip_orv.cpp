/*
 * Tests and clips points, segments, rectangles and polygons against the region the object holds.
 * ClipRect is set first, usually through SetAndVerifyClip, and the const methods then only read
 * it. Segments go through LineClip, which sorts their ends with Outcode; polygons go through
 * ClipPolygon, which runs Clip_Edge once for each side of the rectangle. Only inside_region and
 * ClipPolygon look at clipping_region_style; the segment and edge tests use ClipRect whatever the
 * style.
 */
#include "plot2d/clip_orv.h"

#include "core/plane_geometry.h"

bool TClipOrv::SetAndVerifyClip(double x_min, double x_max, double y_min, double y_max, const Rectangle_Type& Bounds) {
  // Touching does not count as overlap: with Bounds reaching x = 10, a request for 10 to 20 fails
  // here and the previous ClipRect stays in force.
  if (x_min >= Bounds.X_Max || x_max <= Bounds.X_Min || y_min >= Bounds.Y_Max || y_max <= Bounds.Y_Min) return false;
  ClipRect.X_Min = x_min;
  ClipRect.Y_Min = y_min;
  ClipRect.X_Max = x_max;
  ClipRect.Y_Max = y_max;
  return true;
}

bool TClipOrv::UnionClipRect(double r1x_min, double r1y_min, double r1x_max, double r1y_max, double& rx_min,
                             double& ry_min, double& rx_max, double& ry_max) const {
  // The x ranges 0..10 and 6..15 give 6..10; 0..4 and 6..15 give 6..4, and that reversed order
  // makes the result false. The outputs are written in both cases.
  rx_min = std::max(ClipRect.X_Min, r1x_min);
  rx_max = std::min(ClipRect.X_Max, r1x_max);
  ry_min = std::max(ClipRect.Y_Min, r1y_min);
  ry_max = std::min(ClipRect.Y_Max, r1y_max);
  return rx_min < rx_max && ry_min < ry_max;
}

bool TClipOrv::inside_region(const xy_type& xy) const {
  if (clipping_region_style == 1)
    return ClipRect.X_Min <= xy.x && xy.x <= ClipRect.X_Max && ClipRect.Y_Min <= xy.y && xy.y <= ClipRect.Y_Max;
  if (clipping_region_style == 2) {
    const double* t = ClippingTriangle;
    return Point_In_Triangle(t[0], t[1], t[2], t[3], t[4], t[5], xy.x, xy.y);
  }
  // Any other style means no region at all, so every point passes.
  return true;
}

bool TClipOrv::RectanglesOverlap(double xmin, double ymin, double xmax, double ymax) const {
  // The corner tests come first; the edge test then finds overlaps without a corner inside, such
  // as a tall bar x 4..6, y -5..15 across a clip square 0..10.
  return inside_region(xy_type{xmin, ymax}) || inside_region(xy_type{xmax, ymax}) ||
         inside_region(xy_type{xmax, ymin}) || inside_region(xy_type{xmin, ymin}) ||
         ClipInsideRect(xmin, ymax, xmax, ymin);
}

bool TClipOrv::ClipInsideRect(double Left, double Top, double Right, double Bottom) const {
  const Rectangle_Type& c = ClipRect;
  double x, y;
  auto crosses = [&](double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    return Segment_Intersection(x, y, x1, y1, x2, y2, x3, y3, x4, y4);
  };
  // Bottom and top edges of the clip rectangle against the given left and right edges.
  for (const double edge_y : {c.Y_Min, c.Y_Max}) {
    if (crosses(c.X_Min, edge_y, c.X_Max, edge_y, Left, Top, Left, Bottom)) return true;
    if (crosses(c.X_Min, edge_y, c.X_Max, edge_y, Right, Top, Right, Bottom)) return true;
  }
  // Left and right edges against the given top and bottom edges.
  for (const double edge_x : {c.X_Min, c.X_Max}) {
    if (crosses(edge_x, c.Y_Min, edge_x, c.Y_Max, Left, Top, Right, Top)) return true;
    if (crosses(edge_x, c.Y_Min, edge_x, c.Y_Max, Left, Bottom, Right, Bottom)) return true;
  }
  return false;
}

// Bits: 1 left, 2 above, 4 right, 8 below. A point left of and above the rectangle gets 3; a point
// inside or on an edge gets 0.
std::int32_t TClipOrv::Outcode(const xy_type& p) const {
  std::int32_t code = 0;
  if (p.x < ClipRect.X_Min) code |= 1;
  if (p.x > ClipRect.X_Max) code |= 4;
  if (p.y < ClipRect.Y_Min) code |= 8;
  if (p.y > ClipRect.Y_Max) code |= 2;
  return code;
}

// Cohen-Sutherland: the outside end moves onto the edge it lies beyond,
// along the line through the two points as passed in, until both ends are
// inside or both lie beyond one edge.
bool TClipOrv::LineClip(xy_type& xy1, xy_type& xy2) const {
  std::int32_t c1 = Outcode(xy1), c2 = Outcode(xy2);
  // A vertical segment gets m = 0, which is never used to move an end: if one end is beyond the
  // left or right edge, so is the other, and the loop rejects the segment first. The same holds
  // for k and horizontal segments.
  const double m = xy1.x != xy2.x ? (xy2.y - xy1.y) / (xy2.x - xy1.x) : 0;
  const double k = xy1.y != xy2.y ? (xy2.x - xy1.x) / (xy2.y - xy1.y) : 0;
  const Rectangle_Type& r = ClipRect;
  // Each round puts one end on an edge; rounding can leave it a hair
  // outside, so a segment still unsettled after a few rounds only grazes
  // the rectangle.
  for (int round = 0; c1 != 0 || c2 != 0; ++round) {
    // On false the ends may already have been moved, so a caller that still needs the segment
    // keeps its own copy.
    if ((c1 & c2) != 0 || round == 16) return false;
    const bool first = c1 != 0;
    const std::int32_t c = first ? c1 : c2;
    xy_type p = first ? xy1 : xy2;
    if (c & 1)
      p = xy_type{r.X_Min, (r.X_Min - xy1.x) * m + xy1.y};
    else if (c & 4)
      p = xy_type{r.X_Max, (r.X_Max - xy1.x) * m + xy1.y};
    // Not an else of the x test: in a corner region the y edge wins and the next round settles x.
    // With a 0..10 square, (-4,-2) to (6,8) first moves to (-2,0), then to (0,2).
    if (c & 8)
      p = xy_type{(r.Y_Min - xy1.y) * k + xy1.x, r.Y_Min};
    else if (c & 2)
      p = xy_type{(r.Y_Max - xy1.y) * k + xy1.x, r.Y_Max};
    if (first) {
      xy1 = p;
      c1 = Outcode(xy1);
    } else {
      xy2 = p;
      c2 = Outcode(xy2);
    }
  }
  return true;
}

namespace {

enum class TEdge { Left, Top, Right, Bottom };

bool Inside(const xy_type& p, TEdge edge, double e) {
  switch (edge) {
    case TEdge::Left:
      return p.x >= e;
    case TEdge::Top:
      return p.y <= e;
    case TEdge::Right:
      return p.x <= e;
    default:
      return p.y >= e;
  }
}

// Called only for points on opposite sides of the edge, so the divisor is not zero.
xy_type Intersection(const xy_type& prev, const xy_type& cur, TEdge edge, double e) {
  if (edge == TEdge::Left || edge == TEdge::Right)
    return xy_type{e, prev.y + (e - prev.x) * (cur.y - prev.y) / (cur.x - prev.x)};
  return xy_type{prev.x + (e - prev.y) * (cur.x - prev.x) / (cur.y - prev.y), e};
}

// One Sutherland-Hodgman pass. Triangle (-2,0), (2,0), (2,4) against a left edge at 0 becomes
// (0,2), (0,0), (2,0), (2,4). The input and output must be different objects, since the output is
// cleared first.
void Clip_Edge(const TClipOrv::TPoints& in, TClipOrv::TPoints& out, TEdge edge, double e) {
  out.Clear();
  if (in.cnt < 3) return;
  // Starting from the last point clips the closing side, pts[cnt] to pts[1], like the others.
  xy_type prev = in.pts[static_cast<std::size_t>(in.cnt)];
  for (std::int32_t i = 1; i <= in.cnt; ++i) {
    const xy_type cur = in.pts[static_cast<std::size_t>(i)];
    const bool cur_in = Inside(cur, edge, e), prev_in = Inside(prev, edge, e);
    if (cur_in) {
      if (!prev_in) out.Add(Intersection(prev, cur, edge, e));
      out.Add(cur);
    } else if (prev_in) {
      out.Add(Intersection(prev, cur, edge, e));
    }
    prev = cur;
  }
}

}  // namespace

std::int32_t TClipOrv::ClipPolygon(const TPoints& pin, TPoints& pout) const {
  if (clipping_region_style == 1) {
    TPoints work;
    // The passes alternate between pout and work because Clip_Edge cannot work in place; the
    // fourth ends in work, hence the copy. For the same reason pin and pout must be distinct.
    Clip_Edge(pin, pout, TEdge::Left, ClipRect.X_Min);
    Clip_Edge(pout, work, TEdge::Top, ClipRect.Y_Max);
    Clip_Edge(work, pout, TEdge::Right, ClipRect.X_Max);
    Clip_Edge(pout, work, TEdge::Bottom, ClipRect.Y_Min);
    pout = work;
  } else if (clipping_region_style == 2) {
    // The triangle does not cut polygons: one vertex inside keeps the whole polygon, none empties
    // it.
    bool any = false;
    for (std::int32_t i = 1; i <= pin.cnt && !any; ++i) any = inside_region(pin.pts[static_cast<std::size_t>(i)]);
    if (any)
      pout = pin;
    else
      pout.cnt = 0;
  }
  return pout.cnt;
}

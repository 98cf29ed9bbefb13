/*
 * Implements the elements of a fill pattern (lines, polygons, circles and rectangles): their
 * vertices, hit tests, dragging, drawing, XML form and editor options. Vertices are kept in design
 * units with y upward; drawing asks the Owner pattern to scale them to pixels and takes canvas,
 * colour and pen factor from it. In the editor, Hit comes first, because it stores the handle that
 * Resize then moves. Circles and rectangles need just two opposite corners, while lines and
 * polygons take a chain of vertices that can be smoothed. Smoothed polygons share one static
 * buffer.
 */
#include "graphics_tables/pattern_graphics.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "graphics_tables/pattern.h"

namespace {

// Handle tolerance of the hit tests, in design units.
constexpr std::int32_t Hit_Tolerance = 20;

// Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
std::int32_t Round_Int(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

// Edges count as inside. Top has to be the larger y; a rectangle with Top below Bottom contains no
// point.
bool Point_In(const TRect& r, std::int32_t x, std::int32_t y) {
  return r.Left <= x && x <= r.Right && r.Bottom <= y && y <= r.Top;
}

TRect Grown(const TRect& r, std::int32_t by) { return {r.Left - by, r.Top + by, r.Right + by, r.Bottom - by}; }

// Cuts towards zero to a multiple of 100 and doesn't round: 199 gives 100 and -150 gives -100.
std::int32_t Snapped(std::int32_t value) { return value / 100 * 100; }

std::int32_t Read_Integer(const pugi::xml_node& node) { return Text_To_Integer_Strict(Trim_Text(node.child_value())); }

void Write_Integer(pugi::xml_node& parent, const char* name, std::int32_t value) {
  parent.append_child(name).text().set(std::to_string(value).c_str());
}

// The shared outline of smoothed polygons; it only grows.
TPoints& Smoothing_Buffer() {
  // One buffer serves every smoothed polygon, so its points are good only until the next one is
  // drawn.
  static TPoints buffer;
  return buffer;
}

std::size_t& Smoothing_Capacity() {
  static std::size_t capacity = 0;
  return capacity;
}

void Ensure_Smoothing_Capacity(std::size_t required) {
  if (required <= Smoothing_Capacity()) return;
  // The extra 500 spare a new allocation for slightly larger polygons: a request for 660 makes
  // room for 1160.
  Smoothing_Capacity() = required + 500;
  Smoothing_Buffer().resize(Smoothing_Capacity());
  Zardoz_Log_Line_Fmt("Pattern polygon smoothing capacity increased to %d.", static_cast<int>(Smoothing_Capacity()));
}

// Mirrors other through end, which makes up a neighbour beyond the end of a chain: end (10, 10)
// and other (30, 20) give (-10, 0).
TPoint Reflect(TPoint end, TPoint other) { return {2 * end.X - other.X, 2 * end.Y - other.Y}; }

// The neighbours of segment i -> i + 1 of an open chain.
void Chain_Neighbours(const TPoints& v, std::size_t i, TPoint& p0, TPoint& p3) {
  // The chain needs at least two points. An inner segment takes its real neighbours; the first and
  // last segments get mirrored ones, so the curve leaves the chain's ends without an extra bend.
  const std::size_t n = v.size();
  p0 = i == 0 ? Reflect(v[0], v[1]) : v[i - 1];
  p3 = i + 2 < n ? v[i + 2] : Reflect(v[n - 1], v[n - 2]);
}

}  // namespace

// Computes nine points of a Catmull-Rom curve between P1 and P2, at t = 0.1 to 0.9. P1 and P2
// themselves are left out and must be added by the caller; P0 and P3 only shape the bend. For x
// values 0, 10, 20, 30 the square and cubic terms vanish and t = 0.5 gives 10 + 0.5 x 0.5 x 20 =
// 15.
void Catmull_Segment(TPoint P0, TPoint P1, TPoint P2, TPoint P3, TPoint (&points)[9]) {
  auto curve = [](double p0, double p1, double p2, double p3, double t) {
    return p1 + t * 0.5 * (p2 - p0) + t * t * (p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3) +
           t * t * t * (-0.5 * p0 + 1.5 * p1 - 1.5 * p2 + 0.5 * p3);
  };
  for (int k = 0; k < 9; ++k) {
    const double t = (k + 1) / 10.0;
    points[k] = {Round_Int(curve(P0.X, P1.X, P2.X, P3.X, t)), Round_Int(curve(P0.Y, P1.Y, P2.Y, P3.Y, t))};
  }
}

// --- TBaseGraphic ----------------------------------------------------------------

TBaseGraphic::TBaseGraphic(TPattern* AnOwner) : Owner(AnOwner) {}

// An index outside the list throws. Size can only grow here, even when the replaced vertex was the
// one that set it.
void TBaseGraphic::SetVertices(std::int32_t index, TPoint point) {
  FVertices.at(static_cast<std::size_t>(index)) = point;
  UpdateSize(point);
}

std::int32_t TBaseGraphic::AddPoint(TPoint xy) {
  FVertices.push_back(xy);
  UpdateSize(xy);
  return VCount() - 1;
}

void TBaseGraphic::InsertPoint(std::int32_t index, TPoint xy) {
  FVertices.insert(FVertices.begin() + std::clamp<std::int32_t>(index, 0, VCount()), xy);
  UpdateSize(xy);
}

// The index must be that of an existing vertex, as erase doesn't check it. The element's Size is
// rebuilt because the removed vertex may have been the farthest; the Owner's Size doesn't shrink
// until its GetSize runs.
void TBaseGraphic::DeletePoint(std::int32_t index) {
  FVertices.erase(FVertices.begin() + index);
  Recompute_Size();
}

// Size holds the largest x and y seen, starting from zero, and not the distance between the
// outermost vertices. Raising the Owner's Size along with it keeps the pattern's scale up to date
// while points are added.
void TBaseGraphic::UpdateSize(TPoint xy) {
  Size.X = std::max(Size.X, xy.X);
  Size.Y = std::max(Size.Y, xy.Y);
  if (Owner) {
    Owner->Size.X = std::max(Owner->Size.X, xy.X);
    Owner->Size.Y = std::max(Owner->Size.Y, xy.Y);
  }
}

void TBaseGraphic::Recompute_Size() {
  Size = {0, 0};
  for (const TPoint& p : FVertices) UpdateSize(p);
}

void TBaseGraphic::Move(std::int32_t dx, std::int32_t dy) {
  // The old maxima no longer hold once the vertices shift, so they are collected again in the
  // loop.
  Size = {0, 0};
  for (TPoint& p : FVertices) {
    p.X += dx;
    p.Y += dy;
    UpdateSize(p);
  }
}

// Compares squared distances, which needs no root, and squares in 64 bits so that large
// coordinates don't overflow. Equal distances keep the lower index. With MaxDist 5 a vertex 3
// across and 4 up (25) is accepted, while one 4 across and 4 up (32) gives -1.
std::int32_t TBaseGraphic::FindPoint(std::int32_t x, std::int32_t y, std::int32_t MaxDist) const {
  std::int32_t best = -1;
  long long best_distance = 0;
  for (std::size_t i = 0; i < FVertices.size(); ++i) {
    const long long ddx = FVertices[i].X - x, ddy = FVertices[i].Y - y;
    const long long distance = ddx * ddx + ddy * ddy;
    if (best < 0 || distance < best_distance) {
      best = static_cast<std::int32_t>(i);
      best_distance = distance;
    }
  }
  if (best >= 0 && best_distance > static_cast<long long>(MaxDist) * MaxDist) return -1;
  return best;
}

TRect TBaseGraphic::GetBoundsRect() const {
  // An element without vertices gets a box just outside the origin; its negative values never
  // raise the pattern's Size.
  if (FVertices.empty()) return {-1, -1, -1, -1};
  TRect r{FVertices[0].X, FVertices[0].Y, FVertices[0].X, FVertices[0].Y};
  for (const TPoint& p : FVertices) {
    r.Left = std::min(r.Left, p.X);
    r.Right = std::max(r.Right, p.X);
    r.Top = std::max(r.Top, p.Y);
    r.Bottom = std::min(r.Bottom, p.Y);
  }
  return r;
}

bool TBaseGraphic::RectIntersect(const TRect& r1, const TRect& r2) {
  auto corner_inside = [](const TRect& a, const TRect& b) {
    return Point_In(b, a.Left, a.Top) || Point_In(b, a.Left, a.Bottom) || Point_In(b, a.Right, a.Top) ||
           Point_In(b, a.Right, a.Bottom);
  };
  // Both directions are tested: when r2 lies wholly within r1, no corner of r1 is inside r2.
  return corner_inside(r1, r2) || corner_inside(r2, r1);
}

// Takes pixels, not design units. It replaces the canvas brush, so the element's own figure must
// be drawn before it.
void TBaseGraphic::DrawSelection(TOvCanvas& canvas, const TPoints& scaled) const {
  canvas.Brush = {clRed, bsSolid};
  for (const TPoint& p : scaled) canvas.FillRect({p.X - 4, p.Y - 4, p.X + 4, p.Y + 4});
}

// Children with other names are skipped, and settings that are absent keep their current values.
// Vertices are appended to those already present, so an element should be freshly created. The
// result is false below two vertices, which TPattern::Load turns into an error.
bool TBaseGraphic::Load(const pugi::xml_node& snode) {
  for (const pugi::xml_node child : snode.children()) {
    if (child.type() != pugi::node_element) continue;
    const char* name = child.name();
    if (Texts_Equal(name, "LINEWIDTH", false)) {
      LineWidth = Read_Integer(child);
    } else if (Texts_Equal(name, "FILLSTYLE", false)) {
      // A line has nothing to fill, so a fill style given for it is ignored.
      if (gType != gxLine) FillStyle = static_cast<TBrushStyle>(Read_Integer(child));
    } else if (Texts_Equal(name, "CATMULL", false)) {
      if (auto* line = dynamic_cast<TPatLine*>(this)) line->CatMull = Read_Integer(child) != 0;
    } else if (Texts_Equal(name, "VERTICES", false)) {
      for (const pugi::xml_node vertex : child.children()) {
        if (vertex.type() != pugi::node_element) continue;
        // A missing X or Y counts as 0.
        TPoint p{0, 0};
        for (const pugi::xml_attribute attribute : vertex.attributes()) {
          if (Texts_Equal(attribute.name(), "X", false)) p.X = attribute.as_int();
          if (Texts_Equal(attribute.name(), "Y", false)) p.Y = attribute.as_int();
        }
        AddPoint(p);
      }
    }
  }
  return VCount() >= 2;
}

void TBaseGraphic::Save_Vertices(pugi::xml_node& node) const {
  pugi::xml_node vertices = node.append_child("VERTICES");
  for (const TPoint& p : FVertices) {
    pugi::xml_node vertex = vertices.append_child("VERTEX");
    vertex.append_attribute("X").set_value(p.X);
    vertex.append_attribute("Y").set_value(p.Y);
  }
}

// Null means that there is nothing to draw on, and the Draw methods then return without drawing;
// this is the case for elements in the scratch list used for pasting.
TOvCanvas* TBaseGraphic::Prepare_Canvas(bool with_brush) const {
  if (!Owner || !Owner->Canvas) return nullptr;
  TOvCanvas& canvas = *Owner->Canvas;
  // A negative thickness only says "no background"; its lines keep their width.
  canvas.Pen = {Owner->Foreground, std::abs(Owner->LineFactor * LineWidth), psSolid};
  if (with_brush) canvas.Brush = {Owner->Foreground, FillStyle};
  return &canvas;
}

// --- TPatLine ------------------------------------------------------------------------

TPatLine::TPatLine(TPattern* AnOwner) : TBaseGraphic(AnOwner) { gType = gxLine; }

// Copies the element as its own class, so a pattern can duplicate its list without knowing the
// classes. TPattern's copy constructor then sets the Owner.
std::unique_ptr<TBaseGraphic> TPatLine::Clone() const { return std::unique_ptr<TBaseGraphic>(new TPatLine(*this)); }

void TPatLine::DrawSelection(TOvCanvas& canvas, const TPoints& scaled) const {
  TBaseGraphic::DrawSelection(canvas, scaled);
}

// Returns -1 for a miss, 0 inside the widened bounds and i + 1 near vertex i. SelectVtx is one
// less, so it is a vertex index or negative. With vertices (100, 100) and (300, 200), the point
// (310, 190) returns 2 and selects vertex 1.
std::int32_t TPatLine::Hit(std::int32_t x, std::int32_t y) {
  std::int32_t result = -1;
  if (Point_In(Grown(GetBoundsRect(), Hit_Tolerance), x, y) && !FVertices.empty()) {
    result = 0;
    for (std::size_t i = 0; i < FVertices.size(); ++i) {
      if (std::abs(FVertices[i].X - x) <= Hit_Tolerance && std::abs(FVertices[i].Y - y) <= Hit_Tolerance) {
        result = static_cast<std::int32_t>(i) + 1;
        break;
      }
    }
  }
  SelectVtx = result - 1;
  return result;
}

bool TPatLine::InsideRect(const TRect& r) const {
  const bool point_query = r.Left == r.Right && r.Top == r.Bottom;
  if (point_query) {
    const long long px = r.Left, py = r.Top;
    for (std::size_t i = 0; i + 1 < FVertices.size(); ++i) {
      const TPoint a = FVertices[i], b = FVertices[i + 1];
      // The cross product is the segment's length times the point's distance from its line. The
      // limit of 10000 therefore allows 10 units beside a segment 1000 long and 100 units beside
      // one 100 long.
      const long long cross =
          static_cast<long long>(b.X - a.X) * (py - a.Y) - static_cast<long long>(b.Y - a.Y) * (px - a.X);
      if (std::llabs(cross) > 10000) continue;
      // The line runs on past the segment, so the point must also lie between its ends: by x, or
      // by y when the segment is vertical and x tells nothing.
      const bool within = a.X == b.X ? (std::min(a.Y, b.Y) <= py && py <= std::max(a.Y, b.Y))
                                     : (std::min(a.X, b.X) <= px && px <= std::max(a.X, b.X));
      if (within) return true;
    }
  }
  for (std::size_t i = 0; i + 1 < FVertices.size(); ++i) {
    const TPoint a = FVertices[i], b = FVertices[i + 1];
    const std::int32_t left = std::min(a.X, b.X), right = std::max(a.X, b.X);
    const std::int32_t bottom = std::min(a.Y, b.Y), top = std::max(a.Y, b.Y);
    // Tests the corners of the segment's bounding box, so a sloping segment can be found by a
    // corner that it doesn't pass through. A point query that found no near segment comes here too
    // and then needs an exact corner.
    if (Point_In(r, left, top) || Point_In(r, left, bottom) || Point_In(r, right, top) || Point_In(r, right, bottom))
      return true;
  }
  return false;
}

void TPatLine::Resize(std::int32_t dx, std::int32_t dy, bool Snap) {
  // A miss or a hit between the vertices leaves SelectVtx negative, so dragging then changes
  // nothing.
  if (SelectVtx < 0 || SelectVtx >= VCount()) return;
  TPoint& p = FVertices[static_cast<std::size_t>(SelectVtx)];
  p.X += dx;
  p.Y += dy;
  // Snapping follows the shift and applies to the position, not the step: 149 moved by 30 is 179
  // and lands on 100.
  if (Snap) p = {Snapped(p.X), Snapped(p.Y)};
  UpdateSize(p);
}

void TPatLine::Draw(const TRect& r, bool Designer) {
  if (VCount() < 2) return;
  TOvCanvas* canvas = Prepare_Canvas(false);
  if (!canvas) return;
  const TPoints scaled = Owner->ScaleVertices(r, FVertices, Designer);
  // Two vertices skip smoothing: their mirrored neighbours lie on the same line, so the curve
  // would be straight anyway.
  if (CatMull && VCount() > 2)
    DrawCatmull(*canvas, scaled);
  else
    canvas->Polyline(scaled);
  if (Designer && FSelected) DrawSelection(*canvas, scaled);
}

// Draws one 11-point polyline per segment: the start, nine curve points and the end. Adjoining
// pieces share a vertex, so no gap appears between them.
void TPatLine::DrawCatmull(TOvCanvas& canvas, const TPoints& scaled) {
  TPoint middle[9];
  for (std::size_t i = 0; i + 1 < scaled.size(); ++i) {
    TPoint p0, p3;
    Chain_Neighbours(scaled, i, p0, p3);
    Catmull_Segment(p0, scaled[i], scaled[i + 1], p3, middle);
    TPoints curve;
    curve.reserve(11);
    curve.push_back(scaled[i]);
    curve.insert(curve.end(), std::begin(middle), std::end(middle));
    curve.push_back(scaled[i + 1]);
    canvas.Polyline(curve);
  }
}

// Works in design units, unlike DrawCatmull, and returns one continuous chain. Beyond the first
// vertex a segment adds ten points, so three vertices give 1 + 2 x 10 = 21. A single vertex is
// returned as it is.
TPoints TPatLine::CalculateCatmull() const {
  TPoints result;
  if (FVertices.empty()) return result;
  result.push_back(FVertices[0]);
  TPoint middle[9];
  for (std::size_t i = 0; i + 1 < FVertices.size(); ++i) {
    TPoint p0, p3;
    Chain_Neighbours(FVertices, i, p0, p3);
    Catmull_Segment(p0, FVertices[i], FVertices[i + 1], p3, middle);
    result.insert(result.end(), std::begin(middle), std::end(middle));
    result.push_back(FVertices[i + 1]);
  }
  return result;
}

bool TPatLine::Load(const pugi::xml_node& snode) { return TBaseGraphic::Load(snode); }

bool TPatLine::Save(pugi::xml_node& snode) const {
  // The tag must be one that Create_Pattern_Element knows, or the saved element cannot be read
  // back.
  pugi::xml_node node = snode.append_child("LINE");
  Write_Integer(node, "LINEWIDTH", LineWidth);
  Write_Integer(node, "CATMULL", CatMull ? 1 : 0);
  Save_Vertices(node);
  return true;
}

// --- TPatPoly --------------------------------------------------------------------------

TPatPoly::TPatPoly(TPattern* AnOwner) : TPatLine(AnOwner) { gType = gxPoly; }

std::unique_ptr<TBaseGraphic> TPatPoly::Clone() const { return std::unique_ptr<TBaseGraphic>(new TPatPoly(*this)); }

bool TPatPoly::InsideRect(const TRect& r) const { return TPatLine::InsideRect(r); }

void TPatPoly::Draw(const TRect& r, bool Designer) {
  if (VCount() < 2) return;
  TOvCanvas* canvas = Prepare_Canvas(true);
  if (!canvas) return;
  const TPoints scaled = Owner->ScaleVertices(r, FVertices, Designer);
  // Two vertices enclose no area and are drawn as a plain line, even when smoothing is set.
  if (VCount() == 2)
    canvas->Polyline(scaled);
  else if (CatMull)
    DrawCatmull(*canvas, scaled);
  else
    canvas->Polygon(scaled);
  if (Designer && FSelected) DrawSelection(*canvas, scaled);
}

// Builds a closed outline with 11 points per edge: the start, nine curve points and the end. Inner
// vertices therefore occur twice in a row, which doesn't change the shape. At least two vertices
// are needed; Draw calls this with three or more.
void TPatPoly::DrawCatmull(TOvCanvas& canvas, const TPoints& scaled) {
  const std::size_t n = scaled.size();
  Ensure_Smoothing_Capacity(11 * n);
  TPoints& outline = Smoothing_Buffer();
  TPoint middle[9];
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    TPoint p0, p1 = scaled[i], p2, p3;
    if (i + 1 < n) {
      Chain_Neighbours(scaled, i, p0, p3);
      p2 = scaled[i + 1];
    } else {
      // The edge from the last vertex back to the first takes its neighbours from across the join.
      // The other edges are treated as an open chain.
      p0 = scaled[n - 2];
      p2 = scaled[0];
      p3 = scaled[1];
    }
    Catmull_Segment(p0, p1, p2, p3, middle);
    outline[count++] = p1;
    for (const TPoint& p : middle) outline[count++] = p;
    outline[count++] = p2;
  }
  SegCnt = static_cast<std::int32_t>(count);
  // The final point is the first vertex again and is left off, as a polygon closes itself. Four
  // vertices write 44 points and pass 43; SegCnt keeps the 44.
  canvas.Polygon(TPoints(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(count - 1)));
}

TPoints TPatPoly::CalculateCatmull() const {
  TPoints result = TPatLine::CalculateCatmull();
  const std::size_t n = FVertices.size();
  if (n < 2) return result;
  TPoint middle[9];
  // Adds the closing edge's nine points without repeating the first vertex: four vertices give 31
  // points from the open chain and 40 in total.
  Catmull_Segment(FVertices[n - 2], FVertices[n - 1], FVertices[0], FVertices[1], middle);
  result.insert(result.end(), std::begin(middle), std::end(middle));
  return result;
}

bool TPatPoly::Load(const pugi::xml_node& snode) { return TBaseGraphic::Load(snode); }

bool TPatPoly::Save(pugi::xml_node& snode) const {
  pugi::xml_node node = snode.append_child("POLY");
  Write_Integer(node, "CATMULL", CatMull ? 1 : 0);
  Write_Integer(node, "FILLSTYLE", FillStyle);
  Write_Integer(node, "LINEWIDTH", LineWidth);
  Save_Vertices(node);
  return true;
}

// --- TPatCircle and TPatRect ----------------------------------------------------------------

TPatCircle::TPatCircle(TPattern* AnOwner) : TBaseGraphic(AnOwner) { gType = gxCircle; }

std::unique_ptr<TBaseGraphic> TPatCircle::Clone() const { return std::unique_ptr<TBaseGraphic>(new TPatCircle(*this)); }

void TPatCircle::DrawSelection(TOvCanvas& canvas, const TPoints& scaled) const {
  if (scaled.size() < 2) return;
  const TPoint a = scaled[0], b = scaled[1];
  // The two stored corners are expanded to four, so that a handle is shown at every corner Hit can
  // report.
  TBaseGraphic::DrawSelection(canvas, {{a.X, a.Y}, {a.X, b.Y}, {b.X, b.Y}, {b.X, a.Y}});
}

// Returns 1 to 4 for the corners, going from bottom left through top left and top right to bottom
// right, 0 elsewhere in the widened bounds and -1 for a miss. SelectVtx gets this number
// unchanged, whereas a line stores one less. In a figure small enough for the tolerances to
// overlap, the lower number wins.
std::int32_t TPatCircle::Hit(std::int32_t x, std::int32_t y) {
  const TRect bounds = GetBoundsRect();
  std::int32_t result = -1;
  if (!FVertices.empty() && Point_In(Grown(bounds, Hit_Tolerance), x, y)) {
    auto near = [x, y](std::int32_t cx, std::int32_t cy) {
      return std::abs(cx - x) <= Hit_Tolerance && std::abs(cy - y) <= Hit_Tolerance;
    };
    if (near(bounds.Left, bounds.Bottom))
      result = 1;
    else if (near(bounds.Left, bounds.Top))
      result = 2;
    else if (near(bounds.Right, bounds.Top))
      result = 3;
    else if (near(bounds.Right, bounds.Bottom))
      result = 4;
    else
      result = 0;
  }
  SelectVtx = result;
  return result;
}

bool TPatCircle::InsideRect(const TRect& r) const { return RectIntersect(r, GetBoundsRect()); }

void TPatCircle::Resize(std::int32_t dx, std::int32_t dy, bool Snap) {
  if (VCount() < 2 || SelectVtx < 1 || SelectVtx > 4) return;
  TPoint& least = FVertices[0];
  TPoint& largest = FVertices[1];
  // Handles 1 and 2 move the left edge, 3 and 4 the right one; 2 and 3 move the top, 1 and 4 the
  // bottom. This relies on vertex 0 holding the smaller x and y. Dragging an edge past the
  // opposite one ends that order until AdjustVertices restores it.
  std::int32_t& x = (SelectVtx == 1 || SelectVtx == 2) ? least.X : largest.X;
  std::int32_t& y = (SelectVtx == 2 || SelectVtx == 3) ? largest.Y : least.Y;
  x += dx;
  y += dy;
  if (Snap) {
    x = Snapped(x);
    y = Snapped(y);
  }
  UpdateSize({x, y});
}

// The coordinates are ordered separately, so the rectangle stays the same while its corners may
// change: (5, 1) and (2, 8) become (2, 1) and (5, 8).
void TPatCircle::AdjustVertices() {
  if (VCount() < 2) return;
  TPoint& a = FVertices[0];
  TPoint& b = FVertices[1];
  if (a.X > b.X) std::swap(a.X, b.X);
  if (a.Y > b.Y) std::swap(a.Y, b.Y);
}

void TPatCircle::Draw(const TRect& r, bool Designer) {
  if (VCount() < 2) return;
  TOvCanvas* canvas = Prepare_Canvas(true);
  if (!canvas) return;
  const TPoints scaled = Owner->ScaleVertices(r, {FVertices[0], FVertices[1]}, Designer);
  const TPoint a = scaled[0], b = scaled[1];
  // A figure scaled to less than two pixels in either direction is drawn as one dot, so that it
  // stays visible in small previews.
  if (std::abs(a.X - b.X) < 2 || std::abs(a.Y - b.Y) < 2)
    canvas->SetPixel(a.X, a.Y, Owner->Foreground);
  else
    canvas->Ellipse({a.X, a.Y, b.X, b.Y});
  if (Designer && FSelected) DrawSelection(*canvas, scaled);
}

bool TPatCircle::Load(const pugi::xml_node& snode) { return TBaseGraphic::Load(snode); }

bool TPatCircle::Save(pugi::xml_node& snode) const {
  pugi::xml_node node = snode.append_child(Xml_Name());
  Write_Integer(node, "FILLSTYLE", FillStyle);
  Write_Integer(node, "LINEWIDTH", LineWidth);
  Save_Vertices(node);
  return true;
}

TPatRect::TPatRect(TPattern* AnOwner) : TPatCircle(AnOwner) { gType = gxRect; }

std::unique_ptr<TBaseGraphic> TPatRect::Clone() const { return std::unique_ptr<TBaseGraphic>(new TPatRect(*this)); }

void TPatRect::Draw(const TRect& r, bool Designer) {
  if (VCount() < 2) return;
  TOvCanvas* canvas = Prepare_Canvas(true);
  if (!canvas) return;
  // Only the first two vertices are scaled; further ones read from a file have no effect on the
  // drawing.
  const TPoints scaled = Owner->ScaleVertices(r, {FVertices[0], FVertices[1]}, Designer);
  canvas->Rectangle({scaled[0].X, scaled[0].Y, scaled[1].X, scaled[1].Y});
  if (Designer && FSelected) DrawSelection(*canvas, scaled);
}

bool TPatRect::Save(pugi::xml_node& snode) const { return TPatCircle::Save(snode); }

// --- Creation and options ------------------------------------------------------------------

std::unique_ptr<TBaseGraphic> Create_Pattern_Element(const std::string& name, TPattern* owner) {
  // Elements are created empty, with their Owner set so that vertices read later count towards its
  // Size. An unknown name gives null, which TPattern::Load reports as an error.
  if (Texts_Equal(name, "LINE", false)) return std::make_unique<TPatLine>(owner);
  if (Texts_Equal(name, "POLY", false)) return std::make_unique<TPatPoly>(owner);
  if (Texts_Equal(name, "CIRCLE", false)) return std::make_unique<TPatCircle>(owner);
  if (Texts_Equal(name, "RECT", false)) return std::make_unique<TPatRect>(owner);
  return nullptr;
}

TElementOptions Get_Element_Options(const TBaseGraphic& element) {
  TElementOptions options;
  options.LineWidth = element.LineWidth;
  options.SolidFill = element.FillStyle == bsSolid;
  if (const auto* line = dynamic_cast<const TPatLine*>(&element)) options.Smooth = line->CatMull;
  if ((element.gType == gxCircle || element.gType == gxRect) && element.VCount() >= 2) {
    // Sizes are given in steps of 100 design units: corners (200, 100) and (700, 400) give width 5
    // and height 3. They come out negative if the corners are not in order.
    options.Width = (element.GetVertices(1).X - element.GetVertices(0).X) / 100.0;
    options.Height = (element.GetVertices(1).Y - element.GetVertices(0).Y) / 100.0;
  }
  return options;
}

void Apply_Element_Options(TBaseGraphic& element, const TElementOptions& options) {
  element.LineWidth = options.LineWidth;
  // Anything but a solid fill becomes clear, so another brush style loaded from a file is lost
  // when options are applied.
  if (element.gType != gxLine) element.FillStyle = options.SolidFill ? bsSolid : bsClear;
  if (auto* line = dynamic_cast<TPatLine*>(&element)) line->CatMull = options.Smooth;
  if ((element.gType == gxCircle || element.gType == gxRect) && element.VCount() >= 2) {
    const TPoint a = element.GetVertices(0), b = element.GetVertices(1);
    // The size changes about the centre. Corners (200, 100) and (700, 400) have their centre at
    // (450, 250); width 4 and height 3 give half sizes 200 and 150, hence (250, 100) and (650,
    // 400).
    const TPoint centre{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    const std::int32_t half_width = Round_Int(options.Width * 100 / 2);
    const std::int32_t half_height = Round_Int(options.Height * 100 / 2);
    element.SetVertices(0, {centre.X - half_width, centre.Y - half_height});
    element.SetVertices(1, {centre.X + half_width, centre.Y + half_height});
  }
}

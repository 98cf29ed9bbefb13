/*
 * Draws, picks, resizes, loads and saves the rectangle, line, polyline, polygon and arrow objects,
 * and builds these and the other page objects from a kind number. Geometry is kept in hundredths
 * of an inch and converted through the TDraw scaler for each drawing; a line's vertices are its
 * handles. A resize runs StartResize, Resize and EndResize in that order on device coordinates
 * kept in SizeRect or LocalPoints, and of the three only EndResize changes the object's geometry.
 * Constructors take their style from Editor_Settings and an accepted options dialog writes it back
 * there.
 */
#include "page_editor/page_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/errors/ov_error.h"
#include "core/run_messages.h"
#include "graphics_tables/pattern_list.h"
#include "page_editor/page.h"
#include "page_editor/page_scalers.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"
#include "page_editor/page_legend.h"
#include "page_editor/page_raster.h"
#include "page_editor/page_scalebar.h"
#include "page_editor/page_scenaro.h"
#include "page_editor/page_symbol.h"
#include "page_editor/page_text.h"

namespace page_editor {

namespace {

TRect Offset(const TRect& r, std::int32_t dx, std::int32_t dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// The settings file can hold any integer, so a value outside the enumeration falls back to the
// stock fill.
TOVFillType Fill_Type_Of(std::int32_t value) {
  return value >= ftStock && value <= ftNone ? static_cast<TOVFillType>(value) : ftStock;
}

TPenStyle Pen_Style_Of(std::int32_t value) {
  return value >= psSolid && value <= psClear ? static_cast<TPenStyle>(value) : psSolid;
}

// Clamps rather than falling back: a negative number becomes 0 and one past the end becomes
// bsDiagCross.
std::uint8_t Brush_Style_Of(std::int32_t value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, static_cast<std::int32_t>(bsDiagCross)));
}

// The pattern of a pattern fill on the device: its line width and density
// follow the device's resolution, not the zoom.
pattern_rec Device_Pattern(const TOVGObject& object, const TDraw& scaler) {
  // With 96 screen pixels per inch, a 600 DPI device gives a factor of 6.25: density 3.0 becomes
  // 18.75, and line width 0, counted as 1, becomes 6 device pixels.
  const double factor = static_cast<double>(scaler.VertDPI) / Screen_Pixels_Per_Inch();
  return Make_Pattern_Rec(object.FOVPatIndex, object.FOVPatBack, object.FOVPatFore, object.FOVPatDensity * factor,
                          MulDiv(std::max(object.FOVPatLineWidth, 1), scaler.VertDPI, Screen_Pixels_Per_Inch()));
}

// The dash styles of pens two or more pixels wide keep their pattern only
// when drawn smooth.
bool Needs_Smooth_Outline(const TPageCanvas& canvas) {
  // Looks at the pen on the canvas, not the object's own, so ApplyPen has to run before this is
  // asked.
  return canvas.Pen.Style != psSolid && canvas.Pen.Style != psClear && canvas.Pen.Width >= 2;
}

TSmoothPen Smooth_Pen_Of(const TPageCanvas& canvas) {
  return {canvas.Pen.Color, static_cast<double>(canvas.Pen.Width), canvas.Pen.Style};
}

// The line defaults are shared: lines, polylines, polygons and arrows start with this pen, so
// accepting the options of one changes the next of each.
void Store_Line_Defaults(const TOvPen& pen) {
  TDefaultDraw& d = Editor_Settings().Draw;
  d.LineColor = pen.Color;
  d.LineStyle = pen.Style;
  d.LineWidth = pen.Width;
}

void Apply_Line_Defaults(TOVGObject& object) {
  const TDefaultDraw& d = Editor_Settings().Draw;
  object.FPen = {d.LineColor, d.LineWidth, Pen_Style_Of(d.LineStyle)};
}

}  // namespace

// Even-odd test: counts the edges that a ray from the point to the right crosses, and an odd count
// is inside. In the square 0,0 to 10,10 the point 5,5 crosses only the edge at x = 10. An empty
// ring gives false, as the loop body never runs.
bool Point_In_Ring(const std::vector<TPoint>& ring, std::int32_t x, std::int32_t y) {
  bool inside = false;
  const std::size_t n = ring.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = ring[i].X, yi = ring[i].Y, xj = ring[j].X, yj = ring[j].Y;
    // An edge counts when exactly one end has a y greater than the point's, so a vertex shared by
    // two edges passing through the ray is counted once. A horizontal edge fails that test, which
    // keeps the division by yj - yi from being by zero.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

const TPageDialogs* Page_Dialogs_Of(const TOVGObject& object) {
  const TPageDialogs* dialogs = object.Parent ? object.Parent->Dialogs : nullptr;
  if (!dialogs) Report_Run_Error("Error", "The options of a page object are edited in the page editor window.");
  return dialogs;
}

// --- Rectangle ---

TOVRectangle::TOVRectangle(TOVPage* parent, TOVGType kind, std::int32_t layer_id)
    : TOVGObject(parent, kind, layer_id) {
  // With any other kind the fields keep what TOVGObject gave them, so the rectangle style does not
  // reach it.
  if (kind != gtRectangle) return;
  const TDefaultDraw& d = Editor_Settings().Draw;
  FPen = {d.RectLineColor, d.RectLineWidth, Pen_Style_Of(d.RectLineStyle)};
  FFillType = Fill_Type_Of(d.RectFillType);
  FOVPatIndex = d.RectPatIndex;
  FOVPatDensity = d.RectPatDensity;
  FOVPatLineWidth = d.RectPatLineWidth;
  FOVPatFore = d.RectPatForeColor;
  FOVPatBack = d.RectPatBackColor;
  FBrushColor = d.RectFillColor;
  FBrushStyle = Brush_Style_Of(d.RectFillStyle);
}

// A side of zero length grows to 96 hundredths of an inch, so equal corners still give a visible
// box: Left and Right both 100 become 100 and 196. Reversed sides are put in order afterwards.
void TOVRectangle::SetRect(const TRect& rect) {
  TRect r = rect;
  if (r.Right == r.Left) r.Right = r.Left + 96;
  if (r.Bottom == r.Top) r.Bottom = r.Top + 96;
  FBoundRect = Normalized(r);
  UpdateHandles();
}

void TOVRectangle::UpdateHandles() {
  const TRect& r = FBoundRect;
  const std::int32_t cx = (r.Left + r.Right) / 2;
  const std::int32_t cy = (r.Top + r.Bottom) / 2;
  const TOVHandle handles[8] = {{this, r.Left, hpUpperLeft, r.Top},     {this, cx, hpUpper, r.Top},
                                {this, r.Right, hpUpperRight, r.Top},   {this, r.Right, hpRight, cy},
                                {this, r.Right, hpLowerRight, r.Bottom}, {this, cx, hpLower, r.Bottom},
                                {this, r.Left, hpLowerLeft, r.Bottom},   {this, r.Left, hpLeft, cy}};
  // Existing handles are moved rather than rebuilt, so an index such as ActiveHandleIndex goes on
  // naming the same place on the box. This relies on the table above keeping its order, since only
  // the coordinates are passed on.
  if (FHandleList.Count() == 8) {
    for (std::int32_t i = 0; i < 8; ++i) FHandleList.GetHandle(i).SetXY(handles[i].x, handles[i].y);
    return;
  }
  FHandleList.ClearAll();
  for (const TOVHandle& handle : handles) FHandleList.AddHandle(this, handle.x, handle.position, handle.y);
}

// Paints a pattern fill at once, but for a stock fill only sets the brush: the caller's next
// Rectangle or FillRect does the painting. Otherwise the brush is left clear, so that the outline
// call adds no fill.
void TOVRectangle::Fill_Device_Rect(TDraw& scaler, const TRect& device) {
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.SetNotXor(false);
  switch (FFillType) {
    case ftStock:
      canvas.Brush = {FBrushColor, static_cast<TBrushStyle>(FBrushStyle)};
      break;
    case ftVantorel:
      Draw_Pattern_In_Rect(canvas, Device_Pattern(*this, scaler), device.Left, device.Top, device.Right,
                           device.Bottom, false, true);
      // The outline goes over the pattern, never a fill.
      canvas.Brush.Style = bsClear;
      break;
    default:
      canvas.Brush.Style = bsClear;
      break;
  }
}

void TOVRectangle::Draw(TDraw& scaler) {
  Draw_Device_Box(scaler, scaler.ScaleInch100ToRect(FBoundRect));
  DrawHandlesOf(scaler);
}

void TOVRectangle::Draw_Device_Box(TDraw& scaler, const TRect& device) {
  TPageCanvas& canvas = *scaler.Canvas;
  Fill_Device_Rect(scaler, device);
  ApplyPen(scaler);
  if (!Needs_Smooth_Outline(canvas)) {
    canvas.Rectangle(device);
  } else {
    // Rectangle fills and outlines in one call, while SmoothPolyline draws only the outline, so a
    // stock fill is painted separately here. After a pattern fill the brush is clear and the
    // pattern stays uncovered.
    if (canvas.Brush.Style != bsClear) canvas.FillRect(device);
    canvas.SmoothPolyline({{device.Left, device.Top}, {device.Right, device.Top}, {device.Right, device.Bottom},
                           {device.Left, device.Bottom}},
                          true, Smooth_Pen_Of(canvas));
  }
}

// Draws the frame alone; the clear brush keeps Rectangle from painting over what is already
// inside.
void TOVRectangle::Outline_Device_Rect(TDraw& scaler, const TRect& device) {
  if (FPen.Style == psClear) return;
  TPageCanvas& canvas = *scaler.Canvas;
  ApplyPen(scaler);
  canvas.Brush.Style = bsClear;
  if (!Needs_Smooth_Outline(canvas))
    canvas.Rectangle(device);
  else
    canvas.SmoothPolyline({{device.Left, device.Top}, {device.Right, device.Top}, {device.Right, device.Bottom},
                           {device.Left, device.Bottom}},
                          true, Smooth_Pen_Of(canvas));
}

// A point is 1/72 inch, so 12 points at 300 DPI are 50 device pixels before ScaleFont is applied.
TPageFont Device_Font_Of(const TOVFont& font, const TDraw& scaler) {
  return {font.Name, scaler.ScaleFont(MulDiv(font.Size, scaler.VertDPI, 72)), font.Style, font.Color};
}

void TOVRectangle::DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) {
  scaler.RubberRect(Offset(scaler.ScaleInch100ToRect(FBoundRect), dx, dy), clNavy);
}

void TOVRectangle::StartResize(TDraw& scaler) {
  SizeRect = scaler.ScaleInch100ToRect(FBoundRect);
  scaler.RubberRect(SizeRect, clNavy);
}

void TOVRectangle::Resize(std::int32_t dx, std::int32_t dy, TDraw& scaler) {
  // Drawing the old outline a second time takes it off the screen, so it has to be the very
  // rectangle drawn last.
  scaler.RubberRect(SizeRect, clNavy);
  const std::int32_t active = FHandleList.ActiveHandleIndex;
  if (active >= 0 && active < FHandleList.Count()) {
    // This switch moves the left or right side and the next one the top or bottom, so a corner
    // takes part in both: at hpUpperRight a move of 5, -3 adds 5 to Right and -3 to Top, while
    // hpUpper changes Top alone.
    switch (FHandleList.GetHandle(active).position) {
      case hpUpperLeft:
      case hpLowerLeft:
      case hpLeft:
        SizeRect.Left += dx;
        break;
      case hpUpperRight:
      case hpRight:
      case hpLowerRight:
        SizeRect.Right += dx;
        break;
      default:
        break;
    }
    switch (FHandleList.GetHandle(active).position) {
      case hpUpperLeft:
      case hpUpper:
      case hpUpperRight:
        SizeRect.Top += dy;
        break;
      case hpLowerRight:
      case hpLower:
      case hpLowerLeft:
        SizeRect.Bottom += dy;
        break;
      default:
        break;
    }
  }
  SizeRect = Normalized(SizeRect);
  scaler.RubberRect(SizeRect, clNavy);
}

void TOVRectangle::EndResize(TDraw& scaler) {
  FBoundRect = scaler.ScalePageToInch100Rect(SizeRect);
  UpdateHandles();
}

bool TOVRectangle::LoadKey(const std::string& key, TOVReader& reader) {
  if (key != "RECTANGLE") return TOVGObject::LoadKey(key, reader);
  FBoundRect = reader.ReadRect();
  return true;
}

void TOVRectangle::Save(TOVWriter& writer) {
  TOVGObject::Save(writer);
  writer.WriteRect(FBoundRect);
}

bool TOVRectangle::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  // The dialog edits this object itself. A refusal returns before the defaults are written, and
  // the null test comes first so that missing dialogs are never called.
  if (!dialogs || !dialogs->Rect(FGType == gtPolygon ? "Polygon Options" : "Rectangle Options", screen_position, *this))
    return false;
  TDefaultDraw& d = Editor_Settings().Draw;
  d.RectLineColor = FPen.Color;
  d.RectLineStyle = FPen.Style;
  d.RectLineWidth = FPen.Width;
  d.RectFillType = FFillType;
  d.RectPatIndex = FOVPatIndex;
  d.RectPatDensity = FOVPatDensity;
  d.RectPatLineWidth = FOVPatLineWidth;
  d.RectPatForeColor = FOVPatFore;
  d.RectPatBackColor = FOVPatBack;
  d.RectFillColor = FBrushColor;
  d.RectFillStyle = FBrushStyle;
  return true;
}

// --- Line ---

TOVLine::TOVLine(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVGObject(parent, kind, layer_id) {
  // Empties the bounds before any point arrives; AddPoint only widens them, so stale values would
  // never shrink.
  ResetBounds();
  Apply_Line_Defaults(*this);
}

// Vertices live in the handle list, so the returned handle index is the vertex index. A full line
// returns -1 and changes neither list nor bounds.
std::int32_t TOVLine::AddPoint(std::int32_t x, std::int32_t y) {
  if (GetCount() >= MaxCount) return -1;
  const std::int32_t index = FHandleList.AddHandle(this, x, hpVertex, y);
  FBoundRect.Left = std::min(FBoundRect.Left, x);
  FBoundRect.Top = std::min(FBoundRect.Top, y);
  FBoundRect.Right = std::max(FBoundRect.Right, x);
  FBoundRect.Bottom = std::max(FBoundRect.Bottom, y);
  return index;
}

// Starts from empty bounds because a vertex moved inwards can shrink them, which the widening in
// AddPoint cannot do.
void TOVLine::UpdateHandles() {
  ResetBounds();
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    const TPoint p = Vertex(i);
    FBoundRect.Left = std::min(FBoundRect.Left, p.X);
    FBoundRect.Top = std::min(FBoundRect.Top, p.Y);
    FBoundRect.Right = std::max(FBoundRect.Right, p.X);
    FBoundRect.Bottom = std::max(FBoundRect.Bottom, p.Y);
  }
}

std::vector<TPoint> TOVLine::Device_Vertices(const TDraw& scaler) const {
  std::vector<TPoint> points;
  points.reserve(static_cast<std::size_t>(GetCount()));
  for (std::int32_t i = 0; i < GetCount(); ++i) points.push_back(scaler.ScaleInch100ToPoint(Vertex(i)));
  return points;
}

// Polyline leaves the ring open, so a closed outline repeats its first point at the end;
// SmoothPolyline closes by its flag. The pen is read from the canvas, so ApplyPen comes first.
void TOVLine::Draw_Outline(TDraw& scaler, const std::vector<TPoint>& points, bool closed) {
  TPageCanvas& canvas = *scaler.Canvas;
  if (canvas.Pen.Style == psClear) return;
  if (!Needs_Smooth_Outline(canvas)) {
    std::vector<TPoint> line = points;
    if (closed && !points.empty()) line.push_back(points.front());
    canvas.Polyline(line);
  } else {
    canvas.SmoothPolyline(points, closed, Smooth_Pen_Of(canvas));
  }
}

void TOVLine::Draw(TDraw& scaler) {
  if (GetCount() == 0) return;
  ApplyPen(scaler);
  scaler.Canvas->Brush.Style = bsClear;
  // LocalPoints is also the list that carries a resize, and it is emptied below, so drawing and a
  // running resize must not overlap.
  LocalPoints = Device_Vertices(scaler);
  Draw_Outline(scaler, LocalPoints, false);
  LocalPoints.clear();
  DrawHandlesOf(scaler);
}

void TOVLine::DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) {
  const std::vector<TPoint> points = Device_Vertices(scaler);
  for (std::size_t i = 1; i < points.size(); ++i)
    scaler.RubberLine({points[i - 1].X + dx, points[i - 1].Y + dy}, {points[i].X + dx, points[i].Y + dy});
}

bool TOVLine::MouseOn(std::int32_t x, std::int32_t y, const TDraw& scaler) {
  const TPoint m = scaler.ScalePageToInch100Point({x, y});
  const TRect& b = FBoundRect;
  if (!(m.X >= b.Left - 4 && m.X < b.Right + 4 && m.Y >= b.Top - 4 && m.Y < b.Bottom + 4)) return false;
  // Other kinds that use this method, such as arrows, count as hit anywhere in the bounds widened
  // by 0.04 inch.
  if (FGType != gtLine && FGType != gtPolyline) return true;
  for (std::int32_t i = 1; i < GetCount(); ++i) {
    const TPoint p1 = Vertex(i - 1);
    const TPoint p2 = Vertex(i);
    // Twice the area of the triangle between both ends and the mouse, in 64 bits because the
    // products can pass 32. The limit of 1000 makes the reach depend on length: on a segment from
    // 0,0 to 500,0 a point 2 units off gives 1000 and hits, 3 units off gives 1500 and misses.
    const std::int64_t area = static_cast<std::int64_t>(p1.Y) * (m.X - p2.X) +
                              static_cast<std::int64_t>(m.Y) * (p2.X - p1.X) -
                              static_cast<std::int64_t>(p2.Y) * (m.X - p1.X);
    if (std::llabs(area) <= 1000 && m.X >= std::min(p1.X, p2.X) && m.X <= std::max(p1.X, p2.X)) return true;
  }
  return false;
}

// One vertex inside is enough; a segment that only crosses the rectangle does not count. The
// rectangle arrives in device coordinates with its sides in either order, hence Normalized.
bool TOVLine::InRect(const TRect& rect, const TDraw& scaler) {
  const TRect r = scaler.ScalePageToInch100Rect(Normalized(rect));
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    const TPoint p = Vertex(i);
    if (p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom) return true;
  }
  return false;
}

// Keeps the fixed neighbour at 0 and the moving vertex at 1, the place Resize and EndResize rely
// on. The first vertex has no predecessor and uses vertex 1. Without a valid active handle the
// list stays empty, and the later two calls then change nothing.
void TOVLine::StartResize(TDraw& scaler) {
  const std::int32_t active = FHandleList.ActiveHandleIndex;
  LocalPoints.clear();
  if (active < 0 || active >= GetCount() || GetCount() < 2) return;
  const std::int32_t before = active == 0 ? 1 : active - 1;
  LocalPoints = {scaler.ScaleInch100ToPoint(Vertex(before)), scaler.ScaleInch100ToPoint(Vertex(active))};
  scaler.RubberPolyline(LocalPoints, 1);
}

void TOVLine::Resize(std::int32_t dx, std::int32_t dy, TDraw& scaler) {
  if (LocalPoints.size() < 2) return;
  const auto last = static_cast<std::int32_t>(LocalPoints.size()) - 1;
  scaler.RubberPolyline(LocalPoints, last);
  LocalPoints[1].X += dx;
  LocalPoints[1].Y += dy;
  scaler.RubberPolyline(LocalPoints, last);
}

void TOVLine::EndResize(TDraw& scaler) {
  const std::int32_t active = FHandleList.ActiveHandleIndex;
  if (LocalPoints.size() >= 2 && active >= 0 && active < GetCount()) {
    FHandleList.GetHandle(active).SetPoint(scaler.ScalePageToInch100Point(LocalPoints[1]));
    UpdateHandles();
  }
  LocalPoints.clear();
}

bool TOVLine::LoadKey(const std::string& key, TOVReader& reader) {
  if (key != "POINTS") return TOVGObject::LoadKey(key, reader);
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    const TPoint p = reader.ReadPoint();
    // AddPoint appends, so loading expects an object without points. Once the line is full,
    // further points are read but dropped, which keeps the reader in step up to the end of the
    // list.
    AddPoint(p.X, p.Y);
  }
  reader.ReadListEnd();
  return true;
}

void TOVLine::Save(TOVWriter& writer) {
  TOVGObject::Save(writer);
  writer.WriteString("POINTS");
  writer.WriteListBegin();
  for (std::int32_t i = 0; i < GetCount(); ++i) writer.WritePoint(Vertex(i).X, Vertex(i).Y);
  writer.WriteListEnd();
}

bool TOVLine::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  const std::string title = std::string(FGType == gtPolyline ? "Polyline" : "Line") + " Options";
  if (!dialogs || !dialogs->Line(title, screen_position, *this)) return false;
  Store_Line_Defaults(FPen);
  return true;
}

// --- Polyline ---

TOVPolyline::TOVPolyline(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVLine(parent, kind, layer_id) {
  MaxCount = 16384;
}

void TOVPolyline::StartResize(TDraw& scaler) {
  const std::int32_t active = FHandleList.ActiveHandleIndex;
  // An inner vertex has two segments that follow it, so both neighbours go in around it, the
  // moving one again at 1. Other vertices use the single segment of the line.
  if (GetCount() > 2 && active > 0 && active < GetCount() - 1 && active <= 255) {
    LocalPoints = {scaler.ScaleInch100ToPoint(Vertex(active - 1)), scaler.ScaleInch100ToPoint(Vertex(active)),
                   scaler.ScaleInch100ToPoint(Vertex(active + 1))};
    scaler.RubberPolyline(LocalPoints, 2);
    return;
  }
  TOVLine::StartResize(scaler);
}

// --- Polygon ---

TOVPolygon::TOVPolygon(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVLine(parent, kind, layer_id) {
  MaxCount = 16384;
  // The pen already came from the line defaults in the TOVLine constructor; only the fill has Poly
  // settings.
  const TDefaultDraw& d = Editor_Settings().Draw;
  FFillType = Fill_Type_Of(d.PolyFillType);
  FOVPatIndex = d.PolyPatIndex;
  FOVPatDensity = d.PolyPatDensity;
  FOVPatLineWidth = d.PolyPatLineWidth;
  FOVPatFore = d.PolyPatForeColor;
  FOVPatBack = d.PolyPatBackColor;
  FBrushStyle = Brush_Style_Of(d.PolyFillStyle);
  FBrushColor = d.PolyFillColor;
}

void TOVPolygon::Draw(TDraw& scaler) {
  if (GetCount() < 2) return;
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.SetNotXor(false);
  LocalPoints = Device_Vertices(scaler);
  switch (FFillType) {
    case ftStock:
      canvas.Brush = {FBrushColor, static_cast<TBrushStyle>(FBrushStyle)};
      break;
    case ftVantorel: {
      // The pattern is painted over the ring's whole extent and the clip cuts it to shape. There
      // is a first point to start from, since fewer than two vertices returned above.
      TRect extent{LocalPoints[0].X, LocalPoints[0].Y, LocalPoints[0].X, LocalPoints[0].Y};
      for (const TPoint& p : LocalPoints) {
        extent.Left = std::min(extent.Left, p.X);
        extent.Top = std::min(extent.Top, p.Y);
        extent.Right = std::max(extent.Right, p.X);
        extent.Bottom = std::max(extent.Bottom, p.Y);
      }
      canvas.ClipToPolygon(LocalPoints);
      Draw_Pattern_In_Rect(canvas, Device_Pattern(*this, scaler), extent.Left, extent.Top, extent.Right,
                           extent.Bottom, false, false);
      // The clip has to go before the outline is drawn, or the half of a wide pen outside the ring
      // would be cut off.
      canvas.RemoveClip();
      canvas.Brush.Style = bsClear;
      break;
    }
    default:
      canvas.Brush.Style = bsClear;
      break;
  }
  ApplyPen(scaler);
  if (!Needs_Smooth_Outline(canvas)) {
    canvas.Polygon(LocalPoints);
  } else {
    if (canvas.Brush.Style != bsClear) {
      // Polygon would outline as well as fill, so the pen is hidden for the fill. It must be put
      // back, because Smooth_Pen_Of takes colour, width and style from the canvas.
      const TOvPen pen = canvas.Pen;
      canvas.Pen.Style = psClear;
      canvas.Polygon(LocalPoints);
      canvas.Pen = pen;
    }
    canvas.SmoothPolyline(LocalPoints, true, Smooth_Pen_Of(canvas));
  }
  LocalPoints.clear();
  canvas.Brush.Style = bsClear;
  DrawHandlesOf(scaler);
}

void TOVPolygon::DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) {
  TOVLine::DrawRubber(scaler, dx, dy);
  if (GetCount() < 2) return;
  const TPoint first = scaler.ScaleInch100ToPoint(Vertex(0));
  const TPoint last = scaler.ScaleInch100ToPoint(Vertex(GetCount() - 1));
  scaler.RubberLine({last.X + dx, last.Y + dy}, {first.X + dx, first.Y + dy});
}

// There is no margin here, unlike for lines: the point must lie inside the ring. The bounds are
// compared in page units but the ring in device coordinates, so x and y are passed on unscaled.
bool TOVPolygon::MouseOn(std::int32_t x, std::int32_t y, const TDraw& scaler) {
  const TPoint m = scaler.ScalePageToInch100Point({x, y});
  const TRect& b = FBoundRect;
  if (!(m.X >= b.Left && m.X <= b.Right && m.Y >= b.Top && m.Y <= b.Bottom)) return false;
  if (GetCount() < 3) return false;
  return Point_In_Ring(Device_Vertices(scaler), x, y);
}

void TOVPolygon::StartResize(TDraw& scaler) {
  const std::int32_t active = FHandleList.ActiveHandleIndex;
  const std::int32_t count = GetCount();
  if (count <= 2 || active < 0 || active >= count) {
    TOVLine::StartResize(scaler);
    return;
  }
  // Neighbours wrap round the ring: of 5 vertices, vertex 0 gets 4 and 1, vertex 2 gets 1 and 3,
  // and vertex 4 gets 0 and 3.
  std::int32_t previous = active - 1;
  std::int32_t next = active + 1;
  if (active == 0) previous = count - 1;
  if (active == count - 1) {
    // The ring's closing neighbour first, then the vertex before.
    previous = 0;
    next = count - 2;
  }
  LocalPoints = {scaler.ScaleInch100ToPoint(Vertex(previous)), scaler.ScaleInch100ToPoint(Vertex(active)),
                 scaler.ScaleInch100ToPoint(Vertex(next))};
  scaler.RubberPolyline(LocalPoints, 2);
}

bool TOVPolygon::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  // Shares the rectangle's dialog but stores the fill under the Poly fields and the pen in the
  // line defaults, where the constructors read them.
  if (!dialogs || !dialogs->Rect("Polygon Options", screen_position, *this)) return false;
  Store_Line_Defaults(FPen);
  TDefaultDraw& d = Editor_Settings().Draw;
  d.PolyFillType = FFillType;
  d.PolyPatIndex = FOVPatIndex;
  d.PolyPatDensity = FOVPatDensity;
  d.PolyPatLineWidth = FOVPatLineWidth;
  d.PolyPatForeColor = FOVPatFore;
  d.PolyPatBackColor = FOVPatBack;
  d.PolyFillStyle = FBrushStyle;
  d.PolyFillColor = FBrushColor;
  return true;
}

// --- Arrow ---

TOVArrow::TOVArrow(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVLine(parent, kind, layer_id) {
  const TDefaultDraw& d = Editor_Settings().Draw;
  FHeadStyle = d.ArrowStyle == hsFilled ? hsFilled : hsStick;
  FHeadAngle = d.ArrowAngle;
  FBiDirectional = d.ArrowBiDirectional;
  FHeadSize = d.ArrowSize;
  FBrushColor = d.ArrowColor;
}

// Takes the direction from the tip back along the shaft and turns it by half the angle each way;
// dividing by 360 halves the degrees and converts them in one step. From 0,0 to a tip at 100,0
// with length 20 and angle 60, the barbs land at 83,10 and 83,-10. The tip stays in the middle, so
// the points serve as an open stroke or a triangle.
std::vector<TPoint> TOVArrow::Head_Points(TPoint from, TPoint tip, std::int32_t length, std::int32_t angle) {
  const double a = std::atan2(static_cast<double>(from.Y) - tip.Y, static_cast<double>(from.X) - tip.X);
  const double half = angle * std::numbers::pi / 360.0;
  const auto barb = [&](double direction) {
    return TPoint{static_cast<std::int32_t>(std::lrint(tip.X + length * std::cos(direction))),
                  static_cast<std::int32_t>(std::lrint(tip.Y + length * std::sin(direction)))};
  };
  return {barb(a - half), tip, barb(a + half)};
}

void TOVArrow::Draw(TDraw& scaler) {
  if (GetCount() == 0) return;
  TPageCanvas& canvas = *scaler.Canvas;
  ApplyPen(scaler);
  canvas.Brush.Style = bsClear;
  LocalPoints = Device_Vertices(scaler);
  Draw_Outline(scaler, LocalPoints, false);
  if (LocalPoints.size() >= 2) {
    // The screen's formula on every device: the head keeps its size in
    // inches wherever it is drawn.
    const std::int32_t length = MulDiv(static_cast<std::int64_t>(FHeadSize) * scaler.HorzDPI, scaler.FScaler, 10000);
    if (FHeadStyle == hsFilled)
      canvas.Brush = {FBrushColor, static_cast<TBrushStyle>(FBrushStyle)};
    else
      canvas.Brush.Style = bsClear;
    const auto head = [&](TPoint from, TPoint tip) {
      const std::vector<TPoint> points = Head_Points(from, tip, length, FHeadAngle);
      if (canvas.Brush.Style == bsSolid)
        canvas.Polygon(points);
      else
        canvas.Polyline(points);
    };
    // The head sits on the second vertex and points away from the first; the optional other head
    // swaps the two. A single point gives no direction, so the size test above skips both.
    head(LocalPoints[0], LocalPoints[1]);
    if (FBiDirectional) head(LocalPoints[1], LocalPoints[0]);
  }
  LocalPoints.clear();
  canvas.Brush.Style = bsClear;
  DrawHandlesOf(scaler);
}

bool TOVArrow::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "SIZE")
    FHeadSize = reader.ReadInteger();
  else if (key == "STYLE")
    FHeadStyle = reader.ReadInteger() == hsFilled ? hsFilled : hsStick;
  else if (key == "ANGLE")
    FHeadAngle = reader.ReadInteger();
  else if (key == "BIDIR")
    FBiDirectional = reader.ReadBoolean();
  else
    return TOVLine::LoadKey(key, reader);
  return true;
}

// A key written here needs its branch in LoadKey with the same value type: the style goes out as
// an integer and is read as one.
void TOVArrow::Save(TOVWriter& writer) {
  TOVLine::Save(writer);
  writer.WriteString("SIZE");
  writer.WriteInteger(FHeadSize);
  writer.WriteString("STYLE");
  writer.WriteInteger(static_cast<std::int32_t>(FHeadStyle));
  writer.WriteString("ANGLE");
  writer.WriteInteger(FHeadAngle);
  writer.WriteString("BIDIR");
  writer.WriteBoolean(FBiDirectional);
}

bool TOVArrow::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  if (!dialogs || !dialogs->Arrow(screen_position, *this)) return false;
  TDefaultDraw& d = Editor_Settings().Draw;
  d.ArrowStyle = FHeadStyle;
  d.ArrowAngle = FHeadAngle;
  d.ArrowBiDirectional = FBiDirectional;
  d.ArrowSize = FHeadSize;
  d.ArrowColor = FBrushColor;
  Store_Line_Defaults(FPen);
  return true;
}

// --- Kinds ---

std::unique_ptr<TOVGObject> Create_Page_Object(TOVPage* parent, std::int32_t kind, std::int32_t layer_id) {
  // Each case passes the constant it matched as the object's kind, because constructors and
  // methods branch on it, as TOVRectangle's constructor does for its defaults.
  switch (kind) {
    case gtLine:
      return std::make_unique<TOVLine>(parent, gtLine, layer_id);
    case gtPolyline:
      return std::make_unique<TOVPolyline>(parent, gtPolyline, layer_id);
    case gtPolygon:
      return std::make_unique<TOVPolygon>(parent, gtPolygon, layer_id);
    case gtRectangle:
      return std::make_unique<TOVRectangle>(parent, gtRectangle, layer_id);
    case gtArrow:
      return std::make_unique<TOVArrow>(parent, gtArrow, layer_id);
    case gtSymbol:
      return std::make_unique<TOVSymbol>(parent, gtSymbol, layer_id);
    case gtText:
      return std::make_unique<TOVText>(parent, gtText, layer_id);
    case gtTextBlock:
      return std::make_unique<TOVTextBlock>(parent, gtTextBlock, layer_id);
    case gtRaster:
      return std::make_unique<TOVRaster>(parent, gtRaster, layer_id);
    case gtWorldRaster:
      return std::make_unique<TOVWorldRaster>(parent, gtWorldRaster, layer_id);
    case gtScaleBar:
      return std::make_unique<TOVScaleBar>(parent, gtScaleBar, layer_id);
    case gtScenaro:
      return std::make_unique<TOVScenaro>(parent, gtScenaro, layer_id);
    case gtPatternLegend:
      return std::make_unique<TOVPatternLegend>(parent, gtPatternLegend, layer_id);
    case gtSymbolLegend:
      return std::make_unique<TOVSymbolLegend>(parent, gtSymbolLegend, layer_id);
    case gtColorLegend:
      return std::make_unique<TOVColorLegend>(parent, gtColorLegend, layer_id);
    default:
      break;
  }
  // An unknown number throws, so callers never get null.
  throw EOvError("Error loading object ID=" + std::to_string(kind));
}

}  // namespace page_editor

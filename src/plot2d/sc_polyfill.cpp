/*
 * Fills, outlines, picks, clips and stores a polygon whose last edge back to the first vertex is
 * implied. AddVertex simplifies the outline as points arrive, and Update removes a closing point
 * that repeats the first. Clip rebuilds the vertices through AddVertex, so its result is
 * simplified too. Lengths and snapping come from TSCLine, which adds the closing edge for this
 * kind.
 */
#include "plot2d/sc_polyfill.h"

#include <cmath>

#include "plot2d/clip_orv.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

void TSCPolyfill::Draw(TOVSurface& surface) {
  if (Empty()) return;
  const auto n = static_cast<std::uint32_t>(Count());
  // The colour fill comes first so that it does not hide the pattern, and the border is drawn over
  // both.
  if (fFillBG) surface.plot_colorfill(fLayer, n, Vertices(), fBackground, FOpacity);
  if (fPlotPattern) surface.plot_patternfill(fLayer, n, Vertices(), fPattern, fBounds);
  if (fBorder) surface.plot_polygon(fLayer, Count(), Vertices(), fLineStyle);
}

bool TSCPolyfill::Hit(double x, double y) {
  if (!fVisible || x < fBounds.X_Min || x > fBounds.X_Max || y < fBounds.Y_Min || y > fBounds.Y_Max) return false;
  if (Count() < 3) return false;
  bool inside = false;
  const xy_type* v = Vertices();
  for (std::int32_t i = 0, j = Count() - 1; i < Count(); j = i++) {
    // Each edge includes its lower end and excludes its upper one, so a ray through a shared
    // vertex is not counted twice. Horizontal edges never pass, which keeps the divisor from being
    // zero. For (5,5) in a square from (0,0) to (10,10), only the edge at x = 10 lies to the
    // right: one toggle, so inside.
    if (((v[i].y <= y && y < v[j].y) || (v[j].y <= y && y < v[i].y)) &&
        x < v[i].x + (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y))
      inside = !inside;
  }
  return inside;
}

std::int32_t TSCPolyfill::AddVertex(const xy_type& xy) {
  const std::int32_t n = Count();
  if (n >= 2) {
    const xy_type& a = Vertices()[n - 2];
    const xy_type& b = Vertices()[n - 1];
    // Twice the signed area of the triangle of the last two vertices and the new one; near zero
    // means they are in line. After (0,0) and (5,0), adding (10,0) changes the last vertex to
    // (10,0) and the count stays 2.
    const double twice_area = (b.x - a.x) * (xy.y - a.y) - (xy.x - a.x) * (b.y - a.y);
    if (std::fabs(twice_area) <= 1E-14) {
      Vertices()[n - 1] = xy;
      return n - 1;
    }
  }
  // Needed above all for a single vertex, where there is no line to test against. The index of the
  // existing vertex is returned.
  if (n >= 1 && std::fabs(Vertices()[n - 1].x - xy.x) <= 1E-7 && std::fabs(Vertices()[n - 1].y - xy.y) <= 1E-7)
    return n - 1;
  return TSCPolyline::AddVertex(xy);
}

// A single vertex is its own "first" and stays.
void TSCPolyfill::Update(double Vert_Exag) {
  TSCPolyline::Update(Vert_Exag);
  // Loops because several trailing points may repeat the first: A B C A A becomes A B C.
  while (Count() > 1) {
    const xy_type& first = Vertices()[0];
    const xy_type& last = Vertices()[Count() - 1];
    if (std::fabs(first.x - last.x) > 1E-7 || std::fabs(first.y - last.y) > 1E-7) break;
    Truncate_Vertices(Count() - 1);
  }
}

double TSCPolyfill::SqDistanceFromLine(const xy_type& xy, xy_type& xy_line, std::int32_t& index1,
                                       std::int32_t& index2) {
  // With two vertices the closing edge would only retrace the first, so this counts as no outline.
  if (Count() <= 2) return -1;
  return TSCLine::SqDistanceFromLine(xy, xy_line, index1, index2);
}

bool TSCPolyfill::Clip(TClipOrv& Clipper) {
  if (Count() <= 2) return false;
  TClipOrv::TPoints in, out;
  // The vertices are copied out first because the polygon is emptied before it is refilled.
  for (std::int32_t k = 0; k < Count(); ++k) in.Add(Vertices()[k]);
  // A result of two points or fewer returns false and leaves the polygon's vertices as they were.
  if (Clipper.ClipPolygon(in, out) <= 2) return false;
  Truncate_Vertices(0);
  // The clipper's output counts from 1. AddVertex may merge points in line, so the polygon can end
  // up with fewer than out.cnt vertices.
  for (std::int32_t k = 1; k <= out.cnt; ++k) AddVertex(out.pts[static_cast<std::size_t>(k)]);
  return true;
}

bool TSCPolyfill::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("polygon options dialog");
  // GetLength includes the closing edge, so the dialog receives the full perimeter.
  return dialogs && dialogs->Edit_Polyfill(*this, Layers, GetArea(), GetLength());
}

void TSCPolyfill::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scBorder:
      fBorder = Reader.ReadBoolean();
      break;
    case scFill:
      fFillBG = Reader.ReadBoolean();
      break;
    case scPlotPattern:
      fPlotPattern = Reader.ReadBoolean();
      break;
    case scPattern:
      fPattern = Reader.ReadPattern();
      break;
    case scOpacity:
      FOpacity = Reader.ReadInteger();
      break;
    default:
      // The fill colour has no case here; tags not listed above go to the polyline.
      TSCPolyline::LoadProperty(flag, Reader);
  }
}

bool TSCPolyfill::Save(TOVWriter& Writer) {
  // Fewer than three vertices enclose no area, and nothing is written for them.
  if (Count() < 3 || !TSCPolyline::Save(Writer)) return false;
  Writer.SaveBoolean(scFill, fFillBG);
  Writer.SaveBoolean(scBorder, fBorder);
  Writer.SaveBoolean(scPlotPattern, fPlotPattern);
  Writer.SavePattern(fPattern, scPattern);
  Writer.SaveInteger(scOpacity, FOpacity);
  return true;
}

void TSCPolyfill::GetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCPolyfill";
  fFillBG = store.ReadBool(section, "FillBG", false);
  fBackground = store.ReadInteger(section, "FillBGColor", 0x00FFFF);
  fBorder = store.ReadBool(section, "Border", true);
  fLineStyle.SetLine(store.ReadString(section, "LineStyle", LType{}.AsString()));
  fPlotPattern = store.ReadBool(section, "Pattern", false);
  fPattern.Number = store.ReadInteger(section, "Pat_Number", 0);
  fPattern.Thickness = store.ReadInteger(section, "Pat_LType", 1);
  fPattern.Size = store.ReadFloat(section, "Pat_Size", 3);
  FOpacity = store.ReadInteger(section, "Opacity", 100);
  // The pattern colours are derived, not read, so these two lines have to follow the reading of
  // the fill colour and line style. SetDefaults does not write them: pattern colours set
  // separately are not kept as defaults.
  fPattern.Background = fBackground;
  fPattern.Foreground = fLineStyle.color;
}

void TSCPolyfill::SetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCPolyfill";
  store.WriteBool(section, "FillBG", fFillBG);
  store.WriteInteger(section, "FillBGColor", fBackground);
  store.WriteBool(section, "Border", fBorder);
  store.WriteString(section, "LineStyle", fLineStyle.AsString());
  store.WriteBool(section, "Pattern", fPlotPattern);
  store.WriteInteger(section, "Pat_Number", fPattern.Number);
  store.WriteInteger(section, "Pat_Ltype", fPattern.Thickness);
  store.WriteFloat(section, "Pat_Size", fPattern.Size);
  store.WriteInteger(section, "Opacity", FOpacity);
}

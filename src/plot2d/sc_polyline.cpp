#include "plot2d/sc_polyline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"

namespace {

double Distance(const xy_type& a, const xy_type& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void TSCPolyline::Draw_Run(TOVSurface& surface, const xy_type* points, std::int32_t start, std::int32_t stop) {
  surface.plot_line(fLayer, static_cast<std::uint32_t>(stop - start + 1), points + start, fLineStyle, fZ);
  if (fAppendage_Type != plNone)
    surface.PlotAppendages(fLayer, points, start, stop, fAppendage_Style, fAppendage_Type, fAppendage_Size,
                           fAppendage_Spacing, fSymbol_Number, fSymbol_Color);
}

// A plain polyline is drawn from its own vertices; smoothing, captions and
// appendages work on copies that live only while it is drawn.
void TSCPolyline::Draw(TOVSurface& surface) {
  if (Empty() || Count() < 2) return;
  const bool decorated = fAppendage_Type != plNone || !fCaption.empty();
  if (fSmoothing_Factor <= 0 && !decorated) {
    Draw_Run(surface, Vertices(), 0, Count() - 1);
    return;
  }
  TXYArray pts(Vertices(), Vertices() + Count());
  if (fSmoothing_Factor > 0) {
    pts = TOVBaseSurface::SmoothPolyline(Count(), pts, fSmoothing_Factor, false);
    pts.resize(static_cast<std::size_t>(Count()));
  }
  if (decorated) pts = TOVBaseSurface::ResamplePolyline(pts, 2000);
  const auto last = static_cast<std::int32_t>(pts.size()) - 1;
  if (fCaption.empty()) {
    Draw_Run(surface, pts.data(), 0, last);
    return;
  }
  for (const TSegment& run : Place_Captions(surface, pts)) Draw_Run(surface, pts.data(), run.start, run.stop);
}

// Captions go at intervals of fCaption_Spacing along the line, over stretches
// as long as the caption whose course stays within 20 degrees; the first
// acceptable stretch is passed over. A caption reads from left to right
// whatever the line's direction. Returns the runs of the line between the
// captions.
//
// The course is followed a caption height at a time: the directions
// compared are those from each vertex to the first vertex at least a
// caption height further along (to the next vertex wherever the segments
// are longer than that). A contour traced through the cells of a fine grid
// zigzags from cell to cell by far more than 20 degrees, so that segment by
// segment no stretch of a large map's lines was ever straight and not one
// caption was drawn; at the caption's own scale the same line runs as
// straight as it looks. A stretch whose segments pass stays acceptable.
std::vector<TSCPolyline::TSegment> TSCPolyline::Place_Captions(TOVSurface& surface, const TXYArray& P) {
  const auto n = static_cast<std::int32_t>(P.size());
  double W = 0, height = 0;
  TOVBaseSurface& measuring = Parent && Parent->OVSurface ? *Parent->OVSurface : surface;
  measuring.get_text_size(fCaption, "Arial", fCaption_Font_Size, W, height, 1);
  const double S = fCaption_Spacing;
  // A stretch that turns too much moves on by one vertex and is measured
  // again, so most steps of the course are asked for many times: each is
  // worked out once. step_end[j] is the first vertex a caption height or
  // more along the line from vertex j (the last vertex when none is).
  std::vector<double> azimuths(static_cast<std::size_t>(std::max(n - 1, 0)));
  std::vector<std::int32_t> step_end(azimuths.size(), -1);
  const auto course_step = [&](std::int32_t j) {
    const auto k = static_cast<std::size_t>(j);
    if (step_end[k] < 0) {
      std::int32_t end = j + 1;
      double along = Distance(P[k], P[k + 1]);
      while (along < height && end < n - 1) {
        along += Distance(P[static_cast<std::size_t>(end)], P[static_cast<std::size_t>(end) + 1]);
        ++end;
      }
      step_end[k] = end;
      azimuths[k] = Azimuth_Between_XY(P[k], P[static_cast<std::size_t>(end)]);
    }
    return k;
  };
  // The directions of the course over the stretch from vertex i to vertex
  // t: the steps that start at i and at each step's end. The step that
  // would reach past t is taken from the step before it to t instead, a
  // chord at least a caption height long, so that the stretch's last
  // short piece does not judge the course on its own.
  const auto course_spread = [&](std::int32_t i, std::int32_t t) {
    double least = 1E300, most = -1E300;
    const auto take = [&](double az) {
      if (az < 180) az += 360;
      least = std::min(least, az);
      most = std::max(most, az);
    };
    std::int32_t from = i, before = -1;
    while (from < t) {
      const std::size_t k = course_step(from);
      if (step_end[k] <= t) {
        take(azimuths[k]);
        before = from;
        from = step_end[k];
        continue;
      }
      take(Azimuth_Between_XY(P[static_cast<std::size_t>(before < 0 ? from : before)], P[static_cast<std::size_t>(t)]));
      break;
    }
    return most - least;
  };
  // Whether the line from vertex i to vertex t stays within half a caption
  // height of the chord between them: the caption then sits on the line
  // however the line turns beneath it.
  const auto hugs_chord = [&](std::int32_t i, std::int32_t t) {
    const xy_type& a = P[static_cast<std::size_t>(i)];
    const xy_type& b = P[static_cast<std::size_t>(t)];
    const double chord = Distance(a, b);
    if (chord <= 0) return false;
    for (std::int32_t j = i + 1; j < t; ++j) {
      const xy_type& p = P[static_cast<std::size_t>(j)];
      if (std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / chord > height / 2) return false;
    }
    return true;
  };
  // Captions are drawn as they are placed; a placement that finds none has
  // drawn nothing.
  const auto place = [&](double first_spacing, bool or_hugging) {
    std::vector<TSegment> runs;
    std::int32_t segStart = 0, i = 1;
    bool first = true, skip = true;
    for (;;) {
      const double spacing = runs.empty() ? first_spacing : S;
      // The next place at least the spacing along the line from the last
      // caption (or from the start).
      xy_type cur = P[static_cast<std::size_t>(segStart)];
      double acc = 0;
      bool stop = false;
      do {
        if (i >= n - 1) {
          stop = true;
          break;
        }
        acc += Distance(cur, P[static_cast<std::size_t>(i)]);
        cur = P[static_cast<std::size_t>(i)];
        if (acc < spacing && ++i >= n - 1) {
          stop = true;
          break;
        }
      } while (!(first || acc >= spacing));
      if (stop) break;
      first = false;
      // The stretch the caption covers.
      std::int32_t t = i + 1;
      if (t >= n - 1) break;
      double acc2 = 0;
      do {
        acc2 += Distance(cur, P[static_cast<std::size_t>(t)]);
        cur = P[static_cast<std::size_t>(t)];
        if (acc2 < W && ++t >= n - 1) {
          stop = true;
          break;
        }
      } while (acc2 < W);
      if (stop) break;
      if (course_spread(i, t) > 20 && !(or_hugging && hugs_chord(i, t))) {
        if (++i >= n - 1) break;
        continue;
      }
      if (skip) {
        skip = false;
        continue;
      }
      const xy_type& from = P[static_cast<std::size_t>(i)];
      const std::int32_t az = Round_Half_Even(Azimuth_Between_XY(from, P[static_cast<std::size_t>(t)]));
      const bool reads_forward = az <= 180;
      const xy_type origin = reads_forward ? from : Point_Along_Azimuth(from, az, W);
      surface.plot_text(fLayer, fCaption, "Arial", 0, origin, 0, 1, fCaption_Font_Color, fCaption_Font_Size,
                        reads_forward ? az : az - 180, fCaption_Opaque, fBackground);
      runs.push_back(TSegment{segStart, i});
      segStart = t;
      i = t + 1;
      if (i >= n - 1) break;
    }
    runs.push_back(TSegment{segStart, n - 1});
    return runs;
  };
  // A line shorter than the spacing would carry no caption at all, and on a
  // large map every line of a level can be, as can a ring that turns too
  // much under a caption everywhere: such a line takes its caption half a
  // spacing along instead, also over a stretch that turns more than 20
  // degrees but stays within half a caption height of the caption. Lines
  // the spacing labels are labelled as before.
  std::vector<TSegment> runs = place(S, false);
  if (runs.size() == 1) runs = place(S / 2, true);
  return runs;
}

namespace {

bool Inside_Rect(const Rectangle_Type& outer, const Rectangle_Type& inner) {
  return outer.X_Min <= inner.X_Min && inner.X_Max <= outer.X_Max && outer.Y_Min <= inner.Y_Min &&
         inner.Y_Max <= outer.Y_Max;
}

}  // namespace

// Every segment is cut to the rectangle on its own, so a segment that
// crosses the rectangle with both ends outside keeps its middle. Pieces that
// meet form runs; the first run stays in this item and each later run
// becomes a new polyline with this one's style, its vertices in the line's
// own direction (appendages keep their side).
bool TSCPolyline::Clip(TClipOrv& Clipper) {
  if (Count() < 2) return false;
  if (Inside_Rect(Clipper.ClipRect, fBounds)) return true;
  bool all_inside = true;
  for (std::int32_t k = 0; k < Count() && all_inside; ++k) all_inside = Clipper.inside_region(Vertices()[k]);
  if (all_inside) return true;

  std::vector<std::vector<xy_type>> runs;
  for (std::int32_t k = 0; k + 1 < Count(); ++k) {
    xy_type from = Vertices()[k], to = Vertices()[k + 1];
    if (!Clipper.LineClip(from, to)) continue;
    // An inside end comes back unchanged, so pieces that meet share it exactly.
    if (!runs.empty() && runs.back().back().x == from.x && runs.back().back().y == from.y) {
      if (to.x != from.x || to.y != from.y) runs.back().push_back(to);
    } else if (to.x != from.x || to.y != from.y) {
      runs.push_back({from, to});
    }
  }
  if (runs.empty()) return false;
  if (Parent) {
    TxyList& staged = Parent->XyList;
    for (std::size_t r = 1; r < runs.size(); ++r) {
      staged.Clear();
      for (const xy_type& point : runs[r]) staged.Add(point);
      Parent->save_polyline(fLayer, fLineStyle, fCaption, fCaption_Font_Color, fCaption_Font_Size, fCaption_Opaque,
                            fBackground, fCaption_Spacing, fZ, fSmoothing_Factor, fAppendage_Type, fAppendage_Size,
                            fAppendage_Spacing, fSymbol_Number, fSymbol_Color, fVisible);
    }
  }
  Assign_Vertices(runs.front().data(), static_cast<std::int32_t>(runs.front().size()));
  return true;
}

void TSCPolyline::ConvertCoords(TGConvert& Converter) {
  TSCBase::ConvertCoords(Converter);
  Converter.ConvertHeight(fZ);
  Converter.ConvertHeight(fCaption_Font_Size);
  Converter.ConvertHeight(fCaption_Spacing);
  Converter.ConvertWidth(fAppendage_Size);
  Converter.ConvertWidth(fAppendage_Spacing);
}

bool TSCPolyline::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("polyline options dialog");
  return dialogs && dialogs->Edit_Polyline(*this, Layers, GetPolylineArea(), GetLength());
}

void TSCPolyline::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scTitle:
      fCaption = Reader.ReadString();
      break;
    case scColor:
      fCaption_Font_Color = Reader.ReadInteger();
      break;
    case scSize:
      fCaption_Font_Size = Reader.ReadFloat();
      break;
    case scOpaque:
      fCaption_Opaque = Reader.ReadBoolean();
      break;
    case scSpacing:
      fCaption_Spacing = Reader.ReadFloat();
      break;
    case scElev:
      fZ = Reader.ReadFloat();
      break;
    case scSmoothing:
      fSmoothing_Factor = Reader.ReadInteger();
      break;
    case scAppendage:
      fAppendage_Type = static_cast<TPLAppendage>(Reader.ReadInteger());
      break;
    case scAppendSize:
      fAppendage_Size = Reader.ReadFloat();
      break;
    case scAppendSpace:
      fAppendage_Spacing = Reader.ReadFloat();
      break;
    case scSymbol:
      fSymbol_Number = Reader.ReadInteger();
      break;
    case scSymbol_Color:
      fSymbol_Color = Reader.ReadInteger();
      break;
    case scAppendStyle:
      fAppendage_Style = Reader.ReadLType();
      break;
    case scLine:
      // Files without an appendage style draw hatches in the line's colour.
      fLineStyle = Reader.ReadLType();
      fAppendage_Style = Make_LType(fLineStyle.color, fLineStyle.width, psSolid);
      break;
    default:
      TSCLine::LoadProperty(flag, Reader);
  }
}

bool TSCPolyline::Save(TOVWriter& Writer) {
  if (Count() < 2 || !TSCLine::Save(Writer)) return false;
  Writer.SaveString(scTitle, fCaption);
  Writer.SaveInteger(scColor, fCaption_Font_Color);
  Writer.SaveReal(scSize, fCaption_Font_Size);
  Writer.SaveBoolean(scOpaque, fCaption_Opaque);
  Writer.SaveReal(scSpacing, fCaption_Spacing);
  Writer.SaveReal(scElev, fZ);
  Writer.SaveInteger(scSmoothing, fSmoothing_Factor);
  Writer.SaveInteger(scAppendage, fAppendage_Type);
  Writer.SaveReal(scAppendSize, fAppendage_Size);
  Writer.SaveReal(scAppendSpace, fAppendage_Spacing);
  Writer.SaveInteger(scSymbol, fSymbol_Number);
  Writer.SaveInteger(scSymbol_Color, fSymbol_Color);
  Writer.SaveLType(scAppendStyle, fAppendage_Style);
  return true;
}

void TSCPolyline::GetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCPolyline";
  fLineStyle.SetLine(store.ReadString(section, "LineStyle", LType{}.AsString()));
  fCaption_Font_Color = store.ReadInteger(section, "Caption_Font_Color", 0);
  fCaption_Font_Size = store.ReadFloat(section, "Caption_Font_Size", 25);
  fCaption_Opaque = store.ReadBool(section, "Caption_Opaque", false);
  fBackground = store.ReadInteger(section, "Caption_Background", clWhite);
  fCaption_Spacing = store.ReadFloat(section, "Caption_Spacing", 100);
  fZ = store.ReadFloat(section, "Z", 0);
  fAppendage_Size = store.ReadFloat(section, "Appendage_Size", 25);
  fAppendage_Spacing = store.ReadFloat(section, "Appendage_Spacing", 100);
  fSymbol_Number = store.ReadInteger(section, "Symbol_Number", 1);
  fSymbol_Color = store.ReadInteger(section, "Symbol_Color", 0);
  fCaption.clear();
  fSmoothing_Factor = 0;
  fAppendage_Type = plNone;
  fAppendage_Style = Make_LType(fLineStyle.color, fLineStyle.width, psSolid);
}

void TSCPolyline::SetDefaults(TCustomDefaults& store) {
  const std::string section = "TSCPolyline";
  store.WriteString(section, "LineStyle", fLineStyle.AsString());
  store.WriteInteger(section, "Caption_Font_Color", fCaption_Font_Color);
  store.WriteFloat(section, "Caption_Font_Size", fCaption_Font_Size);
  store.WriteBool(section, "Caption_Opaque", fCaption_Opaque);
  store.WriteInteger(section, "Caption_Background", fBackground);
  store.WriteFloat(section, "Caption_Spacing", fCaption_Spacing);
  store.WriteFloat(section, "Z", fZ);
  store.WriteFloat(section, "Appendage_Size", fAppendage_Size);
  store.WriteFloat(section, "Appendage_Spacing", fAppendage_Spacing);
  store.WriteInteger(section, "Symbol_Number", fSymbol_Number);
  store.WriteInteger(section, "Symbol_Color", fSymbol_Color);
}

double TSCPolyline::GetArea() const {
  double twice = 0;
  const xy_type* v = Vertices();
  for (std::int32_t k = 0; k < Count(); ++k) {
    const xy_type& p = v[k];
    const xy_type& q = v[(k + 1) % Count()];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) / 2;
}

std::string TSCPolyline::GetPolylineArea() const {
  if (Count() < 1) return "Open";
  const xy_type& a = Vertices()[0];
  const xy_type& b = Vertices()[Count() - 1];
  if (std::fabs(a.x - b.x) <= 1E-7 || std::fabs(a.y - b.y) <= 1E-7) return Real_To_Text(2, GetArea());
  return "Open";
}

/*
 * Lays out a graduated bar with its ticks, labels, captions and title, and edits, clips, loads and
 * saves it. Draw and Update both run Lay_Out through a TPen that writes into fBounds, the first
 * painting and the second measuring, so one set of positions serves both. Lay_Out may exchange the
 * vertices and values and store new intervals; it then hands the bar's azimuth, the label side and
 * the scale to Tick and Label. Hit reads the resulting fBounds, so a change to vertices, values or
 * sizes needs an Update first.
 */
#include "plot2d/sc_scalebar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/angles.h"
#include "core/plane_geometry.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "plot2d/clip_orv.h"
#include "plot2d/gconvert.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/sc_text.h"

// What the lay-out draws with: on a drawing it paints through the surface;
// while the bounds are updated it only measures. Either way every line and
// text widens the bar's bounds.
class TSCScalebar::TPen {
 public:
  // Keeps references: the surface and the bounds must outlive the pen, as they do in Draw and
  // Update, where it is a local used for a single lay-out.
  TPen(TOVSurface& surface, bool paint, std::int64_t layer, Rectangle_Type& bounds)
      : m_surface(surface), m_paint(paint), m_layer(layer), m_bounds(bounds) {}

  TOVSurface& Surface() { return m_surface; }

  // Widens before the paint test, so measuring covers the same lines as painting. vertex_form only
  // chooses the plot_line overload and has no effect on the bounds.
  void Line(const xy_type& from, const xy_type& to, const LType& style, bool vertex_form) {
    Widen(from);
    Widen(to);
    if (!m_paint) return;
    if (vertex_form) {
      const xy_type points[2] = {from, to};
      m_surface.plot_line(m_layer, 2, points, style, 0);
    } else {
      m_surface.plot_line(m_layer, from, to, style);
    }
  }

  void Text(const std::string& text, const std::string& font, const xy_type& origin, std::int32_t horz_align,
            std::int32_t vert_align, TColor color, double size, double angle, bool opaque, TColor background) {
    const std::int32_t a = Round_Half_Even(angle);
    const Rectangle_Type r =
        m_paint ? m_surface.plot_text(m_layer, text, font, 0, origin, horz_align, vert_align, color, size, a, opaque,
                                      background)
                : m_surface.get_ov_text_metrics(size, font, a, horz_align, vert_align, text, origin,
                                                m_surface.VertExag);
    Widen(r.LeftBottom);
    Widen(r.RightTop);
  }

  // The bounds can only grow here, so a lay-out has to start from Empty_Bounds or the extent of
  // the previous one would remain.
  void Widen(const xy_type& p) {
    m_bounds.X_Min = std::min(m_bounds.X_Min, p.x);
    m_bounds.X_Max = std::max(m_bounds.X_Max, p.x);
    m_bounds.Y_Min = std::min(m_bounds.Y_Min, p.y);
    m_bounds.Y_Max = std::max(m_bounds.Y_Max, p.y);
  }

 private:
  TOVSurface& m_surface;
  bool m_paint;
  std::int64_t m_layer;
  Rectangle_Type& m_bounds;
};

namespace {

double Normalized(double azimuth) {
  Normalize_Azimuth(azimuth);
  return azimuth;
}

xy_type Toward(const xy_type& from, double azimuth, double distance) {
  return Point_Along_Azimuth(from, azimuth, distance);
}

// The values from the first whole multiple of the step at or above low to
// the last at or below high. None for a step of 0 or less, or for more
// values than any axis can show.
std::vector<double> Step_Values(double low, double high, double step) {
  std::vector<double> values;
  // Written as negations so that a NaN step or limit also gives no values. The cap of 1E5 steps
  // keeps a tiny interval on a long range from producing a huge list.
  if (!(step > 0) || !(high >= low) || (high - low) / step > 1E5) return values;
  double first = low, last = high;
  // Snapped limits that fall outside the range are pulled back by the two loops: 17.95 to 52.05
  // with a step of 10 ends as 20 to 50.
  Snap_Range_To_Step(first, last, step);
  while (first < low) first += step;
  while (last > high) last -= step;
  if (last < first) return values;
  // Rounded because the quotient may come out just below a whole number, which would lose the last
  // value. Each value is computed from first, so rounding errors do not add up: 20 to 50 by 10
  // gives a count of 3 and four values.
  const auto count = static_cast<std::int64_t>(std::nearbyint((last - first) / step));
  for (std::int64_t i = 0; i <= count; ++i) values.push_back(first + static_cast<double>(i) * step);
  return values;
}

}  // namespace

void TSCScalebar::Draw(TOVSurface& surface) {
  if (Empty() || Count() < 2 || surface.GISPlot) return;
  TPen pen(surface, true, fLayer, fBounds);
  Lay_Out(pen);
}

// The base class runs first, and its result stands when there is no surface to measure texts with
// or the surface is a GIS one. Vert_Exag goes to the base only; the lay-out takes the exaggeration
// from the document's surface. UpdateHeaderXY follows once the bounds are final.
void TSCScalebar::Update(double Vert_Exag) {
  TSCBase::Update(Vert_Exag);
  if (Empty() || Count() < 2 || !Parent || !Parent->OVSurface || Parent->OVSurface->GISPlot) return;
  TPen pen(*Parent->OVSurface, false, fLayer, fBounds);
  Lay_Out(pen);
  UpdateHeaderXY();
}

// The order matters: the ends are put in rising order before anything is measured from vertex 0
// and fValue1, intervals and decimals are settled before ticks and labels, and the title comes
// last because its distance from the bar can depend on the widest label.
void TSCScalebar::Lay_Out(TPen& pen) {
  xy_type* v = Vertices();
  fBounds = Empty_Bounds();
  pen.Line(v[0], v[1], fLineType, true);
  if (fValue1 > fValue2) {
    // Exchanging the ends turns the azimuth by 180 degrees, so right and left change places;
    // flipping the flag as well keeps the labels where they were on the plot.
    std::swap(v[0], v[1]);
    std::swap(fValue1, fValue2);
    fLabelsRight = !fLabelsRight;
  }
  const double az = Azimuth_Between_XY(v[0], v[1]);
  // Direction from the bar toward its labels: a bar of azimuth 90 has 180 for labels on the right
  // and 0 for labels on the left.
  const double ls = Normalized(fLabelsRight ? az + 90 : az - 90);
  const double L = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y);
  // Plot units per unit of value: a bar 100 long from 0 to 50 has k = 2. Equal values would divide
  // by zero and get 1 instead.
  const double k = fValue2 != fValue1 ? L / std::fabs(fValue2 - fValue1) : 1;
  std::int32_t decimals = fManualDecimals ? fDecimals : Decimals_For_Range(fValue1, fValue2);

  TOVSurface& surface = pen.Surface();
  const double w = std::max(surface.ov_text_width(Real_To_Text(decimals, fValue1), fFontName, fCharSize),
                            surface.ov_text_width(Real_To_Text(decimals, fValue2), fFontName, fCharSize));
  if (!fManualIntervals) {
    // The room for labels is the bar as the viewer shows it: a section's
    // page draws its heights stretched by the vertical exaggeration, its
    // texts not. Judged by the page's heights, an elevation axis at an
    // exaggeration of 4 took a quarter of the labels it has room for (one
    // number on a 17.95 to 52.05 m axis).
    const double ve = surface.VertExag > 0 && std::isfinite(surface.VertExag) ? surface.VertExag : 1;
    const double shown = std::hypot(v[1].x - v[0].x, (v[1].y - v[0].y) * ve);
    const double k_shown = fValue2 != fValue1 ? shown / std::fabs(fValue2 - fValue1) : 1;
    // The number of label widths that fit along the shown bar sets how finely the range is
    // divided: 60 units shown and a width of 4 give n = 15 and 18 parts. Below two widths, 10
    // parts are asked for.
    const std::int32_t n = Round_Half_Even(shown / w);
    const std::int32_t parts = n < 2 ? 10 : Round_Half_Even(1.2 * n);
    Nice_Contour_Interval(parts, fTickInterval, fLabelInterval, fValue2, fValue1);
    // The major interval leaves about four label widths between labels, and
    // the labels at the bar's ends do not fit: a bar could carry a single
    // label. Label every first, second or fifth tick instead, as densely as
    // keeps a label width and a half from one label to the next.
    if (fTickInterval > 0 && k_shown > 0 && fPlotLabels)
      for (const double ticks : {1.0, 2.0, 5.0})
        if (ticks * fTickInterval < fLabelInterval && ticks * fTickInterval * k_shown >= 1.5 * w) {
          // The first candidate that passes wins, hence their rising order. With a tick interval
          // of 1, 3 shown units per value and w = 4, one tick gives 3, short of the needed 6; two
          // give 6, so a label interval of 10 becomes 2.
          fLabelInterval = ticks * fTickInterval;
          break;
        }
    // Labels on whole steps need no decimals of the range.
    if (!fManualDecimals && fLabelInterval > 0) decimals = std::min(decimals, Decimals_For_Step(fLabelInterval));
  }
  if (fTickStyle != 0)
    for (double value : Step_Values(fValue1, fValue2, fTickInterval)) Tick(pen, value, az, ls, k);
  double widest = 0;
  if (fPlotLabels)
    for (double value : Step_Values(fValue1, fValue2, fLabelInterval))
      Label(pen, value, az, ls, k, decimals, widest);

  // Folded into a half turn so that texts along the bar keep one reading direction: azimuths 90
  // and 270 both give 90.
  const double text_angle = az >= 180 ? az - 180 : az;
  if (!fEndCaption.empty()) {
    // The alignment makes each caption run away from the bar: at azimuth 90 the one at vertex 0 is
    // anchored by its right edge, the one at vertex 1 by its left.
    pen.Text(fEndCaption, fFontName, Toward(v[0], az - 180, fCharSize * 0.25), az < 180 ? 2 : 0, 1, fLabelFG,
             fCharSize, text_angle, fLabelOpaque, fLabelBG);
    pen.Text(fEndCaption, fFontName, Toward(v[1], az, fCharSize * 0.25), az < 180 ? 0 : 2, 1, fLabelFG, fCharSize,
             text_angle, fLabelOpaque, fLabelBG);
  }
  if (!fTitle.empty()) {
    const double t = fTickStyle == 2 ? 1.5 * fTickSize : fTickStyle == 3 ? 0.75 * fTickSize : 0;
    const double l = !fPlotLabels ? 0 : fLabelsParallel ? 1.5 * fCharSize : widest;
    const xy_type middle{(v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2};
    // Adds up gap, ticks, labels and half the title's size: fCharSize 2, t = 1.5, l = 6 and
    // fTitleCharSize 3 put the title 0.5 + 1.5 + 6 + 1.5 = 9.5 from the bar's middle.
    const xy_type at = Toward(middle, ls, fCharSize * 0.25 + t + l + fTitleCharSize * 0.5);
    double angle = text_angle;
    std::int32_t align = 1;
    if (!fTitleParallel) {
      angle = ls >= 180 ? ls - 180 : ls;
      align = ls >= 180 ? 2 : 0;
    }
    pen.Text(fTitle, fFontName, at, align, 1, fTitleFG, fTitleCharSize, angle, fTitleOpaque, fTitleBG);
  }
}

// Finds the place from the value's distance to fValue1, so it relies on the rising order set by
// Lay_Out: with k = 2 and fValue1 = 10, the value 30 lies 40 units from vertex 0.
void TSCScalebar::Tick(TPen& pen, double value, double az, double ls, double k) {
  const xy_type b = Toward(Vertices()[0], az, (value - fValue1) * k);
  switch (fTickStyle) {
    case 1:
      pen.Line(b, Toward(b, ls - 180, fTickSize), fLineType, false);
      break;
    case 2:
      pen.Line(b, Toward(b, ls, fTickSize), fLineType, false);
      break;
    case 3: {
      const xy_type start = Toward(b, ls - 180, fTickSize * 0.5);
      pen.Line(start, Toward(start, ls, fTickSize), fLineType, false);
      break;
    }
    default:
      break;
  }
}

// Draws a tick half as long again as those of Tick, then the text beyond it. The tick comes before
// the clipping test, so a label that is left out still leaves its long tick.
void TSCScalebar::Label(TPen& pen, double value, double az, double ls, double k, std::int32_t decimals,
                        double& widest) {
  const xy_type b = Toward(Vertices()[0], az, (value - fValue1) * k);
  const double long_tick = 1.5 * fTickSize;
  xy_type anchor = b;
  switch (fTickStyle) {
    case 1:
      pen.Line(b, Toward(b, ls - 180, long_tick), fLineType, true);
      break;
    case 2:
      anchor = Toward(b, ls, long_tick);
      pen.Line(b, anchor, fLineType, true);
      break;
    case 3: {
      const xy_type start = Toward(b, ls - 180, 0.75 * fTickSize);
      anchor = Toward(start, ls, long_tick);
      pen.Line(start, anchor, fLineType, true);
      break;
    }
    default:
      break;
  }
  anchor = Toward(anchor, ls, 0.5 * fTickSize);
  std::string text = Real_To_Text(decimals, value);
  if (fIncludeElevations) text += " (" + Real_To_Text(decimals, anchor.y) + ")";
  TOVSurface& surface = pen.Surface();
  double angle;
  std::int32_t horz_align, vert_align;
  if (fLabelsParallel) {
    angle = az >= 180 ? az - 180 : az;
    horz_align = 1;
    // The text is anchored by the edge facing the bar: at azimuth 90 with labels on the right it
    // hangs below the bar from its top edge, which is alignment 0.
    vert_align = (fLabelsRight == (az < 180)) ? 0 : 2;
  } else {
    // Only labels across the bar report their width; Lay_Out uses it to move the title clear of
    // them. For parallel labels it counts 1.5 character sizes instead.
    widest = std::max(widest, surface.ov_text_width(text, fFontName, fCharSize));
    angle = ls >= 180 ? ls - 180 : ls;
    horz_align = ls >= 180 ? 2 : 0;
    vert_align = 1;
  }
  if (fClipLabels && fLabelsParallel) {
    const double half = surface.ov_text_width(text, fFontName, fCharSize) / 2;
    const xy_type* v = Vertices();
    // Tests both ends of the text, half its width from the anchor each way: a label 6 wide is
    // tested 3 before and 3 after its anchor, and one failure drops it.
    for (double direction : {az, az - 180}) {
      const xy_type end = Toward(anchor, direction, half);
      double fx = 0, fy = 0;
      if (!Perpendicular_Foot(fx, fy, v[0].x, v[0].y, v[1].x, v[1].y, end.x, end.y)) return;
    }
  }
  pen.Text(text, fFontName, anchor, horz_align, vert_align, fLabelFG, fCharSize, angle, fLabelOpaque, fLabelBG);
}

// The bounds serve as a quick rejection. A hit must also pass both tests against the segment
// between the vertices, so lying within the bounds of a label or title is not enough.
bool TSCScalebar::Hit(double x, double y) {
  if (!fVisible || Count() < 2) return false;
  const double h = Parent ? Parent->Hit_Distance : 0;
  const double ve = Parent && Parent->OVSurface && Parent->OVSurface->VertExag != 0 ? Parent->OVSurface->VertExag : 1;
  // Heights on the plot are stretched by the exaggeration, so the vertical distance shrinks to
  // match: 2 at an exaggeration of 4 leaves 0.5.
  const double e = h / ve;
  if (x < fBounds.X_Min - h || x > fBounds.X_Max + h || y < fBounds.Y_Min - e || y > fBounds.Y_Max + e) return false;
  const double tolerance = std::fabs(fBounds.Y_Max - fBounds.Y_Min) <= 1E-7 ? e : h;
  const xy_type p{x, y};
  return Point_In_Segment_Extent(Vertices()[0], Vertices()[1], p) &&
         Point_Near_Line(Vertices()[0], Vertices()[1], p, tolerance);
}

// A bar of no length carries no value per unit: its values stay.
bool TSCScalebar::Clip(TClipOrv& Clipper) {
  if (!TSCBase::Clip(Clipper) || Count() < 2) return false;
  const xy_type old0 = Vertices()[0], old1 = Vertices()[1];
  xy_type end0 = old0, end1 = old1;
  const bool kept = Clipper.LineClip(end0, end1);
  if (end0 != old0 || end1 != old1) {
    const double length = std::hypot(old1.x - old0.x, old1.y - old0.y);
    if (length > 0) {
      // Value per plot unit, applied to distances from the old vertex 0: a bar 100 long from 10 to
      // 60 has g = 0.5, and cut to the stretch from 20 to 80 it carries 20 to 50. The distances
      // have no sign, so this counts on the new ends lying on the old bar.
      const double g = (fValue2 - fValue1) / length;
      const double value1 = fValue1;
      fValue2 = value1 + g * std::hypot(end1.x - old0.x, end1.y - old0.y);
      fValue1 = value1 + g * std::hypot(end0.x - old0.x, end0.y - old0.y);
    }
    Vertices()[0] = end0;
    Vertices()[1] = end1;
  }
  return kept;
}

// Character and tick sizes are plot heights and are converted with the coordinates; values and
// intervals are in the bar's own units and stay as they are.
void TSCScalebar::ConvertCoords(TGConvert& Converter) {
  TSCBase::ConvertCoords(Converter);
  Converter.ConvertHeight(fCharSize);
  Converter.ConvertHeight(fTickSize);
  Converter.ConvertHeight(fTitleCharSize);
}

bool TSCScalebar::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("\"Scalebar Attributes\" dialog");
  if (!dialogs || !dialogs->Edit_Scalebar(*this, Layers)) return false;
  // Accepted edits can change whatever the lay-out depends on, so the bounds are measured anew;
  // without a surface the exaggeration passed is 1.
  Update(Parent && Parent->OVSurface ? Parent->OVSurface->VertExag : 1.0);
  return true;
}

// Sets one field per flag and lays nothing out, so the bounds do not follow until an Update. Flags
// not listed go to TSCLine.
void TSCScalebar::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scValue1:
      fValue1 = Reader.ReadFloat();
      break;
    case scValue2:
      fValue2 = Reader.ReadFloat();
      break;
    case scElev:
      fIncludeElevations = Reader.ReadBoolean();
      break;
    case scP1Elev:
      fP1Elevation = Reader.ReadFloat();
      break;
    case scHost:
      fHostDiagonal = Reader.ReadFloat();
      break;
    case scLine:
      fLineType = Reader.ReadLType();
      break;
    case scLabelFG:
      fLabelFG = Reader.ReadInteger();
      break;
    case scLabelOpaque:
      fLabelOpaque = Reader.ReadBoolean();
      break;
    case scLabelBG:
      fLabelBG = Reader.ReadInteger();
      break;
    case scLabelsRight:
      fLabelsRight = Reader.ReadBoolean();
      break;
    case scEndText:
      fEndCaption = Reader.ReadString();
      break;
    case scSize:
      fCharSize = Reader.ReadFloat();
      break;
    case scParallel:
      fLabelsParallel = Reader.ReadBoolean();
      break;
    case scTickSize:
      fTickSize = Reader.ReadFloat();
      break;
    case scManualTicks:
      fManualIntervals = Reader.ReadBoolean();
      break;
    case scTickInterval:
      fTickInterval = Reader.ReadFloat();
      break;
    case scLabelInterval:
      fLabelInterval = Reader.ReadFloat();
      break;
    case scTitleColor:
      fTitleFG = Reader.ReadInteger();
      break;
    case scOpaque:
      fTitleOpaque = Reader.ReadBoolean();
      break;
    case scTitleBG:
      fTitleBG = Reader.ReadInteger();
      break;
    case scTitleSize:
      fTitleCharSize = Reader.ReadFloat();
      break;
    case scTitleParallel:
      fTitleParallel = Reader.ReadBoolean();
      break;
    case scTitle:
      fTitle = Reader.ReadString();
      break;
    case scLabels:
      fPlotLabels = Reader.ReadBoolean();
      break;
    case scManual:
      fManualDecimals = Reader.ReadBoolean();
      break;
    case scDecimals:
      fDecimals = Reader.ReadInteger();
      break;
    case scClip:
      fClipLabels = Reader.ReadBoolean();
      break;
    case scTickStyle:
      fTickStyle = Reader.ReadInteger();
      break;
    case scName:
      fFontName = Reader.ReadString();
      break;
    default:
      TSCLine::LoadProperty(flag, Reader);
  }
}

// Every flag written below has a case in LoadProperty that reads the same kind of value; a new
// field needs both. If the base class refuses, none of them is written.
bool TSCScalebar::Save(TOVWriter& Writer) {
  if (Empty() || !TSCLine::Save(Writer)) return false;
  Writer.SaveReal(scValue1, fValue1);
  Writer.SaveReal(scValue2, fValue2);
  Writer.SaveBoolean(scElev, fIncludeElevations);
  Writer.SaveReal(scP1Elev, fP1Elevation);
  Writer.SaveReal(scHost, fHostDiagonal);
  Writer.SaveLType(scLine, fLineType);
  Writer.SaveInteger(scLabelFG, fLabelFG);
  Writer.SaveBoolean(scLabelOpaque, fLabelOpaque);
  Writer.SaveInteger(scLabelBG, fLabelBG);
  Writer.SaveBoolean(scLabelsRight, fLabelsRight);
  Writer.SaveString(scEndText, fEndCaption);
  Writer.SaveReal(scSize, fCharSize);
  Writer.SaveBoolean(scParallel, fLabelsParallel);
  Writer.SaveReal(scTickSize, fTickSize);
  Writer.SaveBoolean(scManualTicks, fManualIntervals);
  Writer.SaveReal(scTickInterval, fTickInterval);
  Writer.SaveReal(scLabelInterval, fLabelInterval);
  Writer.SaveInteger(scTitleColor, fTitleFG);
  Writer.SaveBoolean(scOpaque, fTitleOpaque);
  Writer.SaveInteger(scTitleBG, fTitleBG);
  Writer.SaveReal(scTitleSize, fTitleCharSize);
  Writer.SaveBoolean(scTitleParallel, fTitleParallel);
  Writer.SaveString(scTitle, fTitle);
  Writer.SaveBoolean(scLabels, fPlotLabels);
  Writer.SaveBoolean(scManual, fManualDecimals);
  Writer.SaveInteger(scDecimals, fDecimals);
  Writer.SaveBoolean(scClip, fClipLabels);
  Writer.SaveInteger(scTickStyle, fTickStyle);
  Writer.SaveString(scName, fFontName);
  return true;
}

namespace {

const char* const Scalebar_Section = "TSCScalebar";

}  // namespace

// The last argument of each read is its fallback. fValue2, fIncludeElevations, fP1Elevation and
// fHostDiagonal are not read and keep what they hold.
void TSCScalebar::GetDefaults(TCustomDefaults& store) {
  const char* s = Scalebar_Section;
  fValue1 = store.ReadFloat(s, "Value1", 0);
  fLineType.SetLine(store.ReadString(s, "LineType", LType{}.AsString()));
  fLabelFG = store.ReadInteger(s, "LabelFG", 0);
  fLabelOpaque = store.ReadBool(s, "LabelOpaque", false);
  fLabelBG = store.ReadInteger(s, "LabelBG", 16777215);
  fLabelsRight = store.ReadBool(s, "LabelsRight", true);
  fEndCaption = store.ReadString(s, "EndCaption", "Text");
  fCharSize = store.ReadFloat(s, "CharSize", 1.5);
  fLabelsParallel = store.ReadBool(s, "LabelsParallel", false);
  fTickSize = store.ReadFloat(s, "TickSize", 1);
  fManualIntervals = store.ReadBool(s, "ManualIntervals", false);
  fTickInterval = store.ReadFloat(s, "TickInterval", 10);
  fLabelInterval = store.ReadFloat(s, "LabelInterval", 50);
  fTitleFG = store.ReadInteger(s, "TitleFG", 0);
  fTitleOpaque = store.ReadBool(s, "TitleOpaque", false);
  fTitleBG = store.ReadInteger(s, "TitleBG", 16777215);
  fTitleCharSize = store.ReadFloat(s, "TitleCharSize", 2);
  fTitleParallel = store.ReadBool(s, "TitleParallel", true);
  fTitle = store.ReadString(s, "Title", "Title");
  fPlotLabels = store.ReadBool(s, "PlotLabels", true);
  fManualDecimals = store.ReadBool(s, "ManualDecimals", false);
  fDecimals = store.ReadInteger(s, "Decimals", 2);
  fClipLabels = store.ReadBool(s, "Clip", false);
  fTickStyle = store.ReadInteger(s, "TickStyle", 1);
  fFontName = store.ReadString(s, "Font", Main_Window_Font_Name);
}

// The tick size and the title are stored as fixed texts: they belong to one
// bar, not to the look of the next.
void TSCScalebar::SetDefaults(TCustomDefaults& store) {
  const char* s = Scalebar_Section;
  store.WriteFloat(s, "Value1", fValue1);
  store.WriteString(s, "LineType", fLineType.AsString());
  store.WriteInteger(s, "LabelFG", fLabelFG);
  store.WriteBool(s, "LabelOpaque", fLabelOpaque);
  store.WriteInteger(s, "LabelBG", fLabelBG);
  store.WriteBool(s, "LabelsRight", fLabelsRight);
  store.WriteString(s, "EndCaption", fEndCaption);
  store.WriteFloat(s, "CharSize", fCharSize);
  store.WriteBool(s, "LabelsParallel", fLabelsParallel);
  // A bar with a tick size of 4 still stores 1.5, which GetDefaults then reads; the fallback of 1
  // there serves only a store without this entry.
  store.WriteFloat(s, "TickSize", 1.5);
  store.WriteBool(s, "ManualIntervals", fManualIntervals);
  store.WriteFloat(s, "TickInterval", fTickInterval);
  store.WriteFloat(s, "LabelInterval", fLabelInterval);
  store.WriteInteger(s, "TitleFG", fTitleFG);
  store.WriteBool(s, "TitleOpaque", fTitleOpaque);
  store.WriteInteger(s, "TitleBG", fTitleBG);
  store.WriteFloat(s, "TitleCharSize", fTitleCharSize);
  store.WriteBool(s, "TitleParallel", fTitleParallel);
  store.WriteString(s, "Title", "Title");
  store.WriteBool(s, "PlotLabels", fPlotLabels);
  store.WriteBool(s, "ManualDecimals", fManualDecimals);
  store.WriteInteger(s, "Decimals", fDecimals);
  store.WriteBool(s, "Clip", fClipLabels);
  store.WriteInteger(s, "TickStyle", fTickStyle);
  store.WriteString(s, "Font", fFontName);
}

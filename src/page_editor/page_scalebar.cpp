#include "page_editor/page_scalebar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "page_editor/page_scalers.h"
#include "page_editor/page_scenaro.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"

namespace page_editor {

namespace {

// Beyond this many segments along a bar they would be narrower than a
// pixel on any page: the bar is left empty rather than walked for ever.
constexpr double Most_Segments = 100000;

}  // namespace

struct TOVScaleBar::TWalk {
  std::function<void(const TRect& box, bool filled)> segment;
  std::function<void(TPoint from, TPoint to)> line;
  std::function<void(std::int32_t at, double value)> label;
};

TOVScaleBar::TOVScaleBar(TOVPage* parent, TOVGType kind, std::int32_t layer_id)
    : TOVRectangle(parent, kind, layer_id) {
  const TDefaultDraw& d = Editor_Settings().Draw;
  FFillType = ftStock;
  FBrushStyle = bsClear;
  FBrushColor = clWhite;
  FPen = {clBlack, 1, psClear};
  FScaleBarStyle = d.ScalebarStyle == ssLine ? ssLine : ssBar;
  FScaleColor = d.ScalebarColor;
  FScaler = d.ScalebarScaler;
  FUnits = parent ? parent->FUnits : uInch;
  FMajorInterval = d.ScalebarMajorInterval;
  FMinorInterval = d.ScalebarMinorInterval;
  FMajorThickness = d.ScalebarThickness;
  FDecimals = std::clamp(d.ScalebarDecimals, 0, 10);
  FVertMargin = d.ScalebarVertMrgn;
  FHorzMargin = d.ScalebarHorzMrgn;
  FFont.Name = d.FontName;
  FFont.Size = d.FontSize;
  FStart = d.ScalebarStart;
}

void TOVScaleBar::SetInitialPosition() {
  if (FBoundRect.Right - FBoundRect.Left > FBoundRect.Bottom - FBoundRect.Top) {
    FPosition = spBottom;
    FAngle = 90;
  } else {
    FPosition = spLeft;
    FAngle = 180;
  }
}

bool TOVScaleBar::Take_Plot_Scale() {
  if (!Parent) return false;
  const auto centre_x = (static_cast<double>(FBoundRect.Left) + FBoundRect.Right) / 2;
  const auto centre_y = (static_cast<double>(FBoundRect.Top) + FBoundRect.Bottom) / 2;
  const TOVScenaro* nearest = nullptr;
  double nearest_distance = 0;
  for (std::int32_t i = 0; i < Parent->GObjects.Count(); ++i) {
    const auto* plot = dynamic_cast<const TOVScenaro*>(Parent->GObjects[i]);
    if (!plot || !(std::fabs(plot->FXScale) > 0)) continue;
    const TRect& r = plot->FBoundRect;
    const double dx = std::max({static_cast<double>(std::min(r.Left, r.Right)) - centre_x, 0.0,
                                centre_x - std::max(r.Left, r.Right)});
    const double dy = std::max({static_cast<double>(std::min(r.Top, r.Bottom)) - centre_y, 0.0,
                                centre_y - std::max(r.Top, r.Bottom)});
    const double distance = std::hypot(dx, dy);
    if (!nearest || distance < nearest_distance) {
      nearest = plot;
      nearest_distance = distance;
    }
  }
  if (!nearest) return false;
  // The plot's scale is plot units per inch of paper whatever unit its
  // dialog shows; the bar's is per its own unit.
  const double per_inch = std::fabs(nearest->FXScale);
  FScaler = FUnits == uCM ? per_inch / 2.54 : per_inch;
  return true;
}

TRect TOVScaleBar::Bar_Box(const TDraw& scaler) const {
  const TRect R = scaler.ScaleInch100ToRect(FBoundRect);
  const std::int64_t zoom = scaler.FScaler;
  const std::int32_t vm = MulDiv(zoom * FVertMargin, scaler.VertDPI, 10000);
  const std::int32_t hm = MulDiv(zoom * FHorzMargin, scaler.HorzDPI, 10000);
  const std::int32_t res = Vertical() ? scaler.VertDPI : scaler.HorzDPI;
  const std::int32_t t = MulDiv(zoom * FMajorThickness, res, 10000);
  switch (FPosition) {
    case spLeft:
      return {R.Right - hm - t, R.Top + vm, R.Right - hm, R.Bottom - vm};
    case spTop:
      return {R.Left + hm, R.Bottom - vm - t, R.Right - hm, R.Bottom - vm};
    case spRight:
      return {R.Left + hm, R.Top + vm, R.Left + hm + t, R.Bottom - vm};
    default:
      return {R.Left + hm, R.Top + vm, R.Right - hm, R.Top + vm + t};
  }
}

void TOVScaleBar::Interval_Lengths(const TDraw& scaler, double& major, double& minor) const {
  const double res = Vertical() ? scaler.VertDPI : scaler.HorzDPI;
  const double unit = FUnits == uCM ? 2.54 : 1.0;
  const double per_pixel = res * scaler.FScaler / (FScaler * 100);
  major = std::fabs(FMajorInterval / unit * per_pixel);
  minor = std::fabs(FMinorInterval / unit * per_pixel);
}

std::string TOVScaleBar::Label_Text(double value) const {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(FDecimals, 0, 10));
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

void TOVScaleBar::Walk(const TDraw& scaler, TWalk& walk) const {
  const TRect B = Bar_Box(scaler);
  double M = 0, m = 0;
  Interval_Lengths(scaler, M, m);
  const bool vertical = Vertical();
  const double first = vertical ? B.Top : B.Left;
  const double far = vertical ? B.Bottom : B.Right;
  if (!(M > 0) || (far - first) / M > Most_Segments) return;
  const bool minors = FMinorInterval != 0 && m > 0 && M / m <= Most_Segments;
  const std::int32_t mid_x = (B.Left + B.Right) / 2;
  const std::int32_t mid_y = (B.Top + B.Bottom) / 2;
  // A box across the bar from `a` to `b` along it, on the major (or minor) half.
  const auto box = [&](double a, double b, bool major) -> TRect {
    if (vertical) return major ? TRect{B.Left, Round_To_Int(a), mid_x, Round_To_Int(b)} : TRect{mid_x, Round_To_Int(a), B.Right, Round_To_Int(b)};
    return major ? TRect{Round_To_Int(a), mid_y, Round_To_Int(b), B.Bottom} : TRect{Round_To_Int(a), B.Top, Round_To_Int(b), mid_y};
  };
  const auto across = [&](double at, std::int32_t from, std::int32_t to) {
    const std::int32_t p = Round_To_Int(at);
    if (vertical)
      walk.line({from, p}, {to, p});
    else
      walk.line({p, from}, {p, to});
  };
  double value = FStart;
  double p = first;
  if (FScaleBarStyle == ssBar) {
    bool filled = true;
    while (Round_To_Int(p + M) <= Round_To_Int(far)) {
      if (walk.segment) walk.segment(box(p, p + M, true), filled);
      filled = !filled;
      if (FLabels && walk.label) walk.label(Round_To_Int(p), value);
      if (FLabels) value += FMajorInterval;
      if (minors && walk.segment) {
        bool minor_filled = true;
        for (double q = p; Round_To_Int(q + m) <= Round_To_Int(p + M) && Round_To_Int(q + m) <= Round_To_Int(far); q += m) {
          walk.segment(box(q, q + m, false), minor_filled);
          minor_filled = !minor_filled;
        }
      }
      p += M;
    }
    if (FLabels && walk.label) walk.label(Round_To_Int(p), value);
    return;
  }
  // The spine runs on the side away from the labels.
  std::int32_t spine = B.Top, inner = B.Bottom;
  switch (FPosition) {
    case spLeft:
      spine = B.Right;
      inner = B.Left;
      break;
    case spRight:
      spine = B.Left;
      inner = B.Right;
      break;
    case spTop:
      spine = B.Bottom;
      inner = B.Top;
      break;
    default:
      spine = B.Top;
      inner = B.Bottom;
      break;
  }
  const std::int32_t middle = vertical ? mid_x : mid_y;
  double last = p;
  while (p <= far) {
    if (walk.line) across(p, inner, spine);
    last = p;
    if (FLabels) {
      if (walk.label) walk.label(Round_To_Int(p), value);
      value += FMajorInterval;
    }
    if (p + M > far) break;
    if (minors && walk.line)
      for (double q = p + m; q < p + M && q <= far; q += m) across(q, spine, middle);
    p += M;
  }
  if (walk.line) {
    if (vertical)
      walk.line({spine, Round_To_Int(first)}, {spine, Round_To_Int(last)});
    else
      walk.line({Round_To_Int(first), spine}, {Round_To_Int(last), spine});
  }
}

std::vector<TOVScaleBar::TLabel> TOVScaleBar::Labels(const TDraw& scaler) const {
  std::vector<TLabel> labels;
  TWalk walk;
  walk.label = [&](std::int32_t at, double value) { labels.push_back({at, Label_Text(value)}); };
  Walk(scaler, walk);
  return labels;
}

void TOVScaleBar::Draw(TDraw& scaler) {
  TPageCanvas& canvas = *scaler.Canvas;
  Outline_Device_Rect(scaler, scaler.ScaleInch100ToRect(FBoundRect));
  canvas.SetNotXor(false);
  canvas.Pen = {FScaleColor, 0, psSolid};
  const TRect B = Bar_Box(scaler);
  canvas.SetFont(Device_Font_Of(FFont, scaler));
  double w_width = 0, w_height = 0;
  canvas.TextSize("W", w_width, w_height);
  const std::int32_t c = Round_To_Int(w_height / 2);
  TWalk walk;
  walk.segment = [&](const TRect& box, bool filled) {
    canvas.Brush = {FScaleColor, filled ? bsSolid : bsClear};
    canvas.Rectangle(box);
  };
  walk.line = [&](TPoint from, TPoint to) {
    // One pixel longer: a line leaves out its last point.
    TPoint end = to;
    if (from.X == to.X) end.Y += to.Y >= from.Y ? 1 : -1;
    else end.X += to.X >= from.X ? 1 : -1;
    canvas.Line(from.X, from.Y, end.X, end.Y);
  };
  // Every label stands upright, as a reader holds the page: beside a
  // standing bar it ends (left) or begins (right) at the bar, level with its
  // tick; under or over a lying bar it is centred on its tick. Labels turned
  // along a lying bar's ticks stood on their side once they had more than
  // one figure.
  walk.label = [&](std::int32_t at, double value) {
    switch (FPosition) {
      case spLeft: canvas.DrawRotatedText({B.Left - 6, at - c}, Label_Text(value), 2, false, 0); break;
      case spRight: canvas.DrawRotatedText({B.Right + 6, at - c}, Label_Text(value), 0, false, 0); break;
      case spTop: canvas.DrawRotatedText({at, B.Top - 6 - 2 * c}, Label_Text(value), 1, false, 0); break;
      default: canvas.DrawRotatedText({at, B.Bottom + 6}, Label_Text(value), 1, false, 0); break;
    }
  };
  Walk(scaler, walk);
  canvas.Brush.Style = bsClear;
  DrawHandlesOf(scaler);
}

bool TOVScaleBar::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "RECTANGLE") {
    SetRect(reader.ReadRect());
  } else if (key == "SCALESTYLE") {
    FScaleBarStyle = reader.ReadInteger() == ssLine ? ssLine : ssBar;
  } else if (key == "SCALEPOSITION") {
    const std::int32_t position = reader.ReadInteger();
    FPosition = position >= spLeft && position <= spBottom ? static_cast<TScalePosition>(position) : spLeft;
  } else if (key == "COLOR") {
    FScaleColor = reader.ReadInteger();
  } else if (key == "SCALER") {
    FScaler = reader.ReadFloat();
  } else if (key == "UNITS") {
    FUnits = reader.ReadInteger() == uCM ? uCM : uInch;
  } else if (key == "MAJINTERVAL") {
    FMajorInterval = reader.ReadFloat();
  } else if (key == "MININTERVAL") {
    FMinorInterval = reader.ReadFloat();
  } else if (key == "WIDTH") {
    FMajorThickness = reader.ReadInteger();
  } else if (key == "DECIMAL") {
    FDecimals = std::clamp(reader.ReadInteger(), 0, 10);
  } else if (key == "VMARGIN") {
    FVertMargin = reader.ReadInteger();
  } else if (key == "HMARGIN") {
    FHorzMargin = reader.ReadInteger();
  } else if (key == "FONT") {
    reader.ReadFont(FFont);
  } else if (key == "PLOTLABELS") {
    FLabels = reader.ReadBoolean();
  } else if (key == "START") {
    FStart = reader.ReadFloat();
  } else {
    return TOVRectangle::LoadKey(key, reader);
  }
  return true;
}

void TOVScaleBar::Save(TOVWriter& writer) {
  TOVRectangle::Save(writer);
  writer.WriteString("SCALESTYLE");
  writer.WriteInteger(static_cast<std::int32_t>(FScaleBarStyle));
  writer.WriteString("SCALEPOSITION");
  writer.WriteInteger(static_cast<std::int32_t>(FPosition));
  writer.WriteColor(FScaleColor);
  writer.WriteString("SCALER");
  writer.WriteFloat(FScaler);
  writer.WriteString("UNITS");
  writer.WriteInteger(static_cast<std::int32_t>(FUnits));
  writer.WriteString("MAJINTERVAL");
  writer.WriteFloat(FMajorInterval);
  writer.WriteString("MININTERVAL");
  writer.WriteFloat(FMinorInterval);
  writer.WriteString("WIDTH");
  writer.WriteInteger(FMajorThickness);
  writer.WriteString("DECIMAL");
  writer.WriteInteger(FDecimals);
  writer.WriteString("VMARGIN");
  writer.WriteInteger(FVertMargin);
  writer.WriteString("HMARGIN");
  writer.WriteInteger(FHorzMargin);
  writer.WriteFont(FFont);
  writer.WriteString("PLOTLABELS");
  writer.WriteBoolean(FLabels);
  writer.WriteString("START");
  writer.WriteFloat(FStart);
}

bool TOVScaleBar::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  if (!dialogs || !dialogs->ScaleBar || !dialogs->ScaleBar(screen_position, *this)) return false;
  TDefaultDraw& d = Editor_Settings().Draw;
  d.FontName = FFont.Name;
  d.FontSize = FFont.Size;
  d.ScalebarStyle = FScaleBarStyle;
  d.ScalebarScaler = FScaler;
  d.ScalebarMajorInterval = FMajorInterval;
  d.ScalebarMinorInterval = FMinorInterval;
  d.ScalebarThickness = FMajorThickness;
  d.ScalebarDecimals = FDecimals;
  d.ScalebarVertMrgn = FVertMargin;
  d.ScalebarHorzMrgn = FHorzMargin;
  d.ScalebarColor = FScaleColor;
  d.ScalebarStart = FStart;
  return true;
}

}  // namespace page_editor

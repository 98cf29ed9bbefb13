#include "page_editor/page_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics_tables/pattern_list.h"
#include "page_editor/page.h"
#include "page_editor/page_scalers.h"
#include "page_editor/page_settings.h"

namespace page_editor {

namespace {


std::size_t Character_Count(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

T2DMath::T2DMath(double angle, TPoint origin) : Origin(origin) { SetAngle(angle); }

void T2DMath::SetAngle(double angle) {
  const auto radians = static_cast<float>(angle * std::numbers::pi / 180.0);
  asin = std::sin(static_cast<double>(radians));
  acos = std::cos(static_cast<double>(radians));
}

TPoint T2DMath::RotatePoint(TPoint p) const {
  const double dx = p.X - Origin.X;
  const double dy = p.Y - Origin.Y;
  return {Origin.X + static_cast<std::int32_t>(std::lrint(dx * acos - dy * asin)),
          Origin.Y + static_cast<std::int32_t>(std::lrint(dy * acos + dx * asin))};
}

// --- Text block ---

TOVTextBlock::TOVTextBlock(TOVPage* parent, TOVGType kind, std::int32_t layer_id)
    : TOVRectangle(parent, kind, layer_id) {
  const TDefaultDraw& d = Editor_Settings().Draw;
  FFont = {d.FontName, d.FontSize, d.FontStyle, d.FontColor};
  FHAlign = d.FontHorzAlign;
  FVAlign = d.FontVertAlign;
  FFillType = d.FontFillType >= ftStock && d.FontFillType <= ftNone ? static_cast<TOVFillType>(d.FontFillType) : ftStock;
  FOVPatIndex = d.FontPatIndex;
  FOVPatDensity = d.FontPatDensity;
  FOVPatLineWidth = d.FontPatLineWidth;
  FOVPatFore = d.FontPatForeColor;
  FOVPatBack = d.FontPatBackColor;
  FBrushStyle = static_cast<std::uint8_t>(std::clamp(d.FontBrushStyle, 0, static_cast<std::int32_t>(bsDiagCross)));
  FBrushColor = d.FontBrushColor;
  FPen = {d.FontPenColor, d.FontPenWidth,
          d.FontPenStyle >= psSolid && d.FontPenStyle <= psClear ? static_cast<TPenStyle>(d.FontPenStyle) : psSolid};
}

TPageFont TOVTextBlock::Device_Font(const TDraw& scaler) const {
  return {FFont.Name, scaler.ScaleFont(MulDiv(FFont.Size, scaler.VertDPI, 72)), FFont.Style, FFont.Color};
}

void TOVTextBlock::Draw(TDraw& scaler) {
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.SetFont(Device_Font(scaler));
  const auto inset = static_cast<std::int32_t>(std::lrint(scaler.HorzDPI * 0.1 * scaler.FScaler / 100));
  TRect device = scaler.ScaleInch100ToRect(FBoundRect);
  TRect text{device.Left + inset, device.Top, device.Right - inset, device.Bottom};
  // The block ends right below its last line, however it was sized.
  text.Bottom = device.Bottom = canvas.WrappedTextBottom(text, Text);
  if (!On_Printer(scaler)) {
    FBoundRect.Bottom = scaler.ScalePageToInch100(device.Bottom);
    UpdateHandles();
  }
  Draw_Device_Box(scaler, device);
  canvas.SetNotXor(false);
  canvas.DrawWrappedText(text, Text, FHAlign);
  DrawHandlesOf(scaler);
}

void TOVTextBlock::Fill_And_Outline_Polygon(TDraw& scaler, const std::vector<TPoint>& points) {
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.SetNotXor(false);
  switch (FFillType) {
    case ftStock:
      canvas.Brush = {FBrushColor, static_cast<TBrushStyle>(FBrushStyle)};
      break;
    case ftVantorel: {
      TRect extent{points[0].X, points[0].Y, points[0].X, points[0].Y};
      for (const TPoint& p : points) {
        extent.Left = std::min(extent.Left, p.X);
        extent.Top = std::min(extent.Top, p.Y);
        extent.Right = std::max(extent.Right, p.X);
        extent.Bottom = std::max(extent.Bottom, p.Y);
      }
      canvas.ClipToPolygon(points);
      const double factor = static_cast<double>(scaler.VertDPI) / Screen_Pixels_Per_Inch();
      Draw_Pattern_In_Rect(canvas,
                           Make_Pattern_Rec(FOVPatIndex, FOVPatBack, FOVPatFore, FOVPatDensity * factor,
                                            MulDiv(std::max(FOVPatLineWidth, 1), scaler.VertDPI,
                                                   Screen_Pixels_Per_Inch())),
                           extent.Left, extent.Top, extent.Right, extent.Bottom, false, false);
      canvas.RemoveClip();
      canvas.Brush.Style = bsClear;
      break;
    }
    default:
      canvas.Brush.Style = bsClear;
      break;
  }
  ApplyPen(scaler);
  if (canvas.Pen.Style == psSolid || canvas.Pen.Width <= 1) {
    canvas.Polygon(points);
    return;
  }
  if (canvas.Brush.Style != bsClear) {
    const TOvPen pen = canvas.Pen;
    canvas.Pen.Style = psClear;
    canvas.Polygon(points);
    canvas.Pen = pen;
  }
  if (canvas.Pen.Style != psClear) canvas.SmoothPolyline(points, true, {canvas.Pen.Color, 1.0 * canvas.Pen.Width, canvas.Pen.Style});
}

bool TOVTextBlock::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "TEXT")
    Text = reader.ReadString();
  else if (key == "HALIGN")
    FHAlign = reader.ReadInteger();
  else if (key == "VALIGN")
    FVAlign = reader.ReadInteger();
  else if (key == "FONT")
    reader.ReadFont(FFont);
  else if (key == "RECTANGLE" && FGType == gtTextBlock)
    SetRect(reader.ReadRect());
  else
    return TOVRectangle::LoadKey(key, reader);
  return true;
}

bool TOVTextBlock::Load(TOVReader& reader) { return TOVRectangle::Load(reader) && Loaded(); }

void TOVTextBlock::Save(TOVWriter& writer) {
  TOVRectangle::Save(writer);
  writer.WriteString("TEXT");
  writer.WriteString(Text);
  writer.WriteString("HALIGN");
  writer.WriteInteger(FHAlign);
  writer.WriteString("VALIGN");
  writer.WriteInteger(FVAlign);
  writer.WriteFont(FFont);
}

bool TOVTextBlock::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  if (!dialogs || !dialogs->Text(screen_position, *this)) return false;
  TDefaultDraw& d = Editor_Settings().Draw;
  d.FontName = FFont.Name;
  d.FontSize = FFont.Size;
  d.FontStyle = FFont.Style;
  d.FontColor = FFont.Color;
  d.FontHorzAlign = FHAlign;
  d.FontVertAlign = FVAlign;
  d.FontFillType = FFillType;
  d.FontPatIndex = FOVPatIndex;
  d.FontPatDensity = FOVPatDensity;
  d.FontPatLineWidth = FOVPatLineWidth;
  d.FontPatForeColor = FOVPatFore;
  d.FontPatBackColor = FOVPatBack;
  d.FontBrushStyle = FBrushStyle;
  d.FontBrushColor = FBrushColor;
  d.FontPenStyle = FPen.Style;
  d.FontPenColor = FPen.Color;
  d.FontPenWidth = FPen.Width;
  return true;
}

// --- Text ---

TOVText::TOVText(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVTextBlock(parent, kind, layer_id) {
  LocalPoints.assign(5, TPoint{0, 0});
  for (int i = 0; i < 4; ++i) FHandleList.AddHandle(this, -1, hpTextDummy, -1);
  FHandleList.AddHandle(this, -1, hpTextOrigin, -1);
}

TOVText::TLayout TOVText::Layout(TPoint O, double w, double h, std::size_t count) const {
  const T2DMath turn(-FAngle, O);
  std::int32_t x0 = O.X;
  if (FHAlign == 1) x0 = O.X - static_cast<std::int32_t>(std::lrint(w / 2));
  if (FHAlign == 2) x0 = O.X - static_cast<std::int32_t>(std::lrint(w));
  const bool background =
      !((FFillType != ftStock || FBrushStyle == bsClear) && FPen.Style == psClear && FFillType != ftVantorel);
  std::int32_t x1 = 0;
  if (!background) {
    x1 = x0 + static_cast<std::int32_t>(std::ceil(w));
  } else {
    const auto margin = static_cast<std::int32_t>(std::trunc(w / (2.0 * static_cast<double>(std::max<std::size_t>(count, 1)))));
    x0 -= margin;
    x1 = x0 + static_cast<std::int32_t>(std::ceil(w)) + 2 * margin;
  }
  TPoint text_point = O;
  std::int32_t y0 = O.Y;
  if (FVAlign == 1) {
    text_point.Y = static_cast<std::int32_t>(std::lrint(O.Y - h / 2));
    y0 = text_point.Y;
  } else if (FVAlign == 2) {
    y0 = O.Y - static_cast<std::int32_t>(std::lrint(h));
  }
  const std::int32_t y1 = y0 + static_cast<std::int32_t>(std::ceil(h));
  return {{turn.RotatePoint({x0, y0}), turn.RotatePoint({x1, y0}), turn.RotatePoint({x1, y1}),
           turn.RotatePoint({x0, y1})},
          turn.RotatePoint(text_point)};
}

void TOVText::Draw(TDraw& scaler) {
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.SetFont(Device_Font(scaler));
  FHandleList.GetHandle(4).SetPoint(XY);
  const TPoint O = scaler.ScaleInch100ToPoint(XY);
  double w = 0;
  double h = 0;
  canvas.TextSize(Text, w, h);
  const TLayout layout = Layout(O, w, h, Character_Count(Text));
  LocalPoints = layout.corners;
  LocalPoints.push_back(O);
  if (!On_Printer(scaler)) {
    for (int i = 0; i < 4; ++i)
      FHandleList.GetHandle(i).SetPoint(scaler.ScalePageToInch100Point(layout.corners[static_cast<std::size_t>(i)]));
    UpdateHandles();
  }
  Fill_And_Outline_Polygon(scaler, layout.corners);
  // Text between 90 and 270 degrees would read upside down: it is turned
  // half a turn, its alignment kept.
  std::int32_t angle = ((FAngle % 360) + 360) % 360;
  if (angle > 90 && angle < 270) angle -= 180;
  canvas.SetNotXor(false);
  canvas.DrawRotatedText(layout.text_point, Text, FHAlign, FVAlign == 2, angle);
  DrawHandlesOf(scaler);
}

void TOVText::UpdateHandles() {
  ResetBounds();
  for (std::int32_t i = 0; i < 4 && i < FHandleList.Count(); ++i) {
    const TOVHandle& handle = FHandleList.GetHandle(i);
    FBoundRect.Left = std::min(FBoundRect.Left, handle.x);
    FBoundRect.Top = std::min(FBoundRect.Top, handle.y);
    FBoundRect.Right = std::max(FBoundRect.Right, handle.x);
    FBoundRect.Bottom = std::max(FBoundRect.Bottom, handle.y);
  }
}

void TOVText::Move(std::int32_t dx, std::int32_t dy) {
  TOVGObject::Move(dx, dy);
  XY.X += dx;
  XY.Y += dy;
}

bool TOVText::MouseOn(std::int32_t x, std::int32_t y, const TDraw& scaler) {
  const TPoint m = scaler.ScalePageToInch100Point({x, y});
  const TRect& b = FBoundRect;
  if (!(m.X >= b.Left && m.X <= b.Right && m.Y >= b.Top && m.Y <= b.Bottom)) return false;
  std::vector<TPoint> ring;
  for (int i = 0; i < 4; ++i) ring.push_back(scaler.ScaleInch100ToPoint(FHandleList.GetHandle(i).XY()));
  return Point_In_Ring(ring, x, y);
}

void TOVText::DrawRubber(TDraw& scaler, std::int32_t dx, std::int32_t dy) {
  TPoint corners[4];
  for (int i = 0; i < 4; ++i) {
    const TPoint p = scaler.ScaleInch100ToPoint(FHandleList.GetHandle(i).XY());
    corners[i] = {p.X + dx, p.Y + dy};
  }
  for (int i = 0; i < 4; ++i) scaler.RubberLine(corners[i], corners[(i + 1) % 4]);
}

bool TOVText::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "POINT")
    XY = reader.ReadPoint();
  else if (key == "ANGLE")
    FAngle = reader.ReadInteger();
  else if (key == "RECTANGLE")
    FBoundRect = reader.ReadRect();
  else
    return TOVTextBlock::LoadKey(key, reader);
  return true;
}

void TOVText::LoadDone() {
  const TRect r = FBoundRect;
  FHandleList.GetHandle(0).SetXY(r.Left, r.Top);
  FHandleList.GetHandle(1).SetXY(r.Right, r.Top);
  FHandleList.GetHandle(2).SetXY(r.Right, r.Bottom);
  FHandleList.GetHandle(3).SetXY(r.Left, r.Bottom);
  FHandleList.GetHandle(4).SetPoint(XY);
  UpdateHandles();
}

void TOVText::Save(TOVWriter& writer) {
  TOVTextBlock::Save(writer);
  writer.WriteString("POINT");
  writer.WritePoint(XY.X, XY.Y);
  writer.WriteString("ANGLE");
  writer.WriteInteger(FAngle);
}

}  // namespace page_editor

#include "page_editor/page_scalers.h"

#include <algorithm>

#include "platform/errors/ov_error.h"
#include "page_editor/page_settings.h"

namespace page_editor {

TDraw::TDraw(TPageCanvas* canvas, std::int32_t zoom, std::int32_t horz_dpi, std::int32_t vert_dpi) : Canvas(canvas) {
  TDraw::SetupScaling(zoom, horz_dpi, vert_dpi);
}

void TDraw::SetupScaling(std::int32_t zoom, std::int32_t horz_dpi, std::int32_t vert_dpi) {
  FScaler = zoom;
  HorzDPI = horz_dpi;
  VertDPI = vert_dpi;
}

std::int32_t TDraw::ScaleInch100ToX(std::int32_t v) const {
  return MulDiv(static_cast<std::int64_t>(v) * HorzDPI, FScaler, 10000);
}
std::int32_t TDraw::ScaleInch100ToY(std::int32_t v) const {
  return MulDiv(static_cast<std::int64_t>(v) * HorzDPI, FScaler, 10000);
}
std::int32_t TDraw::ScaleFont(std::int32_t h) const {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(h) * FScaler / 100);
}
std::int32_t TDraw::ScaleSizeX(std::int32_t v) const {
  return MulDiv(static_cast<std::int64_t>(v) * HorzDPI, FScaler, 10000);
}
std::int32_t TDraw::ScaleSizeY(std::int32_t v) const {
  return MulDiv(static_cast<std::int64_t>(v) * VertDPI, FScaler, 10000);
}
double TDraw::ScaleSizeX100ToInch(std::int32_t v) const { return static_cast<double>(v) * FScaler / 100 / 100; }
double TDraw::ScaleSizeY100ToInch(std::int32_t v) const { return static_cast<double>(v) * FScaler / 100 / 100; }

std::int32_t TDraw::ScalePageToInch100(std::int32_t v) const {
  return MulDiv(v, 10000, static_cast<std::int64_t>(HorzDPI) * FScaler);
}
double TDraw::ScaleValue(double r) const { return FScaler * r / 100; }

TPoint TDraw::ScaleInch100ToPoint(TPoint p) const { return {ScaleInch100ToX(p.X), ScaleInch100ToY(p.Y)}; }
TRect TDraw::ScaleInch100ToRect(const TRect& r) const {
  return {ScaleInch100ToX(r.Left), ScaleInch100ToY(r.Top), ScaleInch100ToX(r.Right), ScaleInch100ToY(r.Bottom)};
}
TPoint TDraw::ScalePageToInch100Point(TPoint p) const { return {ScalePageToInch100(p.X), ScalePageToInch100(p.Y)}; }
TRect TDraw::ScalePageToInch100Rect(const TRect& r) const {
  return {ScalePageToInch100(r.Left), ScalePageToInch100(r.Top), ScalePageToInch100(r.Right),
          ScalePageToInch100(r.Bottom)};
}

void TDraw::Rubber(const std::function<void()>& draw) {
  if (!Canvas) return;
  const TOvPen pen = Canvas->Pen;
  const TOvBrush brush = Canvas->Brush;
  Canvas->SetNotXor(true);
  draw();
  Canvas->SetNotXor(false);
  Canvas->Pen = pen;
  Canvas->Brush = brush;
}

void TDraw::RubberRect(const TRect& rect, TColor color) {
  Rubber([&] {
    Canvas->Pen = {color, 2, psSolid};
    Canvas->Brush.Style = bsClear;
    Canvas->Rectangle(rect);
  });
}

void TDraw::RubberLine(TPoint p0, TPoint p1) {
  Rubber([&] {
    Canvas->Pen = {clNavy, 0, psDot};
    Canvas->Polyline({p0, p1});
  });
}

void TDraw::RubberPolyline(const std::vector<TPoint>& points, std::int32_t last) {
  if (last < 0) return;
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(last) + 1, points.size());
  Rubber([&] {
    Canvas->Pen = {clNavy, 0, psDot};
    Canvas->Polyline(std::vector<TPoint>(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count)));
  });
}

void TDraw::RubberPolygon(const std::vector<TPoint>& points, std::int32_t last) {
  if (last < 0) return;
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(last) + 1, points.size());
  Rubber([&] {
    Canvas->Pen = {clNavy, 0, psDot};
    Canvas->Brush.Style = bsClear;
    Canvas->Polygon(std::vector<TPoint>(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count)));
  });
}

void TDraw::RubberCircle(TPoint p) {
  const std::int32_t r = Editor_Settings().HandleSize;
  Rubber([&] {
    Canvas->Pen = {clNavy, 1, psSolid};
    Canvas->Brush.Style = bsClear;
    Canvas->Ellipse({p.X - r, p.Y - r, p.X + r, p.Y + r});
  });
}

TExportDraw::TExportDraw(TPageCanvas* canvas, std::int32_t zoom, std::int32_t horz_dpi, std::int32_t vert_dpi)
    : TDraw(canvas, zoom, horz_dpi, vert_dpi) {
  DrawHandles = false;
}

std::int32_t TPrinterDraw::Tile_Height(std::int32_t page_width, std::int32_t page_height) {
  if (page_width <= 0) throw EOvError("The printer page has no width.");
  return std::min(98304000 / page_width, page_height);
}

TPrinterDraw::TPrinterDraw(const TPrinterGeometry& printer, const TBandMaker& make_band)
    : TDraw(nullptr, 100, printer.HorzDPI, printer.VertDPI), m_printer(printer) {
  TileHt = printer.Whole_Page_Band ? printer.PageHeight : Tile_Height(printer.PageWidth, printer.PageHeight);
  if (TileHt <= 0) throw EOvError("The printer page has no height.");
  m_band = make_band(printer.PageWidth, TileHt, printer.HorzDPI, printer.VertDPI);
  m_band->Clear();
  Canvas = &m_band->Canvas();
  DrawHandles = false;
  TPrinterDraw::SetupScaling(100, printer.HorzDPI, printer.VertDPI);
}

void TPrinterDraw::SetupScaling(std::int32_t zoom, std::int32_t horz_dpi, std::int32_t vert_dpi) {
  HorzDPI = horz_dpi;
  VertDPI = vert_dpi;
  FMargin = m_printer.Margin;
  FScaler = zoom;
}

std::int32_t TPrinterDraw::ScaleInch100ToX(std::int32_t v) const { return MulDiv(v, HorzDPI, FScaler) - FMargin.X; }
std::int32_t TPrinterDraw::ScaleInch100ToY(std::int32_t v) const {
  return MulDiv(v, VertDPI, FScaler) - FMargin.Y - YOffset;
}
std::int32_t TPrinterDraw::ScaleFont(std::int32_t h) const { return MulDiv(h, 100, FScaler); }
std::int32_t TPrinterDraw::ScaleSizeX(std::int32_t v) const { return MulDiv(HorzDPI, v, 100); }
std::int32_t TPrinterDraw::ScaleSizeY(std::int32_t v) const { return MulDiv(VertDPI, v, 100); }

void TPrinterDraw::NextTile() {
  m_band->Put(YOffset);
  m_band->Clear();
  YOffset += TileHt;
}

}  // namespace page_editor

#include "page_editor/render/page_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace page_editor {

namespace {

QPolygonF Polygon_Of(const std::vector<TPoint>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  // Pixel centres lie at half-pixel positions.
  for (const TPoint& p : points) polygon.append(QPointF(p.X + 0.5, p.Y + 0.5));
  return polygon;
}

}  // namespace

TQPainterPageCanvas::TQPainterPageCanvas(QPainter& painter, int pixels_per_inch_x, int pixels_per_inch_y)
    : m_canvas(painter, pixels_per_inch_x, pixels_per_inch_y) {}

TQPainterCanvas& TQPainterPageCanvas::Synced() {
  m_canvas.Pen = Pen;
  m_canvas.Brush = Brush;
  return m_canvas;
}

void TQPainterPageCanvas::Polyline(const std::vector<TPoint>& points) { Synced().Polyline(points); }
void TQPainterPageCanvas::Polygon(const std::vector<TPoint>& points) { Synced().Polygon(points); }
void TQPainterPageCanvas::Ellipse(const TRect& box) { Synced().Ellipse(box); }
void TQPainterPageCanvas::Rectangle(const TRect& box) { Synced().Rectangle(box); }
void TQPainterPageCanvas::FillRect(const TRect& box) { Synced().FillRect(box); }
void TQPainterPageCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) { Synced().SetPixel(x, y, color); }
void TQPainterPageCanvas::SmoothLine(double x1, double y1, double x2, double y2, const TSmoothPen& pen) {
  Synced().SmoothLine(x1, y1, x2, y2, pen);
}
void TQPainterPageCanvas::IntersectClipRect(const TRect& box) { Synced().IntersectClipRect(box); }
void TQPainterPageCanvas::RemoveClip() { Synced().RemoveClip(); }

void TQPainterPageCanvas::SetNotXor(bool on) {
  Painter().setCompositionMode(on ? QPainter::RasterOp_NotSourceXorDestination
                                  : QPainter::CompositionMode_SourceOver);
}

void TQPainterPageCanvas::ClipToPolygon(const std::vector<TPoint>& points) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  path.addPolygon(Polygon_Of(points));
  path.closeSubpath();
  Painter().setClipPath(path, Qt::ReplaceClip);
}

void TQPainterPageCanvas::SmoothPolyline(const std::vector<TPoint>& points, bool closed, const TSmoothPen& pen) {
  if (points.size() < 2) return;
  QPainter& painter = Painter();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Smooth_QPen(pen));
  painter.setBrush(Qt::NoBrush);
  if (closed)
    painter.drawPolygon(Polygon_Of(points));
  else
    painter.drawPolyline(Polygon_Of(points));
  painter.restore();
}

TImagePrinterBand::TImagePrinterBand(QPainter& printer, std::int32_t width, std::int32_t height,
                                     std::int32_t horz_dpi, std::int32_t vert_dpi)
    : m_printer(printer), m_image(width, height, QImage::Format_RGB32) {
  // Dots per metre, from dots per inch.
  m_image.setDotsPerMeterX(static_cast<int>(horz_dpi / 0.0254 + 0.5));
  m_image.setDotsPerMeterY(static_cast<int>(vert_dpi / 0.0254 + 0.5));
  m_painter = std::make_unique<QPainter>(&m_image);
  m_canvas = std::make_unique<TQPainterPageCanvas>(*m_painter, horz_dpi, vert_dpi);
}

TImagePrinterBand::~TImagePrinterBand() {
  m_canvas.reset();
  if (m_painter) m_painter->end();
}

void TImagePrinterBand::Put(std::int32_t y) {
  m_painter->end();
  m_printer.drawImage(QPoint(0, y), m_image);
  m_painter->begin(&m_image);
}

void TImagePrinterBand::Clear() {
  m_painter->setClipping(false);
  m_painter->setCompositionMode(QPainter::CompositionMode_Source);
  m_painter->fillRect(m_image.rect(), Qt::white);
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TPrinterDraw::TBandMaker Image_Band_Maker(QPainter& printer) {
  return [&printer](std::int32_t width, std::int32_t height, std::int32_t horz_dpi, std::int32_t vert_dpi) {
    return std::make_unique<TImagePrinterBand>(printer, width, height, horz_dpi, vert_dpi);
  };
}

}  // namespace page_editor

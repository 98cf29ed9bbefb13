#include "page_editor/render/page_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/render/raster_drawing.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_surface.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_header7.h"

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

void TQPainterPageCanvas::SetFont(const TPageFont& font) {
  m_font = QFont(QString::fromStdString(font.Name));
  // The height of the characters themselves, as a font's negative height
  // asks for.
  m_font.setPixelSize(std::max(font.Height, 1));
  m_font.setBold((font.Style & 1) != 0);
  m_font.setItalic((font.Style & 2) != 0);
  m_font.setUnderline((font.Style & 4) != 0);
  m_font.setStrikeOut((font.Style & 8) != 0);
  m_font_color = font.Color;
}

void TQPainterPageCanvas::TextSize(const std::string& text, double& width, double& height) {
  const QFontMetricsF metrics(m_font, Painter().device());
  width = metrics.horizontalAdvance(QString::fromStdString(text));
  height = metrics.height();
}

namespace {

int Horizontal_Flag(std::int32_t horizontal) {
  return horizontal == 1 ? Qt::AlignHCenter : horizontal == 2 ? Qt::AlignRight : Qt::AlignLeft;
}

}  // namespace

std::int32_t TQPainterPageCanvas::WrappedTextBottom(const TRect& box, const std::string& text) {
  const QFontMetricsF metrics(m_font, Painter().device());
  const QRectF bounds = metrics.boundingRect(QRectF(box.Left, box.Top, std::max(box.Right - box.Left, 1), 1e6),
                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                             QString::fromStdString(text));
  return box.Top + static_cast<std::int32_t>(std::ceil(bounds.height()));
}

void TQPainterPageCanvas::DrawWrappedText(const TRect& box, const std::string& text, std::int32_t horizontal) {
  QPainter& painter = Painter();
  painter.save();
  painter.setFont(m_font);
  painter.setPen(To_QColor(m_font_color));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.drawText(QRectF(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top),
                   Qt::TextWordWrap | Qt::AlignTop | Horizontal_Flag(horizontal), QString::fromStdString(text));
  painter.restore();
}

void TQPainterPageCanvas::DrawRotatedText(TPoint at, const std::string& text, std::int32_t horizontal, bool baseline,
                                          double angle) {
  QPainter& painter = Painter();
  const QString line = QString::fromStdString(text);
  const QFontMetricsF metrics(m_font, painter.device());
  const double width = metrics.horizontalAdvance(line);
  const double x = horizontal == 1 ? -width / 2 : horizontal == 2 ? -width : 0;
  painter.save();
  painter.setFont(m_font);
  painter.setPen(To_QColor(m_font_color));
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.translate(at.X, at.Y);
  painter.rotate(-angle);
  painter.drawText(QPointF(x, baseline ? 0.0 : metrics.ascent()), line);
  painter.restore();
}

void TQPainterPageCanvas::DrawGraphic(TPoint at, const TOvGraphic& graphic) {
  if (graphic.Empty()) return;
  Painter().drawImage(QPoint(at.X, at.Y), To_QImage(graphic));
}

void TQPainterPageCanvas::StretchGraphic(const TRect& box, const TOvGraphic& graphic, std::int32_t first_row) {
  if (graphic.Empty() || first_row >= graphic.Height()) return;
  const QImage image = To_QImage(graphic);
  const int top = std::max(first_row, 0);
  QPainter& painter = Painter();
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRect(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top), image,
                    QRect(0, top, image.width(), image.height() - top));
  painter.restore();
}

void TQPainterPageCanvas::RenderPlot(const TPagePlotRequest& request, TOvGraphic& target) {
  QImage image(std::max(request.Width, 1), std::max(request.Height, 1), QImage::Format_RGB32);
  if (image.isNull())
    throw EOvError("Out of memory - " + std::to_string(request.Width) + " x " + std::to_string(request.Height) +
                   " pixels");
  image.fill(Qt::white);
  if (request.Placeholder) {
    QPainter painter(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = QStringLiteral("Orv Missing");
    const double width = QFontMetricsF(font, &image).horizontalAdvance(text);
    painter.drawText(QPointF((image.width() - width) / 2, image.height() / 2.0), text);
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(1, 1), QPoint(image.width() - 2, image.height() - 2)));
  } else {
    std::unique_ptr<TGPrime> plot = Create_Plot_Document(request.PatternTable, request.SymbolTable);
    if (!plot->LoadFromFile(request.File)) throw EOvError("The 2D plot file [" + request.File + "] cannot be read.");
    plot->Header().manual_pattern_scaling = request.ManualPatternScaling;
    plot->OVSurface->horz_pattern_scaler = request.HorzPatternScaler;
    plot->OVSurface->vert_pattern_scaler = request.VertPatternScaler;
    plot->OVSurface->Monochrome = request.Monochrome;
    TPlotPage page;
    page.Width = image.width() - 1;
    page.Height = image.height() - 1;
    page.Dpi = request.VertDPI;
    page.X_Scale = request.XScale;
    page.Y_Scale = request.YScale;
    page.VertExag = request.VertExag;
    // The offsets move the plot window's corner in from the picture's edges.
    page.View.X_Min = request.XMin - request.HorzOffset * request.XScale;
    page.View.Y_Min = request.YMin - request.VertOffset * request.YScale;
    page.View.X_Max = page.View.X_Min + page.Width * request.XScale / std::max(request.HorzDPI, 1);
    page.View.Y_Max = page.View.Y_Min + page.Height * request.YScale / std::max(request.VertDPI, 1);
    {
      QPainter painter(&image);
      Draw_Plot(*plot, painter, page);
    }
    if (request.Monochrome)
      for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
          if ((row[x] & 0xFFFFFF) != 0xFFFFFF) row[x] = qRgb(0, 0, 0);
      }
  }
  target = TOvGraphic::From_ARGB32(image.width(), image.height(),
                                   reinterpret_cast<const std::uint32_t*>(image.constBits()));
  target.Set_Dpi(request.HorzDPI, request.VertDPI);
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

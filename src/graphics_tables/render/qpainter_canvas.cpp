#include "graphics_tables/render/qpainter_canvas.h"

#include <cstdint>
#include <limits>

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

QColor To_QColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

TColor From_QColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

namespace {

Qt::BrushStyle Qt_Brush_Style(TBrushStyle style) {
  switch (style) {
    case bsSolid:
      return Qt::SolidPattern;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::FDiagPattern;
    case bsBDiagonal:
      return Qt::BDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::NoBrush;
  }
}

// The width and height are formed in 64 bits and held to what a QRect can
// carry: a box from one end of the integers to the other stays a box.
QRect Normalised(const TRect& box) {
  const std::int64_t left = std::min(box.Left, box.Right), right = std::max(box.Left, box.Right);
  const std::int64_t top = std::min(box.Top, box.Bottom), bottom = std::max(box.Top, box.Bottom);
  constexpr std::int64_t most = std::numeric_limits<int>::max();
  return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::min(right - left, most)),
               static_cast<int>(std::min(bottom - top, most)));
}

// The pixels of a line from a to b without b (Bresenham).
void Line_Pixels(TPoint a, TPoint b, QVector<QPoint>& pixels) {
  int x = a.X, y = a.Y;
  const int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
  const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
  int error = dx + dy;
  while (x != b.X || y != b.Y) {
    pixels.append(QPoint(x, y));
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace

Qt::PenStyle Qt_Pen_Style(TPenStyle style) {
  switch (style) {
    case psSolid:
      return Qt::SolidLine;
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

TQPainterCanvas::TQPainterCanvas(QPainter& painter, int pixels_per_inch_x, int pixels_per_inch_y)
    : m_painter(painter), m_ppi_x(pixels_per_inch_x), m_ppi_y(pixels_per_inch_y) {
  const QPaintDevice* device = painter.device();
  if (m_ppi_x <= 0) m_ppi_x = device ? device->logicalDpiX() : 96;
  if (m_ppi_y <= 0) m_ppi_y = device ? device->logicalDpiY() : 96;
  m_painter.setRenderHint(QPainter::Antialiasing, false);
}

bool TQPainterCanvas::Thin_Solid_Pen() const { return Pen.Width <= 1 && Pen.Style == psSolid; }

void TQPainterCanvas::Apply_Pen() {
  if (Pen.Style == psClear) {
    m_painter.setPen(Qt::NoPen);
    return;
  }
  QPen pen(To_QColor(Pen.Color));
  pen.setStyle(Qt_Pen_Style(Pen.Style));
  if (Pen.Width <= 1) {
    pen.setWidth(0);
  } else {
    pen.setWidth(Pen.Width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  m_painter.setPen(pen);
}

void TQPainterCanvas::Apply_Brush() {
  const Qt::BrushStyle style = Qt_Brush_Style(Brush.Style);
  if (style == Qt::NoBrush)
    m_painter.setBrush(Qt::NoBrush);
  else
    m_painter.setBrush(QBrush(To_QColor(Brush.Color), style));
}

void TQPainterCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2 || Pen.Style == psClear) return;
  // A line that never leaves its first point draws nothing, whatever the pen.
  if (std::all_of(points.begin(), points.end(),
                  [&](const TPoint& p) { return p.X == points[0].X && p.Y == points[0].Y; }))
    return;
  if (Thin_Solid_Pen()) {
    QVector<QPoint> pixels;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) Line_Pixels(points[i], points[i + 1], pixels);
    if (pixels.isEmpty()) return;
    m_painter.setPen(QPen(To_QColor(Pen.Color), 0));
    m_painter.drawPoints(pixels.constData(), static_cast<int>(pixels.size()));
    return;
  }
  Apply_Pen();
  QPolygon polygon;
  for (const TPoint& p : points) polygon << QPoint(p.X, p.Y);
  m_painter.drawPolyline(polygon);
}

void TQPainterCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  Apply_Pen();
  Apply_Brush();
  QPolygon polygon;
  for (const TPoint& p : points) polygon << QPoint(p.X, p.Y);
  m_painter.drawPolygon(polygon, Qt::OddEvenFill);
}

void TQPainterCanvas::Ellipse(const TRect& box) {
  const QRect r = Normalised(box);
  if (r.width() < 1 || r.height() < 1) return;
  Apply_Pen();
  Apply_Brush();
  m_painter.drawEllipse(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}

void TQPainterCanvas::Rectangle(const TRect& box) {
  const QRect r = Normalised(box);
  if (r.width() < 1 || r.height() < 1) return;
  Apply_Pen();
  Apply_Brush();
  m_painter.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}

void TQPainterCanvas::FillRect(const TRect& box) {
  const Qt::BrushStyle style = Qt_Brush_Style(Brush.Style);
  if (style == Qt::NoBrush) return;
  m_painter.fillRect(Normalised(box), QBrush(To_QColor(Brush.Color), style));
}

void TQPainterCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color) {
  m_painter.setPen(QPen(To_QColor(color), 0));
  m_painter.drawPoint(x, y);
}

QPen Smooth_QPen(const TSmoothPen& pen) {
  QPen line(To_QColor(pen.Color));
  // A pen of no width still draws one pixel wide, as on the plots.
  const double width = std::max(pen.Width, 1.0);
  line.setWidthF(width);
  // The standard dash patterns in units of the pen width: dash 3, dot 1,
  // gap 1, inked length included.
  QList<qreal> pattern;
  switch (pen.Style) {
    case psDash:
      pattern = {3, 1};
      break;
    case psDot:
      pattern = {1, 1};
      break;
    case psDashDot:
      pattern = {3, 1, 1, 1};
      break;
    case psDashDotDot:
      pattern = {3, 1, 1, 1, 1, 1};
      break;
    default:
      break;
  }
  if (pattern.isEmpty() || width <= 1) {
    // On a pen one pixel wide a round cap is half a pixel at most: square
    // ends keep the pattern's lengths exact.
    line.setCapStyle(pattern.isEmpty() ? Qt::RoundCap : Qt::FlatCap);
  } else {
    // A round cap adds half the width at both ends of every dash, which would
    // close gaps of one width altogether and draw every wide dashed line
    // solid. The dashes are shortened and the gaps lengthened by the caps so
    // that the inked dashes and the gaps keep the standard lengths; a dot
    // becomes a round dot one width across.
    line.setCapStyle(Qt::RoundCap);
    for (qsizetype i = 0; i < pattern.size(); ++i) pattern[i] += i % 2 == 0 ? -0.99 : 0.99;
  }
  if (!pattern.isEmpty()) {
    line.setDashPattern(pattern);
    // With round caps the pattern starts half a width late, so that the cap
    // of the first dash begins at the line's start rather than before it.
    if (line.capStyle() == Qt::RoundCap) {
      qreal period = 0;
      for (const qreal length : pattern) period += length;
      line.setDashOffset(period - 0.5);
    }
  }
  return line;
}

void TQPainterCanvas::SmoothLine(double x1, double y1, double x2, double y2, const TSmoothPen& pen) {
  const QPen line = Smooth_QPen(pen);
  m_painter.save();
  m_painter.setRenderHint(QPainter::Antialiasing, true);
  m_painter.setPen(line);
  // Pixel centres lie at half-pixel positions.
  m_painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
  m_painter.restore();
}

void TQPainterCanvas::IntersectClipRect(const TRect& box) {
  m_painter.setClipRect(Normalised(box), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TQPainterCanvas::RemoveClip() { m_painter.setClipping(false); }

/*
 * Turns plot coordinates into whole device pixels and paints lines, fills, circles and screen
 * feedback through a borrowed QPainter. Drawing goes to m_canvas, while m_current remembers the
 * painter to return to after the dummy has been swapped in. Assigning a painter also refreshes the
 * resolution and page size, so a canvas must be assigned before coordinates are mapped for it.
 * Line and fill methods collect their mapped points in the shared buffer m_points, then hand them
 * to a plain or a smoothed drawing routine. Feedback marks take device coordinates directly and
 * restore the painter's state; the plotting methods leave their pen and brush set.
 */
#include "plot2d/render/qpainter_surface.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "graphics_tables/canvas.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "plot2d/render/qt_text_measurer.h"

TQPainterSurface::TQPainterSurface(const std::string& Pattern_Name, const std::string& Symbol_Name, QPainter* ACanvas)
    : TOVSurface(Pattern_Name, Symbol_Name, Qt_Text_Measurer()),
      m_dummy_image(8, 8, QImage::Format_ARGB32_Premultiplied) {
  // A new QImage holds undefined pixels until it is filled.
  m_dummy_image.fill(Qt::white);
  m_dummy = std::make_unique<QPainter>(&m_dummy_image);
  Set_Current_Canvas(ACanvas ? ACanvas : m_dummy.get());
}

// Defined here because deleting through the unique_ptr needs the complete QPainter, which the
// header only declares. m_dummy is declared after m_dummy_image, so the painter is destroyed
// before the image it paints on.
TQPainterSurface::~TQPainterSurface() = default;

void TQPainterSurface::Assign_Canvas(QPainter* Value) {
  m_canvas = Value;
  const QPaintDevice* device = Value ? Value->device() : nullptr;
  // With no painter, or one that is not active on a device, the earlier resolution and page size
  // stay in force. A null Value has still become m_canvas by now, and the drawing methods
  // dereference that.
  if (!device) return;
  HDpi = device->logicalDpiX();
  VDpi = device->logicalDpiY();
  PageWidth = device->width();
  PageHeight = device->height();
  LandScape = PageHeight < PageWidth;
}

// The painter is not owned and must outlive its use here.
void TQPainterSurface::Set_Current_Canvas(QPainter* Value) {
  m_current = Value;
  Assign_Canvas(Value);
}

// m_current is left alone, which is what lets SwapOutDummyDC go back. Until then the page measures
// 8 by 8 pixels; swapping out reads the real device's figures again.
void TQPainterSurface::SwapInDummyDC() { Assign_Canvas(m_dummy.get()); }

void TQPainterSurface::SwapOutDummyDC() { Assign_Canvas(m_current); }

// The result refers to m_points, so it holds only until the next call or the next plot_polygon,
// which refills the same buffer.
const QPolygon& TQPainterSurface::Device_Points(const xy_type* vertices, std::uint32_t count) {
  m_points.resize(0);
  Map_Vertices(vertices, count, [this](std::int32_t x, std::int32_t y) { m_points.append(QPoint(x, y)); });
  return m_points;
}

// Solid pens of whole device pixels, not smoothed; a line that collapses to
// one device point becomes a dot of the pen's width.
void TQPainterSurface::Plain_Polyline(const QPolygon& points, const LType& style) {
  QPainter& p = *m_canvas;
  const std::int32_t w = Scale_To_Device_DPI(style.width);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (points.size() == 1) {
    const QColor color = To_QColor(style.color);
    // A width of 5 gives r = 2: a box 4 pixels across, which the one-pixel outline brings to 5.
    // Widths 0 and 1 give r = 0 and a single point.
    const int r = w / 2;
    if (r == 0) {
      p.setPen(QPen(color, 1));
      p.drawPoint(points[0]);
    } else {
      p.setPen(QPen(color, 1));
      p.setBrush(color);
      p.drawEllipse(QRect(points[0].x() - r, points[0].y() - r, 2 * r, 2 * r));
    }
    return;
  }
  QPen pen(To_QColor(style.color), std::max(1, w));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // plot_line sends only solid lines here, so these styles serve polygon outlines too thin for
  // Smooth_Polyline. Other styles keep the solid line a QPen starts with.
  switch (style.style) {
    case psDash:
      pen.setStyle(Qt::DashLine);
      break;
    case psDot:
      pen.setStyle(Qt::DotLine);
      break;
    case psDashDot:
      pen.setStyle(Qt::DashDotLine);
      break;
    case psDashDotDot:
      pen.setStyle(Qt::DashDotDotLine);
      break;
    default:
      break;
  }
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(points);
}

// Smoothed lines of real widths with round dash caps.
void TQPainterSurface::Smooth_Polyline(const QPolygon& points, const LType& style) {
  // A styled line that collapses to one device point draws nothing.
  if (points.size() < 2) return;
  QPainter& p = *m_canvas;
  QPen pen(To_QColor(style.color));
  // Qt draws a pen of width 0 one pixel wide at any scale, so the floor of 0.1 keeps very thin
  // lines thin.
  pen.setWidthF(std::max(0.1f, Scale_To_Device_DPI_Real(style.width)));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setMiterLimit(1);
  // Dash lengths count pen widths: {3, 1} at a width of 4 pixels means 12 on and 4 off, before the
  // round caps extend each dash.
  switch (style.style) {
    case psDash:
      pen.setDashPattern({3, 1});
      break;
    case psDot:
      pen.setDashPattern({1, 1});
      break;
    case psDashDot:
      pen.setDashPattern({3, 1, 1, 1});
      break;
    case psDashDotDot:
      pen.setDashPattern({3, 1, 1, 1, 1, 1});
      break;
    default:
      break;
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(points);
  p.setRenderHint(QPainter::Antialiasing, false);
}

void TQPainterSurface::plot_line(std::int64_t, std::uint32_t count, const xy_type* vertices, const LType& style,
                                 double) {
  if (count < 2 || style.style == psClear) return;
  const QPolygon& points = Device_Points(vertices, count);
  if (style.style == psSolid)
    Plain_Polyline(points, style);
  else
    Smooth_Polyline(points, style);
}

// Two vertices are enough and give a line drawn there and back. Repeated device points are kept
// here, so even a polygon shrunk to one pixel reaches the line drawing with at least three points,
// not as a dot.
void TQPainterSurface::plot_polygon(std::int64_t, std::int32_t Count, const xy_type* Vertices, const LType& style) {
  if (Count < 2 || style.style == psClear) return;
  m_points.resize(0);
  for (std::int32_t k = 0; k < Count; ++k) m_points.append(QPoint(Map_X(Vertices[k].x), Map_Y(Vertices[k].y)));
  // Polylines do not close themselves: three corners become four points.
  m_points.append(m_points.front());
  // The width compared is the style's own, before scaling to the device.
  if (style.width > 1 && style.style != psSolid)
    Smooth_Polyline(m_points, style);
  else
    Plain_Polyline(m_points, style);
}

void TQPainterSurface::Fill_Device_Polygon(const QPolygon& points, TColor color, int alpha, bool smooth) {
  QPainter& p = *m_canvas;
  QColor fill = To_QColor(color);
  // Opacities outside 0 to 100 percent end up as fully clear or fully opaque.
  fill.setAlpha(std::clamp(alpha, 0, 255));
  p.setRenderHint(QPainter::Antialiasing, smooth);
  // An outline would widen the polygon and paint over its neighbours' edges.
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPolygon(points, Qt::OddEvenFill);
  p.setRenderHint(QPainter::Antialiasing, false);
}

void TQPainterSurface::plot_colorfill(std::int64_t, std::uint32_t count, const xy_type* vertices, TColor fill,
                                      std::int32_t opacity) {
  if (count < 3) return;
  // Opacity is a percentage: 40 becomes an alpha of 102.
  Fill_Device_Polygon(Device_Points(vertices, count), fill, MulDiv(opacity, 255, 100), false);
}

// Drawn opaque whatever opacity is passed; the same holds for plot_quad.
void TQPainterSurface::plot_triangle(std::int64_t, const xy_type* vertices, std::uint8_t, TColor color) {
  Fill_Device_Polygon(Device_Points(vertices, 3), color, 255, false);
}

void TQPainterSurface::plot_quad(std::int64_t, const xy_type* vertices, std::uint8_t, TColor color) {
  Fill_Device_Polygon(Device_Points(vertices, 4), color, 255, false);
}

// Round on the page: the vertical radius in plot units is divided by the
// exaggeration.
void TQPainterSurface::plot_circle(std::int64_t, const xy_type& origin, double radius, bool filled, TColor fill,
                                   bool border, const LType& border_style) {
  // A radius of 100 at an exaggeration of 5 spans 20 plot units vertically.
  const double vertical = radius / VertExag;
  const int left = Map_X(origin.x - radius), top = Map_Y(origin.y + vertical);
  const int right = Map_X(origin.x + radius), bottom = Map_Y(origin.y - vertical);
  const QRectF box(left, top, right - left, bottom - top);
  QPainter& p = *m_canvas;
  const std::int32_t w = Scale_To_Device_DPI(border_style.width);
  if (w > 1 && border_style.style != psSolid && border_style.style != psClear) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The fill goes first so that the border lies on top of it.
    if (filled) {
      p.setPen(Qt::NoPen);
      p.setBrush(To_QColor(fill));
      p.drawEllipse(box);
    }
    if (border) {
      QPainterPath path;
      path.addEllipse(box);
      LType style = border_style;
      QPen pen(To_QColor(style.color));
      pen.setWidthF(Scale_To_Device_DPI_Real(style.width));
      pen.setCapStyle(Qt::RoundCap);
      pen.setDashPattern(style.style == psDot          ? QList<qreal>{1, 1}
                         : style.style == psDashDot    ? QList<qreal>{3, 1, 1, 1}
                         : style.style == psDashDotDot ? QList<qreal>{3, 1, 1, 1, 1, 1}
                                                       : QList<qreal>{3, 1});
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    return;
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  // A styled border at most one device pixel wide also arrives here and is drawn solid.
  if (border && border_style.style != psClear) {
    QPen pen(To_QColor(border_style.color), std::max(1, w));
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  if (filled)
    p.setBrush(To_QColor(fill));
  else
    p.setBrush(Qt::NoBrush);
  p.drawEllipse(box);
}

// --- Screen feedback, drawn so that drawing twice erases ---

void TQPainterSurface::DrawSnapPoint(const TPoint& xy) {
  QPainter& p = *m_canvas;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::red, 1));
  p.setBrush(Qt::red);
  p.drawEllipse(QRect(xy.X - 5, xy.Y - 5, 10, 10));
  p.setPen(QPen(Qt::yellow, 1));
  p.drawLine(xy.X - 4, xy.Y - 2, xy.X - 2, xy.Y - 2);
  p.drawLine(xy.X - 2, xy.Y - 4, xy.X - 2, xy.Y - 2);
  p.restore();
}

namespace {

// Not-XOR drawing works on raster devices; elsewhere it draws plainly.
void Begin_Not_Xor(QPainter& p) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  if (p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

}  // namespace

// Erasing needs the same rectangle, colour and shape as the first call.
void TQPainterSurface::Draw_Handle_Mark(const TRect& rect, TColor color, bool ellipse) {
  QPainter& p = *m_canvas;
  Begin_Not_Xor(p);
  p.setPen(QPen(To_QColor(color), 1));
  p.setBrush(To_QColor(color));
  // The one-pixel outline reaches the Right and Bottom edges themselves: Left 10 and Right 16 give
  // a width of 6 and paint columns 10 to 16.
  const QRect box(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  if (ellipse)
    p.drawEllipse(box);
  else
    p.drawRect(box);
  p.restore();
}

void TQPainterSurface::Draw_Rubber_Rect(const TRect& rect) {
  QPainter& p = *m_canvas;
  Begin_Not_Xor(p);
  p.setPen(QPen(To_QColor(clNavy), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
  p.restore();
}

void TQPainterSurface::Draw_Rubber_Ellipse(const TRect& rect) {
  QPainter& p = *m_canvas;
  Begin_Not_Xor(p);
  p.setPen(QPen(To_QColor(clNavy), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
  p.restore();
}

// To move the line, repeat the call with the old end points before drawing the new ones.
void TQPainterSurface::Draw_Rubber_Line(const TPoint& from, const TPoint& to) {
  QPainter& p = *m_canvas;
  Begin_Not_Xor(p);
  p.setPen(QPen(To_QColor(clNavy), 2));
  p.drawLine(from.X, from.Y, to.X, to.Y);
  p.restore();
}

#pragma once

#include <QColor>
#include <QPen>

#include "graphics_tables/canvas.h"

class QPainter;
class QPaintDevice;

// The drawing surface of the graphics tables on a QPainter: a widget, an
// image, a printer page, a PDF or SVG file. Lines, polygons, ellipses and
// rectangles are drawn without anti-aliasing so that tiles and symbols land
// on whole pixels as they do on screen; one-pixel solid lines leave out
// their last pixel, as the plots expect.
class TQPainterCanvas : public TOvCanvas {
 public:
  // The resolution is the painter's device's unless given.
  explicit TQPainterCanvas(QPainter& painter, int pixels_per_inch_x = 0, int pixels_per_inch_y = 0);

  void Polyline(const std::vector<TPoint>& points) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void Ellipse(const TRect& box) override;
  void Rectangle(const TRect& box) override;
  void FillRect(const TRect& box) override;
  void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
  void SmoothLine(double x1, double y1, double x2, double y2, const TSmoothPen& pen) override;
  void IntersectClipRect(const TRect& box) override;
  void RemoveClip() override;
  std::int32_t PixelsPerInchX() const override { return m_ppi_x; }
  std::int32_t PixelsPerInchY() const override { return m_ppi_y; }

  QPainter& Painter() { return m_painter; }

 private:
  void Apply_Pen();
  void Apply_Brush();
  bool Thin_Solid_Pen() const;

  QPainter& m_painter;
  int m_ppi_x;
  int m_ppi_y;
};

// The anti-aliased pen of a smooth line: at least one pixel wide, the
// standard dash patterns in units of its width, round caps that leave the
// dashes and gaps their standard lengths.
QPen Smooth_QPen(const TSmoothPen& pen);

// The Qt pen of a line type's style; styles that draw nothing give NoPen.
Qt::PenStyle Qt_Pen_Style(TPenStyle style);

// A packed colour (red in the low byte) as a Qt colour, and back.
QColor To_QColor(TColor color);
TColor From_QColor(const QColor& color);

/*
 * Draws option previews with QPainter in the caller's own coordinates. Initialize stores the
 * canvas size and the coordinate ranges, and the local and global functions convert between those
 * coordinates and pixels. Lines, frames, grids, axes and ticks all end in Line, which converts the
 * end points and sets the pen, while Panel and Text draw on their own. Canvas must be set as well,
 * since the drawing methods do nothing without it. Elements that are switched off are drawn dotted
 * in silver rather than left out.
 */
#include "options/render/canvas_tools.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics_tables/render/qpainter_canvas.h"

namespace {

// All three colour bytes are equal, so the value reads the same in either byte order.
constexpr TColor silver = 0xC0C0C0;

// A spacing that is not positive, or so small that a preview would draw
// millions of lines, gives the first line only.
constexpr int most_steps = 10000;

// Makes the conversion to a 32-bit integer defined for any input: infinities and NaN become 0, and
// huge values stop at plus or minus 2147483647. With the default rounding mode halves go to the
// even neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::int32_t rounded(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double most = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::nearbyint(value), -most, most));
}

// Visits start, start + step, ... while not beyond end; start at least once.
template <typename Visit>
void each_step(double start, double end, double step, Visit visit) {
  visit(start);
  // The negated test also stops a NaN step. From 0 to 1 a step of 0.00001 would need 100000
  // visits, so only the start is visited.
  if (!(step > 0) || (end - start) / step > most_steps) return;
  for (int k = 1;; ++k) {
    // Multiplying from the start, rather than adding the step again and again, keeps rounding
    // errors from piling up over thousands of steps.
    const double at = start + k * step;
    if (at > end) break;
    visit(at);
  }
}

}  // namespace

TOvCanvasTools::TOvCanvasTools() {
  disabled_ltype.style = psDot;
  disabled_ltype.width = 1;
  disabled_ltype.color = silver;
}

// Call it before any conversion or drawing, and again when the canvas size or the ranges change,
// because x_range and y_range are computed only here. It leaves Canvas as it is.
void TOvCanvasTools::Initialize(std::int32_t user_canvas_width, std::int32_t user_canvas_height,
                                double user_x_min_global, double user_x_max_global, double user_y_min_global,
                                double user_y_max_global) {
  Canvas_Width = user_canvas_width;
  Canvas_Height = user_canvas_height;
  x_min_global = user_x_min_global;
  x_max_global = user_x_max_global;
  y_min_global = user_y_min_global;
  y_max_global = user_y_max_global;
  x_range = x_max_global - x_min_global;
  y_range = y_max_global - y_min_global;
}

// With a width of 200 and a range of 0 to 50, x = 10 lands on pixel 40. A zero range would divide
// by zero, so everything then falls on the left edge.
std::int32_t TOvCanvasTools::x_local(double x) const {
  if (x_range == 0) return 0;
  return rounded(Canvas_Width * (x - x_min_global) / x_range);
}

std::int32_t TOvCanvasTools::y_local(double y) const {
  // Pixel rows count downwards while y grows upwards, hence the subtraction from the height below.
  // With a zero range every y lies on the bottom edge.
  if (y_range == 0) return Canvas_Height;
  return Canvas_Height - rounded(Canvas_Width * (y - y_min_global) / y_range);
}

// The cast comes before the division, which would otherwise drop the fraction. Pixel 40 of 200
// over a range of 0 to 50 gives 10 again.
double TOvCanvasTools::x_global(std::int32_t x) const {
  if (Canvas_Width == 0) return x_min_global;
  return static_cast<double>(x) / Canvas_Width * x_range + x_min_global;
}

// Row 0 gives the maximum and row Canvas_Height the minimum. With a height of 100 and a range of 0
// to 50, row 25 gives 37.5.
double TOvCanvasTools::y_global(std::int32_t y) const {
  if (Canvas_Height == 0) return y_min_global;
  return static_cast<double>(Canvas_Height - y) / Canvas_Height * y_range + y_min_global;
}

// Uses Canvas unchecked, so the caller tests it first, as Line does. The width is at least 1
// because Qt gives width 0 a special meaning, a cosmetic pen.
void TOvCanvasTools::set_pen(const LType& line_type) {
  QPen pen(To_QColor(line_type.color));
  pen.setStyle(Qt_Pen_Style(line_type.style));
  pen.setWidth(std::max(1, line_type.width));
  Canvas->setPen(pen);
}

void TOvCanvasTools::Clear(TColor background_color, TColor perimeter_color) {
  if (!Canvas) return;
  // With clipping on, only the clipped area is cleared, widened to whole pixels; otherwise the
  // whole canvas as given to Initialize.
  const QRect area = Canvas->hasClipping() ? Canvas->clipBoundingRect().toAlignedRect()
                                           : QRect(0, 0, Canvas_Width, Canvas_Height);
  Canvas->setBrush(To_QColor(background_color));
  Canvas->setPen(To_QColor(perimeter_color));
  // A one-pixel outline reaches one pixel past the rectangle's width and height. Taking 1 off both
  // keeps the right and bottom borders visible: a width of 200 covers pixels 0 to 199.
  Canvas->drawRect(area.adjusted(0, 0, -1, -1));
}

void TOvCanvasTools::Line(const LType& line_type, double x1, double y1, double x2, double y2) {
  if (!Canvas) return;
  set_pen(line_type);
  Canvas->drawLine(x_local(x1), y_local(y1), x_local(x2), y_local(y2));
}

// Four separate lines leave the inside untouched; a drawn rectangle would be filled with whatever
// brush Clear or Panel left on the painter.
void TOvCanvasTools::Rectangle(const LType& rect_ltype, double x_min, double y_min, double x_max, double y_max) {
  Line(rect_ltype, x_min, y_min, x_min, y_max);
  Line(rect_ltype, x_min, y_max, x_max, y_max);
  Line(rect_ltype, x_max, y_max, x_max, y_min);
  Line(rect_ltype, x_max, y_min, x_min, y_min);
}

// The corners are joined in the order given and the last is closed to the first, so they must run
// around the edge; a crosswise order gives a bow-tie shape.
void TOvCanvasTools::Panel(const xy_type& p0, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                           TColor panel_color) {
  if (!Canvas) return;
  QPolygonF polygon;
  for (const xy_type& p : {p0, p1, p2, p3}) polygon << QPointF(x_local(p.x), y_local(p.y));
  Canvas->setBrush(To_QColor(panel_color));
  Canvas->setPen(QPen(Qt::black));
  Canvas->drawPolygon(polygon);
}

void TOvCanvasTools::Text(TColor tcolor, double x, double y, double angle, const std::string& st) {
  if (!Canvas) return;
  // Saving and restoring undoes the shift, the rotation and the pen, so later drawing is
  // unaffected. The shift comes before the rotation so that the text turns about its own anchor.
  Canvas->save();
  Canvas->translate(x_local(x), y_local(y));
  // A positive angle turns clockwise on the screen.
  Canvas->rotate(angle);
  Canvas->setPen(To_QColor(tcolor));
  // Qt places text by its baseline; moving down by the ascent puts the top left corner of the text
  // at the anchor.
  Canvas->drawText(QPointF(0, QFontMetrics(Canvas->font()).ascent()), QString::fromStdString(st));
  Canvas->restore();
}

// From 0 to 10 with a spacing of 4 the lines lie at 0, 4 and 8: the upper end gets one only when a
// step falls on it. The line at y_min is drawn even if the spacing is 0.
void TOvCanvasTools::Horizontals(bool enabled, const LType& line_type, double x_min, double x_max, double y_min,
                                 double y_max, double y_spacing) {
  const LType& used = enabled ? line_type : disabled_ltype;
  each_step(y_min, y_max, y_spacing, [&](double y) { Line(used, x_min, y, x_max, y); });
}

// Steps along x by the same rules as Horizontals does along y.
void TOvCanvasTools::Verticals(bool enabled, const LType& line_type, double x_min, double x_max, double y_min,
                               double y_max, double x_spacing) {
  const LType& used = enabled ? line_type : disabled_ltype;
  each_step(x_min, x_max, x_spacing, [&](double x) { Line(used, x, y_min, x, y_max); });
}

// A tick across the axis at `at` (x of a vertical axis, y of a horizontal
// one) and `position` along it. The inside of the west and south axes lies
// towards larger coordinates, that of the east and north axes towards
// smaller ones.
void TOvCanvasTools::tick(TSide side, const LType& line_type, double at, double position, double length,
                          ticks tick_style) {
  // For a length of 2, a west axis at 0 has inside ticks from 0 to 2, outside ticks from -2 to 0
  // and both from -2 to 2. An east axis at 10 has inside ticks from 10 to 8.
  const double inward = side == TSide::West || side == TSide::South ? length : -length;
  double from = at, to = at;
  if (tick_style == ticks_inside || tick_style == ticks_both) to = at + inward;
  if (tick_style == ticks_outside || tick_style == ticks_both) from = at - inward;
  if (side == TSide::West || side == TSide::East)
    Line(line_type, from, position, to, position);
  else
    Line(line_type, position, from, position, to);
}

// Shared by the four public axis methods. `at` is the fixed coordinate, x for west and east and y
// for south and north, while `from` and `to` run along the axis. Switching off the axis also turns
// its ticks silver and dotted; switching off the labels only turns them silver.
void TOvCanvasTools::axis(TSide side, bool include_axis, const LType& axis_ltype, double minor_tick_width,
                          double major_tick_width, double at, double from, double to, double minor_spacing,
                          double major_spacing, ticks tick_style, bool include_labels, TColor label_color) {
  const LType& used = include_axis ? axis_ltype : disabled_ltype;
  const bool vertical = side == TSide::West || side == TSide::East;
  if (vertical)
    Line(used, at, from, at, to);
  else
    Line(used, from, at, to, at);
  if (tick_style != ticks_none) {
    each_step(from, to, minor_spacing,
              [&](double position) { tick(side, used, at, position, minor_tick_width, tick_style); });
    // Major ticks follow the minor ones, so where both fall on one position the major tick is
    // drawn on top.
    each_step(from, to, major_spacing,
              [&](double position) { tick(side, used, at, position, major_tick_width, tick_style); });
  }
  // Line checks Canvas itself, but the font metrics below read from it directly.
  if (!Canvas) return;
  const bool outward = tick_style == ticks_outside || tick_style == ticks_both;
  const double outward_sign = side == TSide::West || side == TSide::South ? -1 : 1;
  // Labels start from the outer end of the major ticks only if ticks point outwards. With outside
  // ticks of width 2, a west axis at 0 anchors at -2 and a north axis at 10 anchors at 12.
  const double anchor = outward ? at + outward_sign * major_tick_width : at;
  const TColor color = include_labels ? label_color : silver;
  const QFontMetrics metrics(Canvas->font());
  // Starts and stops one major step inside the ends, so the corners where axes meet stay free: 0
  // to 10 by 2 labels 2, 4, 6 and 8.
  each_step(from + major_spacing, to - major_spacing, major_spacing, [&](double position) {
    // The label is ten times the position as a whole number, so position 2.5 reads "25".
    const std::string label = std::to_string(rounded(10 * position));
    const double w = metrics.horizontalAdvance(QString::fromStdString(label));
    const double h = metrics.height();
    // West labels read upwards and east labels downwards, so the half-width shift that centres
    // them has opposite signs.
    switch (side) {
      case TSide::West:
        Text(color, anchor - 1.3 * h, position - 0.5 * w, -90, label);
        break;
      case TSide::East:
        Text(color, anchor + 1.2 * h, position + 0.5 * w, 90, label);
        break;
      case TSide::South:
        Text(color, position - 0.5 * w, anchor - 0.1 * h, 0, label);
        break;
      case TSide::North:
        Text(color, position - 0.5 * w, anchor + 1.1 * h, 0, label);
        break;
    }
  });
}

// For the vertical axes the fixed coordinate is x, and the range and spacings run along y.
void TOvCanvasTools::West_Axis(bool include_axis, const LType& axis_ltype, double minor_tick_width,
                               double major_tick_width, double x, double y_min, double y_max, double minor_spacing,
                               double major_spacing, ticks tick_style, bool include_labels, TColor label_color) {
  axis(TSide::West, include_axis, axis_ltype, minor_tick_width, major_tick_width, x, y_min, y_max, minor_spacing,
       major_spacing, tick_style, include_labels, label_color);
}

void TOvCanvasTools::East_Axis(bool include_axis, const LType& axis_ltype, double minor_tick_width,
                               double major_tick_width, double x, double y_min, double y_max, double minor_spacing,
                               double major_spacing, ticks tick_style, bool include_labels, TColor label_color) {
  axis(TSide::East, include_axis, axis_ltype, minor_tick_width, major_tick_width, x, y_min, y_max, minor_spacing,
       major_spacing, tick_style, include_labels, label_color);
}

// For the horizontal axes the fixed coordinate is y, and the range and spacings run along x.
void TOvCanvasTools::South_Axis(bool include_axis, const LType& axis_ltype, double minor_tick_width,
                                double major_tick_width, double y, double x_min, double x_max, double minor_spacing,
                                double major_spacing, ticks tick_style, bool include_labels, TColor label_color) {
  axis(TSide::South, include_axis, axis_ltype, minor_tick_width, major_tick_width, y, x_min, x_max, minor_spacing,
       major_spacing, tick_style, include_labels, label_color);
}

void TOvCanvasTools::North_Axis(bool include_axis, const LType& axis_ltype, double minor_tick_width,
                                double major_tick_width, double y, double x_min, double x_max, double minor_spacing,
                                double major_spacing, ticks tick_style, bool include_labels, TColor label_color) {
  axis(TSide::North, include_axis, axis_ltype, minor_tick_width, major_tick_width, y, x_min, x_max, minor_spacing,
       major_spacing, tick_style, include_labels, label_color);
}

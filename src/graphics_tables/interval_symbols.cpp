/*
 * Draws small numbered figures, optionally framed, into a rectangle of a canvas.
 * Draw_Interval_Symbol paints the background, wraps the canvas in a TIntervalSpace and passes that
 * to Draw_Figure, which picks the shapes by number. The shapes are given in coordinates that start
 * at the bottom left pixel with t going up, and the space turns them into canvas pixels and sets
 * pen and brush before each drawing call.
 */
#include "graphics_tables/interval_symbols.h"

#include <vector>

#include "graphics_tables/canvas.h"

namespace {

// Points of the figure space (x to the right, t upward) on the canvas.
class TIntervalSpace {
 public:
  TIntervalSpace(TOvCanvas& canvas, const TRect& rect, TColor color)
      : m_canvas(canvas), m_left(rect.Left), m_last_row(rect.Bottom - 1), m_color(color) {
    // w and h are distances from the first pixel to the last, not counts: a rectangle 20 pixels
    // wide gives w = 19. That way (w, h) is the top right pixel, still inside the excluded Right
    // edge.
    w = rect.Right - 1 - rect.Left;
    h = rect.Bottom - 1 - rect.Top;
  }

  std::int32_t w = 0;
  std::int32_t h = 0;

  // Fractions as whole-number divisions: part(2, 5, w) is 2 x (w div 5).
  static std::int32_t part(std::int32_t numerator, std::int32_t denominator, std::int32_t length) {
    // Dividing first keeps the steps equal: with w = 19, parts 1 to 4 of 5 are 3, 6, 9 and 12, and
    // the leftover pixels fall to the right or top.
    return numerator * (length / denominator);
  }

  void line(std::int32_t x1, std::int32_t t1, std::int32_t x2, std::int32_t t2) {
    m_canvas.Pen = {m_color, 1, psSolid};
    m_canvas.Line(at(x1, t1).X, at(x1, t1).Y, at(x2, t2).X, at(x2, t2).Y);
  }
  void lines(std::initializer_list<TPoint> points) {
    m_canvas.Pen = {m_color, 1, psSolid};
    std::vector<TPoint> pixels;
    for (const TPoint& p : points) pixels.push_back(at(p.X, p.Y));
    m_canvas.Polyline(pixels);
  }
  void filled(std::initializer_list<TPoint> points, bool fill = true) {
    m_canvas.Pen = {m_color, 1, psSolid};
    // With bsClear the interior stays as it was and just the pen outline shows.
    m_canvas.Brush = {m_color, fill ? bsSolid : bsClear};
    std::vector<TPoint> pixels;
    for (const TPoint& p : points) pixels.push_back(at(p.X, p.Y));
    m_canvas.Polygon(pixels);
  }
  // The filled rectangle x1..x2, t1..t2.
  void box(std::int32_t x1, std::int32_t x2, std::int32_t t1, std::int32_t t2) {
    // The pen outlines the box as well, so column x2 and row t2 are included and boxes given a
    // common edge overlap on it.
    filled({{x1, t1}, {x2, t1}, {x2, t2}, {x1, t2}});
  }

 private:
  TPoint at(std::int32_t x, std::int32_t t) const { return {m_left + x, m_last_row - t}; }

  TOvCanvas& m_canvas;
  std::int32_t m_left;
  std::int32_t m_last_row;
  TColor m_color;
};

void Draw_Figure(TIntervalSpace& s, std::int32_t number) {
  const std::int32_t w = s.w, h = s.h;
  const std::int32_t w2 = w / 2, h2 = h / 2;
  auto wp = [w](std::int32_t n, std::int32_t d) { return TIntervalSpace::part(n, d, w); };
  auto hp = [h](std::int32_t n, std::int32_t d) { return TIntervalSpace::part(n, d, h); };
  switch (number) {
    case 1: s.filled({{0, h}, {w, h}, {w, 0}}); break;
    case 2: s.filled({{0, 0}, {0, h}, {w, 0}}); break;
    case 3: s.filled({{0, 0}, {0, h}, {w, h}}); break;
    case 4: s.filled({{0, 0}, {w, h}, {w, 0}}); break;
    case 5: s.box(0, w, h2, h); break;
    case 6: s.box(0, w, 0, h2); break;
    case 7: s.line(0, 0, w, h); break;
    case 8: s.line(0, h, w, 0); break;
    case 9:
      s.line(0, 0, w, h);
      s.line(0, h, w, 0);
      break;
    case 10:
      s.filled({{0, 0}, {w2, h2}, {w, 0}});
      s.filled({{0, h}, {w2, h2}, {w, h}});
      break;
    case 11:
      s.filled({{0, 0}, {w2, h2}, {0, h}});
      s.filled({{w, 0}, {w2, h2}, {w, h}});
      break;
    case 12: s.box(w2, w, 0, h); break;
    case 13: s.box(0, w2, 0, h); break;
    case 14: s.box(wp(1, 3), wp(2, 3), 0, h); break;
    case 15: s.box(0, w, hp(1, 3), hp(2, 3)); break;
    case 16:
      s.box(wp(1, 5), wp(2, 5), 0, h);
      s.box(wp(3, 5), wp(4, 5), 0, h);
      break;
    case 17:
      s.box(0, w, hp(1, 5), hp(2, 5));
      s.box(0, w, hp(3, 5), hp(4, 5));
      break;
    case 18: s.box(0, w, 0, h); break;
    case 19: s.lines({{0, 0}, {w2, h2}, {0, h}}); break;
    case 20: s.lines({{0, h}, {w2, h2}, {w, h}}); break;
    case 21: s.lines({{w, 0}, {w2, h2}, {w, h}}); break;
    case 22: s.lines({{0, 0}, {w2, h2}, {w, 0}}); break;
    case 23: s.filled({{0, h}, {w2, 0}, {w, h}}, false); break;
    case 24: s.filled({{0, h}, {w2, 0}, {w, h}}); break;
    case 25:
      // Some figures build on others, so a change to 23 also alters 26 and 27, a change to 24
      // alters 25, and a change to 29 alters 30.
      Draw_Figure(s, 24);
      s.line(0, 0, w, 0);
      break;
    case 26:
      Draw_Figure(s, 23);
      s.line(0, 0, w, 0);
      break;
    case 27:
      Draw_Figure(s, 26);
      // At half height the sides of the outlined triangle are a quarter of the width in from each
      // edge, so this fills its lower half: with w = h = 20 the corners are (5, 10), (10, 0) and
      // (15, 10).
      s.filled({{wp(1, 4), h2}, {w2, 0}, {wp(3, 4), h2}});
      break;
    case 28:
      s.box(wp(1, 5), wp(4, 5), hp(1, 5), hp(4, 5));
      // The four lines run from the outer corners inwards because a line leaves out its last
      // point: here that point is a corner of the box, which is already drawn. Reversed, the outer
      // corner pixels would be missing.
      s.line(0, 0, wp(1, 5), hp(1, 5));
      s.line(0, h, wp(1, 5), hp(4, 5));
      s.line(w, h, wp(4, 5), hp(4, 5));
      s.line(w, 0, wp(4, 5), hp(1, 5));
      break;
    case 29:
      s.box(0, wp(1, 5), 0, h);
      s.box(wp(4, 5), w, 0, h);
      break;
    case 30:
      Draw_Figure(s, 29);
      s.box(wp(1, 5), wp(4, 5), 0, hp(1, 5));
      s.box(wp(1, 5), wp(4, 5), hp(4, 5), h);
      break;
    default: break;
  }
}

}  // namespace

void Draw_Interval_Symbol(TOvCanvas& canvas, const TRect& rect, std::int32_t number, bool border, TColor foreground,
                          TColor background) {
  canvas.Brush = {background, bsSolid};
  canvas.FillRect(rect);
  TIntervalSpace space(canvas, rect, foreground);
  if (border) {
    const std::int32_t w = space.w, h = space.h;
    // Polyline does not close a shape by itself, so the first corner is repeated at the end.
    space.lines({{0, h}, {w, h}, {w, 0}, {0, 0}, {0, h}});
  }
  // A number outside 1 to 30 adds nothing to the background and border. The canvas keeps the pen
  // and brush of the last drawing step, so a caller that needs its own must set them again.
  Draw_Figure(space, number);
}

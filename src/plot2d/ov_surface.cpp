/*
 * Reduces drawing requests to the array overloads of plot_line and plot_triangle: single lines and
 * triangles are packed into small arrays, and a symbol is broken into single lines. A symbol
 * therefore passes from plot_symbol through both plot_line forms, with its coordinates still in
 * plot units. The two scaling functions convert screen pixel widths by the ratio of VDpi to the
 * screen's resolution.
 */
#include "plot2d/ov_surface.h"

#include <cmath>

#include "graphics_tables/canvas.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/symbol_object.h"

TOVSurface::TOVSurface(const std::string& Pattern_Name, const std::string& Symbol_Name,
                       std::shared_ptr<TTextMeasurer> Measurer)
    : TOVBaseSurface(Pattern_Name, Symbol_Name, std::move(Measurer)) {}

void TOVSurface::plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) {
  const xy_type points[2] = {XY1, XY2};
  plot_line(alayer, 2, points, style, 0);
}

void TOVSurface::plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3,
                               std::uint8_t opacity, TColor color, double) {
  const xy_type points[3] = {p1, p2, p3};
  plot_triangle(alayer, points, opacity, color);
}

std::int32_t TOVSurface::Scale_To_Device_DPI(std::int32_t n) const {
  const auto screen = static_cast<std::int32_t>(Screen_Pixels_Per_Inch());
  if (VDpi == screen) return n;
  return MulDiv(n, VDpi, screen);
}

float TOVSurface::Scale_To_Device_DPI_Real(std::int32_t n) const {
  // Keeps the fraction: 3 pixels at a VDpi of 600 with a 96 dpi screen give 18.75.
  const auto screen = static_cast<std::int32_t>(Screen_Pixels_Per_Inch());
  if (VDpi == screen) return static_cast<float>(n);
  return static_cast<float>(static_cast<double>(n) * VDpi / screen);
}

void TOVSurface::plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                             double HorzSize, double VertSize, double angle) {
  LType line = LineStyle;
  if (line.width == 0) line.width = 1;
  // Turns the counterclockwise angle into a bearing of the symbol's x axis: 0 becomes 90, and 90
  // becomes 360, which wraps to 0.
  double a = 450 - angle;
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  const std::int32_t c = Round_Half_Even(a);
  // An exaggeration of 0 is passed over, since the branches below divide by it.
  if (VertExag != 0 && std::fabs(VertExag - 1) > 1E-7) {
    // Rounding can lift 359.6 to 360, so the last range includes 360.
    if ((c >= 0 && c <= 30) || (c >= 150 && c <= 210) || (c >= 330 && c <= 360)) {
      HorzSize /= VertExag;
    } else if ((c >= 60 && c <= 120) || (c >= 240 && c <= 300)) {
      VertSize /= VertExag;
    } else {
      HorzSize *= 0.707;
      VertSize *= 0.707;
    }
  }
  Symbol_Object& symbols = sym();
  symbols.Load(Index);
  const symbol_type& symbol = symbols.symbol;
  const int segments = symbol.Segment_Count();
  if (segments == 0) {
    plot_line(alayer, Origin, Origin, line);
    return;
  }
  const double radians = angle * (M_PI / 180);
  const double cs = std::cos(radians), sn = std::sin(radians);
  auto place = [&](int sx, int sy) {
    // Segment coordinates are tenths of the size: sx 5 with HorzSize 2 lies 1 unit along the
    // symbol's x axis, which an angle of 90 turns into 1 unit along y.
    const double x = sx / 10.0 * HorzSize, y = sy / 10.0 * VertSize;
    return xy_type{Origin.x + x * cs - y * sn, Origin.y + x * sn + y * cs};
  };
  for (int k = 0; k < segments; ++k) {
    const TSymbolSegment& s = symbol.segment[static_cast<std::size_t>(k)];
    plot_line(alayer, place(s.x1, s.y1), place(s.x2, s.y2), line);
  }
}

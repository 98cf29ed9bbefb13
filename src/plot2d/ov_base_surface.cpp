/*
 * Supplies the default drawing operations of a surface, for devices to use or override.
 * Rectangles, quads and triangle lists are broken down into the virtual line, fill and triangle
 * calls, so a device that implements those can draw them too. plot_band_parts goes through
 * plot_band_triangles, and that through plot_triangle, so an override of a lower step also serves
 * the ones above it. GlobalToLocal likewise relies on the device's x_local and y_local.
 */
#include "plot2d/ov_base_surface.h"

#include <cmath>

#include "core/angles.h"
#include "core/value_lists.h"
#include "graphics_tables/symbol_object.h"
#include "plot2d/gprime.h"

std::int32_t Round_Half_Even(double value) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The negated tests below clamp values
  // outside the 32-bit range, and NaN fails the first one and becomes INT32_MIN, so the cast is
  // reached with a value it can hold.
  const double rounded = std::nearbyint(value);
  if (!(rounded > -2147483648.0)) return INT32_MIN;
  if (!(rounded < 2147483647.0)) return INT32_MAX;
  return static_cast<std::int32_t>(rounded);
}

xy_type Point_Along_Azimuth(const xy_type& from, double azimuth, double distance) {
  xy_type to;
  Move_Along_Azimuth(to.x, to.y, from.x, from.y, azimuth, distance);
  return to;
}

TOVBaseSurface::TOVBaseSurface(const std::string&, const std::string& Symbol_Name_,
                               std::shared_ptr<TTextMeasurer> Measurer)
    : Symbol_Name(Symbol_Name_), m_measurer(std::move(Measurer)) {
  Anti_Alias = Plot_Setting_Bool("SYS", "ANTI_ALIAS", true);
}

TOVBaseSurface::~TOVBaseSurface() = default;

Symbol_Object& TOVBaseSurface::sym() {
  // The table is opened at the first symbol, so a plot without symbols does not need one.
  if (!m_symbols) m_symbols = std::make_unique<Symbol_Object>(Symbol_Name);
  return *m_symbols;
}

void TOVBaseSurface::plot_colorcon_triangles(std::int64_t alayer, const TColorTriangles& Triangles,
                                             std::uint8_t Opacity, TColor TranspColor, const Rectangle_Type&) {
  for (const TTriangle& t : Triangles) {
    // Both colours are masked to 24 bits, so a difference in the high byte does not matter; -1 has
    // to be tested before masking, or it would match white.
    if (TranspColor != -1 && (t.color & 0xFFFFFF) == (TranspColor & 0xFFFFFF)) continue;
    plot_triangle(alayer, t.p1, t.p2, t.p3, Opacity, t.color, t.z);
  }
}

void TOVBaseSurface::plot_band_triangles(std::int64_t alayer, const TColorTriangles& fragments) {
  for (const TTriangle& fragment : fragments) plot_triangle(alayer, fragment.p1, fragment.p2, fragment.p3, 100, fragment.color, 0);
}

bool TOVBaseSurface::plot_band_fill(std::int64_t, const TBand_Fill_Source&) { return false; }

void TOVBaseSurface::plot_band_parts(std::int64_t alayer, const std::vector<TColorTriangles>& parts,
                                     std::size_t count) {
  for (std::size_t c = 0; c < count && c < parts.size(); ++c) plot_band_triangles(alayer, parts[c]);
}

namespace {

// (min x, min y), (min x, max y), (max x, max y), (max x, min y), (min x, min y).
std::array<xy_type, 5> Rectangle_Ring(const xy_type& p1, const xy_type& p2) {
  // The corners may come in any order; sorting them gives the same ring for either diagonal.
  const double x0 = std::min(p1.x, p2.x), x1 = std::max(p1.x, p2.x);
  const double y0 = std::min(p1.y, p2.y), y1 = std::max(p1.y, p2.y);
  return {xy_type{x0, y0}, xy_type{x0, y1}, xy_type{x1, y1}, xy_type{x1, y0}, xy_type{x0, y0}};
}

}  // namespace

void TOVBaseSurface::plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType& LineStyle) {
  const auto ring = Rectangle_Ring(p1, p2);
  plot_line(alayer, 5, ring.data(), LineStyle, 0);
}

void TOVBaseSurface::plot_rectangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const LType& LineStyle,
                                    TColor FillColor) {
  const auto ring = Rectangle_Ring(p1, p2);
  // The fill goes first so that it does not cover the inner half of the outline.
  plot_colorfill(alayer, 5, ring.data(), FillColor, 100);
  plot_line(alayer, 5, ring.data(), LineStyle, 0);
}

void TOVBaseSurface::plot_quad(std::int64_t alayer, const xy_type& p1, const xy_type& p2, std::uint8_t opacity,
                               TColor color) {
  const auto ring = Rectangle_Ring(p1, p2);
  plot_quad(alayer, ring.data(), opacity, color);
}

std::vector<TPoint> TOVBaseSurface::GlobalToLocal(const xy_type* Vertices, std::uint32_t& Count) {
  std::vector<TPoint> points;
  points.reserve(Count);
  for (std::uint32_t k = 0; k < Count; ++k) {
    const TPoint p{x_local(Vertices[k].x), y_local(Vertices[k].y)};
    // Neighbours alone are compared, so a closed ring keeps its equal first and last points. A
    // shape smaller than a pixel can shrink to one point, so callers must go by the updated Count.
    if (!points.empty() && points.back().X == p.X && points.back().Y == p.Y) continue;
    points.push_back(p);
  }
  Count = static_cast<std::uint32_t>(points.size());
  return points;
}

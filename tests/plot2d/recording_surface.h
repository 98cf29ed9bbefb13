/*
 * Stands in for a drawing surface in tests: the overridden drawing calls append a TCall to one
 * list instead of painting, so a test can compare what was drawn, where and in which order. Text
 * boxes are still computed by the base class, by default from the fixed font metrics, which makes
 * them exact on any machine. The list is not cleared here, so successive drawings on one surface
 * add up.
 */
#pragma once

#include <string>
#include <vector>

#include "graphics_tables/raster_image.h"
#include "plot2d/ov_surface.h"

namespace ov_test {

// Metrics of a made-up font, proportional to the height, so that text
// geometry can be checked exactly: ascent 0.9 h, descent 0.2 h (internal
// leading 0.1 h), external leading 0.05 h, every character 0.5 h wide.
class TFixedMeasurer : public TTextMeasurer {
 public:
  // For a height of 10 this gives ascent 9, descent 2, internal leading 1 and external leading
  // 0.5, whatever the font name and style.
  TFontMeasure Measure_Font(const std::string&, TFontStyles, std::int32_t h) override {
    return TFontMeasure{0.9 * h, 0.2 * h, 0.1 * h, 0.05 * h};
  }
  double Measure_Width(const std::string&, TFontStyles, std::int32_t h, const std::string& text) override {
    // Counts bytes, not characters: "Clay" at height 10 is 20 wide, but a letter that takes two
    // bytes in UTF-8 counts twice. Keep expected widths to ASCII text.
    return 0.5 * h * static_cast<double>(text.size());
  }
};

// A surface that writes down what it is asked to draw.
class TRecordingSurface : public TOVSurface {
 public:
  // The overrides fill this by position in braces, so the order of the fields is part of the
  // contract: a new field belongs at the end, with a default, or the existing entries shift.
  struct TCall {
    std::string op;
    std::vector<xy_type> points;
    std::string text;
    std::int32_t angle = 0;
    TColor color = 0;
    // Texts: size, alignments and style; fills: opacity in size.
    double size = 0;
    std::int32_t horz_align = 0;
    std::int32_t vert_align = 0;
    TFontStyles style = 0;
  };
  std::vector<TCall> calls;

  explicit TRecordingSurface(std::shared_ptr<TTextMeasurer> measurer = std::make_shared<TFixedMeasurer>(),
                             const std::string& symbol_file = "")
      : TOVSurface("", symbol_file, std::move(measurer)) {}

  // Returns copies in drawing order, matched on the exact op name; an unknown name gives an empty
  // list, not an error.
  std::vector<TCall> Of(const std::string& op) const {
    std::vector<TCall> found;
    for (const TCall& call : calls)
      if (call.op == op) found.push_back(call);
    return found;
  }

  // Keeps the centre and the fill colour only; a test can't check the radius or the outline
  // through this entry.
  void plot_circle(std::int64_t, const xy_type& origin, double, bool, TColor fill, bool, const LType&) override {
    calls.push_back({"circle", {origin}, "", 0, fill});
  }
  // The points are copied, so the entry stays valid after the caller's array is gone. The using
  // line that follows keeps the base class's other overloads callable, which this override would
  // otherwise hide.
  void plot_line(std::int64_t, std::uint32_t count, const xy_type* v, const LType& style, double) override {
    calls.push_back({"line", std::vector<xy_type>(v, v + count), "", 0, style.color});
  }
  using TOVSurface::plot_line;
  void plot_polygon(std::int64_t, std::int32_t count, const xy_type* v, const LType& style) override {
    calls.push_back({"polygon", std::vector<xy_type>(v, v + count), "", 0, style.color});
  }
  void plot_colorfill(std::int64_t, std::uint32_t count, const xy_type* v, TColor fill, std::int32_t) override {
    calls.push_back({"colorfill", std::vector<xy_type>(v, v + count), "", 0, fill});
  }
  void plot_patternfill(std::int64_t, std::uint32_t count, const xy_type* v, const pattern_rec& p,
                        const Rectangle_Type&) override {
    calls.push_back({"patternfill", std::vector<xy_type>(v, v + count), "", 0, p.Foreground});
  }
  // The text is the picture's size in pixels, "WxH".
  void plot_raster(std::int64_t, const xy_type* v, TOvGraphic& raster, bool, std::uint8_t opacity,
                   TColor transparent) override {
    calls.push_back({"raster", {v[0], v[1]}, std::to_string(raster.Width()) + "x" + std::to_string(raster.Height()), 0,
                     transparent, double(opacity)});
  }
  Rectangle_Type plot_text(std::int64_t, const std::string& text, const std::string& font, TFontStyles style,
                           const xy_type& origin, std::int32_t h, std::int32_t v, TColor color, double size,
                           std::int32_t angle, bool, TColor) override {
    calls.push_back({"text", {origin}, text, angle, color, size, h, v, style});
    // Callers get a real text box back, with the surface's vertical exaggeration applied, so
    // layout that depends on the returned rectangle works as it would when drawing.
    return get_ov_text_metrics(size, font, angle, h, v, text, origin, VertExag);
  }
  void plot_triangle(std::int64_t, const xy_type* v, std::uint8_t opacity, TColor color) override {
    calls.push_back({"triangle", {v[0], v[1], v[2]}, "", 0, color, double(opacity)});
  }
  using TOVSurface::plot_triangle;
  void plot_quad(std::int64_t, const xy_type* v, std::uint8_t opacity, TColor color) override {
    calls.push_back({"quad", {v[0], v[1], v[2], v[3]}, "", 0, color, double(opacity)});
  }
  using TOVSurface::plot_quad;
  // Symbols are drawn as their segments unless they are to be written down whole.
  bool record_symbols = false;
  void plot_symbol(std::int64_t layer, const xy_type& origin, const LType& line, std::int32_t index, double horz,
                   double vert, double angle) override {
    // The base version draws through the virtual calls of this class, so the symbol shows up as
    // its parts and no "symbol" entry is made. When recorded whole, the index is in text, the
    // horizontal size in size, and the angle loses its fraction: 12.7 becomes 12.
    if (!record_symbols) return TOVSurface::plot_symbol(layer, origin, line, index, horz, vert, angle);
    calls.push_back({"symbol", {origin}, std::to_string(index), static_cast<std::int32_t>(angle), line.color, horz});
  }
  void Draw_Rubber_Ellipse(const TRect& r) override {
    calls.push_back(
        {"ellipse", {xy_type{double(r.Left), double(r.Top)}, xy_type{double(r.Right), double(r.Bottom)}}, "", 0, 0});
  }
  void Draw_Rubber_Rect(const TRect& r) override {
    calls.push_back(
        {"rubber", {xy_type{double(r.Left), double(r.Top)}, xy_type{double(r.Right), double(r.Bottom)}}, "", 0, 0});
  }
};

}  // namespace ov_test

#pragma once

#include <cmath>
#include <cstdint>

#include "plot2d/ov_base_surface.h"

// A drawing surface on a page of device pixels: it maps plot units to
// device pixels, and keeps what the page needs (resolution, page size,
// scales, offsets, margins, the plot window, the vertical exaggeration).
// The drawing of the individual operations belongs to the kind of device:
// render/ draws them with QPainter on a screen, an image, a PDF or an SVG
// file; export surfaces of other modules write their own formats.
//
// Whoever draws sets CurrView, the scales, offsets and VertExag (and, for
// printing, the resolution and page size) before asking a plot to draw.
class TOVSurface : public TOVBaseSurface {
 public:
  TOVSurface(const std::string& Pattern_Name, const std::string& Symbol_Name, std::shared_ptr<TTextMeasurer> Measurer);

  std::int32_t HDpi = 96;
  std::int32_t VDpi = 96;
  // Plot units per inch on the page.
  double X_Scale = 100;
  double Y_Scale = 100;
  // Only the bottom margin (device pixels) enters the mapping.
  TRect Margin{0, 0, 0, 0};
  // Black-and-white output wish of the page editor; no operation here uses it.
  bool Monochrome = false;
  std::int32_t PageWidth = 0;
  std::int32_t PageHeight = 0;
  double VertExag = 1;
  bool LandScape = false;
  double horz_pattern_scaler = 1;
  double vert_pattern_scaler = 1;
  // Offset of the plot window from the page origin, inches.
  double horz_offset = 0;
  double vert_offset = 0;
  // X_Min and Y_Min map to the device origin; X_Max and Y_Max are the
  // visible extent for the surface's users.
  Rectangle_Type CurrView{};

  // x rounds up and y truncates, so that neighbouring plots meet on the
  // same pixels whatever their origin.
  std::int32_t Map_X(double x) const {
    return Clamp_Device(std::ceil(((x - CurrView.X_Min) / X_Scale + horz_offset) * HDpi));
  }
  std::int32_t Map_Y(double y) const {
    return Clamp_Device(PageHeight - Margin.Bottom - std::trunc(VDpi * ((y - CurrView.Y_Min) / Y_Scale + vert_offset)) -
                        1);
  }
  std::int32_t x_local(double x_global) override { return Map_X(x_global); }
  std::int32_t y_local(double y_global) override { return Map_Y(y_global); }

  void plot_line(std::int64_t alayer, const xy_type& XY1, const xy_type& XY2, const LType& style) override;
  using TOVBaseSurface::plot_line;
  void plot_triangle(std::int64_t alayer, const xy_type& p1, const xy_type& p2, const xy_type& p3, std::uint8_t opacity,
                     TColor color, double z) override;
  using TOVBaseSurface::plot_triangle;
  // The symbol's segments as lines: sizes corrected for the exaggeration by
  // the direction of the symbol's x axis, then rotated and placed.
  void plot_symbol(std::int64_t alayer, const xy_type& Origin, const LType& LineStyle, std::int32_t Index,
                   double HorzSize, double VertSize, double angle) override;

  // A width in screen pixels at this device's resolution.
  std::int32_t Scale_To_Device_DPI(std::int32_t n) const;
  float Scale_To_Device_DPI_Real(std::int32_t n) const;

  // Measuring never needs the canvas here (see TTextMeasurer); a canvas
  // surface may still swap in a small bitmap so that the page size and
  // resolution read during loading and saving are those of that bitmap.
  virtual void SwapInDummyDC() {}
  virtual void SwapOutDummyDC() {}

  // Screen feedback of the viewer: the snap marker, selection handles and
  // rubber bands, drawn so that drawing twice erases. Surfaces without a
  // screen draw none.
  virtual void DrawSnapPoint(const TPoint&) {}
  virtual void Draw_Handle_Mark(const TRect&, TColor, bool /*ellipse*/) {}
  virtual void Draw_Rubber_Rect(const TRect&) {}
  virtual void Draw_Rubber_Ellipse(const TRect&) {}
  virtual void Draw_Rubber_Line(const TPoint&, const TPoint&) {}

  // The device points of the first count vertices, repeats dropped, passed
  // to push(x, y) without a call through the surface per vertex.
  template <typename Push>
  std::uint32_t Map_Vertices(const xy_type* vertices, std::uint32_t count, Push&& push) const {
    std::uint32_t kept = 0;
    std::int32_t last_x = 0, last_y = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::int32_t x = Map_X(vertices[k].x), y = Map_Y(vertices[k].y);
      if (kept > 0 && x == last_x && y == last_y) continue;
      push(x, y);
      last_x = x;
      last_y = y;
      ++kept;
    }
    return kept;
  }

 private:
  // Far-off plot coordinates stay within what device coordinates can hold.
  static std::int32_t Clamp_Device(double value) {
    constexpr double limit = 1 << 30;
    if (!(value > -limit)) return -(1 << 30);
    if (!(value < limit)) return 1 << 30;
    return static_cast<std::int32_t>(value);
  }
};

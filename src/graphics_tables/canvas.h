#pragma once

#include <cstdint>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"

// The small drawing surface that pattern tiles, symbol previews and line-type
// previews are drawn on. It works in integer device pixels (y down) with a
// current pen and brush, the way the 2D output surfaces do, so that the same
// drawing code serves a widget, an image, a printer page or an export. The
// render/ folder gives the QPainter implementation.

// Brush styles by ordinal, as pattern files store them.
enum TBrushStyle : std::uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// Colours that the system's own look defines.
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clBtnFaceColor = 0xF0F0F0;
inline constexpr TColor clWindowColor = 0xFFFFFF;

struct TOvPen {
  TColor Color = clBlack;
  // 0 and 1 both draw one pixel wide.
  std::int32_t Width = 1;
  TPenStyle Style = psSolid;
};

struct TOvBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// A dashed, anti-aliased line of a given width in pixels (line previews).
struct TSmoothPen {
  TColor Color = clBlack;
  double Width = 1;
  // psSolid, psDash, psDot, psDashDot or psDashDotDot; dashes scale with the
  // width and have round caps.
  TPenStyle Style = psSolid;
};

class TOvCanvas {
 public:
  virtual ~TOvCanvas() = default;

  TOvPen Pen;
  TOvBrush Brush;

  // Lines through the points with the pen; the last point itself is not
  // drawn, so a line that never leaves its first point draws nothing.
  virtual void Polyline(const std::vector<TPoint>& points) = 0;
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) { Polyline({{x1, y1}, {x2, y2}}); }
  // Filled with the brush (alternate filling), outlined with the pen.
  virtual void Polygon(const std::vector<TPoint>& points) = 0;
  // The ellipse and rectangle of the box from (Left, Top) up to but not
  // including (Right, Bottom), filled with the brush and outlined with the pen.
  virtual void Ellipse(const TRect& box) = 0;
  virtual void Rectangle(const TRect& box) = 0;
  // Fills the box (Right and Bottom excluded) with the brush, no outline.
  virtual void FillRect(const TRect& box) = 0;
  virtual void SetPixel(std::int32_t x, std::int32_t y, TColor color) = 0;
  // An anti-aliased line from (x1, y1) to (x2, y2).
  virtual void SmoothLine(double x1, double y1, double x2, double y2, const TSmoothPen& pen) = 0;

  // Drawing is limited to the intersection of the current clip and the box.
  virtual void IntersectClipRect(const TRect& box) = 0;
  // Removes every clip.
  virtual void RemoveClip() = 0;

  virtual std::int32_t PixelsPerInchX() const = 0;
  virtual std::int32_t PixelsPerInchY() const = 0;
};

// Windows-style MulDiv: a * b / c in 64 bits, rounded half away from zero; -1
// when c is 0.
inline std::int32_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return -1;
  std::int64_t product = a * b;
  const bool negative = (product < 0) != (c < 0);
  if (product < 0) product = -product;
  if (c < 0) c = -c;
  const std::int64_t result = (product + c / 2) / c;
  return static_cast<std::int32_t>(negative ? -result : result);
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics_tables/canvas.h"

class TOvGraphic;

namespace page_editor {

// A font on a device: face, character height in device pixels, style bits
// (1 bold, 2 italic, 4 underline, 8 strike-out) and colour.
struct TPageFont {
  std::string Name;
  std::int32_t Height = 16;
  std::int32_t Style = 0;
  TColor Color = clBlack;
};

// The device a page is drawn on (the editor's surface, a printer band, an
// exported picture), with what the page objects need beyond the drawing of
// the graphics tables: inverted drawing for the rubber outlines of
// interactive editing, clipping to a polygon for pattern fills, and smooth
// wide outlines that keep their dash pattern. The render/ folder gives the
// QPainter implementation.
class TPageCanvas : public TOvCanvas {
 public:
  // While on, everything drawn inverts what is there (the source inverted
  // and combined by exclusive or), so drawing the same outline twice
  // erases it.
  virtual void SetNotXor(bool on) = 0;
  // Drawing is limited to the inside of the polygon (alternate filling)
  // until RemoveClip.
  virtual void ClipToPolygon(const std::vector<TPoint>& points) = 0;
  // An anti-aliased outline through the points (closed back to the first
  // when `closed`) with round dash caps.
  virtual void SmoothPolyline(const std::vector<TPoint>& points, bool closed, const TSmoothPen& pen) = 0;

  // Texts in the current font.
  virtual void SetFont(const TPageFont& font) = 0;
  // One line's width and height in pixels.
  virtual void TextSize(const std::string& text, double& width, double& height) = 0;
  // The bottom of the text word-wrapped in the box's width from its top.
  virtual std::int32_t WrappedTextBottom(const TRect& box, const std::string& text) = 0;
  // Word-wrapped in the box, aligned left (0), centred (1) or right (2),
  // on a transparent background.
  virtual void DrawWrappedText(const TRect& box, const std::string& text, std::int32_t horizontal) = 0;
  // One line at the point, aligned about it left, centre or right, by its
  // top or its baseline, turned counter-clockwise by the angle in degrees.
  virtual void DrawRotatedText(TPoint at, const std::string& text, std::int32_t horizontal, bool baseline,
                               double angle) = 0;

  // Pictures: unscaled with the top-left corner at the point, or the rows
  // from first_row on stretched onto the box; the picture's transparent
  // colour is left out when it is marked transparent.
  virtual void DrawGraphic(TPoint at, const TOvGraphic& graphic) = 0;
  virtual void StretchGraphic(const TRect& box, const TOvGraphic& graphic, std::int32_t first_row) = 0;
};

}  // namespace page_editor

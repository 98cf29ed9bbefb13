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

// A 2D plot file to be drawn onto a picture: the plot window's lower-left
// corner (plot units) at the picture's lower-left corner, the scales in plot
// units per inch at the resolution given, the picture's size in pixels.
struct TPagePlotRequest {
  std::string File;
  std::string PatternTable;
  std::string SymbolTable;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t HorzDPI = 96;
  std::int32_t VertDPI = 96;
  double XMin = 0;
  double YMin = 0;
  double XScale = 100;
  double YScale = 100;
  double VertExag = 1;
  // Inches from the picture's left and bottom edges to the window's corner.
  double HorzOffset = 0;
  double VertOffset = 0;
  bool Landscape = false;
  // Patterns take the fixed factors instead of following the plot's scale.
  bool ManualPatternScaling = false;
  double HorzPatternScaler = 1;
  double VertPatternScaler = 1;
  // Everything that is not white drawn black.
  bool Monochrome = false;
  // The plot is not of the current version: a placeholder instead.
  bool Placeholder = false;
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
  // Draws the plot onto a white picture of the request's size (made anew in
  // target). Raises EOvError when the plot cannot be read.
  virtual void RenderPlot(const TPagePlotRequest& request, TOvGraphic& target) = 0;
};

}  // namespace page_editor

#pragma once

#include <vector>

#include "graphics_tables/canvas.h"

namespace page_editor {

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
};

}  // namespace page_editor

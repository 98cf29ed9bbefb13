#pragma once

#include "plot2d/sc_base.h"

// The base of the axis-parallel box primitives (rectangle and coordinate
// grid): vertex 0 is the lower-left corner, vertex 1 the upper-right one.
// Clipping cuts the box to its overlap with the clipping rectangle.
class TSCRectBase : public TSCBase {
 public:
  bool Clip(TClipOrv& Clipper) override;

 protected:
  explicit TSCRectBase(TSCKind kind) : TSCBase(kind) {}
};

// The end of a corner drag of a box whose first corner is the lower-left
// and second the upper-right one; the increments are plot units, start
// minus end. Handles 0 and 3 move the left side, 1 and 2 the right side,
// 0 and 1 the top, 2 and 3 the bottom.
void Drag_Box_Corner(xy_type& lower_left, xy_type& upper_right, double x_incr, double y_incr, std::int32_t handle);

/*
 * Cuts a box to the clipping rectangle and moves its sides at the end of a corner drag.
 */
#include "plot2d/sc_rect_base.h"

#include "plot2d/clip_orv.h"

bool TSCRectBase::Clip(TClipOrv& Clipper) {
  if (!TSCBase::Clip(Clipper)) return false;
  Rectangle_Type r{};
  if (!Clipper.UnionClipRect(fBounds.X_Min, fBounds.Y_Min, fBounds.X_Max, fBounds.Y_Max, r.X_Min, r.Y_Min, r.X_Max,
                             r.Y_Max))
    return false;
  const xy_type corners[2] = {r.LeftBottom, r.RightTop};
  Assign_Vertices(corners, 2);
  fBounds = r;
  return true;
}

// Subtracting start minus end adds the movement: handle 1 dragged from x 10 to 15 gives x_incr -5,
// so upper_right.x grows by 5.
void Drag_Box_Corner(xy_type& lower_left, xy_type& upper_right, double x_incr, double y_incr, std::int32_t handle) {
  if (handle == 0 || handle == 3) lower_left.x -= x_incr;
  if (handle == 1 || handle == 2) upper_right.x -= x_incr;
  if (handle == 0 || handle == 1) upper_right.y -= y_incr;
  if (handle == 2 || handle == 3) lower_left.y -= y_incr;
}

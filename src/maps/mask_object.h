#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

// The rectangles that symbols, labels and other items already occupy on a
// map, so that a new label can be moved around its anchor until it lands on
// free ground. The list only grows: a map builder makes one before it draws,
// records symbols with Add_Mask, places labels with Find_Position and frees
// it when the map is done.
class Mask_Object_Type {
 public:
  Mask_Object_Type() = default;

  // The recorded rectangles in recording order, each normalised.
  const std::vector<Rectangle_Type>& Masks() const { return stream; }
  std::int32_t total_masks = 0;
  // The last rectangle written or read.
  Rectangle_Type mask{};
  // How far the search radius grows after each full turn; callers set it to
  // suit the map's scale. Zero or less grows by the rectangle's own half
  // size instead, so that a search always ends.
  double radius_increment = 0.01;
  // How far from its anchor a rectangle may be moved; 0 sets no limit.
  double maximum_radius = 0;

  // Records the rectangle, swapping x or y bounds given the wrong way round.
  void Add_Mask(const Rectangle_Type& rectangle);
  // True when the rectangle collides with a recorded one. Bounds are
  // inclusive, so touching along an edge collides; two rectangles crossing
  // like a plus sign, neither holding a corner or the centre of the other,
  // do not.
  bool overlap(const Rectangle_Type& rectangle);
  // Turns rect about the anchor in 15-degree steps, starting where it is,
  // and after each full turn moves it outwards by radius_increment, until
  // it collides with nothing; then records it and answers true. False when
  // the operation is cancelled or the search would go beyond
  // maximum_radius (the rectangle is then not recorded).
  bool Find_Position(double x_origin, double y_origin, Rectangle_Type& rect);
  // Keeps every rectangle placed from now on inside the frame: the ground
  // around it is recorded as occupied, and a search ends unplaced beyond the
  // frame's diagonal, where no place inside is left to find.
  void Keep_Inside(const Rectangle_Type& frame);

 private:
  std::vector<Rectangle_Type> stream;
};

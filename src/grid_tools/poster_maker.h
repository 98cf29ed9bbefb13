#pragma once

#include <cstdint>
#include <memory>

class S2D_Object;

// Finished 2D plots ("panels") laid out on one poster document, row by row
// from the top left, a fixed number of panels per row. A panel keeps its
// size and is only moved; a new row starts below the lowest panel placed so
// far, so panels of unequal height never overlap. The gap between panels is
// a twentieth of the first panel's diagonal, for the whole poster.
class TPosterMaker {
 public:
  // The poster stays the caller's. Panels per row of 0 (or more than the
  // panels added) put every panel in one row.
  TPosterMaker(S2D_Object& User_S2D, std::int32_t User_Max_Cols);

  // Places the panel and merges it into the poster (layers matched by
  // name); the panel is used up. A panel without extent cannot be moved
  // (the rescaling says so) and is merged where it lies.
  void Add(std::unique_ptr<S2D_Object> Appendage);

  double X_Min = 0, X_Max = 0, Y_Min = 0, Y_Max = 0;
  std::int32_t Counter = 0, Col_Counter = 0;
  double Margin = 0;

 private:
  S2D_Object& S2D;
  std::int32_t Max_Cols = 0;
};

/*
 * Places each panel with its top left corner at (X_Min, Y_Max), merges it into the poster, then
 * moves that corner right or down to the next row.
 */
#include "grid_tools/poster_maker.h"

#include <algorithm>

#include "modeling/plot/plot_rescaling.h"
#include "plot2d/plot_extents.h"
#include "plot2d/s2d_object.h"

TPosterMaker::TPosterMaker(S2D_Object& User_S2D, std::int32_t User_Max_Cols) : S2D(User_S2D), Max_Cols(User_Max_Cols) {}

void TPosterMaker::Add(std::unique_ptr<S2D_Object> Appendage) {
  if (!Appendage) return;
  Rectangle_Type extents{};
  double width = 0, diagonal = 0, height = 0;
  Get_Plot_Extents_And_Size(*Appendage, extents, width, diagonal, height);
  if (Counter == 0) Margin = 0.05 * diagonal;
  const double left = X_Min, top = Y_Max, right = X_Min + width, bottom = Y_Max - height;
  X_Max = std::max(X_Max, right);
  Y_Min = std::min(Y_Min, bottom);
  Rectangle_Type target{};
  target.X_Min = left;
  target.Y_Min = bottom;
  target.X_Max = right;
  target.Y_Max = top;
  Rescale_2D_Plot(*Appendage, false, target, 0, 0, 0, 0);
  S2D.Append(*Appendage);
  Appendage.reset();
  ++Counter;
  ++Col_Counter;
  // With rows of two and panels 3 wide and 4 high, Margin is 0.25, the second panel starts at x
  // 3.25 and the third at (0, -4.25).
  if (Col_Counter == Max_Cols) {
    Col_Counter = 0;
    X_Min = 0;
    Y_Max = Y_Min - Margin;
  } else {
    X_Min = right + Margin;
  }
}

#pragma once

#include <cstdint>

class TSuperGrid;

// The regular lattice written into datasheet columns (section XY_SETUP).
struct TXY_Setup_Options {
  std::int32_t x_column = 2, y_column = 3, id_column = 4;
  double x_minimum = 0, x_maximum = 0, x_spacing = 0;
  double y_minimum = 0, y_maximum = 0, y_spacing = 0;
  // The first row written, numbered as the sheet numbers its data rows.
  std::int32_t row = 1;
  std::int32_t decimals = 2;
  // 1 to 16: which coordinate is swept outside, and how each sweep runs.
  std::int32_t order = 1;
};

// Rows are numbered as the sheet shows them (1 the first data row).

// Fills X, Y and ID (the row number) with the lattice's nodes in the chosen
// visiting order, row after row from `row`, growing the sheet by 10 rows
// whenever it runs out. Sweeps accumulate the spacing by repeated addition
// and a node that drifts beyond a bound is left out. An order outside 1 to
// 16 writes nothing; the sheet is marked modified either way. A spacing of
// zero or less would never end a sweep, and a first row below 1 would write
// over the titles: both are refused with an error box and false. A cancel through the progress window stops the lattice where
// it is (false).
bool XY_Setup(TSuperGrid& sheet, const TXY_Setup_Options& options);

// Evenly spaced points on the straight line between two end points, one per
// row from the first row to the last (section SHOTPOINTS).
class shotpoint_object {
 public:
  TSuperGrid* SuperGrid = nullptr;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int32_t x_column = 2, y_column = 3;
  std::int32_t first_row = 1, last_row = 2;
  std::int32_t decimals = 2;

  // The end points go into the first and the last row; the rows between
  // take the points at equal steps along the azimuth from the first end.
  // A last row not after the first gives no step: refused with an error
  // box and false, nothing written.
  bool Process();
};

/*
 * Fills datasheet columns with computed coordinates: the nodes of a rectangular lattice, or evenly
 * spaced points along a line. For the lattice, XY_Setup looks up the chosen order and nests two
 * sweeps, and the inner one passes each node to the writer, which owns the row counter. A false
 * answer from the writer travels back through both sweeps and ends the run. The line needs no
 * sweeps and writes straight to its given rows.
 */
#include "tools/analyses/xy_lattice.h"

#include <cmath>

#include "core/angles.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"

namespace {

// Holds references to the sheet and the options, so both must outlive it.
class TLattice_Writer {
 public:
  TLattice_Writer(TSuperGrid& sheet, const TXY_Setup_Options& o) : sheet_(sheet), o_(o), row_(o.row) {}

  // False once the user has cancelled.
  bool emit(double x, double y) {
    if (Zardoz_Cancelled) return false;
    // A node outside the bounds answers true without using a row, so the sweep goes on and the
    // written rows stay contiguous.
    if (x < o_.x_minimum || x > o_.x_maximum || y < o_.y_minimum || y > o_.y_maximum) return true;
    const std::int32_t grid_row = sheet_.Grid_Row_Of(row_);
    if (grid_row >= sheet_.RowCount()) sheet_.Set_RowCount(sheet_.RowCount() + 10);
    sheet_.Add(o_.x_column, grid_row, x, o_.decimals);
    sheet_.Add(o_.y_column, grid_row, y, o_.decimals);
    sheet_.Add(o_.id_column, grid_row, static_cast<std::int64_t>(row_));
    ++row_;
    if ((row_ & 1023) == 0) Zardoz_Progress(row_ - o_.row, expected_);
    return true;
  }

  // One sweep of a coordinate; visit(value) is called for each step and
  // the sweep stops when it answers false. Always makes its first step.
  template <class Visit>
  static bool sweep(double minimum, double maximum, double spacing, bool ascending, Visit visit) {
    // Each direction starts from its own bound, so the nodes differ when the range is no multiple
    // of the spacing: 0 to 10 by 4 gives 0, 4, 8 upwards but 10, 6, 2 downwards.
    if (ascending) {
      double v = minimum;
      do {
        if (!visit(v)) return false;
        v += spacing;
      } while (v <= maximum);
    } else {
      double v = maximum;
      do {
        if (!visit(v)) return false;
        v -= spacing;
      } while (v >= minimum);
    }
    return true;
  }

  double expected_ = 1;

 private:
  TSuperGrid& sheet_;
  const TXY_Setup_Options& o_;
  std::int32_t row_;
};

// The alternating kinds name the direction of the first inner sweep; XY_Setup reverses it after
// each one.
enum class TSweep { Ascending, Descending, Alternating_Up, Alternating_Down };

struct TOrder {
  bool x_outer;
  bool outer_ascending;
  TSweep inner;
};

// The outer coordinate, its direction and the inner sweep of each ORDER.
constexpr TOrder Orders[16] = {
    {true, true, TSweep::Ascending},          {false, true, TSweep::Ascending},
    {true, true, TSweep::Descending},         {false, false, TSweep::Ascending},
    {true, false, TSweep::Descending},        {false, false, TSweep::Descending},
    {true, false, TSweep::Ascending},         {false, true, TSweep::Descending},
    {true, true, TSweep::Alternating_Up},     {false, true, TSweep::Alternating_Up},
    {true, true, TSweep::Alternating_Down},   {false, false, TSweep::Alternating_Up},
    {true, false, TSweep::Alternating_Down},  {false, false, TSweep::Alternating_Down},
    {true, false, TSweep::Alternating_Up},    {false, true, TSweep::Alternating_Down},
};

}  // namespace

bool XY_Setup(TSuperGrid& sheet, const TXY_Setup_Options& o) {
  if (o.row < 1) {
    Zardoz_Error("The first row of the lattice must be 1 or more.");
    return false;
  }
  if (o.order >= 1 && o.order <= 16 && (!(o.x_spacing > 0) || !(o.y_spacing > 0))) {
    Zardoz_Error("The X and Y spacings of the lattice must be greater than 0.");
    return false;
  }
  bool completed = true;
  if (o.order >= 1 && o.order <= 16) {
    const TOrder& order = Orders[o.order - 1];
    TLattice_Writer writer(sheet, o);
    // Serves the progress display only: 0 to 10 by 4 counts floor(2.5) + 1 = 3 steps.
    writer.expected_ = (std::floor((o.x_maximum - o.x_minimum) / o.x_spacing) + 1) *
                       (std::floor((o.y_maximum - o.y_minimum) / o.y_spacing) + 1);
    bool inner_ascending = order.inner != TSweep::Descending && order.inner != TSweep::Alternating_Down;
    const bool alternate = order.inner == TSweep::Alternating_Up || order.inner == TSweep::Alternating_Down;
    const double outer_min = order.x_outer ? o.x_minimum : o.y_minimum;
    const double outer_max = order.x_outer ? o.x_maximum : o.y_maximum;
    const double outer_step = order.x_outer ? o.x_spacing : o.y_spacing;
    const double inner_min = order.x_outer ? o.y_minimum : o.x_minimum;
    const double inner_max = order.x_outer ? o.y_maximum : o.x_maximum;
    const double inner_step = order.x_outer ? o.y_spacing : o.x_spacing;
    completed = TLattice_Writer::sweep(outer_min, outer_max, outer_step, order.outer_ascending, [&](double outer) {
      const bool done = TLattice_Writer::sweep(inner_min, inner_max, inner_step, inner_ascending, [&](double inner) {
        return order.x_outer ? writer.emit(outer, inner) : writer.emit(inner, outer);
      });
      // The inner sweep reads this flag afresh on the next outer step, so order 9 runs Y upwards
      // at the first X and downwards at the second.
      if (alternate) inner_ascending = !inner_ascending;
      return done;
    });
  }
  // Set after a cancel too, since the rows written so far stay in the sheet.
  sheet.Set_Modified(true);
  return completed;
}

bool shotpoint_object::Process() {
  if (!SuperGrid) return false;
  if (first_row < 1 || last_row <= first_row) {
    Zardoz_Error("The end row of the shotpoints must lie after the start row, and the start row be 1 or more.");
    return false;
  }
  TSuperGrid& sheet = *SuperGrid;
  sheet.Add(x_column, sheet.Grid_Row_Of(first_row), x1, decimals);
  sheet.Add(y_column, sheet.Grid_Row_Of(first_row), y1, decimals);
  sheet.Add(x_column, sheet.Grid_Row_Of(last_row), x2, decimals);
  sheet.Add(y_column, sheet.Grid_Row_Of(last_row), y2, decimals);
  const double length = std::hypot(x2 - x1, y2 - y1);
  // The divisor is the number of gaps, not of points: rows 1 to 5 over a length of 100 give a step
  // of 25. The row check above keeps it from being zero.
  const double step = length / (last_row - first_row);
  const double azimuth = Azimuth_From_Delta(x2 - x1, y2 - y1);
  double distance = 0;
  std::int32_t row = first_row + 1;
  do {
    distance += step;
    double x = 0, y = 0;
    // Measured from the first end with a growing distance, so a point does not depend on the
    // coordinates of the row before.
    Move_Along_Azimuth(x, y, x1, y1, azimuth, distance);
    sheet.Add(x_column, sheet.Grid_Row_Of(row), x, decimals);
    sheet.Add(y_column, sheet.Grid_Row_Of(row), y, decimals);
    ++row;
  } while (row < last_row);
  sheet.Renew(false, true, 0, 0, true);
  return true;
}

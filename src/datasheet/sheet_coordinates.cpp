/*
 * Moves a point between coordinate kinds by a plain length factor within one system and through
 * Coordinate_Converter between systems. That converter is shared, so each call that reaches it
 * overwrites its settings and point. The caller's x and y change only on success.
 */
#include "datasheet/sheet_coordinates.h"

#include <cmath>

#include "coords/coordinate_converter.h"
#include "datasheet/super_grid.h"

namespace {

// Local, State Plane and UTM coordinates come in a feet and a metres kind
// each; within one system only the length unit differs.
int Projected_System(TOV_Units unit) {
  // Relies on the order of the enumeration: offsets 0 and 1 from XY_LCS_Feet give system 0,
  // offsets 2 and 3 system 1, and a unit outside the range gives -1.
  return unit >= XY_LCS_Feet && unit <= XY_UTM_Meters ? (unit - XY_LCS_Feet) / 2 : -1;
}

TOV_Units Length_Of(TOV_Units xy) { return (xy - XY_LCS_Feet) % 2 == 0 ? Linear_Feet : Linear_Meters; }

}  // namespace

bool Convert_Sheet_XY(const TSuperGrid& sheet, TOV_Units from, TOV_Units to, double& x, double& y) {
  if (from == to || from == Units_Undefined || to == Units_Undefined) return true;
  if (Projected_System(from) >= 0 && Projected_System(from) == Projected_System(to)) {
    const double factor = Convert_Unit_Value(Length_Of(from), Length_Of(to), 1.0);
    x *= factor;
    y *= factor;
    return true;
  }
  Coordinate_Converter.InDat = sheet.Unitz;
  // Must follow the copy of the sheet's settings, which would otherwise overwrite the requested
  // kind.
  Coordinate_Converter.InDat.XY_Units = from;
  Coordinate_Converter.OutDat = sheet.Unitz;
  Coordinate_Converter.OutDat.XY_Units = to;
  Coordinate_Converter.X = x;
  Coordinate_Converter.Y = y;
  if (!Coordinate_Converter.Process() || !std::isfinite(Coordinate_Converter.X) ||
      !std::isfinite(Coordinate_Converter.Y))
    return false;
  x = Coordinate_Converter.X;
  y = Coordinate_Converter.Y;
  return true;
}

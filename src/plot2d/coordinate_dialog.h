#pragma once

#include <cstdint>
#include <string>

#include "coords/units.h"
#include "core/records.h"

// The values the "Set the Diagram Type and Coordinate Units" dialog edits.
struct TCoordinateDialogValues {
  TSCDiagram diagram = scUnknown;
  TOV_Units xy_units = Units_Undefined;
  TOV_Units depth_units = Units_Undefined;
  std::int32_t datum = 22;
  std::int32_t utm_zone = 0;
  std::int32_t state_plane_zone = 0;
  xy_type local_reference{0, 0};
};

// The dialog itself belongs to the windows; they install it here. It
// returns true on OK with the values written back.
using TCoordinateSystemDialog = bool (*)(TCoordinateDialogValues& values, const std::string& summary);
void Set_Coordinate_System_Dialog_Face(TCoordinateSystemDialog dialog);

// Runs the installed dialog; without one, says that the dialog is not
// available yet and returns false.
bool Set_Coordinate_System_Dialog(TCoordinateDialogValues& values, const std::string& summary);

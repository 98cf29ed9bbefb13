#pragma once

#include "core/program_variables.h"
#include "modeling/block/solid_dimensions.h"

// The user's choice of how new block models are sized, as the commands that
// make a model read it: the densities only when the lattice is not the
// project's.
inline TSolid_Size_Options Read_Solid_Size_Options() {
  TSolid_Size_Options o;
  o.Hardwire_Dimensions = GetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", false);
  if (!o.Hardwire_Dimensions) {
    o.Horizontal_Density = GetVarInt("SOLID_RESOLUTION", "HORIZONTAL_DENSITY", 0);
    o.Vertical_Density = GetVarInt("SOLID_RESOLUTION", "VERTICAL_DENSITY", 0);
  }
  o.Confirm_Dimensions = GetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false);
  return o;
}

#pragma once

#include "core/program_variables.h"
#include "modeling/grid/grid_dimensions.h"

// The user's choice of how new grids are sized, as the commands that make a
// grid read it.
inline TGrid_Size_Options Read_Grid_Size_Options() {
  TGrid_Size_Options o;
  o.Ave_Min_Distance_Scaler = GetVarFloat("GRIDSIZE", "AVE_MIN_DISTANCE_SCALER", 0);
  o.Node_Density = GetVarInt("GRIDSIZE", "NODE_DENSITY", 0);
  o.Confirm_Dimensions = GetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false);
  o.Dimensioning_Method = GetVarInt("GRIDSIZE", "DIMENSIONING_METHOD", 0);
  o.Hardwire_Dimensions = GetVarBool("PROJECT", "HARDWIRE_DIMENSIONS", false);
  return o;
}

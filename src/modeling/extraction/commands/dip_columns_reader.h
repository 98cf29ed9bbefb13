/*
 * Gathers the stored column numbers, switches, fixed values and multipliers for planar
 * orientations into one record, so that its callers share the same variable names and the same
 * fallbacks. Nothing is checked here, and no setting depends on another.
 */
#pragma once

#include "core/program_variables.h"
#include "modeling/extraction/datasheet_shapes.h"

// The datasheet's orientation columns (section DIPS), as every command that
// reads planar orientations from the datasheet reads them.
inline TDip_Columns Read_Dip_Columns() {
  const char* s = "DIPS";
  TDip_Columns c;
  c.X_Column = GetVarInt(s, "X_COLUMN", 0);
  c.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  c.Z_Column = GetVarInt(s, "Z_COLUMN", 0);
  c.Direction_Column = GetVarInt(s, "DIRECTION_COLUMN", 0);
  c.Direction_Is_Strike = GetVarBool(s, "DIRECTION_IS_STRIKE", false);
  c.Declination_Correction = GetVarFloat(s, "DECLINATION_CORRECTION", 0);
  c.dip_column = GetVarInt(s, "DIP_COLUMN", 0);
  // The switch, the column and the fixed value are all read whichever way the switch is set.
  // Choosing between them is left to the code that receives the record.
  c.Fixed_Color = GetVarBool(s, "FIXED_COLOR", false);
  c.Color_Column = GetVarInt(s, "COLOR_COLUMN", 0);
  c.Color_Value = GetVarInt(s, "COLOR_VALUE", 0);
  c.Fixed_Radius = GetVarBool(s, "FIXED_RADII", false);
  c.Radius_Value = GetVarFloat(s, "RADIUS_VALUE", 0);
  c.Radius_Column = GetVarInt(s, "RADIUS_COLUMN", 0);
  c.Radius_Multiplier = GetVarFloat(s, "RADIUS_MULTIPLIER", 0);
  c.Fixed_Aperture = GetVarBool(s, "FIXED_APERTURE", false);
  c.Aperture_Value = GetVarFloat(s, "APERTURE_VALUE", 0);
  c.Aperture_Column = GetVarInt(s, "APERTURE_COLUMN", 0);
  c.Aperture_Multiplier = GetVarFloat(s, "APERTURE_MULTIPLIER", 0);
  return c;
}

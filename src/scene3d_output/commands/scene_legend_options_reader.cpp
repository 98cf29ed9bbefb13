#include "scene3d_output/commands/scene_legend_options_reader.h"

#include "coords/units.h"
#include "core/composite_options.h"
#include "core/program_variables.h"

s3d_model_legend_options Read_Model_Legend_Options() {
  const char* l = "LEGEND_3D";
  s3d_model_legend_options o;
  o.include = GetVarBool(l, "INCLUDE", false);
  o.legend_type = GetVarInt(l, "3D_LEGEND_TYPE", 0);
  o.font = GetVarFont3D(l, "FONT");
  o.auto_decimals = GetVarBool(l, "AUTO_DECIMALS", false);
  o.manual_decimals = GetVarInt(l, "MANUAL_DECIMALS", 0);
  o.interval_data = {GetVarInt(l, "IDATA_POSITION", 0), GetVarFloat(l, "IDATA_X_OFFSET", 0),
                     GetVarFloat(l, "IDATA_Y_OFFSET", 0)};
  o.point_data = {GetVarInt("PDATA_LEGEND", "POSITION", 0), GetVarFloat("PDATA_LEGEND", "X_OFFSET", 0),
                  GetVarFloat("PDATA_LEGEND", "Y_OFFSET", 0)};
  o.generic = {GetVarInt(l, "GENERIC_POSITION", 0), GetVarFloat(l, "GENERIC_X_OFFSET", 0),
               GetVarFloat(l, "GENERIC_Y_OFFSET", 0)};
  o.density_units = GetVarUnits("LITH_TABLE", "DENSITY_UNITS");
  return o;
}

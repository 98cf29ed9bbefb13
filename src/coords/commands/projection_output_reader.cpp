/*
 * Builds the target system for an export from the program variables of one section, choosing the
 * XY kind from the projection type and a feet-or-metres switch.
 */
#include "coords/commands/projection_output_reader.h"

#include "coords/datum_catalogue.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"

TProjectionOutput Read_Projection_Output(bool degrees_allowed, const std::string& undefined_message) {
  constexpr const char* section = "OV2D_PROJ";
  TProjectionOutput result;
  TUnitz& target = result.Units;
  const std::int32_t kind = GetVarInt(section, "PROJ_TYPE", 0);
  switch (kind) {
    case 0: target.XY_Units = GetVarBool(section, "UTM_METERS", true) ? XY_UTM_Meters : XY_UTM_Feet; break;
    case 1: target.XY_Units = GetVarBool(section, "SPC_METERS", false) ? XY_SPC_Meters : XY_SPC_Feet; break;
    case 3: target.XY_Units = GetVarBool(section, "LCS_METERS", false) ? XY_LCS_Meters : XY_LCS_Feet; break;
    // Degrees are accepted only when the caller allows them; otherwise type 2 ends like an unknown
    // type, with the caller's message.
    case 2:
      if (degrees_allowed) {
        target.XY_Units = XY_DD;
        break;
      }
      [[fallthrough]];
    default: throw EOvError(undefined_message);
  }
  target.Z_Units = GetVarInt(section, "ELEVATION_METERS", 1) != 0 ? Linear_Meters : Linear_Feet;
  result.Datum_Index = GetVarInt(section, "UTM_DATUM", 22);
  Datum_Record_By_Index(result.Datum_Index, target.Datum);
  // Zones and origin are read whatever the projection type; the XY kind decides which of them
  // count later.
  target.UTM_Zone = GetVarInt(section, "UTM_ZONE", 13);
  target.SPC_Zone = GetVarInt(section, "SPC_ZONE", 502);
  target.LCS_Lon = GetVarFloat(section, "LCS_LONG", 0);
  target.LCS_Lat = GetVarFloat(section, "LCS_LAT", 0);
  return result;
}

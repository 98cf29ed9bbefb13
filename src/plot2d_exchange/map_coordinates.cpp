#include "plot2d_exchange/map_coordinates.h"

#include "coords/datum_catalogue.h"
#include "core/errors/ov_error.h"
#include "core/program_variables.h"
#include "plot2d/gprime.h"
#include "plot2d/map_coord_converter.h"
#include "plot2d/sc_header7.h"

TUnitz Unitz_Of(const TCoordSys& system) {
  TUnitz units;
  units.XY_Units = system.FCoordUnits;
  units.Z_Units = system.FDepthUnits;
  units.LCS_Lon = system.FLocalReference.x;
  units.LCS_Lat = system.FLocalReference.y;
  Datum_Record_By_Index(system.FUTMDatum, units.Datum);
  units.SPC_Zone = system.FStatePlaneZone;
  units.UTM_Zone = system.FUTMZone;
  return units;
}

bool Is_Convertible_Map_Unit(TOV_Units units) {
  switch (units) {
    case XY_DD:
    case XY_LCS_Feet:
    case XY_LCS_Meters:
    case XY_SPC_Feet:
    case XY_SPC_Meters:
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      return true;
    default:
      return false;
  }
}

TMapProjectionTarget Read_Map_Projection_Target() {
  constexpr const char* section = "OV2D_PROJ";
  TMapProjectionTarget result;
  TUnitz& target = result.Units;
  switch (GetVarInt(section, "PROJ_TYPE", 0)) {
    case 0: target.XY_Units = GetVarBool(section, "UTM_METERS", true) ? XY_UTM_Meters : XY_UTM_Feet; break;
    case 1: target.XY_Units = GetVarBool(section, "SPC_METERS", false) ? XY_SPC_Meters : XY_SPC_Feet; break;
    case 2: target.XY_Units = XY_DD; break;
    case 3: target.XY_Units = GetVarBool(section, "LCS_METERS", true) ? XY_LCS_Meters : XY_LCS_Feet; break;
    default: throw EOvError("Undefined Project Type (Scenaro2D)");
  }
  target.Z_Units = GetVarBool(section, "ELEVATION_METERS", true) ? Linear_Meters : Linear_Feet;
  result.Datum_Index = GetVarInt(section, "UTM_DATUM", 22);
  Datum_Record_By_Index(result.Datum_Index, target.Datum);
  target.UTM_Zone = GetVarInt(section, "UTM_ZONE", 13);
  target.SPC_Zone = GetVarInt(section, "SPC_ZONE", 502);
  target.LCS_Lon = GetVarFloat(section, "LCS_LONG", 0);
  target.LCS_Lat = GetVarFloat(section, "LCS_LAT", 0);
  return result;
}

void Convert_Plot_Coordinates(TGPrime& plot, const TMapProjectionTarget& output) {
  const TUnitz& target = output.Units;
  TCoordSys& system = plot.Header().CoordinateSystem;
  TMapCoordConverter converter(Unitz_Of(system), target, plot.GetBounds());
  plot.ConvertCoords(converter);
  system.FCoordUnits = target.XY_Units;
  system.FDepthUnits = target.Z_Units;
  system.FUTMDatum = output.Datum_Index;
  system.FUTMZone = target.UTM_Zone;
  system.FStatePlaneZone = target.SPC_Zone;
  system.FLocalReference = {target.LCS_Lon, target.LCS_Lat};
  plot.Update_Header();
}

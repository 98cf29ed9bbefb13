/*
 * Translates between a plot header's coordinate system and the converter's units record, and uses
 * both to move a plot into another system. The header is rewritten to match the converted items.
 */
#include "plot2d_exchange/map_coordinates.h"

#include "coords/datum_catalogue.h"
#include "platform/errors/ov_error.h"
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

void Convert_Plot_Coordinates(TGPrime& plot, const TMapProjectionTarget& output) {
  const TUnitz& target = output.Units;
  TCoordSys& system = plot.Header().CoordinateSystem;
  // Built before the header changes: system refers to the plot's own header, so later the source
  // units would already be the target's.
  TMapCoordConverter converter(Unitz_Of(system), target, plot.GetBounds());
  plot.ConvertCoords(converter);
  system.FCoordUnits = target.XY_Units;
  system.FDepthUnits = target.Z_Units;
  // The header stores the datum as an index while the units hold the full record, so the index
  // comes from output.
  system.FUTMDatum = output.Datum_Index;
  system.FUTMZone = target.UTM_Zone;
  system.FStatePlaneZone = target.SPC_Zone;
  system.FLocalReference = {target.LCS_Lon, target.LCS_Lat};
  plot.Update_Header();
}

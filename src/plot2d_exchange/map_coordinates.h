#pragma once

#include <cstdint>
#include <string>

#include "coords/coordinate_converter.h"

class TCoordSys;
class TGPrime;

// The coordinate system of a plot as the converter takes it: XY and depth
// units, UTM datum and zone, State Plane zone, local origin.
TUnitz Unitz_Of(const TCoordSys& system);

// True when a map in these units can be converted: decimal degrees, or local,
// State Plane or UTM coordinates in feet or metres.
bool Is_Convertible_Map_Unit(TOV_Units units);

// The output system of the 2D viewer's map-coordinate conversion, from
// section OV2D_PROJ: PROJ_TYPE 0 UTM, 1 State Plane, 2 decimal degrees,
// 3 local (feet or metres by UTM_METERS, SPC_METERS, LCS_METERS), Z units by
// ELEVATION_METERS, with UTM_DATUM, UTM_ZONE, SPC_ZONE, LCS_LONG and
// LCS_LAT. Any other PROJ_TYPE raises "Undefined Project Type (Scenaro2D)".
struct TMapProjectionTarget {
  TUnitz Units;
  std::int32_t Datum_Index = 22;  // into the datum catalogue, as plots store it
};
TMapProjectionTarget Read_Map_Projection_Target();

// Converts every item of the plot from its coordinate system to the target
// and gives the plot the target's system; the extents are recomputed.
void Convert_Plot_Coordinates(TGPrime& plot, const TMapProjectionTarget& target);

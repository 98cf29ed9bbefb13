#pragma once

#include <cstdint>
#include <string>

#include "coords/coordinate_converter.h"

// The output system of the viewers' coordinate conversions, from section
// OV2D_PROJ: PROJ_TYPE 0 UTM, 1 State Plane, 2 decimal degrees (when the
// caller takes them), 3 local, each in feet or metres by UTM_METERS,
// SPC_METERS, LCS_METERS; Z units by ELEVATION_METERS (1 metres, 0 feet);
// UTM_DATUM, UTM_ZONE, SPC_ZONE, LCS_LONG and LCS_LAT. Any other PROJ_TYPE
// raises EOvError(undefined_message). Read by Read_Projection_Output
// (coords/ui).
struct TProjectionOutput {
  TUnitz Units;
  std::int32_t Datum_Index = 22;  // into the datum catalogue, as files store it
};

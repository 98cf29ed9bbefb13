#pragma once

#include <cstdint>
#include <string>

#include "coords/units.h"

// One datum of the datum catalogue. Files and settings store only the
// catalogue number; the catalogue fills in the rest when it is loaded.
struct TDatum_Rec {
  std::int32_t Index = 0;
  std::string Name;
};

// A coordinate system: the XY kind with what that kind needs (the local
// origin, the State Plane zone, the UTM datum and zone) and the unit of
// elevations.
struct TUnitz {
  TOV_Units XY_Units = Units_Undefined;
  double LCS_Lon = 0;
  double LCS_Lat = 0;
  TDatum_Rec Datum;
  std::int32_t SPC_Zone = 0;
  std::int32_t UTM_Zone = 0;
  TOV_Units Z_Units = Units_Undefined;
};

#pragma once

#include <cstdint>

#include "coords/units.h"
#include "core/records.h"
#include "plot2d/sc_flag.h"

class TOVReader;
class TOVWriter;

// The coordinate system a 2D plot's XY values are in: the kind and units of
// the coordinates, the units of depths and elevations, and the zone, datum
// or local origin that the kind needs.
class TCoordSys {
 public:
  std::int32_t FUTMZone = 0;
  std::int32_t FStatePlaneZone = 0;
  TOV_Units FDepthUnits = Units_Undefined;
  TOV_Units FCoordUnits = Units_Undefined;
  // Longitude and latitude of the local system's origin.
  xy_type FLocalReference{0, 0};
  // Index into the datum catalogue.
  std::int32_t FUTMDatum = 22;

  void Assign(const TCoordSys& OldCS) { *this = OldCS; }
  // scCoordSys (no value), the zone, datum and zone integers, the two units
  // blocks and the local origin.
  void Save(TOVWriter& Writer) const;
  // Reads up to the scStartObject or scLayer that follows (returned), or to
  // the end of the stream; unknown tags are passed over without a value.
  TSCFlag Load(TOVReader& Reader);
};

// A units block: the unit's identifier in UTF-16 with a closing zero
// character, in 48 bytes (zeros after it).
inline constexpr std::size_t Units_Block_Size = 48;

#pragma once

#include <cstdint>

struct TDatum_Rec;

// The Universal Transverse Mercator projection: the ellipsoidal transverse
// Mercator series of the U.S. Geological Survey on the datum's ellipsoid,
// scale 0.9996 on the central meridian, false easting 500000 m, false
// northing 10000000 m for southern points. Zones are 6 degrees wide, zone 1
// starting at 180 W; a negative zone is the same zone in the southern
// hemisphere. The datum's offsets are a plain shift of the projected
// coordinates. Nothing is range-checked.

inline constexpr double UTM_Scale_Factor = 0.9996;
inline constexpr double UTM_False_Easting = 500000;
inline constexpr double UTM_False_Northing_South = 10000000;

// The signed zone of a point: the longitude brought into [-180, 180), then
// floor(longitude / 6) + 31; negative below the equator (0 counts as north).
// No special zones around Norway or Svalbard. A longitude that is not a
// finite number gives 0, no zone.
std::int32_t Lon_To_UTM_Zone(double latitude, double longitude);

// The central meridian of a zone in degrees.
inline double UTM_Central_Meridian(std::int32_t zone) { return (zone < 0 ? -zone : zone) * 6.0 - 183; }

// Longitude and latitude (degrees) to easting and northing, in metres or
// (feet) international feet. Zone 0 takes the zone of the point's own
// longitude; the hemisphere always comes from the point, not the zone's sign.
void UTM_Forward(const TDatum_Rec& datum, std::int32_t zone, bool feet, double longitude, double latitude,
                 double& easting, double& northing);
// Easting and northing (metres or feet) to longitude and latitude. The
// zone's sign says whether the false northing is to be removed.
void UTM_Inverse(const TDatum_Rec& datum, std::int32_t zone, bool feet, double easting, double northing,
                 double& longitude, double& latitude);

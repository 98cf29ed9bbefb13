#include "coords/utm_projection.h"

#include <cmath>

#include "coords/datum_catalogue.h"
#include "coords/units.h"

std::int32_t Lon_To_UTM_Zone(double latitude, double longitude) {
  // A longitude that is not a number has no zone; converting it to an
  // integer would be undefined.
  if (!std::isfinite(longitude)) return 0;
  // Into [-180, 180) by whole turns (an exact remainder, so that any finite
  // longitude ends at once).
  longitude = std::fmod(longitude + 180, 360);
  if (longitude < 0) longitude += 360;
  longitude -= 180;
  const auto zone = static_cast<std::int32_t>(std::floor(longitude / 6) + 31);
  return latitude < 0 ? -zone : zone;
}

void UTM_Forward(const TDatum_Rec& datum, std::int32_t zone, bool feet, double longitude, double latitude,
                 double& easting, double& northing) {
  // A longitude between 180 and 540 is brought back by one turn.
  const double lon = longitude + 180 - 360 * std::trunc((longitude + 180) / 360) - 180;
  // A southern zone (negative) always carries the false northing, also for a
  // point just north of the equator: the inverse of that zone takes it off
  // again, so a point at 0.0001 N in zone -34 comes back where it was instead
  // of 10 000 km south. A northern zone keeps it for southern points only.
  const bool southern_zone = zone < 0;
  if (zone == 0) zone = Lon_To_UTM_Zone(latitude, lon);
  zone = zone < 0 ? -zone : zone;
  // The central meridian is kept in double precision: rounding it to single
  // precision moves every point by centimetres to decimetres in easting.
  //
  // The distance from the central meridian is taken the short way round the
  // globe: a zone-60 point at 179 W, or one whose longitude is written 180
  // instead of -180, is 4 or 3 degrees east of 177 E, not 356 degrees west
  // of it (the series would give eastings of billions of metres there).
  const double from_central_meridian = std::remainder(lon - UTM_Central_Meridian(zone), 360.0);
  const double phi = latitude * M_PI / 180;

  const double a = datum.a, e2 = datum.f, ep2 = datum.h;
  const double e4 = e2 * e2, e6 = e4 * e2;
  const double sp = std::sin(phi), cp = std::cos(phi), tp = std::tan(phi);
  const double N = a / std::sqrt(1 - e2 * sp * sp);
  const double T = tp * tp;
  const double C = ep2 * cp * cp;
  const double A = cp * from_central_meridian * M_PI / 180;
  const double M = a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                        (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi) +
                        (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) - (35 * e6 / 3072) * std::sin(6 * phi));
  const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
  easting = UTM_Scale_Factor * N *
                (A + (1 - T + C) * A3 / 6 + (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A5 / 120) +
            UTM_False_Easting;
  northing = UTM_Scale_Factor *
             (M + N * tp *
                      (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
                       (61 - 58 * T + T * T + 600 * C - 330 * ep2) * A6 / 720));
  if (northing < 0 || southern_zone) northing += UTM_False_Northing_South;
  easting += datum.X_Offset;
  northing += datum.Y_Offset;
  if (feet) {
    easting *= Feet_Per_Meter;
    northing *= Feet_Per_Meter;
  }
}

void UTM_Inverse(const TDatum_Rec& datum, std::int32_t zone, bool feet, double easting, double northing,
                 double& longitude, double& latitude) {
  if (feet) {
    easting *= Meters_Per_Foot;
    northing *= Meters_Per_Foot;
  }
  easting -= datum.X_Offset;
  northing -= datum.Y_Offset;
  if (zone < 0) northing -= UTM_False_Northing_South;

  const double a = datum.a, e2 = datum.f, ep2 = datum.h;
  const double e4 = e2 * e2, e6 = e4 * e2;
  const double root = std::sqrt(1 - e2);
  const double e1 = (1 - root) / (1 + root);
  const double mu = (northing / UTM_Scale_Factor) / (a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
  const double phi1 = mu + (3 * e1 / 2 - 27 * e1 * e1 * e1 / 32) * std::sin(2 * mu) +
                      (21 * e1 * e1 / 16 - 55 * e1 * e1 * e1 * e1 / 32) * std::sin(4 * mu) +
                      (151 * e1 * e1 * e1 / 96) * std::sin(6 * mu);
  const double s1 = std::sin(phi1), c1 = std::cos(phi1), t1 = std::tan(phi1);
  const double C1 = ep2 * c1 * c1;
  const double T1 = t1 * t1;
  const double N1 = a / std::sqrt(1 - e2 * s1 * s1);
  const double R1 = a * (1 - e2) / std::pow(1 - e2 * s1 * s1, 1.5);
  const double D = (easting - UTM_False_Easting) / (N1 * UTM_Scale_Factor);
  const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
  const double phi = phi1 - (N1 * t1 / R1) *
                                (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                                 (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D6 / 720);
  longitude = UTM_Central_Meridian(zone) +
              (180 / M_PI) *
                  (D - (1 + 2 * T1 + C1) * D3 / 6 + (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D5 / 120) /
                  c1;
  // East of zone 60 or west of zone 1 the sum passes 180 degrees: the same
  // meridian is written within [-180, 180], as every other longitude is.
  longitude = std::remainder(longitude, 360.0);
  latitude = phi * 180 / M_PI;
}

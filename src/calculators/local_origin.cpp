/*
 * Finds the longitude and latitude of local (0, 0) by travelling back from the calibration point.
 */
#include "calculators/local_origin.h"

#include <cmath>

#include "core/angles.h"
#include "core/great_circle.h"

TLocalOrigin Local_Coordinate_Origin(double calibration_longitude, double calibration_latitude, double easting,
                                     double northing, bool feet) {
  constexpr double metres_per_foot = 0.3048;
  // Converted first, so that the distance comes out in metres: 1000 feet become 304.8.
  const double e = feet ? easting * metres_per_foot : easting;
  const double n = feet ? northing * metres_per_foot : northing;
  // From (300, 400) this heads south-west, for 500 metres.
  const double azimuth = Azimuth_Between_Points(e, n, 0, 0);
  const double distance = std::sqrt(e * e + n * n);
  TLocalOrigin origin;
  Great_Circle_Destination(origin.longitude, origin.latitude, calibration_longitude, calibration_latitude, azimuth,
                           distance);
  return origin;
}

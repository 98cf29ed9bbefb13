#pragma once

#include "core/angles.h"
#include "core/records.h"

// The point a distance from `from` along an azimuth (clockwise from north)
// and an inclination (degrees up).
inline xyz_type Moved_Along(const xyz_type& from, double azimuth, double inclination, double distance) {
  xyz_type to;
  Move_XYZ_Along_Direction(from, to, azimuth, inclination, distance);
  return to;
}

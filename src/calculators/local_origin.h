#pragma once

// The origin (0, 0) of a local coordinate system from one calibration point
// known both in longitude/latitude (decimal degrees) and in local easting
// and northing (feet when `feet`, else metres): the point reached from the
// calibration point by the distance sqrt(E^2 + N^2) in the direction from
// (E, N) towards (0, 0), on the destination sphere of the great-circle
// routines. A calibration point at local (0, 0) is the origin itself.
struct TLocalOrigin {
  double longitude = 0;
  double latitude = 0;
};

TLocalOrigin Local_Coordinate_Origin(double calibration_longitude, double calibration_latitude, double easting,
                                     double northing, bool feet);

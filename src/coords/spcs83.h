#pragma once

#include <array>
#include <cstdint>
#include <string>

// The State Plane Coordinate System of 1983 (NAD83): the table of zones and
// the forward and inverse computations of its three projections, transverse
// Mercator ("T"), Lambert conformal conic with two standard parallels ("L")
// and the oblique Mercator of Alaska zone 1 ("O"), following the procedures
// of the National Geodetic Survey for SPCS 83. Always metres on the GRS 80
// ellipsoid, whatever datum the caller has chosen; feet are the caller's.
//
// Angles in the table are degrees (written degrees + minutes / 60), longitudes
// positive west. The six constants of a row mean, by kind:
//   T: central meridian, false easting, latitude of origin, scale
//      denominator N (scale 1 - 1/N), false northing, 0
//   L: central meridian, false easting, false northing, southern and
//      northern standard parallels, latitude of origin
//   O: longitude of the centre, false easting, false northing, azimuth of
//      the central line (radians), latitude of the centre, scale denominator
// Rows of kind "N" carry no constants; a code-0 row names no zone.
class spcs83_object {
 public:
  static constexpr int Zone_Rows = 135;

  spcs83_object();

  const double pi;
  const double RAD;  // degrees per radian
  const double ER = 6378137.0;
  const double RF = 298.257222101;
  const double F;
  const double ESQ;

  std::array<char16_t, Zone_Rows + 1> ap{};
  std::array<std::int32_t, Zone_Rows + 1> izc{};
  std::array<std::array<double, 6>, Zone_Rows> spcc{};
  std::array<std::string, Zone_Rows + 1> zn{};

  // Longitude and latitude in degrees (east and north positive) to
  // easting and northing in metres. Raises EOvError "Improper state zone
  // code." for a code the table does not hold and "SPC Zone constants not
  // available." for a zone without constants; nothing else is tested.
  void lon_lat_to_spc(std::int32_t icode, double longitude, double latitude, double& easting, double& northing) const;
  void spc_to_lon_lat(std::int32_t icode, double east, double north, double& longitude, double& latitude) const;

  // The row of a zone code (0-based), or -1.
  int Row_Of_Zone(std::int32_t icode) const;

 private:
  struct TZoneConstants;
  TZoneConstants Zone_Constants(std::int32_t icode) const;
  double Isometric(double s) const;
};

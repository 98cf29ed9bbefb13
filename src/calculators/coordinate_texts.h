#pragma once

#include <string>

#include "coords/universal_coordinate.h"

// One point in every notation, as the single-point converter shows it. A
// kind the converter could not reach stays empty, never a made-up 0.
struct TCoordinate_Texts {
  std::string Longitude, Latitude;          // decimal degrees as converted
  std::string DDM_Longitude, DDM_Latitude;  // -105°30.0'W
  std::string DMS_Longitude, DMS_Latitude;  // -105°30'15.25"W
  std::string LCS_Feet_Easting, LCS_Feet_Northing, LCS_Meters_Easting, LCS_Meters_Northing;
  std::string SPC_Feet_Easting, SPC_Feet_Northing, SPC_Meters_Easting, SPC_Meters_Northing;
  std::string UTM_Feet_Easting, UTM_Feet_Northing, UTM_Meters_Easting, UTM_Meters_Northing;
  std::string PLS_Meridian, PLS_Range, PLS_Township, PLS_Section, PLS_Footage;
};

// Degrees and minutes, or degrees, minutes and seconds, with the sign in
// front and the hemisphere letter behind ("WE" or "SN"). A value between -1
// and 0 carries its sign in the minutes (or seconds); it is still shown
// with "-" in front and the western or southern letter.
std::string Degrees_Minutes_Text(int degrees, double minutes, const char* hemispheres);
std::string Degrees_Minutes_Seconds_Text(int degrees, int minutes, double seconds, const char* hemispheres);

// The texts of a converted point; the land-grid texts only when `land_grid`
// is set and the point lies in a located section.
TCoordinate_Texts Coordinate_Texts(const TMegaCoord& mega, bool land_grid);

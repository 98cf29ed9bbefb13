/*
 * Formats one converted point as text in every notation of TCoordinate_Texts. Coordinate_Texts
 * starts from empty texts and asks mega.Failed for each kind separately, so one failed conversion
 * leaves its own texts empty and does not affect the others. The two degree functions take signed
 * parts, print them without sign and let hemisphere add the letter.
 */
#include "calculators/coordinate_texts.h"

#include <cstdlib>

#include "core/text_conversions.h"

namespace {

// The degree sign as its two UTF-8 bytes, so it counts as two in a string's length.
constexpr const char* Degree_Sign = "\xC2\xB0";

// Eastings and northings: two decimals, never grouped, so that a copied pair
// reads back as numbers.
std::string metres_text(double value) { return Real_To_Text_Plain(-1, value); }

// The negative letter comes first in the pair, so "WE" gives W for a negative value and E for zero
// or above. The text must hold at least two characters.
char hemisphere(bool negative, const char* hemispheres) { return hemispheres[negative ? 0 : 1]; }

}  // namespace

// The hemisphere letter carries the sign: "105°30.0'W", never
// "-105°30.0'W", which says west twice and reads back as east.
std::string Degrees_Minutes_Text(int degrees, double minutes, const char* hemispheres) {
  // A value between -1 and 0 has 0 degrees, which cannot carry a sign, so the minutes are tested
  // too: 0 and -30 with "WE" give 0 degrees, 30 minutes and W.
  const bool negative = degrees < 0 || minutes < 0;
  return std::to_string(std::abs(degrees)) + Degree_Sign +
         Real_To_Text(3, std::abs(minutes)) + "'" + hemisphere(negative, hemispheres);
}

std::string Degrees_Minutes_Seconds_Text(int degrees, int minutes, double seconds, const char* hemispheres) {
  // One negative part is enough: 0, 0 and -15 with "SN" end in S.
  const bool negative = degrees < 0 || minutes < 0 || seconds < 0;
  return std::to_string(std::abs(degrees)) + Degree_Sign + std::to_string(std::abs(minutes)) +
         "'" + Real_To_Text(2, std::abs(seconds)) + "\"" + hemisphere(negative, hemispheres);
}

TCoordinate_Texts Coordinate_Texts(const TMegaCoord& mega, bool land_grid) {
  TCoordinate_Texts t;
  if (!mega.Failed(XY_DD)) {
    t.Longitude = mega.DD_X;
    t.Latitude = mega.DD_Y;
  }
  if (!mega.Failed(XY_DDM)) {
    t.DDM_Longitude = Degrees_Minutes_Text(mega.DDM_Lon_Degrees, mega.DDM_Lon_Minutes, "WE");
    t.DDM_Latitude = Degrees_Minutes_Text(mega.DDM_Lat_Degrees, mega.DDM_Lat_Minutes, "SN");
  }
  if (!mega.Failed(XY_DMS)) {
    t.DMS_Longitude =
        Degrees_Minutes_Seconds_Text(mega.DMS_Lon_Degrees, mega.DMS_Lon_Minutes, mega.DMS_Lon_Seconds, "WE");
    t.DMS_Latitude =
        Degrees_Minutes_Seconds_Text(mega.DMS_Lat_Degrees, mega.DMS_Lat_Minutes, mega.DMS_Lat_Seconds, "SN");
  }
  // Fills the easting and northing together or leaves both empty, so half a pair is never shown.
  auto pair = [&mega](TOV_Units kind, double x, double y, std::string& easting, std::string& northing) {
    if (mega.Failed(kind)) return;
    easting = metres_text(x);
    northing = metres_text(y);
  };
  pair(XY_LCS_Feet, mega.LCS_Feet_X, mega.LCS_Feet_Y, t.LCS_Feet_Easting, t.LCS_Feet_Northing);
  pair(XY_LCS_Meters, mega.LCS_Meters_X, mega.LCS_Meters_Y, t.LCS_Meters_Easting, t.LCS_Meters_Northing);
  pair(XY_SPC_Feet, mega.SPC_Feet_X, mega.SPC_Feet_Y, t.SPC_Feet_Easting, t.SPC_Feet_Northing);
  pair(XY_SPC_Meters, mega.SPC_Meters_X, mega.SPC_Meters_Y, t.SPC_Meters_Easting, t.SPC_Meters_Northing);
  pair(XY_UTM_Feet, mega.UTM_Feet_X, mega.UTM_Feet_Y, t.UTM_Feet_Easting, t.UTM_Feet_Northing);
  pair(XY_UTM_Meters, mega.UTM_Meters_X, mega.UTM_Meters_Y, t.UTM_Meters_Easting, t.UTM_Meters_Northing);
  // Section 0 is no section: the land grid did not locate the point.
  if (land_grid && !mega.Failed(XY_PLS) && mega.PLS_Section != 0) {
    t.PLS_Meridian = std::to_string(mega.PLS_Meridian);
    // The sign becomes a letter here as well: a negative Range reads W and a negative Township S,
    // while zero counts as E or N.
    t.PLS_Range = Real_To_Text(1, std::abs(mega.PLS_Range)) + (mega.PLS_Range < 0 ? " W" : " E");
    t.PLS_Township = std::to_string(std::abs(mega.PLS_Township)) + (mega.PLS_Township < 0 ? " S" : " N");
    t.PLS_Section = std::to_string(mega.PLS_Section);
    t.PLS_Footage = mega.PLS_Description;
  }
  return t;
}

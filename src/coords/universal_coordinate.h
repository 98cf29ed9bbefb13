#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "coords/coordinate_converter.h"

// One point in any notation together with its coordinate system: what the
// single-point windows (location input, quick locator, the calculators'
// converter) and the datasheet exchange. Only the fields of the record's own
// kind (Unitz.XY_Units) carry the point; the others are ignored on input and
// left alone on output.
struct TUniversal_Coordinate_Type {
  TUnitz Unitz;
  std::string dd_lon, dd_lat;
  std::int32_t ddm_lon_degrees = 0;
  double ddm_lon_minutes = 0;
  std::int32_t ddm_lat_degrees = 0;
  double ddm_lat_minutes = 0;
  std::int32_t dms_lon_degrees = 0, dms_lon_minutes = 0;
  double dms_lon_seconds = 0;
  std::int32_t dms_lat_degrees = 0, dms_lat_minutes = 0;
  double dms_lat_seconds = 0;
  double LCS_X = 0, LCS_Y = 0;
  std::int32_t pls_meridian = 0, pls_range = 0, pls_township = 0, pls_section = 0;
  bool pls_offset_based = false;
  double pls_x_offset = 0;  // feet
  bool pls_fwl = false;     // x footage from the west line, else the east line
  double pls_y_offset = 0;  // feet
  bool pls_fsl = false;     // y footage from the south line, else the north line
  std::string pls_description, pls_quarter;
  double spc_x = 0, spc_y = 0, utm_x = 0, utm_y = 0;
};

// The point in every notation.
struct TMegaCoord {
  std::string DD_X, DD_Y;
  std::int32_t DDM_Lon_Degrees = 0;
  double DDM_Lon_Minutes = 0;
  std::int32_t DDM_Lat_Degrees = 0;
  double DDM_Lat_Minutes = 0;
  std::int32_t DMS_Lon_Degrees = 0, DMS_Lon_Minutes = 0;
  double DMS_Lon_Seconds = 0;
  std::int32_t DMS_Lat_Degrees = 0, DMS_Lat_Minutes = 0;
  double DMS_Lat_Seconds = 0;
  double LCS_Feet_X = 0, LCS_Feet_Y = 0, LCS_Meters_X = 0, LCS_Meters_Y = 0;
  double SPC_Feet_X = 0, SPC_Feet_Y = 0, SPC_Meters_X = 0, SPC_Meters_Y = 0;
  double UTM_Feet_X = 0, UTM_Feet_Y = 0, UTM_Meters_X = 0, UTM_Meters_Y = 0;
  std::int32_t PLS_Meridian = 0, PLS_Range = 0, PLS_Township = 0, PLS_Section = 0;
  std::string PLS_Description, PLS_Quarter;
  // The kinds whose conversion raised, each with the converter's message;
  // their fields are left as they were.
  std::vector<std::pair<TOV_Units, std::string>> Failures;
  bool Failed(TOV_Units kind) const;
};

// The land-grid description of a record: its footages ("660.0FWL,1980.0FNL")
// when offset based, else its description.
std::string Universal_PLS_Description(const TUniversal_Coordinate_Type& input);

// Converts through the global converter into the output's own system (its
// Unitz); false, with the output unchanged, when a land-grid step fails.
// Converter exceptions pass to the caller.
bool Convert_Universal_Coordinate(const TUniversal_Coordinate_Type& input, TUniversal_Coordinate_Type& output);
// The input in every kind, each converted from the input on its own, so that
// a kind the converter cannot reach (a State Plane zone that does not exist)
// does not cost the others: its message goes into mega.Failures. The
// land-grid kind only when `land_grid` is set and that conversion succeeds.
// True when no kind raised.
bool Fill_Mega_Coordinate(const TUniversal_Coordinate_Type& input, std::int32_t spc_zone, std::int32_t datum_index,
                          double lcs_origin_longitude, double lcs_origin_latitude, std::int32_t utm_zone,
                          bool land_grid, TMegaCoord& mega);

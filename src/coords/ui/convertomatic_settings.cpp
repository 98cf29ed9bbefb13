/*
 * Copies the last single-point entry between a coordinate record and the settings store, one named
 * setting per field. Loading and saving mirror each other: a key or value type changed in one must
 * be changed in the other, or the value comes back as its default. Nothing is converted between
 * coordinate systems; the decimal, degree-minute, degree-minute-second, local, land-grid, State
 * Plane and UTM forms of a point are held side by side under their own keys.
 */
#include "coords/ui/convertomatic_settings.h"

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "coords/units.h"
#include "core/program_variables.h"

namespace {

// Shared by both functions so that they cannot drift onto different sections.
const char* const Section = "CONVERTOMATIC";

}  // namespace

// Overwrites every field named below, so earlier values in the record do not survive even where a
// setting is absent. Absent numbers read as 0, flags as false and texts as empty, except for the
// UTM datum and zone.
void Load_Convertomatic_Settings(TUniversal_Coordinate_Type& r) {
  // Kept as the unit's name, not its number, so the stored setting does not depend on the order of
  // Unit_Table.
  r.Unitz.XY_Units = Units_From_Display_Name(GetVarString(Section, "CONVERSION_TYPE", ""));
  // Decimal degrees stay text in both directions, so their digits are not reformatted through a
  // number.
  r.dd_lon = GetVarString(Section, "DD_LONGITUDE", "");
  r.dd_lat = GetVarString(Section, "DD_LATITUDE", "");
  r.ddm_lon_degrees = GetVarInt(Section, "DDM_LONGITUDE_DEGREES", 0);
  r.ddm_lat_degrees = GetVarInt(Section, "DDM_LATITUDE_DEGREES", 0);
  r.ddm_lon_minutes = GetVarFloat(Section, "DDM_LONGITUDE_MINUTES", 0);
  r.ddm_lat_minutes = GetVarFloat(Section, "DDM_LATITUDE_MINUTES", 0);
  // Minutes are whole here because the fraction moves into the seconds, while the DDM form keeps
  // it in the minutes: 95.5125 degrees is 95 and 30.75 there, but 95, 30 and 45 here.
  r.dms_lon_degrees = GetVarInt(Section, "DMS_LONGITUDE_DEGREES", 0);
  r.dms_lon_minutes = GetVarInt(Section, "DMS_LONGITUDE_MINUTES", 0);
  r.dms_lat_degrees = GetVarInt(Section, "DMS_LATITUDE_DEGREES", 0);
  r.dms_lat_minutes = GetVarInt(Section, "DMS_LATITUDE_MINUTES", 0);
  r.dms_lon_seconds = GetVarFloat(Section, "DMS_LONGITUDE_SECONDS", 0);
  r.dms_lat_seconds = GetVarFloat(Section, "DMS_LATITUDE_SECONDS", 0);
  r.LCS_X = GetVarFloat(Section, "LCS_EASTING", 0);
  r.LCS_Y = GetVarFloat(Section, "LCS_NORTHING", 0);
  r.Unitz.LCS_Lon = GetVarFloat(Section, "LCS_ORIGIN_LONGITUDE", 0);
  r.Unitz.LCS_Lat = GetVarFloat(Section, "LCS_ORIGIN_LATITUDE", 0);
  r.pls_meridian = GetVarInt(Section, "PLS_MERIDIAN", 0);
  r.pls_range = GetVarInt(Section, "PLS_RANGE", 0);
  r.pls_township = GetVarInt(Section, "PLS_TOWNSHIP", 0);
  r.pls_section = GetVarInt(Section, "PLS_SECTION", 0);
  r.pls_offset_based = GetVarBool(Section, "PLS_OFFSET_BASED", false);
  r.pls_fwl = GetVarBool(Section, "PLS_FWL", false);
  r.pls_fsl = GetVarBool(Section, "PLS_FSL", false);
  r.pls_x_offset = GetVarFloat(Section, "PLS_EASTING", 0);
  r.pls_y_offset = GetVarFloat(Section, "PLS_NORTHING", 0);
  r.pls_description = GetVarString(Section, "PLS_DESCRIPTION", "");
  r.Unitz.SPC_Zone = GetVarInt(Section, "SPC83_ZONE", 0);
  r.spc_x = GetVarFloat(Section, "SPC_EASTING", 0);
  r.spc_y = GetVarFloat(Section, "SPC_NORTHING", 0);
  // A point never entered in UTM takes the program's datum and zone (the
  // ones a new output page shows), not the first of the datum table, which
  // would convert a GPS position on the Airy ellipsoid hundreds of metres off.
  Datum_Record_By_Index(GetVarInt(Section, "UTM_DATUM", Default_Datum), r.Unitz.Datum);
  // Falls back on its own, so a stored datum without a stored zone still gets the default zone.
  r.Unitz.UTM_Zone = GetVarInt(Section, "UTM_ZONE", Default_UTM_Zone);
  r.utm_x = GetVarFloat(Section, "UTM_EASTING", 0);
  r.utm_y = GetVarFloat(Section, "UTM_NORTHING", 0);
}

void Save_Convertomatic_Settings(const TUniversal_Coordinate_Type& r) {
  // XY_Units indexes the table directly, so it must hold a valid unit before saving.
  SetVarString(Section, "CONVERSION_TYPE", Unit_Table[r.Unitz.XY_Units].Name);
  SetVarString(Section, "DD_LONGITUDE", r.dd_lon);
  SetVarString(Section, "DD_LATITUDE", r.dd_lat);
  SetVarInt(Section, "DDM_LONGITUDE_DEGREES", r.ddm_lon_degrees);
  SetVarInt(Section, "DDM_LATITUDE_DEGREES", r.ddm_lat_degrees);
  SetVarFloat(Section, "DDM_LONGITUDE_MINUTES", r.ddm_lon_minutes);
  SetVarFloat(Section, "DDM_LATITUDE_MINUTES", r.ddm_lat_minutes);
  SetVarInt(Section, "DMS_LONGITUDE_DEGREES", r.dms_lon_degrees);
  SetVarInt(Section, "DMS_LONGITUDE_MINUTES", r.dms_lon_minutes);
  SetVarInt(Section, "DMS_LATITUDE_DEGREES", r.dms_lat_degrees);
  SetVarInt(Section, "DMS_LATITUDE_MINUTES", r.dms_lat_minutes);
  SetVarFloat(Section, "DMS_LONGITUDE_SECONDS", r.dms_lon_seconds);
  SetVarFloat(Section, "DMS_LATITUDE_SECONDS", r.dms_lat_seconds);
  SetVarFloat(Section, "LCS_EASTING", r.LCS_X);
  SetVarFloat(Section, "LCS_NORTHING", r.LCS_Y);
  SetVarFloat(Section, "LCS_ORIGIN_LONGITUDE", r.Unitz.LCS_Lon);
  SetVarFloat(Section, "LCS_ORIGIN_LATITUDE", r.Unitz.LCS_Lat);
  SetVarInt(Section, "PLS_MERIDIAN", r.pls_meridian);
  SetVarInt(Section, "PLS_RANGE", r.pls_range);
  SetVarInt(Section, "PLS_TOWNSHIP", r.pls_township);
  SetVarInt(Section, "PLS_SECTION", r.pls_section);
  SetVarBool(Section, "PLS_OFFSET_BASED", r.pls_offset_based);
  SetVarBool(Section, "PLS_FWL", r.pls_fwl);
  SetVarBool(Section, "PLS_FSL", r.pls_fsl);
  SetVarFloat(Section, "PLS_EASTING", r.pls_x_offset);
  SetVarFloat(Section, "PLS_NORTHING", r.pls_y_offset);
  SetVarString(Section, "PLS_DESCRIPTION", r.pls_description);
  SetVarInt(Section, "SPC83_ZONE", r.Unitz.SPC_Zone);
  SetVarFloat(Section, "SPC_EASTING", r.spc_x);
  SetVarFloat(Section, "SPC_NORTHING", r.spc_y);
  // Only the index is stored and loading rebuilds the datum record from it, so an index must keep
  // its meaning between program versions.
  SetVarInt(Section, "UTM_DATUM", r.Unitz.Datum.Index);
  SetVarInt(Section, "UTM_ZONE", r.Unitz.UTM_Zone);
  SetVarFloat(Section, "UTM_EASTING", r.utm_x);
  SetVarFloat(Section, "UTM_NORTHING", r.utm_y);
}

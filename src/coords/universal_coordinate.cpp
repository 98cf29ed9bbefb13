/*
 * Moves a point between coordinate notations by way of one global converter object. The input's
 * fields are loaded into the converter according to its XY kind, Process runs, and the results are
 * copied into the output fields that match the output's kind. The batch conversion repeats this
 * for one target kind after another, always starting from the original input, so rounding in one
 * notation never reaches the next. Because the converter keeps its inputs and results between the
 * load and the copy, two conversions must not overlap.
 */
#include "coords/universal_coordinate.h"

#include <cmath>
#include <exception>

#include "coords/vorn_grid.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"

namespace {

// True when the text holds a digit and nothing but what a degree-minute-
// second notation is written with: digits, signs, separators, the degree,
// minute and second marks (also their typographic forms) and the two
// hemisphere letters. Anything else ("not a number") is not a position.
bool Reads_As_DMS(const std::string& upper, const char* letters) {
  bool digit = false;
  // Read as unsigned char so that the bytes of multi-byte marks compare as 0x80 and above; a
  // signed char would make them negative and they would be refused.
  for (unsigned char c : upper) {
    if (c >= '0' && c <= '9') {
      digit = true;
      continue;
    }
    if (c == letters[0] || c == letters[1] || c >= 0x80) continue;  // UTF-8 marks
    if (c == ' ' || c == '.' || c == ',' || c == '-' || c == '+' || c == '\'' || c == '"' || c == '\t') continue;
    return false;
  }
  // A lone hemisphere letter such as "W" passes every character test but has no digit, so it is
  // refused here.
  return digit;
}

// A decimal-degree text: with a hemisphere letter it is read as degrees,
// minutes and seconds, else as a number (the failure value when it is none).
double Degree_Text(const std::string& text, const char* letters) {
  const std::string upper = Upper_Case(text);
  // The letter search alone is not enough: "not a number" as a longitude contains an E and would
  // be taken for an angle, but Reads_As_DMS stops at its first letter, N. Upper-casing beforehand
  // lets "w" count as W.
  if (upper.find(letters[0]) != std::string::npos || upper.find(letters[1]) != std::string::npos)
    return Reads_As_DMS(upper, letters) ? DMS_Text_To_Degrees(upper) : Failed_Conversion_Value;
  return Text_To_Real_Def(text, Failed_Conversion_Value);
}

// Commas are dropped from the formatted number because a comma separates the two footages in the
// description.
std::string Footage_Text(double feet) {
  std::string text = Real_To_Text(2, feet);
  std::string result;
  for (char c : text)
    if (c != ',') result += c;
  return result;
}

}  // namespace

std::string Universal_PLS_Description(const TUniversal_Coordinate_Type& input) {
  // Without the offset flag the footages and their two direction flags are not read at all.
  if (!input.pls_offset_based) return input.pls_description;
  // The north reference has no trailing comma, the south one has.
  return Footage_Text(input.pls_x_offset) + (input.pls_fwl ? "FWL," : "FEL,") + Footage_Text(input.pls_y_offset) +
         (input.pls_fsl ? "FSL," : "FNL");
}

bool Convert_Universal_Coordinate(const TUniversal_Coordinate_Type& input, TUniversal_Coordinate_Type& output) {
  TCoordinateConverter& c = Coordinate_Converter;
  // Both systems are set on every call, since the converter still holds those of the previous one.
  c.InDat = input.Unitz;
  c.OutDat = output.Unitz;
  switch (input.Unitz.XY_Units) {
    case XY_DD:
      c.X = Degree_Text(input.dd_lon, "EW");
      c.Y = Degree_Text(input.dd_lat, "SN");
      // A text that is no angle fails the conversion rather than travel on
      // as an enormous number.
      if (c.X == Failed_Conversion_Value || c.Y == Failed_Conversion_Value) return false;
      break;
    case XY_DDM:
      c.X_Degrees = input.ddm_lon_degrees;
      c.X_Minutes = input.ddm_lon_minutes;
      c.Y_Degrees = input.ddm_lat_degrees;
      c.Y_Minutes = input.ddm_lat_minutes;
      break;
    case XY_DMS:
      c.X_Degrees = input.dms_lon_degrees;
      c.X_Minutes = input.dms_lon_minutes;
      c.X_Seconds = input.dms_lon_seconds;
      c.Y_Degrees = input.dms_lat_degrees;
      c.Y_Minutes = input.dms_lat_minutes;
      c.Y_Seconds = input.dms_lat_seconds;
      break;
    // Feet and metres share the same fields; only the XY kind already stored in InDat tells them
    // apart. The State Plane and UTM cases work the same way.
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      c.X = input.LCS_X;
      c.Y = input.LCS_Y;
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      c.X = input.spc_x;
      c.Y = input.spc_y;
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      c.X = input.utm_x;
      c.Y = input.utm_y;
      break;
    case XY_PLS: {
      const std::string description = Universal_PLS_Description(input);
      // Has to come before the assignments below, which go through the PLS pointer.
      c.Init_PLS_Object_If_Necessary();
      c.PLS->_Meridian = input.pls_meridian;
      c.PLS->_Range = input.pls_range;
      c.PLS->_Township = input.pls_township;
      c.PLS->_Section = input.pls_section;
      c.PLS->_Description = description;
      break;
    }
    default:
      break;
  }
  // Nothing has been written to the output up to here, so a false return or an exception from
  // Process leaves it as it was.
  if (!c.Process()) return false;

  switch (output.Unitz.XY_Units) {
    case XY_DD:
      // Six decimals of a degree resolve about 0.11 m of latitude.
      output.dd_lon = Real_To_Text(6, c.X);
      output.dd_lat = Real_To_Text(6, c.Y);
      break;
    case XY_DDM:
      output.ddm_lon_degrees = c.X_Degrees;
      output.ddm_lon_minutes = c.X_Minutes;
      output.ddm_lat_degrees = c.Y_Degrees;
      output.ddm_lat_minutes = c.Y_Minutes;
      break;
    case XY_DMS:
      output.dms_lon_degrees = c.X_Degrees;
      // The converter holds minutes as a double. Rounding turns 29.9999999 into 30, where a plain
      // cast would give 29.
      output.dms_lon_minutes = static_cast<std::int32_t>(std::nearbyint(c.X_Minutes));
      output.dms_lon_seconds = c.X_Seconds;
      output.dms_lat_degrees = c.Y_Degrees;
      output.dms_lat_minutes = static_cast<std::int32_t>(std::nearbyint(c.Y_Minutes));
      output.dms_lat_seconds = c.Y_Seconds;
      break;
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      output.LCS_X = c.X;
      output.LCS_Y = c.Y;
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      output.spc_x = c.X;
      output.spc_y = c.Y;
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      output.utm_x = c.X;
      output.utm_y = c.Y;
      break;
    case XY_PLS:
      output.pls_meridian = c.PLS->_Meridian;
      output.pls_section = c.PLS->_Section;
      // Rounded to whole townships and ranges: a quarter fraction is lost.
      output.pls_range = static_cast<std::int32_t>(std::nearbyint(c.PLS->_Range));
      output.pls_township = static_cast<std::int32_t>(std::nearbyint(c.PLS->_Township));
      // The point comes back as description text; the output's offset flag and footages are not
      // touched.
      output.pls_description = c.PLS->_Description;
      output.pls_quarter = c.PLS->Quarter;
      break;
    default:
      break;
  }
  return true;
}

bool TMegaCoord::Failed(TOV_Units kind) const {
  // Finds raised errors only: a conversion that merely returned false has no entry here.
  for (const auto& failure : Failures)
    if (failure.first == kind) return true;
  return false;
}

bool Fill_Mega_Coordinate(const TUniversal_Coordinate_Type& input, std::int32_t spc_zone, std::int32_t datum_index,
                          double lcs_origin_longitude, double lcs_origin_latitude, std::int32_t utm_zone,
                          bool land_grid, TMegaCoord& mega) {
  TUniversal_Coordinate_Type output;
  output.Unitz.LCS_Lon = lcs_origin_longitude;
  output.Unitz.LCS_Lat = lcs_origin_latitude;
  Datum_Record_By_Index(datum_index, output.Unitz.Datum);
  output.Unitz.SPC_Zone = spc_zone;
  output.Unitz.UTM_Zone = utm_zone;
  // Only the failure list is reset. Coordinate fields of a kind that does not convert keep what
  // the caller had in them.
  mega.Failures.clear();
  // Converts into one kind and, when that worked, copies the output's fields.
  auto convert = [&](TOV_Units kind, auto&& take) {
    // The one output record serves all kinds, and this field alone changes between them; it
    // selects both the converter's target and the fields that get filled.
    output.Unitz.XY_Units = kind;
    try {
      if (Convert_Universal_Coordinate(input, output)) take();
    } catch (const std::exception& error) {
      mega.Failures.emplace_back(kind, error.what());
    }
  };
  convert(XY_DD, [&] {
    mega.DD_X = output.dd_lon;
    mega.DD_Y = output.dd_lat;
  });
  convert(XY_DDM, [&] {
    mega.DDM_Lon_Degrees = output.ddm_lon_degrees;
    mega.DDM_Lon_Minutes = output.ddm_lon_minutes;
    mega.DDM_Lat_Degrees = output.ddm_lat_degrees;
    mega.DDM_Lat_Minutes = output.ddm_lat_minutes;
  });
  convert(XY_DMS, [&] {
    mega.DMS_Lon_Degrees = output.dms_lon_degrees;
    mega.DMS_Lon_Minutes = output.dms_lon_minutes;
    mega.DMS_Lon_Seconds = output.dms_lon_seconds;
    mega.DMS_Lat_Degrees = output.dms_lat_degrees;
    mega.DMS_Lat_Minutes = output.dms_lat_minutes;
    mega.DMS_Lat_Seconds = output.dms_lat_seconds;
  });
  // Feet and metres both arrive in output.LCS_X and LCS_Y, so each result is copied out before the
  // next conversion overwrites it.
  convert(XY_LCS_Feet, [&] {
    mega.LCS_Feet_X = output.LCS_X;
    mega.LCS_Feet_Y = output.LCS_Y;
  });
  convert(XY_LCS_Meters, [&] {
    mega.LCS_Meters_X = output.LCS_X;
    mega.LCS_Meters_Y = output.LCS_Y;
  });
  if (land_grid)
    convert(XY_PLS, [&] {
      mega.PLS_Meridian = output.pls_meridian;
      mega.PLS_Range = output.pls_range;
      mega.PLS_Township = output.pls_township;
      mega.PLS_Section = output.pls_section;
      mega.PLS_Description = output.pls_description;
      mega.PLS_Quarter = output.pls_quarter;
    });
  convert(XY_SPC_Feet, [&] {
    mega.SPC_Feet_X = output.spc_x;
    mega.SPC_Feet_Y = output.spc_y;
  });
  convert(XY_SPC_Meters, [&] {
    mega.SPC_Meters_X = output.spc_x;
    mega.SPC_Meters_Y = output.spc_y;
  });
  convert(XY_UTM_Feet, [&] {
    mega.UTM_Feet_X = output.utm_x;
    mega.UTM_Feet_Y = output.utm_y;
  });
  convert(XY_UTM_Meters, [&] {
    mega.UTM_Meters_X = output.utm_x;
    mega.UTM_Meters_Y = output.utm_y;
  });
  return mega.Failures.empty();
}

/*
 * Answers the question of a project's units from a script's PROJECT_UNITS variables. The options
 * are checked one after another into a copy of the request, and the copy is handed back only when
 * all checks have passed, so a refusal leaves the caller's units as they were. The function is
 * installed as a callback and has to be in place before a script needs the units.
 */
#include "database_tools/commands/script_project_units.h"

#include <string>

#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/units.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "database/project_units_dialog.h"

namespace {

const std::string Section = "PROJECT_UNITS";

const char* const Coordinate_Types = "XY_LCS_Feet, XY_LCS_Meters, XY_SPC_Feet, XY_SPC_Meters, XY_UTM_Feet or XY_UTM_Meters";

// Needs the six types to follow one another in the enumeration. xy_system needs the same order:
// offsets 0 and 1 give 0 (local), 2 and 3 give 1 (State Plane), 4 and 5 give 2 (UTM).
bool is_project_xy(TOV_Units unit) { return unit >= XY_LCS_Feet && unit <= XY_UTM_Meters; }
// Local, State Plane or UTM: each has its feet and metres.
int xy_system(TOV_Units unit) { return (unit - XY_LCS_Feet) / 2; }

// Names the option in a message, for example " (PROJECT_UNITS SPC_ZONE)", with the leading space
// included.
std::string option(const char* key) { return " (" + Section + " " + key + ")"; }

// Trimmed, so that an option of blanks counts as not given.
std::string text_of(const char* key) { return Trim_Text(GetVarString(Section, key, "")); }

// An integer option that keeps the project's value while it is empty.
bool read_integer(const char* key, int& value, std::string& reason) {
  const std::string text = text_of(key);
  if (text.empty()) return true;
  if (Try_Val_Integer(text, value)) return true;
  reason = "\"" + text + "\"" + option(key) + " is not a whole number.";
  return false;
}

// The argument why may be reason itself, as for the integer options. That works because the joined
// text is complete before it is assigned.
TScriptUnitsAnswer refused(std::string& reason, const std::string& why) {
  reason = why + " The project units were not set.";
  return TScriptUnitsAnswer::Refused;
}

// The coordinate type is what a script must give; the rest follows the
// new-project wizard's defaults: elevations in the coordinates' length unit,
// outputs in the stored system, the project's zones and datum.
TScriptUnitsAnswer answer(TProjectUnitsRequest& units, std::string& reason) {
  const std::string coordinate_text = text_of("COORDINATE_TYPE");
  if (coordinate_text.empty()) {
    reason = "The project units are undefined, and a script cannot ask for them: give them before the first "
             "borehole is written, with DEFINE: PROJECT_UNITS COORDINATE_TYPE (" +
             std::string(Coordinate_Types) +
             ") and, for elevations and depths in another unit, DEFINE: PROJECT_UNITS Z_UNITS (Linear_Feet or "
             "Linear_Meters).";
    return TScriptUnitsAnswer::Not_Given;
  }
  const TOV_Units coordinate_type = Units_From_Enum_Name(coordinate_text);
  if (!is_project_xy(coordinate_type))
    return refused(reason, "\"" + coordinate_text + "\"" + option("COORDINATE_TYPE") +
                               " is not a coordinate type of a project: " + Coordinate_Types + ".");

  // Just the default: Z_UNITS may mix the units, such as Linear_Feet with XY_UTM_Meters.
  TOV_Units z_units = XY_Units_To_Z_Units(coordinate_type);
  if (const std::string z_text = text_of("Z_UNITS"); !z_text.empty()) {
    z_units = Units_From_Enum_Name(z_text);
    if (z_units != Linear_Feet && z_units != Linear_Meters)
      return refused(reason, "\"" + z_text + "\"" + option("Z_UNITS") + " is neither Linear_Feet nor Linear_Meters.");
  }
  TOV_Units output = coordinate_type;
  if (const std::string output_text = text_of("OUTPUT_UNITS"); !output_text.empty()) {
    output = Units_From_Enum_Name(output_text);
    // Outputs may differ in length unit but not in system. For XY_UTM_Meters, XY_UTM_Feet passes
    // (2 and 2) and XY_SPC_Feet is refused (1 and 2).
    if (!is_project_xy(output) || xy_system(output) != xy_system(coordinate_type))
      return refused(reason, "\"" + output_text + "\"" + option("OUTPUT_UNITS") +
                                 " is not the coordinate type " + coordinate_text + " in feet or metres.");
  }

  TProjectUnitsRequest given = units;
  given.Coord_Type = coordinate_type;
  given.Z_Units = z_units;
  given.Out_XY_Units = output;
  // Unlike the zones and the datum below, an origin that is not given becomes 0, 0 and does not
  // keep the request's value.
  given.LCS_Origin = {GetVarFloat(Section, "LCS_LONGITUDE", 0), GetVarFloat(Section, "LCS_LATITUDE", 0)};
  // The chain stops at the first option that fails, so reason speaks of that one.
  if (!read_integer("SPC_ZONE", given.SPC_Zone, reason) || !read_integer("UTM_DATUM", given.UTM_Datum, reason) ||
      !read_integer("UTM_ZONE", given.UTM_Zone, reason))
    return refused(reason, reason);
  // A zone is taken as unknown when its caption is the same as that of zone 0, which refuses zone
  // 0 as well.
  if (xy_system(coordinate_type) == 1 && SPC_Zone_Caption(given.SPC_Zone, false) == SPC_Zone_Caption(0, false))
    return refused(reason, std::to_string(given.SPC_Zone) + option("SPC_ZONE") + " is not a State Plane zone.");
  if (xy_system(coordinate_type) == 2) {
    // Checked for UTM projects only. Zone -33 passes as south; 0 and 61 are refused.
    if (given.UTM_Zone == 0 || given.UTM_Zone < -60 || given.UTM_Zone > 60)
      return refused(reason, std::to_string(given.UTM_Zone) + option("UTM_ZONE") +
                                 " is not a UTM zone: 1 to 60 north, -1 to -60 south.");
    if (TDatum_Info().Index_To_Name(given.UTM_Datum).empty())
      return refused(reason, std::to_string(given.UTM_Datum) + option("UTM_DATUM") +
                                 " is not a datum of the datum catalogue.");
  }
  units = given;
  return TScriptUnitsAnswer::Given;
}

}  // namespace

void Install_Script_Project_Units() { Set_Script_Project_Units(&answer); }

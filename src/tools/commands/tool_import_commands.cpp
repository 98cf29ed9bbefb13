/*
 * Connects the datasheet import commands to the tools that do the work. A handler first makes sure
 * there is a datasheet, then copies its options from the program variables into a plain struct,
 * builds the tool on that sheet and lets run_tool execute it. Option reading is finished before
 * the tool is constructed, so a refused option leaves the sheet untouched. Besides the sheet, the
 * handlers share the project database object dm and, through it, the coordinate converter that
 * project_output sets before the tool starts.
 */
#include "tools/commands/tool_import_commands.h"

#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "coords/units.h"
#include "core/project_file_names.h"
#include "core/program_variables.h"
#include "platform/text_lines.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "tools/field_instrument_imports.h"

namespace {

// Points go into the project's output units through the converter set to
// the project's coordinate system.
void project_output(TOV_Units& xy, TOV_Units& z) {
  // With no project database both units keep the values the caller's options started with, and the
  // converter is not set here.
  if (!dm) return;
  dm->SetCCOutDatFromDB();
  xy = dm->OutXYUnits();
  z = dm->OutZUnits();
}

// Takes the tool by its base class, so one function serves the different importers. The caller
// must already have checked the datasheet pointer, which is dereferenced here, and the sheet is
// kept for a batch only after Process succeeds.
TCommandResult run_tool(TCommandContext& context, TDataGator& tool) {
  if (!tool.Process()) return TCommandResult::Failed();
  Keep_Batch_Datasheet(*context.SuperGrid);
  return TCommandResult{};
}

// Must come first in a handler, because building the tool dereferences context.SuperGrid. It also
// reports the missing sheet, so the caller only has to return a failure.
bool have_sheet(const TCommandContext& context) {
  if (context.SuperGrid) return true;
  Zardoz_Error(Not_Available_Text("The datasheet"));
  return false;
}

// Commands 262 to 265: tracks or waypoints; 264 and 265 with projected
// coordinates.
TCommandResult gpx_import(TCommandContext& context, TOvCommandType command) {
  // The two flags are independent and together tell the four commands apart:
  // gpx_gu_waypoint_import_command sets both, gpx_gq_track_import_command sets neither.
  if (!have_sheet(context)) return TCommandResult::Failed();
  TGpxImportOptions o;
  o.Waypoints = command == gpx_gq_waypoint_import_command || command == gpx_gu_waypoint_import_command;
  o.Projected = command == gpx_gu_track_import_command || command == gpx_gu_waypoint_import_command;
  o.Input_File = GetVarFileName(o.Waypoints ? "GPX_WAYPOINT_IMPORT" : "GPX_TRACK_IMPORT", "INPUT_FILE", "");
  // Unprojected imports skip this call, so their output units stay at the options' defaults and
  // the converter is not changed for them.
  if (o.Projected) project_output(o.Output_XY_Units, o.Output_Z_Units);
  TGU_GpxImport tool(command, *context.SuperGrid, o);
  return run_tool(context, tool);
}

// A unit option: blank is none. A text that names no unit fails the
// command, naming the option: the altitudes would otherwise be written
// unconverted under a unit they are not in.
bool unit_option(const std::string& section, const std::string& name, TOV_Units& unit) {
  // An undefined unit alone can't tell a blank option from a misspelt one, so the text is read
  // again. 'Feet' yields a unit and passes; blank text yields none and passes; a word such as
  // 'Foo' yields none but isn't empty, so it fails.
  unit = GetVarUnits(section, name);
  const std::string text = Trim_Text(GetVarString(section, name, ""));
  if (text.empty() || unit != Units_Undefined) return true;
  Zardoz_Error(section + " " + name + " '" + text + "' names no unit (such as Feet or Meters). Nothing was imported.");
  return false;
}

// Command 173.
TCommandResult garmin_import(TCommandContext& context) {
  if (!have_sheet(context)) return TCommandResult::Failed();
  const std::string s = "GARMIN_TXT";
  TGarminImportOptions o;
  o.Input_File = GetVarFileName(s, "INPUT_FILE", "");
  o.Input_Format = GetVarInt(s, "INPUT_FORMAT", 2);
  // The second check is skipped when the first fails, so one message appears even if both texts
  // are bad.
  if (!unit_option(s, "INPUT_Z_UNITS", o.Input_Z_Units) || !unit_option(s, "OUTPUT_Z_UNITS", o.Output_Z_Units))
    return TCommandResult::Failed();
  o.Waypoints = GetVarBool(s, "IMPORT_WAYPOINTS", true);
  // The project's altitude unit is received in this throwaway variable. Passing o.Output_Z_Units
  // instead would overwrite the OUTPUT_Z_UNITS choice that has just been read.
  TOV_Units z = Units_Undefined;
  project_output(o.Output_XY_Units, z);
  TGU_GarminImport tool(*context.SuperGrid, o);
  return run_tool(context, tool);
}

// Command 104.
TCommandResult gpl_import(TCommandContext& context) {
  if (!have_sheet(context)) return TCommandResult::Failed();
  const std::string s = "DELORME_GPL";
  TGplImportOptions o;
  o.Input_File = GetVarFileName(s, "INPUT_FILE", "");
  o.Time_Format = GetVarString(s, "TIME_FORMAT", "yyyy-mm-dd hh:nn:ss");
  o.Gmt_Offset_Hours = GetVarFloat(s, "GMT_OFFSET", 0);
  // This import has no altitude unit option of its own, so both output units come from the
  // project.
  project_output(o.Output_XY_Units, o.Output_Z_Units);
  TGU_GplImport tool(*context.SuperGrid, o);
  return run_tool(context, tool);
}

// Command 392.
TCommandResult laser_import(TCommandContext& context) {
  if (!have_sheet(context)) return TCommandResult::Failed();
  const std::string s = "LA_IMPORT";
  TLaserImportOptions o;
  o.Source_File = GetVarFileName(s, "SOURCE_FILE", "");
  o.X_Instrument = GetVarFloat(s, "X_INSTRUMENT", 0);
  o.Y_Instrument = GetVarFloat(s, "Y_INSTRUMENT", 0);
  o.Z_Instrument = GetVarFloat(s, "Z_INSTRUMENT", 0);
  o.LA_Format = GetVarBool(s, "LA_FORMAT", false);
  // The fallback columns do not overlap: coordinates in 2 to 4, the id in 5 and the symbol in 6.
  // The id and symbol columns are read even when saving them is off.
  o.X_Column = GetVarInt(s, "X_COLUMN", 2);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 3);
  o.Z_Column = GetVarInt(s, "Z_COLUMN", 4);
  o.Decimals = GetVarInt(s, "DECIMALS", 2);
  o.Starting_Row = GetVarInt(s, "STARTING_ROW", 1);
  o.Save_Ids = GetVarBool(s, "SAVE_IDS", false);
  o.Id_Column = GetVarInt(s, "ID_COLUMN", 5);
  o.Starting_Id = GetVarInt(s, "STARTING_ID", 1);
  o.Save_Symbol = GetVarBool(s, "SAVE_SYMBOL", false);
  o.Symbol_Column = GetVarInt(s, "SYMBOL_COLUMN", 6);
  o.Symbol = GetVarString(s, "SYMBOL", "14/0");
  TGU_Atlanta tool(*context.SuperGrid, o);
  return run_tool(context, tool);
}

}  // namespace

void Register_Tool_Import_Commands() {
  // The command is captured by value because the runner is called long after the loop variable has
  // gone. gpx_import needs it to choose between tracks and waypoints, projected or not.
  for (const TOvCommandType command : {gpx_gq_track_import_command, gpx_gq_waypoint_import_command,
                                       gpx_gu_track_import_command, gpx_gu_waypoint_import_command})
    Register_Command(command, [command](TCommandContext& context) { return gpx_import(context, command); });
  Register_Command(garmin_2_tv_command, &garmin_import);
  Register_Command(delorme_gpl_2_tv_command, &gpl_import);
  Register_Command(laser_atlanta_2_tv_command, &laser_import);
}

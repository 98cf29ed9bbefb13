#include "kml/commands/kml_commands.h"

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "coords/datum_catalogue.h"
#include "coords/units.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "kml/ge_command_switch.h"
#include "kml/kml_extract.h"
#include "kml/plot_to_kml.h"
#include "plot2d/render/qt_text_measurer.h"

namespace {

// The coordinate system of section UNITZ.
TUnitz Read_Unitz_Options() {
  TUnitz unitz;
  switch (GetVarInt("UNITZ", "XY_UNITS", 1)) {
    case 1: unitz.XY_Units = XY_DD; break;
    case 2: unitz.XY_Units = GetVarBool("UNITZ", "LCS_FEET", false) ? XY_LCS_Feet : XY_LCS_Meters; break;
    case 3: unitz.XY_Units = GetVarBool("UNITZ", "SPC_FEET", false) ? XY_SPC_Feet : XY_SPC_Meters; break;
    case 4: unitz.XY_Units = GetVarBool("UNITZ", "UTM_FEET", false) ? XY_UTM_Feet : XY_UTM_Meters; break;
    default: unitz.XY_Units = Units_Undefined; break;
  }
  unitz.Z_Units = GetVarBool("UNITZ", "Z_FEET", false) ? Linear_Feet : Linear_Meters;
  unitz.LCS_Lon = GetVarFloat("UNITZ", "LCS_LON", 0);
  unitz.LCS_Lat = GetVarFloat("UNITZ", "LCS_LAT", 0);
  Datum_Record_By_Index(GetVarInt("UNITZ", "UTM_DATUM", 22), unitz.Datum);
  unitz.SPC_Zone = GetVarInt("UNITZ", "SPC_ZONE", 0);
  unitz.UTM_Zone = GetVarInt("UNITZ", "UTM_ZONE", 0);
  return unitz;
}

TKmlExtractOptions Read_Kml_Extract_Options() {
  TKmlExtractOptions options;
  options.Import_From_Clipboard = GetVarBool("KML_EXTRACT", "IMPORT_FROM_CLIPBOARD", false);
  options.Input_File = GetVarFileName("KML_EXTRACT", "INPUT_FILE", "");
  options.Unitz = Read_Unitz_Options();
  options.XY_Units_Setting = GetVarInt("UNITZ", "XY_UNITS", 1);
  options.UTM_Datum_Setting = GetVarInt("UNITZ", "UTM_DATUM", 22);
  options.Polygon_File_Prefix = GetVarString("KML_EXTRACT", "POLYGON_XYZ_FILE_PREFIX", "Polygon_");
  options.Polyline_File_Prefix = GetVarString("KML_EXTRACT", "POLYLINE_XYZ_FILE_PREFIX", "Polyline_");
  options.Output_Folder = Current_Project_Folder();
  return options;
}

TKmzLaunchOptions Read_Kmz_Launch_Options() {
  return {GetVarBool("GE", "LAUNCH_GOOGLE_EARTH", false), GetVarBool("GE", "CONFIRM_AUTOLAUNCH", false)};
}

TCommandResult kml_extract_run(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error("There is no datasheet to receive the KML data.");
    return TCommandResult::Failed();
  }
  if (!GetVarBool("KML_EXTRACT", "IMPORT_FROM_CLIPBOARD", false) &&
      !Input_File_Exists("KML_EXTRACT", "INPUT_FILE", "KML"))
    return TCommandResult::Failed();
  if (!Extract_KML_To_Datasheet(context.Command, Read_Kml_Extract_Options(), *context.SuperGrid))
    return TCommandResult::Failed();
  if (const auto& show = Command_Services().Show_Utilities_Datasheet) show();
  return {};
}

// Command 549.
TCommandResult plot_to_kml_run(TCommandContext&) {
  if (!Input_File_Exists("ORV2GE", "INPUT_FILE", "plot")) return TCommandResult::Failed();
  const bool written = Convert_2D_Plot_To_KML(
      GetVarFileName("ORV2GE", "INPUT_FILE", ""), GetVarInt("ORV2GE", "OPACITY", 100),
      GetVarBool("ORV2GE", "REPLACE_SYMBOLS", false), GetVarString("SYS", "SYMBOL_TABLE", ""),
      GetVarString("SYS", "PATTERN_TABLE", ""), GetVarInt("ORV2GE", "SYMBOL_NUMBER", 1),
      GetVarFloat("ORV2GE", "SYMBOL_SCALE", 1), Qt_Text_Measurer(), Read_Kmz_Launch_Options());
  return TCommandResult{written, {}};
}

}  // namespace

void Register_Kml_Commands() {
  for (const TGoogleEarthCommand& entry : Google_Earth_Commands()) {
    const TOvCommandType command = entry.Command;
    // A tool whose class is not in this build keeps its menu item disabled;
    // a script that names it is told that it is not available yet.
    Register_Command(
        command,
        [](TCommandContext& context) {
          return TCommandResult{
              Run_Google_Earth_Command(context.Command, context.SuperGrid, Read_Kmz_Launch_Options()), {}};
        },
        [command] { return Google_Earth_Tool_Available(command); });
  }
  for (const TOvCommandType command :
       {kml_extract_lineations_command, kml_extract_points_command, kml_extract_polygon_command,
        kml_extract_polygons_command, kml_extract_poly_corners_command, kml_extract_polyline_command,
        kml_extract_polylines_command})
    Register_Command(command, &kml_extract_run);
  Register_Command(orv2ge_command, &plot_to_kml_run);
}

#include "kml/commands/kml_commands.h"

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "kml/ge_command_switch.h"
#include "kml/kml_extract.h"
#include "kml/plot_to_kml.h"
#include "plot2d/render/qt_text_measurer.h"

namespace {

TCommandResult kml_extract_run(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error("There is no datasheet to receive the KML data.");
    return TCommandResult::Failed();
  }
  if (!GetVarBool("KML_EXTRACT", "IMPORT_FROM_CLIPBOARD", false) &&
      !Input_File_Exists("KML_EXTRACT", "INPUT_FILE", "KML"))
    return TCommandResult::Failed();
  if (!Extract_KML_To_Datasheet(context.Command, *context.SuperGrid)) return TCommandResult::Failed();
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
      GetVarFloat("ORV2GE", "SYMBOL_SCALE", 1), Qt_Text_Measurer());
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
          return TCommandResult{Run_Google_Earth_Command(context.Command, context.SuperGrid), {}};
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

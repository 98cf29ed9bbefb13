#include "maps/commands/map_border_reader.h"
#include "maps/commands/map_composer_commands.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/fault_map.h"

#include <filesystem>
#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/output_contents.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/missing_data.h"
#include "maps/agl_compiler.h"
#include "maps/ascii_3dgl_compiler.h"
#include "maps/commands/plot_document_output.h"
#include "maps/commands/plot_legend_reader.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "maps/lidar_to_grid.h"
#include "maps/polygon_table_map.h"
#include "maps/ultra_map.h"
#include "modeling/block/location_grids.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Command 141: the project's fault table as lines on a new map, with the
// map border when asked. A table that is not there has been named; no
// empty map is shown for it.
TCommandResult fault_map(TCommandContext&) {
  TFault_Map_Options options = Read_Fault_Map_Options();
  options.border = Read_Map_Border();
  std::unique_ptr<S2D_Object> plot = Fault_Map_From_Table(options);
  if (!plot) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), "Fault Map", 1));
  return result;
}

// Command 51: the project's boreholes on a map, over the background image
// and a grid map when asked.
TCommandResult borehole_location_map(TCommandContext&) {
  const char* s = "BOREHOLE_MAP";
  // The map of no borehole would be its frame alone.
  if (const std::string reason = Missing_Borehole_Reason(); !reason.empty()) {
    Report_No_Data(reason);
    return TCommandResult{};
  }
  auto plot = std::make_unique<S2D_Object>(scMap, true, "");
  TUltraMap map(plot.get(), Read_Ultra_Map_Options());
  map.include_background_image = map.Options.plot_background;
  map.include_grid_map = GetVarBool(s, "SURFACE_CONTOURS", false);
  if (map.include_grid_map) {
    if (GetVarBool(s, "NEW_GRID", false)) {
      map.grid_name = GetVarFileName(s, "NEW_GRID_NAME", "Boreholes.OvGrd");
      if (!Grid_Borehole_Locations("", map.grid_name, Read_Gridding_Options())) return TCommandResult::Failed();
    } else {
      map.grid_name = GetVarFileName(s, "GRID_NAME", "Boreholes.OvGrd");
    }
  }
  map.include_borehole_locations = true;
  const TZardozCancelWatch cancel;
  map.Process("Borehole Location Map");
  // A map the user cancelled is not shown or saved half drawn.
  if (cancel.Cancelled()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), "Borehole Location Map", 1));
  return result;
}

// Command 8: a plot-command file compiled into a new plot. A file with
// faults gives no plot; every fault has been reported.
TCommandResult agl_to_plot(TCommandContext&) {
  auto plot = std::make_unique<S2D_Object>(scUnknown, true, "");
  AGL_Compiler_Object compiler(plot.get(), Read_Plot_Legends());
  const std::string input = GetVarFileName("AGL2ORV", "INPUT_FILE_NAME", "Untitled.agl");
  if (!compiler.Process(input)) return TCommandResult::Failed();
  if (plot->Count() == 0) {
    // Settings alone (COLOR, LINEWIDTH) or no lines at all make a blank plot.
    Zardoz_Error("The AGL file " + std::filesystem::path(input).filename().string() +
                 " draws nothing: it holds no drawing statement (AGL2ORV INPUT_FILE_NAME).");
    return TCommandResult::Failed();
  }
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), "AGL Compiler Output", 1));
  return result;
}

// Command 507: a polygon table of the project as a map, with the borehole
// locations and the border on request.
TCommandResult polygon_table_map(TCommandContext&) {
  TPolyPlot poly;
  poly.polygon_table_name = GetVarString("TABLES", "POLYGON_TABLE", "");
  poly.border_ltype = GetVarLineType("POLYGON_TABLE", "POLYGON_LTYPE");
  poly.polygon_fill_color = static_cast<TColor>(GetVarInt("POLYGON_TABLE", "POLYGON_FILL_COLOR", 0));
  if (!poly.Process()) return TCommandResult::Failed();
  if (GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false)) {
    TUltraMap map(poly.S2D.get(), Read_Ultra_Map_Options());
    map.Options.include_perimeter_annotation = false;
    map.include_borehole_locations = true;
    const TZardozCancelWatch cancel;
    map.Process("Borehole Locations");
    if (cancel.Cancelled()) return TCommandResult::Failed();
  }
  if (const auto border = Read_Map_Border()) poly.S2D->save_perimeter_annotation("Perimeter Annotation", *border);
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(poly.S2D)), "Polygon", 1));
  return result;
}

// Command 397: a LIDAR point file binned into a grid, shown as the grid
// output of every grid-writing command.
TCommandResult lidar_to_grid(TCommandContext&) {
  const char* s = "LIDAR_TO_GRID";
  const std::string output = GetVarFileName(s, "OUTPUT_FILE", "Lidar.OvGrd");
  if (!Lidar_File_To_Grid("Lidar Grid", GetVarFileName(s, "INPUT_FILE", "Lidar.txt"),
                          GetVarBool(s, "SPACE_DELIMITED", true), GetVarInt(s, "X_NODES", 100),
                          GetVarInt(s, "Y_NODES", 100), GetVarBool(s, "SCAN_FIRST", true), output,
                          GetVarInt(s, "Z_COLUMN", 3), GetVarInt(s, "Y_COLUMN", 2), GetVarInt(s, "X_COLUMN", 1)))
    return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File("LIDAR", output));
  return result;
}

// Command 703: a text file of buildings, roads, walls, cones, cylinders,
// oblates and labels compiled into a 3D scene. A file with faults shows
// them all and writes no scene.
TCommandResult surface_objects(TCommandContext&) {
  TAscii_3DGL_Options options;
  options.input_file_name = GetVarFileName("SURFACEOBJ", "INPUT", "");
  options.default_elevation = GetVarFloat("SURFACEOBJ", "ELEVATION", 0);
  options.warp = GetVarBool("SURFACEOBJ", "WARP", false);
  options.ground_surface = GetVarFileName("SURFACEOBJ", "SURFACE", "");
  TAscii_3DGL_Compiler compiler(options);
  if (!compiler.Process() || !compiler.S3D) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Scene_3D(std::move(compiler.S3D), "Surface Objects", GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

}  // namespace

void Register_Map_Composer_Commands() {
  Register_Command(polygon_table_command, &polygon_table_map);
  Register_Command(fault_map_command, &fault_map);
  Register_Command(lidar_to_grid_command, &lidar_to_grid);
  Register_Command(borehole_map_command, &borehole_location_map);
  Register_Command(agl2orv_command, &agl_to_plot);
  Register_Command(surfaceobj_command, &surface_objects);
}

#include "maps/commands/grid_map_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "datasheet/super_grid.h"
#include "maps/commands/plot_document_output.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/grid_map.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "modeling/gridding/grid_statistics.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// Commands 314 and 315 run alike (which of them grids dip data is the
// gridding method's business); the map options, the gridding options and
// the lattice are read here, once.
TCommandResult grid_based_map(TCommandContext& context) {
  const TGrid_Map_Options options = Read_Grid_Map_Options();
  TCreate_Grid_And_Diagram maker(context.SuperGrid, nullptr, nullptr, options);
  maker.layer_name = "Grid-Based";
  maker.gridding = Read_Gridding_Options();
  maker.lattice = Grid_Dimensions;
  if (!maker.Process()) return TCommandResult::Failed();
  TCommandResult result;
  if (options.report &&
      Grid_Statistics_Report(maker.grid_name, GetVarBool("GRID_STATS", "DIRECTIONAL_ANALYSES", false), Report_File_1))
    result.Outputs.push_back(TCommandOutput::Report("Grid Statistics", 1));
  if (std::unique_ptr<S2D_Object> plot = maker.Take_2D())
    result.Outputs.push_back(
        TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)), "Grid-Based Map (2D)", 1));
  if (std::unique_ptr<s3d_object> scene = maker.Take_3D())
    result.Outputs.push_back(
        TCommandOutput::Scene_3D(std::move(scene), "Grid-Based Map (3D)", GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

bool make_grid_diagram(TSuperGrid* datasheet, const std::string& grid_file, const std::string& layer_name,
                       bool make_2d, bool make_3d, std::unique_ptr<IPlotDocument2D>& plot,
                       std::unique_ptr<IScene3D>& scene) {
  std::unique_ptr<S2D_Object> document;
  if (make_2d) document = std::make_unique<S2D_Object>(scMap, true, "");
  std::unique_ptr<s3d_object> surface;
  if (make_3d) surface = std::make_unique<s3d_object>("", true);
  TGrid_Map_Options options = Read_Grid_Map_Options();
  options.make_2d_diagram = make_2d;
  options.make_3d_diagram = make_3d;
  TGridMap maker(datasheet, document.get(), surface.get(), options);
  maker.grid_name = grid_file;
  maker.layer_name = layer_name;
  if (!maker.Make_Grid_Diagram()) return false;
  if (document) plot = std::make_unique<TPlotDocumentOutput>(std::move(document));
  if (surface) scene = std::move(surface);
  return true;
}

// Command 288: an existing grid file shown as the GRIDMAP options ask (map,
// surface, statistics report); the project manager opens grid files so.
TCommandResult grid_display(TCommandContext&) {
  // A grid to show that is not there is said to be missing, not "not made".
  if (!Input_File_Exists("GRIDMAP", "OLD_GRID_NAME", "grid")) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Grid_File("Output", GetVarFileName("GRIDMAP", "OLD_GRID_NAME", "Grid-Based.OvGrd")));
  return result;
}

}  // namespace

void Register_Grid_Map_Commands() {
  Register_Command(gridmap_command, &grid_based_map);
  Register_Command(gridmap_2_command, &grid_based_map);
  Register_Command(grid_display_command, &grid_display);
}

void Install_Grid_Map_Services() {
  TCommandServices& services = Command_Services();
  services.Make_Grid_Diagram = &make_grid_diagram;
  services.Grid_Statistics_Report = [](const std::string& grid_file, bool directional, const std::string& report) {
    return Grid_Statistics_Report(grid_file, directional, report);
  };
}

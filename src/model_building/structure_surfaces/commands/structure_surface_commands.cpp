#include "model_building/structure_surfaces/commands/structure_surface_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/option_reads.h"
#include "core/zardoz.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/structure_surfaces/structure_surfaces.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"

namespace {

using option_reads::file;
using option_reads::flag;
using option_reads::integer;
using option_reads::real;
using option_reads::text;

std::unique_ptr<TStructure_Object> make_engine() {
  auto engine = std::make_unique<TStructure_Object>(Read_Gridding_Options(), Read_Block_Modeling_Options(),
                                                    Read_Diagram_Options());
  engine->Colours = Read_Colour_Fill_3D();
  return engine;
}

TCommandResult scene_shown(std::unique_ptr<s3d_object> scene, const char* caption) {
  if (!scene) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(scene), caption, flag("CAGE", "PLOT_CAGE")));
  return result;
}

// Command 320: the units the datasheet lists between their grids.
TCommandResult grids_to_strat_run(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error(Not_Available_Text("The datasheet"));
    return TCommandResult::Failed();
  }
  auto engine = make_engine();
  const char* s = "GRIDS_TO_STRAT";
  TStrat_Model_Options& o = engine->Strat_Model;
  o.columns = {integer(s, "TITLE_COLUMN"),  integer(s, "SUPERFACE_COLUMN"), integer(s, "SUBFACE_COLUMN"),
               integer(s, "COLOR_COLUMN"),  integer(s, "CUTOFF_COLUMN"),    integer(s, "OFFSET_COLUMN")};
  o.explode = flag(s, "EXPLODE");
  o.uniform_spacing = flag(s, "UNIFORM_SPACING");
  o.separation_distance = real(s, "SEPARATION_DISTANCE");
  engine->Pattern_Legends = Read_Pattern_Legends();
  engine->SuperGrid = context.SuperGrid;
  if (!engine->grids_to_strat_b()) return TCommandResult::Failed();
  return scene_shown(std::move(engine->S3D), "Stratigraphy Diagram");
}

// Command 86.
TCommandResult contacts_3d_run(TCommandContext&) {
  auto engine = make_engine();
  if (!engine->structural_contacts_3d()) return TCommandResult::Failed();
  return scene_shown(std::move(engine->S3D), "Structural Contacts");
}

// Command 701.
TCommandResult structure_2d_run(TCommandContext&) {
  const char* s = "2D_STRUCTURE";
  if (!Output_File_Named(s, "GRID_NAME", "grid")) return TCommandResult::Failed();
  auto engine = make_engine();
  std::unique_ptr<S2D_Object> map =
      engine->structure_surface_2d(text(s, "STRAT_UNIT"), flag(s, "SUPERFACE"), file(s, "GRID_NAME"));
  if (!map) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(map)), "Structure Map", 1));
  return result;
}

// Command 702.
TCommandResult structure_3d_run(TCommandContext&) {
  const char* s = "3D_STRUCTURE";
  if (!Output_File_Named(s, "GRID_NAME", "grid")) return TCommandResult::Failed();
  auto engine = make_engine();
  TStructure_Scene_Options& o = engine->Structure_Scene;
  o.flat = flag("GRIDMAP", "FLAT_SURFACE");
  o.flat_elevation = real("GRIDMAP", "FLAT_SURFACE_ELEVATION");
  o.skirt = Read_Grid_Surface_Parts().skirt;
  return scene_shown(engine->structure_surface_3d(text(s, "STRAT_UNIT"), flag(s, "SUPERFACE"), file(s, "GRID_NAME")),
                     "Structural Surface");
}

}  // namespace

void Register_Structure_Surface_Commands() {
  Register_Command(grids_to_strat_command, &grids_to_strat_run);
  Register_Command(contacts_3d_command, &contacts_3d_run);
  Register_Command(structure_2d_command, &structure_2d_run);
  Register_Command(structure_3d_command, &structure_3d_run);
}

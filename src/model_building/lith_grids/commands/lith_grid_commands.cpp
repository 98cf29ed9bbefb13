/*
 * Turns option sections into option records, runs the engines for lithology surfaces, borehole
 * statistics maps and lithology from two logs, and hands their products back as command results.
 * The handlers share one path: read the options, run the engine on them, return a failed result if
 * it reports false, and otherwise fill a result. Engines are local to a handler, so plots and
 * scenes have to be moved into the result before it returns. Register_Lith_Grid_Commands ties the
 * handlers to their command identifiers.
 */
#include "model_building/lith_grids/commands/lith_grid_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/commands/plot_document_output.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/lith_grids/lith_surface.h"
#include "model_building/lith_grids/litho_physics.h"
#include "model_building/lith_grids/stat_map.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/points/commands/g_filter_reader.h"
#include "modeling/points/particles.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// The section argument supplies the lithology name and the output grid. Everything else comes from
// sections that the top and base commands share, so changing one of those options affects both.
TLith_Surface_Options read_lith_surface_options(const char* section) {
  TLith_Surface_Options o;
  o.lith_name = GetVarString(section, "LITH_UNIT", "");
  o.grid_name = GetVarFileName(section, "OUTPUT_GRID", "");
  o.create_2d_map = GetVarBool("GRIDMAP", "2D", false);
  o.create_3d_diagram = GetVarBool("GRIDMAP", "3D", false);
  o.create_report = GetVarBool("GRIDMAP", "REPORT", false);
  o.create_new_model = GetVarBool("LITHOMOD", "CREATE_NEW_MODEL", false);
  o.gridding = Read_Gridding_Options();
  o.block_modeling = Read_Block_Modeling_Options();
  o.diagram = Read_Diagram_Options();
  // With neither a map nor a 3D surface wanted, these options keep their defaults; TLith::Process
  // uses them just when it makes one of the two.
  if (o.create_2d_map || o.create_3d_diagram) o.grid_map = Read_Grid_Map_Options();
  if (o.create_report) o.directional_analyses = GetVarBool("GRID_STATS", "DIRECTIONAL_ANALYSES", false);
  o.map = Read_Ultra_Map_Options();
  return o;
}

// The surface grid is named before the lithology model is built or loaded,
// so that a missing name is reported by its option and nothing is written.
TCommandResult run_lith_surface(TLith& engine, const char* section, TCommandContext& context) {
  if (!Output_File_Named(section, "OUTPUT_GRID", "grid")) return TCommandResult::Failed();
  engine.SuperGrid = context.SuperGrid;
  engine.Report_File_Name = Report_File_1;
  // Process creates S2D and S3D, so the pointers mean nothing before it has run. When the diagram
  // fails it resets both and returns false, and no output is offered.
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  if (engine.Create_Report) result.Outputs.push_back(TCommandOutput::Report(engine.Title + " (Report)", 1));
  // The move leaves engine.S2D null and makes the result the owner of the plot. Title is a
  // separate member and can still be used afterwards, as the 3D output does.
  if (engine.Create_2D_Map && engine.S2D)
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                     engine.Title + " (Plan View)", 1));
  if (engine.Create_3D_Diagram && engine.S3D)
    result.Outputs.push_back(
        TCommandOutput::Scene_3D(std::move(engine.S3D), engine.Title + " (3D)", GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

TCommandResult lith_top(TCommandContext& context) {
  // The same section name must go to the reader and to run_lith_surface. The first takes the grid
  // name from it and the second checks that this name was given; with two different sections, one
  // name would be checked and another written.
  TLith_Top engine(read_lith_surface_options("LITH_TOP"));
  return run_lith_surface(engine, "LITH_TOP", context);
}

TCommandResult lith_base(TCommandContext& context) {
  TLith_Base engine(read_lith_surface_options("LITH_BASE"));
  return run_lith_surface(engine, "LITH_BASE", context);
}

// The statistics map's options of the data kind (IDATA_STATMAP, PDATA_STATMAP
// or TDATA_STATMAP with the kind's G filter); a 3D surface's colours and
// form too.
TStat_Map_Options read_stat_map_options(TParticle_Type kind, bool surface) {
  // A kind other than the first two falls through to TDATA. For IData_Particles the track and
  // conversion come from IDATA_STATMAP, while the filter is read from IDATA, without the suffix.
  const char* kind_section = kind == IData_Particles ? "IDATA" : kind == PData_Particles ? "PDATA" : "TDATA";
  const std::string s = std::string(kind_section) + "_STATMAP";
  TStat_Map_Options o;
  o.track = GetVarInt(s, "TRACK", 0);
  o.conversion = GetVarInt(s, "CONVERSION_TYPE", 0);
  Read_G_Filter_Settings(kind_section, o.filter);
  // The grid name sits in one section for all three kinds, so it does not vary with the kind as
  // the track does.
  o.grid_name = GetVarFileName("STATMAP", "GRID_NAME", "");
  o.gridding = Read_Gridding_Options();
  // For a plan map these fields stay at their defaults; its appearance comes from the map options
  // that statistics_map reads separately.
  if (surface) {
    o.colours = Read_Colour_Fill_3D();
    const char* g = "GRIDMAP";
    o.flat_surface = GetVarBool(g, "FLAT_SURFACE", false);
    o.flat_surface_elevation = GetVarFloat(g, "FLAT_SURFACE_ELEVATION", 0);
    o.surface_parts = Read_Grid_Surface_Parts();
  }
  return o;
}

TCommandResult statistics_map(TParticle_Type kind, const std::string& caption) {
  const TStat_Map_Options options = read_stat_map_options(kind, false);
  TStatMap engine(options, Read_Ultra_Map_Options());
  if (!engine.create_2d_diagram(kind)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)), caption, 1));
  return result;
}

TCommandResult statistics_surface(TParticle_Type kind, const std::string& caption) {
  TStatMap engine(read_stat_map_options(kind, true), TUltra_Map_Options{});  // a surface alone: no plan map
  if (!engine.create_3d_diagram(kind)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Scene_3D(std::move(engine.S3D), caption, GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

TLitho_Physics_Options read_litho_physics_options() {
  const std::string s = "LITHOPHYSICS";
  TLitho_Physics_Options o;
  o.p1_track = GetVarInt(s, "P1_TRACK", 0);
  o.p2_track = GetVarInt(s, "P2_TRACK", 0);
  o.width = GetVarFloat(s, "WIDTH", 0);
  o.height = GetVarFloat(s, "HEIGHT", 0);
  o.pattern_density = GetVarFloat(s, "PATTERN_DENSITY", 0);
  o.model_name = GetVarFileName(s, "MODEL_NAME", "");
  o.symbol_size = GetVarInt(s, "SYMBOL_SIZE", 0);
  // Size 4 is the choice for which TLitho_Physics::Process uses other_size, as a percentage of the
  // plot's diagonal. Sizes 1 to 3 have fixed percentages there, so the option is not read for
  // them.
  if (o.symbol_size == 4) o.other_size = GetVarFloat(s, "OTHER_SIZE", 0);
  o.show_model = GetVarBool(s, "SHOW_MODEL", false);
  // These two switches apply to the cells of the drawn model. Points and legend boxes are filled
  // with pattern and border whatever is set here.
  if (o.show_model) {
    o.include_patterns = GetVarBool(s, "INCLUDE_PATTERNS", false);
    o.include_borders = GetVarBool(s, "INCLUDE_BORDERS", false);
  }
  o.show_points = GetVarBool(s, "SHOW_POINTS", false);
  return o;
}

// The tracks have to be in the order used when the model was made: the prediction looks up P1
// along the grid's X axis and P2 along its Y axis.
TLitho_Prediction_Options read_litho_prediction_options() {
  const std::string s = "LITHOPREDICT";
  TLitho_Prediction_Options o;
  o.p1_track = GetVarInt(s, "P1_TRACK", 0);
  o.p2_track = GetVarInt(s, "P2_TRACK", 0);
  o.interval = GetVarFloat(s, "INTERVAL", 0);
  o.model_name = GetVarFileName(s, "MODEL_NAME", "");
  return o;
}

TCommandResult litho_physics(TCommandContext&) {
  TLitho_Physics engine(read_litho_physics_options());
  // A true result means that S2D was created, which is why the plot is moved below without a null
  // test.
  if (!engine.Process(Report_File_1)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report("Lithophysics Report", 1));
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   "Lithophysics Histograms", 1));
  return result;
}

}  // namespace

void Register_Lith_Grid_Commands() {
  Register_Command(lith_top_command, &lith_top);
  Register_Command(lith_base_command, &lith_base);
  Register_Command(lithophysics_command, &litho_physics);
  Register_Command(lithopredict_command, [](TCommandContext&) {
    // A missing model file is turned down before the options are read. The prediction goes into
    // the Lithology table, so success carries an empty result with no outputs.
    if (!Input_File_Exists("LITHOPREDICT", "MODEL_NAME", "grid")) return TCommandResult::Failed();
    return Run_Lithophysical_Prediction(read_litho_prediction_options()) ? TCommandResult{} : TCommandResult::Failed();
  });
  Register_Command(idata_2d_statmap_command,
                   [](TCommandContext&) { return statistics_map(IData_Particles, "I-Data Statistics Map"); });
  Register_Command(pdata_2d_statmap_command,
                   [](TCommandContext&) { return statistics_map(PData_Particles, "P-Data Statistics Map"); });
  Register_Command(tdata_2d_statmap_command,
                   [](TCommandContext&) { return statistics_map(TData_Particles, "T-Data Statistics Map"); });
  Register_Command(idata_3d_statmap_command,
                   [](TCommandContext&) { return statistics_surface(IData_Particles, "I-Data Statistics Surface"); });
  Register_Command(pdata_3d_statmap_command,
                   [](TCommandContext&) { return statistics_surface(PData_Particles, "P-Data Statistics Surface"); });
  Register_Command(tdata_3d_statmap_command,
                   [](TCommandContext&) { return statistics_surface(TData_Particles, "T-Data Statistics Surface"); });
}

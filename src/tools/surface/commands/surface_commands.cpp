#include "tools/surface/commands/surface_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/option_reads.h"
#include "core/zardoz.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/extraction/formations.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/slope_aspect.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "scene3d_output/writer/s3d_object.h"
#include "core/project_file_names.h"
#include "datasheet/super_grid.h"
#include "tools/surface/grid_stack.h"
#include "tools/surface/slope_flow.h"

namespace surface_commands_detail {

using option_reads::file;
using option_reads::flag;
using option_reads::integer;
using option_reads::real;
using option_reads::text;

// The FLOW options of the drainage outputs, with the stratigraphic filter's
// grid loaded and its unit's G value looked up. False after saying why when
// the surface or the filter cannot be had.
struct TFlowRun {
  TFlowOptions options;
  TGrd strat_grid;
};

bool read_flow(TFlowRun& run) {
  const char* s = "FLOW";
  if (!Input_File_Exists(s, "INPUT_FILE", "grid")) return false;
  TFlowOptions& f = run.options;
  f.input_file = file(s, "INPUT_FILE");
  f.fill_sinks = flag(s, "FILL_SINKS");
  TDrainageOptions& d = f.drainage;
  d.smooth = flag(s, "SMOOTH");
  d.smoothing_factor = integer(s, "SMOOTHING_PASSES");
  d.gradient_filter = flag(s, "GRADIENT_FILTER");
  d.min_gradient = real(s, "MIN_GRADIENT");
  d.max_gradient = real(s, "MAX_GRADIENT");
  d.negative_gradients = flag(s, "NEGATIVE_GRADIENTS");
  d.min_discharge_filter = flag(s, "MIN_DISCHARGE_FILTER");
  d.min_discharge = real(s, "MIN_DISCHARGE");
  d.discharge_units = integer(s, "DISCHARGE_UNITS");
  d.isolate_watershed = flag(s, "ISOLATE_WATERSHED");
  d.autoshed = flag(s, "AUTOSHED");
  d.watershed_x = real(s, "WATERSHED_X");
  d.watershed_y = real(s, "WATERSHED_Y");
  d.strat_filter = flag(s, "STRAT_FILTER");
  if (d.strat_filter) {
    if (!Input_File_Exists(s, "STRAT_FILTER_GRID", "grid")) return false;
    std::string name = file(s, "STRAT_FILTER_GRID");
    if (!run.strat_grid.Load(name, "")) return false;
    const std::string unit = text(s, "STRAT_FILTER_UNIT");
    const TFormations formations;
    const std::int32_t index = formations.IndexOf(unit);
    if (index < 0) {
      Zardoz_Error("The stratigraphic unit \"" + unit +
                   "\" of the flow filter is not in the stratigraphy type table (FLOW STRAT_FILTER_UNIT).");
      return false;
    }
    d.strat_filter_grid = &run.strat_grid;
    d.strat_filter_g = formations.GetFormation(index).G;
  }
  return true;
}

TCommandResult grid_shown(bool success, const char* kind, const std::string& grid_file) {
  if (!success) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File(kind, grid_file));
  return result;
}

TCommandResult plot_shown(bool success, slopemap_object& engine, const char* caption) {
  if (!success || !engine.s2d) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.s2d)), caption, 1));
  return result;
}

// Command 152.
TCommandResult fill_sinks(TCommandContext&) {
  const char* s = "FILL_SINKS";
  if (!Input_File_Exists(s, "INPUT_GRID", "grid") || !Output_File_Named(s, "OUTPUT_GRID", "grid"))
    return TCommandResult::Failed();
  slopemap_object engine;
  const std::string output = file(s, "OUTPUT_GRID");
  return grid_shown(engine.remove_sinks(file(s, "INPUT_GRID"), output), "Filled Sinks", output);
}

// Command 752.
TCommandResult upgradient_area(TCommandContext&) {
  if (!Input_File_Exists("FLOW", "INPUT_FILE", "grid") || !Output_File_Named("UPGRADIENT_AREA", "OUTPUT_GRID", "grid"))
    return TCommandResult::Failed();
  slopemap_object engine;
  const std::string output = file("UPGRADIENT_AREA", "OUTPUT_GRID");
  const bool ok = engine.Upgradient_Area(file("FLOW", "INPUT_FILE"), output, flag("GRID_SMOOTHING", "ACTIVATED"),
                                         integer("GRID_SMOOTHING", "ITERATIONS"),
                                         integer("GRID_SMOOTHING", "FILTER_SIZE"));
  return grid_shown(ok, "Upgradient Area", output);
}

// Command 157.
TCommandResult flow_map(TCommandContext&) {
  TFlowRun run;
  if (!read_flow(run)) return TCommandResult::Failed();
  const char* s = "FLOW_MAP";
  TFlowMapOptions o;
  o.line_color = static_cast<TColor>(integer(s, "LINE_COLOR"));
  o.thickness_type = integer(s, "THICKNESS_TYPE");
  o.line_thickness = integer(s, "LINE_THICKNESS");
  o.min_thickness = integer(s, "MIN_THICKNESS");
  o.max_thickness = integer(s, "MAX_THICKNESS");
  o.border = Read_Map_Border();
  slopemap_object engine;
  return plot_shown(engine.flow_map(run.options, o), engine, "Flow Map");
}

// Command 121.
TCommandResult drainmod(TCommandContext&) {
  TFlowRun run;
  if (!read_flow(run)) return TCommandResult::Failed();
  const char* s = "DRAINMOD";
  TDrainageDiagramOptions o;
  o.color = static_cast<TColor>(integer(s, "COLOR"));
  o.radius_type = integer(s, "RADIUS_TYPE");
  o.radius = real(s, "RADIUS");
  o.min_radius = real(s, "MIN_RADIUS");
  o.max_radius = real(s, "MAX_RADIUS");
  slopemap_object engine;
  if (!engine.flow_diagram(run.options, o) || !engine.s3d) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Scene_3D(std::move(engine.s3d), "Drainage Simulation", flag("CAGE", "PLOT_CAGE")));
  return result;
}

// Command 158: the segments go into the command's datasheet.
TCommandResult flow_table(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error(Not_Available_Text("The datasheet"));
    return TCommandResult::Failed();
  }
  TFlowRun run;
  if (!read_flow(run)) return TCommandResult::Failed();
  const char* s = "FLOW_TABLE";
  TFlowTableOptions o;
  o.xy_decimals = integer(s, "XY_DECIMALS");
  o.z_decimals = integer(s, "Z_DECIMALS");
  o.gradient_decimals = integer(s, "GRADIENT_DECIMALS");
  o.area_decimals = integer(s, "AREA_DECIMALS");
  slopemap_object engine;
  if (!engine.flow_table(run.options, *context.SuperGrid, o)) return TCommandResult::Failed();
  Keep_Batch_Datasheet(*context.SuperGrid);
  return TCommandResult{};
}

TSlopeAspectOptions read_slope_input() {
  const char* s = "SLOPE_ASPECT";
  TSlopeAspectOptions o;
  o.input_file = file(s, "INPUT_FILE");
  o.normalize = flag(s, "NORMALIZE");
  o.auto_normalize = flag(s, "AUTOMATIC_NORMALIZATION");
  o.normalize_z_min = real(s, "NORMALIZE_Z_MIN");
  o.normalize_z_max = real(s, "NORMALIZE_Z_MAX");
  return o;
}

// Commands 115 and 751.
TCommandResult arrow_map(bool uphill) {
  if (!Input_File_Exists("SLOPE_ASPECT", "INPUT_FILE", "grid")) return TCommandResult::Failed();
  const char* s = uphill ? "UPHILL_MAP" : "DOWNHILL_MAP";
  TArrowMapOptions o;
  o.uphill = uphill;
  o.minimum_dip = real(s, "MIN_DIP");
  o.maximum_dip = real(s, "MAX_DIP");
  o.fixed_colors = flag(s, "FIXED_COLORS");
  o.line_color = static_cast<TColor>(integer(s, "LINE_COLOR"));
  o.line_thickness = integer(s, "LINE_THICKNESS");
  o.fixed_length_arrows = flag(s, "FIXED_LENGTH");
  slopemap_object engine;
  return plot_shown(engine.arrow_map(read_slope_input(), o), engine,
                    uphill ? "Up-Gradient Vector Map" : "Down-Gradient Vector Map");
}

// Command 602.
TCommandResult sd_grid_map(TCommandContext&) {
  if (!Input_File_Exists("SLOPE_ASPECT", "INPUT_FILE", "grid")) return TCommandResult::Failed();
  const char* s = "SD_GRID_MAP";
  TStrikeDipGridOptions o;
  o.fixed_colors = flag(s, "FIXED_COLORS");
  o.line_color = static_cast<TColor>(integer(s, "LINE_COLOR"));
  o.line_thickness = integer(s, "LINE_THICKNESS");
  slopemap_object engine;
  return plot_shown(engine.sd_map(read_slope_input(), o), engine, "Strike && Dip Grid Map");
}

// Commands 26, 605, 621 and 620: the slope, aspect and second-derivative
// grids of a grid. The map commands write and show one grid each; the
// analysis writes the ones its options switch on and shows nothing.
TCommandResult slope_aspect_grids(TCommandContext& context) {
  const char* s = "SLOPE_ASPECT";
  if (!Input_File_Exists(s, "INPUT_FILE", "grid")) return TCommandResult::Failed();
  const TSlopeAspectOptions input = read_slope_input();
  TSlope_And_Aspect tool;
  tool.source_name = input.input_file;
  tool.normalize = input.normalize;
  tool.auto_normalize = input.auto_normalize;
  tool.normalize_z_min = input.normalize_z_min;
  tool.normalize_z_max = input.normalize_z_max;
  tool.slope_units = integer(s, "UNITS");
  struct TShown {
    const char* kind = nullptr;
    std::string file;
  } shown;
  const auto one = [&](const char* section, bool& save, std::string& name, const char* kind) {
    if (!Output_File_Named(section, "OUTPUT_GRID", "grid")) return false;
    save = true;
    name = file(section, "OUTPUT_GRID");
    shown = {kind, name};
    return true;
  };
  bool named = true;
  switch (context.Command) {
    case slope_map_command: named = one("SLOPE_MAP", tool.save_slope, tool.slope_name, "Slope"); break;
    case aspect_map_command: named = one("ASPECT_MAP", tool.save_aspect, tool.aspect_name, "Aspect"); break;
    case second_derivative_map_command:
      named = one("SECOND_DERIVATIVE_MAP", tool.save_deriv, tool.deriv_name, "Second-Derivative");
      break;
    default: {
      const struct {
        const char *calc, *grid;
        bool& save;
        std::string& name;
      } grids[] = {{"CALC_SLOPE", "SLOPE_GRID", tool.save_slope, tool.slope_name},
                   {"CALC_ASPECT", "ASPECT_GRID", tool.save_aspect, tool.aspect_name},
                   {"CALC_DERIV", "DERIV_GRID", tool.save_deriv, tool.deriv_name}};
      for (const auto& g : grids) {
        if (!flag(s, g.calc)) continue;
        if (!Output_File_Named(s, g.grid, "grid")) return TCommandResult::Failed();
        g.save = true;
        g.name = file(s, g.grid);
      }
      if (!tool.save_slope && !tool.save_aspect && !tool.save_deriv) {
        Zardoz_Error("No grid is switched on (SLOPE_ASPECT CALC_SLOPE, CALC_ASPECT, CALC_DERIV).");
        return TCommandResult::Failed();
      }
    }
  }
  if (!named || !tool.Process()) return TCommandResult::Failed();
  if (!shown.kind) return TCommandResult{};
  return grid_shown(true, shown.kind, shown.file);
}

// Command 319: the grids the datasheet lists, flat one below the other.
TCommandResult grids_to_stack_run(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error(Not_Available_Text("The datasheet"));
    return TCommandResult::Failed();
  }
  const char* s = "GRIDS_TO_STACK";
  TGrid_Stack_Options o;
  o.grid_column = integer(s, "GRID_COLUMN");
  o.top_elevation = real(s, "TOP_ELEVATION");
  o.spacing = real(s, "SPACING");
  if (flag(s, "INCLUDE_PERIMETER"))
    o.perimeter = s3d_grid_perimeter_options{static_cast<TColor>(integer("GRID_PERIMETER", "COLOR")),
                                             real("GRID_PERIMETER", "RADIUS")};
  o.colours = Read_Colour_Fill_3D();
  o.project_folder = Current_Project_Folder();
  auto scene = std::make_unique<s3d_object>("", true);
  const pugi::xml_node stack = scene->group("Stack");
  if (grids_to_stack(*scene, stack, *context.SuperGrid, o) == 0) {
    Zardoz_Error("The datasheet lists no grid to stack (GRIDS_TO_STACK GRID_COLUMN).");
    return TCommandResult::Failed();
  }
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(scene), "Grid Stack", flag("CAGE", "PLOT_CAGE")));
  return result;
}

}  // namespace surface_commands_detail

void Register_Surface_Commands() {
  namespace c = surface_commands_detail;
  Register_Command(fill_sinks_command, &c::fill_sinks);
  Register_Command(upgradient_area_command, &c::upgradient_area);
  Register_Command(flow_map_command, &c::flow_map);
  Register_Command(drainmod_command, &c::drainmod);
  Register_Command(flow_table_command, &c::flow_table);
  Register_Command(downhill_map_command, [](TCommandContext&) { return c::arrow_map(false); });
  Register_Command(uphill_map_command, [](TCommandContext&) { return c::arrow_map(true); });
  Register_Command(sd_grid_map_command, &c::sd_grid_map);
  Register_Command(grids_to_stack_command, &c::grids_to_stack_run);
  for (const TOvCommandType command :
       {slope_aspect_command, slope_map_command, aspect_map_command, second_derivative_map_command})
    Register_Command(command, &c::slope_aspect_grids);
}

/*
 * Runs the plan map commands through one handler, run_plan, which Register_Plan_Commands ties to
 * ten command numbers. A run checks that a required grid name is given and that the needed
 * borehole data exist, reads the options into a plan engine, lets it process the command and
 * passes the finished drawing on as an output. The command number selects the options at each
 * stage, so a new plan must be entered in the register list and in the switches that apply to it.
 */
#include "model_building/plan_engines/commands/plan_commands.h"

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
#include "maps/commands/plot_document_output.h"
#include "modeling/block/block_modeling_options.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/plan_engines/plan_engine.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling_tools/commands/model_slice_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "plot2d/s2d_object.h"

namespace {

// The grid file each plan writes must be named before any model is built or
// gridded, so that a missing name is reported by its option and nothing is
// written. The aquifer plan keeps the aquifer's own grid names.
bool plan_output_named(TOvCommandType command) {
  switch (static_cast<int>(command)) {
    case 82: return Output_File_Named("COLOR_PLAN", "GRID_NAME", "grid");
    case 165: return Output_File_Named("FRAC_PLAN", "GRID_NAME", "grid");
    case 351: return Output_File_Named("IDATA_PLAN", "GRID_NAME", "grid");
    case 483: return Output_File_Named("PDATA_PLAN", "GRID_NAME", "grid");
    case 723: return Output_File_Named("TDATA_PLAN", "GRID_NAME", "grid");
    case 411: return Output_File_Named("LITH_PLAN", "GRID_NAME", "grid");
    case 692: return Output_File_Named("STRAT_PLAN", "GRID_NAME", "grid");
    case 418: return Output_File_Named("LITH_ISOPACH_2D", "OUTPUT_GRID", "grid");
    // A name is required only when the grid is to be saved. With SAVE_GRID off the first half is
    // already true, so Output_File_Named is not called and reports nothing.
    case 375: return !GetVarBool("ISOPACH", "SAVE_GRID", false) || Output_File_Named("ISOPACH", "GRID_NAME", "grid");
    default: return true;
  }
}


// The plan kind's own options: the slice grid and the slice of model plans,
// the unit and aquifer choices, and the isopachs' contacts and grids.
TPlan_Options read_plan_options(int command) {
  // Starts from the defaults and fills only what the given command uses, so the remaining fields
  // keep the values TPlan_Options gives them.
  TPlan_Options o;
  const char* slice_plan = nullptr;
  switch (command) {
    case 82: slice_plan = "COLOR_PLAN"; break;
    case 165: slice_plan = "FRAC_PLAN"; break;
    case 351: slice_plan = "IDATA_PLAN"; break;
    case 483: slice_plan = "PDATA_PLAN"; break;
    case 723: slice_plan = "TDATA_PLAN"; break;
    case 411: slice_plan = "LITH_PLAN"; break;
    case 692: slice_plan = "STRAT_PLAN"; break;
    default: break;
  }
  // The pointer stays null for 21, 375 and 418, which therefore read neither a slice nor a grid
  // name here.
  if (slice_plan) {
    o.grid_name = GetVarFileName(slice_plan, "GRID_NAME", "");
    o.slice = Read_Model_Slice_Options();
  }
  if (command == 411) o.new_lith_model = GetVarBool("LITHOMOD", "CREATE_NEW_MODEL", false);
  if (command == 692) {
    o.interpolate_surfaces = GetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
    o.all_strata_types = GetVarBool("STRATMOD", "ALL_STRATA_TYPES", false);
  }
  if (command == 21) {
    o.aquifer = GetVarString("AQ_UNITS", "TRACK", "");
    o.aquifer_map_type = GetVarInt("AQ_PLAN", "MAP_TYPE", 0);
  }
  if (command == 375) {
    const std::string s = "ISOPACH";
    o.save_isopach_grid = GetVarBool(s, "SAVE_GRID", false);
    // Read under the same condition that plan_output_named checks, so a name left over in the
    // options is ignored when nothing is saved.
    if (o.save_isopach_grid) o.isopach_grid_name = GetVarFileName(s, "GRID_NAME", "");
    o.superface = GetVarString(s, "SUPERFACE", "");
    o.superface_top = GetVarBool(s, "SUPERFACE_TOP", false);
    o.subface = GetVarString(s, "SUBFACE", "");
    o.subface_top = GetVarBool(s, "SUBFACE_TOP", false);
    o.filter_negative = GetVarBool(s, "FILTER_NEGATIVE", false);
  }
  if (command == 418) {
    const std::string s = "LITH_ISOPACH_2D";
    o.lith_isopach_model = GetVarFileName(s, "MODEL_NAME", "");
    o.lith_isopach_unit = GetVarString(s, "LITH_UNIT", "");
    o.lith_isopach_grid = GetVarFileName(s, "OUTPUT_GRID", "");
  }
  return o;
}

// Why the boreholes hold nothing that an aquifer or stratigraphy plan maps:
// the plan would be its frame alone. Empty for the other plans and when the
// data are there.
std::string plan_data_missing(int command) {
  if (command == 21) return Missing_Data_Reason({"Aquifer", "aquifer data", "", -1, ""});
  if (command == 692) return Missing_Data_Reason({"Stratigraphy", "stratigraphy", "", -1, ""});
  return {};
}

// Ends in one of three ways: failed when a name is missing or the engine fails, an empty result
// that is not a failure when there are no data to map, or a result holding the plot. The two
// checks come first, so neither case gets as far as building the engine.
TCommandResult run_plan(TCommandContext& context) {
  if (!plan_output_named(context.Command)) return TCommandResult::Failed();
  if (const std::string reason = plan_data_missing(static_cast<int>(context.Command)); !reason.empty()) {
    Report_No_Data(reason);
    return TCommandResult{};
  }
  const std::string name = TMake_Plan_Object::Plan_Name(context.Command);
  Zardoz_Show_Line("Creating \"" + name + "\" plan map...");
  TMake_Plan_Object engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Diagram_Options());
  engine.SuperGrid = context.SuperGrid;
  const int command = static_cast<int>(context.Command);
  // Only the lithology and stratigraphy plans read these options; for the others Discrete_Map
  // stays as the engine set it up.
  if (command == 411 || command == 692) engine.Discrete_Map = Read_Discrete_Map_Options();
  engine.Plan = read_plan_options(command);
  if (!engine.Process(context.Command)) return TCommandResult::Failed();
  TCommandResult result;
  if (static_cast<int>(context.Command) == 411)
    result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  // Ownership of the drawing moves from the engine to the output, because the engine is local and
  // ends with this function. Nothing may use engine.S2D after this.
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   name + " Plan Map", 1));
  return result;
}

}  // namespace

// Without stored settings a map gets its background fill and no patterns, borders or bevelled
// edges.
TDiscrete_Map_Options Read_Discrete_Map_Options() {
  const std::string s = "DISCRETE_MAP";
  TDiscrete_Map_Options o;
  o.plot_background = GetVarBool(s, "PLOT_BACKGROUND", true);
  o.plot_patterns = GetVarBool(s, "PLOT_PATTERNS", false);
  o.plot_borders = GetVarBool(s, "PLOT_BORDERS", false);
  o.border_style = GetVarLineType(s, "BORDER_STYLE");
  o.bevel_edges = GetVarBool(s, "BEVEL_EDGES", false);
  return o;
}

void Register_Plan_Commands() {
  // The numbers must agree with the cases above: one registered here without a case would run with
  // default plan options and no check of its grid name.
  for (const int command : {21, 82, 165, 351, 375, 411, 418, 483, 692, 723})
    Register_Command(static_cast<TOvCommandType>(command), &run_plan);
}

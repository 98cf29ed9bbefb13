/*
 * Runs the plan map commands and returns each finished map to the command layer. One handler,
 * run_plan, serves every command number registered at the end: it checks the output name, gathers
 * the options, lets the engine build the map and wraps the result. Choices that depend on the
 * command are made by number, so the registration list, the name check and the tests in run_plan
 * have to be kept in step.
 */
#include "modeling/building/plan_engines/plan_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/building/diagram_engine/commands/diagram_options_reader.h"
#include "modeling/building/plan_engines/plan_engine.h"
#include "modeling/commands/block_modeling_options_reader.h"
#include "modeling/commands/gridding_options_reader.h"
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
    // The name matters only when the grid is to be saved: with SAVE_GRID off the check passes at
    // once and GRID_NAME is not looked at.
    case 375: return !GetVarBool("ISOPACH", "SAVE_GRID", false) || Output_File_Named("ISOPACH", "GRID_NAME", "grid");
    // Of the registered commands only 21 ends here. A newly registered number would pass unchecked
    // too until it gets its own case.
    default: return true;
  }
}

// Read for the lithology and stratigraphy plans only, which draw classes.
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

TCommandResult run_plan(TCommandContext& context) {
  if (!plan_output_named(context.Command)) return TCommandResult::Failed();
  const std::string name = TMake_Plan_Object::Plan_Name(context.Command);
  Zardoz_Show_Line("Creating \"" + name + "\" plan map...");
  TMake_Plan_Object engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Diagram_Options());
  engine.SuperGrid = context.SuperGrid;
  const int command = static_cast<int>(context.Command);
  // Has to be set before Process, which does the drawing; the other plans keep the engine's own
  // defaults.
  if (command == 411 || command == 692) engine.Discrete_Map = Read_Discrete_Map_Options();
  if (!engine.Process(context.Command)) return TCommandResult::Failed();
  TCommandResult result;
  // The lithology plan yields two outputs, with the report placed ahead of the map.
  if (static_cast<int>(context.Command) == 411)
    result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  // Ownership of the drawing passes to the output here, so the engine's S2D must not be used
  // afterwards.
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   name + " Plan Map", 1));
  return result;
}

}  // namespace

void Register_Plan_Commands() {
  for (const int command : {21, 82, 165, 351, 375, 411, 418, 483, 692, 723})
    Register_Command(static_cast<TOvCommandType>(command), &run_plan);
}

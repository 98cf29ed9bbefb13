/*
 * Runs the fence diagram commands and hands their documents back to the command layer.
 * Register_Fence_Commands binds the command numbers to two runners: run_fence builds a 3D scene,
 * with an optional index map and statistics report, while run_esri_fence leaves only a shapefile.
 * Both read their options from the program variables at the start of the run, so an engine works
 * on fixed settings. A run without data reports the reason and returns an empty result, whereas a
 * stopped engine returns Failed.
 */
#include "model_building/fence_engines/commands/fence_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/output_contents.h"
#include "core/program_variables.h"
#include "database/missing_data.h"
#include "modeling/block/block_modeling_options.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "model_building/fence_engines/commands/fence_options_reader.h"
#include "model_building/fence_engines/esri_fence.h"
#include "model_building/fence_engines/fence_engine.h"
#include "model_building/fence_engines/fence_panels.h"
#include "maps/commands/plot_document_output.h"
#include "modeling_tools/commands/block_modeling_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "plot2d/s2d_object.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// The fences of the boreholes' own data (not of grids or a model); the
// aquifer fence first says itself that the project has no aquifer type.
bool fence_of_borehole_data(int command) {
  switch (command) {
    // Each number here must also be registered below, where 19, 291, 316 and 632 are the ones that
    // skip the borehole check.
    case 80: case 163: case 347: case 408: case 477: case 686: case 691: case 720: return true;
    default: return false;
  }
}

TCommandResult run_fence(TCommandContext& context) {
  const std::string word = TMake_Fence_Object::Kind_Name(context.Command);
  // Checked before the engine is built, so that missing boreholes cost no modeling time.
  if (fence_of_borehole_data(static_cast<int>(context.Command)))
    if (const std::string reason = Missing_Borehole_Reason(); !reason.empty()) {
      Report_No_Data(reason);
      return TCommandResult{};
    }
  TMake_Fence_Object engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Diagram_Options(),
                            Read_Fence_Options(context.Command));
  engine.SuperGrid = context.SuperGrid;
  engine.Go_On_Without_Unit = Missing_Unit_Grid_Question();
  // Command 686 takes its unit choice from the fence options; for the other commands the engine
  // keeps its own setting.
  if (static_cast<int>(context.Command) == 686) engine.All_Strata_Types = engine.Fence.all_strata_types;
  if (!engine.Process(context.Command)) return TCommandResult::Failed();
  // An engine can succeed and still draw nothing. Commands that skipped the first check may lack
  // boreholes, so that reason is looked for again before the panels are blamed.
  if (engine.S3D->Draws_Nothing()) {
    std::string reason = Missing_Borehole_Reason();
    if (reason.empty()) reason = "the fence panels cross no " + word + " data of the enabled boreholes";
    Report_No_Data(reason);
    return TCommandResult{};
  }
  TCommandResult result;
  if (static_cast<int>(context.Command) == 408)
    result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  // The index map comes first, then the fence.
  if (engine.Options.page.include_map) {
    Fence_Map_Object map(engine.Options);
    // A map that fails is left out without failing the command, and the fence is still delivered.
    if (map.Process())
      result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(map.S2D)),
                                                       word + " Fence Location Index Map", 1));
  }
  // The scene is moved out of the engine, so nothing after this may use engine.S3D.
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(engine.S3D), word + " Fence Diagram",
                                                    GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

// The shapefile fences write files only; nothing is shown.
TCommandResult run_esri_fence(TCommandContext& context) {
  TESRI_Object engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Diagram_Options(),
                      Read_ESRI_Fence_Options(context.Command));
  // Process chooses the kind of shapefile by Command, which the constructor does not set, so it
  // must be assigned before the call.
  engine.Command = context.Command;
  engine.Go_On_Without_Unit = Missing_Unit_Grid_Question();
  if (!engine.Process()) return TCommandResult::Failed();
  return TCommandResult();
}

}  // namespace

void Register_Fence_Commands() {
  Register_Command(strat_efence_command, &run_esri_fence);
  Register_Command(strat_exfence_command, &run_esri_fence);
  // One runner serves all of these; it tells them apart by context.Command.
  for (const int command : {19, 80, 163, 291, 316, 347, 408, 477, 632, 686, 691, 720})
    Register_Command(static_cast<TOvCommandType>(command), &run_fence);
}

/*
 * Carries out commands that take a slice out of a block model as a grid, import models, put a grid
 * into a model as a slice, and round a model. The handlers take file names from a section named
 * after the command, get slice or size options from shared readers, and leave the work to
 * Extract_Solid_Slice_File or TBlock_Model_Tools. A failed load, import or save ends in Failed(),
 * while a cancelled slice pick ends quietly. The handlers are local to this file and become
 * reachable through the registration at its end.
 */
#include "modeling_tools/commands/block_tools_commands.h"

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "modeling/block/block_model_tools.h"
#include "modeling/block/commands/solid_size_reader.h"
#include "modeling/block/slice_picker.h"
#include "modeling_tools/commands/command_options.h"
#include "modeling_tools/commands/model_slice_options_reader.h"
#include "modeling_tools/commands/solid_commands.h"

using namespace model_commands;

namespace {

// The extracted grid, mapped in 2D only when GRIDMAP 2D asks for it.
TCommandResult extract_grid_from_solid(TCommandContext& context) {
  const char* s = "EXTRACT_GRID_FROM_SOLID";
  // The orientation comes from the shared SLICE section, not from the command's own, so it is
  // whatever was last stored there.
  if (!Extract_Solid_Slice_File(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), integer("SLICE", "ORIENTATION"),
                                Read_Model_Slice_Options()))
    return TCommandResult::Failed();
  TCommandResult result;
  // From here on the grid is written and the command counts as done: without a map service, or
  // when the drawing fails, the result is still a success, only without a plot.
  if (!GetVarBool("GRIDMAP", "2D", false)) return result;
  const auto& make_diagram = Command_Services().Make_Grid_Diagram;
  if (!make_diagram) {
    Zardoz_Error(Not_Available_Text("The map of the extracted grid"));
    return result;
  }
  // The service fills these through its arguments. Only the 2D plot is passed on; a scene would be
  // released on return.
  std::unique_ptr<IPlotDocument2D> plot;
  std::unique_ptr<IScene3D> scene;
  if (make_diagram(context.SuperGrid, file(s, "OUTPUT_FILE"), "Extracted_Grid", true, false, plot, scene) && plot)
    result.Outputs.push_back(TCommandOutput::Plot_2D(std::move(plot), "Extracted Grid Map", 1));
  return result;
}

// Command 647: a level of the model as a grid. A script's slice is the level
// nearest MODEL_SLICE COORDINATE as an elevation, whatever orientation the
// other slice commands were last given.
TCommandResult solid_plan(TCommandContext&) {
  const char* s = "SOLID_PLAN";
  if (!Input_File_Exists(s, "MODEL_NAME", "block model") || !Output_File_Named(s, "GRID_NAME", "grid"))
    return TCommandResult::Failed();
  TModel_Slice_Options slice = Read_Model_Slice_Options();
  // Changes the local copy only, not the stored variables. Keep it equal to the orientation passed
  // as an argument below.
  slice.orientation = 1;
  if (!Extract_Solid_Slice_File(file(s, "MODEL_NAME"), file(s, "GRID_NAME"), 1, slice))
    return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File("Plan", file(s, "GRID_NAME")));
  return result;
}

// The import writes OUTPUT_FILE and the display is then given that name, so the two steps cannot
// be swapped.
TCommandResult solid_import(TCommandContext&) {
  const char* s = "SOLID_IMPORT";
  if (!Input_File_Exists(s, "INPUT_FILE", "block model text")) return TCommandResult::Failed();
  TBlock_Model_Tools model;
  if (!model.import_ascii_solid(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), flag(s, "DEFAULT_TO_NULL"),
                                real(s, "DEFAULT_G")))
    return TCommandResult::Failed();
  return Display_Generic_Model(file(s, "OUTPUT_FILE"), "Solid", 32, "Solid Model");
}

// Unlike the text import above, this one is also handed the solid size options, so those variables
// must be set before the run.
TCommandResult micromodel_import(TCommandContext&) {
  const char* s = "MICROMODEL_IMPORT";
  if (!Input_File_Exists(s, "INPUT_FILE", "microMODEL")) return TCommandResult::Failed();
  TBlock_Model_Tools model;
  if (!model.import_micromodel_solid(file(s, "INPUT_FILE"), file(s, "OUTPUT_FILE"), Read_Solid_Size_Options()))
    return TCommandResult::Failed();
  return Display_Generic_Model(file(s, "OUTPUT_FILE"), "Block Model", 32, "MicroModel Model");
}

TCommandResult insert_grid(TCommandContext&) {
  const char* s = "INSERT_GRID_INTO_SOLID";
  // Checked before the slice is picked: a grid that is not there would
  // otherwise fail the run without a word after the model was loaded.
  if (!Input_File_Exists(s, "INPUT_GRID", "grid") || !Input_File_Exists(s, "INPUT_MODEL", "block model") ||
      !Output_File_Named(s, "OUTPUT_FILE", "block model"))
    return TCommandResult::Failed();
  TBlock_Model_Tools model;
  std::string name = file(s, "INPUT_MODEL");
  if (!model.Load_Model(name, false)) return TCommandResult::Failed();
  // Read once for both the pick and the insertion, because a slice number has meaning only
  // together with its orientation.
  const int orientation = integer("SLICE", "ORIENTATION");
  std::int32_t slice_number = 0;
  // A cancelled pick does nothing.
  if (!Pick_Model_Slice(&model, orientation, Read_Model_Slice_Options(), slice_number)) return {};
  // The result goes to the file named by OUTPUT_FILE; the command returns no output to display.
  if (!model.insert_slice(file(s, "INPUT_GRID"), name, file(s, "OUTPUT_FILE"), orientation, slice_number))
    return TCommandResult::Failed();
  return {};
}

TCommandResult solid_rounding_filter(TCommandContext&) {
  const char* s = "SOLID_ROUNDING_FILTER";
  TBlock_Model_Tools model;
  std::string name = file(s, "INPUT_FILE");
  // The order of the conditions matters: rounding is tried only on a model that has loaded.
  if (!model.Load_Model(name, false) || !model.Round_Model(real(s, "INTERVAL"))) return TCommandResult::Failed();
  // Rounding changes the model in memory, so it must be saved before the display, which works from
  // the file name.
  if (!model.save_model(file(s, "OUTPUT_FILE"))) return TCommandResult::Failed();
  return Display_Generic_Model(file(s, "OUTPUT_FILE"), "Rounded Model", 33);
}

}  // namespace

// Ties each command constant to its handler. A new handler above needs its own line here, or the
// command cannot reach it.
void Register_Block_Tool_Commands() {
  Register_Command(extract_grid_from_solid_command, &extract_grid_from_solid);
  Register_Command(solid_plan_command, &solid_plan);
  Register_Command(solid_import_command, &solid_import);
  Register_Command(micromodel_import_command, &micromodel_import);
  Register_Command(insert_grid_command, &insert_grid);
  Register_Command(solid_rounding_filter_command, &solid_rounding_filter);
}

#include "modeling/building/model_engines/model_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/building/diagram_engine/commands/diagram_options_reader.h"
#include "modeling/building/model_engines/model_diagram.h"
#include "modeling/commands/block_modeling_options_reader.h"
#include "modeling/commands/gridding_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// The files a model command writes under names of its options must be named
// before anything is built, so that a missing name is reported by its option
// and nothing is written.
bool model_outputs_named(std::int32_t command) {
  if (command == 419)
    return Output_File_Named("LITH_ISOPACH_3D", "UPPER_OUTPUT_GRID", "grid") &&
           Output_File_Named("LITH_ISOPACH_3D", "LOWER_OUTPUT_GRID", "grid");
  if (command == 690 && GetVarBool("STRAT_MODEL", "SAVE_MODEL", false))
    return Output_File_Named("STRAT_MODEL", "MODEL_NAME", "block model");
  return true;
}

TCommandResult run_model_diagram(TCommandContext& context) {
  const std::int32_t command = static_cast<std::int32_t>(context.Command);
  if (!model_outputs_named(command)) return TCommandResult::Failed();
  TMake_Model_Diagram engine(Read_Gridding_Options(), Read_Block_Modeling_Options(), Read_Diagram_Options());
  engine.SuperGrid = context.SuperGrid;
  if (!engine.Process(command)) return TCommandResult::Failed();
  TCommandResult result;
  if (command == 409) result.Outputs.push_back(TCommandOutput::Report("Lithology Spatial Filter Statistics", 1));
  if (engine.Display_Model && engine.S3D)
    result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(engine.S3D),
                                                      TMake_Model_Diagram::Model_Word(command) + " Model",
                                                      GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

// Showing the stored rock-colour model must not build a new one, whatever
// the colour model's options say; the option is given back afterwards, also
// when the run fails.
TCommandResult show_colour_model(TCommandContext& context) {
  const bool new_model = GetVarBool("COLOR_SOLID", "NEW_MODEL", false);
  SetVarBool("COLOR_SOLID", "NEW_MODEL", false);
  struct TRestore {
    bool value;
    ~TRestore() { SetVarBool("COLOR_SOLID", "NEW_MODEL", value); }
  } restore{new_model};
  return run_model_diagram(context);
}

}  // namespace

void Register_Model_Commands() {
  for (const int command : {20, 58, 76, 113, 164, 350, 376, 409, 419, 482, 627, 644, 690, 722, 758})
    Register_Command(static_cast<TOvCommandType>(command), &run_model_diagram);
  Register_Command(static_cast<TOvCommandType>(75), &show_colour_model);
}

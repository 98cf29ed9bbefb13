/*
 * Ties the log computation commands to the procedures that carry them out and turns each
 * procedure's boolean into a command result: true gives a default result, false a failed one. Most
 * go through one shared adapter; the two compositing commands have their own lambdas because their
 * procedure takes an argument.
 */
#include "model_building/log_computations/log_computation_commands.h"

#include "commands/command_run.h"
#include "model_building/log_computations/commands/log_computation_runs.h"

namespace {

// These commands write the database and show nothing.
TCommandRunner database_command(bool (*procedure)()) {
  // Captures the function pointer by value, so the runner stays valid after this function has
  // returned.
  return [procedure](TCommandContext&) { return procedure() ? TCommandResult{} : TCommandResult::Failed(); };
}

}  // namespace

void Register_Log_Computation_Commands() {
  Register_Command(idata_resample_command, database_command(&Run_Idata_Resampler));
  Register_Command(pdata_resample_command, database_command(&Run_Pdata_Resampler));
  Register_Command(pdata_logarithm_command, database_command(&Run_Pdata_Logarithm));
  Register_Command(pdata_add_random_command, database_command(&Run_Pdata_Add_Random));
  Register_Command(gamma2grade_command, database_command(&Run_Gamma_To_Grade));
  Register_Command(bitmaps_to_color_command, database_command(&Run_Bitmaps_To_Colors));
  Register_Command(comments_to_color_command, database_command(&Run_Comments_To_Colors));
  Register_Command(idata_gt_composite_command,
                   [](TCommandContext&) { return Run_GT_Compositing(true) ? TCommandResult{} : TCommandResult::Failed(); });
  Register_Command(pdata_gt_composite_command, [](TCommandContext&) {
    return Run_GT_Compositing(false) ? TCommandResult{} : TCommandResult::Failed();
  });
}

/*
 * Carries out the two 3D log commands: the handler settles the group name, has the engine build a
 * scene from the current log design, and turns the outcome into a failure, a no-data report or a
 * scene output. The scene is created inside the engine's Process and stays there until the handler
 * moves it into the result, so the test for an empty scene has to come before that move. Both
 * commands share one handler and differ only in its flag.
 */
#include "strip_logs/logs3d/commands/log3d_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/command_type.h"
#include "core/output_contents.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/missing_data.h"
#include "database/track_kinds.h"
#include "strip_logs/logs3d/borehole_object_3d.h"
#include "scene3d_output/commands/scene_legend_options_reader.h"
#include "strip_logs/logs3d/commands/log3d_options_reader.h"
#include "scene3d_output/writer/s3d_object.h"

namespace log3d_commands {

TCommandResult Run(TCommandContext& context, bool single) {
  std::string group_name;
  if (single) {
    const std::optional<std::string> name = Single_Borehole_Name(context);
    if (!name) return TCommandResult::Failed();
    Zardoz_Show_Line("Plotting Striplog for " + *name + " ...");
    group_name = *name;
  } else {
    group_name = GetVarString("3D_LOGS", "GROUP_TITLE", "");
  }
  TStriplog_3D engine;
  if (!engine.Process(Read_Log3D_Options(), single, group_name)) return TCommandResult::Failed();
  if (engine.S3D->Draws_Nothing()) {
    std::string reason = single ? std::string() : Missing_Borehole_Reason();
    // A single run arrives here with an empty reason, so its text is chosen below; the run over
    // all boreholes gets there only when Missing_Borehole_Reason had nothing to say.
    if (reason.empty())
      reason = !single             ? "no enabled borehole holds anything that the log design draws"
               : group_name.empty() ? "no borehole is named (GENERAL BOREHOLE_NAME)"
                                    : "the borehole \"" + group_name + "\" holds nothing that the log design draws";
    Report_No_Data(reason);
    return TCommandResult{};
  }
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(engine.S3D), single ? "3D-Striplog" : "3D-Striplogs",
                                                    GetVarBool("CAGE", "PLOT_CAGE", false)));
  return result;
}

}  // namespace log3d_commands

bool TStriplog_3D::Process(const TLog3D_Options& design, bool Single, const std::string& group_name) {
  S3D = std::make_unique<s3d_object>("", true);
  borehole_object_3d logs;
  if (!logs.Initialize(design)) {
    S3D.reset();
    return false;
  }
  // The writer must be set before plot_logs, which throws without one. Location stays null, so
  // plot_logs opens the project's own borehole list.
  logs.S3D = S3D.get();
  logs.plot_logs(S3D->DataNode, Single ? 1 : 2, group_name);
  const s3d_pattern_legends legends = Read_Pattern_Legends();
  for (const TLayerTrackType kind : {lttLith, lttStrat, lttAquifer, lttWellConst}) S3D->add_legend_auto(kind, legends);
  return true;
}

void Register_Log3D_Commands() {
  Register_Command(log_3d_command, [](TCommandContext& context) { return log3d_commands::Run(context, true); });
  Register_Command(log_fence_command, [](TCommandContext& context) { return log3d_commands::Run(context, false); });
}

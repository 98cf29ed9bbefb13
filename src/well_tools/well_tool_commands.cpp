/*
 * Connects the well tools to the command registry. The handlers read their options through the
 * Read_ functions and the program variables, run an engine and wrap what it made as outputs of a
 * TCommandResult. Where an engine reports failure, the handler returns Failed() before any output
 * is built. Register_Well_Tool_Commands binds the handlers to their command constants, and three
 * drawdown commands share one handler that differs only in two flags.
 */
#include "well_tools/well_tool_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/report_sheet.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "maps/commands/plot_document_output.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "modeling/commands/gridding_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "plot2d/s2d_object.h"
#include "well_tools/drawdown.h"
#include "well_tools/endpoint_comparison.h"
#include "well_tools/optional_field_map.h"
#include "well_tools/pdata_litho_stats.h"

namespace well_tool_commands_detail {

TCommandResult pdata_litho_stats(TCommandContext&) {
  OV_Pdata_Litho_Stats_Object engine(Read_Pdata_Litho_Stats_Options());
  // Set before Process, so the name is in place when the engine runs.
  engine.Report_File_Name = Report_File_1;
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report("P-Data LithoStat Report", 1));
  // The engine is a local that dies on return, so its plot is moved into the output; S2D must not
  // be used after this.
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   "P-Data LithoStat Histograms", 1));
  return result;
}

TCommandResult optional_field_map(TCommandContext&) {
  const std::string s = "OPTIONAL_FIELD_MAP";
  // Without a GRID_NAME entry the grid name falls back to OptField.OvGrd; a missing FIELD_NAME
  // reaches the engine as an empty string.
  TOptional_Field_Map engine(GetVarString(s, "FIELD_NAME", ""), GetVarFileName(s, "GRID_NAME", "OptField.OvGrd"),
                             Read_Gridding_Options(), Read_Ultra_Map_Options());
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   engine.Field_Name + " Map", 1));
  return result;
}

TCommandResult drawdown_surface(TCommandContext& context, bool simplified, bool anisotropic) {
  TDrawdown_Options options = Read_Drawdown_Options();
  // The output units come from dm and replace whatever the options reader put there. They are set
  // before the engine is constructed from the options.
  options.Output_XY_Units = dm->OutXYUnits();
  // Any vertical unit other than Linear_Feet counts as not imperial.
  options.Output_Is_Imperial = dm->OutZUnits() == Linear_Feet;
  drawdown_object engine(options);
  engine.Simplified = simplified;
  engine.Anisotropic = anisotropic;
  if (!engine.generate_surface(context.SuperGrid)) return TCommandResult::Failed();
  TCommandResult result;
  // The output carries the name of the engine's file, not the grid itself.
  result.Outputs.push_back(TCommandOutput::Grid_File("Drawdown Surface", engine.output_file));
  return result;
}

TCommandResult endpoint_comparison(TCommandContext&) {
  auto report = std::make_unique<TReport_Sheet>();
  // Fills the sheet before ownership passes to the output below. This handler has no Failed()
  // path, so the result carries the sheet whatever was written to it.
  Borehole_Endpoint_Comparison(report->Sheet(), Read_Endpoint_Options());
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report_Grid(std::move(report), "Endpoint Comparisons"));
  return result;
}

}  // namespace well_tool_commands_detail

void Register_Well_Tool_Commands() {
  namespace w = well_tool_commands_detail;
  Register_Command(pdata_litho_stats_command, &w::pdata_litho_stats);
  Register_Command(optional_field_map_command, &w::optional_field_map);
  // The flags are simplified, then anisotropic. Both are bool, so swapping them would still
  // compile.
  Register_Command(drawdown_anisotropic_command,
                   [](TCommandContext& context) { return w::drawdown_surface(context, false, true); });
  Register_Command(drawdown_isotropic_command,
                   [](TCommandContext& context) { return w::drawdown_surface(context, false, false); });
  // The simplified command also sets the anisotropic flag.
  Register_Command(drawdown_simplified_command,
                   [](TCommandContext& context) { return w::drawdown_surface(context, true, true); });
  Register_Command(endcomp_command, &w::endpoint_comparison);
}

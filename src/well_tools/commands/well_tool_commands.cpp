/*
 * Connects the well tool commands to their engines: a statistics plot, an optional field map, a
 * drawdown grid and an endpoint comparison. Registration ties command ids to handlers; when a
 * command runs, its handler reads the options from the stored program variables, builds the
 * engine, runs it and wraps what it produced as outputs of the command result. The handlers keep
 * no state of their own between runs, so changed variables take effect at the next run. Plots and
 * report sheets are moved into the result, which owns them from then on.
 */
#include "well_tools/commands/well_tool_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/report_sheet.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "maps/commands/plot_document_output.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "modeling_tools/commands/gridding_options_reader.h"
#include "modeling/grid/commands/grid_size_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "plot2d/s2d_object.h"
#include "well_tools/drawdown.h"
#include "well_tools/endpoint_comparison.h"
#include "well_tools/optional_field_map.h"
#include "well_tools/pdata_litho_stats.h"

namespace well_tool_commands_detail {

// The options of each tool, read by section and name with the defaults the
// menus rely on, once per run, and handed to its engine.
TPdata_Litho_Stats_Options Read_Pdata_Litho_Stats_Options() {
  // Numbers fall back to 0 and switches to false here, so a section that was never saved gives
  // zero sizes and every option off.
  const std::string s = "PDATA_LITHO_STATS";
  TPdata_Litho_Stats_Options o;
  o.P_TRACK = GetVarInt(s, "P_TRACK", 0);
  o.ANNOTATION_SIZE = GetVarInt(s, "ANNOTATION_SIZE", 0);
  o.OTHER_SIZE = GetVarFloat(s, "OTHER_SIZE", 0);
  o.INCLUDE_AXIS_TITLES = GetVarBool(s, "INCLUDE_AXIS_TITLES", false);
  o.SHADE_BACKGROUND = GetVarBool(s, "SHADE_BACKGROUND", false);
  // The colour is stored as a plain integer and cast; without an entry it is colour value 0.
  o.BACKGROUND_COLOR = static_cast<TColor>(GetVarInt(s, "BACKGROUND_COLOR", 0));
  o.SHOW_MEAN = GetVarBool(s, "SHOW_MEAN", false);
  o.MEAN_LTYPE = GetVarLineType(s, "MEAN_LTYPE");
  o.SHOW_MEDIAN = GetVarBool(s, "SHOW_MEDIAN", false);
  o.MEDIAN_LTYPE = GetVarLineType(s, "MEDIAN_LTYPE");
  o.AUTOSCALE = GetVarBool(s, "AUTOSCALE", false);
  o.MANUAL_SCALE_MIN = GetVarFloat(s, "MANUAL_SCALE_MIN", 0);
  o.MANUAL_SCALE_MAX = GetVarFloat(s, "MANUAL_SCALE_MAX", 0);
  o.AUTO_VERT_SCALE = GetVarBool(s, "AUTO_VERT_SCALE", false);
  o.AUTOMATIC_BIN_SIZE = GetVarBool(s, "AUTOMATIC_BIN_SIZE", false);
  o.BINS = GetVarInt(s, "BINS", 0);
  o.BIN_SIZE = GetVarFloat(s, "BIN_SIZE", 0);
  o.OUTLIER_CUTOFF_METHOD = GetVarInt(s, "OUTLIER_CUTOFF_METHOD", 0);
  o.OUTLIER_MIN = GetVarFloat(s, "OUTLIER_MIN", 0);
  o.OUTLIER_MAX = GetVarFloat(s, "OUTLIER_MAX", 0);
  o.WIDTH = GetVarFloat(s, "WIDTH", 0);
  o.HEIGHT = GetVarFloat(s, "HEIGHT", 0);
  o.DIAGRAMS_PER_COLUMN = GetVarInt(s, "DIAGRAMS_PER_COLUMN", 0);
  o.CREATE_REPORT = GetVarBool(s, "CREATE_REPORT", false);
  o.INCLUDE_OUTLIERS = GetVarBool(s, "INCLUDE_OUTLIERS", false);
  return o;
}

// Starts from the stored variables alone; drawdown_surface adds the project's output units before
// the engine sees the options.
TDrawdown_Options Read_Drawdown_Options() {
  const std::string s = "DRAWDOWN_SURFACE";
  TDrawdown_Options o;
  // The coordinate columns come from the MAP section, not from DRAWDOWN_SURFACE, so a change to
  // them there also changes what this tool reads.
  o.X_COLUMN = GetVarInt("MAP", "X_COLUMN", 2);
  o.Y_COLUMN = GetVarInt("MAP", "Y_COLUMN", 3);
  o.Z_COLUMN = GetVarInt("MAP", "Z_COLUMN", 4);
  o.RADIUS_COLUMN = GetVarInt(s, "RADIUS_COLUMN", 5);
  o.RATE_COLUMN = GetVarInt(s, "RATE_COLUMN", 6);
  o.TRANSMISSIVITY_COLUMN = GetVarInt(s, "TRANSMISSIVITY_COLUMN", 7);
  // Shares default column 7 with TRANSMISSIVITY_COLUMN: by default a single transmissivity and the
  // X value of a directional pair are taken from the same column, with Y in column 8.
  o.X_TRANSMISSIVITY_COLUMN = GetVarInt(s, "X_TRANSMISSIVITY_COLUMN", 7);
  o.Y_TRANSMISSIVITY_COLUMN = GetVarInt(s, "Y_TRANSMISSIVITY_COLUMN", 8);
  o.STORATIVITY_COLUMN = GetVarInt(s, "STORATIVITY_COLUMN", 9);
  o.THICKNESS_COLUMN = GetVarInt(s, "THICKNESS_COLUMN", 10);
  o.DURATION_COLUMN = GetVarInt(s, "DURATION_COLUMN", 11);
  o.STORATIVITY = GetVarFloat(s, "STORATIVITY", 0.0001);
  o.DURATION = GetVarFloat(s, "DURATION", 1);
  o.IMPERIAL_UNITS = GetVarBool(s, "IMPERIAL_UNITS", false);
  // Both the imperial and the metric set are read whatever IMPERIAL_UNITS says; the flag travels
  // along with them in the options.
  o.IMPERIAL_THICKNESS = GetVarFloat(s, "IMPERIAL_THICKNESS", 100);
  o.IMPERIAL_X_TRANS = GetVarFloat(s, "IMPERIAL_X_TRANS", 1000);
  o.IMPERIAL_Y_TRANS = GetVarFloat(s, "IMPERIAL_Y_TRANS", 1000);
  o.METRIC_THICKNESS = GetVarFloat(s, "METRIC_THICKNESS", 30);
  o.METRIC_X_TRANS = GetVarFloat(s, "METRIC_X_TRANS", 10);
  o.METRIC_Y_TRANS = GetVarFloat(s, "METRIC_Y_TRANS", 10);
  o.OUTPUT_FILE = GetVarFileName(s, "OUTPUT_FILE", "Drawdown.OvGrd");
  o.Grid_Size = Read_Grid_Size_Options();
  return o;
}

// Unlike the other readers, the switches here default to true, so an unsaved section shows every
// group of columns, with 2 decimals.
TEndpoint_Options Read_Endpoint_Options() {
  const std::string s = "ENDCOMP";
  TEndpoint_Options o;
  o.SHOW_TD = GetVarBool(s, "SHOW_TD", true);
  o.SHOW_XYZ = GetVarBool(s, "SHOW_XYZ", true);
  o.SHOW_AZI = GetVarBool(s, "SHOW_AZI", true);
  o.SHOW_DISTANCES = GetVarBool(s, "SHOW_DISTANCES", true);
  o.SHOW_OFFSETS = GetVarBool(s, "SHOW_OFFSETS", true);
  o.SHOW_MIDPOINT = GetVarBool(s, "SHOW_MIDPOINT", true);
  o.DECIMALS = GetVarInt(s, "DECIMALS", 2);
  return o;
}

// Has three outcomes: a failed result, an empty result that does not count as failed, or a report
// followed by a plot.
TCommandResult pdata_litho_stats(TCommandContext&) {
  OV_Pdata_Litho_Stats_Object engine(Read_Pdata_Litho_Stats_Options());
  engine.Report_File_Name = Report_File_1;
  if (!engine.Process()) return TCommandResult::Failed();
  // The engine found no value and has said why.
  if (!engine.S2D) return TCommandResult{};
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report("P-Data LithoStat Report", 1));
  // Moving S2D hands the plot to the output, so the test of S2D has to come before this.
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   "P-Data LithoStat Histograms", 1));
  return result;
}

TCommandResult optional_field_map(TCommandContext&) {
  const std::string s = "OPTIONAL_FIELD_MAP";
  TOptional_Field_Map engine(GetVarString(s, "FIELD_NAME", ""), GetVarFileName(s, "GRID_NAME", "OptField.OvGrd"),
                             Read_Gridding_Options(), Read_Ultra_Map_Options());
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // The caption takes the field name from the engine, after Process has run, rather than reading
  // the variable again.
  result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)),
                                                   engine.Field_Name + " Map", 1));
  return result;
}

// One body for three commands, told apart only by the two flags.
TCommandResult drawdown_surface(TCommandContext& context, bool simplified, bool anisotropic) {
  TDrawdown_Options options = Read_Drawdown_Options();
  // The engine receives the options in its constructor, so both unit fields must be set before it
  // is built.
  options.Output_XY_Units = dm->OutXYUnits();
  // True for Linear_Feet alone; any other output Z unit gives false. This is separate from the
  // user's IMPERIAL_UNITS switch.
  options.Output_Is_Imperial = dm->OutZUnits() == Linear_Feet;
  drawdown_object engine(options);
  // The flags are members, not options, and must be set before generate_surface runs.
  engine.Simplified = simplified;
  engine.Anisotropic = anisotropic;
  if (!engine.generate_surface(context.SuperGrid)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Grid_File("Drawdown Surface", engine.output_file));
  return result;
}

TCommandResult endpoint_comparison(TCommandContext&) {
  auto report = std::make_unique<TReport_Sheet>();
  // The sheet is filled while the handler still owns it; after the move below, report is empty.
  Borehole_Endpoint_Comparison(report->Sheet(), Read_Endpoint_Options());
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report_Grid(std::move(report), "Endpoint Comparisons"));
  return result;
}

}  // namespace well_tool_commands_detail

// Until this has run, none of these commands has its handler.
void Register_Well_Tool_Commands() {
  namespace w = well_tool_commands_detail;
  Register_Command(pdata_litho_stats_command, &w::pdata_litho_stats);
  Register_Command(optional_field_map_command, &w::optional_field_map);
  // A handler takes only the context, so the lambdas supply the flags: anisotropic is (false,
  // true), isotropic (false, false) and simplified (true, true).
  Register_Command(drawdown_anisotropic_command,
                   [](TCommandContext& context) { return w::drawdown_surface(context, false, true); });
  Register_Command(drawdown_isotropic_command,
                   [](TCommandContext& context) { return w::drawdown_surface(context, false, false); });
  Register_Command(drawdown_simplified_command,
                   [](TCommandContext& context) { return w::drawdown_surface(context, true, true); });
  Register_Command(endcomp_command, &w::endpoint_comparison);
}

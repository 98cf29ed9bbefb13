/*
 * Runs the statistics, histogram and stratigraphic thickness commands by turning program variables
 * into options, handing them to an engine and wrapping what it made in a command result. The
 * registered lambdas fix the data kind and the caption, and the kind then chooses both the
 * variable sections and the extraction. A statistics run owns a fresh TLogDataStats, so nothing
 * passes between runs through the engine. The thickness command has no engine: it fills the sheet
 * of the command context.
 */
#include "model_building/log_statistics/commands/log_statistics_commands.h"

#include <memory>
#include <string>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "diagrams/commands/diagram_options_readers.h"
#include "maps/commands/plot_document_output.h"
#include "model_building/log_statistics/log_data_stats.h"
#include "model_building/log_statistics/strat_thickness_report.h"
#include "modeling/points/commands/g_filter_reader.h"
#include "modeling/points/particles.h"
#include "plot2d/s2d_object.h"

namespace {

// "IDATA", "PDATA" or "TDATA": the kind's G-filter section and the start of
// its command sections.
const char* kind_prefix(TParticle_Type kind) {
  // A kind other than the first two falls through to "TDATA".
  return kind == IData_Particles ? "IDATA" : kind == PData_Particles ? "PDATA" : "TDATA";
}

// The kind's G filter and the track of the command's section (I-data
// "IDATA_STATS" or "IDATA_HISTOGRAM", and so on); a report's titles too.
TTrack_Statistics_Options read_track_statistics(TParticle_Type kind, const std::string& section, bool report) {
  // For PData_Particles with section "PDATA_STATS", the filter comes from "PDATA" and the track
  // from "PDATA_STATS". Without report the titles stay empty.
  TTrack_Statistics_Options o;
  Read_G_Filter_Settings(kind_prefix(kind), o.filter);
  o.track = GetVarInt(section, "TRACK", 0);
  if (report) {
    o.primary_title = GetVarString(section, "PRIMARY_TITLE", "");
    o.secondary_title = GetVarString(section, "SECONDARY_TITLE", "");
  }
  return o;
}

TCommandResult track_histogram(TParticle_Type kind, const char* caption) {
  const THistogram_Options histogram = Read_Histogram_Options();
  const TTrack_Statistics_Options options =
      read_track_statistics(kind, std::string(kind_prefix(kind)) + "_HISTOGRAM", false);
  TLogDataStats engine;
  if (!engine.Histogram(kind, options, histogram)) return TCommandResult::Failed();
  TCommandResult result;
  // The chart is moved out because the engine is local and would destroy it on return.
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)), caption, 1));
  return result;
}

TCommandResult statistics_report(TParticle_Type kind, const char* caption) {
  const TTrack_Statistics_Options options = read_track_statistics(kind, std::string(kind_prefix(kind)) + "_STATS", true);
  TLogDataStats engine;
  // The name has to be set before Report runs, since Report saves its text under it.
  engine.Report_File_Name = Report_File_1;
  // Report also returns true when the filter kept no value, so that case reaches the output below
  // as well.
  if (!engine.Report(kind, options)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report(caption, 1));
  return result;
}

}  // namespace

void Register_Log_Statistics_Commands() {
  Register_Command(idata_histogram_command,
                   [](TCommandContext&) { return track_histogram(IData_Particles, "I-Data Histogram"); });
  Register_Command(pdata_histogram_command,
                   [](TCommandContext&) { return track_histogram(PData_Particles, "P-Data Histogram"); });
  Register_Command(tdata_histogram_command,
                   [](TCommandContext&) { return track_histogram(TData_Particles, "T-Data Histogram"); });
  Register_Command(idata_stats_command,
                   [](TCommandContext&) { return statistics_report(IData_Particles, "I-Data Statistics Report"); });
  Register_Command(pdata_stats_command,
                   [](TCommandContext&) { return statistics_report(PData_Particles, "P-Data Statistics Report"); });
  Register_Command(tdata_stats_command,
                   [](TCommandContext&) { return statistics_report(TData_Particles, "T-Data Statistics Report"); });
}

void Register_Strat_Thickness_Command() {
  Register_Command(strat_2_corvel_command, [](TCommandContext& context) {
    // The sheet is a pointer that may be null, so it is tested before the reference is taken.
    if (!context.SuperGrid) {
      Zardoz_Error("There is no datasheet to receive the report.");
      return TCommandResult::Failed();
    }
    TSuperGrid& sheet = *context.SuperGrid;
    // The user may keep unsaved changes of the sheet by cancelling.
    if (!sheet.Can_Continue()) return TCommandResult::Failed();
    // Clearing comes after the user's consent, because it discards the contents. The report then
    // sets its own column and row counts.
    sheet.Clear(sheet.ColCount(), 100);
    Corvel_Strat_Thickness_Report(sheet, GetVarInt("CORVEL_STRAT", "DECIMALS", 0));
    // The hook is optional; without one the sheet is filled but not brought up.
    if (const auto& show = Command_Services().Show_Utilities_Datasheet) show();
    Keep_Batch_Datasheet(sheet);
    return TCommandResult{};
  });
}

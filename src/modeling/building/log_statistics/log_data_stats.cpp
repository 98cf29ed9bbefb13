/*
 * Produces a statistics report or a histogram from the values of one downhole track. Both paths
 * start in extract, which fills DataList with the values that passed the track's filter; Report
 * and Histogram then copy the values into their own calculator and empty the list. The report also
 * depends on G_Filter_Report, a list shared with the extractors, which is cleared before each
 * extraction. The command functions at the end create a fresh engine for each run and hand its
 * chart or report file to the command layer.
 */
#include "modeling/building/log_statistics/log_data_stats.h"

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "core/statistics_report.h"
#include "core/stream_lists.h"
#include "core/zardoz.h"
#include "diagrams/commands/diagram_options_readers.h"
#include "diagrams/histogram.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/extraction/borehole_extractors.h"
#include "plot2d/s2d_object.h"

TLogDataStats::TLogDataStats() = default;
TLogDataStats::~TLogDataStats() = default;

// Common first step of both outputs. The caller's section supplies only the track number; the
// filter is read from the section of the data kind, so a T-data histogram takes its track from
// TDATA_HISTOGRAM and its filter from TDATA.
bool TLogDataStats::extract(TParticle_Type kind, const std::string& section, bool with_report) {
  Zardoz_Show_Line(kind == TData_Particles ? "Extracting T-Data ..." : "Extracting data ...");
  TG_Filter filter;
  Read_G_Filter_Settings(kind == IData_Particles ? "IDATA" : kind == PData_Particles ? "PDATA" : "TDATA", filter);
  const std::int32_t track = GetVarInt(section, "TRACK", 0);
  TParticles points;
  // Cleared here so that lines of an earlier extraction cannot appear at the head of this report.
  G_Filter_Report.clear();
  const bool extracted = kind == PData_Particles
                             ? Extract_PData_Particles(false, "", track, extract_all_g_data, filter, with_report, points)
                             : Extract_IData_Particles(kind, false, "", track, extract_all_g_data, filter,
                                                       with_report, points);
  if (!extracted) return false;
  // Reached only after a successful extraction. Locations are dropped, since the statistics need
  // nothing but the G values.
  DataList.clear();
  for (std::int32_t i = 0; i < points.Population; ++i) DataList.push_back(points.Get_Particle(i).G);
  return true;
}

bool TLogDataStats::Report(TParticle_Type kind) {
  const char* section = kind == IData_Particles ? "IDATA_STATS" : kind == PData_Particles ? "PDATA_STATS" : "TDATA_STATS";
  Zardoz_Show_Line(kind == IData_Particles   ? "Creating I-Data Statistical Report ..."
                   : kind == PData_Particles ? "Creating P-Data Statistical Report ..."
                                             : "Creating T-Data Statistical Report ...");
  if (!extract(kind, section, true)) return false;
  Zardoz_Show_Line("Creating report ...");
  // The summary requested by passing true above opens the report; without it the run fails and no
  // file is written.
  if (G_Filter_Report.empty()) return false;
  std::vector<std::string> lines = G_Filter_Report;
  // The primary title precedes the secondary one, and a title left blank adds no empty line.
  for (const char* key : {"PRIMARY_TITLE", "SECONDARY_TITLE"}) {
    const std::string title = GetVarString(section, key, "");
    if (!title.empty()) lines.push_back(title);
  }
  TUniStats stats;
  for (const double value : DataList) stats.Add(value);
  DataList.clear();
  stats.Process();
  // A blank line parts the summary and titles from the statistics.
  lines.emplace_back();
  for (const std::string& line : stats.Report()) lines.push_back(line);
  // The text is assembled whole before the single save call, with each line, the last included,
  // ended by a carriage return and line feed.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Save_File_Safely(Report_File_Name, text);
  return true;
}

bool TLogDataStats::Histogram(TParticle_Type kind, const THistogram_Options& histogram) {
  const char* section = kind == IData_Particles   ? "IDATA_HISTOGRAM"
                        : kind == PData_Particles ? "PDATA_HISTOGRAM"
                                                  : "TDATA_HISTOGRAM";
  Zardoz_Show_Line(kind == IData_Particles   ? "Creating I-Data Histogram ..."
                   : kind == PData_Particles ? "Creating P-Data Histogram ..."
                                             : "Creating T-Data Histogram ...");
  if (!extract(kind, section, false)) return false;
  if (DataList.empty()) {
    // Without this the histogram fails without a word.
    Zardoz_Error("Zero points extracted.  Check data and filter options.");
    return false;
  }
  // The maker receives only a pointer to this list, so the list has to stay in scope until Process
  // returns.
  TRealList values;
  for (const double value : DataList) values.Add(value);
  DataList.clear();
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  histogram_object maker(histogram);
  // The track's own filter has chosen the values already; the general
  // minimum and maximum filters of the statistics would cut them again.
  // They are switched off for this histogram only, so the user's settings
  // stay as they are on every path.
  maker.min_filter = false;
  maker.max_filter = false;
  maker.DataList = &values;
  maker.plt = S2D.get();
  if (maker.Process()) return true;
  // Drops the chart begun above, so that a failed histogram leaves no partly drawn document in
  // S2D.
  S2D.reset();
  return false;
}

namespace {

// The engine is local, so its chart is moved into the output; otherwise it would be destroyed when
// this function returns.
TCommandResult track_histogram(TParticle_Type kind, const char* caption) {
  TLogDataStats engine;
  if (!engine.Histogram(kind, Read_Histogram_Options())) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(
      TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D)), caption, 1));
  return result;
}

TCommandResult statistics_report(TParticle_Type kind, const char* caption) {
  TLogDataStats engine;
  // Must be set before Report runs, because the engine saves to this name and has no default of
  // its own.
  engine.Report_File_Name = Report_File_1;
  if (!engine.Report(kind)) return TCommandResult::Failed();
  TCommandResult result;
  result.Outputs.push_back(TCommandOutput::Report(caption, 1));
  return result;
}

}  // namespace

void Register_Log_Statistics_Commands() {
  // Each handler fixes the data kind and the caption. The two must be changed together, since the
  // caption is not derived from the kind.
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

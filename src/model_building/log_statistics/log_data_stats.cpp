/*
 * Extracts the values of one track and turns them either into a text report or into a histogram
 * chart. Report and Histogram both start with extract, which fills DataList and, for a report,
 * relies on the extractor to leave its filtering summary in G_Filter_Report. DataList is only a
 * working buffer: each method copies it into its own statistics container and then empties it. The
 * results stay behind as the saved file or as S2D.
 */
#include "model_building/log_statistics/log_data_stats.h"

#include "core/output_contents.h"
#include "core/safe_save.h"
#include "core/statistics_report.h"
#include "core/stream_lists.h"
#include "core/zardoz.h"
#include "diagrams/histogram.h"
#include "modeling/extraction/borehole_extractors.h"
#include "plot2d/s2d_object.h"

// Both are defined here, where S2D_Object is a complete type, because the unique_ptr member needs
// that to delete the chart.
TLogDataStats::TLogDataStats() = default;
TLogDataStats::~TLogDataStats() = default;

bool TLogDataStats::extract(TParticle_Type kind, const TTrack_Statistics_Options& options, bool with_report) {
  Zardoz_Show_Line(kind == TData_Particles ? "Extracting T-Data ..." : "Extracting data ...");
  // The extractor works on a copy, so the caller's options stay as they were.
  TG_Filter filter = options.filter;
  const std::int32_t track = options.track;
  TParticles points;
  // Emptied first so that the summary of an earlier run cannot pass for this one; Report tests it
  // for being empty.
  G_Filter_Report.clear();
  // P-data have an extractor of their own, while I- and T-data share one that is told the kind.
  const bool extracted = kind == PData_Particles
                             ? Extract_PData_Particles(false, "", track, extract_all_g_data, filter, with_report, points)
                             : Extract_IData_Particles(kind, false, "", track, extract_all_g_data, filter,
                                                       with_report, points);
  if (!extracted) return false;
  DataList.clear();
  // Only the G value of a particle is kept, as the statistics have no use for its position.
  for (std::int32_t i = 0; i < points.Population; ++i) DataList.push_back(points.Get_Particle(i).G);
  return true;
}

bool TLogDataStats::Report(TParticle_Type kind, const TTrack_Statistics_Options& options) {
  Zardoz_Show_Line(kind == IData_Particles   ? "Creating I-Data Statistical Report ..."
                   : kind == PData_Particles ? "Creating P-Data Statistical Report ..."
                                             : "Creating T-Data Statistical Report ...");
  if (!extract(kind, options, true)) return false;
  Zardoz_Show_Line("Creating report ...");
  // Without a summary the run fails here, before the report file is touched.
  if (G_Filter_Report.empty()) return false;
  // A report of a population of 0 tells nothing and would replace one that did.
  if (DataList.empty()) {
    const std::string reason = Track_Data_Missing_Reason(kind, options.track);
    Report_No_Data(reason.empty() ? "the data filter keeps no value of track " + std::to_string(options.track)
                                  : reason);
    return true;
  }
  std::vector<std::string> lines = G_Filter_Report;
  for (const std::string* title : {&options.primary_title, &options.secondary_title})
    if (!title->empty()) lines.push_back(*title);
  TUniStats stats;
  for (const double value : DataList) stats.Add(value);
  DataList.clear();
  stats.Process();
  // The empty line separates the summary and titles from the statistics.
  lines.emplace_back();
  for (const std::string& line : stats.Report()) lines.push_back(line);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // The file is written once, after the whole text is built, so a failure further up leaves the
  // former report in place.
  Save_File_Safely(Report_File_Name, text);
  return true;
}

bool TLogDataStats::Histogram(TParticle_Type kind, const TTrack_Statistics_Options& options,
                              const THistogram_Options& histogram) {
  Zardoz_Show_Line(kind == IData_Particles   ? "Creating I-Data Histogram ..."
                   : kind == PData_Particles ? "Creating P-Data Histogram ..."
                                             : "Creating T-Data Histogram ...");
  if (!extract(kind, options, false)) return false;
  if (DataList.empty()) {
    // Without this the histogram fails without a word.
    Zardoz_Error("Zero points extracted.  Check data and filter options.");
    return false;
  }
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
  // The maker gets plain pointers to the values and the chart, so both must outlive Process.
  maker.DataList = &values;
  maker.plt = S2D.get();
  if (maker.Process()) return true;
  // A chart that was only partly drawn is dropped, so the caller does not find it in S2D.
  S2D.reset();
  return false;
}

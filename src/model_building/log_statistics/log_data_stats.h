#pragma once

#include <memory>
#include <string>
#include <vector>

#include "diagrams/histogram.h"
#include "modeling/points/particles.h"

class S2D_Object;

// Which track of a kind the statistics take and how its values are
// filtered (the kind's G filter), and the titles a report carries under
// the filtering summary (empty ones are left out).
struct TTrack_Statistics_Options {
  TG_Filter filter;
  std::int32_t track = 0;
  std::string primary_title, secondary_title;
};

// Univariate statistics reports and histograms of one I-, P- or T-data
// track of the enabled boreholes, after the track's own value filter.
class TLogDataStats {
 public:
  TLogDataStats();
  ~TLogDataStats();
  TLogDataStats(const TLogDataStats&) = delete;
  TLogDataStats& operator=(const TLogDataStats&) = delete;

  std::string Report_File_Name;
  std::vector<double> DataList;
  // The histogram chart, once Histogram succeeded.
  std::unique_ptr<S2D_Object> S2D;

  // Extracts the values of the track and writes the filtering summary, the
  // titles and the statistics into the report.
  bool Report(TParticle_Type kind, const TTrack_Statistics_Options& options);
  // The histogram of the track with the histogram options; false (and no
  // chart) when the extraction or the histogram failed.
  bool Histogram(TParticle_Type kind, const TTrack_Statistics_Options& options, const THistogram_Options& histogram);

 private:
  bool extract(TParticle_Type kind, const TTrack_Statistics_Options& options, bool with_report);
};

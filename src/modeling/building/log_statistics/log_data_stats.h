#pragma once

#include <memory>
#include <string>
#include <vector>

#include "diagrams/histogram.h"
#include "modeling/points/particles.h"

class S2D_Object;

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

  // Extracts the values of the track named in the section's TRACK (I-data
  // "IDATA_STATS", P-data "PDATA_STATS", T-data "TDATA_STATS") and writes
  // the filtering summary, the titles and the statistics into the report.
  bool Report(TParticle_Type kind);
  // The histogram of the track named in the section's TRACK (I-data
  // "IDATA_HISTOGRAM", P-data "PDATA_HISTOGRAM", T-data "TDATA_HISTOGRAM")
  // with the histogram options; false (and no chart) when the extraction or
  // the histogram failed.
  bool Histogram(TParticle_Type kind, const THistogram_Options& histogram);

 private:
  bool extract(TParticle_Type kind, const std::string& section, bool with_report);
};

// Commands 349, 356, 479, 488, 721 and 727.
void Register_Log_Statistics_Commands();

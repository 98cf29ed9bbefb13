#pragma once

#include <string>
#include <vector>

#include "modeling/points/particles.h"

// Univariate statistics reports of one I-, P- or T-data track of the
// enabled boreholes, after the track's own value filter.
class TLogDataStats {
 public:
  std::string Report_File_Name;
  std::vector<double> DataList;

  // Extracts the values of the track named in the section's TRACK (I-data
  // "IDATA_STATS", P-data "PDATA_STATS", T-data "TDATA_STATS") and writes
  // the filtering summary, the titles and the statistics into the report.
  bool Report(TParticle_Type kind);

 private:
  bool extract(TParticle_Type kind, const std::string& section);
};

// Commands 356, 488 and 727.
void Register_Log_Statistics_Commands();

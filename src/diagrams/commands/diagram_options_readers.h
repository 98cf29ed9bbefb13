#pragma once

#include <string>

#include "diagrams/histogram.h"
#include "diagrams/rose_diagram.h"
#include "diagrams/statistics_table.h"
#include "diagrams/stereonet.h"

// The diagrams' options as the program variables give them now; each
// command reads them once and hands them to the diagram.
TStatistics_Table_Options Read_Statistics_Table_Options(const std::string& section);
THistogram_Options Read_Histogram_Options();
TMultiHist_Options Read_MultiHist_Options();
TStereonet_Options Read_Stereonet_Options();
TRose_Options Read_Rose_Options();

#pragma once

#include <string>

#include "diagrams/fracture_map_options.h"
#include "diagrams/histogram.h"
#include "diagrams/production_graph.h"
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
TLog_Stereonet_Options Read_Log_Stereonet_Options();
// The map of small diagrams at the collars: section ROSE_MAP or
// STEREONET_MAP.
TFracture_Map_Options Read_Rose_Map_Options();
TFracture_Map_Options Read_Stereonet_Map_Options();
// PRODUCTION GRAPH_TYPE's preset (types 1 to 17): the curves' graph
// options and the stack layout, which is written to LAYER01A ... LAYER10B
// so that the menus show it; other types change nothing.
void Apply_Production_Graph_Type_Setting();
// The production chart's options, after the preset has been applied.
TProduction_Graph_Options Read_Production_Graph_Options();

struct TScattergram_Options;
// SCATTERGRAM, with the point-map options when its points are drawn.
TScattergram_Options Read_Scattergram_Options();

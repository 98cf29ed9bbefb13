#pragma once

#include "grid_formats/grid_filters.h"
#include "grid_formats/grid_min_area_filter.h"
#include "grid_tools/grid_morph.h"
#include "grid_tools/grid_residuals.h"
#include "grid_tools/gt_volumetrics.h"

// The grid tools in the command switch: the minimum-area (298), limit (297)
// and density (287) filters, the grid mosaic (300) and the grid residuals
// (307), the grid morph (299), the absolute values of a grid (285) and the
// grade-thickness volumetrics from thicknesses (322) or from tops and bases
// (323).
void Register_Grid_Tool_Commands();

// Each tool's options, read from the program variables as its command runs.
grid_min_area_filter_object Read_Min_Area_Filter_Options();
grid_limit_filter_object Read_Limit_Filter_Options();
grid_density_object Read_Grid_Density_Options();
TGridResidualsOptions Read_Grid_Residuals_Options();
TGridMorphOptions Read_Grid_Morph_Options();
TGT_Volumetrics_Options Read_GT_Volumetrics_Options();

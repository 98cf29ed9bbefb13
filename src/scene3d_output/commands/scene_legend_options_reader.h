#pragma once

#include <optional>
#include <string>

#include "scene3d_output/writer/s3d_object.h"

// The colour and legend options of scenes, as commands read them once and
// hand them to the engines that write scenes.

// The contour interval of colour schemes: LEGEND_3D AUTOMATIC_INTERVALS and
// MANUAL_INTERVAL.
s3d_scheme_intervals Read_Scheme_Intervals();

// The 3D colour fill (COLORFILL_3D with TABLES COLORFILL_TABLE_3D, through
// the colour-fill loader the program installs) with the interval of its
// schemes.
s3d_colour_args Read_Colour_Fill_3D();

// The pattern legends of the four layer kinds (3D_LITH_LEGEND,
// 3D_STRAT_LEGEND, 3D_WELL_CONST_LEGEND, 3D_AQUIFER_LEGEND).
s3d_pattern_legends Read_Pattern_Legends();

// A value legend's option section (INCLUDE, POSITION, offsets, decimals,
// SCALER, FONT, FRAME) with LEGEND_3D 3D_LEGEND_TYPE and the pattern
// legends that type may ask for.
s3d_value_legend_options Read_Value_Legend_Options(const std::string& section);

// The legend of a block model in a scene, as its command reads it once:
// LEGEND_3D INCLUDE, 3D_LEGEND_TYPE, FONT, the decimals, the intervals and
// the places of the generic and interval-data legends, PDATA_LEGEND's
// place, LITH_TABLE DENSITY_UNITS and the pattern legends.
s3d_model_legend_options Read_Model_Legend_Options();

// The iso-mesh of block models (BLOCK_DIAGRAM ISOMESH_*), when BLOCK_DIAGRAM
// ISOMESH is on.
std::optional<s3d_isomesh_options> Read_Isomesh_Options();

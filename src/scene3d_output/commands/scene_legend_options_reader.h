#pragma once

#include "scene3d_output/writer/s3d_object.h"

// The legend of a block model in a scene, as its command reads it once:
// LEGEND_3D INCLUDE, 3D_LEGEND_TYPE, FONT, the decimals and the places of
// the generic and interval-data legends, PDATA_LEGEND's place and LITH_TABLE
// DENSITY_UNITS.
s3d_model_legend_options Read_Model_Legend_Options();

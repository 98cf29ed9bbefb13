#pragma once

#include <optional>

#include "scene3d_output/writer/s3d_grid_options.h"

// What a grid surface in a scene carries beside its colours: the grid's
// fault segments when GRIDMAP PLOT_3D_FAULTS is on and the skirt when
// GRIDMAP SKIRT is on, with their options.
s3d_surface_parts Read_Grid_Surface_Parts();
// The fault segments alone (no skirt), when PLOT_3D_FAULTS is on.
std::optional<s3d_grid_fault_options> Read_Grid_Surface_Faults();

#pragma once

#include <optional>

#include "maps/grid_map.h"
#include "scene3d_output/writer/s3d_grid_options.h"

// The grid map's options as the program variables hold them, each by
// section and name with the default the menus rely on. Called by the
// commands, once.
TGrid_Map_Options Read_Grid_Map_Options();
// The options of a map rendered to an image: BITMAP_OPTIONS scale,
// resolution and exaggeration, the BMP, JPG, PNG and TIF options, the
// raster pattern scaling of SYS and the world file of WORLD_OUTPUT.
TRasterRenderRequest Read_Map_Image_Options();
// What a grid surface in a scene carries beside its colours: the grid's
// fault segments when GRIDMAP PLOT_3D_FAULTS is on and the skirt when
// GRIDMAP SKIRT is on, with their options.
s3d_surface_parts Read_Grid_Surface_Parts();
// The fault segments alone (no skirt), when PLOT_3D_FAULTS is on.
std::optional<s3d_grid_fault_options> Read_Grid_Surface_Faults();

#pragma once

#include <optional>

#include "maps/grid_map.h"
#include "scene3d_output/commands/scene_surface_options_reader.h"

// The grid map's options as the program variables hold them, each by
// section and name with the default the menus rely on. Called by the
// commands, once.
TGrid_Map_Options Read_Grid_Map_Options();
// The options of a map rendered to an image: BITMAP_OPTIONS scale,
// resolution and exaggeration, the BMP, JPG, PNG and TIF options, the
// raster pattern scaling of SYS and the world file of WORLD_OUTPUT.
TRasterRenderRequest Read_Map_Image_Options();

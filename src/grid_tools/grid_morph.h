#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maps/grid_map.h"

class TSuperGrid;

// A series of frames turning one grid into another: frame f of n is the
// initial grid blended linearly towards the final one with weight
// (f - 1) / (n - 1), each drawn as a colour map on the value range of both
// grids (so a colour means one value in every frame) and saved as an image.
struct TGridMorphOptions {
  std::string root_name;  // stem of the frame files in the folder
  std::int32_t total_frames = 0;  // 0 to 255, counting the two end grids
  bool save_grids = false;  // keep each frame's grid file
  std::int32_t image_type = 3;  // 1 bmp, 2 jpg, 3 png, 4 tif
  std::string initial_grid, final_grid;
  std::string folder;  // where the frames go (the project folder)
  bool confirm_2d = true;  // the contour-interval confirmation's switch
  bool color_legend = false;
  // The map of every frame (colour bands, contour lines, border ...).
  TGrid_Map_Options map;
  // How each frame's map is rendered to its image.
  TRasterRenderRequest images;
};

// The frames' image names (without folder), in order, as the picture show
// lists them.
struct TGridMorphResult {
  std::vector<std::string> images;
};

// Frame f's files: root + "_" + f in three digits + the extension.
std::string Morph_Frame_Name(const std::string& root_name, std::int32_t frame, const std::string& extension);

// Writes the frames into the folder. False (after saying why) when the image
// type is unknown, a grid cannot be read, the two grids span no range
// (numbered message 1106), the user declines the contour intervals, a
// blended frame cannot be made (grids of another lattice: the frames made so
// far stay) or the user cancels ("Aborted by user.").
bool Morph_Grid_Frames(TSuperGrid* sheet, const TGridMorphOptions& options, TGridMorphResult& result);

// The frame grid between two grids of one lattice: a * (1 - w) + b * w node
// by node, null where either is; false when the lattices differ.
bool Blend_Grids(const TGrd& a, const TGrd& b, double w, TGrd& frame);


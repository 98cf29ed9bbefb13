#pragma once

#include <cstdint>
#include <string>

#include "core/records.h"

// Where a raster image lies on the map.

// The corners of an image placed by its world file: the centre of the
// upper-left pixel is the north-west corner, the pixel sizes span the rest.
// Rotation terms are not supported: they are reported once and ignored.
// False (with the reason shown) when the image or the world file is
// missing or the image cannot be read.
bool Read_World_File_Corners(const std::string& image_file, const std::string& world_file, xy_type& south_west,
                             xy_type& north_west, xy_type& north_east, xy_type& south_east);

// How an image is placed (IMAGE_LOCATION and RECTANGLE_DIMENSIONS).
struct TImage_Location_Options {
  std::int32_t method = 0;  // METHOD
  bool automatic = false;   // AUTOMATIC (method 2)
  std::string world_file;   // WORLD_FILE (method 2 without AUTOMATIC)
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;  // RECTANGLE_DIMENSIONS (method 3)
};

// The image's map extents by the method: 1 the project's extents, 2 its
// world file (found by the naming conventions when automatic, the long form
// first, else world_file), 3 the rectangle given. False (with the reason
// shown) otherwise.
bool Scene_Image_Location(const TImage_Location_Options& options, const std::string& image_file, double& x_min,
                          double& y_min, double& x_max, double& y_max);

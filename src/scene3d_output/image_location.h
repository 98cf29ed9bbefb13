#pragma once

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

// The image's map extents by IMAGE_LOCATION METHOD: 1 the project's
// extents, 2 its world file (found by the naming conventions with
// AUTOMATIC, the long form first, else WORLD_FILE), 3 the
// RECTANGLE_DIMENSIONS options. False (with the reason shown) otherwise.
bool Scene_Image_Location(const std::string& image_file, double& x_min, double& y_min, double& x_max,
                          double& y_max);

#pragma once

#include <array>
#include <string>

#include "core/records.h"

// Georeferencing of a scanned map or photograph from three points known
// both as pixels and on the map: the affine pixel-to-map transform, the
// picture turned so that north is up, optionally cropped to a rectangle,
// saved with an optional world file and a report of its dimensions.

// map X = (x - x1) A + (y - y1) C + X1, map Y = (x - x1) B + (y - y1) D + Y1
// (pixel rows count downward).
struct TImageTransform {
  xy_type origin_pixel{};
  xy_type origin_map{};
  double A = 0, B = 0, C = 0, D = 0;
  xy_type Map(const xy_type& pixel) const;
};

// False when the three pixels lie on one line (no transform).
bool Solve_Image_Transform(const std::array<xy_type, 3>& pixels, const std::array<xy_type, 3>& map,
                           TImageTransform& transform);

struct TRectifierOptions {
  std::string input_file;
  std::string output_file;
  std::string report_file;
  bool list_dimensions = false;
  // West, south, east, north.
  double crop_west = 0, crop_south = 0, crop_east = 0, crop_north = 0;
  bool crop = false;
  std::array<xy_type, 3> pixels{};
  std::array<xy_type, 3> map{};
  bool world_file = false;
  bool long_world_file_name = false;
};

struct TRectifierResult {
  bool success = false;
  double west = 0, south = 0, east = 0, north = 0;
};

// Rectifies the image into the output file. A crop rectangle beside the
// image is reported (error box) and gives no success; a picture that cannot
// be loaded, solved, rotated or saved raises EOvError with the reason.
// Progress lines go to the progress window, report lines (when listing) to
// the report file.
TRectifierResult Rectify_Image(const TRectifierOptions& options);

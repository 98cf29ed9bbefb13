// A raster image read as a grid of colour values (red + 256 green + 65536
// blue), placed on the map by the image-location options. The grid has one
// node fewer than the image has pixels each way: the rightmost pixel column
// and the top pixel row are not used, and grid row 0 is the bottom row.
#include <cmath>
#include <memory>

#include "core/ranges.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"

namespace image_grid_detail {

double colour_value(const TOvGraphic& image, std::int32_t x, std::int32_t row_from_top) {
  const TColor colour = image.Pixel(x, row_from_top);
  return static_cast<double>(colour & 0xFFFFFF);
}

}  // namespace image_grid_detail

bool Read_Image_Grid(grid_import_object& import) {
  Zardoz_Show_Line_Fmt("Converting %s (bitmap) to %s (grid model) ...", import.input_file(), import.output_file());
  const std::unique_ptr<TOvGraphic> image = Load_Graphic_File(import.input_file());
  if (!image || image->Empty()) {
    Zardoz_Show_Line("Error: Unable to load file [" + import.input_file() + "].");
    return false;
  }
  const std::int32_t W = image->Width() - 1;
  const std::int32_t H = image->Height() - 1;
  // Two nodes at least each way, or the spacing has no meaning.
  if (W < 2 || H < 2) {
    Zardoz_Error("The image " + import.input_file() + " is too small for a grid (at least 3 x 3 pixels).");
    return false;
  }
  if (!import.image_locator) {
    Zardoz_Error("Placing images by their location options is not available yet.");
    return false;
  }
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  if (!import.image_locator(import.input_file(), x_min, y_min, x_max, y_max)) return false;

  const TGridImportOptions& options = import.options;
  double minimum = 0, maximum = 0;
  if (options.bitmap_normalize) {
    Zardoz_Show_Line("Scanning image to compute z-range ...");
    Init_Min_Max(minimum, maximum);
    for (std::int32_t x = 0; x < image->Width(); ++x) {
      for (std::int32_t y = 0; y < image->Height(); ++y)
        Update_Min_Max(minimum, maximum, image_grid_detail::colour_value(*image, x, y));
      Zardoz_Progress(x + 1, image->Width());
    }
  }
  const double range = std::fabs(maximum - minimum);
  const double target = std::fabs(options.bitmap_normal_max - options.bitmap_normal_min);

  TGrd& grid = *import.grid;
  grid.X_Min = x_min;
  grid.X_Max = x_max;
  grid.Y_Min = y_min;
  grid.Y_Max = y_max;
  grid.x_spacing = (x_max - x_min) / (W - 1);
  grid.y_spacing = (y_max - y_min) / (H - 1);
  grid.X_Nodes = W;
  grid.Y_Nodes = H;
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(W) * H)) return false;
  import.initialize_nodes(0);
  Zardoz_Show_Line("Converting pixels ...");
  for (std::int32_t x = 0; x < W; ++x) {
    Check_Grid_Cancel();
    for (std::int32_t y = 0; y < H; ++y) {
      double v = image_grid_detail::colour_value(*image, x, H - y);
      // An image of one colour has no range to stretch: every node takes
      // the low end of the target.
      if (options.bitmap_normalize)
        v = range > 0 ? (v - minimum) / range * target + options.bitmap_normal_min : options.bitmap_normal_min;
      import.save_node(x, y, v);
    }
    Zardoz_Progress(x + 1, W);
  }
  return true;
}

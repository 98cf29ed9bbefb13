#pragma once

#include <string>

#include "maps/map_layer_options.h"

class TGPrime;

// Where a background image lies on the map (west, south, east, north) by
// the IMAGE_LOCATION options; false when it cannot be found. The image
// placement of the 3D scene module answers it; until that is installed the
// finder reports that image placement is not available yet.
using TImage_Location_Finder = bool (*)(const std::string& image_file, double& x_min, double& y_min, double& x_max,
                                        double& y_max);
void Set_Image_Location_Finder(TImage_Location_Finder finder);
bool Get_Image_Location(const std::string& image_file, double& x_min, double& y_min, double& x_max, double& y_max);

// A georeferenced background image under a map, drawn as one stretched
// raster on "<layer>.Bitmap".
class bitmap_plotting_object {
 public:
  // When the image is on, finds its map extents.
  explicit bitmap_plotting_object(const TBackground_Image_Options& options);

  bool include_bitmap = false;
  std::string bitmap_name;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;

  // Always true; nothing is added when the image is off.
  bool plot_bitmap(const std::string& layer_name, TGPrime& plt);
};

bool Plot_Bitmap_Into_Diagram(const std::string& layer_name, const TBackground_Image_Options& options, TGPrime& plt);

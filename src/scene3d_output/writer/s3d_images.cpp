// Raster images in scenes: pictures on rectangles, floating pictures placed
// by their location options, and images draped over grid surfaces. The
// scene keeps the image's file name; the image stays a file of its own.
#include <cmath>
#include <filesystem>

#include "graphics_tables/raster_functions.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "scene3d_output/image_location.h"
#include "scene3d_output/writer/s3d_object.h"

// Appends picture elements to a scene's XML tree, under whichever parent node the caller passes.
// The two rectangle writers add their element at once and store the image name just as given. The
// floating and draping methods first test the file here, then settle a location or a grid, and add
// an element only when all of that has succeeded. A false return from them therefore leaves the
// parent without a new element.
bool s3d_object::check_image(const std::string& image_file) {
  std::error_code ec;
  // The error_code overload keeps a bad path from throwing; a directory or an unreadable path ends
  // up here just like a missing file.
  if (!std::filesystem::is_regular_file(image_file, ec)) {
    Zardoz_Error(image_file + " can not be found.");
    return false;
  }
  if (Image_Type_From_Extension(image_file) == rsUnknown) {
    Zardoz_Error(image_file + " is not in a format that Orvane can read.");
    return false;
  }
  return true;
}

void s3d_object::bitmap(pugi::xml_node parent, const std::string& name, const std::string& image_file,
                        bool transparent, TColor transparent_colour, const xyz_type& south_west,
                        const xyz_type& north_west, const xyz_type& north_east, const xyz_type& south_east) {
  pugi::xml_node element = parent.append_child("BITMAP");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  // An opaque picture gets white whatever colour the caller passed, whereas clip_bitmap hands the
  // caller's colour on in both cases.
  save_mask_color(element, transparent, transparent ? transparent_colour : clWhite);
  save_string(element, "BITMAP_NAME", image_file);
  // The corners go out as NE, NW, SW, SE, which differs from the parameter order SW, NW, NE, SE.
  save_rectangle_3d(element, north_east, north_west, south_west, south_east);
}

void s3d_object::clip_bitmap(pugi::xml_node parent, const std::string& name, const std::string& image_file,
                             bool transparent, TColor transparent_colour, const xyz_type& south_west,
                             const xyz_type& north_west, const xyz_type& north_east, const xyz_type& south_east,
                             const TRect& pixels) {
  pugi::xml_node element = parent.append_child("CLIP_BITMAP");
  save_enabled(element, true);
  save_string(element, "NAME", name);
  save_mask_color(element, transparent, transparent_colour);
  save_string(element, "BITMAP_NAME", image_file);
  save_rectangle_3d(element, north_east, north_west, south_west, south_east);
  save_pixels(element, pixels);
}

bool s3d_object::Float(pugi::xml_node parent, const std::string& layer_name, const std::string& image_file,
                       bool transparent, TColor transparent_colour, double elevation,
                       const TImage_Location_Options& location) {
  if (!check_image(image_file)) return false;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  if (!Scene_Image_Location(location, image_file, x_min, y_min, x_max, y_max)) return false;
  // The picture lies flat: extents 0 to 100 by 0 to 50 at elevation 10 give (0,0,10), (0,50,10),
  // (100,50,10) and (100,0,10). The folder is dropped from the stored name.
  bitmap(parent, layer_name, std::filesystem::path(image_file).filename().string(), transparent, transparent_colour,
         {x_min, y_min, elevation}, {x_min, y_max, elevation}, {x_max, y_max, elevation},
         {x_max, y_min, elevation});
  return true;
}

bool s3d_object::drape(pugi::xml_node parent, const std::string& image_file, const std::string& grid_file,
                       const std::string& layer_name, bool transparent, TColor transparent_colour,
                       double vertical_offset, bool delete_grid) {
  if (!check_image(image_file)) return false;
  std::string grid_in_use = grid_file;
  // The sign doesn't matter, so -5 lowers the surface, while 0.00005 counts as no offset and the
  // caller's grid is used directly.
  const bool raised = std::fabs(vertical_offset) > 1E-4;
  if (raised) {
    TGrd grid;
    std::string name = grid_file;
    if (!grid.Load(name, "")) return false;
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
        const double v = grid.data[x][y];
        // A null node stays null rather than becoming a value near -1E27.
        if (!Is_No_Data(v)) grid.data[x][y] = v + vertical_offset;
      }
    if (delete_grid) {
      std::error_code ec;
      std::filesystem::remove(grid_file, ec);
    }
    // The shifted copy sits beside the image: "maps/site.png" gives "maps/site_ref.OvGrd".
    grid_in_use = std::filesystem::path(image_file).replace_extension("").string() + "_ref.OvGrd";
    if (!grid.Save(grid_in_use)) return false;
  }
  pugi::xml_node element = parent.append_child("IMAGE_DRAPE");
  save_enabled(element, true);
  save_string(element, "NAME", layer_name);
  save_string(element, "BITMAP_NAME", std::filesystem::path(image_file).filename().string());
  save_grid(element, grid_in_use, false, "");
  save_opacity(element, 1);
  save_mask_color(element, transparent, transparent_colour);
  update_from_grid(grid_in_use, false);
  // A shifted copy is temporary and goes in every case; otherwise this is the caller's own grid,
  // removed only on request. It must come after save_grid and update_from_grid, which both receive
  // this file name.
  if (raised || delete_grid) {
    std::error_code ec;
    std::filesystem::remove(grid_in_use, ec);
  }
  return true;
}

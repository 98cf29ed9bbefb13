/*
 * Places a background image on the map and draws it as a raster. The lookup goes through a
 * replaceable function pointer, so the plotting object asks for the extents in its constructor and
 * plot_bitmap later draws with whatever was stored then. A finder must therefore be installed
 * before the object is built.
 */
#include "maps/bitmap_plotting.h"

#include "core/drawing_attributes.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"

namespace {

// Stands in while no finder is installed: it reports the problem and leaves the four extents as
// the caller set them.
bool image_placement_unavailable(const std::string&, double&, double&, double&, double&) {
  Zardoz_Error("Placing images by their location options is not available yet.");
  return false;
}

TImage_Location_Finder location_finder = nullptr;
// The lambda reads the pointer each time it is called, so a finder installed after this
// registration is still noticed.
[[maybe_unused]] const bool image_location_finder_slot =
    Register_Service_Slot({"Image_Location_Finder", true, [] { return location_finder != nullptr; }, ""});

}  // namespace

void Set_Image_Location_Finder(TImage_Location_Finder finder) { location_finder = finder; }

bool Get_Image_Location(const std::string& image_file, double& x_min, double& y_min, double& x_max, double& y_max) {
  // The choice is made on every call, so passing null to the setter brings the reporting fallback
  // back.
  return (location_finder ? location_finder : &image_placement_unavailable)(image_file, x_min, y_min, x_max, y_max);
}

bitmap_plotting_object::bitmap_plotting_object(const TBackground_Image_Options& options)
    : include_bitmap(options.include), bitmap_name(options.file_name) {
  // The answer is not needed: an image that cannot be placed is drawn over
  // the extents found, all 0 when none were.
  if (include_bitmap) Get_Image_Location(bitmap_name, x_min, y_min, x_max, y_max);
}

bool bitmap_plotting_object::plot_bitmap(const std::string& layer_name, TGPrime& plt) {
  if (!include_bitmap) return true;
  Zardoz_Show_Line("Plotting " + bitmap_name + " (bitmap)...");
  const LType no_border{psSolid, 1, clBlack};
  plt.save_raster(plt.Layer_Number(layer_name + ".Bitmap"), bitmap_name, x_min, y_min, x_max, y_max, false,
                  TRect{-1, 0, 0, 0}, false, no_border, true, 100, static_cast<TColor>(-1), true);
  return true;
}

bool Plot_Bitmap_Into_Diagram(const std::string& layer_name, const TBackground_Image_Options& options, TGPrime& plt) {
  bitmap_plotting_object bitmap(options);
  return bitmap.plot_bitmap(layer_name, plt);
}

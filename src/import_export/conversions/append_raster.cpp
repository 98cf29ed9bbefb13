#include "import_export/conversions/append_raster.h"

#include <exception>
#include <filesystem>

#include "core/records.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "plot2d/s2d_object.h"

namespace {

constexpr const char* image_layer = "Image";

// Whether the file holds a picture this program reads; the reason is
// reported when it does not.
bool readable_picture(const std::string& file_name) {
  if (Graphic_From_File(file_name)) return true;
  Zardoz_Error(std::filesystem::path(file_name).filename().string() + " is not in a format that Orvane can read.");
  return false;
}

// The whole picture, stretched over the rectangle, opaque, without a
// transparent colour or a border.
void add_image(S2D_Object& plot, const TAppendRasterOptions& o) {
  const std::int64_t layer = plot.save_layer(image_layer, true, false, -1);
  plot.save_raster(layer, o.appendage_file_name, o.x_min, o.y_min, o.x_max, o.y_max, false, TRect{-1, 0, 0, 0},
                   false, LType{}, true, 100, static_cast<TColor>(-1), true);
}

// The host plot; null when it does not read (the loader has said why, and a
// plot read only in part is not taken: it would be saved short of items).
std::unique_ptr<S2D_Object> load_host(const std::string& file_name) {
  auto host = std::make_unique<S2D_Object>(scMap, true, "");
  if (host->LoadFromFile(file_name)) return host;
  Zardoz_Error("The plot file [" + file_name + "] holds nothing that could be read; no image was appended.");
  return nullptr;
}

}  // namespace

TAppend_Raster::TAppend_Raster(TAppendRasterOptions options) : Options(std::move(options)) {}

TAppend_Raster::~TAppend_Raster() = default;

bool TAppend_Raster::Process() {
  const TAppendRasterOptions& o = Options;
  std::error_code error;
  if (!std::filesystem::is_regular_file(o.appendage_file_name, error)) {
    Zardoz_Error("The raster image file [" + o.appendage_file_name + "] does not exist.");
    return false;
  }
  if (!readable_picture(o.appendage_file_name)) return false;
  if (!(o.x_min < o.x_max && o.y_min < o.y_max)) {
    Zardoz_Error("The image rectangle (" + Real_To_Text(6, o.x_min) + ", " + Real_To_Text(6, o.y_min) + ") - (" +
                 Real_To_Text(6, o.x_max) + ", " + Real_To_Text(6, o.y_max) + ") is empty.");
    return false;
  }
  if (o.output_file_name.empty()) {
    Zardoz_Error("No output plot file is named.");
    return false;
  }
  try {
    std::unique_ptr<S2D_Object> host = load_host(o.host_file_name);
    if (!host) return false;
    if (o.plot_raster_first) {
      // A new plot holding only the image, the host's layers and items
      // merged in after it, so that the image is drawn first.
      S2D = std::make_unique<S2D_Object>(scMap, true, "");
      add_image(*S2D, o);
      S2D->Append(*host);
    } else {
      S2D = std::move(host);
      add_image(*S2D, o);
    }
    S2D->Update_Header();
    // Written through a temporary file: a host that is also the output is
    // replaced only by the finished plot.
    S2D->SaveToFile(o.output_file_name, false);
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    S2D.reset();
    return false;
  }
  return true;
}

#include "calculators/raster_to_plot.h"

#include "core/records.h"
#include "maps/bitmap_plotting.h"
#include "plot2d/s2d_object.h"

namespace {

// Names kept from older projects may separate folders with backslashes.
std::string name_without_folder(const std::string& file_name) {
  const std::size_t separator = file_name.find_last_of("/\\");
  return separator == std::string::npos ? file_name : file_name.substr(separator + 1);
}

}  // namespace

std::unique_ptr<S2D_Object> TRaster2Orv::Process() {
  if (!UseInputCoords && !Get_Image_Location(Input_File, MinX, MinY, MaxX, MaxY)) return nullptr;
  auto plot = std::make_unique<S2D_Object>(scMap, true, "");
  const std::int64_t layer = plot->save_layer(name_without_folder(Input_File), true, false, -1);
  // The whole picture, stretched over the extents, opaque, without a
  // transparent colour or a border.
  const TRect whole{-1, 0, 0, 0};
  plot->save_raster(layer, Input_File, MinX, MinY, MaxX, MaxY, false, whole, false, LType{}, true, 100,
                    static_cast<TColor>(-1), true);
  plot->Update_Header();
  return plot;
}

bool TS2D_Rectangular_Clip::Process() {
  S2D = std::make_unique<S2D_Object>(scUnknown, true, "");
  Loaded = S2D->LoadFromFile(File_Name);
  if (!Loaded) return false;
  return S2D->Rectangular_Clip(X_Min, Y_Min, X_Max, Y_Max);
}

// The viewer's raster import: a picture file placed on the map as a raster
// item, in the shown plot or in a new one.
#include <QApplication>

#include <filesystem>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_execution.h"
#include "core/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "maps/bitmap_plotting.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"

void TSC2DFrame::Import_Raster() {
  if (!ExecuteCommand(raster_to_sc2d_command, nullptr, true)) return;
  Import_Raster_With_Settings();
}

bool TSC2DFrame::Import_Raster_With_Settings() {
  const std::string image = GetVarFileName("BACKGROUND", "FILE_NAME", "");
  std::error_code ec;
  if (image.empty() || !std::filesystem::is_regular_file(image, ec)) {
    Zardoz_Error("The raster file can't be found.");
    return false;
  }
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  try {
    if (!Get_Image_Location(image, x_min, y_min, x_max, y_max)) return false;
    const LType no_border{};
    // The whole picture, stretched over its rectangle, opaque and without a
    // transparent colour.
    const TRect whole{-1, 0, 0, 0};
    if (GetVarBool("RASTER2ORV", "NEW_SCENARO", false)) {
      S2D_Object plot(scUnknown, true, "TRAS");
      plot.save_raster(0, image, x_min, y_min, x_max, y_max, false, whole, false, no_border, true, 100,
                       static_cast<TColor>(-1), true);
      if (plot.Count() == 0) throw EOvError("The raster file " + image + " holds no picture.");
      plot.SetCoordinates();
      plot.Close(true, true, 1);
      return true;
    }
    if (!fCurrLayer && !OrvList->Header().Layers.empty()) fCurrLayer = OrvList->Header().Layers.front().get();
    const std::int64_t layer = fCurrLayer ? fCurrLayer->ID : 0;
    Push_Undo();
    const std::int32_t before = OrvList->Count();
    OrvList->save_raster(layer, image, x_min, y_min, x_max, y_max, false, whole, false, no_border, true, 100,
                         static_cast<TColor>(-1), true);
    if (OrvList->Count() == before) throw EOvError("The raster file " + image + " holds no picture.");
    Modified = true;
    OrvList->Update_Header();
    Best_Fit_Command();
    return true;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
}

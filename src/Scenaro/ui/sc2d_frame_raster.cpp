// The viewer's raster import: a picture file placed on the map as a raster
// item, in the shown plot or in a new one.
#include <QApplication>

#include <filesystem>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_execution.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "plot2d_exchange/commands/viewer_plot_utilities.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"

// Places a raster in a plot of its own or on the current layer of the shown plot, as NEW_SCENARO
// in RASTER2ORV selects. Import_Raster runs the raster command first and goes on only if it
// succeeds.
void TSC2DFrame::Import_Raster() {
  if (!ExecuteCommand(raster_to_sc2d_command, nullptr, true)) return;
  Import_Raster_With_Settings();
}

bool TSC2DFrame::Import_Raster_With_Settings() {
  try {
    if (GetVarBool("RASTER2ORV", "NEW_SCENARO", false)) {
      S2D_Object plot(scUnknown, true, "TRAS");
      if (!Add_Raster_Image(plot, 0)) return false;
      plot.SetCoordinates();
      plot.Close(true, true, 1);
      return true;
    }
    if (!fCurrLayer && !OrvList->Header().Layers.empty()) fCurrLayer = OrvList->Header().Layers.front().get();
    // ID 0 is passed when the plot has no layers; otherwise the first layer has just become the
    // current one if none was.
    const std::int64_t layer = fCurrLayer ? fCurrLayer->ID : 0;
    Push_Undo();
    if (!Add_Raster_Image(*OrvList, layer)) return false;
    Modified = true;
    Best_Fit_Command();
    return true;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    return false;
  }
}

#include "import_export/conversions/plot_coordinate_conversion.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "plot2d/g_object.h"
#include "plot2d/map_coord_converter.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_header7.h"
#include "plot2d_exchange/map_coordinates.h"

namespace {

// A point the projections cannot place would stay where it was, in the old
// system, among converted ones: such points are counted, and a plot with any
// of them is not written.
class TCheckedConverter final : public TMapCoordConverter {
 public:
  using TMapCoordConverter::TMapCoordConverter;
  std::int64_t Failures = 0;
  bool ConvertXY(xy_type& xy) override {
    if (TMapCoordConverter::ConvertXY(xy)) return true;
    ++Failures;
    return false;
  }
};

// Items are converted one by one so that a large plot shows its progress
// and can be stopped; the header's extents follow at the end.
void convert_items(TGPrime& plot, TGConvert& converter) {
  const std::int32_t count = plot.Count();
  for (std::int32_t k = 0; k < count; ++k) {
    TSCBase* item = plot.Item(k);
    item->ConvertCoords(converter);
    item->Update(1.0);
    if ((k + 1) % 1000 == 0) Zardoz_Step(k + 1, count);
  }
  plot.Update_Header();
}

}  // namespace

bool Convert_2D_Plot_Coordinates(const TPlotCoordinateConversion& options, const TPlotSystemChooser& choose) {
  g_object plot(scUnknown);
  if (!plot.LoadFromFile(options.Input_File)) return false;
  TSCHeader7& header = plot.Header();
  TCoordSys& system = header.CoordinateSystem;
  switch (header.Diagram) {
    case scUnknown:
      system.FCoordUnits = XY_LCS_Feet;
      system.FLocalReference = {0, 0};
      system.FUTMDatum = options.Project.FUTMDatum;
      system.FUTMZone = options.Project.FUTMZone;
      system.FStatePlaneZone = options.Project.FStatePlaneZone;
      header.Diagram = scMap;
      break;
    case scSection:
    case scChart:
      Zardoz_Error(std::string("Can't convert coordinates for a file that is a ") +
                   (header.Diagram == scSection ? "Section or Profile." : "Chart.") +
                   "\rUse rescale or modify the projection.");
      return false;
    default: break;
  }
  TCoordSys output = options.Project;
  if (!choose(plot, output)) return false;
  // Elevations and vertical sizes stay as they are.
  output.FDepthUnits = system.FDepthUnits;
  try {
    TUnitz to = Unitz_Of(output);
    TCheckedConverter converter(Unitz_Of(system), to, plot.GetBounds());
    Zardoz_Show_Line("Converting the coordinates of " + options.Input_File + " ...");
    convert_items(plot, converter);
    if (converter.Failures > 0)
      throw EOvError(std::to_string(converter.Failures) + " points could not be placed in the output system.");
  } catch (const EZardozAbort&) {
    throw;
  } catch (const std::exception& error) {
    // Undefined units on either side, a zone the projections do not know.
    Zardoz_Error(std::string("Unable to convert the coordinates of the plot - ") + error.what());
    return false;
  }
  const TOV_Units depth_units = system.FDepthUnits;
  system = output;
  system.FDepthUnits = depth_units;
  return plot.SaveToFile(options.Output_File, Texts_Equal(options.Output_File, options.Input_File, false));
}

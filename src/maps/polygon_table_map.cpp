#include "maps/polygon_table_map.h"

#include "maps/polygon_plots.h"
#include "plot2d/s2d_object.h"

TPolyPlot::TPolyPlot() = default;
TPolyPlot::~TPolyPlot() = default;

bool TPolyPlot::Process() {
  S2D = std::make_unique<S2D_Object>(scMap, true, "");
  pattern_rec pattern{};
  pattern.Number = 0;
  pattern.Size = 0;
  pattern.Background = polygon_fill_color;
  pattern.Foreground = 0;
  pattern.Thickness = 0;
  Plot_Polygon_Into_Diagram(polygon_table_name, true, border_ltype, *S2D, pattern);
  return true;
}

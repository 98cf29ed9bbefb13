#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/drawing_attributes.h"
#include "maps/contour_options.h"
#include "maps/map_layer_options.h"
#include "maps/point_map.h"
#include "plot2d/map_border_settings.h"

class S2D_Object;
class TSuperGrid;

// The options of the quick triangulation map, as its command reads them,
// with the option sets of the colour bands, contour lines, colour legend,
// background image and point symbols that the map builders take.
struct TTriMapOptions {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  bool Include_Contour_Lines = false, Include_Color_Shading = false;
  // The spatial filter tests Z: the Z column is read even without contours.
  bool Z_Filter = false;
  bool Interpolate_Edge_Points = false;
  bool Include_Network = false;
  LType Network_Style{};
  bool Include_Legend = false;
  std::string Legend_Title;
  bool Plot_Symbols = false, Plot_Labels = false;
  // What the symbol sizes are percent of: 1 the project's horizontal
  // diagonal, 2 the points' own, 3 the diagonal of the border's manual box.
  std::int32_t Dimensioning = 0;
  double Border_X_Min = 0, Border_X_Max = 0, Border_Y_Min = 0, Border_Y_Max = 0;
  std::int32_t Threads = 1;
  TBackground_Image_Options Background;
  TPoint_Map_Options Points;
  // The bands' and lines' own options (the intervals confirmed for the
  // points' range are set in the map's copy) and the legend's.
  TContour_Options Contours;
  TColor_Legend_Options Legend;
  // The map border, when MAP_BORDER PLOT_BORDER is on.
  std::optional<TMapBorderSettings> Border;
};

// Command 139: a quick contour map straight from the datasheet's X, Y and Z
// columns without a grid: the points triangulated, the triangles colour
// filled and contoured, the network drawn, the points with their symbols
// and labels, the border and the colour legend.
class TTriMap {
 public:
  TTriMap(TSuperGrid& datasheet, const TTriMapOptions& options);
  ~TTriMap();
  // False when the points do not make a map (too few, or too few for
  // contour lines) or the user declines the contour intervals; a cancel
  // keeps the part of the map drawn so far.
  bool Process();
  std::unique_ptr<S2D_Object> S2D;

 private:
  TSuperGrid& m_sheet;
  TTriMapOptions m_options;
};

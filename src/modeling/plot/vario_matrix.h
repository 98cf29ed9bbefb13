#pragma once

#include <memory>

#include "core/records.h"

class TGPrime;
class TGeoStat;
struct TVario_Matrix_Options;

// The one-page overview of a fitted variography as a 2D chart: a top row
// with the lag parameters, the search geometry over the data, a map of the
// experimental semivariances and all lags; then, for every model the
// layout includes, its parameters, its anisotropy ellipse and one
// semivariogram per direction, as many to a line as the layout says. Cells
// are unit squares 1.2 units apart, rows go downwards.
//
// The documents come from the plot subsystem's document maker (see
// plot_rescaling.h). Its builder has no scale-bar, circle, rectangle or
// wedge item yet: scale bars are drawn as a line with ticks and labels,
// circles and rectangles as closed polylines and wedges as filled polygons,
// with the geometry those items would have.
class TVarioMatrix {
 public:
  std::unique_ptr<TGPrime> S2D;
  // Always true; raises EOvError when no document maker is installed.
  bool Create_Matrix_Diagram(const Rectangle_Type& Map_Rect, TGeoStat& Geostats, const TVario_Matrix_Options& Layout);
};

// Makes the gridding dispatcher draw the matrix, save it to a temporary
// plot file and hand it to the viewer.
using TShow_Plot_File = void (*)(const std::string& file_name);
void Install_Variogram_Matrix(TShow_Plot_File viewer);

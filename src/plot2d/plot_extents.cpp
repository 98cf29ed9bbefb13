#include "plot2d/plot_extents.h"

#include <cmath>

#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"

namespace {

void Measure(const Rectangle_Type& rectangle, double& width, double& diagonal, double& height) {
  width = std::fabs(rectangle.X_Max - rectangle.X_Min);
  height = std::fabs(rectangle.Y_Max - rectangle.Y_Min);
  diagonal = std::sqrt(width * width + height * height);
}

}  // namespace

void Get_Plot_Extents_And_Size(TGPrime& document, Rectangle_Type& rectangle, double& width, double& diagonal,
                               double& height) {
  const TSCHeader7& header = document.Header();
  rectangle.X_Min = header.X_Min;
  rectangle.Y_Min = header.y_min;
  rectangle.X_Max = header.x_max;
  rectangle.Y_Max = header.y_max;
  Measure(rectangle, width, diagonal, height);
}

void Fit_Plot_Extents_With_Margin(TGPrime& document, Rectangle_Type& rectangle, double& width, double margin,
                                  double& diagonal, double& height) {
  Get_Plot_Extents_And_Size(document, rectangle, width, diagonal, height);
  rectangle.X_Min -= margin * width;
  rectangle.X_Max += margin * width;
  rectangle.Y_Min -= margin * height;
  rectangle.Y_Max += margin * height;
  Measure(rectangle, width, diagonal, height);
}

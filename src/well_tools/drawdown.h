#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"
#include "modeling/grid/grid_dimensions.h"
#include "datasheet/data_gator.h"

class TSuperGrid;

// --- The Theis solution -------------------------------------------------------------------

// The messages the Theis routines may raise, each shown once per
// computation (a surface asks for the well function at every node).
struct TTheis_Notices {
  bool zero_argument_shown = false;
  bool overflow_shown = false;
  bool negative_argument_shown = false;
};

// The well function W(u), the exponential integral E1(u), by the polynomial
// (u < 1) and rational (u >= 1) approximations of Abramowitz and Stegun
// 5.1.53 and 5.1.56. W(0) is positive infinity (after message 256); above
// u = 11356, where e^u leaves the doubles, it is 0 with failed set (after
// message 1099). A negative u (a negative storativity, transmissivity or
// duration) has no drawdown either: 0 with failed set, instead of the NaN
// that the logarithm would give.
double Theis_Well_Function(double u, bool& failed, TTheis_Notices& notices);

// The drawdown at a node of one pumping well, as a negative change of water
// level. Imperial: lengths in feet, rate in gallons per minute,
// transmissivities in gallons per day per foot, duration in days, result in
// feet. At the well itself the distance is the well diameter. False (result
// 0) when the transmissivities or the duration give no solution (a product
// of the transmissivities that is not positive, a duration of 0) or the well
// function fails; a saturated thickness of 0 gives no drawdown.
bool Theis_Drawdown_Imperial(double& result, double node_x, double node_y, double well_x, double well_y,
                             double well_diameter, double rate, double x_transmissivity, double y_transmissivity,
                             double storativity, double saturated_thickness, double duration, TTheis_Notices& notices);
// The same in metres, litres per minute and square metres per day; the
// result in metres.
bool Theis_Drawdown_Metric(double& result, double node_x, double node_y, double well_x, double well_y,
                           double well_diameter, double rate, double x_transmissivity, double y_transmissivity,
                           double storativity, double saturated_thickness, double duration, TTheis_Notices& notices);

// --- Pumping wells from the datasheet -----------------------------------------------------

struct TWell {
  std::int32_t Row = 0;
  double X = 0, Y = 0, Initial_Elevation = 0, Pumping_Rate = 0, Well_Radius = 0;
  double X_Transmissivity = 0, Y_Transmissivity = 0, Storativity = 0, Saturated_Thickness = 0, Duration = 0;
};

// What the drawdown surfaces are told (MAP and DRAWDOWN_SURFACE), read once
// by the command, with the project's output units.
struct TDrawdown_Options {
  std::int32_t X_COLUMN = 0, Y_COLUMN = 0, Z_COLUMN = 0;
  std::int32_t RADIUS_COLUMN = 0, RATE_COLUMN = 0;
  std::int32_t TRANSMISSIVITY_COLUMN = 0, X_TRANSMISSIVITY_COLUMN = 0, Y_TRANSMISSIVITY_COLUMN = 0;
  std::int32_t STORATIVITY_COLUMN = 0, THICKNESS_COLUMN = 0, DURATION_COLUMN = 0;
  double STORATIVITY = 0, DURATION = 0;
  bool IMPERIAL_UNITS = false;
  double IMPERIAL_THICKNESS = 0, IMPERIAL_X_TRANS = 0, IMPERIAL_Y_TRANS = 0;
  double METRIC_THICKNESS = 0, METRIC_X_TRANS = 0, METRIC_Y_TRANS = 0;
  std::string OUTPUT_FILE;
  // The project's output units: XY of the positions; feet (imperial) or
  // metres for every length.
  TOV_Units Output_XY_Units = Units_Undefined;
  bool Output_Is_Imperial = false;
  TGrid_Size_Options Grid_Size;
};

// Collects one pumping well per datasheet row, every value in the output
// units (imperial: feet, gallons per minute, gallons per day per foot;
// metric: metres, litres per minute, square metres per day).
class TWell_Extractor : public TDataGator {
 public:
  TWell_Extractor(TSuperGrid& datasheet, const TDrawdown_Options& options, bool simplified, bool anisotropic);

  bool Simplified = false, Anisotropic = false, Output_Is_Imperial = false;
  std::vector<TWell> Wells;
  double X_Min = 1E27, Y_Min = 1E27, X_Max = -1E27, Y_Max = -1E27;

  TGatorXY XY;
  TGatorReal Initial_Elevation, Pumping_Rate, Well_Radius, X_Transmissivity, Y_Transmissivity, Storativity,
      Saturated_Thickness, Duration;

  bool Process() override;
  void Process_Row() override;

 private:
  const TDrawdown_Options& m_options;
};

// The water-level surface around the datasheet's pumping wells: at every
// node the initial level interpolated from the wells (inverse distance
// squared; a well on the node gives its own), lowered by the Theis drawdown
// of every well, each limited to that well's saturated thickness.
class drawdown_object {
 public:
  explicit drawdown_object(const TDrawdown_Options& options);

  bool Simplified = false;
  bool Anisotropic = false;
  bool Output_Is_Imperial = false;
  std::string output_file;

  // Builds the grid from the datasheet and saves it; false (nothing saved)
  // when no well could be read, the dimensions are declined, a drawdown
  // cannot be computed or the user cancels.
  bool generate_surface(TSuperGrid* datasheet);

 private:
  TDrawdown_Options m_options;
};

/*
 * Computes a water-level surface around pumping wells with the Theis solution and saves it as a
 * grid. generate_surface has TWell_Extractor turn the datasheet rows into TWell records in the
 * output units, sizes the grid from their extent, then visits every node: it interpolates a base
 * level and adds the change that each well causes there. The metric routine converts its arguments
 * and calls the imperial one, which calls the well function. One TTheis_Notices travels through
 * all these calls so that a message is not repeated for node after node. The grid is written only
 * after the last node.
 */
#include "well_tools/drawdown.h"

#include <cmath>
#include <memory>

#include "coords/units.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/grd.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/points/particles.h"

namespace drawdown_detail {

constexpr double Feet_Per_Metre = 3.2808399;
constexpr double Gallons_Per_Litre = 0.264172052;
constexpr double Gpd_Per_Foot_Per_M2_Per_Day = Gpd_Per_Foot_Per_Square_Meter_Per_Day;
// The largest argument whose exponential a double holds.
constexpr double Largest_Argument = 11356;

// The three notice helpers share one pattern: the flag is tested and set before the message goes
// out, so a second call with the same notices is silent. This one only warns, because u = 0 still
// yields a usable result; the other two accompany a failed evaluation.
void show_zero_argument(TTheis_Notices& notices) {
  if (notices.zero_argument_shown) return;
  notices.zero_argument_shown = true;
  Report_Run_Warning(
      "The well function was asked for u = 0 (a storativity of 0): the drawdown there is unbounded and is "
      "limited to the saturated thickness.");
}

void show_overflow(TTheis_Notices& notices) {
  if (notices.overflow_shown) return;
  notices.overflow_shown = true;
  Zardoz_Error("The well function argument u exceeds 11356: the drawdown cannot be computed.");
}

void show_negative_argument(TTheis_Notices& notices) {
  if (notices.negative_argument_shown) return;
  notices.negative_argument_shown = true;
  Zardoz_Error(
      "The well function argument u is negative (a negative storativity, transmissivity or duration): the drawdown "
      "cannot be computed.");
}

}  // namespace drawdown_detail

namespace ddd = drawdown_detail;

double Theis_Well_Function(double u, bool& failed, TTheis_Notices& notices) {
  // Cleared on entry, so a caller may reuse one flag over several calls.
  failed = false;
  // Also catches NaN: ln u of a negative u would put NaN into every level.
  if (!(u >= 0)) {
    ddd::show_negative_argument(notices);
    failed = true;
    return 0;
  }
  // The logarithm carries the growth towards u = 0, where -ln(0) is positive infinity and is
  // returned without setting failed. For u = 0.5 the polynomial part is about -0.1334 and -ln(0.5)
  // is 0.6931, which gives W = 0.5598.
  if (u < 1) {
    if (u == 0) ddd::show_zero_argument(notices);
    return -0.57721566 + 0.99999193 * u - 0.2499105 * u * u + 0.05519968 * u * u * u - 0.00976004 * u * u * u * u +
           0.00107857 * u * u * u * u * u - std::log(u);
  }
  if (u > ddd::Largest_Argument) {
    ddd::show_overflow(notices);
    failed = true;
    return 0;
  }
  // The quotient of the two polynomials approximates u * e^u * W(u), hence the last division. At u
  // = 1 it is 36.535 / 61.264 = 0.5963, and divided by e this gives W = 0.2194.
  const double u2 = u * u, u3 = u2 * u, u4 = u3 * u;
  return (u4 + 8.5733287401 * u3 + 18.059016973 * u2 + 8.6347608925 * u + 0.2677737343) /
         (u4 + 9.5733223454 * u3 + 25.6329561486 * u2 + 21.0996530827 * u + 3.9584969228) / (u * std::exp(u));
}

// The thickness is only compared with 0 here, so the result can exceed it or even be infinite.
// Limiting the drawdown to the thickness is left to the callers.
bool Theis_Drawdown_Imperial(double& result, double node_x, double node_y, double well_x, double well_y,
                             double well_diameter, double rate, double x_transmissivity, double y_transmissivity,
                             double storativity, double saturated_thickness, double duration, TTheis_Notices& notices) {
  // Set first, so every early return leaves a drawdown of 0.
  result = 0;
  const double p = x_transmissivity * y_transmissivity;
  // A negative product (one transmissivity below 0) has no square root: it
  // fails like a zero one rather than making the drawdown NaN.
  if (!(p > 1E-7)) return false;
  const double c = 114.6 / std::sqrt(p);
  const double dx = node_x - well_x, dy = node_y - well_y;
  // Each squared distance is multiplied by the transmissivity of the other direction. Divided by p
  // further down, this becomes dx²/Tx + dy²/Ty, so a direction that conducts better counts as
  // shorter.
  double v = dx * dx * y_transmissivity + dy * dy * x_transmissivity;
  if (v <= 0) {
    // The node is the well: the distance is the diameter, split evenly
    // between x and y.
    const double a = well_diameter / std::sqrt(2.0);
    // With a² equal to half the squared diameter, equal transmissivities T give v = diameter² * T,
    // just as for a node one diameter away.
    v = a * a * y_transmissivity + a * a * x_transmissivity;
  }
  const double q = duration * p;
  // Only a product close to 0 is stopped here, to protect the division. A negative duration passes
  // and is caught as a negative u in the well function.
  if (std::fabs(q) <= 1E-7) return false;
  // Example: T = 10000 both ways, S = 0.0001, one day, 100 ft from the well. Then p = 1E8, v = 1E8
  // and q = 1E8, so u = 0.00018701 and W is about 8.007. With c = 0.01146 and a rate of 100 the
  // level changes by about -9.18 ft.
  const double u = 1.8701 * v * storativity / q;
  bool failed = false;
  const double w = Theis_Well_Function(u, failed, notices);
  if (failed) return false;
  // No thickness, or no pumping, draws nothing down (and an infinite W at
  // u = 0 times a rate of 0 must not make the level undefined).
  result = saturated_thickness == 0 || rate == 0 ? 0 : -(c * w * rate);
  return true;
}

bool Theis_Drawdown_Metric(double& result, double node_x, double node_y, double well_x, double well_y,
                           double well_diameter, double rate, double x_transmissivity, double y_transmissivity,
                           double storativity, double saturated_thickness, double duration, TTheis_Notices& notices) {
  const double f = ddd::Feet_Per_Metre;
  // Storativity has no unit and the duration is in days in both systems, so these two pass through
  // unconverted.
  const bool done = Theis_Drawdown_Imperial(
      result, node_x * f, node_y * f, well_x * f, well_y * f, well_diameter * f, rate * ddd::Gallons_Per_Litre,
      x_transmissivity * ddd::Gpd_Per_Foot_Per_M2_Per_Day, y_transmissivity * ddd::Gpd_Per_Foot_Per_M2_Per_Day,
      storativity, saturated_thickness * f, duration, notices);
  // Also runs after a failure, where the result is 0 and stays 0.
  result *= 0.3048;
  return done;
}

// The options are held by reference and must outlive the extractor.
TWell_Extractor::TWell_Extractor(TSuperGrid& datasheet, const TDrawdown_Options& options, bool simplified,
                                 bool anisotropic)
    : TDataGator(undefined_command, false, datasheet),
      Simplified(simplified),
      Anisotropic(anisotropic),
      Output_Is_Imperial(options.Output_Is_Imperial),
      m_options(options) {}

// Binds each value to a column or a constant, then hands over to the base class for the pass over
// the rows. Every binding has to be made before that call, and the first one that fails ends the
// work with false.
bool TWell_Extractor::Process() {
  const TDrawdown_Options& o = m_options;
  const TOV_Units length = Output_Is_Imperial ? Linear_Feet : Linear_Meters;
  const TOV_Units rate = Output_Is_Imperial ? Volume_Gallons : Volume_Liters;
  const TOV_Units transmissivity =
      Output_Is_Imperial ? Transmissivity_Gallons_Per_Day_Per_Foot : Transmissivity_Square_Meters_Per_Day;
  if (!DefCol(XY, o.X_COLUMN, o.Output_XY_Units, true, true, o.Y_COLUMN)) return false;
  if (!DefCol(Initial_Elevation, o.Z_COLUMN, length, true, true)) return false;
  if (!DefCol(Well_Radius, o.RADIUS_COLUMN, length, true, true)) return false;
  // In the simplified form the aquifer is the same for all wells and comes from constants; only
  // position, level, radius and rate are read per row.
  if (Simplified) {
    DefConst(Storativity, o.STORATIVITY);
    DefConst(Duration, o.DURATION);
    double thickness = 0, x_trans = 0, y_trans = 0;
    // The constants are entered in one system and may be needed in the other, so they are
    // converted only when the two differ: 100 ft becomes 30.48 m for metric output. Columns are
    // given their target unit in DefCol instead.
    if (o.IMPERIAL_UNITS) {
      thickness = o.IMPERIAL_THICKNESS, x_trans = o.IMPERIAL_X_TRANS, y_trans = o.IMPERIAL_Y_TRANS;
      if (!Output_Is_Imperial) {
        thickness *= 0.3048;
        x_trans /= drawdown_detail::Gpd_Per_Foot_Per_M2_Per_Day;
        y_trans /= drawdown_detail::Gpd_Per_Foot_Per_M2_Per_Day;
      }
    } else {
      thickness = o.METRIC_THICKNESS, x_trans = o.METRIC_X_TRANS, y_trans = o.METRIC_Y_TRANS;
      if (Output_Is_Imperial) {
        thickness *= drawdown_detail::Feet_Per_Metre;
        x_trans *= drawdown_detail::Gpd_Per_Foot_Per_M2_Per_Day;
        y_trans *= drawdown_detail::Gpd_Per_Foot_Per_M2_Per_Day;
      }
    }
    DefConst(Saturated_Thickness, thickness);
    DefConst(X_Transmissivity, x_trans);
    DefConst(Y_Transmissivity, y_trans);
  } else {
    if (!DefCol(Storativity, o.STORATIVITY_COLUMN, Units_Undefined, false, true)) return false;
    if (!DefCol(Saturated_Thickness, o.THICKNESS_COLUMN, length, true, true)) return false;
    if (!DefCol(Duration, o.DURATION_COLUMN, Units_Undefined, false, true)) return false;
  }
  if (!DefCol(Pumping_Rate, o.RATE_COLUMN, rate, true, true)) return false;
  if (!Simplified) {
    if (Anisotropic) {
      if (!DefCol(X_Transmissivity, o.X_TRANSMISSIVITY_COLUMN, transmissivity, true, true)) return false;
      if (!DefCol(Y_Transmissivity, o.Y_TRANSMISSIVITY_COLUMN, transmissivity, true, true)) return false;
    } else if (!DefCol(X_Transmissivity, o.TRANSMISSIVITY_COLUMN, transmissivity, true, true)) {
      return false;
    }
  }
  // The limits start inverted, so the first well sets both the minimum and the maximum. Resetting
  // them here together with the list lets Process be called again without keeping old wells.
  Wells.clear();
  X_Min = Y_Min = 1E27;
  X_Max = Y_Max = -1E27;
  return TDataGator::Process();
}

void TWell_Extractor::Process_Row() {
  TWell well;
  // The row is kept so that a later error can point the user to the well's line in the datasheet.
  well.Row = GatorRow;
  well.X = XY.X;
  well.Y = XY.Y;
  well.Initial_Elevation = Initial_Elevation.Value;
  well.Pumping_Rate = Pumping_Rate.Value;
  well.Well_Radius = Well_Radius.Value;
  well.X_Transmissivity = X_Transmissivity.Value;
  // One transmissivity column (or constant) serves both directions unless
  // the aquifer is anisotropic.
  well.Y_Transmissivity = (Anisotropic || Simplified) ? Y_Transmissivity.Value : X_Transmissivity.Value;
  well.Storativity = Storativity.Value;
  well.Saturated_Thickness = Saturated_Thickness.Value;
  well.Duration = Duration.Value;
  Wells.push_back(well);
  X_Min = std::min(X_Min, well.X), X_Max = std::max(X_Max, well.X);
  Y_Min = std::min(Y_Min, well.Y), Y_Max = std::max(Y_Max, well.Y);
}

// The options are copied, so the caller's may go away. The extractor takes its units from that
// copy, while generate_surface uses this object's Output_Is_Imperial, so the two must agree.
// Simplified and Anisotropic are to be set before generate_surface is called.
drawdown_object::drawdown_object(const TDrawdown_Options& options)
    : Output_Is_Imperial(options.Output_Is_Imperial), output_file(options.OUTPUT_FILE), m_options(options) {}

bool drawdown_object::generate_surface(TSuperGrid* datasheet) {
  if (output_file.empty()) {
    Zardoz_Error("No output grid file is named for the drawdown surface.");
    return false;
  }
  std::vector<TWell> wells;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  {
    // Stays false without a datasheet, so a null pointer ends in the same message as an empty one.
    // Past that check the pointer is known to be valid.
    bool read = false;
    if (datasheet) {
      TWell_Extractor extractor(*datasheet, m_options, Simplified, Anisotropic);
      read = extractor.Process();
      // Wells and limits are taken over before the extractor goes out of scope.
      wells = std::move(extractor.Wells);
      x_min = extractor.X_Min, x_max = extractor.X_Max, y_min = extractor.Y_Min, y_max = extractor.Y_Max;
    }
    if (!read || wells.empty()) {
      Zardoz_Error("Unable to create surface - insufficient data.");
      return false;
    }
  }

  TParticles points;
  points.Initialize(XYZ_Particles);
  for (const TWell& well : wells) points.Add_XYZ(well.Row, well.X, well.Y, well.Initial_Elevation);
  points.Finalize(1, false);
  // Has to precede the allocation below, which takes its size from Grid_Dimensions.
  if (!Determine_Grid_Dimensions(m_options.Grid_Size, points, x_min, x_max, y_min, y_max)) return false;

  Zardoz_Show_Line("Performing Theis calculations for each node ...");
  TGrd grid;
  grid.AllocateNewGrid(Grid_Dimensions);
  grid.XY_Units = m_options.Output_XY_Units;
  grid.Z_Units = Output_Is_Imperial ? Linear_Feet : Linear_Meters;
  // Shared by all nodes and wells: a grid of 100 by 100 nodes with 5 wells makes 50000 drawdown
  // calls.
  TTheis_Notices notices;
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
    const double x = grid.X_Global(i);
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      const double y = grid.Y_Global(j);
      // The base level: a well's own level on its node, else the levels of
      // all wells weighted by inverse squared distance.
      double level = 0;
      bool on_well = false;
      for (const TWell& well : wells)
        if (well.X == x && well.Y == y) {
          // When several wells share this position, the first in datasheet order gives the level.
          level = well.Initial_Elevation;
          on_well = true;
          break;
        }
      // The exact match above keeps a squared distance of 0 out of these divisions. Example: a
      // level of 100 at distance 10 and one of 50 at distance 20 have weights 0.01 and 0.0025, so
      // the node gets 1.125 / 0.0125 = 90.
      if (!on_well) {
        double sum = 0, weights = 0;
        for (const TWell& well : wells) {
          const double d2 = (well.X - x) * (well.X - x) + (well.Y - y) * (well.Y - y);
          sum += well.Initial_Elevation / d2;
          weights += 1 / d2;
        }
        level = sum / weights;
      }
      // The effects of the wells are added up. The routines expect a diameter, hence twice the
      // radius.
      for (const TWell& well : wells) {
        double s = 0;
        const bool done =
            Output_Is_Imperial
                ? Theis_Drawdown_Imperial(s, x, y, well.X, well.Y, 2 * well.Well_Radius, well.Pumping_Rate,
                                          well.X_Transmissivity, well.Y_Transmissivity, well.Storativity,
                                          well.Saturated_Thickness, well.Duration, notices)
                : Theis_Drawdown_Metric(s, x, y, well.X, well.Y, 2 * well.Well_Radius, well.Pumping_Rate,
                                        well.X_Transmissivity, well.Y_Transmissivity, well.Storativity,
                                        well.Saturated_Thickness, well.Duration, notices);
        // One well without a solution abandons the whole surface, since leaving it out would give
        // levels that look valid but lack its effect.
        if (!done) {
          Zardoz_Error("The drawdown of the well in datasheet row " + std::to_string(datasheet->Data_Row_Of(well.Row)) +
                       " cannot be computed (check its transmissivity, storativity and duration); no surface "
                       "was made.");
          return false;
        }
        // s is negative for a pumping well, so the larger value is the smaller drop: -30 with a
        // thickness of 20 becomes -20. This also turns the infinite drawdown of u = 0 into a
        // finite one. The limit applies per well, so two wells may together lower a node by more
        // than either thickness.
        level += std::max(s, -well.Saturated_Thickness);
      }
      grid.Save_Node(i, j, level);
    }
    Zardoz_Progress(i + 1, grid.X_Nodes);
    // Tested once per grid column; leaving here discards the grid unsaved.
    if (Zardoz_Cancelled) return false;
  }
  return grid.Save(output_file);
}

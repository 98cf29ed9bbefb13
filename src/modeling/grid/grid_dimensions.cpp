#include "modeling/grid/grid_dimensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ranges.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/modeling_services.h"
#include "modeling/points/minimum_distances.h"
#include "modeling/points/particles.h"

blok_type Grid_Dimensions{};

namespace {

TGrid_Size_Dialog installed_dialog_grid_dimensions = nullptr;
[[maybe_unused]] const bool grid_size_dialog_slot =
    Register_Window_Slot("Grid_Size_Dialog", [] { return installed_dialog_grid_dimensions != nullptr; });

// More nodes along one axis than any grid can hold means a spacing that is
// wrong rather than fine.
constexpr double most_steps = 1E8;

// The first of minimum + s, minimum + 2s, ... not below the maximum; the
// minimum itself when it is not below the maximum. A maximum that lies on
// the lattice but misses it by rounding (a spacing of range / (n - 1) added
// up step by step often ends a hair short) counts as reached: stepping on
// would add a row of nodes beyond the data.
double stepped_maximum(double minimum, double maximum, double spacing) {
  if (minimum >= maximum) return minimum;
  const double steps = (maximum - minimum) / spacing;
  // What the subtraction and the division may have lost, in steps.
  const double slack =
      16 * std::numeric_limits<double>::epsilon() * ((std::fabs(minimum) + std::fabs(maximum)) / spacing + steps);
  double whole = std::nearbyint(steps);
  if (std::fabs(steps - whole) > slack) whole = std::ceil(steps);
  return minimum + std::max(whole, 1.0) * spacing;
}

// A lattice the gridding methods can fill: known extents that do not run
// backwards, a positive spacing over any extent, and a node count a grid
// can hold.
bool usable_axis(double minimum, double maximum, double spacing) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum == Failed_Conversion_Value ||
      maximum == Failed_Conversion_Value || maximum < minimum)
    return false;
  if (maximum == minimum) return std::isfinite(spacing) && spacing >= 0;
  return spacing > 0 && std::isfinite(spacing) && (maximum - minimum) / spacing <= most_steps;
}

// Mean of every point's distance to its nearest later point, over all n
// points (the last has none and adds nothing).
double average_minimum_distance(const TParticles& points) {
  Zardoz_Show_Line("Computing average minimum distance between control points ...");
  const std::int32_t n = points.Population;
  const std::vector<double> distances = Minimum_Distances_To_Later_Points(
      points.X3.Dat.data(), points.Y3.Dat.data(), static_cast<std::size_t>(n), nullptr, nullptr);
  double sum = 0;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    sum += distances[static_cast<std::size_t>(i)];
    Zardoz_Progress(i, n);
  }
  return sum / n;
}

int node_count(double minimum, double maximum, double spacing) {
  if (minimum == Failed_Conversion_Value || maximum == Failed_Conversion_Value ||
      spacing == Failed_Conversion_Value || spacing == 0)
    return 0;
  return Nodes_From_Spacing(minimum, maximum, spacing);
}

}  // namespace

void Set_Grid_Size_Dialog(TGrid_Size_Dialog dialog) { installed_dialog_grid_dimensions = dialog; }

bool Confirm_Grid_Size(TGrid_Size_Texts& texts) {
  return !installed_dialog_grid_dimensions || installed_dialog_grid_dimensions(texts);
}

TGrid_Size_Nodes Grid_Size_Node_Texts(const TGrid_Size_Texts& t) {
  const auto value = [](const std::string& text) { return Text_To_Real_Def(text, Failed_Conversion_Value); };
  const int x_nodes = node_count(value(t.Xmin), value(t.Xmax), value(t.Xspacing));
  const int y_nodes = node_count(value(t.Ymin), value(t.Ymax), value(t.Yspacing));
  return {Integer_To_Grouped_Text(x_nodes), Integer_To_Grouped_Text(y_nodes),
          Integer_To_Grouped_Text(static_cast<long long>(x_nodes) * y_nodes)};
}

bool Determine_Grid_Dimensions(const TGrid_Size_Options& Size, const TParticles& Points, double& X_Min, double& X_Max,
                               double& Y_Min, double& Y_Max) {
  const double scaler = Size.Ave_Min_Distance_Scaler;
  const int density = Size.Node_Density;
  const bool confirm = Size.Confirm_Dimensions;
  const int method = Size.Dimensioning_Method;
  const bool hardwire = Size.Hardwire_Dimensions;
  // A refused run leaves the last grid's dimensions as they were.
  const blok_type before = Grid_Dimensions;

  if (hardwire) {
    const TModeling_Project_Dimensions project = Modeling_Services().Project_Dimensions();
    Grid_Dimensions = {project.X_Min, project.X_Max, project.x_spacing, project.x_nodes,
                       project.Y_Min, project.Y_Max, project.y_spacing, project.y_nodes};
  } else {
    double sx = 0, sy = 0;
    if (method == 2 || method == 3) {
      if (method == 3) {
        X_Min = Grid_Dimensions.x_min, X_Max = Grid_Dimensions.x_max;
        Y_Min = Grid_Dimensions.y_min, Y_Max = Grid_Dimensions.y_max;
      }
      sx = (X_Max - X_Min) / (density - 1);
      sy = (Y_Max - Y_Min) / (density - 1);
    } else {
      // With no points the mean distance is 0 / 0: say what is missing
      // rather than report a spacing that is not a number.
      if (Points.Population <= 0) {
        Zardoz_Error("There are no data points to derive the grid spacing from: check the data and the filters.");
        return false;
      }
      sx = sy = average_minimum_distance(Points) * scaler;
    }
    const double spacing = std::max(sx, sy);
    // A spacing that is not positive would step towards the maximum forever.
    if (!(spacing > 0) || !std::isfinite(spacing) || (X_Max - X_Min) / spacing > most_steps ||
        (Y_Max - Y_Min) / spacing > most_steps) {
      Zardoz_Error("Unable to determine the grid spacing (" + Real_To_US_Text(6, spacing) +
                   "): check the node density and the average minimum distance scaler.");
      return false;
    }
    Grid_Dimensions.x_min = X_Min;
    Grid_Dimensions.x_max = stepped_maximum(X_Min, X_Max, spacing);
    Grid_Dimensions.x_spacing = spacing;
    Grid_Dimensions.y_min = Y_Min;
    Grid_Dimensions.y_max = stepped_maximum(Y_Min, Y_Max, spacing);
    Grid_Dimensions.y_spacing = spacing;
  }
  if (confirm) {
    Zardoz_Close();
    TGrid_Size_Texts texts{Real_To_Text(6, Grid_Dimensions.x_min), Real_To_Text(6, Grid_Dimensions.x_spacing),
                           Real_To_Text(6, Grid_Dimensions.x_max), Real_To_Text(6, Grid_Dimensions.y_min),
                           Real_To_Text(6, Grid_Dimensions.y_spacing), Real_To_Text(6, Grid_Dimensions.y_max)};
    if (installed_dialog_grid_dimensions) {
      if (!installed_dialog_grid_dimensions(texts)) return false;
      const auto value = [](const std::string& text) { return Text_To_Real_Def(text, Failed_Conversion_Value); };
      Grid_Dimensions.x_min = value(texts.Xmin), Grid_Dimensions.x_spacing = value(texts.Xspacing);
      Grid_Dimensions.x_max = value(texts.Xmax), Grid_Dimensions.y_min = value(texts.Ymin);
      Grid_Dimensions.y_spacing = value(texts.Yspacing), Grid_Dimensions.y_max = value(texts.Ymax);
    }
  }
  // Project dimensions and typed values are taken as they are, so they are
  // checked here: a zero spacing over an extent would silently collapse the
  // grid to one row of nodes, a text that is no number to countless ones.
  const blok_type& g = Grid_Dimensions;
  if (!usable_axis(g.x_min, g.x_max, g.x_spacing) || !usable_axis(g.y_min, g.y_max, g.y_spacing)) {
    Zardoz_Error("The grid dimensions are not usable: X " + Real_To_US_Text(6, g.x_min) + " to " +
                 Real_To_US_Text(6, g.x_max) + " by " + Real_To_US_Text(6, g.x_spacing) + ", Y " +
                 Real_To_US_Text(6, g.y_min) + " to " + Real_To_US_Text(6, g.y_max) + " by " +
                 Real_To_US_Text(6, g.y_spacing) +
                 ". Each maximum must not be below its minimum, and each spacing must be positive and leave at most " +
                 Real_To_US_Text(0, most_steps) + " nodes along its axis.");
    Grid_Dimensions = before;
    return false;
  }
  Grid_Dimensions.x_nodes = Nodes_From_Spacing(Grid_Dimensions.x_min, Grid_Dimensions.x_max, Grid_Dimensions.x_spacing);
  Grid_Dimensions.y_nodes = Nodes_From_Spacing(Grid_Dimensions.y_min, Grid_Dimensions.y_max, Grid_Dimensions.y_spacing);
  X_Min = Grid_Dimensions.x_min, X_Max = Grid_Dimensions.x_max;
  Y_Min = Grid_Dimensions.y_min, Y_Max = Grid_Dimensions.y_max;
  return true;
}

bool Grid_Dimensions_From_Particles(const TGrid_Size_Options& Size, const TParticles& Points) {
  double x_min = Points.X3.Min, x_max = Points.X3.Max, y_min = Points.Y3.Min, y_max = Points.Y3.Max;
  return Determine_Grid_Dimensions(Size, Points, x_min, x_max, y_min, y_max);
}

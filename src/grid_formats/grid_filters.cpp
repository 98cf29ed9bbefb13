/*
 * Clips one grid by another, node by node, and saves the result under a third name; density
 * conversion is handed whole to Grid_Density_Conversion. The alignment test has to come before the
 * filter, which pairs nodes by index alone and never looks at coordinates.
 */
#include "grid_formats/grid_filters.h"

#include <cmath>

#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"

namespace {

// The null a node of A takes where B has none: just above -1E27, and still
// null by the threshold every reader applies.
constexpr double limit_null = -9.99999E26;

// The tolerance grows with the scale but never drops below 1E-9; a scale of 999 gives 1E-6.
bool same_place(double a, double b, double scale) { return std::fabs(a - b) <= 1E-9 * (std::fabs(scale) + 1); }

}  // namespace

bool Limit_Grids_Aligned(const TGrd& a, const TGrd& b) {
  // Origins are held to a tolerance from A's whole extent, spacings to one from the spacing
  // itself.
  const double span = std::fabs(a.x_spacing) * a.X_Nodes + std::fabs(a.y_spacing) * a.Y_Nodes;
  return same_place(a.X_Min, b.X_Min, span) && same_place(a.Y_Min, b.Y_Min, span) &&
         same_place(a.x_spacing, b.x_spacing, a.x_spacing) && same_place(a.y_spacing, b.y_spacing, a.y_spacing);
}

std::int64_t Limit_Filter_Grid(TGrd& a, const TGrd& b, const TGridLimitFilterOptions& options) {
  std::int64_t truncated = 0;
  const std::int32_t type = options.truncation_type;
  const double null_value = No_Data_Value;
  a.Reset_Range();
  for (std::int32_t x = 0; x < a.X_Nodes; ++x) {
    double* column = a.data[x];
    // A column beyond B gets no pointer and zero rows, so the row test below keeps limit from
    // being dereferenced.
    const double* limit = x < b.X_Nodes ? b.data[x] : nullptr;
    const std::int32_t rows_of_b = limit ? b.Y_Nodes : 0;
    for (std::int32_t y = 0; y < a.Y_Nodes; ++y) {
      double& v = column[y];
      if (Is_No_Data(v)) continue;
      const double w = y < rows_of_b ? limit[y] : null_value;
      if (Is_No_Data(w)) {
        v = limit_null;
        continue;
      }
      if (options.low_pass ? v > w : v < w) {
        // Counted even when the type matches no branch and the node keeps its value; nodes nulled
        // under a null of B are not counted.
        ++truncated;
        if (type == 1)
          v = w;
        else if (type == 2)
          v = null_value;
        else if (type == 3)
          v = options.user_defined_z_value;
      }
      a.Save_Node(x, y, v);
    }
  }
  return truncated;
}

bool grid_limit_filter_object::process() {
  Zardoz_Show_Line("Performing grid filtering ...");
  nodes_truncated = 0;
  TGrd a, b;
  std::string name_a = grid_a_name, name_b = grid_b_name;
  if (!a.Load(name_a, "") || !b.Load(name_b, "")) return false;
  if (!Limit_Grids_Aligned(a, b)) {
    Zardoz_Error("Grid " + grid_b_name + " does not place its nodes where grid " + grid_a_name +
                     " does (another origin or spacing): the two grids cannot be compared node by node.",
                 0);
    return false;
  }
  // A changes only in memory here, and the count stays set even when the save fails.
  nodes_truncated = Limit_Filter_Grid(a, b, options);
  return a.Save(grid_c_name);
}

bool grid_density_object::process() { return Grid_Density_Conversion(input_file, output_file, conversion_factor); }

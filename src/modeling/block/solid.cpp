#include "modeling/block/solid.h"

#include <cmath>

#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/modeling_services.h"

namespace {

bool is_null(float value) { return Is_No_Data(value); }

}  // namespace

std::int32_t TSolid::nearest_index(double ratio) {
  // nearbyint rounds halves to the even neighbour in the default mode.
  const double rounded = std::nearbyint(ratio);
  if (!(rounded > -2147483648.0)) return INT32_MIN;
  if (rounded > 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(rounded);
}

std::unique_ptr<TSolid> TSolid::Create() {
  auto solid = std::make_unique<TSolid>();
  solid->Take_Project_Projection();
  return solid;
}

void TSolid::Take_Project_Projection() {
  const TModeling_Project_Units project = Modeling_Services().Project_Units();
  units = project.Out_XY_Units;
  LCS_Lon = project.LCS_Origin.x;
  LCS_Lat = project.LCS_Origin.y;
  SPC_Zone = project.SPC_Zone;
  UTM_Datum = project.UTM_Datum;
  UTM_Zone = project.UTM_Zone;
}

void TSolid::Initialize(float default_value) {
  Zardoz_Show_Line("Initializing solid model ...");
  if (!std::isfinite(default_value)) default_value = -1E27f;
  model.Resize(X_Nodes, Y_Nodes, Z_Nodes, default_value);
}

void TSolid::Save_Node(std::int32_t x, std::int32_t y, std::int32_t z, float g) {
  if (!Inside(x, y, z)) return;
  model[x][y][z] = std::isfinite(g) ? g : -1E27f;
}

void TSolid::get_g_range(double& minimum, double& maximum) const {
  Zardoz_Show_Line("Scanning solid model to determine g-range ...");
  Init_Min_Max(minimum, maximum);
  const float* values = model.Data();
  for (std::size_t k = 0; k < model.Size(); ++k) Update_Min_Max(minimum, maximum, values[k]);
}

void TSolid::replace_null_values(double replacement) {
  float* values = model.Data();
  for (std::size_t k = 0; k < model.Size(); ++k)
    if (Is_No_Data(values[k])) values[k] = static_cast<float>(replacement);
}

bool TSolid::AllValuesEqual() const {
  if (model.Empty()) return true;
  const float* values = model.Data();
  for (std::size_t k = 1; k < model.Size(); ++k)
    if (values[k] != values[0]) return false;
  return true;
}

bool TSolid::Center_Of_Mass(double& x, double& y, double& z) const {
  if (model.Empty()) return false;
  double weight = 0, moment_x = 0, moment_y = 0, moment_z = 0;
  for (std::int32_t i = 0; i < model.X_Nodes(); ++i)
    for (std::int32_t j = 0; j < model.Y_Nodes(); ++j) {
      const float* column = model[i][j];
      for (std::int32_t k = 0; k < model.Z_Nodes(); ++k) {
        const double w = column[k];
        if (is_null(column[k])) continue;
        weight += w;
        moment_x += w * X_Global(i);
        moment_y += w * Y_Global(j);
        moment_z += w * Z_Global(k);
      }
    }
  if (std::fabs(weight) <= 1E-7) return false;
  x = moment_x / weight;
  y = moment_y / weight;
  z = moment_z / weight;
  return true;
}

void TSolid::extract_slice(TGrd& grid, std::int32_t slice_orientation, std::int32_t slice_number) const {
  if (slice_orientation < 1 || slice_orientation > 3) return;
  const bool level = slice_orientation == 1;
  const bool west_east = slice_orientation == 2;
  grid.X_Min = level || west_east ? x_min : y_min;
  grid.x_spacing = level || west_east ? x_spacing : y_spacing;
  grid.X_Nodes = level || west_east ? X_Nodes : Y_Nodes;
  grid.Y_Min = level ? y_min : z_min;
  grid.y_spacing = level ? y_spacing : z_spacing;
  grid.Y_Nodes = level ? Y_Nodes : Z_Nodes;
  grid.X_Max = grid.X_Min + (grid.X_Nodes - 1) * grid.x_spacing;
  grid.Y_Max = grid.Y_Min + (grid.Y_Nodes - 1) * grid.y_spacing;
  grid.Reset_Range();
  grid.Initialize(0);
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i)
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      const float value = level       ? node(i, j, slice_number)
                          : west_east ? node(i, slice_number, j)
                                      : node(slice_number, i, j);
      grid.Save_Node(i, j, value);
    }
  Zardoz_Close();
}

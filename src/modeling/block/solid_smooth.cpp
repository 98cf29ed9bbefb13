#include "modeling/block/solid_smooth.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "core/angles.h"
#include "core/file_utilities.h"
#include "core/ranges.h"
#include "core/space_geometry.h"
#include "core/zardoz.h"
#include "modeling/block/layer_loops.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/slope_aspect.h"

namespace {

bool is_null_solid_smooth(double v) { return std::isnan(v) || Is_No_Data(v); }

// Read without touching the grid's running range, so levels may read it at once.
double grid_node(const TGrd* grid, std::int32_t x, std::int32_t y) {
  if (x < 0 || x >= grid->X_Nodes || y < 0 || y >= grid->Y_Nodes) return No_Data_Value;
  return grid->data[x][y];
}

std::int32_t clamp_index(std::int32_t index, std::int32_t count) {
  return index < 0 ? 0 : index >= count ? count - 1 : index;
}

std::mutex range_mutex;

}  // namespace

double Most_Frequent_Value(const double* values, std::size_t count, bool High_Value_Bias) {
  struct TGroup {
    double g;
    std::int32_t population;
  };
  thread_local std::vector<TGroup> groups;
  groups.clear();
  for (std::size_t k = 0; k < count; ++k) {
    bool matched = false;
    for (TGroup& group : groups)
      if (std::fabs(group.g - values[k]) <= 1E-7) {
        ++group.population;
        matched = true;
      }
    if (!matched) groups.push_back({values[k], 1});
  }
  std::int32_t largest = 0;
  for (const TGroup& group : groups) largest = std::max(largest, group.population);
  double chosen = 0;
  bool first = true;
  for (const TGroup& group : groups) {
    if (group.population != largest) continue;
    if (first || (High_Value_Bias ? group.g > chosen : group.g < chosen)) chosen = group.g;
    first = false;
  }
  return chosen;
}

TSolid_Smooth::TSolid_Smooth() = default;
TSolid_Smooth::~TSolid_Smooth() = default;

bool TSolid_Smooth::load_warp_grids() {
  const auto load = [](std::unique_ptr<TGrd>& grid, const std::string& name, const char* what) {
    grid = std::make_unique<TGrd>();
    std::string file = name;
    if (grid->Load(file, "")) return true;
    Zardoz_Error(std::string("Unabled to load ") + what + " grid (" + name + ")");
    grid.reset();
    return false;
  };
  if (!load(Surface_Grid, Surface_Grid_Name, "surface")) return false;
  if (!load(Warping_Grid, Warping_Grid_Name, "warping")) return false;
  TSlope_And_Aspect tool;
  tool.source_name = Warping_Grid_Name;
  tool.normalize = false;
  tool.slope_units = 1;
  tool.save_slope = true;
  tool.slope_name = Get_Temp_Folder() + "Solid_Smoothing_Filter_Slope_Grid.OvGrd";
  tool.save_aspect = true;
  tool.aspect_name = Get_Temp_Folder() + "Solid_Smoothing_Filter_Aspect_Grid.OvGrd";
  tool.save_deriv = false;
  if (!tool.Process()) return false;
  if (!load(Slope_Grid, tool.slope_name, "slope")) return false;
  return load(Aspect_Grid, tool.aspect_name, "aspect");
}

bool TSolid_Smooth::Process_Model() {
  if (Warp && !load_warp_grids()) {
    Surface_Grid.reset();
    Warping_Grid.reset();
    Slope_Grid.reset();
    return false;
  }
  Smooth_Min -= 1E-8;
  Smooth_Max += 1E-8;
  if (Automatic_Dimensions) {
    Filter_Radius = 2 * Solid->x_spacing;
    Filter_Height = 2 * Solid->z_spacing;
  }
  Half_Height = Filter_Height * 0.5;
  G_Min = 1E27;
  G_Max = -1E27;
  Temp_Solid = std::make_unique<TSolid>(*Solid);
  Temp_Solid->ghost.Clear();
  bool result = false;
  for (std::int32_t pass = 1; pass <= smoothing_passes; ++pass) {
    Zardoz_Show_Line("Pass #" + std::to_string(pass) + "...");
    Temp_Solid->model = Solid->model;
    result = Run_Layers(Parallel_Layers_Selected(), 0, Solid->Z_Nodes - 1, Solid->Z_Nodes,
                        [this](std::int32_t k) { Smooth_Level(k); });
    Solid->model = Temp_Solid->model;
  }
  Surface_Grid.reset();
  Warping_Grid.reset();
  Slope_Grid.reset();
  Aspect_Grid.reset();
  Temp_Solid.reset();
  return result;
}

void TSolid_Smooth::widen_range(double low, double high) {
  std::lock_guard lock(range_mutex);
  G_Min = std::min(G_Min, low);
  G_Max = std::max(G_Max, high);
}

void TSolid_Smooth::Smooth_Level(std::int32_t k) {
  const TSolid& s = *Solid;
  TSolid& out = *Temp_Solid;
  const double z = s.z_min + k * s.z_spacing;
  const double R = Filter_Radius;
  thread_local std::vector<double> kept;
  double low = 1E27, high = -1E27;
  for (std::int32_t y = 0; y < s.Y_Nodes; ++y)
    for (std::int32_t x = 0; x < s.X_Nodes; ++x) {
      const double X = s.X_Global(x), Y = s.Y_Global(y);
      double v = s.model[x][y][k];
      if (is_null_solid_smooth(v)) v = -1E27;
      const auto write = [&](double value) {
        out.Save_Node(x, y, k, static_cast<float>(value));
        if (!is_null_solid_smooth(value)) {
          low = std::min(low, value);
          high = std::max(high, value);
        }
      };
      const bool protected_value = !Smooth_All && Smooth_Min <= v && v <= Smooth_Max;
      if ((Surface_Grid && is_null_solid_smooth(grid_node(Surface_Grid.get(), x, y))) ||
          (Warping_Grid && is_null_solid_smooth(grid_node(Warping_Grid.get(), x, y))) || (!replace_nulls && is_null_solid_smooth(v)) ||
          protected_value) {
        write(v);
        continue;
      }
      xyz_type A{X, Y, z - Half_Height}, B{X, Y, z + Half_Height};
      std::int32_t x0 = s.x_loc(X - R), x1 = s.x_loc(X + R), y0 = s.y_loc(Y - R), y1 = s.y_loc(Y + R);
      std::int32_t z0 = s.z_loc(z - Half_Height), z1 = s.z_loc(z + Half_Height);
      if (Warp) {
        const double S = grid_node(Surface_Grid.get(), x, y), W = grid_node(Warping_Grid.get(), x, y);
        const double dS = std::fabs(S - z), dW = std::fabs(W - z);
        const double r = dS + dW == 0 ? 0 : dS / std::fabs(dS + dW);
        const double slope = grid_node(Slope_Grid.get(), x, y), aspect = grid_node(Aspect_Grid.get(), x, y);
        if (is_null_solid_smooth(slope) || is_null_solid_smooth(aspect)) {
          write(v);
          continue;
        }
        const double u = -slope * r;
        const xyz_type node{X, Y, z};
        xyz_type C, D;
        Move_XYZ_Along_Direction(node, A, aspect, u - 90, Half_Height);
        Move_XYZ_Along_Direction(node, B, aspect, u + 90, Half_Height);
        Move_XYZ_Along_Direction(A, C, aspect, u, Half_Height);
        Move_XYZ_Along_Direction(B, D, aspect - 180, std::fabs(u), Half_Height);
        x0 = s.x_loc(std::min(A.X, B.X) - R);
        x1 = s.x_loc(std::max(A.X, B.X) + R);
        y0 = s.y_loc(std::min(A.Y, B.Y) - R);
        y1 = s.y_loc(std::max(A.Y, B.Y) + R);
        z0 = s.z_loc(C.Z);
        z1 = s.z_loc(D.Z);
      }
      x0 = clamp_index(x0, s.X_Nodes), x1 = clamp_index(x1, s.X_Nodes);
      y0 = clamp_index(y0, s.Y_Nodes), y1 = clamp_index(y1, s.Y_Nodes);
      z0 = clamp_index(z0, s.Z_Nodes), z1 = clamp_index(z1, s.Z_Nodes);
      std::int32_t n = 0;
      double sum = 0;
      kept.clear();
      for (std::int32_t i = x0; i <= x1; ++i)
        for (std::int32_t j = y0; j <= y1; ++j)
          for (std::int32_t l = z0; l <= z1; ++l) {
            const double h = s.model[i][j][l];
            if (is_null_solid_smooth(h)) continue;
            if (!Smooth_All && Smooth_Min <= h && h <= Smooth_Max) continue;
            if (!Point_Within_Tube(A, B, xyz_type{s.X_Global(i), s.Y_Global(j), s.Z_Global(l)}, R)) continue;
            ++n;
            sum += h;
            if (Smoothing_Method == 2) kept.push_back(h);
          }
      if (n > 0) {
        if (Smoothing_Method == 1)
          v = sum / n;
        else if (Smoothing_Method == 2)
          v = Most_Frequent_Value(kept.data(), kept.size(), High_Value_Bias);
      }
      write(v);
    }
  widen_range(low, high);
}

bool Smooth_Solid_Model(TSolid& Solid, const TSolid_Smooth_Options& o) {
  return Smooth_Solid_Model(Solid, o.warp, o.automatic_dimensions, o.radius, o.height, o.surface_grid, o.warping_grid,
                            o.iterations, o.replace_nulls, o.method, o.high_value_bias, o.smooth_all, o.smooth_min,
                            o.smooth_max);
}

bool Smooth_Solid_Model(TSolid& Solid, bool Warp, bool Automatic_Dimensions, double Filter_Radius, double Filter_Height,
                        const std::string& Surface_Grid_Name, const std::string& Warping_Grid_Name,
                        std::int32_t smoothing_passes, bool replace_nulls, std::int32_t Smoothing_Method,
                        bool High_Value_Bias, bool Smooth_All, double Smooth_Min, double Smooth_Max) {
  TSolid_Smooth smoother;
  smoother.Solid = &Solid;
  smoother.Warp = Warp;
  smoother.Automatic_Dimensions = Automatic_Dimensions;
  smoother.Filter_Radius = Filter_Radius;
  smoother.Filter_Height = Filter_Height;
  smoother.Surface_Grid_Name = Surface_Grid_Name;
  smoother.Warping_Grid_Name = Warping_Grid_Name;
  smoother.smoothing_passes = smoothing_passes;
  smoother.replace_nulls = replace_nulls;
  smoother.Smoothing_Method = Smoothing_Method;
  smoother.High_Value_Bias = High_Value_Bias;
  smoother.Smooth_All = Smooth_All;
  smoother.Smooth_Min = Smooth_Min;
  smoother.Smooth_Max = Smooth_Max;
  return smoother.Process_Model();
}

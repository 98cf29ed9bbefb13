#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TGrd;
class TSolid;

// Three-dimensional smoothing of a block model: each node becomes the
// average, or the most frequent value, of the nodes inside a cylinder around
// it (radius Filter_Radius, height Filter_Height), upright or, with Warp,
// tilted to follow the dip of a warping surface, in one or more passes. A
// pass reads the model and writes a copy, so its levels can run in any order
// or in parallel with the same result.
class TSolid_Smooth {
 public:
  std::unique_ptr<TSolid> Temp_Solid;
  std::unique_ptr<TGrd> Surface_Grid;
  std::unique_ptr<TGrd> Warping_Grid;
  double Half_Height = 0;
  double G_Min = 1E27, G_Max = -1E27;
  std::unique_ptr<TGrd> Slope_Grid;
  std::unique_ptr<TGrd> Aspect_Grid;
  TSolid* Solid = nullptr;  // smoothed in place; not owned
  bool Automatic_Dimensions = false;
  bool Warp = false;
  double Filter_Radius = 0;
  double Filter_Height = 0;
  bool replace_nulls = false;
  std::int32_t Smoothing_Method = 1;  // 1 averaging, 2 classification, else unchanged
  bool High_Value_Bias = false;
  bool Smooth_All = true;
  double Smooth_Min = 0, Smooth_Max = 0;
  std::string Surface_Grid_Name, Warping_Grid_Name;
  std::int32_t smoothing_passes = 1;

  TSolid_Smooth();
  ~TSolid_Smooth();
  // The result of the last pass's level loop; false for no pass or when a
  // grid of warped smoothing cannot be had.
  bool Process_Model();
  // Smooths level k of Solid into Temp_Solid.
  void Smooth_Level(std::int32_t k);

 private:
  bool load_warp_grids();
  void widen_range(double low, double high);
};

// The SOLID_SMOOTH options of a smoothing run, as the commands read them.
struct TSolid_Smooth_Options {
  bool warp = false;
  bool automatic_dimensions = false;
  double radius = 0, height = 0;
  std::string surface_grid, warping_grid;
  std::int32_t iterations = 0;
  bool replace_nulls = false;
  std::int32_t method = 0;
  bool high_value_bias = false;
  bool smooth_all = false;
  double smooth_min = 0, smooth_max = 0;
};

bool Smooth_Solid_Model(TSolid& Solid, const TSolid_Smooth_Options& Options);
bool Smooth_Solid_Model(TSolid& Solid, bool Warp, bool Automatic_Dimensions, double Filter_Radius, double Filter_Height,
                        const std::string& Surface_Grid_Name, const std::string& Warping_Grid_Name,
                        std::int32_t smoothing_passes, bool replace_nulls, std::int32_t Smoothing_Method,
                        bool High_Value_Bias, bool Smooth_All, double Smooth_Min, double Smooth_Max);

// The most frequent value: values within 1E-7 of a group count for it (a
// value may count for several groups); of equally frequent groups the highest
// with High_Value_Bias, else the lowest. Values must not be empty.
double Most_Frequent_Value(const double* values, std::size_t count, bool High_Value_Bias);

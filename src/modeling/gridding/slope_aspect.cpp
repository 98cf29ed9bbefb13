#include "modeling/gridding/slope_aspect.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/angles.h"
#include "core/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/plane_orientation.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"

namespace {

// The slope and aspect of every node, x outer and y inner, written to a new
// work file of doubles (slope, aspect) and read back.
std::vector<double> derivative_pass(const TGrd& grid) {
  const std::string work = Make_Temp_File_Name("SLP");
  {
    std::ofstream out(work, std::ios::binary | std::ios::trunc);
    if (!out) throw EOvError("Unable to create " + work);
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
        const std::int32_t x1 = x + 1 < grid.X_Nodes ? x + 1 : x - 1;
        const std::int32_t y2 = y + 1 < grid.Y_Nodes ? y + 1 : y - 1;
        double values[2] = {0, 0};  // slope, aspect
        if (x1 >= 0 && y2 >= 0)
          Three_Point_Dip_Direction({grid.X_Global(x), grid.Y_Global(y), grid.data[x][y]},
                                    {grid.X_Global(x1), grid.Y_Global(y), grid.data[x1][y]},
                                    {grid.X_Global(x), grid.Y_Global(y2), grid.data[x][y2]}, values[0], values[1]);
        out.write(reinterpret_cast<const char*>(values), sizeof values);
      }
      Zardoz_Progress(x + 1, grid.X_Nodes);
    }
    if (!out) throw EOvError("Unable to write " + work);
  }
  std::vector<double> values(static_cast<std::size_t>(grid.X_Nodes) * grid.Y_Nodes * 2);
  {
    std::ifstream in(work, std::ios::binary);
    in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(double)));
    if (!in) throw EOvError("Unable to read " + work);
  }
  std::error_code error;
  std::filesystem::remove(work, error);
  return values;
}

}  // namespace

bool TSlope_And_Aspect::Process() {
  if (normalize) {
    double low = normalize_z_min, high = normalize_z_max;
    bool go = true;
    if (auto_normalize) {
      TGrd probe;
      std::string name = source_name;
      go = probe.Load(name, "");
      if (go) {
        low = 0;
        high = std::hypot(probe.X_Max - probe.X_Min, probe.Y_Max - probe.Y_Min);
      }
    }
    if (go) {
      const std::string rescaled = Make_Temp_File_Name("GrdNrm");
      TGrd grid;
      if (::normalize(grid, source_name, rescaled, low, high)) source_name = rescaled;
    }
  }
  TGrd grid;
  std::string name = source_name;
  if (!grid.Load(name, "")) return false;
  Zardoz_Show_Line("Computing first derivative...");
  const std::vector<double> first = derivative_pass(grid);
  auto slope_at = [&](const std::vector<double>& v, std::int32_t x, std::int32_t y) {
    return v[(static_cast<std::size_t>(x) * grid.Y_Nodes + y) * 2];
  };
  auto aspect_at = [&](const std::vector<double>& v, std::int32_t x, std::int32_t y) {
    return v[(static_cast<std::size_t>(x) * grid.Y_Nodes + y) * 2 + 1];
  };
  Zardoz_Show_Line("Computing slope...");
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      double slope = slope_at(first, x, y);
      const double aspect = aspect_at(first, x, y);
      if (!Is_No_Data(slope) && !Is_No_Data(aspect)) {
        if (slope_units == 2) slope /= 0.9;
        if (slope_units == 3) slope *= Radians_Per_Degree;
      }
      grid.Save_Node(x, y, slope);
    }
  if (save_slope) grid.Save(slope_name);
  if (save_aspect || save_deriv) {
    Zardoz_Show_Line("Computing aspect...");
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) grid.Save_Node(x, y, aspect_at(first, x, y));
    if (save_aspect) grid.Save(aspect_name);
  }
  if (save_deriv) {
    Zardoz_Show_Line("Initializing 2nd-derivative model...");
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) grid.Save_Node(x, y, slope_at(first, x, y));
    Zardoz_Show_Line("Computing second-derivative grid");
    const std::vector<double> second = derivative_pass(grid);
    for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
      for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
        const double s2 = slope_at(second, x, y), a2 = aspect_at(second, x, y);
        grid.Save_Node(x, y, !Is_No_Data(s2) && !Is_No_Data(a2) ? s2 / 90 : s2);
      }
    grid.Save(deriv_name);
  }
  return true;
}

#include "modeling/gridding/slope_aspect.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/angles.h"
#include "core/file_utilities.h"
#include "core/plane_orientation.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_file_operations.h"

namespace {

// The slope and aspect of every node (x outer, y inner) from the plane
// through the node and its +X and +Y neighbours (-X on the last column, -Y on
// the last row). Kept in memory: the pass is read back at once, and a work
// file would only cost a write and a read of the same values. A plane that
// takes in a null node is no plane of the surface: the node is null. False
// when the user stops the run.
bool derivative_pass(const TGrd& grid, std::vector<double>& slope, std::vector<double>& aspect) {
  const std::size_t count = static_cast<std::size_t>(grid.X_Nodes) * static_cast<std::size_t>(grid.Y_Nodes);
  slope.assign(count, No_Data_Value);
  aspect.assign(count, No_Data_Value);
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y) {
      const std::int32_t x1 = x + 1 < grid.X_Nodes ? x + 1 : x - 1;
      const std::int32_t y2 = y + 1 < grid.Y_Nodes ? y + 1 : y - 1;
      if (x1 < 0 || y2 < 0) continue;  // a single row or column holds no plane
      const double z0 = grid.data[x][y], z1 = grid.data[x1][y], z2 = grid.data[x][y2];
      if (Is_No_Data(z0) || Is_No_Data(z1) || Is_No_Data(z2)) continue;
      const std::size_t k = static_cast<std::size_t>(x) * grid.Y_Nodes + y;
      Three_Point_Dip_Direction({grid.X_Global(x), grid.Y_Global(y), z0}, {grid.X_Global(x1), grid.Y_Global(y), z1},
                                {grid.X_Global(x), grid.Y_Global(y2), z2}, slope[k], aspect[k]);
    }
    Zardoz_Progress(x + 1, grid.X_Nodes);
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

void fill(TGrd& grid, const std::vector<double>& values) {
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < grid.Y_Nodes; ++y)
      grid.Save_Node(x, y, values[static_cast<std::size_t>(x) * grid.Y_Nodes + y]);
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
  // Every grid is worked out before any is written, so that a run stopped
  // on the way leaves no file behind.
  Zardoz_Show_Line("Computing first derivative...");
  std::vector<double> slope, aspect;
  if (!derivative_pass(grid, slope, aspect)) return false;
  std::vector<double> deriv;
  if (save_deriv) {
    Zardoz_Show_Line("Initializing 2nd-derivative model...");
    fill(grid, slope);
    Zardoz_Show_Line("Computing second-derivative grid");
    std::vector<double> deriv_aspect;
    if (!derivative_pass(grid, deriv, deriv_aspect)) return false;
    for (std::size_t k = 0; k < deriv.size(); ++k)
      if (!Is_No_Data(deriv[k]) && !Is_No_Data(deriv_aspect[k])) deriv[k] /= 90;
  }
  Zardoz_Show_Line("Computing slope...");
  for (std::size_t k = 0; k < slope.size(); ++k) {
    if (Is_No_Data(slope[k]) || Is_No_Data(aspect[k])) continue;
    if (slope_units == 2) slope[k] /= 0.9;
    if (slope_units == 3) slope[k] *= Radians_Per_Degree;
  }
  // A grid that cannot be written takes the others of this run with it.
  std::vector<std::string> written;
  const auto save = [&](const std::vector<double>& values, const std::string& file) {
    fill(grid, values);
    if (grid.Save(file)) {
      written.push_back(file);
      return true;
    }
    for (const std::string& done : written) {
      std::error_code error;
      std::filesystem::remove(done, error);
    }
    return false;
  };
  if (save_slope && !save(slope, slope_name)) return false;
  if (save_aspect) {
    Zardoz_Show_Line("Computing aspect...");
    if (!save(aspect, aspect_name)) return false;
  }
  if (save_deriv && !save(deriv, deriv_name)) return false;
  return true;
}

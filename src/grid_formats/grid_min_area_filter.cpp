#include "grid_formats/grid_min_area_filter.h"

#include <cmath>
#include <vector>

#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "modeling/grid/grd.h"

std::int64_t Min_Area_Filter_Grid(TGrd& grid, double minimum_value, double minimum_area) {
  const std::int32_t nx = grid.X_Nodes, ny = grid.Y_Nodes;
  if (nx < 1 || ny < 1) return 0;
  const double cell_area = std::fabs(grid.x_spacing * grid.y_spacing);
  const auto index = [ny](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x) * ny + y; };
  // 0: not yet reached; 1: reached, in a patch being measured or kept.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0);
  std::vector<std::size_t> patch, stack;
  std::int64_t removed = 0;
  const auto strong = [&grid, minimum_value](std::int32_t x, std::int32_t y) {
    const double v = grid.data[x][y];
    return !Is_No_Data(v) && v >= minimum_value;
  };
  for (std::int32_t x = 0; x < nx; ++x) {
    Zardoz_Check_Cancel();
    Zardoz_Progress(x, nx);
    for (std::int32_t y = 0; y < ny; ++y) {
      if (seen[index(x, y)]) continue;
      const double v = grid.data[x][y];
      if (Is_No_Data(v)) continue;
      if (v < minimum_value) {
        grid.data[x][y] = 0;
        continue;
      }
      // Gather the patch, then measure it.
      patch.clear();
      stack.assign(1, index(x, y));
      seen[index(x, y)] = 1;
      while (!stack.empty()) {
        const std::size_t k = stack.back();
        stack.pop_back();
        patch.push_back(k);
        const auto px = static_cast<std::int32_t>(k / static_cast<std::size_t>(ny));
        const auto py = static_cast<std::int32_t>(k % static_cast<std::size_t>(ny));
        const std::int32_t next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[0] >= nx || n[1] < 0 || n[1] >= ny) continue;
          const std::size_t m = index(n[0], n[1]);
          if (seen[m] || !strong(n[0], n[1])) continue;
          seen[m] = 1;
          stack.push_back(m);
        }
      }
      if (static_cast<double>(patch.size()) * cell_area >= minimum_area) continue;
      ++removed;
      for (const std::size_t k : patch)
        grid.data[static_cast<std::int32_t>(k / static_cast<std::size_t>(ny))]
                 [static_cast<std::int32_t>(k % static_cast<std::size_t>(ny))] = 0;
    }
  }
  // The range is running: nodes set to 0 may have held its ends.
  grid.Reset_Range();
  for (std::int32_t x = 0; x < nx; ++x)
    for (std::int32_t y = 0; y < ny; ++y)
      if (!Is_No_Data(grid.data[x][y])) grid.Save_Node(x, y, grid.data[x][y]);
  return removed;
}

bool grid_min_area_filter_object::Process() {
  Zardoz_Show_Line("Removing small areas ...");
  TGrd grid;
  std::string name = input_grid;
  if (!grid.Load(name, "")) return false;
  patches_removed = Min_Area_Filter_Grid(grid, minimum_value, minimum_area);
  return grid.Save(output_grid);
}

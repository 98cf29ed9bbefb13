#include "tools/surface/grid_stack.h"

#include <filesystem>

#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "modeling/grid/grd.h"

std::int32_t grids_to_stack(s3d_object& scene, pugi::xml_node parent, const TSuperGrid& sheet,
                            const TGrid_Stack_Options& o) {
  double elevation = o.top_elevation;
  std::int32_t drawn = 0;
  s3d_surface_parts parts;
  parts.perimeter = o.perimeter;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    const std::string cell = sheet.Cells(o.grid_column, row);
    if (cell.empty()) continue;
    // Every listed grid has its level, drawn or not, so that the others
    // stand where the list puts them.
    const double level = elevation;
    elevation -= o.spacing;
    const std::string file = (std::filesystem::path(o.project_folder) / cell).string();
    double low = 1E27, high = -1E27;
    if (!std::filesystem::exists(file)) {
      Zardoz_Error(file + " does not exist.");
      continue;
    }
    if (!Read_Grid_File_Z_Range(file, low, high)) {
      TGrd grid;
      std::string name = file;
      if (!grid.Load(name, "")) continue;  // the loader has said why
      const TGrid_Statistics statistics = Compute_Grid_Statistics(grid);
      low = statistics.Minimum;
      high = statistics.Maximum;
    }
    scene.surface(parent, cell, file, true, level, o.colours, 0, 255, low, high, parts, false);
    ++drawn;
  }
  return drawn;
}

// Binary elevation models without a public georeference: the terrain model
// (.vtm: a 64-byte header, then 16-bit heights scaled to 0..60000, column
// after column) and the VistaPro model (16-bit signed elevations, row after
// row from the south, no header).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/zardoz.h"
#include "core/loop_progress.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_values.h"

namespace binary_models_detail {

bool refuse_wide_grid(const TGrd& grid, const char* format) {
  if (grid.X_Nodes <= 32767 && grid.Y_Nodes <= 32767) return false;
  Zardoz_Error(std::string("A ") + format + " holds at most 32,767 columns and rows; this grid has " +
               std::to_string(grid.X_Nodes) + " x " + std::to_string(grid.Y_Nodes) + ".");
  return true;
}

// The height word of a node: its place in the value range, 0 to 60000. A
// null node, or a grid of one value, has no place: 0; nodes beyond the range
// take its nearest end.
std::uint16_t height_word(double z, double z_min, double range) {
  if (Is_No_Data(z) || range <= 0) return 0;
  const double scaled = std::nearbyint((z - z_min) / range * 60000);
  return static_cast<std::uint16_t>(std::clamp(scaled, 0.0, 60000.0));
}

// The low 16 bits of the rounded value; 0 for a null node or a value no
// 64-bit integer holds.
std::int16_t elevation_word(double z) {
  if (Is_No_Data(z)) return 0;
  const double rounded = std::nearbyint(z);
  if (!(std::fabs(rounded) < 9.2E18)) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(rounded) & 0xFFFF));
}

}  // namespace binary_models_detail

namespace bmd = binary_models_detail;

bool Write_Terrain_Model_Grid(const TGrd& grid, const TGridExportOptions& options) {
  if (bmd::refuse_wide_grid(grid, "terrain model")) return false;
  Zardoz_Show_Line("Converting to Vantorel Terrain Model [" + options.output_file + "] ...");
  TGridFileWriter out(options.output_file);
  out.Write_Int16(1);
  out.Write(std::string(6, '\0'));
  for (const double value : {grid.X_Min, grid.Y_Min, grid.x_spacing, grid.y_spacing}) out.Write_Double(value);
  out.Write_Int16(static_cast<std::int16_t>(grid.X_Nodes));
  out.Write_Int16(static_cast<std::int16_t>(grid.Y_Nodes));
  out.Write(std::string(4, '\0'));
  double z_low = 0, z_high = 0;
  Written_Z_Range(grid, z_low, z_high);
  out.Write_Double(z_low);
  out.Write_Double(z_high);
  const double range = std::fabs(z_high - z_low);
  std::string column(static_cast<std::size_t>(grid.Y_Nodes) * 2, '\0');
  for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
    Zardoz_Check_Cancel();
    for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
      const std::uint16_t word = bmd::height_word(grid.data[i][j], z_low, range);
      std::memcpy(column.data() + static_cast<std::size_t>(j) * 2, &word, 2);
    }
    out.Write(column);
    Zardoz_Progress(i, grid.X_Nodes);
  }
  out.Commit();
  return true;
}

bool Write_VistaPro_Grid(const TGrd& grid, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to VistaPro Binary Model [" + options.output_file + "] ...");
  TGridFileWriter out(options.output_file);
  std::string row(static_cast<std::size_t>(grid.X_Nodes) * 2, '\0');
  for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
    Zardoz_Check_Cancel();
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
      const std::int16_t word = bmd::elevation_word(grid.data[i][j]);
      std::memcpy(row.data() + static_cast<std::size_t>(i) * 2, &word, 2);
    }
    out.Write(row);
    Zardoz_Progress(j, grid.Y_Nodes);
  }
  out.Commit();
  return true;
}

#include "grid_formats/grid_export.h"

#include <filesystem>
#include <utility>

#include "core/option_read_record.h"
#include "core/zardoz.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_values.h"

namespace grid_export_detail {

// GXF files keep the grid's nulls as they are: the replacement does not
// apply to them.
constexpr int gxf_command = 273;

}  // namespace grid_export_detail

TGrid_Export::TGrid_Export(std::string file_name, bool null_replace, double null_value, std::int32_t threads)
    : input_file_name(std::move(file_name)), replace_nulls(null_replace), null_replacement(null_value),
      load_threads(threads) {}

bool TGrid_Export::Open_Input_File() {
  if (!std::filesystem::exists(input_file_name)) {
    Zardoz_Error(Missing_Input_File_Text(input_file_name, "grid"));
    return false;
  }
  Zardoz_Show_Line("Loading " + input_file_name + " ...");
  auto loaded = std::make_unique<TGrd>();
  std::string name = input_file_name;
  if (!loaded->Load(name, "", load_threads)) return false;
  if (replace_nulls)
    for (std::int32_t x = 0; x < loaded->X_Nodes; ++x)
      for (std::int32_t y = 0; y < loaded->Y_Nodes; ++y)
        if (loaded->data[x][y] < -Null_Threshold) loaded->Save_Node(x, y, null_replacement);
  grid = std::move(loaded);
  return true;
}

bool TGrid_Export::export_grid_to_shape(const std::string& shape_file, bool elevations) {
  if (!grid) return false;
  TGridExportOptions options;
  options.input_file = input_file_name;
  options.output_file = shape_file;
  options.replace_nulls = replace_nulls;
  options.null_replacement = null_replacement;
  options.shape_elevations = elevations;
  options.threads = load_threads;
  return Write_Point_Shape_Grid(*grid, options);
}

void Written_Z_Range(const TGrd& grid, double& z_low, double& z_high) {
  const bool defined = grid.z_min <= grid.z_max && !Is_No_Data(grid.z_min) && grid.z_max < 9.99999E26;
  z_low = defined ? grid.z_min : 0;
  z_high = defined ? grid.z_max : 0;
}

bool Run_Grid_Export(int command, const TGridExportOptions& options) {
  const TGridFormatDriver* driver = Grid_Writer_For(command);
  if (!driver) {
    Zardoz_Error("Command " + std::to_string(command) + " writes no grid format.");
    return false;
  }
  if (options.output_file.empty()) {
    Zardoz_Error("No output file specified.");
    return false;
  }
  const bool gxf = command == grid_export_detail::gxf_command;
  // A writer that takes the nodes from the grid file as they are read needs
  // no loaded grid: a large grid is then neither decoded into a grid's
  // worth of fresh memory nor turned into rows there. A file that cannot be
  // read so (another layout, damage) is loaded as ever, which says what is
  // wrong with it.
  if (driver->Write_From_File && !gxf) {
    TGrid_File_Columns source;
    if (source.Open(options.input_file)) {
      Zardoz_Show_Line("Loading " + options.input_file + " ...");
      if (driver->Write_From_File(source, options)) return true;
    }
  }
  if (gxf) Zardoz_Show_Line("Opening " + options.input_file);
  TGrid_Export exporter(options.input_file, options.replace_nulls && !gxf, options.null_replacement, options.threads);
  if (!exporter.Open_Input_File()) {
    if (gxf && std::filesystem::exists(options.input_file))
      Zardoz_Error("Unable to load [" + options.input_file + "].");
    return false;
  }
  // A grid without nodes has nothing to write in any format.
  if (exporter.grid->X_Nodes < 1 || exporter.grid->Y_Nodes < 1) {
    Zardoz_Error("The grid " + options.input_file + " has no nodes; nothing was written.");
    return false;
  }
  return driver->Write(*exporter.grid, options);
}

#pragma once

#include <memory>
#include <string>

#include "grid_formats/grid_format_drivers.h"
#include "modeling/grid/grd.h"

// The grid export: one project grid file written in an outside format. The
// input grid is loaded once, its null nodes optionally replaced, and handed
// to the writer of the format.
class TGrid_Export {
 public:
  TGrid_Export(std::string file_name, bool null_replace, double null_value, std::int32_t threads = 1);

  std::unique_ptr<TGrd> grid;
  std::string input_file_name;
  bool replace_nulls = false;
  double null_replacement = 0;
  std::int32_t load_threads = 1;

  // Loads the input grid; false, after its message, when it does not exist
  // or cannot be loaded.
  bool Open_Input_File();
  // Writes the loaded grid's defined nodes as a point shapefile: PointZ with
  // an "Elevation" field when `elevations`, else Point with "Value". False
  // (after the message) when nothing was written.
  bool export_grid_to_shape(const std::string& shape_file, bool elevations);
};

// Runs export command `command` (269 to 284) with the options the command
// layer read. False when nothing was written; the reason has been shown.
bool Run_Grid_Export(int command, const TGridExportOptions& options);

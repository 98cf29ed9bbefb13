#include "grid_formats/grid_import.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "core/format_text.h"
#include "core/option_read_record.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_format_drivers.h"
#include "grid_formats/grid_values.h"

grid_import_object::grid_import_object(TGridImportOptions import_options) : options(std::move(import_options)) {}

bool grid_import_object::import_grid() {
  if (!std::filesystem::exists(options.input_file)) {
    Zardoz_Error(Missing_Input_File_Text(options.input_file, "grid"));
    return false;
  }
  if (options.output_file.empty()) {
    Zardoz_Error("No output file specified.");
    return false;
  }
  const std::string head = Read_File_Head(options.input_file);
  const TGridFormatDriver* driver = Grid_Reader_For(options.input_format, head);
  // An unknown code has no reader: an empty grid written in its place would
  // look like a successful import.
  if (!driver) {
    Zardoz_Error("Unknown grid input format (" + std::to_string(options.input_format) + ").");
    return false;
  }
  if (options.input_format == gifSurfer) Zardoz_Show_Line("Reading Surfer Header: " + options.input_file);
  if (driver->Looks_Like && !driver->Looks_Like(head)) {
    Zardoz_Error(options.input_file + " is not a " + driver->Name + " file.");
    return false;
  }
  grid = std::make_unique<TGrd>();
  first_node = true;
  struct TFreeGrid {
    std::unique_ptr<TGrd>& grid;
    ~TFreeGrid() { grid.reset(); }
  } free_grid{grid};
  // A damaged file has been reported by its reader; what is left to catch
  // here is a failure of the system (a file that cannot be read, a grid
  // larger than memory), told the same way, and nothing is written.
  try {
    if (!driver->Read(*this)) return false;
  } catch (const EZardozAbort&) {
    throw;
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return false;
  }
  // Whatever the reader made, a lattice no command can work on is not
  // saved as if the import had succeeded.
  if (!Check_Lattice()) return false;
  if (node_columns) return grid->Save_Columns(options.output_file, options.threads, node_columns);
  return grid->Save(options.output_file, options.threads);
}

void grid_import_object::save_node(std::int32_t x, std::int32_t y, double z) {
  grid->Save_Node(x, y, z);
  if (Is_No_Data(z) || !std::isfinite(z)) return;
  if (first_node) {
    grid->z_min = grid->z_max = z;
    first_node = false;
  } else if (z > grid->z_max) {
    grid->z_max = z;
  } else if (z < grid->z_min) {
    grid->z_min = z;
  }
}

bool grid_import_object::Confirm_Large_Grid(std::int64_t cells) {
  if (cells <= 500000) return false;
  const std::string text = Format_Text(
      "The imported grid contain over half a million cells (%d)\rand may not be displayable in Orvane.\r\rDo you "
      "want to continue?",
      cells);
  // A script imports what it was asked to: nothing waits for an answer.
  if (Zardoz_Get_Batch_Mode() || !go_on_with_large_grid) {
    Zardoz_Log_Line(Format_Text("The imported grid has %d cells; continuing.", cells));
    return false;
  }
  return !go_on_with_large_grid(text);
}

void grid_import_object::initialize_nodes(double value) { grid->Initialize(value, options.threads); }

bool grid_import_object::Check_Lattice(std::int64_t columns, std::int64_t rows, double x_min, double y_min,
                                       double x_spacing, double y_spacing) {
  std::string fault;
  if (columns < 2 || rows < 2) {
    fault = "it has " + std::to_string(columns) + " x " + std::to_string(rows) + " nodes, and a grid needs 2 x 2 at least";
  } else if (columns > 2147483647 || rows > 2147483647) {
    fault = "it has more nodes than a grid can hold";
  } else if (!std::isfinite(x_min) || !std::isfinite(y_min)) {
    fault = "its origin (" + Round_Trip_Real_Text(x_min) + ", " + Round_Trip_Real_Text(y_min) + ") is not a number";
  } else if (!(std::isfinite(x_spacing) && x_spacing > 0) || !(std::isfinite(y_spacing) && y_spacing > 0)) {
    fault = "its spacings (" + Round_Trip_Real_Text(x_spacing) + " and " + Round_Trip_Real_Text(y_spacing) +
            ") are not both positive";
  } else if (!std::isfinite(x_min + static_cast<double>(columns - 1) * x_spacing) ||
             !std::isfinite(y_min + static_cast<double>(rows - 1) * y_spacing)) {
    fault = "its far edges lie beyond the range of numbers";
  }
  if (fault.empty()) return true;
  Zardoz_Error(options.input_file + " gives no usable grid: " + fault + ". Nothing was imported.");
  return false;
}

bool grid_import_object::Check_Lattice() {
  return Check_Lattice(grid->X_Nodes, grid->Y_Nodes, grid->X_Min, grid->Y_Min, grid->x_spacing, grid->y_spacing);
}

bool grid_import_object::Check_File_Holds(std::int64_t columns, std::int64_t rows, std::uint64_t needed,
                                          std::uint64_t available) {
  if (needed <= available) return true;
  Zardoz_Error(options.input_file + " claims " + std::to_string(columns) + " x " + std::to_string(rows) +
               " nodes, more than the " + std::to_string(available) +
               " bytes after its header can hold: the file is cut short or its header is damaged. Nothing was "
               "imported.");
  return false;
}

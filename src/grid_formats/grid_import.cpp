#include "grid_formats/grid_import.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "core/format_text.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_format_drivers.h"
#include "grid_formats/grid_values.h"

grid_import_object::grid_import_object(TGridImportOptions import_options) : options(std::move(import_options)) {}

bool grid_import_object::import_grid() {
  if (!std::filesystem::exists(options.input_file)) {
    Zardoz_Error("Input file (" + options.input_file + ") does not exist.");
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
  if (!driver->Read(*this)) return false;
  return grid->Save(options.output_file);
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
  if (Zardoz_Get_Batch_Mode()) {
    Zardoz_Log_Line(Format_Text("The imported grid has %d cells; continuing.", cells));
    return false;
  }
  return !Zardoz_Confirm(text);
}

void grid_import_object::initialize_nodes(double value) { grid->Initialize(value); }

// The ESRI ASCII grid: six header lines (ncols, nrows, xllcorner, yllcorner,
// cellsize, nodata_value), then one line per row from the northern row.
// The header gives the lower-left cell's corner: the program's nodes are the
// cells' centres.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "core/errors/ov_error.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"
#include "grid_formats/grid_values.h"

namespace esri_ascii_detail {

// The text after the keyword, trimmed; the keyword is found in any case.
std::string header_value(const std::string& line, const char* keyword, int line_number) {
  std::string lower = line;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t at = lower.find(keyword);
  if (at == std::string::npos)
    throw EConvertError("Line " + std::to_string(line_number) + ", missing " + std::string(keyword));
  std::string_view value(line);
  value.remove_prefix(at + std::char_traits<char>::length(keyword));
  while (!value.empty() && static_cast<unsigned char>(value.front()) <= ' ') value.remove_prefix(1);
  while (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ') value.remove_suffix(1);
  return std::string(value);
}

bool is_separator(char c) { return c == '\t' || c == ' ' || c == ','; }

// The next value text of a data line, and the line moved past it and the
// separators after it.
std::string_view next_value(std::string_view& line) {
  std::size_t end = 0;
  while (end < line.size() && !is_separator(line[end])) ++end;
  const std::string_view text = line.substr(0, end);
  while (end < line.size() && is_separator(line[end])) ++end;
  line.remove_prefix(end);
  return text;
}

}  // namespace esri_ascii_detail

namespace ead = esri_ascii_detail;

bool Read_Esri_Ascii_Grid(grid_import_object& import) {
  Zardoz_Show_Line("Reading ESRI Header: " + import.input_file());
  TGridFileReader in(import.input_file());
  std::string header[6];
  for (std::string& line : header)
    if (!in.Read_Line(line)) throw EConvertError("not a valid ESRI ASCIIGRID");
  if (in.Eof()) throw EConvertError("not a valid ESRI ASCIIGRID");
  const std::int32_t columns = Plain_Integer_Strict(ead::header_value(header[0], "ncols", 1));
  const std::int32_t rows = Plain_Integer_Strict(ead::header_value(header[1], "nrows", 2));
  if (columns < 1 || rows < 1) {
    Zardoz_Error(import.input_file() + " gives no grid cells (" + std::to_string(columns) + " x " +
                 std::to_string(rows) + ").");
    return false;
  }
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(columns) * rows)) return false;
  const double x_corner = Plain_Real_Strict(ead::header_value(header[2], "xllcorner", 3));
  const double y_corner = Plain_Real_Strict(ead::header_value(header[3], "yllcorner", 4));
  const double cell_size = Plain_Real_Strict(ead::header_value(header[4], "cellsize", 5));
  const std::string nodata = ead::header_value(header[5], "nodata_value", 6);

  TGrd& grid = *import.grid;
  const double x_min = x_corner + cell_size / 2, y_min = y_corner + cell_size / 2;
  grid.AllocateNewGrid({x_min, x_min + (columns - 1) * cell_size, cell_size, columns, y_min,
                        y_min + (rows - 1) * cell_size, cell_size, rows});
  // The no-data marker is a number: a cell that spells the same number
  // otherwise ("-9999.0" under "-9999", as writers of floating-point grids
  // put it) is no data as well, never an elevation of -9999.
  double nodata_value = 0;
  const bool nodata_is_number = Parse_Plain_Real(nodata, nodata_value);
  Zardoz_Show_Line("Reading grid data...");
  import.initialize_nodes(import.options.default_z);
  std::string line;
  std::int32_t row = rows - 1;
  for (; row >= 0 && in.Read_Line(line); --row) {
    Check_Grid_Cancel();
    std::string_view rest(line);
    while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= ' ') rest.remove_prefix(1);
    while (!rest.empty() && static_cast<unsigned char>(rest.back()) <= ' ') rest.remove_suffix(1);
    for (std::int32_t column = 0; column < columns; ++column) {
      const std::string_view text = ead::next_value(rest);
      double value = 0;
      const bool blank = text == nodata || (nodata_is_number && Parse_Plain_Real(text, value) && value == nodata_value);
      grid.Save_Node(column, row, blank ? import.options.default_z : Plain_Real_Strict(text));
    }
    Zardoz_Progress(rows - row, rows);
  }
  // A file cut short would leave its southern rows at DEFAULT_Z as if they
  // had been read.
  if (row >= 0) {
    Zardoz_Error(import.input_file() + " ends after " + std::to_string(rows - 1 - row) + " of its " +
                 std::to_string(rows) + " rows; nothing was imported.");
    return false;
  }
  return true;
}

bool Write_Esri_Ascii_Grid(const TGrd& grid, const TGridExportOptions& options) {
  Zardoz_Show_Line("Converting to ESRI ASCIIGRID grid [" + options.output_file + " ...");
  // The format has one cell size for both directions.
  if (std::fabs(grid.x_spacing - grid.y_spacing) > 1E-8) {
    Zardoz_Error("An ESRI ASCII grid has one cell size: this grid's spacings differ (" +
                     General_Real_Text(grid.x_spacing) + " and " + General_Real_Text(grid.y_spacing) + ").",
                 1105);
    return false;
  }
  TGridFileWriter out(options.output_file);
  const int d = options.xy_decimals;
  out.Write_Line("ncols        " + std::to_string(grid.X_Nodes));
  out.Write_Line("nrows        " + std::to_string(grid.Y_Nodes));
  out.Write_Line("xllcorner    " + Fixed_Real_Text(d, grid.X_Min - grid.x_spacing / 2));
  out.Write_Line("yllcorner    " + Fixed_Real_Text(d, grid.Y_Min - grid.y_spacing / 2));
  out.Write_Line("cellsize     " + Fixed_Real_Text(d, grid.y_spacing));
  out.Write_Line("NODATA_value -9999");
  std::string line;
  for (std::int32_t j = grid.Y_Nodes - 1; j >= 0; --j) {
    Check_Grid_Cancel();
    line.clear();
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
      const double value = grid.data[i][j];
      line += Is_No_Data(value) ? " -9999" : " " + Fixed_Real_Text(options.z_decimals, value);
    }
    out.Write_Line(line);
    Zardoz_Progress(grid.Y_Nodes - 1 - j, grid.Y_Nodes);
  }
  out.Commit();
  return true;
}

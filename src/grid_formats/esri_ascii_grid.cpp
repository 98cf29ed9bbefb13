// The ESRI ASCII grid: a header of keyword lines (ncols, nrows, the
// lower-left cell's corner or centre, the cell size, optionally the no-data
// marker), then one line per row from the northern row. The program's nodes
// are the cells' centres.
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

std::string_view trimmed_view(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// The header as writers put it: the keywords in any case, the corner or
// the centre of the lower-left cell, one cell size or one per direction
// ("dx", "dy"), and the no-data line only when the grid has no-data cells.
struct THeader {
  std::string ncols, nrows, x, y, cellsize, dx, dy, nodata;
  bool x_is_centre = false, y_is_centre = false, has_nodata = false;

  // Takes a header line; false when the line is no header line (the first
  // data line, or a word that is no keyword, which the data then refuse).
  bool take(const std::string& line) {
    const std::string_view text = trimmed_view(line);
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    std::size_t end = 0;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ') ++end;
    std::string keyword(text.substr(0, end));
    std::transform(keyword.begin(), keyword.end(), keyword.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string value(trimmed_view(text.substr(end)));
    if (keyword == "ncols") ncols = value;
    else if (keyword == "nrows") nrows = value;
    else if (keyword == "xllcorner" || keyword == "xllcenter") x = value, x_is_centre = keyword == "xllcenter";
    else if (keyword == "yllcorner" || keyword == "yllcenter") y = value, y_is_centre = keyword == "yllcenter";
    else if (keyword == "cellsize") cellsize = value;
    else if (keyword == "dx") dx = value;
    else if (keyword == "dy") dy = value;
    else if (keyword == "nodata_value") nodata = value, has_nodata = true;
    else return false;
    return true;
  }

  // The text of a keyword that must be there; the line number is where the
  // standard order puts it.
  static const std::string& required(const std::string& value, int line_number, const char* keyword) {
    if (value.empty())
      throw EConvertError("Line " + std::to_string(line_number) + ", missing " + std::string(keyword));
    return value;
  }
};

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
  ead::THeader header;
  std::string line;
  bool have_line = false;
  int line_number = 0;
  while ((have_line = in.Read_Line(line))) {
    ++line_number;
    if (!header.take(line)) break;
  }
  if (!have_line && line_number <= 6) throw EConvertError("not a valid ESRI ASCIIGRID");
  const std::int32_t columns = Plain_Integer_Strict(ead::THeader::required(header.ncols, 1, "ncols"));
  const std::int32_t rows = Plain_Integer_Strict(ead::THeader::required(header.nrows, 2, "nrows"));
  const double x_given = Plain_Real_Strict(ead::THeader::required(header.x, 3, "xllcorner"));
  const double y_given = Plain_Real_Strict(ead::THeader::required(header.y, 4, "yllcorner"));
  double x_spacing = 0, y_spacing = 0;
  if (header.cellsize.empty() && !header.dx.empty() && !header.dy.empty()) {
    x_spacing = Plain_Real_Strict(header.dx);
    y_spacing = Plain_Real_Strict(header.dy);
  } else {
    x_spacing = y_spacing = Plain_Real_Strict(ead::THeader::required(header.cellsize, 5, "cellsize"));
  }
  const double x_min = header.x_is_centre ? x_given : x_given + x_spacing / 2;
  const double y_min = header.y_is_centre ? y_given : y_given + y_spacing / 2;
  if (!import.Check_Lattice(columns, rows, x_min, y_min, x_spacing, y_spacing)) return false;
  // A damaged header that claims more cells than the file can hold is
  // refused before a grid of that size is made.
  const std::uint64_t needed = TGridFileReader::Text_Bytes_For(static_cast<std::int64_t>(columns) * rows);
  const std::uint64_t first_row = have_line ? line.size() + 1 : 0;
  if (!import.Check_File_Holds(columns, rows, needed, in.Remaining() + first_row)) return false;
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(columns) * rows)) return false;

  TGrd& grid = *import.grid;
  grid.AllocateNewGrid({x_min, x_min + (columns - 1) * x_spacing, x_spacing, columns, y_min,
                        y_min + (rows - 1) * y_spacing, y_spacing, rows});
  // The no-data marker is a number: a cell that spells the same number
  // otherwise ("-9999.0" under "-9999", as writers of floating-point grids
  // put it) is no data as well, never an elevation of -9999.
  double nodata_value = 0;
  const bool nodata_is_number = header.has_nodata && Parse_Plain_Real(header.nodata, nodata_value);
  Zardoz_Show_Line("Reading grid data...");
  import.initialize_nodes(import.options.default_z);
  std::int32_t row = rows - 1;
  for (; row >= 0 && have_line; --row, have_line = in.Read_Line(line)) {
    Check_Grid_Cancel();
    std::string_view rest = ead::trimmed_view(line);
    for (std::int32_t column = 0; column < columns; ++column) {
      const std::string_view text = ead::next_value(rest);
      double value = 0;
      const bool blank = header.has_nodata && (text == header.nodata || (nodata_is_number && Parse_Plain_Real(text, value) &&
                                                                          value == nodata_value));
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
  // The lattice is written in full: display decimals would move a grid of
  // small cells (degrees) or cut its cells to 0.
  out.Write_Line("ncols        " + std::to_string(grid.X_Nodes));
  out.Write_Line("nrows        " + std::to_string(grid.Y_Nodes));
  out.Write_Line("xllcorner    " + Round_Trip_Real_Text(grid.X_Min - grid.x_spacing / 2));
  out.Write_Line("yllcorner    " + Round_Trip_Real_Text(grid.Y_Min - grid.y_spacing / 2));
  out.Write_Line("cellsize     " + Round_Trip_Real_Text(grid.y_spacing));
  out.Write_Line("NODATA_value -9999");
  // Rows from the northern one, made on the threads a few rows at a time.
  const std::size_t rows = static_cast<std::size_t>(grid.Y_Nodes);
  Write_Rows_In_Parts(out, rows, 8, options.threads, [&](std::size_t first, std::size_t last, std::string& bytes) {
    for (std::size_t k = first; k < last; ++k) {
      const auto j = static_cast<std::int32_t>(rows - 1 - k);
      for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
        const double value = grid.data[i][j];
        if (Is_No_Data(value)) {
          bytes += " -9999";
        } else {
          bytes += ' ';
          Append_Fixed_Real_Text(bytes, options.z_decimals, value);
        }
      }
      bytes += "\r\n";
    }
  });
  out.Commit();
  return true;
}

// The ESRI ASCII grid: a header of keyword lines (ncols, nrows, the
// lower-left cell's corner or centre, the cell size, optionally the no-data
// marker), then one line per row from the northern row. The program's nodes
// are the cells' centres.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"
#include "grid_formats/grid_values.h"
#include "platform/portion_threads.h"
#include "platform/text_lines.h"

namespace esri_ascii_detail {

// The header as writers put it: the keywords in any case, the corner or
// the centre of the lower-left cell, one cell size or one per direction
// ("dx", "dy"), and the no-data line only when the grid has no-data cells.
struct THeader {
  std::string ncols, nrows, x, y, cellsize, dx, dy, nodata;
  bool x_is_centre = false, y_is_centre = false, has_nodata = false;

  // Takes a header line; false when the line is no header line (the first
  // data line, or a word that is no keyword, which the data then refuse).
  bool take(const std::string& line) {
    const std::string_view text = Trim_View(line);
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    std::size_t end = 0;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ') ++end;
    std::string keyword(text.substr(0, end));
    std::transform(keyword.begin(), keyword.end(), keyword.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string value(Trim_View(text.substr(end)));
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

inline bool is_separator(char c) { return c == '\t' || c == ' ' || c == ','; }

// The next value text of a data line, and the line moved past it and the
// separators after it.
inline std::string_view next_value(std::string_view& line) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* stop = begin;
  while (stop < end && !is_separator(*stop)) ++stop;
  const std::string_view text(begin, static_cast<std::size_t>(stop - begin));
  while (stop < end && is_separator(*stop)) ++stop;
  line = std::string_view(stop, static_cast<std::size_t>(end - stop));
  return text;
}

// The lowest or highest value a run of rows stored, and one node holding it.
struct TExtreme {
  bool found = false;
  double value = 0;
  std::int32_t column = 0, row = 0;
};

// What a thread's run of rows left: its extremes, or the first fault met.
struct TRunResult {
  TExtreme low, high;
  std::string error;
};

// Parses data lines into node values. The no-data marker is a number: a
// cell that spells the same number otherwise ("-9999.0" under "-9999", as
// writers of floating-point grids put it) is no data as well, never an
// elevation of -9999.
class TRowParser {
 public:
  TRowParser(const THeader& header, std::int32_t columns, double default_z)
      : m_header(header), m_columns(columns), m_default(std::isfinite(default_z) ? default_z : -1E27) {
    m_nodata_is_number = header.has_nodata && Parse_Plain_Real(header.nodata, m_nodata_value);
  }

  // The line's values, west to east, into `values`, as a node stores them;
  // the range of those the grid's range counts goes into the result. False,
  // with the fault in the result, when a value is not a number or missing.
  bool parse(std::string_view line, std::int32_t line_number, std::int32_t row, double* values,
             TRunResult& result) const {
    std::string_view rest = Trim_View(line);
    for (std::int32_t column = 0; column < m_columns; ++column) {
      const std::string_view text = next_value(rest);
      double value = 0;
      // A value text holds no blank or comma; one with other control
      // characters around it is trimmed as a header value is.
      const bool number = !text.empty() && static_cast<unsigned char>(text.front()) > ' ' &&
                                  static_cast<unsigned char>(text.back()) > ' '
                              ? Parse_Plain_Real_Token(text, value)
                              : Parse_Plain_Real(text, value);
      if (m_header.has_nodata &&
          (text == m_header.nodata || (m_nodata_is_number && number && value == m_nodata_value))) {
        value = m_default;
      } else if (!number) {
        result.error = "Line " + std::to_string(line_number) + ", " +
                       (text.empty() ? "only " + std::to_string(column) + " of the row's " +
                                           std::to_string(m_columns) + " values"
                                     : "'" + std::string(text) + "' is not a valid floating point value");
        return false;
      }
      values[column] = value;
      // As a node's store widens the grid's range.
      if (Is_No_Data(value) || value > 9.99999E26) continue;
      if (!result.low.found || value < result.low.value) result.low = {true, value, column, row};
      if (!result.high.found || value > result.high.value) result.high = {true, value, column, row};
    }
    return true;
  }

 private:
  const THeader& m_header;
  std::int32_t m_columns;
  double m_default;
  bool m_nodata_is_number = false;
  double m_nodata_value = 0;
};

}  // namespace esri_ascii_detail

namespace ead = esri_ascii_detail;

bool Read_Esri_Ascii_Grid(grid_import_object& import) {
  Zardoz_Show_Line("Reading ESRI Header: " + import.input_file());
  TGridFileReader in(import.input_file());
  ead::THeader header;
  std::string line;
  bool have_line = false;
  int line_number = 0;
  // Where the line after the header begins: the data are read from there
  // in pieces.
  std::uint64_t data_start = 0;
  for (;;) {
    data_start = in.Position();
    if (!(have_line = in.Read_Line(line))) break;
    ++line_number;
    if (!header.take(line)) break;
  }
  // The file and what is wrong with it are named: an empty file is said to
  // be empty, one cut inside its header to end there.
  if (!have_line && line_number <= 6) {
    Zardoz_Error("The file \"" + import.input_file() + "\" is not a valid ESRI ASCIIGRID: " +
                 (line_number == 0 ? std::string("the file is empty.")
                                   : "it ends after line " + std::to_string(line_number) +
                                         ", inside its header (ncols, nrows, xllcorner, yllcorner, cellsize, then "
                                         "the rows of values)."));
    return false;
  }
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
                        y_min + (rows - 1) * y_spacing, y_spacing, rows},
                       true);
  Zardoz_Show_Line("Reading grid data...");
  import.initialize_nodes(import.options.default_z);
  const ead::TRowParser parser(header, columns, import.options.default_z);
  const std::int32_t threads = std::max(import.options.threads, 1);
  // Pieces of about 4 MB of text; a portion of a piece is a run of rows one
  // thread parses and puts in place, each column's run of those rows in one
  // go, as the nodes lie column after column.
  constexpr std::size_t run_rows = 8;
  const auto column_count = static_cast<std::size_t>(columns);
  in.Rewind();
  in.Skip_Bytes(data_start);
  TGridLinePieces pieces(in, std::size_t(4) << 20);
  std::vector<double> values;
  std::vector<ead::TRunResult> results;
  std::int32_t read_rows = 0;
  while (read_rows < rows) {
    Zardoz_Check_Cancel();
    const std::vector<std::string_view>& lines = pieces.Next(static_cast<std::size_t>(rows - read_rows));
    if (lines.empty()) break;
    const std::size_t runs = (lines.size() + run_rows - 1) / run_rows;
    if (values.size() < lines.size() * column_count) values.resize(lines.size() * column_count);
    results.assign(runs, {});
    const std::int32_t first_line = line_number + read_rows;
    platform::Run_Portions_On_Threads(threads, runs, [&](std::size_t k) {
      const std::size_t first = k * run_rows, last = std::min(lines.size(), first + run_rows);
      double* run = values.data() + first * column_count;
      ead::TRunResult& result = results[k];
      // Line n of the data is row rows - 1 - n, counted from the south.
      const std::int32_t top = rows - 1 - read_rows - static_cast<std::int32_t>(first);
      const std::int32_t bottom = top - static_cast<std::int32_t>(last - first) + 1;
      for (std::size_t r = first; r < last; ++r)
        if (!parser.parse(lines[r], first_line + static_cast<std::int32_t>(r),
                          top - static_cast<std::int32_t>(r - first), values.data() + r * column_count, result))
          return;
      for (std::size_t c = 0; c < column_count; ++c) {
        double* column = grid.data[static_cast<std::int32_t>(c)];
        for (std::int32_t j = bottom; j <= top; ++j) column[j] = run[static_cast<std::size_t>(top - j) * column_count + c];
      }
    });
    // The first fault in the file's order, whatever thread met it.
    for (const ead::TRunResult& result : results)
      if (!result.error.empty()) {
        Zardoz_Error(result.error);
        return false;
      }
    for (const ead::TRunResult& result : results) {
      // Storing a run's lowest and highest value again widens the grid's
      // range as storing every value did.
      for (const ead::TExtreme* e : {&result.low, &result.high})
        if (e->found) grid.Save_Node(e->column, e->row, e->value);
    }
    read_rows += static_cast<std::int32_t>(lines.size());
    Zardoz_Progress(read_rows, rows);
  }
  // A file cut short would leave its southern rows at DEFAULT_Z as if they
  // had been read.
  if (read_rows < rows) {
    Zardoz_Error(import.input_file() + " ends after " + std::to_string(read_rows) + " of its " +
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

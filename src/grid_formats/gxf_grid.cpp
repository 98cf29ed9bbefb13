// The Geosoft Grid eXchange File (uncompressed text form): "#" keywords
// whose values stand on the next line, then after "#GRID" the rows of
// points, each row starting on a new line.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"
#include "grid_formats/grid_values.h"
#include <filesystem>

namespace gxf_detail {

std::string without_trailing_blanks(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

bool is_number_character(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

struct THeader {
  std::int32_t points = 0;
  std::int32_t rows = 0;
  std::string dummy;
  std::int32_t gtype = 0;
  double point_separation = 1;
  double row_separation = 1;
  std::int32_t sense = 1;
  double scale = 1;
  double offset = 0;
  double unit_factor = 1;
  double x_origin = 0;
  double y_origin = 0;
};

// "scale, offset": number characters up to the first blank or comma, then
// after blanks and commas the next run of them.
void parse_transform(const std::string& line, THeader& header) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string scale;
  for (; i < line.size() && line[i] != ' ' && line[i] != ','; ++i)
    if (is_number_character(line[i])) scale += line[i];
  if (i >= line.size()) throw EConvertError("'' is not a valid floating point value");
  header.scale = Plain_Real_Strict(scale);
  while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
  std::string offset;
  for (; i < line.size() && is_number_character(line[i]); ++i) offset += line[i];
  header.offset = Plain_Real_Strict(offset);
}

// "unit name, factor": the run of number characters at the end of the line.
void parse_unit_length(const std::string& line, THeader& header) {
  std::size_t start = line.size();
  while (start > 0 && is_number_character(line[start - 1])) --start;
  if (start == 0) return;  // a line of number characters only leaves the factor
  header.unit_factor = Plain_Real_Strict(line.substr(start));
}

// The header: the lines before "#GRID". False when "#GRID", "#POINTS" or
// "#ROWS" is missing or the grid is compressed.
bool read_header(TGridFileReader& in, THeader& header) {
  std::vector<std::string> lines;
  std::string line;
  bool grid_found = false;
  while (in.Read_Line(line)) {
    line = without_trailing_blanks(line);
    if (Texts_Equal(line, "#GRID", false)) {
      grid_found = true;
      break;
    }
    lines.push_back(line);
  }
  if (!grid_found) return false;
  Zardoz_Show_Line("  #GRID Found");
  const auto value_after = [&lines](std::string_view keyword, std::string& value) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (Texts_Equal(lines[i], keyword, false)) {
        value = lines[i + 1];
        return true;
      }
    return false;
  };
  std::string text;
  if (!value_after("#POINTS", text)) return false;
  Zardoz_Show_Line("  Points = " + text);
  header.points = Plain_Integer_Strict(text);
  if (!value_after("#ROWS", text)) return false;
  Zardoz_Show_Line("  Rows = " + text);
  header.rows = Plain_Integer_Strict(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& keyword = lines[i];
    if (keyword.empty() || keyword[0] != '#') continue;
    Zardoz_Show_Line("  Found " + keyword);
    if (i + 1 >= lines.size()) continue;
    const std::string& value = lines[i + 1];
    if (keyword == "#DUMMY")
      header.dummy = Trim_Text(value);
    else if (keyword == "#GTYPE")
      header.gtype = Plain_Integer_Strict(value);
    else if (keyword == "#PTSEPARATION")
      header.point_separation = Plain_Real_Strict(value);
    else if (keyword == "#RWSEPARATION")
      header.row_separation = Plain_Real_Strict(value);
    else if (keyword == "#SENSE")
      header.sense = Plain_Integer_Strict(value);
    else if (keyword == "#TRANSFORM")
      parse_transform(value, header);
    else if (keyword == "#UNIT_LENGTH")
      parse_unit_length(value, header);
    else if (keyword == "#XORIGIN")
      header.x_origin = Plain_Real_Strict(value);
    else if (keyword == "#YORIGIN")
      header.y_origin = Plain_Real_Strict(value);
  }
  if (header.gtype != 0) {
    Zardoz_Error("Cannot interpret compressed GXF files.");
    return false;
  }
  return true;
}

// The values of the rows, one after another: each row starts on a new line
// and may go on over several.
class TValueReader {
 public:
  TValueReader(TGridFileReader& in, const THeader& header, double default_z)
      : m_in(in), m_dummy(header.dummy), m_default(default_z) {}
  // Moves to the next line; false at the end of the file.
  bool next_line() {
    if (!m_in.Read_Line(m_line)) return false;
    m_line = Trim_Text(m_line);
    m_at = 0;
    return true;
  }
  // The next value; false at the end of the file. A dummy gives the import's
  // default value and says so through `dummy`.
  bool next_value(double& value, bool& dummy) {
    for (;;) {
      while (m_at < m_line.size() && m_line[m_at] == ' ') ++m_at;
      if (m_at < m_line.size()) break;
      if (!next_line()) return false;
    }
    const std::size_t start = m_at;
    while (m_at < m_line.size() && is_number_character(m_line[m_at])) ++m_at;
    const std::string_view text = std::string_view(m_line).substr(start, m_at - start);
    dummy = text == m_dummy;
    value = dummy ? m_default : Plain_Real_Strict(text);
    return true;
  }

 private:
  TGridFileReader& m_in;
  std::string m_dummy;
  double m_default;
  std::string m_line;
  std::size_t m_at = 0;
};

}  // namespace gxf_detail

namespace gxd = gxf_detail;

bool Read_Gxf_Grid(grid_import_object& import) {
  Zardoz_Clear();
  Zardoz_Show_Line("Loading " + import.input_file() + "...");
  TGridFileReader in(import.input_file());
  gxd::THeader header;
  if (!gxd::read_header(in, header)) {
    Zardoz_Error("Error reading " + import.input_file());
    return false;
  }
  // Sense 1 runs the rows south to north along x; sense -1 runs them west to
  // east along y, as this program writes them. The other senses start from
  // other corners, which this reader does not place.
  if (header.sense != 1 && header.sense != -1) {
    Zardoz_Error("GXF grids of #SENSE " + std::to_string(header.sense) +
                 " cannot be read; only #SENSE 1 and -1 are supported.");
    return false;
  }
  const bool along_x = header.sense == 1;
  const std::int32_t columns = along_x ? header.points : header.rows;
  const std::int32_t rows = along_x ? header.rows : header.points;
  const double x_spacing = (along_x ? header.point_separation : header.row_separation) * header.unit_factor;
  const double y_spacing = (along_x ? header.row_separation : header.point_separation) * header.unit_factor;
  if (!import.Check_Lattice(columns, rows, header.x_origin, header.y_origin, x_spacing, y_spacing)) return false;
  // A file too short for its rows is refused before the grid is sized.
  if (in.Remaining() < TGridFileReader::Text_Bytes_For(static_cast<std::int64_t>(header.points) * header.rows)) {
    Zardoz_Error("Invalid format in " + import.input_file());
    return false;
  }
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(columns) * rows)) return false;
  TGrd& grid = *import.grid;
  grid.AllocateNewGrid({header.x_origin, header.x_origin + (columns - 1) * x_spacing, x_spacing, columns,
                        header.y_origin, header.y_origin + (rows - 1) * y_spacing, y_spacing, rows});

  Zardoz_Show_Line("Loading grid to memory...");
  gxd::TValueReader values(in, header, import.options.default_z);
  for (std::int32_t row = 0; row < header.rows; ++row) {
    Zardoz_Check_Cancel();
    Zardoz_Progress(row + 1, header.rows);
    if (!values.next_line()) {
      Zardoz_Error("Invalid format in " + import.input_file());
      return false;
    }
    for (std::int32_t point = 0; point < header.points; ++point) {
      double value = 0;
      bool dummy = false;
      if (!values.next_value(value, dummy)) {
        Zardoz_Error("Invalid format in " + import.input_file());
        return false;
      }
      // The transform turns stored numbers into values; a blank's default
      // value is one already. Transformed, the null value -1E27 would become
      // an ordinary number (-1E26 for a scale of 0.1) and the blank a peak.
      if (!dummy) value = value * header.scale + header.offset;
      if (along_x)
        grid.Save_Node(point, row, value);
      else
        grid.Save_Node(row, point, value);
    }
  }
  return true;
}

// Written with #SENSE 1, the orientation that every GXF reader takes: one
// GXF row per grid row from the southern row, points west to east.
bool Write_Gxf_Grid(const TGrd& grid, const TGridExportOptions& options) {
  TGridFileWriter out(options.output_file);
  out.Write_Line("#TITLE");
  out.Write_Line("Orvane: " + std::filesystem::path(options.input_file).filename().string());
  out.Write_Line("#SENSE");
  out.Write_Line("1");
  out.Write_Line("#XORIGIN");
  out.Write_Line(General_Real_Text(grid.X_Min));
  out.Write_Line("#YORIGIN");
  out.Write_Line(General_Real_Text(grid.Y_Min));
  out.Write_Line("#PTSEPARATION");
  out.Write_Line(General_Real_Text(grid.x_spacing));
  out.Write_Line("#RWSEPARATION");
  out.Write_Line(General_Real_Text(grid.y_spacing));
  // Null nodes are written as -1E27 and named as the dummy value, so that
  // readers other than this program's see them as blanks too.
  out.Write_Line("#DUMMY");
  out.Write_Line(General_Real_Text(No_Data_Value));
  out.Write_Line("#POINTS");
  out.Write_Line(std::to_string(grid.X_Nodes));
  out.Write_Line("#ROWS");
  out.Write_Line(std::to_string(grid.Y_Nodes));
  out.Write_Line("#GRID");
  Zardoz_Show_Line("  Writing grid data...");
  std::string line;
  for (std::int32_t j = 0; j < grid.Y_Nodes; ++j) {
    Zardoz_Check_Cancel();
    line.clear();
    for (std::int32_t i = 0; i < grid.X_Nodes; ++i) {
      const double node = grid.data[i][j];
      const std::string value = General_Real_Text(Is_No_Data(node) ? No_Data_Value : node);
      if (line.size() + value.size() >= 80) {
        out.Write_Line(line);
        line = value;
      } else {
        line += ' ';
        line += value;
      }
    }
    out.Write_Line(line);
    Zardoz_Progress(j, grid.Y_Nodes);
  }
  out.Commit();
  return true;
}

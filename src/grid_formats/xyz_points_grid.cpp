// A grid written as a plain list of X Y Z lines, as GDAL and most tools
// write it: no header, one node per line, in any order. The lattice is
// recognised from the coordinates themselves: the distinct x values must lie
// a whole number of one spacing apart, and so must the y values.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "grid_formats/grid_file_io.h"
#include "grid_formats/grid_formats.h"
#include "grid_formats/grid_import.h"

namespace xyz_points_detail {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

// The first `count` fields of a line (blank, tab, comma or semicolon
// separated); fewer when the line has fewer.
std::vector<std::string_view> fields_of(std::string_view line, std::size_t count) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (fields.size() < count) {
    while (at < line.size() && (is_separator(line[at]) || static_cast<unsigned char>(line[at]) < ' ')) ++at;
    if (at >= line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && !is_separator(line[at]) && static_cast<unsigned char>(line[at]) >= ' ') ++at;
    fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

bool blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// A point line: three numbers first; false for any other line.
bool parse_point(std::string_view line, double& x, double& y, double& z) {
  const std::vector<std::string_view> fields = fields_of(line, 3);
  return fields.size() == 3 && Parse_Plain_Real(fields[0], x) && Parse_Plain_Real(fields[1], y) &&
         Parse_Plain_Real(fields[2], z);
}

// A line of column titles ("X Y Z"): three fields, none of them a number.
bool title_line(std::string_view line) {
  const std::vector<std::string_view> fields = fields_of(line, 3);
  double value = 0;
  return fields.size() == 3 &&
         std::none_of(fields.begin(), fields.end(), [&](std::string_view f) { return Parse_Plain_Real(f, value); });
}

// Reads the point lines one by one, past blank lines and a title line at the
// top; a line that is no point line raises a conversion error naming it.
class TPointLines {
 public:
  explicit TPointLines(const std::string& file_name) : m_in(file_name) {}
  bool next(double& x, double& y, double& z) {
    for (;;) {
      if (!m_in.Read_Line(m_line)) return false;
      ++m_line_number;
      if (blank_line(m_line)) continue;
      if (parse_point(m_line, x, y, z)) {
        m_points_seen = true;
        return true;
      }
      if (!m_points_seen && title_line(m_line)) continue;
      throw EConvertError("Line " + std::to_string(m_line_number) + " of " + m_in.File_Name() +
                          " holds no X Y Z point: \"" + m_line.substr(0, 60) + "\"");
    }
  }
  TGridFileReader& reader() { return m_in; }

 private:
  TGridFileReader m_in;
  std::string m_line;
  std::int64_t m_line_number = 0;
  bool m_points_seen = false;
};

// Distinct coordinates of one axis; more than this many columns (or rows)
// no point list holds as a grid.
constexpr std::size_t most_distinct = 1000000;

struct TAxis {
  double minimum = 0;
  double spacing = 0;
  std::int64_t nodes = 0;
};

// The lattice of one axis from its distinct values, or the reason there is
// none. Values that differ by a billionth of the axis's extent are one
// coordinate written twice. The spacing is the mean of the gaps between
// neighbouring lattice lines (those below one and a half times the smallest
// gap; wider ones skip empty lines), which averages out coordinates written
// with few decimals (0.33, 0.67, 1.00 for thirds); every value must then lie
// within a twentieth of a spacing of a lattice line.
std::string axis_lattice(std::vector<double> values, const char* name, TAxis& axis) {
  std::sort(values.begin(), values.end());
  const double extent = values.back() - values.front();
  axis.minimum = values.front();
  if (!(extent > 0)) {
    axis.nodes = 1;
    return {};
  }
  const double same = extent * 1E-9;
  double smallest_gap = extent;
  for (std::size_t k = 1; k < values.size(); ++k) {
    const double gap = values[k] - values[k - 1];
    if (gap > same) smallest_gap = std::min(smallest_gap, gap);
  }
  double gap_sum = 0;
  std::int64_t gap_count = 0;
  for (std::size_t k = 1; k < values.size(); ++k) {
    const double gap = values[k] - values[k - 1];
    if (gap > same && gap < 1.5 * smallest_gap) gap_sum += gap, ++gap_count;
  }
  const double steps = std::nearbyint(extent / (gap_sum / static_cast<double>(gap_count)));
  if (!(steps < 2147483646.0))
    return std::string("its ") + name + " values are spread too finely to be the columns or rows of a grid";
  axis.spacing = extent / steps;
  axis.nodes = static_cast<std::int64_t>(steps) + 1;
  for (const double value : values) {
    const double place = (value - axis.minimum) / axis.spacing;
    if (std::fabs(place - std::nearbyint(place)) > 0.05)
      return std::string(name) + " = " + Round_Trip_Real_Text(value) + " lies between the lattice lines " +
             Round_Trip_Real_Text(axis.spacing) + " apart from " + Round_Trip_Real_Text(axis.minimum);
  }
  return {};
}

}  // namespace xyz_points_detail

namespace xpd = xyz_points_detail;

bool Looks_Like_Xyz_Point_List(const std::string& first_line) {
  double x = 0, y = 0, z = 0;
  return xpd::parse_point(first_line, x, y, z) || xpd::title_line(first_line);
}

bool Read_Xyz_Point_List_Grid(grid_import_object& import) {
  Zardoz_Show_Line("Recognising the grid lattice of the points ...");
  std::unordered_set<double> xs, ys;
  std::int64_t points = 0;
  {
    xpd::TPointLines lines(import.input_file());
    double x = 0, y = 0, z = 0;
    while (lines.next(x, y, z)) {
      xs.insert(x);
      ys.insert(y);
      if (xs.size() > xpd::most_distinct || ys.size() > xpd::most_distinct) {
        Zardoz_Error(import.input_file() + " holds more than " + std::to_string(xpd::most_distinct) +
                     " distinct x or y values: its points are no grid. Nothing was imported.");
        return false;
      }
      if (++points % 8192 == 0) {
        Zardoz_Check_Cancel();
        Zardoz_Progress(static_cast<double>(lines.reader().Position()), static_cast<double>(lines.reader().Size()));
      }
    }
  }
  if (points == 0) {
    Zardoz_Error(import.input_file() + " holds no X Y Z points. Nothing was imported.");
    return false;
  }
  xpd::TAxis x_axis, y_axis;
  std::string fault = xpd::axis_lattice({xs.begin(), xs.end()}, "x", x_axis);
  if (fault.empty()) fault = xpd::axis_lattice({ys.begin(), ys.end()}, "y", y_axis);
  if (fault.empty() && x_axis.nodes * y_axis.nodes > 100 * points && x_axis.nodes >= 2 && y_axis.nodes >= 2)
    fault = "its " + std::to_string(points) + " points fill less than one in a hundred of the " +
            std::to_string(x_axis.nodes) + " x " + std::to_string(y_axis.nodes) + " nodes of their lattice";
  if (!fault.empty()) {
    Zardoz_Error(import.input_file() + " is no grid: " + fault +
                 ". Scattered points are made a grid by gridding them. Nothing was imported.");
    return false;
  }
  if (!import.Check_Lattice(x_axis.nodes, y_axis.nodes, x_axis.minimum, y_axis.minimum, x_axis.spacing,
                            y_axis.spacing))
    return false;
  Zardoz_Show_Line("Lattice of " + std::to_string(x_axis.nodes) + " x " + std::to_string(y_axis.nodes) +
                   " nodes, spacing " + Round_Trip_Real_Text(x_axis.spacing) + " by " +
                   Round_Trip_Real_Text(y_axis.spacing) + ".");
  if (import.Confirm_Large_Grid(x_axis.nodes * y_axis.nodes)) return false;

  TGrd& grid = *import.grid;
  const auto columns = static_cast<std::int32_t>(x_axis.nodes), rows = static_cast<std::int32_t>(y_axis.nodes);
  grid.AllocateNewGrid({x_axis.minimum, x_axis.minimum + (columns - 1) * x_axis.spacing, x_axis.spacing, columns,
                        y_axis.minimum, y_axis.minimum + (rows - 1) * y_axis.spacing, y_axis.spacing, rows});
  import.initialize_nodes(import.options.default_z);
  xpd::TPointLines lines(import.input_file());
  double x = 0, y = 0, z = 0;
  std::int64_t placed = 0;
  while (lines.next(x, y, z)) {
    import.save_node(grid.X_Local(x), grid.Y_Local(y), z);
    if (++placed % 8192 == 0) {
      Zardoz_Check_Cancel();
      Zardoz_Progress(static_cast<double>(placed), static_cast<double>(points));
    }
  }
  return true;
}

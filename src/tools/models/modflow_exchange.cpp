#include "tools/models/modflow_exchange.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "import_export/readers/line_fields.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/readers/refusal_report.h"
#include "modeling/block/solid.h"

namespace {

constexpr double null_level = -9.99999E26;

// The largest model read: the top and every layer bottom are held as
// arrays of doubles, (layers + 1) x rows x columns of them, also when the
// file gives an array as one constant. 2^27 cells are 1 GiB; a header that
// asks for more (a few bytes can ask for billions) is refused before
// anything is allocated.
constexpr long long Max_Model_Cells = 1LL << 27;

using TToken = TLineField;

// The tokens of a line: blanks, commas and tabs separate them, and a "|"
// ends what the line says.
std::vector<TToken> tokens_of(const std::string& line) {
  return Line_Fields(std::string_view(line).substr(0, line.find('|')), " ,\t");
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  for (TToken& token : tokens_of(line)) out.push_back(std::move(token.Text));
  return out;
}

bool blank_line(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '|';
}

// The lines of a MODFLOW file read token by token: values run on over as
// many lines as they take; blanks and commas separate them. A value that is
// no finite number is refused at its line and column.
class TTokenReader {
 public:
  TTokenReader(std::vector<std::string> lines, std::string file)
      : m_lines(std::move(lines)), m_refusals(std::move(file)), m_bytes_after(m_lines.size() + 1, 0) {
    for (std::size_t k = m_lines.size(); k-- > 0;) m_bytes_after[k] = m_bytes_after[k + 1] + m_lines[k].size() + 1;
  }
  // The next line whole (the rest of a line partly read is dropped).
  bool Next_Line(std::string& line) {
    m_tokens.clear();
    m_next = 0;
    while (m_line < m_lines.size()) {
      m_current = m_line;
      line = m_lines[m_line++];
      if (blank_line(line)) continue;
      return true;
    }
    return false;
  }
  // The next value: false at the end of the file; a token that is no
  // finite number is refused and reads as 0.
  bool Next_Real(double& value, const std::string& what) {
    while (m_next >= m_tokens.size()) {
      if (m_line >= m_lines.size()) return false;
      m_current = m_line;
      const std::string& line = m_lines[m_line++];
      if (blank_line(line)) continue;
      m_tokens = tokens_of(line);
      m_next = 0;
    }
    const TToken& token = m_tokens[m_next++];
    if (!Read_File_Number(token.Text, value)) {
      m_refusals.Add(Line_Number(), token.Column, what, token.Text, "is not a number");
      value = 0;
    }
    return true;
  }
  // Refuses values left on the line an array ended on: each array begins on
  // a line of its own, so a value past its count means the line holds one
  // value too many (a separator typed into a number) or the header's size
  // does not match the array.
  void Check_Line_Done(long long count, const std::string& what) {
    if (m_next >= m_tokens.size()) return;
    m_refusals.Add(Line_Number(), m_tokens[m_next].Column, what, m_tokens[m_next].Text,
                   "is more than the array's " + std::to_string(count) +
                       " values: the line holds a value too many or the header does not match the array");
    m_next = m_tokens.size();
  }
  // Lines that begin with "#" (the files' comments).
  void Skip_Comments() {
    while (m_line < m_lines.size() && (m_lines[m_line].rfind('#', 0) == 0 || blank_line(m_lines[m_line]))) ++m_line;
  }
  // The most values the rest of the file can hold: each takes a character
  // and a separator.
  long long Values_Left_At_Most() const { return static_cast<long long>(m_bytes_after[m_line] / 2) + 1; }
  long long Line_Number() const { return static_cast<long long>(m_current) + 1; }
  TRefusalList& Refusals() { return m_refusals; }

 private:
  std::vector<std::string> m_lines;
  TRefusalList m_refusals;
  std::vector<std::size_t> m_bytes_after;  // bytes from the start of line k to the end
  std::size_t m_line = 0, m_current = 0;
  std::vector<TToken> m_tokens;
  std::size_t m_next = 0;  // the next token of m_tokens
};

std::int32_t integer_of(const std::string& token) {
  double value = 0;
  if (!Read_File_Number(token, value) || value != std::floor(value) || std::fabs(value) > 2147483647.0) return 0;
  return static_cast<std::int32_t>(value);
}

bool real_of(const std::string& token, double& value) { return Read_File_Number(token, value); }

// Refuses an array the rest of the file cannot hold: a header that claims
// more values than the file has is cut short or damaged.
void check_values_left(TTokenReader& reader, long long count, const std::string& what) {
  if (count <= reader.Values_Left_At_Most()) return;
  reader.Refusals().Add(reader.Line_Number(), 0, what, {},
                        "needs " + std::to_string(count) + " values, more than the rest of the file can hold: the file "
                        "was cut short or its header does not match its arrays");
  reader.Refusals().Refuse();
}

// A one-dimensional array (DELR or DELC) after its control line: either a
// constant or `count` values on the lines that follow. "CONSTANT c" and a
// LOCAT of 0 give the constant c (the text up to the format in brackets);
// "INTERNAL c" and any other LOCAT read the values, times c for INTERNAL (a
// multiplier of 0 counts as 1, as in MODFLOW).
bool read_vector(TTokenReader& reader, std::int32_t count, bool& variable, double& constant,
                 std::vector<double>& values, const std::string& what) {
  std::string control;
  if (!reader.Next_Line(control)) return false;
  const std::vector<std::string> parts = words(control);
  if (parts.empty()) return false;
  std::string head = parts[0];
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool internal = head == "INTERNAL";
  if (head == "CONSTANT" || (!internal && integer_of(parts[0]) == 0)) {
    std::string rest = control.substr(control.find(parts[0]) + parts[0].size());
    const std::size_t bracket = rest.find('(');
    if (bracket != std::string::npos) rest = rest.substr(0, bracket);
    const std::vector<std::string> after = words(rest);
    variable = false;
    constant = 0;
    if (!after.empty() && !real_of(after[0], constant))
      reader.Refusals().Add(reader.Line_Number(), 0, what, after[0], "is not a number");
    values.assign(static_cast<std::size_t>(count), constant);
    return true;
  }
  double multiplier = 1;
  if (internal && parts.size() > 1 && real_of(parts[1], multiplier) && multiplier == 0) multiplier = 1;
  variable = true;
  check_values_left(reader, count, what);
  values.resize(static_cast<std::size_t>(count));
  for (double& v : values) {
    if (!reader.Next_Real(v, what)) return false;
    v *= multiplier;
  }
  reader.Check_Line_Done(count, what);
  return true;
}

// A layer array after its control line (which may also say CONSTANT):
// the northern row first, each row west to east.
bool read_grid(TTokenReader& reader, std::int32_t columns, std::int32_t rows, double factor, TModflow_Grid& grid,
               const std::string& what) {
  std::string control;
  if (!reader.Next_Line(control)) return false;
  const std::vector<std::string> parts = words(control);
  std::string head = parts.empty() ? std::string() : parts[0];
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (head == "CONSTANT") {
    double constant = 0;
    if (parts.size() > 1 && !real_of(parts[1], constant))
      reader.Refusals().Add(reader.Line_Number(), 0, what, parts[1], "is not a number");
    grid.assign(static_cast<std::size_t>(columns), std::vector<double>(static_cast<std::size_t>(rows), constant * factor));
    return true;
  }
  check_values_left(reader, static_cast<long long>(columns) * rows, what);
  grid.assign(static_cast<std::size_t>(columns), std::vector<double>(static_cast<std::size_t>(rows), 0));
  for (std::int32_t file_row = 0; file_row < rows; ++file_row)
    for (std::int32_t column = 0; column < columns; ++column) {
      double v = 0;
      if (!reader.Next_Real(v, what)) return false;
      grid[static_cast<std::size_t>(column)][static_cast<std::size_t>(rows - 1 - file_row)] = v * factor;
    }
  reader.Check_Line_Done(static_cast<long long>(columns) * rows, what);
  return true;
}

// Widths and heights must be positive: a cell of no width has no place.
void check_sizes(TTokenReader& reader, const std::vector<double>& sizes, const char* what) {
  for (std::size_t k = 0; k < sizes.size(); ++k)
    if (!(sizes[k] > 0)) {
      reader.Refusals().Add(0, 0, std::string(what) + " " + std::to_string(k + 1), Real_To_Full_Text(sizes[k]),
                            "is no cell size (it must be above 0)");
      return;
    }
}

}  // namespace

TModflow::TModflow(const TModflowOptions& options) : m_options(options) {}

double TModflow::length_factor() const {
  const bool metres = m_options.Z_Units == Linear_Meters;
  const bool feet = m_options.Z_Units == Linear_Feet;
  if (Model.Length_Units == 1 && metres) return 0.3048;
  if (Model.Length_Units == 2 && feet) return 3.2808399;
  return 1;
}

bool TModflow::Load_Discretization_File() {
  const std::string& file = m_options.Discretization_File_Name;
  Zardoz_Show_Line("Loading Discretization (DIS) File (" + file + ") ...");
  try {
    Read_Discretization(file);
  } catch (const EImportFault& refusal) {
    Report_Refused_Import("MODFLOW Discretization", refusal);
    return false;
  }
  make_edges();
  if (m_options.Show_Stats) List_Model_Stats();
  return true;
}

void TModflow::Read_Discretization(const std::string& file) {
  Check_Import_File(file);
  Model = TModflow_Model();
  Model.X_Origin = m_options.X_Origin;
  Model.Y_Origin = m_options.Y_Origin;
  TTokenReader reader(Read_Text_File_Lines(file), file);
  reader.Skip_Comments();
  std::string line;
  auto fail = [&file](const std::string& what) {
    Refuse_File(file, "the file ends before " + what + ": it was cut short");
  };
  if (!reader.Next_Line(line)) fail("its dimensions");
  const std::vector<std::string> head = words(line);
  auto field = [&head](std::size_t k) { return k < head.size() ? integer_of(head[k]) : 0; };
  Model.Number_Of_Layers = field(0);
  Model.Number_Of_Rows = field(1);
  Model.Number_Of_Columns = field(2);
  Model.Number_Of_Stress_Periods = field(3);
  Model.Time_Units = field(4);
  Model.Length_Units = field(5);
  if (Model.Length_Units == 0) Model.Length_Units = m_options.Default_To_Feet ? 1 : 2;
  if (Model.Number_Of_Layers <= 0 || Model.Number_Of_Rows <= 0 || Model.Number_Of_Columns <= 0) {
    reader.Refusals().Add(reader.Line_Number(), 1, "NLAY NROW NCOL", Trim_Text(line), "gives no layers, rows or columns");
    reader.Refusals().Refuse();
  }
  const long long cells = (static_cast<long long>(Model.Number_Of_Layers) + 1) * Model.Number_Of_Rows *
                          static_cast<long long>(Model.Number_Of_Columns);
  if (cells > Max_Model_Cells) {
    reader.Refusals().Add(reader.Line_Number(), 1, "NLAY NROW NCOL", Trim_Text(line),
                          "asks for " + std::to_string(cells) + " cells with the top, more than the " +
                              std::to_string(Max_Model_Cells) + " this program reads");
    reader.Refusals().Refuse();
  }
  const double factor = length_factor();
  if (!reader.Next_Line(line)) fail("its confining-bed flags");
  for (const std::string& w : words(line)) {
    if (Model.Confining_Beds.size() >= static_cast<std::size_t>(Model.Number_Of_Layers)) break;
    Model.Confining_Beds.push_back(integer_of(w));
  }
  Model.Confining_Beds.resize(static_cast<std::size_t>(Model.Number_Of_Layers), 0);
  if (!read_vector(reader, Model.Number_Of_Columns, Model.Variable_Cell_Widths, Model.Fixed_Cell_Width,
                   Model.Cell_Widths, "DELR"))
    fail("its cell widths (DELR)");
  if (!read_vector(reader, Model.Number_Of_Rows, Model.Variable_Cell_Heights, Model.Fixed_Cell_Height,
                   Model.Cell_Heights, "DELC"))
    fail("its cell heights (DELC)");
  check_sizes(reader, Model.Cell_Widths, "DELR");
  check_sizes(reader, Model.Cell_Heights, "DELC");
  Model.Fixed_Cell_Width *= factor;
  Model.Fixed_Cell_Height *= factor;
  for (double& w : Model.Cell_Widths) w *= factor;
  for (double& h : Model.Cell_Heights) h *= factor;
  if (!read_grid(reader, Model.Number_Of_Columns, Model.Number_Of_Rows, factor, Model.Superface, "TOP"))
    fail("the top of layer 1");
  Model.Layers.resize(static_cast<std::size_t>(Model.Number_Of_Layers));
  for (std::int32_t k = 0; k < Model.Number_Of_Layers; ++k)
    if (!read_grid(reader, Model.Number_Of_Columns, Model.Number_Of_Rows, factor, Model.Layers[k],
                   "BOTM of layer " + std::to_string(k + 1)))
      fail("the bottom of layer " + std::to_string(k + 1));
  reader.Refusals().Refuse_If_Any();
}

void TModflow::make_edges() {
  m_x_edges.assign(1, 0);
  for (const double w : Model.Cell_Widths) m_x_edges.push_back(m_x_edges.back() + w);
  // DELC lists the rows from the north; edges are counted from the south.
  m_y_edges.assign(1, 0);
  for (auto h = Model.Cell_Heights.rbegin(); h != Model.Cell_Heights.rend(); ++h)
    m_y_edges.push_back(m_y_edges.back() + *h);
}

double TModflow::Cell_X0(std::int32_t column) const { return Model.X_Origin + m_x_edges[column]; }
double TModflow::Cell_Width(std::int32_t column) const { return m_x_edges[column + 1] - m_x_edges[column]; }
double TModflow::Cell_Y0(std::int32_t row) const { return Model.Y_Origin + m_y_edges[row]; }
double TModflow::Cell_Height(std::int32_t row) const { return m_y_edges[row + 1] - m_y_edges[row]; }
double TModflow::Cell_Top(std::int32_t layer, std::int32_t column, std::int32_t row) const {
  const TModflow_Grid& top = layer == 0 ? Model.Superface : Model.Layers[layer - 1];
  return top[column][row];
}
double TModflow::Cell_Bottom(std::int32_t layer, std::int32_t column, std::int32_t row) const {
  return Model.Layers[layer][column][row];
}

bool TModflow::Load_Zone_File(const std::string& file_name) {
  Zardoz_Show_Line("Loading Zone File (" + file_name + ") ...");
  try {
    Check_Import_File(file_name);
    TTokenReader reader(Read_Text_File_Lines(file_name), file_name);
    reader.Skip_Comments();
    std::string line;
    if (!reader.Next_Line(line)) Refuse_File(file_name, "the file holds no arrays");
    Model.Zones.assign(static_cast<std::size_t>(Model.Number_Of_Layers), TModflow_Grid());
    for (std::int32_t k = 0; k < Model.Number_Of_Layers; ++k) {
      // The array's name, then its control line.
      const std::string what = "zones of layer " + std::to_string(k + 1);
      if (!reader.Next_Line(line) ||
          !read_grid(reader, Model.Number_Of_Columns, Model.Number_Of_Rows, 1, Model.Zones[k], what))
        Refuse_File(file_name, "the file ends before the " + what + ": it was cut short");
    }
    reader.Refusals().Refuse_If_Any();
  } catch (const EImportFault& refusal) {
    Model.Zones.clear();
    Report_Refused_Import("MODFLOW Zones", refusal);
    return false;
  }
  return true;
}

bool TModflow::Cell_Node_Range(const TSolid& solid, std::int32_t layer, std::int32_t column, std::int32_t row,
                               TNodeRange& r) const {
  const double x0 = Cell_X0(column), x1 = x0 + Cell_Width(column);
  const double y0 = Cell_Y0(row), y1 = y0 + Cell_Height(row);
  r.x0 = std::max(0, solid.x_loc(x0));
  r.x1 = std::min(solid.X_Nodes - 1, solid.x_loc(x1));
  r.y0 = std::max(0, solid.y_loc(y0));
  r.y1 = std::min(solid.Y_Nodes - 1, solid.y_loc(y1));
  r.z0 = std::max(0, solid.z_loc(Cell_Bottom(layer, column, row)));
  r.z1 = std::min(solid.Z_Nodes - 1, solid.z_loc(Cell_Top(layer, column, row)));
  return r.x0 <= r.x1 && r.y0 <= r.y1 && r.z0 <= r.z1;
}

bool TModflow::Modflow_To_Orvane(const std::string& zone_file, TSolid& solid) {
  if (!Load_Zone_File(zone_file)) return false;
  Zardoz_Show_Line("Converting ...");
  for (std::int32_t i = 0; i < Model.Number_Of_Layers; ++i) {
    Zardoz_Show_Line("Layer #" + std::to_string(i) + " of " + std::to_string(Model.Number_Of_Layers));
    for (std::int32_t j = 0; j < Model.Number_Of_Columns; ++j) {
      Zardoz_Progress(j, Model.Number_Of_Columns);
      if (Zardoz_Cancelled) {
        Zardoz_Show_Aborted();
        return false;
      }
      for (std::int32_t k = 0; k < Model.Number_Of_Rows; ++k) {
        TNodeRange r;
        if (!Cell_Node_Range(solid, i, j, k, r)) continue;
        const float zone = static_cast<float>(Model.Zones[i][j][k]);
        for (std::int32_t x = r.x0; x <= r.x1; ++x)
          for (std::int32_t y = r.y0; y <= r.y1; ++y)
            for (std::int32_t z = r.z0; z <= r.z1; ++z) solid.Save_Node(x, y, z, zone);
      }
    }
  }
  return true;
}

bool TModflow::Orvane_To_Modflow(const TSolid& solid, const std::string& zone_file) {
  Zardoz_Show_Line("Converting ...");
  Model.Zones.clear();
  for (std::int32_t i = 0; i < Model.Number_Of_Layers; ++i) {
    Zardoz_Show_Line("Layer #" + std::to_string(i) + " of " + std::to_string(Model.Number_Of_Layers));
    TModflow_Grid grid(static_cast<std::size_t>(Model.Number_Of_Columns),
                       std::vector<double>(static_cast<std::size_t>(Model.Number_Of_Rows), 0));
    for (std::int32_t j = 0; j < Model.Number_Of_Columns; ++j) {
      Zardoz_Progress(j, Model.Number_Of_Columns);
      if (Zardoz_Cancelled) {
        Zardoz_Show_Aborted();
        return false;
      }
      for (std::int32_t k = 0; k < Model.Number_Of_Rows; ++k) {
        TNodeRange r;
        if (!Cell_Node_Range(solid, i, j, k, r)) continue;
        double sum = 0;
        std::int64_t count = 0;
        for (std::int32_t x = r.x0; x <= r.x1; ++x)
          for (std::int32_t y = r.y0; y <= r.y1; ++y)
            for (std::int32_t z = r.z0; z <= r.z1; ++z) {
              const double v = solid.model[x][y][z];
              // A null node is no value: it would drag the mean to -1E27.
              if (v <= null_level) continue;
              sum += v;
              ++count;
            }
        grid[j][k] = count > 0 ? sum / static_cast<double>(count) : 0;
      }
    }
    Model.Zones.push_back(std::move(grid));
  }
  Save_File_Safely(zone_file,
                   Modflow_Zone_File_Text(Model.Zones, Model.Number_Of_Columns, Model.Number_Of_Rows));
  return true;
}

std::string Modflow_Zone_Control_Line() {
  std::string line(56, ' ');
  line.replace(8, 2, "40");       // ends in column 10
  line.replace(19, 1, "1");       // column 20
  line.replace(20, 6, "(50I3)");  // from column 21
  line.replace(48, 2, "-1");      // ends in column 50
  line.replace(55, 1, "?");       // column 56
  return line;
}

std::string Modflow_Zone_File_Text(const std::vector<TModflow_Grid>& zones, std::int32_t columns, std::int32_t rows) {
  std::string text = "# MODFLOW2000 Zone File\r\n";
  // A comment too, so that the reader (which takes the first other line as
  // the array count) reads the file back in step.
  text += "# Created by Orvane -> Modflow2000 conversion program.\r\n";
  text += std::to_string(zones.size()) + "\r\n";
  const std::string control = Modflow_Zone_Control_Line();
  for (std::size_t k = 0; k < zones.size(); ++k) {
    text += "Zone" + std::to_string(k + 1) + "\r\n" + control + "\r\n";
    for (std::int32_t row = rows - 1; row >= 0; --row) {
      std::string line;
      for (std::int32_t column = 0; column < columns; ++column) {
        if (column > 0) line += ' ';
        line += Real_To_US_Text(1, zones[k][column][row]);
      }
      text += line + "\r\n";
    }
  }
  return text;
}

std::vector<std::string> TModflow::Model_Stats() const {
  const std::string u = m_options.Z_Units == Linear_Meters ? " Meters" : " Feet";
  auto real = [](double v) { return Real_To_Text(6, v); };
  std::vector<std::string> lines = {
      "Number of Layers = " + std::to_string(Model.Number_Of_Layers),
      "Number of Rows = " + std::to_string(Model.Number_Of_Rows),
      "Number of Columns = " + std::to_string(Model.Number_Of_Columns),
      "Number of Stress Periods = " + std::to_string(Model.Number_Of_Stress_Periods),
      "Time Units = " + std::to_string(Model.Time_Units),
      "Length Units = " + std::to_string(Model.Length_Units),
      "Confining Layers:"};
  for (std::size_t k = 0; k < Model.Confining_Beds.size(); ++k)
    lines.push_back("   Layer " + std::to_string(k + 1) + ": " + std::to_string(Model.Confining_Beds[k]));
  auto range = [&](const char* title, bool variable, double constant, const std::vector<double>& values,
                   const char* constant_text) {
    if (variable && !values.empty()) {
      lines.push_back(std::string(title) + " = Variable");
      lines.push_back("   Min = " + real(*std::min_element(values.begin(), values.end())) + u);
      lines.push_back("   Max = " + real(*std::max_element(values.begin(), values.end())) + u);
    } else {
      lines.push_back(std::string(title) + constant_text + real(constant) + u);
    }
  };
  range("Cell Widths", Model.Variable_Cell_Widths, Model.Fixed_Cell_Width, Model.Cell_Widths, " = Constant: ");
  range("Cell Heights", Model.Variable_Cell_Heights, Model.Fixed_Cell_Height, Model.Cell_Heights, " = Constant = ");
  double z_min = 1E300, z_max = -1E300;
  auto extend = [&](const TModflow_Grid& grid) {
    for (const auto& column : grid)
      for (const double v : column)
        if (v > null_level) z_min = std::min(z_min, v), z_max = std::max(z_max, v);
  };
  extend(Model.Superface);
  for (const TModflow_Grid& layer : Model.Layers) extend(layer);
  const double width = m_x_edges.empty() ? 0 : m_x_edges.back(), height = m_y_edges.empty() ? 0 : m_y_edges.back();
  lines.push_back("Model Extents");
  lines.push_back("   X: " + real(Model.X_Origin) + " to " + real(Model.X_Origin + width) + u);
  lines.push_back("   Y: " + real(Model.Y_Origin) + " to " + real(Model.Y_Origin + height) + u);
  lines.push_back("   Z: " + real(z_min) + " to " + real(z_max) + u);
  return lines;
}

void TModflow::List_Model_Stats() const {
  Zardoz_Close();
  std::string text;
  for (const std::string& line : Model_Stats()) text += line + "\r";
  Report_Run_Information(text);
}

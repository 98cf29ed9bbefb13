// The ZMAP+ grid: "!" comment lines, a three-line "@" header, a transform
// line and a closing "@" line, then the values in fixed-width fields, column
// after column from the west, each column from its northern node down.
#include <filesystem>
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

namespace zmap_detail {

class EZmapFailure : public EOvError {
 public:
  using EOvError::EOvError;
};

// The header's fields, split at commas, each trimmed.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(Trim_Text(std::string_view(line).substr(start, comma - start)));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

std::string field(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

bool integer_of(const std::string& text, std::int32_t& value) { return Parse_Plain_Integer(text, value); }

// Files carry "." decimals; a number in the user's own format is taken too.
double real_of(const std::string& text) {
  double value = 0;
  if (Parse_Plain_Real(text, value)) return value;
  return Text_To_Real_Def(text, Failed_Conversion_Value);
}

bool read_grid(grid_import_object& import) {
  TGridFileReader in(import.input_file());
  std::string line;
  // The header: the first "@" line after the first line of the file.
  if (!in.Read_Line(line)) throw EZmapFailure(" is not a valid ZMAP file.");
  bool found = false;
  while (in.Read_Line(line))
    if (!line.empty() && line[0] == '@') {
      found = true;
      break;
    }
  if (!found) throw EZmapFailure(" is not a valid ZMAP file.");

  const std::vector<std::string> first = fields_of(line);
  if (!Texts_Equal(field(first, 1), "GRID", false)) throw EZmapFailure(" is not a ZMAP GRID file.");
  std::int32_t per_line = 0;
  if (!integer_of(field(first, 2), per_line) || per_line < 1)
    throw EZmapFailure(" - the nodes per line value is invalid.");

  if (!in.Read_Line(line)) throw EZmapFailure(" - the field length is invalid");
  const std::vector<std::string> second = fields_of(line);
  std::int32_t width = 0;
  if (!integer_of(field(second, 0), width) || width < 1) throw EZmapFailure(" - the field length is invalid");
  const std::string blank = field(second, 1);
  std::int32_t offset = 0;
  if (!integer_of(field(second, 2), offset) || offset < 0) offset = 0;
  double blank_value = 0;
  const bool blank_is_number = Parse_Plain_Real(blank, blank_value);

  if (!in.Read_Line(line)) throw EZmapFailure(" - the y node count is invalid");
  const std::vector<std::string> third = fields_of(line);
  TGrd& grid = *import.grid;
  if (!integer_of(field(third, 0), grid.Y_Nodes) || grid.Y_Nodes < 1)
    throw EZmapFailure(" - the y node count is invalid");
  if (!integer_of(field(third, 1), grid.X_Nodes) || grid.X_Nodes < 1)
    throw EZmapFailure(" - the x node count is invalid");
  grid.X_Min = real_of(field(third, 2));
  grid.X_Max = real_of(field(third, 3));
  grid.Y_Min = real_of(field(third, 4));
  grid.Y_Max = real_of(field(third, 5));
  for (const double extent : {grid.X_Min, grid.X_Max, grid.Y_Min, grid.Y_Max})
    if (extent == Failed_Conversion_Value) throw EZmapFailure(" - the grid's extents are invalid");
  grid.x_spacing = grid.X_Nodes > 1 ? (grid.X_Max - grid.X_Min) / (grid.X_Nodes - 1) : 0;
  grid.y_spacing = grid.Y_Nodes > 1 ? (grid.Y_Max - grid.Y_Min) / (grid.Y_Nodes - 1) : 0;
  // The lattice's own message has been shown: nothing more to say.
  if (!import.Check_Lattice()) return false;
  // Every node takes a field of the data, blank or not.
  if (in.Remaining() < static_cast<std::uint64_t>(grid.X_Nodes) * static_cast<std::uint64_t>(grid.Y_Nodes))
    throw EZmapFailure(" - the file ends before its last node.");
  if (import.Confirm_Large_Grid(static_cast<std::int64_t>(grid.X_Nodes) * grid.Y_Nodes)) return false;
  import.initialize_nodes(import.options.default_z);

  // Further "@" lines belong to the header; the data start two lines after
  // the first line that is not one (the transform line and the closing "@").
  bool more = in.Read_Line(line);
  while (more && !line.empty() && line[0] == '@') more = in.Read_Line(line);
  in.Read_Line(line);

  std::int32_t taken = per_line;
  for (std::int32_t x = 0; x < grid.X_Nodes; ++x) {
    Zardoz_Check_Cancel();
    taken = per_line;  // every column starts on a new line
    for (std::int32_t y = grid.Y_Nodes - 1; y >= 0; --y) {
      if (taken >= per_line) {
        if (!in.Read_Line(line)) throw EZmapFailure(" - the file ends before its last node.");
        taken = 0;
      }
      const std::size_t at = static_cast<std::size_t>(offset) + static_cast<std::size_t>(taken) * width;
      const std::string text = at < line.size() ? Trim_Text(std::string_view(line).substr(at, width)) : std::string();
      ++taken;
      // The blank matches as text, or as the same number written otherwise
      // ("-9999.0000000" for "-9999").
      const double value = real_of(text);
      if (Texts_Equal(text, blank, false) || (blank_is_number && value == blank_value)) continue;
      if (value == Failed_Conversion_Value)
        throw EZmapFailure(" - the value \"" + text + "\" of column " + std::to_string(x + 1) + " is invalid.");
      import.save_node(x, y, value);
    }
    Zardoz_Progress(x + 1, grid.X_Nodes);
  }
  return true;
}

}  // namespace zmap_detail

bool Read_Zmap_Grid(grid_import_object& import) {
  Zardoz_Show_Line_Fmt("Converting %s (ZMAP) to %s (Orvane) ...", import.input_file(), import.output_file());
  try {
    return zmap_detail::read_grid(import);
  } catch (const zmap_detail::EZmapFailure& failure) {
    // Every failure names the file: the message reads "<file name><reason>".
    Zardoz_Error(std::filesystem::path(import.input_file()).filename().string() + failure.what());
    return false;
  }
}

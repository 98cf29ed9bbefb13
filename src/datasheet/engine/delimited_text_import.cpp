// The delimited-text import of the datasheet: a text file of one record a
// line, optionally headed by a titles line and a units line, read into the
// sheet from its first data row without clearing it first.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "datasheet/engine/hidden_sheet.h"
#include "datasheet/engine/super_grid_engine.h"
#include "datasheet/super_grid.h"

namespace {

// At most this many items of a line, the row switch included.
constexpr int Maximum_Items = 201;

// Writes the items into the row from column 0 on, as far as the sheet has
// columns; cells past the last item keep what they held.
void write_row(TSuperGrid& sheet, std::int32_t row, const std::vector<std::string>& items) {
  for (std::size_t k = 0; k < items.size() && static_cast<std::int32_t>(k) < sheet.ColCount(); ++k)
    sheet.Add(static_cast<std::int32_t>(k), row, items[k]);
}

// Cuts a line holding double quotes the way spreadsheets write such files: a
// field that opens with a quote runs to its closing quote, so a delimiter
// inside it stays in the value; a doubled quote inside stands for one, and
// the enclosing quotes are not part of the value. Otherwise as Split_To_List.
// False, with the items as they were, when a quote opened is never closed.
bool split_quoted(char delimiter, const std::string& line, std::vector<std::string>& items, bool collapse) {
  const std::size_t start = items.size(), limit = start + Maximum_Items;
  items.emplace_back("1");
  std::string field;
  bool quoted = false, in_quotes = false, at_start = true, ends_with_delimiter = false;
  for (std::size_t i = 0; i < line.size() && items.size() < limit; ++i) {
    const char c = line[i];
    ends_with_delimiter = false;
    if (in_quotes) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        in_quotes = false;
      }
    } else if (c == '"' && at_start) {
      in_quotes = quoted = true;
      at_start = false;
    } else if (c == delimiter) {
      // Collapsing drops the empty fields of doubled and leading delimiters.
      if (!collapse || quoted || !field.empty()) items.push_back(field);
      field.clear();
      quoted = false;
      at_start = ends_with_delimiter = true;
    } else {
      field += c;
      at_start = false;
    }
  }
  if (in_quotes) {
    items.resize(start);
    return false;
  }
  if (items.size() < limit && (!field.empty() || quoted || ends_with_delimiter)) items.push_back(field);
  return true;
}

std::vector<std::string> line_items(const std::string& first, char delimiter, const std::string& line, bool collapse) {
  std::vector<std::string> items{first};
  // A quote left open (an inch mark, say) is an ordinary character.
  if (line.find('"') == std::string::npos || !split_quoted(delimiter, line, items, collapse))
    Split_To_List(delimiter, line, items, true, collapse, Maximum_Items);
  return items;
}

const std::string& header_line(const std::vector<std::string>& lines, std::size_t index, const std::string& file_name) {
  if (index >= lines.size())
    throw EOvError("Text Import file \"" + file_name + "\" ends before its header line " + std::to_string(index + 1) +
                   ".");
  return lines[index];
}

// The units line: each item from sheet column 2 on names a unit (by its
// identifier) or else a column type; the column is defined with its title.
void define_unit_columns(TSuperGrid& sheet, const std::vector<std::string>& items) {
  for (std::size_t k = 2; k < items.size() && static_cast<std::int32_t>(k) < sheet.ColCount(); ++k) {
    const auto col = static_cast<std::int32_t>(k);
    const TOV_Units unit = Units_From_Enum_Name(items[k]);
    const std::int32_t type =
        unit != Units_Undefined ? TSuperGrid::Get_ColType(unit) : TSuperGrid::Get_ColType(items[k]);
    sheet.Define_Column(col, sheet.Cells(col, 0), type, unit, 60);
  }
}

}  // namespace

void TSuperGrid_Engine::Import_Delimited_Text(const std::string& file_name, char delimiter, bool includes_header,
                                              bool process_header, bool one_row_header, int header_lines_to_skip,
                                              int decimation, bool collapse_delimiters) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error)) {
    Zardoz_Error("Text Import file \"" + file_name + "\" does not exist.");
    return;
  }
  // An interval below 1 would divide by zero; it keeps every line.
  if (decimation < 1) decimation = 1;
  TSuperGrid& sheet = *SuperGrid;
  {
    THiddenSheet hidden(sheet);
    Zardoz_Show_Line("Reading data from " + file_name + " ...");
    const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
    sheet.Set_RowCount(static_cast<std::int32_t>(lines.size()) / decimation + 10);

    std::size_t first_data_line = 0;
    if (includes_header && process_header) {
      const std::string& titles = header_line(lines, 0, file_name);
      for (std::int32_t col = 0; col < sheet.ColCount(); ++col) sheet.Set_Cells(col, 1, "");
      sheet.Add(0, 1, "Units");
      write_row(sheet, 0, line_items("Titles", delimiter, titles, collapse_delimiters));
      first_data_line = 1;
      if (!one_row_header) {
        const std::vector<std::string> units =
            line_items("Units", delimiter, header_line(lines, 1, file_name), collapse_delimiters);
        define_unit_columns(sheet, units);
        write_row(sheet, 1, units);
        first_data_line = 2;
      }
    } else if (includes_header) {
      first_data_line = static_cast<std::size_t>(std::max(header_lines_to_skip, 0));
    }

    // The first data line and every decimation-th line after it are kept.
    int counter = decimation - 1;
    std::int32_t row = sheet.First_Data_Row();
    for (std::size_t index = first_data_line; index < lines.size(); ++index) {
      if (++counter == decimation) {
        counter = 0;
        write_row(sheet, row,
                  line_items(std::to_string(sheet.Data_Row_Of(row)), delimiter, lines[index], collapse_delimiters));
        ++row;
      }
      Zardoz_Progress(static_cast<double>(index), static_cast<double>(lines.size()));
      if (Zardoz_Cancelled) break;
    }

    for (std::int32_t col = 1; col < sheet.ColCount(); ++col)
      if (sheet.Cell_Is_Empty(col, 0)) sheet.Add(col, 0, std::to_string(col - sheet.FixedCols() + 1));
    for (std::int32_t r = sheet.First_Data_Row(); r < sheet.RowCount(); ++r)
      if (sheet.Cell_Is_Empty(0, r)) sheet.Add(0, r, std::to_string(sheet.Data_Row_Of(r)));
    sheet.Optimize();
    sheet.UpdateUnits(sheet.Unitz);
  }
  Offer_Dimension_Update();
}

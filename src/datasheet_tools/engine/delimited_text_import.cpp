// The delimited-text import of the datasheet: a text file of one record a
// line, optionally headed by a titles line and a units line, read into the
// sheet from its first data row without clearing it first.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/axis_titles.h"
#include "core/legacy_code_page.h"
#include "core/option_read_record.h"
#include "core/text_conversions.h"
#include "core/text_lines.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet_tools/engine/hidden_sheet.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet/super_grid.h"
#include "platform/large_buffers.h"
#include "platform/whole_file.h"

namespace {

// At most this many items of a line, the row switch included.
constexpr int Maximum_Items = 201;

// The items of one line. The texts are kept from line to line and
// overwritten, so that a file of millions of lines costs no allocation per
// line or per item.
class TLine_Items {
 public:
  std::size_t size() const { return m_count; }
  const std::string& operator[](std::size_t k) const { return m_texts[k]; }
  void clear() { m_count = 0; }
  void resize(std::size_t count) { m_count = std::min(count, m_count); }
  void push(std::string_view text) {
    if (m_count == m_texts.size())
      m_texts.emplace_back(text);
    else
      m_texts[m_count].assign(text.data(), text.size());
    ++m_count;
  }

 private:
  std::vector<std::string> m_texts;
  std::size_t m_count = 0;
};

// Writes the items into the row from column 0 on, as far as the sheet has
// columns; cells past the last item keep what they held.
void write_row(TSuperGrid& sheet, std::int32_t row, const TLine_Items& items) {
  for (std::size_t k = 0; k < items.size() && static_cast<std::int32_t>(k) < sheet.ColCount(); ++k)
    sheet.Add(static_cast<std::int32_t>(k), row, items[k]);
}

// Cuts a line without quotes: the row switch "1", then the text between
// delimiters. Collapsing drops leading delimiters and reads a run of them as
// one. A line ending in a delimiter has a last, empty item; an empty line
// has none.
void split_plain(char delimiter, std::string_view line, TLine_Items& items, bool collapse, std::string& collapsed) {
  if (line.empty()) return;
  std::string_view work = line;
  if (collapse) {
    collapsed.clear();
    for (const char c : line)
      if (c != delimiter || (!collapsed.empty() && collapsed.back() != delimiter)) collapsed += c;
    work = collapsed;
  }
  items.push("1");
  int appended = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (work[i] != delimiter) continue;
    items.push(work.substr(start, i - start));
    start = i + 1;
    if (++appended >= Maximum_Items) return;
  }
  const std::string_view last = work.substr(start);
  if (!last.empty() || work.empty() || work.back() == delimiter) items.push(last);
}

// Cuts a line holding double quotes the way spreadsheets write such files: a
// field that opens with a quote runs to its closing quote, so a delimiter
// inside it stays in the value; a doubled quote inside stands for one, and
// the enclosing quotes are not part of the value. Otherwise as split_plain.
// False, with the items as they were, when a quote opened is never closed.
bool split_quoted(char delimiter, std::string_view line, TLine_Items& items, bool collapse, std::string& field) {
  const std::size_t start = items.size(), limit = start + Maximum_Items;
  items.push("1");
  field.clear();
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
      if (!collapse || quoted || !field.empty()) items.push(field);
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
  if (items.size() < limit && (!field.empty() || quoted || ends_with_delimiter)) items.push(field);
  return true;
}

// The items of a line after `first` (the text of grid column 0).
class TLine_Splitter {
 public:
  TLine_Splitter(char delimiter, bool collapse) : m_delimiter(delimiter), m_collapse(collapse) {}
  const TLine_Items& split(std::string_view first, std::string_view line) {
    m_items.clear();
    m_items.push(first);
    // A quote left open (an inch mark, say) is an ordinary character.
    if (line.find('"') == std::string_view::npos || !split_quoted(m_delimiter, line, m_items, m_collapse, m_buffer))
      split_plain(m_delimiter, line, m_items, m_collapse, m_buffer);
    return m_items;
  }

 private:
  char m_delimiter;
  bool m_collapse;
  TLine_Items m_items;
  std::string m_buffer;
};

using TImport_Bytes = std::vector<char, platform::TUninitialised_Allocator<char>>;

// The file's text, decoded as Decode_Text_Bytes does, without a copy when
// the bytes are UTF-8 already (by far the most common case).
std::string_view file_text(const std::string& file_name, TImport_Bytes& bytes, std::string& decoded) {
  const platform::TWhole_File_Read read = platform::Read_Whole_File(file_name, bytes, 1);
  if (read != platform::TWhole_File_Read::Done) {
    const std::string reason = read == platform::TWhole_File_Read::Cut_Short
                                   ? std::string("It became shorter while it was read.")
                                   : std::string(std::strerror(errno));
    throw EOsError("Cannot open file \"" + file_name + "\". " + reason);
  }
  const std::string_view text = Text_Bytes_As_Utf8(std::string_view(bytes.data(), bytes.size()), decoded);
  // Converted, the file's own bytes are no longer needed.
  if (text.data() == decoded.data()) TImport_Bytes().swap(bytes);
  return text;
}

std::string_view header_line(std::string_view text, std::size_t index, std::size_t line_count,
                             const std::string& file_name) {
  if (index >= line_count)
    throw EOvError("Text Import file \"" + file_name + "\" ends before its header line " + std::to_string(index + 1) +
                   ".");
  TText_Lines lines{text};
  std::string_view line;
  for (std::size_t k = 0; k <= index; ++k) lines.next(line);
  return line;
}

// The units line: each item from sheet column 2 on names a unit (by its
// identifier) or else a column type; the column is defined with its title.
void define_unit_columns(TSuperGrid& sheet, const TLine_Items& items) {
  for (std::size_t k = 2; k < items.size() && static_cast<std::int32_t>(k) < sheet.ColCount(); ++k) {
    const auto col = static_cast<std::int32_t>(k);
    const TOV_Units unit = Units_From_Enum_Name(items[k]);
    const std::int32_t type =
        unit != Units_Undefined ? TSuperGrid::Get_ColType(unit) : TSuperGrid::Get_ColType(items[k]);
    sheet.Define_Column(col, sheet.Cells(col, 0), type, unit, 60);
  }
}

// Room in each column the first data line fills, for the rows to come: texts
// of about that line's lengths all the way down (an eighth to spare, never
// more than the whole text), so that a large file's columns are not copied
// as they grow.
void reserve_columns(TSuperGrid& sheet, const TLine_Items& first_items, std::int32_t rows, std::size_t text_bytes) {
  const std::size_t most_pool_bytes = text_bytes + 4 * static_cast<std::size_t>(rows);
  for (std::size_t k = 0; k < first_items.size() && static_cast<std::int32_t>(k) < sheet.ColCount(); ++k) {
    const std::size_t length = first_items[k].size();
    const std::size_t pooled = length > 7 ? 4 + length : 0;
    const auto count = static_cast<std::size_t>(rows);
    const std::size_t pool_bytes =
        count == 0 || pooled > most_pool_bytes / count ? most_pool_bytes : std::min(most_pool_bytes, pooled * count / 8 * 9);
    sheet.Reserve_Column(static_cast<std::int32_t>(k), sheet.First_Data_Row() + rows, pool_bytes);
  }
}

// A header of titles alone gives no column a unit, and every map and scan
// refuses coordinates without one. The columns whose titles name the
// coordinates (Easting, Northing, Elevation, X, Y, Z ...) take the sheet's
// coordinate settings, so that a plain file of stations maps at once;
// Column Properties shows and changes them. A sheet that has no settings of
// its own takes the open project's; without a project the units are left to
// the user, and the tools say which to set.
void adopt_coordinate_units(TSuperGrid& sheet) {
  if (sheet.Unitz.XY_Units == Units_Undefined && dm && dm->Connected()) dm->SetUnitzFromDB(sheet.Unitz);
  // Columns 0 and 1 hold the row numbers and the row switch.
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col) {
    if (sheet.ColUnit(col) != Units_Undefined) continue;
    const std::string title = sheet.Cells(col, 0);
    TOV_Units unit = Units_Undefined;
    if (Title_Names_Axis(title, 'X') || Title_Names_Axis(title, 'Y'))
      unit = sheet.Unitz.XY_Units;
    else if (Title_Names_Axis(title, 'Z'))
      unit = sheet.Unitz.Z_Units;
    if (unit != Units_Undefined) sheet.Define_Column(col, title, TSuperGrid::Get_ColType(unit), unit, sheet.ColWidths(col));
  }
}

}  // namespace

void TSuperGrid_Engine::Import_Delimited_Text(const std::string& file_name, char delimiter, bool includes_header,
                                              bool process_header, bool one_row_header, int header_lines_to_skip,
                                              int decimation, bool collapse_delimiters) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error)) {
    Zardoz_Error(Missing_Input_File_Text(file_name, "text"));
    return;
  }
  // An interval below 1 would divide by zero; it keeps every line.
  if (decimation < 1) decimation = 1;
  TSuperGrid& sheet = *SuperGrid;
  {
    THiddenSheet hidden(sheet);
    Zardoz_Show_Line("Reading data from " + file_name + " ...");
    TImport_Bytes bytes;
    std::string decoded;
    const std::string_view text = file_text(file_name, bytes, decoded);
    std::size_t line_count = 0;
    {
      TText_Lines counter{text};
      for (std::string_view line; counter.next(line);) ++line_count;
    }
    sheet.Set_RowCount(static_cast<std::int32_t>(line_count) / decimation + 10);

    TLine_Splitter splitter(delimiter, collapse_delimiters);
    std::size_t first_data_line = 0;
    if (includes_header && process_header) {
      const std::string_view titles = header_line(text, 0, line_count, file_name);
      for (std::int32_t col = 0; col < sheet.ColCount(); ++col) sheet.Set_Cells(col, 1, "");
      sheet.Add(0, 1, "Units");
      write_row(sheet, 0, splitter.split("Titles", titles));
      first_data_line = 1;
      if (!one_row_header) {
        const TLine_Items& units = splitter.split("Units", header_line(text, 1, line_count, file_name));
        define_unit_columns(sheet, units);
        write_row(sheet, 1, units);
        first_data_line = 2;
      }
    } else if (includes_header) {
      first_data_line = static_cast<std::size_t>(std::max(header_lines_to_skip, 0));
    }

    // The first data line and every decimation-th line after it are kept.
    // The gauge moves (and the window answers its Cancel button) once per
    // hundredth of the lines, not once per line.
    TText_Lines lines{text};
    std::string_view line;
    for (std::size_t index = 0; index < first_data_line && lines.next(line); ++index) {
    }
    const std::size_t data_lines = line_count > first_data_line ? line_count - first_data_line : 0;
    const auto kept_rows = static_cast<std::int32_t>((data_lines + static_cast<std::size_t>(decimation) - 1) /
                                                     static_cast<std::size_t>(decimation));
    int counter = decimation - 1;
    int shown_percent = -1;
    std::int32_t row = sheet.First_Data_Row();
    for (std::size_t index = first_data_line; index < line_count && lines.next(line); ++index) {
      if (++counter == decimation) {
        counter = 0;
        const TLine_Items& items = splitter.split(std::to_string(sheet.Data_Row_Of(row)), line);
        if (row == sheet.First_Data_Row()) reserve_columns(sheet, items, kept_rows, text.size());
        write_row(sheet, row, items);
        ++row;
      }
      const auto percent = static_cast<int>(static_cast<double>(index) * 100 / static_cast<double>(line_count));
      if (percent != shown_percent) {
        Zardoz_Progress(static_cast<double>(index), static_cast<double>(line_count));
        shown_percent = percent;
      }
      if (Zardoz_Cancelled) break;
    }

    for (std::int32_t col = 1; col < sheet.ColCount(); ++col)
      if (sheet.Cell_Is_Empty(col, 0)) sheet.Add(col, 0, std::to_string(col - sheet.FixedCols() + 1));
    for (std::int32_t r = sheet.First_Data_Row(); r < sheet.RowCount(); ++r)
      if (sheet.Cell_Is_Empty(0, r)) sheet.Add(0, r, std::to_string(sheet.Data_Row_Of(r)));
    sheet.Optimize();
    sheet.UpdateUnits(sheet.Unitz);
    adopt_coordinate_units(sheet);
  }
  Offer_Dimension_Update();
}

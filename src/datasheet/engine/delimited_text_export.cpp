#include "datasheet/engine/delimited_text_export.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/errors/ov_error.h"
#include "core/menu_settings.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "platform/atomic_file.h"

namespace {

// The code that puts each value on a line of its own.
constexpr int One_Value_Per_Line = 4;

std::string upper_identifier(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string export_value(std::string value, bool quotes, bool remove_commas) {
  if (remove_commas) value.erase(std::remove(value.begin(), value.end(), ','), value.end());
  if (!quotes) return value;
  // A quote inside a quoted value is doubled, as spreadsheets write it and
  // the text import reads it: a single one would end the value early.
  std::string quoted = "\"";
  for (const char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

void add_line(std::vector<std::string>& lines, const std::vector<std::string>& values, int delimiter) {
  if (delimiter == One_Value_Per_Line) {
    lines.insert(lines.end(), values.begin(), values.end());
    return;
  }
  std::string line;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) line += static_cast<char>(delimiter);
    line += values[k];
  }
  lines.push_back(std::move(line));
}

}  // namespace

void Export_Datasheet_Text(TSuperGrid& sheet, const std::string& file_name, int delimiter, bool quotes,
                           bool column_titles, bool remove_commas, bool open_in_editor) {
  if (Trim_Text(file_name).empty())
    throw EOvError("The datasheet was not exported: no file name is given (EXPORT_TXT REPORT_NAME).");
  if (delimiter <= 0 || delimiter > 255)
    throw EOvError("The datasheet was not exported: the delimiter code " + std::to_string(delimiter) +
                   " (EXPORT_TXT DELIMITER) is not a character.");
  Zardoz_Show_Line("Exporting data to " + file_name + " file ...");
  std::int32_t last_column = 0, last_row = 0;
  sheet.Get_Used_Cols_Rows(last_column, last_row);

  std::vector<std::string> lines, values;
  const auto row_values = [&](auto&& value_of) {
    values.clear();
    for (std::int32_t col = 2; col <= last_column; ++col)
      values.push_back(export_value(value_of(col), quotes, remove_commas));
    add_line(lines, values, delimiter);
  };
  if (column_titles) {
    row_values([&](std::int32_t col) { return sheet.Cells(col, 0); });
    row_values([&](std::int32_t col) {
      const TOV_Units unit = sheet.ColUnit(col);
      return upper_identifier(unit == Units_Undefined ? Column_Type_Name(sheet.ColType(col)) : Units_To_Name(unit));
    });
  }
  for (std::int32_t row = sheet.First_Data_Row(); row <= last_row; ++row) {
    if (!sheet.RowEnabled(row)) continue;
    row_values([&](std::int32_t col) { return sheet.Cells(col, row); });
  }

  std::string text;
  bool beyond_ascii = false;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  for (const unsigned char c : text)
    if (c >= 0x80) beyond_ascii = true;
  // Accented names and units are kept: such a file is marked as UTF-8 so
  // that other programs read it so.
  if (beyond_ascii) text.insert(0, "\xEF\xBB\xBF");
  platform::Write_File_Atomically(file_name, text);
  if (open_in_editor) Show_Text_File(file_name);
}

#include "datasheet_tools/engine/delimited_text_export.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "coords/units.h"
#include "platform/errors/ov_error.h"
#include "core/menu_settings.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "core/loop_progress.h"
#include "datasheet/super_grid.h"
#include "platform/atomic_file.h"

namespace {

// The code that puts each value on a line of its own.
constexpr int One_Value_Per_Line = 4;

// Appends the value, quoted or with its commas removed as asked. A quote
// inside a quoted value is doubled, as spreadsheets write it and the text
// import reads it: a single one would end the value early.
void append_value(std::string& out, std::string_view value, bool quotes, bool remove_commas) {
  if (!quotes && !remove_commas) {
    out.append(value);
    return;
  }
  if (quotes) out += '"';
  for (const char c : value) {
    if (remove_commas && c == ',') continue;
    if (quotes && c == '"') out += '"';
    out += c;
  }
  if (quotes) out += '"';
}

}  // namespace

std::string Units_Row_Text(const TSuperGrid& sheet, std::int32_t col) {
  const TOV_Units unit = sheet.ColUnit(col);
  return Upper_Case(unit == Units_Undefined ? Column_Type_Name(sheet.ColType(col)) : Units_To_Name(unit));
}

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

  // The text is built as one string, the mark of a UTF-8 file held at its
  // start and left out of what is written when every byte is ASCII.
  const std::string utf8_mark = "\xEF\xBB\xBF";
  std::string text = utf8_mark;
  {
    std::size_t estimate = 0;
    for (std::int32_t col = 2; col <= last_column; ++col)
      for (std::int32_t row = sheet.First_Data_Row(); row <= last_row; ++row) estimate += sheet.Cell(col, row).size() + 1;
    const auto rows = static_cast<std::size_t>(std::max(last_row - sheet.First_Data_Row() + 3, 0));
    const auto columns = static_cast<std::size_t>(std::max(last_column - 1, 0));
    text.reserve(utf8_mark.size() + estimate + rows * (delimiter == One_Value_Per_Line ? 2 * columns : 2) +
                 (quotes ? 2 * rows * columns : 0) + 1024);
  }
  const auto row_values = [&](auto&& value_of) {
    for (std::int32_t col = 2; col <= last_column; ++col) {
      if (col > 2 && delimiter != One_Value_Per_Line) text += static_cast<char>(delimiter);
      append_value(text, value_of(col), quotes, remove_commas);
      if (delimiter == One_Value_Per_Line) text += "\r\n";
    }
    if (delimiter != One_Value_Per_Line) text += "\r\n";
  };
  if (column_titles) {
    row_values([&](std::int32_t col) { return sheet.Cell(col, 0); });
    row_values([&](std::int32_t col) { return Units_Row_Text(sheet, col); });
  }
  TZardozLoopProgress progress(sheet.First_Data_Row(), last_row + 1);
  for (std::int32_t row = sheet.First_Data_Row(); row <= last_row; ++row) {
    progress.Step_Or_Abort(row);
    if (!sheet.RowEnabled(row)) continue;
    row_values([&](std::int32_t col) { return sheet.Cell(col, row); });
  }

  bool beyond_ascii = false;
  for (std::size_t k = utf8_mark.size(); k < text.size() && !beyond_ascii; ++k)
    beyond_ascii = static_cast<unsigned char>(text[k]) >= 0x80;
  // Accented names and units are kept: such a file is marked as UTF-8 so
  // that other programs read it so.
  const std::string_view written = beyond_ascii ? std::string_view(text) : std::string_view(text).substr(utf8_mark.size());
  platform::Write_File_Atomically(file_name, written);
  if (open_in_editor) Show_Text_File(file_name);
}

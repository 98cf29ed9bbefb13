/*
 * Shared output helpers of the measuring tools: one checks and makes room for result columns, the
 * other saves report text.
 */
#include "tools/measures/output_columns.h"

#include <algorithm>

#include "core/safe_save.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"

namespace {
constexpr std::int32_t Last_Data_Column = 200;
}

bool Prepare_Output_Columns(TSuperGrid& sheet, std::initializer_list<std::int32_t> columns) {
  std::int32_t last = 0;
  for (const std::int32_t column : columns) {
    if (column < 2 || column > Last_Data_Column) {
      Zardoz_Error("Output column " + std::to_string(column) + " is not a datasheet data column (2 to " +
                   std::to_string(Last_Data_Column) + ").");
      return false;
    }
    last = std::max(last, column);
  }
  // Columns count from 0, so holding column 9 takes 10 of them; a sheet already wide enough is
  // left alone.
  if (last >= sheet.ColCount()) sheet.Set_ColCount(last + 1);
  return true;
}

void Save_Report_Lines(const std::string& file_name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Save_File_Safely(file_name, text);
}

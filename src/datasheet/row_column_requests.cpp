/*
 * Translates between the row and column boxes of the dialogs and the grid positions of a sheet.
 * Typed row numbers pass through Row_Box_Value, are shifted past the fixed rows and then clamped,
 * so text that is no number still ends on an existing row. The choice of columns to delete is
 * refused rather than clamped when it lies outside the data columns. The sheet is only read here.
 */
#include "datasheet/row_column_requests.h"

#include <algorithm>

#include "core/text_conversions.h"
#include "datasheet/super_grid.h"

std::vector<std::string> Data_Column_Entries(const TSuperGrid& sheet) {
  std::vector<std::string> entries;
  for (auto col = 2; col < sheet.ColCount(); ++col) {
    const std::string title = sheet.Cells(col, 0);
    entries.push_back(title.empty() ? "Column " + std::to_string(col) : title);
  }
  return entries;
}

int Entry_Of_Column(const TSuperGrid& sheet, std::int32_t column) {
  // Column 2 is entry 0, so ten grid columns give entries 0 to 7. The inner max keeps the upper
  // bound of the clamp from falling below 0 on a sheet without data columns.
  const int last = sheet.ColCount() - 3;
  return std::clamp(column - 2, 0, std::max(last, 0));
}

std::int32_t Row_Box_Value(const std::string& text) {
  int value = 0, status = 0;
  Text_To_Integer_Status(text, value, status);
  return status == 0 ? value : 0;
}

bool Resolve_Delete_Columns(const TSuperGrid& sheet, std::int32_t chosen_a, std::int32_t chosen_b, std::int32_t& first,
                            std::int32_t& last) {
  const std::int32_t low = std::min(chosen_a, chosen_b), high = std::max(chosen_a, chosen_b);
  const std::int32_t total = sheet.Total_Columns();
  // On refusal first and last keep the values the caller gave them.
  if (low < 2 || low > total || high < 2 || high > total) return false;
  first = low;
  last = high;
  return true;
}

std::int32_t Resolve_Insert_Column(const TSuperGrid& sheet, std::int32_t chosen) {
  return std::min(std::max(chosen, 2), sheet.ColCount() - 1);
}

void Insert_Rows_Boxes(const TSuperGrid& sheet, std::string& row_text, std::string& count_text) {
  row_text = Integer_To_Grouped_Text(sheet.Data_Row_Of(sheet.Selection.Top));
  count_text = Integer_To_Grouped_Text(sheet.Selection.Bottom - sheet.Selection.Top + 1);
}

void Resolve_Insert_Rows(const TSuperGrid& sheet, const std::string& row_text, const std::string& count_text,
                         std::int32_t& first, std::int32_t& count) {
  // With two fixed rows a typed 5 becomes grid row 5 + 2 - 1 = 6.
  first = std::clamp(Row_Box_Value(row_text) + sheet.FixedRows() - 1, sheet.First_Data_Row(), sheet.RowCount() - 1);
  count = Row_Box_Value(count_text);
}

std::string Row_Number_Box(const TSuperGrid& sheet) { return Integer_To_Grouped_Text(sheet.Row - 1); }

std::int32_t Resolve_Row_Number(const TSuperGrid& sheet, const std::string& text) {
  // Undoes the - 1 of Row_Number_Box: a box showing 12 stands for grid row 13.
  return std::clamp(Row_Box_Value(text) + 1, sheet.First_Data_Row(), sheet.RowCount() - 1);
}

void Row_Range_Boxes(const TSuperGrid& sheet, std::string& start_text, std::string& end_text) {
  start_text = Integer_To_Grouped_Text(sheet.Data_Row_Of(sheet.Selection.Top));
  end_text = Integer_To_Grouped_Text(sheet.Data_Row_Of(sheet.Selection.Bottom));
}

void Resolve_Row_Range(const TSuperGrid& sheet, const std::string& start_text, const std::string& end_text,
                       std::int32_t& first, std::int32_t& last) {
  first = Row_Box_Value(start_text) + sheet.FixedRows() - 1;
  last = Row_Box_Value(end_text) + sheet.FixedRows() - 1;
  // Numbers typed in reverse are accepted: 9 and 3 with two fixed rows give grid rows 4 to 10.
  if (first > last) std::swap(first, last);
  first = std::max(first, sheet.First_Data_Row());
  last = std::max(last, first);
  // A range wholly past the end shrinks to the last row: on 50 grid rows, 91 to 96 becomes 49 to
  // 49.
  last = std::min(last, sheet.RowCount() - 1);
  first = std::min(first, last);
}

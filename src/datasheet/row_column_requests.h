#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSuperGrid;

// What the row and column dialogs show and how their answers become grid
// positions. The dialogs (datasheet_tools/ui) only show these texts and hand the
// typed or chosen values back; the rules live here so that they hold
// whatever window shows them.

// One entry per data column (grid columns 2 .. last): the title, or
// "Column " and the grid index when the title is empty. Entry k stands for
// grid column k + 2.
std::vector<std::string> Data_Column_Entries(const TSuperGrid& sheet);
// The entry of a grid column; a column beyond the list gives the last entry.
int Entry_Of_Column(const TSuperGrid& sheet, std::int32_t column);
inline std::int32_t Column_Of_Entry(int entry) { return entry + 2; }

// A typed row number: grouping separators removed, 0 when not an integer.
std::int32_t Row_Box_Value(const std::string& text);

// Both chosen columns ordered; true only when both lie in 2 .. Total_Columns.
bool Resolve_Delete_Columns(const TSuperGrid& sheet, std::int32_t chosen_a, std::int32_t chosen_b, std::int32_t& first,
                            std::int32_t& last);
// The chosen column (the given one when nothing was chosen), kept within
// 2 .. the last grid column.
std::int32_t Resolve_Insert_Column(const TSuperGrid& sheet, std::int32_t chosen);
// The boxes' texts before the dialog shows: the selection's top data-row
// number and its height.
void Insert_Rows_Boxes(const TSuperGrid& sheet, std::string& row_text, std::string& count_text);
// First row within the data rows; the count as typed (below 1 inserts nothing).
void Resolve_Insert_Rows(const TSuperGrid& sheet, const std::string& row_text, const std::string& count_text,
                         std::int32_t& first, std::int32_t& count);
// The cursor's grid row - 1 (the data-row number on a sheet with a units row).
std::string Row_Number_Box(const TSuperGrid& sheet);
std::int32_t Resolve_Row_Number(const TSuperGrid& sheet, const std::string& text);
// The data-row numbers of the selection's top and bottom rows.
void Row_Range_Boxes(const TSuperGrid& sheet, std::string& start_text, std::string& end_text);
void Resolve_Row_Range(const TSuperGrid& sheet, const std::string& start_text, const std::string& end_text,
                       std::int32_t& first, std::int32_t& last);

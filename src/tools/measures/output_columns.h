#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class TSuperGrid;

// Makes room for the columns a tool writes: each must be a data column
// (2 to 200; the row switch and the row numbers are never written), and the
// sheet grows to hold the last of them. False, after naming the first
// column that is not a data column, when one is not.
bool Prepare_Output_Columns(TSuperGrid& sheet, std::initializer_list<std::int32_t> columns);

// Writes the lines, each ending in CR LF, in place of the file: a failed
// save leaves the file as it was and raises EOsError.
void Save_Report_Lines(const std::string& file_name, const std::vector<std::string>& lines);

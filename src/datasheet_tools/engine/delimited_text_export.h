#pragma once

#include <cstdint>
#include <string>

class TSuperGrid;

// The delimited-text export of the datasheet: one line per switched-on data
// row up to the last used row, the cells of the data columns up to the last
// used column joined by the character whose code is `delimiter` (4 puts every
// value on a line of its own), optionally headed by the title line and the
// units line (each column's unit identifier in upper case, or its column type
// name). Values lose their commas with remove_commas and are double-quoted
// with quotes. The file is replaced whole, lines end with CR LF; text beyond
// ASCII is written as UTF-8 with a byte-order mark. Raises EOsError when the
// file cannot be written.
// The units-row text of a column as the exports write it and the imports
// read it back: the identifier of its unit in upper case, or the name of its
// column type for a column without unit ("TEXT", "ZVALUE").
std::string Units_Row_Text(const TSuperGrid& sheet, std::int32_t col);

void Export_Datasheet_Text(TSuperGrid& sheet, const std::string& file_name, int delimiter, bool quotes,
                           bool column_titles, bool remove_commas, bool open_in_editor);

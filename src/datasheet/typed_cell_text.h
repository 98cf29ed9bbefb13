#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.h"

// The texts that typed datasheet cells hold and the small rules that read
// and write them, shared by the sheet's own cell editing, the row editor and
// the pick lists.

// STATUS (the row switch): "0" becomes "1"; anything else becomes "0".
std::string Toggled_Status_Text(std::string_view text);
// BOOLEAN: "1" becomes "0"; anything else becomes "1".
std::string Toggled_Boolean_Text(std::string_view text);

// A COLOR cell's colour: its integer value, 0 when it is not an integer or
// negative.
TColor Cell_Color(std::string_view text);

// Whether a text cell is drawn against the right edge: it holds no letter
// (numbers, dates without month names, punctuation).
bool Is_Right_Aligned_Text(std::string_view text);

// A SYMBOL cell: "number/colour". An empty text gives symbol 14 in black; a
// text without "/" is the number with colour 0; the number is at least 1.
void Parse_Size_Color(std::string_view text, std::int32_t& number, TColor& colour);

// The raster-symbol index of a chosen file name: the part of the bare name
// before its first "." read as an integer. False when the name has no "." or
// that part is not a whole number of 0 or more.
bool Raster_Symbol_Index(const std::string& file_name, std::int32_t& index);
inline const char* const Raster_Symbol_Name_Error =
    "Invalid filename for raster symbol.  Expecting a name such as '0001.bmp'";
// "<folder>/0007.bmp": the picture of a raster symbol number.
std::string Raster_Symbol_File(const std::string& folder, std::int32_t index);

// A chosen file as a FILE or IMAGE cell stores it: the bare name when the
// file lies in the project folder (folders compared without regard to case),
// else the full path.
std::string File_Cell_Text(const std::string& chosen_file);

// Pick lists: a text file of one item a line, an item being a value
// optionally followed by ":" and a description.
// The value part of an item: the text before its first ":".
std::string Pick_List_Value(std::string_view line);
// "<tables>/Pik_<title>.txt", the pick list of a column titled so.
std::string Pick_List_File_Name(const std::string& column_title);
// The title of a pick-list window: the file's bare name without extension,
// less its first four characters (the "Pik_" prefix).
std::string Pick_List_Title(const std::string& file_name);

// A date cell: the date in the user's short date format followed, when the
// value has a time of day, by a blank and the time in the long time format.
std::string Date_Time_Cell_Text(double value);

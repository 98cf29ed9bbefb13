#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

// The text form of DXF: pairs of lines, a group code and its value. The DXF
// reader (dxf_reader.h) and writer layer (dxf_writer.h) read and write
// through these helpers, so that every import and export agrees on line
// ends, number forms, code-page strings and colours.

// Every line of the file, whatever its line ends (CR LF, LF or CR); raises
// EOvError "Cannot open file" when the file cannot be read.
std::vector<std::string> Dxf_Read_Lines(const std::string& file_name);

// A whole integer after optional leading blanks and "+"; anything after the
// digits fails.
bool Dxf_Whole_Integer(const std::string& text, std::int32_t& value);

// A finite real with "." as decimal separator, optionally after "+";
// anything after the number, "nan" and "inf" fail.
bool Dxf_Whole_Real(const std::string& text, double& value);

// A string value (text, layer name) of the program, in UTF-8, as the group
// value of a DXF file of a version before 2007 without a declared code page:
// bytes of the Windows-1252 code page, which readers then assume, and every
// character the code page lacks as the escape "\U+XXXX" (upper-case hex; a
// character beyond U+FFFF as the escapes of its two UTF-16 halves), which
// is how such files carry those characters. Control characters become
// blanks: a line break would end the value's line and the file's structure
// with it. Bytes that are not UTF-8 are taken as code-page bytes.
std::string Dxf_String_Value(const std::string& text);

// The program's text (UTF-8) of a string value read from a file, the
// reverse of Dxf_String_Value: "\U+XXXX" escapes (either letter case, two
// UTF-16 halves joined; a lone half is U+FFFD) become their characters and
// "^ ", the written form of a caret, a caret. Control characters an escape
// names become blanks, as they could not stand in a value line. The value
// is UTF-8 already (the reader decodes a file in the legacy code page).
std::string Dxf_Text_Value(std::string_view value);

// The colour of a DXF colour index (the value of group 62): the standard
// colours, their shade ranges and the four greys 251 to 254. Indexes without
// a colour of their own (0 "by block", 7 to 9, 250, 255, 256 "by layer",
// negative) give the default. The plot and scene imports map colours
// through this one table, so a drawing imports with the same colours into both.
TColor Dxf_Index_Color(std::int32_t index, TColor default_colour);

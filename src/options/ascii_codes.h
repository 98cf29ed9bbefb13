#pragma once

#include <string>
#include <vector>

// The character codes 0-255 as the delimiter options name them: codes of
// the Windows-1252 code page, which older data files are written in.
struct TAsciiCode {
  const char* Display;      // control abbreviation in angle brackets, or the character in UTF-8
  const char* Description;  // "Horizontal Tab", "Latin Capital Letter A With Grave" ...
};

// The entry of a code; an empty one outside 0-255.
const TAsciiCode& Ascii_Code(int code);
std::string Ascii_Code_Description(int code);
// Tab, space, comma, slash, semicolon, backslash, vertical bar, broken bar.
const std::vector<int>& Common_Delimiter_Codes();

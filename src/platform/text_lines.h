#pragma once

#include <string>
#include <string_view>
#include <vector>

// The two text helpers every reader of line-based files needs, kept below
// every module so that settings files, connection strings and data formats
// all trim and split lines the same way.

// Removes the characters up to and including the blank (blanks, tabs and
// other control characters) at both ends.
std::string Trim_Text(std::string_view text);
// The same part of the text without a copy, for readers that trim every
// value of a large file.
inline std::string_view Trim_View(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// Lines of a text; CR LF, LF and CR all end a line, and a last line without
// a line end counts when it is not empty.
std::vector<std::string> Split_Text_Lines(std::string_view text);

#pragma once

#include <string>
#include <string_view>
#include <vector>

// A field of a text line with its place, for readers that name the column
// of what they cannot read.
struct TLineField {
  std::string Text;
  long long Column = 0;  // 1-based
};

// The fields of a line that any run of the separator characters divides
// (leading and trailing separators make no empty field).
std::vector<TLineField> Line_Fields(std::string_view line, std::string_view separators = " \t");

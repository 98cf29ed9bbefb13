/*
 * Splits a line in one left-to-right pass that alternately skips separators and copies the
 * characters up to the next one.
 */
#include "import_export/readers/line_fields.h"

std::vector<TLineField> Line_Fields(std::string_view line, std::string_view separators) {
  std::vector<TLineField> fields;
  const auto separator = [separators](char c) { return separators.find(c) != std::string_view::npos; };
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && separator(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !separator(line[at])) ++at;
    // Trailing separators leave nothing to store; in "a  b" the b gets column 4.
    if (at > start) fields.push_back({std::string(line.substr(start, at - start)), static_cast<long long>(start) + 1});
  }
  return fields;
}

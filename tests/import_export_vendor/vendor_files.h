/*
 * Builds the text of vendor input files in memory, so that a test states only the values it cares
 * about. Fixed places cells at their columns, Right pads numbers to their field width, the Ihs_
 * functions combine the two into single records, and Lines joins records into the text of a file.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ov_test {

// A fixed-width line put together from (1-based column, text) cells, as the
// vendors' record layouts place their fields.
inline std::string Fixed(std::initializer_list<std::pair<int, std::string>> cells) {
  std::string line;
  for (const auto& [column, text] : cells) {
    // Columns start at 1; a column of 0 would wrap round to a huge offset.
    const std::size_t at = static_cast<std::size_t>(column) - 1;
    // The line grows only as far as its last cell, with blanks in the gaps: {1, "A"} and {4, "xy"}
    // give "A  xy". Where cells overlap, the later one wins.
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

// The text right-aligned in a field of the width.
inline std::string Right(const std::string& text, std::size_t width) {
  // A text wider than the field is returned whole, not cut, and would run into the next columns.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its line end too; a test of a cut file appends its own tail after it.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// IHS 297: the header line of a file of `count` entities.
inline std::string Ihs_Header(const std::string& kind, int count, const std::string& format = "297",
                              const std::string& version = "1.1") {
  return Fixed({{1, "WELL DATA"}, {21, "PRODUCTION"}, {41, format}, {53, version}, {57, kind}, {64, "2023"},
                {69, "05"}, {72, "17"}, {74, Right(std::to_string(count), 6)}});
}
inline std::string Ihs_Label(bool start, const std::string& uwi) {
  return Fixed({{1, start ? "START LABEL" : "END LABEL"}, {31, uwi}});
}
// General information: API, latitude, longitude, status, elevation, depth, completion date.
inline std::string Ihs_A(const std::string& api, const std::string& lat, const std::string& lon,
                         const std::string& status, const std::string& elevation, const std::string& depth,
                         const std::string& date) {
  // Widths must match the columns: the latitude fills 16 to 24, directly before the longitude at
  // 25 to 34.
  return Fixed({{1, "A"}, {2, api}, {16, Right(lat, 9)}, {25, Right(lon, 10)}, {35, "WOLFCAMP"}, {43, "SPRABRY"},
                {51, "DD"}, {53, status}, {59, Right(elevation, 5)}, {64, "KB"}, {66, Right(depth, 5)}, {71, date},
                {79, "G"}});
}
inline std::string Ihs_C(const std::string& op, const std::string& lease, const std::string& number) {
  return Fixed({{1, "C"}, {2, op}, {25, lease}, {44, number}});
}
inline std::string Ihs_Top(const std::string& code, const std::string& depth, bool base = false) {
  return Fixed({{1, base ? "EB" : "ET"}, {3, code}, {11, Right(depth, 5)}});
}
inline std::string Ihs_Casing(const std::string& size, const std::string& depth) {
  return Fixed({{1, "L"}, {2, "01"}, {4, size}, {13, Right(depth, 5)}});
}
inline std::string Ihs_Survey(const std::string& md, const std::string& drift, const std::string& azimuth) {
  // A blank azimuth still fills columns 25 to 30, so the line keeps its length.
  return Fixed({{1, "U2"}, {3, "  1"}, {6, Right(md, 5)}, {19, Right(drift, 6)}, {25, Right(azimuth, 6)}});
}

}  // namespace ov_test

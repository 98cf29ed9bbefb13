/*
 * Reads hung-log positions from a text file into memory and turns map points into distances along
 * and across a traverse. Small helpers fetch one trimmed line at a time and accept a number only
 * when it fills the whole line. A header that does not parse fails the read, while a bad record
 * ends the list and keeps the boreholes before it.
 */
#include "model_building/profile_engines/log_positions.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace log_positions_detail {

// One line without its line end (the file may come with CR LF).
bool next_line(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  line.erase(0, start);
  return true;
}

// The number must fill the text: "12.5" passes, "12.5 m" and an empty line fail. from_chars skips
// no leading blanks, so the text has to come trimmed from next_line.
bool to_real(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

bool next_real(std::istream& in, double& value) {
  std::string line;
  return next_line(in, line) && to_real(line, value);
}

bool next_integer(std::istream& in, std::int64_t& value) {
  std::string line;
  if (!next_line(in, line)) return false;
  const char* end = line.data() + line.size();
  const auto result = std::from_chars(line.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace log_positions_detail

bool Read_Log_Positions(const std::string& file_name, TLog_Positions& positions, std::string& reason) {
  using namespace log_positions_detail;
  // Without this reset a second read into the same object would add its boreholes to those of the
  // first.
  positions = TLog_Positions{};
  std::ifstream in(file_name, std::ios::binary);
  if (!in) {
    reason = "The log-position file (" + file_name + ") does not exist.";
    return false;
  }
  if (!next_real(in, positions.p1.x) || !next_real(in, positions.p1.y) || !next_real(in, positions.p2.x) ||
      !next_real(in, positions.p2.y) || !next_real(in, positions.swath)) {
    reason = "The log-position file (" + file_name + ") has no readable header.";
    return false;
  }
  std::string name;
  while (next_line(in, name)) {
    // An empty last line is no borehole; an empty line with more text behind it is still taken as
    // a name.
    if (name.empty() && in.peek() == std::char_traits<char>::eof()) break;
    TLog_Position hole;
    hole.name = name;
    std::int64_t symbol = 0, color = 0, kind = 0;
    if (!next_real(in, hole.collar.x) || !next_real(in, hole.collar.y) || !next_integer(in, symbol) ||
        !next_integer(in, color) || !next_integer(in, kind))
      break;
    hole.symbol = static_cast<std::int32_t>(symbol);
    hole.color = static_cast<TColor>(color);
    // A record of kind 4 is complete at this point; the others run on to a line holding "4".
    bool closed = kind == 4;
    std::string line;
    // Unknown lines are passed over. A point that cannot be read leaves closed false, so the whole
    // borehole is dropped.
    while (!closed && next_line(in, line)) {
      if (line == "4") {
        closed = true;
      } else if (line == "3" && kind == 2) {
        xy_type p{0, 0};
        if (!next_real(in, p.x) || !next_real(in, p.y)) break;
        hole.path.push_back(p);
      }
    }
    if (!closed) break;
    positions.holes.push_back(std::move(hole));
  }
  return true;
}

xy_type Strip_Coordinates(const xy_type& p1, const xy_type& p2, const xy_type& point) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double length = std::hypot(dx, dy);
  // Coinciding ends give no direction and would divide by zero: the point gets 0 along and its
  // plain distance across.
  if (length == 0) return {0, std::hypot(point.x - p1.x, point.y - p1.y)};
  // From (0,0) to (10,0) the unit vector is (1,0), so the point (3,-4) gives 3 along and -4
  // across.
  const double ux = dx / length, uy = dy / length;
  const double px = point.x - p1.x, py = point.y - p1.y;
  // Along the traverse, then across it: the cross product is negative on
  // the right (clockwise side) looking from p1 to p2.
  return {px * ux + py * uy, ux * py - uy * px};
}

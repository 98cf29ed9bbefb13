#pragma once

#include <string>
#include <vector>

#include "core/records.h"

// The log-position file that the strip-log renderer writes while it hangs
// logs on a profile: the traverse ends and swath half-width, then per drawn
// borehole its name, collar, symbol, colour and, for a deviated hole, the
// map points of its path. The collar-distance ticks and the strip map read
// it back.
struct TLog_Position {
  std::string name;
  xy_type collar{0, 0};
  std::int32_t symbol = 0;
  TColor color = 0;
  // Map points of the path; empty for a vertical hole.
  std::vector<xy_type> path;
};

struct TLog_Positions {
  xy_type p1{0, 0}, p2{0, 0};
  double swath = 0;
  std::vector<TLog_Position> holes;
};

// False with the reason when the file is missing or not in the renderer's
// layout; a record cut short ends the list there.
bool Read_Log_Positions(const std::string& file_name, TLog_Positions& positions, std::string& reason);

// A map point seen from the traverse p1-p2: x the distance from p1 to its
// foot on the traverse line, y its distance from that line, negative on
// the right of the traverse looking from p1 to p2.
xy_type Strip_Coordinates(const xy_type& p1, const xy_type& p2, const xy_type& point);

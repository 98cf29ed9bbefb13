#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TSuperGrid;

// Positions from a track log of timed positions (lines "h:m:s<tab>X<tab>Y",
// after a "</HEADER>" line when there is one) given to datasheet rows by the
// time of day each row carries: the position at that very time, else the
// straight-line interpolation between the nearest earlier and the nearest
// later position.

struct TTime_Merge_Options {
  std::string TIME_COORD_FILE;
  std::int32_t TIME_COLUMN = 2;
  std::int32_t X_COLUMN = 3;
  std::int32_t Y_COLUMN = 4;
  int DECIMALS = 2;
  int HOUR_OFFSET = 0;
  int MINUTE_OFFSET = 0;
  double SECOND_OFFSET = 0;
};

// One timed position: hours + minutes / 60 + seconds / 3600, X and Y (a
// coordinate that is no number holds -1.7E308).
struct TTimed_Position {
  double Time = 0;
  double X = 0;
  double Y = 0;
};

// The records of the file's lines.
std::vector<TTimed_Position> Parse_Timed_Positions(const std::vector<std::string>& lines);

// A datasheet time with the offsets added; 0 or less for a time the merge
// skips (no seconds part, or midnight).
double Datasheet_Time_Value(const std::string& text, int hour_offset, int minute_offset, double second_offset);

// Writes X and Y into every data row (switched-off rows too) whose time the
// records reach; the number of rows written. Raises EOsError for a file that
// cannot be read, before any row changes.
std::int32_t Time_Merge_Datasheet(TSuperGrid& sheet, const TTime_Merge_Options& options);

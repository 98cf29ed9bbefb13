/*
 * Reads a track log into positions keyed by fractional hours, sorts them and looks up each
 * datasheet row's time among them by binary search. Log times and sheet times go through the same
 * clock splitter, but only sheet times take the offsets and fractional seconds. The merge loads
 * and sorts the log before it touches a row. A row with no usable time, or one outside the log's
 * span, keeps its cells.
 */
#include "import_export/datasheet_exchange/time_merge.h"

#include <algorithm>

#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "core/loop_progress.h"
#include "datasheet/super_grid.h"
#include "platform/text_lines.h"

namespace {

// The locale's thousands separators removed, then a whole number or 0.
int time_part(std::string text) {
  // After each removal the search resumes at the same place, so separators in a row all go. With a
  // comma as separator "1,234" is read as 1234.
  const std::string& separator = Local_Format_Settings().ThousandSeparator;
  if (!separator.empty())
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at))
      text.erase(at, separator.size());
  int value = 0;
  return Try_Val_Integer(Trim_Text(text), value) ? value : 0;
}

// has_seconds tells a clock with a second colon from one without, even when nothing follows that
// colon.
struct TClock {
  std::string hours, minutes, seconds;
  bool has_seconds = false;
};

// "h:m:s" up to the first blank.
TClock split_clock(std::string text) {
  // Trimming comes first, so that a leading blank is not taken for the end of the clock. "10:15:30
  // x" is cut to "10:15:30".
  text = Trim_Text(text);
  if (const std::size_t blank = text.find(' '); blank != std::string::npos) text.erase(blank);
  TClock clock;
  const std::size_t first = text.find(':');
  // Without a colon the whole text becomes the hours.
  clock.hours = text.substr(0, first);
  if (first == std::string::npos) return clock;
  const std::size_t second = text.find(':', first + 1);
  // In "10:15:30" the colons stand at 2 and 5, so the minutes are 5 - 2 - 1 = 2 characters from
  // position 3.
  clock.minutes = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second == std::string::npos) return clock;
  clock.seconds = text.substr(second + 1);
  clock.has_seconds = true;
  return clock;
}

double coordinate(const std::string& text) {
  double value = 0;
  return Try_Text_To_Real(Trim_Text(text), value) ? value : Failed_Conversion_Value;
}

}  // namespace

std::vector<TTimed_Position> Parse_Timed_Positions(const std::vector<std::string>& lines) {
  std::size_t first = 0;
  // The header's end has to match the whole line exactly. Without such a line reading starts at
  // the first one.
  if (const auto header = std::find(lines.begin(), lines.end(), "</HEADER>"); header != lines.end())
    first = static_cast<std::size_t>(header - lines.begin()) + 1;
  std::vector<TTimed_Position> records;
  records.reserve(lines.size() - std::min(first, lines.size()));
  for (std::size_t k = first; k < lines.size(); ++k) {
    std::string line = Trim_Text(lines[k]);
    const std::string time = Cut_Field(line, '\t');
    const std::string x = Cut_Field(line, '\t');
    const std::string y = Cut_Field(line, '\t');
    const TClock clock = split_clock(time);
    // "10:30:36" becomes 10 + 0.5 + 0.01 = 10.51 hours.
    records.push_back({time_part(clock.hours) + time_part(clock.minutes) / 60.0 + time_part(clock.seconds) / 3600.0,
                       coordinate(x), coordinate(y)});
  }
  return records;
}

double Datasheet_Time_Value(const std::string& text, int hour_offset, int minute_offset, double second_offset) {
  const TClock clock = split_clock(text);
  // The failure value doubles as the mark for missing or unreadable seconds, and both end in 0,
  // which the merge skips.
  double seconds = Failed_Conversion_Value;
  if (!clock.has_seconds || !Try_Text_To_Real(Trim_Text(clock.seconds), seconds)) seconds = Failed_Conversion_Value;
  if (seconds == Failed_Conversion_Value) return 0;
  // Offsets may be negative or larger than their unit: "10:30:36" with an hour offset of -1 gives
  // 9.51, and 90 minutes add 1.5 hours. The sum does not wrap at 24.
  return (time_part(clock.hours) + hour_offset) + (time_part(clock.minutes) + minute_offset) / 60.0 +
         (seconds + second_offset) / 3600.0;
}

std::int32_t Time_Merge_Datasheet(TSuperGrid& sheet, const TTime_Merge_Options& o) {
  const std::vector<std::string> lines = Load_Text_File_Lines_Shown(o.TIME_COORD_FILE);
  Zardoz_Clear();
  std::vector<TTimed_Position> records = Parse_Timed_Positions(lines);
  // In time order, the file's order kept among equal times: the first record
  // of a time is the one the file gives first, as a scan of the file would
  // find it, and each row is a binary search instead of a pass over the file.
  std::stable_sort(records.begin(), records.end(),
                   [](const TTimed_Position& a, const TTimed_Position& b) { return a.Time < b.Time; });
  std::int32_t written = 0;
  TZardozLoopProgress progress(sheet.First_Data_Row(), sheet.RowCount());
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    progress.Step_Or_Abort(row);
    const double t = Datasheet_Time_Value(std::string(sheet.Cell(o.TIME_COLUMN, row)), o.HOUR_OFFSET,
                                          o.MINUTE_OFFSET, o.SECOND_OFFSET);
    if (t <= 0) continue;
    // later is the first record after t and at the first one not before t. They differ only when
    // some record has exactly the time t.
    const auto later = std::upper_bound(records.begin(), records.end(), t,
                                        [](double time, const TTimed_Position& r) { return time < r.Time; });
    const auto at = std::lower_bound(records.begin(), records.end(), t,
                                     [](const TTimed_Position& r, double time) { return r.Time < time; });
    double x = 0, y = 0;
    if (at != records.end() && at->Time == t) {
      x = at->X;
      y = at->Y;
    } else {
      // A time before the first record or after the last is not extrapolated; an empty log ends
      // here too.
      if (later == records.end() || at == records.begin()) continue;
      // The earlier record nearest in time: the first of the greatest time
      // below t.
      auto earlier = at - 1;
      while (earlier != records.begin() && (earlier - 1)->Time == earlier->Time) --earlier;
      // The divisor is above zero because earlier lies before t and later after it. Between 10.0
      // and 10.5 a time of 10.2 gives u = 0.4, so X values of 100 and 200 yield 140.
      const double u = (t - earlier->Time) / (later->Time - earlier->Time);
      x = earlier->X + u * (later->X - earlier->X);
      y = earlier->Y + u * (later->Y - earlier->Y);
    }
    sheet.Add(o.X_COLUMN, row, x, o.DECIMALS);
    sheet.Add(o.Y_COLUMN, row, y, o.DECIMALS);
    ++written;
  }
  sheet.Set_Modified(true);
  return written;
}

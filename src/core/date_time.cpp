/*
 * Converts between calendar dates, times of day, texts and a single real number whose whole part
 * counts days and whose fraction is the time of day. Two integer routines map day counts to
 * calendar dates and back. The readers check their fields through Try_Encode_Date and
 * Try_Encode_Time, and the writers split a value with Decode_Date_Time, which throws when the
 * value is out of range. Before day 0 the number is negative but its fraction still runs forward
 * in time, so a date and a time may simply be added only from day 0 on.
 */
#include "core/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"

namespace {

// Day 0 of the date-time scale, 30 December 1899, lies 25569 days before
// 1 January 1970.
constexpr long long Unix_Epoch_Day = 25569;
constexpr long long Milliseconds_Per_Day = 86400000;
// 1 January 0001 and the day after 31 December 9999.
constexpr double First_Day = -693593;
// An exclusive limit, so that the times of day on 31 December 9999 still pass.
constexpr double Day_After_Last = 2958466;

// Days since 1 January 1970 of a proleptic Gregorian date; the year is shifted
// to start in March so that the leap day comes last.
long long Days_From_Civil(long long year, int month, int day) {
  // January and February become months 10 and 11 of the year before, and March becomes month 0.
  year -= month <= 2 ? 1 : 0;
  // Integer division truncates towards zero; taking off 399 first makes it round down for negative
  // years, which keeps year_of_era within 0 to 399.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long year_of_era = year - era * 400;
  // (153 * m + 2) / 5 is the number of days before shifted month m: 0 for March, 31 for April, 61
  // for May and 337 for February.
  const long long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970,
  // for which the result is 0.
  return era * 146097 + day_of_era - 719468;
}

// The inverse of Days_From_Civil, with the same shifted year.
void Civil_From_Days(long long days, int& year, int& month, int& day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long day_of_era = days - era * 146097;
  // The corrections take out leap days so that the last day of a cycle does not spill into the
  // next year: day 1460 is a 29 February, and (1460 - 1) / 365 gives year 3, where 1460 / 365
  // would give 4.
  const long long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long shifted_month = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February were counted with the year before, so they get the 1 back here.
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

// The month indexes the table unchecked and must be 1 to 12.
int Days_In_Month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

std::string Pad(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// The day count comes from the system clock without a time zone, so the year changes at midnight
// UTC.
int Current_Year() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const long long days = std::chrono::duration_cast<std::chrono::hours>(since_epoch).count() / 24;
  int year = 0, month = 0, day = 0;
  Civil_From_Days(days, year, month, day);
  return year;
}

bool Read_Number(const std::string& text, std::size_t& at, std::size_t max_digits, int& value,
                 std::size_t& digit_count) {
  value = 0;
  digit_count = 0;
  // The digit limit, 2 to 4 in the callers, keeps value from overflowing. A digit beyond the limit
  // stays at `at`, where the caller's next step meets it and fails: "20245/" finds no separator
  // after 2024.
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digit_count < max_digits) {
    value = value * 10 + (text[at++] - '0');
    ++digit_count;
  }
  return digit_count > 0;
}

bool Skip_Text(const std::string& text, std::size_t& at, const std::string& expected) {
  // An empty separator counts as not found instead of matching everywhere. `at` must not lie
  // beyond the end of the text, where compare throws; the readers keep to this by moving only past
  // characters they matched.
  if (expected.empty() || text.compare(at, expected.size(), expected) != 0) return false;
  at += expected.size();
  return true;
}

bool Equal_Ignoring_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// "h:nn[:ss[.zzz]] [AM|PM]" from `at` to the end of the text.
bool Read_Time(const std::string& text, std::size_t at, const TFormatSettings& settings, double& time) {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  std::size_t digits = 0;
  if (!Read_Number(text, at, 2, hour, digits) || !Skip_Text(text, at, settings.TimeSeparator) ||
      !Read_Number(text, at, 2, minute, digits))
    return false;
  if (Skip_Text(text, at, settings.TimeSeparator)) {
    if (!Read_Number(text, at, 2, second, digits)) return false;
    // A point is accepted as well as the user's decimal separator.
    if (Skip_Text(text, at, ".") || Skip_Text(text, at, settings.DecimalSeparator)) {
      int fraction = 0;
      if (!Read_Number(text, at, 3, fraction, digits)) return false;
      // Scaled by the number of digits read: ".5" gives 500, ".05" gives 50 and ".005" gives 5.
      millisecond = fraction * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
    }
  }
  while (at < text.size() && text[at] == ' ') ++at;
  // The whole remainder has to be a marker, so stray text after the time, or a fourth digit of the
  // fraction, makes the reading fail.
  const std::string_view marker = std::string_view(text).substr(at);
  if (!marker.empty()) {
    const bool am = Equal_Ignoring_Case(marker, "AM") || Equal_Ignoring_Case(marker, settings.TimeAMString);
    const bool pm = Equal_Ignoring_Case(marker, "PM") || Equal_Ignoring_Case(marker, settings.TimePMString);
    // With a marker the hour must be 1 to 12. Then 12 AM becomes 0, 12 PM stays 12 and 1 PM
    // becomes 13.
    if ((!am && !pm) || hour < 1 || hour > 12) return false;
    if (am && hour == 12) hour = 0;
    if (pm && hour < 12) hour += 12;
  }
  return Try_Encode_Time(hour, minute, second, millisecond, time);
}

int Field_Or_Zero(const std::string& text, std::size_t position, std::size_t length) {
  int value = 0;
  // The position is tested first because substr throws beyond the end of the text. A field that is
  // missing or unreadable gives 0, which Try_Encode_Date later refuses as a year, month or day.
  if (position >= text.size() || !Try_Val_Integer(text.substr(position, length), value)) return 0;
  return value;
}

}  // namespace

// A year of one or two digits falls within 50 years of the current year.
int Widen_Year(int year) {
  // In the year 2030 the threshold is 1980: 85 becomes 1985 and stays, while 40 becomes 1940, lies
  // below the threshold and moves on to 2040.
  const int threshold = Current_Year() - 50;
  year += threshold / 100 * 100;
  return year < threshold ? year + 100 : year;
}

// The order of day, month and year in a short date pattern ("mdy", "dmy" ...).
std::string Date_Order(const std::string& pattern) {
  std::string order;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '"' || c == '\'') {
      // Quoted text is skipped, since its letters are not date fields; an unclosed quote ends the
      // scan.
      const std::size_t close = pattern.find(c, i + 1);
      if (close == std::string::npos) break;
      i = close;
      continue;
    }
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Only the first occurrence of each letter counts, so "yyyy-MM-dd" gives "ymd".
    if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos) order += lower;
  }
  // Callers index three characters, so a pattern that lacks one of the letters falls back to a
  // complete order.
  return order.size() == 3 ? order : "mdy";
}

bool Try_Encode_Date(int year, int month, int day, double& date) {
  // The month is tested before Days_In_Month is called, because that function uses it as an index.
  // On failure date is left untouched.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > Days_In_Month(year, month)) return false;
  date = static_cast<double>(Days_From_Civil(year, month, day) + Unix_Epoch_Day);
  return true;
}

bool Try_Encode_Time(int hour, int minute, int second, int millisecond, double& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  // The sum is made in whole milliseconds and divided once, so rounding enters only at the end. It
  // is at most 86399999, which keeps the time below 1; 18:00 gives 0.75.
  const long long total = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  time = static_cast<double>(total) / Milliseconds_Per_Day;
  return true;
}

double Date_Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  double date = 0;
  Try_Encode_Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  return date;
}

double File_Date_Local(const std::string& file_name) {
  std::error_code error;
  const auto stamp = std::filesystem::last_write_time(file_name, error);
  // A file whose time cannot be read gives day 2, which is 1 January 1900.
  if (error) return 2.0;
  // The file clock may count from another epoch than the system clock, so the stamp is converted
  // before it becomes a time_t.
  const auto system =
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(stamp));
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  localtime_r(&t, &local);
  double date = 0, time = 0;
  Try_Encode_Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  Try_Encode_Time(local.tm_hour, local.tm_min, local.tm_sec, 0, time);
  return date + time;
}

// Decode_Date_Time takes the absolute value of the fraction, so before day 0 the time is
// subtracted: day -1 at 06:00 is -1.25, while plain addition would give -0.75, which is 18:00 on
// day 0.
double Combine_Date_Time(double date, double time) { return date >= 0 ? date + time : date - time; }

TDateTimeParts Decode_Date_Time(double value) {
  // Written as a negated test so that a NaN, for which both comparisons are false, is refused too.
  if (!(value >= First_Day && value < Day_After_Last)) throw EConvertError("Invalid date-time value");
  const double whole = std::trunc(value);
  long long day_number = static_cast<long long>(whole);
  // Rounding to the nearest millisecond hides the tiny error of the binary fraction, which
  // truncation could turn into a time one millisecond early.
  long long milliseconds = std::llround(std::fabs(value - whole) * Milliseconds_Per_Day);
  if (milliseconds >= Milliseconds_Per_Day) {
    // Rounded up to the next midnight, which is the following calendar day on
    // both sides of day 0.
    milliseconds -= Milliseconds_Per_Day;
    ++day_number;
  }
  TDateTimeParts parts;
  Civil_From_Days(day_number - Unix_Epoch_Day, parts.Year, parts.Month, parts.Day);
  parts.Hour = static_cast<int>(milliseconds / 3600000);
  parts.Minute = static_cast<int>(milliseconds / 60000 % 60);
  parts.Second = static_cast<int>(milliseconds / 1000 % 60);
  parts.Millisecond = static_cast<int>(milliseconds % 1000);
  // Day 0 was a Saturday.
  parts.Day_Of_Week = static_cast<int>(((day_number + 6) % 7 + 7) % 7);
  return parts;
}

std::string Date_To_Short_Text(double value, const TFormatSettings& settings) {
  const TDateTimeParts parts = Decode_Date_Time(value);
  const std::string& pattern = settings.ShortDateFormat;
  std::string text;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '"' || c == '\'') {
      std::size_t close = pattern.find(c, i + 1);
      // An unclosed quote runs to the end of the pattern, and all of that text is copied.
      if (close == std::string::npos) close = pattern.size();
      text += pattern.substr(i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    if (c == '/') {
      text += settings.DateSeparator;
      ++i;
      continue;
    }
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower != 'd' && lower != 'm' && lower != 'y') {
      text += c;
      ++i;
      continue;
    }
    std::size_t run = 0;
    // The length of a run of one letter, in either case, selects the form: for 5 March, "d" gives
    // 5 and "dd" gives 05, while three letters give the short name and more give the long one.
    while (i < pattern.size() && (pattern[i] == lower || pattern[i] == lower - 'a' + 'A')) {
      ++run;
      ++i;
    }
    // Day_Of_Week starts at 0 and indexes the names as it is; Month starts at 1 and is lowered by
    // one.
    if (lower == 'd') {
      text += run == 1   ? std::to_string(parts.Day)
              : run == 2 ? Pad(parts.Day, 2)
              : run == 3 ? settings.ShortDayNames[static_cast<std::size_t>(parts.Day_Of_Week)]
                         : settings.LongDayNames[static_cast<std::size_t>(parts.Day_Of_Week)];
    } else if (lower == 'm') {
      text += run == 1   ? std::to_string(parts.Month)
              : run == 2 ? Pad(parts.Month, 2)
              : run == 3 ? settings.ShortMonthNames[static_cast<std::size_t>(parts.Month - 1)]
                         : settings.LongMonthNames[static_cast<std::size_t>(parts.Month - 1)];
    } else {
      // One or two letters give the last two digits, so 2005 is written 05; longer runs give four
      // digits.
      text += run <= 2 ? Pad(parts.Year % 100, 2) : Pad(parts.Year, 4);
    }
  }
  return text;
}

bool Try_Text_To_DateTime_Settings(const std::string& text, const TFormatSettings& settings, double& value) {
  const std::string work = Trim_Text(text);
  if (work.empty()) return false;
  const std::string order = Date_Order(settings.ShortDateFormat);
  int numbers[3] = {0, 0, 0};
  std::size_t digit_counts[3] = {0, 0, 0};
  std::size_t at = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && !Skip_Text(work, at, settings.DateSeparator)) return false;
    // Any field may have up to four digits here; Try_Encode_Date refuses a month or day that is
    // too large.
    if (!Read_Number(work, at, 4, numbers[k], digit_counts[k])) return false;
  }
  int year = 0, month = 0, day = 0;
  for (int k = 0; k < 3; ++k) {
    // The number of digits typed decides, not the value: "05" is widened to a nearby century,
    // while "0005" stays year 5.
    if (order[static_cast<std::size_t>(k)] == 'y') year = digit_counts[k] <= 2 ? Widen_Year(numbers[k]) : numbers[k];
    if (order[static_cast<std::size_t>(k)] == 'm') month = numbers[k];
    if (order[static_cast<std::size_t>(k)] == 'd') day = numbers[k];
  }
  double date = 0;
  if (!Try_Encode_Date(year, month, day, date)) return false;
  double time = 0;
  // The text was trimmed, so anything left after the date must be a space and a valid time.
  if (at < work.size()) {
    if (work[at] != ' ') return false;
    while (at < work.size() && work[at] == ' ') ++at;
    if (!Read_Time(work, at, settings, time)) return false;
  }
  value = Combine_Date_Time(date, time);
  return true;
}

std::string Time_To_Long_Text(double value, const TFormatSettings& settings) {
  const TDateTimeParts parts = Decode_Date_Time(value);
  const std::string& pattern = settings.LongTimeFormat;
  // The whole pattern is searched before writing, because the hours usually stand ahead of the
  // marker that decides how they are written.
  const bool twelve_hours = pattern.find("AMPM") != std::string::npos || pattern.find("ampm") != std::string::npos;
  int hour = parts.Hour;
  if (twelve_hours) {
    // Hour 0 is written as 12 and hour 13 as 1.
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  std::string text;
  for (std::size_t at = 0; at < pattern.size();) {
    const char c = pattern[at];
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "Hh" counts as one run of
    // two.
    auto run = [&](char letter) {
      std::size_t length = 0;
      while (at + length < pattern.size() && (pattern[at + length] | 0x20) == letter) ++length;
      return length;
    };
    if (c == '"' || c == '\'') {
      const std::size_t end = pattern.find(c, at + 1);
      text += pattern.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      at = end == std::string::npos ? pattern.size() : end + 1;
    } else if (pattern.compare(at, 4, "AMPM") == 0 || pattern.compare(at, 4, "ampm") == 0) {
      // Uses the hour of the 24-hour day, since the reduced one no longer tells morning from
      // afternoon.
      text += parts.Hour < 12 ? settings.TimeAMString : settings.TimePMString;
      at += 4;
    } else if ((c | 0x20) == 'h' || (c | 0x20) == 'n' || (c | 0x20) == 's') {
      const std::size_t length = run(static_cast<char>(c | 0x20));
      const int field = (c | 0x20) == 'h' ? hour : (c | 0x20) == 'n' ? parts.Minute : parts.Second;
      text += length >= 2 ? Pad(field, 2) : std::to_string(field);
      at += length;
    } else if (c == ':') {
      text += settings.TimeSeparator;
      ++at;
    } else {
      text += c;
      ++at;
    }
  }
  return text;
}

bool Try_Text_To_Time_Settings(const std::string& text, const TFormatSettings& settings, double& time) {
  const std::string work = Trim_Text(text);
  double value = 0;
  if (work.empty() || !Read_Time(work, 0, settings, value)) return false;
  time = value;
  return true;
}

std::string Format_US_Date(bool with_time, double value) {
  const TDateTimeParts parts = Decode_Date_Time(value);
  std::string text = Pad(parts.Month, 2) + "/" + Pad(parts.Day, 2) + "/" + Pad(parts.Year, 4);
  if (with_time) {
    // The date part is fixed, but the time separator follows the process settings.
    const std::string& separator = Process_Format_Settings().TimeSeparator;
    text += " " + Pad(parts.Hour, 2) + separator + Pad(parts.Minute, 2) + separator + Pad(parts.Second, 2);
  }
  return text;
}

std::string Format_ISO8601_DateTime(double value, double zone_hours) {
  // The negated test also refuses a NaN.
  if (!(std::fabs(zone_hours) <= 14)) throw EOvError("Time Zone must be between -14 and 14.");
  const TDateTimeParts parts = Decode_Date_Time(value);
  std::string text = Pad(parts.Year, 4) + "-" + Pad(parts.Month, 2) + "-" + Pad(parts.Day, 2) + "T" +
                     Pad(parts.Hour, 2) + ":" + Pad(parts.Minute, 2) + ":" + Pad(parts.Second, 2);
  // The zone is only written behind the time; the value itself is not shifted by it.
  if (zone_hours == 0) return text + "Z";
  const double magnitude = std::fabs(zone_hours);
  const int hours = static_cast<int>(std::trunc(magnitude));
  // The fraction of an hour becomes whole minutes, with any rest cut off: -3.5 gives "-03:30".
  const int minutes = static_cast<int>(std::trunc((magnitude - hours) * 60));
  return text + (zone_hours > 0 ? "+" : "-") + Pad(hours, 2) + ":" + Pad(minutes, 2);
}

bool Parse_ISO8601_DateTime(const std::string& text, double& value, double& zone_hours) {
  value = 0;
  zone_hours = 0;
  // Fixed positions of "yyyy-mm-ddThh:nn:ss".
  const int year = Field_Or_Zero(text, 0, 4), month = Field_Or_Zero(text, 5, 2), day = Field_Or_Zero(text, 8, 2);
  const int hour = Field_Or_Zero(text, 11, 2), minute = Field_Or_Zero(text, 14, 2), second = Field_Or_Zero(text, 17, 2);
  int millisecond = 0;
  std::size_t zone_at = 19;
  if (text.size() >= 20 && text[19] == '.') {
    // The search starts behind the point, so the digits up to the zone sign, or to the end of the
    // text, form the fraction.
    zone_at = text.find_first_of("+-Zz", 20);
    if (zone_at == std::string::npos) zone_at = text.size();
    const TFormatSettings& local = Local_Format_Settings();
    // The fraction is rebuilt with the local decimal separator because the conversion reads the
    // user's number format. ".25" becomes "0,25" where a comma is used, and gives 250
    // milliseconds.
    const double fraction = Text_To_Real_Def("0" + local.DecimalSeparator + text.substr(20, zone_at - 20), 0);
    millisecond = static_cast<int>(std::trunc(fraction * 1000));
  }
  double offset = 0;
  if (zone_at < text.size() && (text[zone_at] == '+' || text[zone_at] == '-')) {
    // "+hh:mm": hours right after the sign, minutes after the colon.
    const int offset_hours = Field_Or_Zero(text, zone_at + 1, 2);
    const int offset_minutes = Field_Or_Zero(text, zone_at + 4, 2);
    double unused = 0;
    // Called only for its range check; the encoded time is not used. Hours above 23 or minutes
    // above 59 throw, unlike a bad date, which returns false.
    if (!Try_Encode_Time(offset_hours, offset_minutes, 0, 0, unused))
      throw EConvertError("Invalid argument to time encode");
    offset = offset_hours + offset_minutes / 60.0;
    if (text[zone_at] == '-') offset = -offset;
  }
  double date = 0, time = 0;
  if (!Try_Encode_Date(year, month, day, date)) date = 0;
  // An invalid time does not fail the reading; it leaves midnight of a valid date.
  if (date != 0 && !Try_Encode_Time(hour, minute, second, millisecond, time)) time = 0;
  // Zero stands for an invalid date, so day 0 and earlier days are refused as well. The outputs
  // then keep the zeros set at the start.
  if (date <= 0) return false;
  value = date + time;
  zone_hours = offset;
  // Offsets up to 23:59 pass the check above and are brought back into the range by a whole day:
  // +20 becomes -4.
  if (zone_hours > 14) zone_hours -= 24;
  if (zone_hours < -14) zone_hours += 24;
  return true;
}

void Text_To_DateTime_Status(const std::string& text, double& value, int& status) {
  double read = 0;
  if (Try_Text_To_DateTime_Settings(text, Local_Format_Settings(), read)) {
    value = read;
    status = 0;
  } else {
    value = 0;
    status = -1;
  }
}

double Text_To_DateTime_Def(const std::string& text, double default_value) {
  double read = 0;
  return Try_Text_To_DateTime_Settings(text, Local_Format_Settings(), read) ? read : default_value;
}

double Text_To_DateTime_US_Or_Number(const std::string& text, double default_value) {
  double read = 0;
  // The slash alone decides: a text with one is read as a US date and is not tried as a number
  // when that fails; other texts are taken as the day number itself.
  if (text.find('/') != std::string::npos)
    return Try_Text_To_DateTime_Settings(text, US_Format_Settings(), read) ? read : default_value;
  return Try_Val_Real(text, read) ? read : default_value;
}

bool TDateWindow::Passes(double date) const {
  if (!Filter) return true;
  // Comparing whole milliseconds lets two values that differ only by floating-point error count as
  // equal.
  const auto milliseconds = [](double day_number) { return std::llround(day_number * 86400000.0); };
  const std::int64_t sample = milliseconds(date);
  // An exact date ignores the limits and must match to the millisecond, time of day included.
  // Otherwise both limits belong to the window.
  if (Exact_Date) return sample == milliseconds(Target_Date);
  return milliseconds(Min_Date) <= sample && sample <= milliseconds(Max_Date);
}

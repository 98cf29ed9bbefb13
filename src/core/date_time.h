#pragma once

#include <string>

#include "core/format_settings.h"

// A date-time is a double: the whole part counts days since 30 December 1899,
// the fraction is the time of day (0.5 is noon); 0 means no date. Before that
// day the whole part is negative and the fraction still counts forward from
// midnight (-1.25 is 29 December 1899, 06:00). The calendar is the proleptic
// Gregorian one; the C library's time zone plays no part.
//
// A time-zone offset is a real number of hours east of UTC, -14 to 14.

// A date condition on day numbers: with Filter off every date passes; with
// Exact_Date a date must be Target_Date, otherwise within Min_Date to
// Max_Date (both ends included). Dates compare to the millisecond.
struct TDateWindow {
  bool Filter = false;
  bool Exact_Date = false;
  double Target_Date = 0, Min_Date = 0, Max_Date = 0;
  bool Passes(double date) const;
};

struct TDateTimeParts {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  int Day_Of_Week = 0;  // 0 = Sunday
};

// Building blocks; valid years are 1 to 9999.
bool Try_Encode_Date(int year, int month, int day, double& date);
bool Try_Encode_Time(int hour, int minute, int second, int millisecond, double& time);
// A year of one or two digits as it falls within 50 years of the current year.
int Widen_Year(int year);
// The order of day, month and year in a short date pattern ("mdy", "dmy" ...);
// "mdy" for a pattern that does not name all three.
std::string Date_Order(const std::string& pattern);
// Today (local calendar) as a whole day number.
double Date_Today();
// The last-write time of a file as a local date and time; 2.0 when unknown.
double File_Date_Local(const std::string& file_name);
// Joins a date and a time of day by the sign convention above.
double Combine_Date_Time(double date, double time);
// Raises EConvertError for a value outside 1 January 1 ... 31 December 9999.
TDateTimeParts Decode_Date_Time(double value);

// The date written by the short date pattern of the settings.
std::string Date_To_Short_Text(double value, const TFormatSettings& settings);
// Reads a date in the order of the settings' short date pattern, with their
// date separator, and an optional time after a blank ("h:nn", "h:nn:ss",
// "h:nn:ss.zzz", with the settings' time separator and an optional AM/PM).
// Years of one or two digits fall within 50 years of the current year.
bool Try_Text_To_DateTime_Settings(const std::string& text, const TFormatSettings& settings, double& value);

// The time of day written by the settings' long time pattern (h, hh, n, nn,
// s, ss, AMPM; ":" is the time separator; quoted text is copied).
std::string Time_To_Long_Text(double value, const TFormatSettings& settings);
// Reads a time of day alone ("h:nn", "h:nn:ss", "h:nn:ss.zzz" with the
// settings' time separator and an optional AM/PM after a blank) as a day
// fraction; false for any other text or a time outside the day.
bool Try_Text_To_Time_Settings(const std::string& text, const TFormatSettings& settings, double& time);

// "mm/dd/yyyy", and with the flag " hh:nn:ss" joined by the process-wide
// time separator; "/" whatever the locale.
std::string Format_US_Date(bool with_time, double value);

// "yyyy-mm-ddThh:nn:ss" and "Z" or "+hh:mm"/"-hh:mm"; raises EOvError "Time
// Zone must be between -14 and 14." for an offset beyond 14 hours.
std::string Format_ISO8601_DateTime(double value, double zone_hours);

// Reads "yyyy-mm-ddThh:nn:ss[.fff][Z|+hh:mm|-hh:mm]" by position. The
// date-time is the wall-clock time as written and the offset is returned
// beside it, so Format_ISO8601_DateTime of the two gives the text back.
// False (0 and 0) when the date is not valid or lies before 31 December 1899.
// Offset hours above 23 or minutes above 59 raise EConvertError.
bool Parse_ISO8601_DateTime(const std::string& text, double& value, double& zone_hours);

// Read with the local settings; status 0 on success, -1 (value 0) otherwise.
void Text_To_DateTime_Status(const std::string& text, double& value, int& status);
double Text_To_DateTime_Def(const std::string& text, double default_value);

// A text holding "/" is a month/day/year date (fixed settings) with an
// optional time; any other text a plain-notation day number.
double Text_To_DateTime_US_Or_Number(const std::string& text, double default_value);

#pragma once

#include <array>
#include <string>
#include <string_view>

// One full set of the conventions with which numbers and dates are written and
// read. Separators are texts, not single characters, because several locales
// group digits with a multi-byte character (a narrow no-break space).
//
// Date patterns use the tokens d, dd, ddd, dddd (day, two-digit day, short and
// long day name), m, mm, mmm, mmmm (month likewise), yy and yyyy; a "/" in a
// pattern stands for DateSeparator, and text in single or double quotes is
// copied as it is. Time patterns use h, hh, n, nn, s, ss and AMPM; ":" stands
// for TimeSeparator.
struct TFormatSettings {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  std::string DateSeparator = "/";
  std::string TimeSeparator = ":";
  std::string ShortDateFormat = "m/d/yyyy";
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  // Sunday first.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
};

// Builds the settings of a named locale ("" = the user's locale as the
// environment gives it: LC_ALL, then LC_NUMERIC or LC_TIME, then LANG). The C
// and POSIX locales, and a locale that is not installed, give "." decimals,
// "," grouping and month/day/year dates. A locale without a grouping
// character gets "," (or "." when its decimal separator is ",").
TFormatSettings Make_Format_Settings(const std::string& locale_name);

// Turns a C library date or time format ("%d.%m.%Y", "%H:%M:%S") into a
// pattern of the tokens above. The separator found between the fields is
// returned in `separator` (unchanged when there is none). An empty result
// means the format holds a conversion this program does not follow.
std::string Date_Pattern_From_Posix(std::string_view posix_format, std::string& separator);
std::string Time_Pattern_From_Posix(std::string_view posix_format, std::string& separator);

// The private copy of the user's locale, made on first use, and the fixed
// copy with "." decimals, "," grouping and month/day/year dates. Both are
// read-only once the program runs, so any thread may use them.
const TFormatSettings& Local_Format_Settings();
const TFormatSettings& US_Format_Settings();

// The process-wide settings: initially a copy of the local one; only the user
// interface thread changes them (Set_US_Separators, Restore_Separators).
const TFormatSettings& Process_Format_Settings();

// Replace the local copy and the process-wide settings. The program calls
// these only at start-up; tests use them to stand in for a locale that need
// not be installed.
void Set_Local_Format_Settings(const TFormatSettings& settings);
void Set_Process_Format_Settings(const TFormatSettings& settings);

// Saves the process-wide decimal and thousands separators and sets them to
// "." and ","; Restore_Separators puts the saved pair back. There is a single
// save slot: a second Set_US_Separators before a restore loses the first pair.
void Set_US_Separators();
void Restore_Separators();

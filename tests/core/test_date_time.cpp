/*
 * Checks the conversion between calendar dates, clock times and texts, where a moment is one
 * number: whole days from 30 December 1899 plus a fraction of a day. The tests start with the bare
 * day numbers and go on to the fixed US and ISO 8601 forms, then to texts that follow the user's
 * format settings. Those settings are either installed for a scope or passed as an argument, and
 * the fixed forms are tried under foreign settings to show what they take from them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/scoped_format_settings.h"

using ov_test::comma_settings;
using ov_test::ScopedFormatSettings;
using ov_test::us_settings;

namespace {

// A failed encoding is reported but does not stop the test; the result is then whatever date
// holds.
double date_of(int year, int month, int day) {
  double date = 0;
  EXPECT_TRUE(Try_Encode_Date(year, month, day, date));
  return date;
}

// Gives a fraction of a day, so 6:00 is 0.25.
double time_of(int hour, int minute, int second, int millisecond = 0) {
  double time = 0;
  EXPECT_TRUE(Try_Encode_Time(hour, minute, second, millisecond, time));
  return time;
}

// Half a millisecond as a fraction of a day, which has 86,400,000 milliseconds. Sums of day and
// time fractions are not exact, so they are compared within this.
constexpr double millisecond_tolerance = 0.5 / 86400000.0;

}  // namespace

TEST(date_time, day_numbers_of_the_calendar) {
  struct Case {
    int year, month, day;
    double serial;
    int day_of_week;
  };
  // Day 0 is a Saturday, numbered 6, and Monday is 1. From 1 January 1900, day 2, the 31 days of
  // January and 28 of February lead to 61 for 1 March. Dates before day 0 have negative numbers.
  const Case cases[] = {
      {1899, 12, 30, 0, 6},       {1900, 1, 1, 2, 1},      {1900, 3, 1, 61, 4},  // 1900 was no leap year
      {2000, 2, 29, 36585, 2},    {2014, 3, 18, 41716, 2}, {1, 1, 1, -693593, 1},
      {9999, 12, 31, 2958465, 5}, {1800, 1, 1, -36522, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    EXPECT_EQ(date_of(c.year, c.month, c.day), c.serial);
    const TDateTimeParts parts = Decode_Date_Time(c.serial);
    EXPECT_EQ(parts.Year, c.year);
    EXPECT_EQ(parts.Month, c.month);
    EXPECT_EQ(parts.Day, c.day);
    EXPECT_EQ(parts.Day_Of_Week, c.day_of_week);
  }
  double unused = 0;
  // Impossible dates and times are refused with false, including year 0, hour 24 and second 60.
  EXPECT_FALSE(Try_Encode_Date(1900, 2, 29, unused));
  EXPECT_FALSE(Try_Encode_Date(2014, 13, 1, unused));
  EXPECT_FALSE(Try_Encode_Date(0, 1, 1, unused));
  EXPECT_FALSE(Try_Encode_Time(24, 0, 0, 0, unused));
  EXPECT_FALSE(Try_Encode_Time(0, 0, 60, 0, unused));
  // Beyond 2958465, the last day of year 9999, decoding throws.
  EXPECT_THROW(Decode_Date_Time(3e6), EConvertError);
}

TEST(date_time, times_before_day_zero_count_forward_from_midnight) {
  // The whole part alone gives the day, -1 or 29 December, and the fraction counts forward without
  // its sign: 0.25 is 6:00. It is not six hours before that day.
  const TDateTimeParts parts = Decode_Date_Time(-1.25);
  EXPECT_EQ(parts.Day, 29);
  EXPECT_EQ(parts.Month, 12);
  EXPECT_EQ(parts.Year, 1899);
  EXPECT_EQ(parts.Hour, 6);
  // The time must be subtracted from a negative day, -1 - 0.25, or decoding would not give back
  // the same moment.
  EXPECT_EQ(Combine_Date_Time(-1, 0.25), -1.25);
  // A time a hair before midnight rounds to the next day's midnight.
  const TDateTimeParts next = Decode_Date_Time(date_of(2014, 12, 31) + 0.9999999999);
  // The time is under 9 microseconds short of midnight. Rounding it carries through day, month and
  // year.
  EXPECT_EQ(next.Year, 2015);
  EXPECT_EQ(next.Day, 1);
  EXPECT_EQ(next.Hour, 0);
}

TEST(date_time, us_dates_whatever_the_locale) {
  const double value = date_of(2014, 3, 7) + time_of(15, 4, 5);
  {
    ScopedFormatSettings us(us_settings());
    EXPECT_EQ(Format_US_Date(false, value), "03/07/2014");
    EXPECT_EQ(Format_US_Date(true, value), "03/07/2014 15:04:05");
  }
  TFormatSettings dotted = comma_settings();
  dotted.TimeSeparator = ".";
  ScopedFormatSettings comma(dotted);
  EXPECT_EQ(Format_US_Date(false, value), "03/07/2014");
  // The slashes are fixed, but the time separator still comes from the current settings.
  EXPECT_EQ(Format_US_Date(true, value), "03/07/2014 15.04.05");
  // The year is padded to four digits.
  EXPECT_EQ(Format_US_Date(false, date_of(987, 1, 2)), "01/02/0987");
}

TEST(date_time, iso8601_writing_and_zone_limits) {
  // The 999 milliseconds are cut off, not rounded up to second 16.
  const double value = date_of(2014, 7, 4) + time_of(12, 30, 15, 999);
  // Zones are hours with a decimal part: 5.5 is +05:30 and -3.75 is -03:45. Zero is written as Z,
  // and both limits of 14 are themselves allowed.
  const std::pair<double, const char*> cases[] = {
      {0, "2014-07-04T12:30:15Z"},       {5.5, "2014-07-04T12:30:15+05:30"}, {-3.75, "2014-07-04T12:30:15-03:45"},
      {14, "2014-07-04T12:30:15+14:00"}, {-14, "2014-07-04T12:30:15-14:00"},
  };
  for (const auto& [zone, expected] : cases) EXPECT_EQ(Format_ISO8601_DateTime(value, zone), expected);
  for (double zone : {14.5, -14.01}) {
    // Caught by hand, not with EXPECT_THROW, so that the message can be compared.
    try {
      Format_ISO8601_DateTime(value, zone);
      FAIL() << zone;
    } catch (const EOvError& error) {
      EXPECT_STREQ(error.what(), "Time Zone must be between -14 and 14.");
    }
  }
}

TEST(date_time, iso8601_reading) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    double zone;
  };
  const double july_4 = date_of(2014, 7, 4);
  // The zone is returned beside the value and does not shift it, so 12:30:15 stays 12:30:15 with
  // +02:00. The fraction is decimal, so ".5" is 500 milliseconds. An offset of +20:00 comes back
  // as 20 - 24 = -4. Day number 0, 30 December 1899, counts as a failure even with a valid time.
  const Case cases[] = {
      {"2014-07-04T12:30:15Z", true, july_4 + time_of(12, 30, 15), 0},
      {"2014-07-04T12:30:15.250+02:00", true, july_4 + time_of(12, 30, 15, 250), 2},
      {"2014-07-04T12:30:15-03:45", true, july_4 + time_of(12, 30, 15), -3.75},
      {"2014-07-04T12:30:15.5z", true, july_4 + time_of(12, 30, 15, 500), 0},
      {"2014-07-04T25:00:00", true, july_4, 0},  // a bad time leaves the date
      {"2014-07-04", true, july_4, 0},
      {"2014-07-04T12:30:15+20:00", true, july_4 + time_of(12, 30, 15), -4},
      {"2014-02-30T10:00:00", false, 0, 0},
      {"1899-12-30T10:00:00", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both start at 9 so that the zeros expected after a failure show that they were really
    // written.
    double value = 9, zone = 9;
    EXPECT_EQ(Parse_ISO8601_DateTime(c.text, value, zone), c.ok);
    EXPECT_NEAR(value, c.value, millisecond_tolerance);
    EXPECT_DOUBLE_EQ(zone, c.zone);
  }
  double value = 0, zone = 0;
  // A zone with hour 24 or minute 60 throws, unlike a bad date, which returns false, or a bad
  // time, which is ignored.
  EXPECT_THROW(Parse_ISO8601_DateTime("2014-07-04T12:30:15+24:00", value, zone), EConvertError);
  EXPECT_THROW(Parse_ISO8601_DateTime("2014-07-04T12:30:15-05:60", value, zone), EConvertError);

  // What is written reads back to the same text.
  for (const char* text : {"2014-07-04T12:30:15+05:30", "1999-12-31T23:59:59-09:45", "2024-02-29T00:00:00Z"}) {
    ASSERT_TRUE(Parse_ISO8601_DateTime(text, value, zone));
    EXPECT_EQ(Format_ISO8601_DateTime(value, zone), text);
  }
}

TEST(date_time, reading_dates_in_the_local_order) {
  double value = 5;
  int status = 5;
  {
    ScopedFormatSettings us(us_settings());
    // An empty text has its own outcome, status -1 and value 0.
    Text_To_DateTime_Status("", value, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(value, 0);
    Text_To_DateTime_Status(" 3/7/2014 15:04 ", value, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(value, date_of(2014, 3, 7) + time_of(15, 4, 0), millisecond_tolerance);
    EXPECT_NEAR(Text_To_DateTime_Def("12/31/2014 3:04:05 PM", 0), date_of(2014, 12, 31) + time_of(15, 4, 5),
                millisecond_tolerance);
    // 12 am is hour 0, so nothing is added to the day.
    EXPECT_EQ(Text_To_DateTime_Def("12/31/2014 12:00 am", 0), date_of(2014, 12, 31));
    EXPECT_EQ(Text_To_DateTime_Def("3/7/14", 0), date_of(2014, 3, 7));  // two-digit years stay near today
    // The default -1 marks refusal: no year, no such day, a trailing letter, hour 25, the wrong
    // separator, and 13 together with PM.
    for (const char* bad : {"3/7", "2/30/2014", "3/7/2014x", "3/7/2014 25:00", "3.7.2014", "12/31/2014 13:00 PM"})
      EXPECT_EQ(Text_To_DateTime_Def(bad, -1), -1) << bad;
  }
  ScopedFormatSettings comma(comma_settings());
  Text_To_DateTime_Status("07.03.2014 15:04:05", value, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(value, date_of(2014, 3, 7) + time_of(15, 4, 5), millisecond_tolerance);
  EXPECT_EQ(Text_To_DateTime_Def("31.02.2014", -1), -1);
  // Slashes are refused once the settings ask for points.
  EXPECT_EQ(Text_To_DateTime_Def("3/7/2014", -1), -1);
}

TEST(date_time, settings_dates_are_month_day_year_or_day_numbers) {
  // Settings with a decimal comma are installed to show that they do not matter here: "41716.5" is
  // read and "41716,5" gives the default. Month 31 is refused, not swapped with the day.
  ScopedFormatSettings comma(comma_settings());
  EXPECT_EQ(Text_To_DateTime_US_Or_Number("41716", -1), 41716);
  EXPECT_EQ(Text_To_DateTime_US_Or_Number("41716.5", -1), 41716.5);
  EXPECT_EQ(Text_To_DateTime_US_Or_Number("12/31/2014", -1), date_of(2014, 12, 31));
  EXPECT_EQ(Text_To_DateTime_US_Or_Number("31/12/2014", -1), -1);
  EXPECT_EQ(Text_To_DateTime_US_Or_Number("41716,5", -1), -1);
  EXPECT_EQ(Text_To_DateTime_US_Or_Number("", -1), -1);
}

TEST(date_time, short_date_patterns) {
  const double friday = date_of(2014, 3, 7);
  const std::pair<const char*, const char*> cases[] = {
      {"m/d/yyyy", "3-7-2014"},   {"dd/mm/yyyy", "07-03-2014"},
      {"yy/mm/dd", "14-03-07"},   {"dddd, mmmm d, yyyy", "Friday, March 7, 2014"},
      {"ddd d mmm", "Fri 7 Mar"}, {"'day' d", "day 7"},
  };
  TFormatSettings settings = us_settings();
  // A slash in a pattern stands for this separator, so "m/d/yyyy" gives 3-7-2014. Quoted text is
  // copied as it is, which keeps the d of 'day' from becoming a day number.
  settings.DateSeparator = "-";
  for (const auto& [pattern, expected] : cases) {
    settings.ShortDateFormat = pattern;
    EXPECT_EQ(Date_To_Short_Text(friday, settings), expected) << pattern;
  }
  // Whatever is written in a pattern reads back in that pattern's order.
  for (const char* pattern : {"m/d/yyyy", "dd/mm/yyyy", "yyyy/mm/dd"}) {
    settings.ShortDateFormat = pattern;
    double value = 0;
    ASSERT_TRUE(Try_Text_To_DateTime_Settings(Date_To_Short_Text(friday, settings), settings, value)) << pattern;
    EXPECT_EQ(value, friday) << pattern;
  }
}

TEST(date_time, time_of_day_written_and_read_in_the_users_settings) {
  TFormatSettings dots = us_settings();
  dots.TimeSeparator = ".";
  dots.LongTimeFormat = "hh:nn:ss";
  struct Case {
    TFormatSettings settings;
    double time;
    std::string text;
  };
  const Case cases[] = {
      {us_settings(), time_of(0, 5, 9), "12:05:09 AM"},
      {us_settings(), time_of(13, 45, 0), "1:45:00 PM"},
      {dots, time_of(7, 3, 2), "07.03.02"},
  };
  for (const Case& c : cases) {
    // A date is added to show that only the fraction is written. Hour 0 appears as 12 AM.
    EXPECT_EQ(Time_To_Long_Text(date_of(2024, 3, 5) + c.time, c.settings), c.text);
    double read = -1;
    // The added blanks must be ignored.
    ASSERT_TRUE(Try_Text_To_Time_Settings(" " + c.text + " ", c.settings, read)) << c.text;
    EXPECT_NEAR(read, c.time, millisecond_tolerance) << c.text;
  }
  double untouched = 0.25;
  for (const char* bad : {"25:00", "10:61", "", "noon", "3/5/2024 10:00", "13:00 PM"})
    EXPECT_FALSE(Try_Text_To_Time_Settings(bad, us_settings(), untouched)) << bad;
  // A refused text leaves the result alone, unlike the ISO reader, which sets it to zero.
  EXPECT_EQ(untouched, 0.25);
}

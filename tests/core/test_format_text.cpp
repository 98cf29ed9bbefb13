/*
 * Checks the printf-like formatter by comparing its output with literal strings.
 * Format_Text_Settings takes the separators as an argument, Format_Text uses the process-wide
 * ones, and a specifier that does not fit its argument must raise EConvertError.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "scoped_format_settings.h"

TEST(format_text, specifiers_follow_the_given_settings_not_the_process_locale) {
  const TFormatSettings us = ov_test::us_settings(), comma = ov_test::comma_settings();
  struct Case {
    const TFormatSettings& settings;
    std::string expected, actual;
  };
  // The texts are formatted while this table is being built, so an exception there ends the test
  // before any comparison. Width counts characters, not bytes: %6s puts four blanks before the
  // two-character "äb". A star takes its number from the arguments, so %-*.*f with 4, 1, 2.5 gives
  // "2.5 ".
  const Case cases[] = {
      {us, "42|   42|42   |007|-007", Format_Text_Settings(us, "%d|%5d|%-5d|%.3d|%.3d", 42, 42, 42, 7, -7)},
      {us, "FF 4294967295 -9223372036854775808",
       Format_Text_Settings(us, "%x %u %d", 255, 4294967295u, std::numeric_limits<long long>::min())},
      {comma, "1234,50 1.234,50 -1.234.567,3", Format_Text_Settings(comma, "%f %n %.1n", 1234.5, 1234.5, -1234567.3)},
      {us, "1,234.50 0.333", Format_Text_Settings(us, "%n %.3f", 1234.5, 1.0 / 3)},
      {us, "1.23450000000000E+003 1.23E-004", Format_Text_Settings(us, "%e %.3e", 1234.5, 0.000123)},
      {comma, "0,5 1E20 1,5E-7 12", Format_Text_Settings(comma, "%g %g %g %g", 0.5, 1e20, 1.5e-7, 12)},
      {us, "2.00 INF NAN",
       Format_Text_Settings(us, "%.2f %f %f", 2, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN())},
      {us, "abc|    äb|x|100%", Format_Text_Settings(us, "%.3s|%6s|%s|%d%%", "abcdef", std::string("äb"), 'x', 100)},
      {us, "   7|2.5 ", Format_Text_Settings(us, "%*d|%-*.*f", 4, 7, 4, 1, 2.5)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(format_text, mismatched_or_missing_arguments_raise) {
  // %d refuses a floating-point value instead of truncating it, while %.2f above does accept the
  // integer 2.
  EXPECT_THROW(Format_Text("%d", 1.5), EConvertError);
  EXPECT_THROW(Format_Text("%s", 5), EConvertError);
  EXPECT_THROW(Format_Text("%f", "text"), EConvertError);
  EXPECT_THROW(Format_Text("%d %d", 1), EConvertError);
  EXPECT_THROW(Format_Text("%q", 1), EConvertError);
  EXPECT_THROW(Format_Text("50%"), EConvertError);
}

TEST(format_text, default_settings_are_the_process_wide_ones) {
  // Must stay alive until Format_Text has run, because that call receives no settings of its own.
  ov_test::ScopedFormatSettings comma(ov_test::comma_settings());
  EXPECT_EQ(Format_Text("%.2f", 2.5), "2,50");
}

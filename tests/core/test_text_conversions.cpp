/*
 * Pins down, with googletest, how numbers, dates, booleans and delimited fields are turned into
 * text and read back, down to the exact characters. Most tests loop over a table of inputs and
 * expected results, then add single checks for failures. The state shared between calls is the
 * format settings: some functions take them as an argument, others use the current ones, which a
 * ScopedFormatSettings object sets up for a test. A second switch, Set_US_Separators, has to be
 * paired with Restore_Separators. Expected texts are literal, so a change in rounding, trimming or
 * separators shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/general_real_text.h"
#include "core/scoped_format_settings.h"
#include "core/text_conversions.h"

using ov_test::comma_settings;
using ov_test::ScopedFormatSettings;
using ov_test::us_settings;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// Serves only as an input. The tests compare the text written for it, since a NaN is unequal even
// to itself and could not be checked with EXPECT_EQ.
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(real_to_text, decimals_grouping_trimming_and_exponent_form) {
  struct Case {
    int decimals;
    double value;
    const char* grouped_us;
    const char* plain_us;
    const char* grouped_comma;
  };
  // The count is an upper limit: trailing zeros go, but one decimal stays unless the count is 0,
  // so 100 with 3 decimals gives "100.0". Rounding comes before grouping: 999.999 with 2 decimals
  // becomes 1000.00, then "1,000.0". The rows at 18 still use the fixed form, while those at 19
  // and 25 turn to an exponent form with five decimals and a three-digit exponent.
  const Case cases[] = {
      {2, 0, "0.0", "0.0", "0,0"},
      {0, 2.5, "3", "3", "3"},  // a tie in the digits rounds away from zero
      {0, -2.5, "-3", "-3", "-3"},
      {2, 2.50, "2.5", "2.5", "2,5"},
      {3, 100, "100.0", "100.0", "100,0"},
      {2, 1234567.891, "1,234,567.89", "1234567.89", "1.234.567,89"},
      {0, 1234567.4, "1,234,567", "1234567", "1.234.567"},
      {2, 0.125, "0.13", "0.13", "0,13"},
      {2, -0.001, "0.0", "0.0", "0,0"},  // no "-" in front of a zero
      {2, 999.999, "1,000.0", "1000.0", "1.000,0"},
      {-1, 1234.5, "1,234.50", "1234.50", "1.234,50"},  // negative count: two decimals, untrimmed
      {18, 0.5, "0.5", "0.5", "0,5"},
      {18, 0.1, "0.100000000000000006", "0.100000000000000006", "0,100000000000000006"},
      {19, 1234.5, "1.23450E+003", "1.23450E+003", "1,23450E+003"},
      {19, 1234.56, "1.23456E+003", "1.23456E+003", "1,23456E+003"},
      {25, -4.5e-10, "-4.50000E-010", "-4.50000E-010", "-4,50000E-010"},
      {19, 9.999996, "1.00000E+001", "1.00000E+001", "1,00000E+001"},
      {19, 0, "0.00000E+000", "0.00000E+000", "0,00000E+000"},
      {2, nan_value, "NAN", "NAN", "NAN"},
      {2, inf, "INF", "INF", "INF"},
      {0, -inf, "-INF", "-INF", "-INF"},
  };
  for (const Case& c : cases) {
    // Three checks share one loop body, so the trace names the failing row. std::to_string writes
    // six decimals, which shows -4.5e-10 as -0.000000; the decimals count helps to find such a
    // row.
    SCOPED_TRACE(std::to_string(c.decimals) + " decimals of " + std::to_string(c.value));
    EXPECT_EQ(Real_To_Text_Settings(c.decimals, us_settings(), c.value), c.grouped_us);
    EXPECT_EQ(Real_To_Text_Plain_Settings(c.decimals, us_settings(), c.value), c.plain_us);
    EXPECT_EQ(Real_To_Text_Settings(c.decimals, comma_settings(), c.value), c.grouped_comma);
  }
}

TEST(real_to_text, local_variants_follow_the_local_settings) {
  // The object needs a name. An unnamed temporary would be destroyed at the end of its own
  // statement, before the calls that depend on these settings.
  ScopedFormatSettings comma(comma_settings());
  EXPECT_EQ(Real_To_Text(2, 1234.5), "1.234,5");
  EXPECT_EQ(Real_To_Text_Plain(2, 1234.5), "1234,5");
  // The fixed-format writers never follow the locale.
  EXPECT_EQ(Real_To_US_Text(2, 1234.5), "1234.5");
  EXPECT_EQ(Real_To_Full_Text(1234.5), "1234.5");
}

TEST(real_to_text, fixed_file_forms) {
  struct Case {
    int decimals;
    double value;
    const char* expected;
  };
  // One decimal is kept as in the grouped form, so 3 becomes "3.0" but 100 with no decimals stays
  // "100". Large values differ: 1e20 turns to "1E20" here, where Real_To_Full_Text writes out all
  // the digits.
  const Case us_cases[] = {
      {6, 12.5, "12.5"},
      {6, 3, "3.0"},
      {6, 100, "100.0"},
      {0, 100, "100"},
      {0, 2.5, "3"},
      {10, 1.0 / 3, "0.3333333333"},
      {18, 1.0 / 3, "0.333333333333333"},  // 15 significant digits at most
      {2, -0.5, "-0.5"},
      {2, 1e20, "1E20"},
      {3, nan_value, "NAN"},
      {3, -inf, "-INF"},
  };
  for (const Case& c : us_cases) EXPECT_EQ(Real_To_US_Text(c.decimals, c.value), c.expected) << c.value;

  // A fixed layout of 15 significant digits and a signed four-digit exponent, with no trimming.
  // Infinities and NaN have their own spelling here, "+Inf" and "Nan", unlike the "INF" and "NAN"
  // of the other writers.
  const std::pair<double, const char*> str_cases[] = {
      {1.5, "1.50000000000000E+0000"},
      {-0.002, "-2.00000000000000E-0003"},
      {0, "0.00000000000000E+0000"},
      {1e300, "1.00000000000000E+0300"},
      {inf, "+Inf"},
      {-inf, "-Inf"},
      {nan_value, "Nan"},
  };
  for (const auto& [value, expected] : str_cases) EXPECT_EQ(Real_To_Str_Text(value), expected);

  // The settings store reads these texts back with the plain reader.
  for (double value : {1.5, -1234.56789012345, 6.02214076e23, 1e-300}) {
    double read = 0;
    // ASSERT leaves the test when the text can't be read, so the comparison below never runs on a
    // value that was not read.
    ASSERT_TRUE(Try_Val_Real(Real_To_Str_Text(value), read));
    // The tolerance is relative because the text holds 15 digits, which puts the rounding error at
    // no more than 5e-15 of the value. A fixed tolerance would accept any tiny result for 1e-300
    // and reject good ones near 6e23.
    EXPECT_NEAR(read, value, std::fabs(value) * 1e-14);
  }

  const std::pair<double, const char*> full_cases[] = {
      {2.5, "2.5"},
      {-7, "-7"},
      {0.1, "0.1"},
      {-0.5, "-0.5"},
      {1e-20, "0.00000000000000000001"},
      {123456789012.25, "123456789012.25"},
      {1e20, "100000000000000000000"},
  };
  for (const auto& [value, expected] : full_cases) EXPECT_EQ(Real_To_Full_Text(value), expected);
}

TEST(real_to_text, general_format_of_whole_numbers_and_around_them) {
  // Whole numbers of up to 15 digits are written as their digits; from 16
  // digits on the general format turns to the exponent form, and any
  // fraction keeps the long way with the settings' separator.
  struct Case {
    double value;
    const char* us;
    const char* comma;
  };
  // Rounding to 15 digits happens before the form is chosen: -999999999999999.5 rounds up to 1
  // followed by 15 zeros, so it is written "-1E15" and not as digits. The literal
  // 9007199254740993.0 has no exact double and is stored as ...992, which gives the same 15
  // digits. Negative zero loses its sign.
  const Case cases[] = {
      {0.0, "0", "0"},
      {-0.0, "0", "0"},
      {7, "7", "7"},
      {-7, "-7", "-7"},
      {100000000000000.0, "100000000000000", "100000000000000"},
      {999999999999999.0, "999999999999999", "999999999999999"},
      {-999999999999999.0, "-999999999999999", "-999999999999999"},
      {1e15, "1E15", "1E15"},
      {-1e15, "-1E15", "-1E15"},
      {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
      {9007199254740993.0, "9.00719925474099E15", "9,00719925474099E15"},
      {2.5, "2.5", "2,5"},
      {-999999999999999.5, "-1E15", "-1E15"},
      {0.001, "0.001", "0,001"},
      {inf, "INF", "INF"},
      {nan_value, "NAN", "NAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.us);
    EXPECT_EQ(Real_To_General_Text_Settings(c.value, us_settings()), c.us);
    EXPECT_EQ(Real_To_General_Text_Settings(c.value, comma_settings()), c.comma);
  }
}

TEST(real_to_text, general_format_of_fractions_short_and_long) {
  // A value read from a short text is written back as that text; one whose
  // shortest text needs 16 or 17 digits is rounded to 15, and so is a
  // subnormal one, whose shortest text ("1e-310") is too coarse for that.
  struct Case {
    double value;
    const char* us;
    const char* comma;
  };
  // 0.1 + 0.2 is stored as 0.30000000000000004; at 15 digits that is 0.300000000000000, and
  // trimming leaves "0.3". Small values keep the plain form down to 0.0001 and turn to the
  // exponent form at 1e-5. For 5e-324 the digits come from the stored value, about 4.94E-324, not
  // from the short literal.
  const Case cases[] = {
      {0.1, "0.1", "0,1"},
      {-123.456, "-123.456", "-123,456"},
      {123456.789, "123456.789", "123456,789"},
      {12345678901234.5, "12345678901234.5", "12345678901234,5"},
      {0.0001, "0.0001", "0,0001"},
      {0.00012, "0.00012", "0,00012"},
      {1e-5, "1E-5", "1E-5"},
      {1.5e-5, "1.5E-5", "1,5E-5"},
      {9.99999999999999e-5, "9.99999999999999E-5", "9,99999999999999E-5"},
      {1e300, "1E300", "1E300"},
      {1e-300, "1E-300", "1E-300"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {0.1 + 0.2, "0.3", "0,3"},
      {0.1234567890123456, "0.123456789012346", "0,123456789012346"},
      {1234567.890123456, "1234567.89012346", "1234567,89012346"},
      {999999999999999.9, "1E15", "1E15"},
      {1.7976931348623157e308, "1.79769313486232E308", "1,79769313486232E308"},
      {2.2250738585072014e-308, "2.2250738585072E-308", "2,2250738585072E-308"},
      {1e-310, "9.99999999999997E-311", "9,99999999999997E-311"},
      {5e-324, "4.94065645841247E-324", "4,94065645841247E-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.us);
    EXPECT_EQ(Real_To_General_Text_Settings(c.value, us_settings()), c.us);
    EXPECT_EQ(Real_To_General_Text_Settings(c.value, comma_settings()), c.comma);
    // Negating the value may change only the sign, so the expected text loses its "-" or gains
    // one. This does not hold for zero, whose negation is also written "0", so a zero row would
    // fail in this table.
    EXPECT_EQ(Real_To_General_Text_Settings(-c.value, us_settings()), c.us[0] == '-' ? c.us + 1 : "-" + std::string(c.us));
  }
}

TEST(real_to_text, local_to_us_rewrites_in_the_general_format) {
  ScopedFormatSettings comma(comma_settings());
  EXPECT_EQ(Local_To_US_Real_Text("1.234,5"), "1234.5");
  EXPECT_EQ(Local_To_US_Real_Text(" -0,25 "), "-0.25");
  EXPECT_EQ(Local_To_US_Real_Text("0,0001"), "0.0001");
  EXPECT_EQ(Local_To_US_Real_Text("0,00001"), "1E-5");
  EXPECT_EQ(Local_To_US_Real_Text("1E20"), "1E20");
  // Unreadable text becomes "0", with no error and no failure value, so a caller can't tell it
  // from a real zero.
  EXPECT_EQ(Local_To_US_Real_Text("abc"), "0");
}

TEST(text_to_real, settings_grouping_blanks_and_failures) {
  struct Case {
    const char* text;
    bool comma;
    bool ok;
    double value;
  };
  // Overflow and underflow differ: "1E400" is refused, while "1E-400" is accepted as 0. "NAN" and
  // "INF" are refused too, although the writers produce them, so those texts don't survive a round
  // trip. In "1.234,5e1" the grouping goes first, leaving 1234.5, and the exponent makes it 12345.
  const Case cases[] = {
      {"", false, false, 0},
      {"abc", false, false, 0},
      {"1,234.5", false, true, 1234.5},
      {"  12.5  ", false, true, 12.5},
      {"-1.5e3", false, true, -1500},
      {"+3", false, true, 3},
      {".5", false, true, 0.5},
      {"5.", false, true, 5},
      {"-.5e-1", false, true, -0.05},
      {"0.1e+1", false, true, 1},
      {"123456789012345678901234567890.5", false, true, 123456789012345678901234567890.5},
      {"1.2.3", false, false, 0},
      {"12a", false, false, 0},
      {"NAN", false, false, 0},
      {"INF", false, false, 0},
      {"1E400", false, false, 0},
      {"1E-400", false, true, 0},
      {"1E", false, false, 0},
      {"-", false, false, 0},
      {"1,5", true, true, 1.5},
      {"1.5", true, true, 15},  // grouping dropped anywhere
      {"1.234,5e1", true, true, 12345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = 0;
    EXPECT_EQ(Try_Text_To_Real_Settings(c.text, c.comma ? comma_settings() : us_settings(), value), c.ok);
    // A failed read overwrites the output with Failed_Conversion_Value. The variable starts at 0,
    // so a reader that left it alone would be caught.
    EXPECT_EQ(value, c.ok ? c.value : Failed_Conversion_Value);
  }
  ScopedFormatSettings us(us_settings());
  // Spells out the number behind Failed_Conversion_Value. It is an ordinary finite double, so
  // tests for NaN or infinity don't detect it; callers have to compare with the constant.
  EXPECT_EQ(Text_To_Real_Def("", Failed_Conversion_Value), -1.7E308);
  EXPECT_EQ(Text_To_Real_Def(" 42 ", Failed_Conversion_Value), 42);
}

TEST(text_to_real, single_precision_range_and_untouched_value) {
  // Unlike the double reader, this one leaves the output alone on failure, so the 7 has to survive
  // both refused texts. "1E39" is a valid double but lies beyond the largest float, about
  // 3.4028E38; -3.4E38 still fits.
  float value = 7;
  EXPECT_FALSE(Try_Text_To_Single("1E39", value, us_settings()));
  EXPECT_FALSE(Try_Text_To_Single("x", value, us_settings()));
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(Try_Text_To_Single("-3.4E38", value, us_settings()));
  EXPECT_FLOAT_EQ(value, -3.4E38f);
}

TEST(text_to_real, plain_notation_readers_ignore_the_locale) {
  // Comma settings are active on purpose for these checks: a reader that followed them would take
  // "1,5" as 1.5 instead of refusing it.
  ScopedFormatSettings comma(comma_settings());
  double value = 0;
  EXPECT_TRUE(Try_Val_Real("  1.5e2", value));
  EXPECT_EQ(value, 150);
  // Leading blanks are skipped but a trailing one is an error, unlike in
  // Try_Text_To_Real_Settings, which accepts blanks on both sides.
  EXPECT_FALSE(Try_Val_Real("1.5 ", value));
  EXPECT_FALSE(Try_Val_Real("1,5", value));
  EXPECT_FALSE(Try_Val_Double("1,000", value));
  EXPECT_EQ(Text_To_Real_Strict("-0.25"), -0.25);
  // FAIL() ends the test if the call returns normally. The try block, rather than EXPECT_THROW,
  // gives access to the message, whose wording and quotes differ between the strict readers.
  try {
    Text_To_Real_Strict("x1");
    FAIL() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "x1 is not a valid number");
  }
  try {
    Val_Real_Strict("1,5");
    FAIL() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'1,5' is not a valid floating point value");
  }
  try {
    Text_To_Integer_Strict("1.5");
    FAIL() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'1.5' is not a valid integer value");
  }
  EXPECT_EQ(Text_To_Integer_Strict(" -12"), -12);
}

TEST(text_to_real, compass_suffixes_bearings_and_fractions) {
  ScopedFormatSettings us(us_settings());
  double value = 0;
  // Starts at a value that is neither 0 nor -1, so the first check proves that the call sets the
  // status.
  int status = 9;
  Text_To_Real_NSEW("45.5S", value, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, -45.5);
  Text_To_Real_NSEW(" 1,234.5e ", value, status);
  EXPECT_EQ(value, 1234.5);
  Text_To_Real_NSEW("", value, status);
  EXPECT_EQ(status, -1);
  Text_To_Real_NSEW("abcW", value, status);
  EXPECT_EQ(status, -1);
  // On failure this reader leaves 0, not Failed_Conversion_Value, so the status is what tells a
  // bad text from a real zero.
  EXPECT_EQ(value, 0);

  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // A bearing starts at its first letter's direction and turns towards the second: "W10N" is 270 +
  // 10 = 280, "S30E" is 180 - 30 = 150, and "n45w" is 360 - 45 = 315. With no leading letter, a
  // final S or W just negates, as in "45.5W". A fraction that can't be used is ignored and the
  // whole part stands, so "12 3/0" gives 12.
  const Case cases[] = {
      {"N45E", true, 45},      {"n45w", true, 315},       {"S30W", true, 210},      {"S30E", true, 150},
      {"W10N", true, 280},     {"W10S", true, 260},       {"E10N", true, 80},       {"E10S", true, 100},
      {"Q45E", false, 0},      {"N", false, 0},           {"", false, 0},           {"45.5W", true, -45.5},
      {"12 3/4", true, 12.75}, {"12 3/4S", true, -12.75}, {"-12 1/2", true, -12.5},  // the fraction extends the whole
                                                                                     // part away from zero
      {"12 3/0", true, 12},    {"12 x/4", true, 12},      {"3.5", true, 3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Text_To_Real_Mixed(c.text, value, us_settings()), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
  // Called directly, the bearing reader reports failure through its return value. "N45N" is
  // refused because both letters lie on the same axis and give no direction to turn to.
  EXPECT_EQ(Quadrant_Bearing_To_Azimuth("NxE", us_settings()), Failed_Conversion_Value);
  EXPECT_EQ(Quadrant_Bearing_To_Azimuth("N45N", us_settings()), Failed_Conversion_Value);
  ScopedFormatSettings comma(comma_settings());
  EXPECT_TRUE(Text_To_Real_Mixed_Local("N12,5E", value));
  EXPECT_EQ(value, 12.5);
}

TEST(text_to_real, nsew_reads_with_the_process_wide_settings) {
  ScopedFormatSettings comma(comma_settings());
  double value = 0;
  int status = 0;
  Text_To_Real_NSEW("45,5W", value, status);
  EXPECT_EQ(value, -45.5);
  // While the separators are switched, a "." is the decimal point, not the
  // user's grouping character.
  Set_US_Separators();
  Text_To_Real_NSEW("45.5W", value, status);
  EXPECT_EQ(value, -45.5);
  Text_To_Real_NSEW("1,045.5W", value, status);
  EXPECT_EQ(value, -1045.5);
  // Has to run before the checks below, which expect the comma settings back. The checks made
  // while the separators are switched use EXPECT, which carries on after a failure; an ASSERT
  // there could leave the test without reaching this call.
  Restore_Separators();
  EXPECT_EQ(Process_Format_Settings().DecimalSeparator, ",");
  EXPECT_EQ(Process_Format_Settings().ThousandSeparator, ".");
  EXPECT_EQ(Remove_Thousand_Separators("1.234.567,5"), "1234567,5");
}

TEST(text_to_real, degrees_minutes_seconds_and_land_grid) {
  ScopedFormatSettings us(us_settings());
  // The literal is split after the escape because a hex escape takes in all hex digits that
  // follow, so the "26" would become part of it. The value is 40 + 26/60 + 46/3600 = 40.446111.
  EXPECT_NEAR(DMS_Text_To_Degrees("40\xC2\xB0"
                                  "26'46\"N"),
              40.446111, 1e-6);
  EXPECT_NEAR(DMS_Text_To_Degrees(" 40\xC2\xB0 26\xE2\x80\x99 46\xE2\x80\x9D s "), -40.446111, 1e-6);
  EXPECT_EQ(DMS_Text_To_Degrees("105\xC2\xB0"
                                "30'W"),
            -105.5);
  EXPECT_EQ(DMS_Text_To_Degrees("30'"), 0.5);
  // An empty angle reads as 0, with nothing to mark it as missing.
  EXPECT_EQ(DMS_Text_To_Degrees(""), 0);
  // A minus before the degrees signs the whole angle; primes, double primes
  // and the ordinal sign typed for the degree sign are marks too.
  const std::pair<const char*, double> signed_and_typed[] = {
      {"-105\xC2\xB0" "30'15.5\"", -105.504306},
      {"- 0\xC2\xB0" "30'", -0.5},
      {"33\xC2\xB0" "52\xE2\x80\xB2" "10\xE2\x80\xB3" "S", -33.869444},
      {"33\xC2\xBA" "52'10\"S", -33.869444}};
  for (const auto& [text, expected] : signed_and_typed)
    EXPECT_NEAR(DMS_Text_To_Degrees(text), expected, 1e-6) << text;
  // Without marks the blanks separate degrees, minutes and seconds.
  const std::pair<const char*, double> unmarked[] = {
      {"105 30 W", -105.5}, {"40 N", 40}, {"105.5W", -105.5}, {"-105 30", -105.5}, {" 40 26 46 S", -40.446111},
      {"-0 30 0", -0.5}};
  for (const auto& [text, expected] : unmarked) EXPECT_NEAR(DMS_Text_To_Degrees(text), expected, 1e-6) << text;

  // The leading letter is optional and either case is read. W makes a range negative, as S does a
  // township, and a minus sign works as well, as in "R-4". These values are exact in binary, so
  // EXPECT_EQ is enough.
  const std::pair<const char*, double> ranges[] = {{"R12W", -12}, {"r 4 e", 4}, {"R-4", -4}, {"12.5W", -12.5}};
  for (const auto& [text, expected] : ranges) EXPECT_EQ(Range_Text_To_Real(text), expected) << text;
  const std::pair<const char*, double> townships[] = {{"T3N", 3}, {"T12S", -12}, {"t 2.5 s", -2.5}};
  for (const auto& [text, expected] : townships) EXPECT_EQ(Township_Text_To_Real(text), expected) << text;
  EXPECT_EQ(Township_Text_To_Real("Tx"), Failed_Conversion_Value);
}

TEST(integer_text, status_defaults_grouping_and_pairs) {
  ScopedFormatSettings us(us_settings());
  struct Case {
    const char* text;
    int status;
    int value;
  };
  // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int, and
  // the minus is a separate operator. One past the highest int is refused with value 0 and does
  // not wrap round.
  const Case cases[] = {{" 1,234 ", 0, 1234},  {"-2147483648", 0, -2147483647 - 1},
                        {"2147483648", -1, 0}, {"", -1, 0},
                        {"12x", -1, 0},        {"1.5", -1, 0}};
  for (const Case& c : cases) {
    int value = 5, status = 5;
    Text_To_Integer_Status(c.text, value, status);
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(Text_To_Integer_Def("x", 7), 7);
  int value = 3;
  // The result only says whether there was any text. "x" therefore returns true and sets 0, while
  // blanks return false; a true result does not prove that a number was read.
  EXPECT_FALSE(Text_To_Integer_Checked("  ", value));
  EXPECT_TRUE(Text_To_Integer_Checked("x", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(Try_Val_Integer(" +42", value));
  EXPECT_FALSE(Try_Val_Integer("42 ", value));

  EXPECT_EQ(Integer_To_Grouped_Text(-1000), "-1,000");
  EXPECT_EQ(Integer_To_Grouped_Text(999), "999");
  EXPECT_EQ(Integer_To_Grouped_Text(0), "0");
  // The lowest 64-bit value has no positive counterpart in the signed type, so a writer that
  // simply negated it before grouping the digits would overflow.
  EXPECT_EQ(Integer_To_Grouped_Text(-9223372036854775807LL - 1), "-9,223,372,036,854,775,808");
  EXPECT_EQ(Int_Pair_To_Text(3, -4), "3/-4");
  ScopedFormatSettings comma(comma_settings());
  EXPECT_EQ(Integer_To_Grouped_Text(1234567), "1.234.567");
  EXPECT_EQ(Text_To_Integer_Def("1.234", 0), 1234);
}

TEST(boolean_text, first_letter_rules) {
  // The first letter does not settle it alone: "o" and "on" are true but "off" is false in either
  // case. One minus before the 1 is accepted, while "-" and "--1" are false.
  const std::pair<const char*, bool> is_true[] = {{"-1", true},   {" on ", true}, {"-", false}, {"", false},
                                                  {"yes", true},  {"t", true},    {"0", false}, {"false", false},
                                                  {"--1", false}, {"\tY\n", true},  {"Off", false},
                                                  {" OFF", false}, {"o", true}};
  for (const auto& [text, expected] : is_true) EXPECT_EQ(Text_Is_True(text), expected) << text;

  bool value = true;
  // This reader has rules of its own: "on" counts as text present, so it returns true, yet the
  // value becomes false, where Text_Is_True gives true. The two can't be swapped freely.
  EXPECT_TRUE(Text_To_Boolean_Checked("on", value));
  EXPECT_FALSE(value);
  EXPECT_TRUE(Text_To_Boolean_Checked(" y", value));
  EXPECT_TRUE(value);
  EXPECT_FALSE(Text_To_Boolean_Checked("  ", value));
  EXPECT_FALSE(value);

  std::string trimmed = "x";
  EXPECT_TRUE(Get_Trimmed_Text("\t a b \r\n", trimmed));
  EXPECT_EQ(trimmed, "a b");
  EXPECT_FALSE(Get_Trimmed_Text(" \t", trimmed));
  EXPECT_EQ(trimmed, "");
}

TEST(fields, cutting_fields_and_tokens) {
  // Cut_Field skips delimiters in front of the field and removes just one behind it. From "  a  b"
  // it takes "a" and leaves " b"; the next call skips that blank.
  std::string text = "  a  b";
  EXPECT_EQ(Cut_Field(text, ' '), "a");
  EXPECT_EQ(text, " b");
  EXPECT_EQ(Cut_Field(text, ' '), "b");
  EXPECT_EQ(text, "");
  EXPECT_EQ(Cut_Field(text, ' '), "");

  text = "0/2/255/";
  EXPECT_EQ(Cut_Field(text, '/'), "0");
  EXPECT_EQ(Cut_Field(text, '/'), "2");
  EXPECT_EQ(text, "255/");

  text = " a,b";
  EXPECT_EQ(Cut_Next_Token(text, ','), " a");
  EXPECT_EQ(Cut_Token(text, ','), "b");
  EXPECT_EQ(text, "");

  // Splits at the last delimiter instead of the first. With none left, the whole rest is returned
  // and the text becomes empty, which ends a cutting loop.
  text = "a/b/c";
  EXPECT_EQ(Cut_Field_To_Last(text, '/'), "a/b");
  EXPECT_EQ(text, "c");
  EXPECT_EQ(Cut_Field_To_Last(text, '/'), "c");
  EXPECT_EQ(text, "");

  ScopedFormatSettings us(us_settings());
  // The cuts below share this text and shorten it from the front, so their order has to match the
  // fields. Bad fields are still consumed: "x" gives 0 as an integer and "z" gives the failure
  // value as a real.
  text = "on,0,12,x,1.5,z";
  EXPECT_TRUE(Cut_Boolean_Token(text, ','));
  EXPECT_FALSE(Cut_Boolean_Token(text, ','));
  EXPECT_EQ(Cut_Integer_Token(text, ','), 12);
  EXPECT_EQ(Cut_Integer_Token(text, ','), 0);
  EXPECT_EQ(Cut_Real_Token(text, ','), 1.5);
  EXPECT_EQ(Cut_Real_Token(text, ','), Failed_Conversion_Value);
}

TEST(fields, split_to_list) {
  using List = std::vector<std::string>;
  struct Case {
    char delimiter;
    const char* text;
    bool prefix;
    bool collapse;
    int maximum;
    List expected;
  };
  // A maximum of 0 means no limit. The prefix entry "1" counts towards the maximum: with 2,
  // "x\ty\tz" yields "1" and "x", and the rest is dropped. Collapsing also removes empty fields at
  // the start, and an empty text adds nothing, not even the prefix.
  const Case cases[] = {
      {',', "a,,b", false, false, 0, {"a", "", "b"}}, {',', "a,,b", false, true, 0, {"a", "b"}},
      {',', ",,a,,,b", false, true, 0, {"a", "b"}},   {',', "a,b,c", false, false, 2, {"a", "b"}},
      {',', "a,b,", false, false, 0, {"a", "b", ""}}, {'\t', "x\ty", true, false, 0, {"1", "x", "y"}},
      {'\t', "x\ty\tz", true, false, 2, {"1", "x"}},  {',', "", true, false, 0, {}},
  };
  for (const Case& c : cases) {
    List list;
    Split_To_List(c.delimiter, c.text, list, c.prefix, c.collapse, c.maximum);
    EXPECT_EQ(list, c.expected) << c.text;
  }
  // Split_To_List appends and does not clear the list, which is why the loop above makes a new one
  // for its rows.
  List list{"kept"};
  Split_To_List(';', "n", list, false, false, 0);
  EXPECT_EQ(list, (List{"kept", "n"}));

  EXPECT_EQ(Count_Tab_Fields(""), 0);
  EXPECT_EQ(Count_Tab_Fields("a\tb\tc"), 3);
  // Tabs and line ends around the outside don't count as fields, so only "a" is left.
  EXPECT_EQ(Count_Tab_Fields("\ta\t\r\n"), 1);

  const std::string connection = "Provider=X;Data Source=/data/p.db;Mode=Read";
  EXPECT_EQ(Value_After_Key(connection, "Data Source", ';'), "/data/p.db");
  EXPECT_EQ(Value_After_Key(connection, "Mode", ';'), "Read");
  EXPECT_EQ(Value_After_Key(connection, "User", ';'), "");
}

TEST(value_text, byte_sizes_and_kml_colours) {
  ScopedFormatSettings us(us_settings());
  // The unit moves up only when the count is more than 1024 of the current one: 1024 stays in
  // Bytes and 1025 becomes "1.00 KB". For the same reason 1 << 30 is still "1,024.00 MB". TB is
  // the last unit, so 3 << 50 shows as 3,072 of them.
  const std::pair<std::uint64_t, const char*> sizes[] = {
      {0, "0 Bytes"},
      {1, "0 Bytes"},
      {2, "2.00 Bytes"},
      {1024, "1,024.00 Bytes"},
      {1025, "1.00 KB"},
      {1536, "1.50 KB"},
      {1ULL << 30, "1,024.00 MB"},
      {5ULL << 40, "5.00 TB"},
      {3ULL << 50, "3,072.00 TB"},
  };
  for (const auto& [count, expected] : sizes) EXPECT_EQ(Byte_Size_Text(count), expected) << count;
  {
    ScopedFormatSettings comma(comma_settings());
    EXPECT_EQ(Byte_Size_Text(1536), "1,50 KB");
  }

  // The second argument is an opacity in percent, scaled to 0-255 and written first. The colour
  // follows as six hex digits in unchanged order; KML reads them as blue, green, red, so red has
  // to be in the lowest byte, as in 255.
  EXPECT_EQ(Color_To_KML_Hex(255, 100), "FF0000FF");
  EXPECT_EQ(Color_To_KML_Hex(255, 50), "800000FF");  // 127.5 goes to the even 128
  EXPECT_EQ(Color_To_KML_Hex(255, 70), "B20000FF");  // 178.5 goes to the even 178
  EXPECT_EQ(Color_To_KML_Hex(0x123456, 0), "00123456");
  EXPECT_EQ(Color_To_KML_Hex(0xFFFFFF, 30), "4CFFFFFF");  // 76.5 goes to the even 76
}

TEST(localize, sample_lines_take_the_user_separators_and_dates) {
  ScopedFormatSettings comma(comma_settings());
  // A token changes only when all of it is a number or a date, so "v1.5", "1.2.3" and "(1.5)"
  // stay. Dates are reordered as well as given new separators. After a separator placeholder only
  // the first number is converted: 1.5 becomes 1,5 and 2.5 is left.
  const std::pair<const char*, const char*> cases[] = {
      {"1,234.5 abc -2.5E+3", "1.234,5 abc -2,5E+3"},
      {"Date\t12/31/2014\t\t0.5\r\n", "Date\t31.12.2014\t\t0,5\r\n"},
      {"v1.5 1.2.3 (1.5) 7", "v1.5 1.2.3 (1.5) 7"},
      {"<DECIMAL_SEPARATOR> 1.5 2.5", "<DECIMAL_SEPARATOR> 1,5 2.5"},
      {"<THOUSANDS_SEPARATOR> 1,000 2,000", "<THOUSANDS_SEPARATOR> 1.000 2,000"},
      {"<DECIMAL_SEPARATOR> none", "<DECIMAL_SEPARATOR> none"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(Localize_Number_Text(line), expected);
  ScopedFormatSettings us(us_settings());
  EXPECT_EQ(Localize_Number_Text("1,234.5 12/31/2014"), "1,234.5 12/31/2014");
}

TEST(localize, grouping_removal_uses_the_local_copy_while_separators_are_switched) {
  ScopedFormatSettings comma(comma_settings());
  Set_US_Separators();
  std::string text = " 1.234,5 \t";
  // With the separators switched, this call still treats "." as grouping, from the local copy,
  // while Remove_Thousand_Separators below already follows the switched settings and drops ",".
  Remove_Grouping_And_Trim(text);
  EXPECT_EQ(text, "1234,5");
  EXPECT_EQ(Local_Format_Settings().DecimalSeparator, ",");
  EXPECT_EQ(Remove_Thousand_Separators("1,234.5"), "1234.5");
  Restore_Separators();
}

TEST(format_settings, c_and_missing_locales_fall_back_to_month_day_year) {
  for (const char* name : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
    const TFormatSettings settings = Make_Format_Settings(name);
    EXPECT_EQ(settings.DecimalSeparator, ".") << name;
    EXPECT_EQ(settings.ThousandSeparator, ",") << name;
    EXPECT_EQ(settings.DateSeparator, "/") << name;
    EXPECT_EQ(settings.ShortDateFormat, "m/d/yyyy") << name;
  }
  EXPECT_EQ(US_Format_Settings().DecimalSeparator, ".");
  EXPECT_EQ(US_Format_Settings().ThousandSeparator, ",");
}

TEST(format_settings, c_library_formats_become_patterns) {
  struct Case {
    const char* posix;
    bool date;
    const char* pattern;
    const char* separator;
  };
  const Case cases[] = {
      {"%d.%m.%Y", true, "dd/mm/yyyy", "."},
      {"%m/%d/%Y", true, "mm/dd/yyyy", "/"},
      {"%Y-%m-%d", true, "yyyy/mm/dd", "-"},
      {"%F", true, "yyyy/mm/dd", "-"},
      {"%-d. %-m. %Y", true, "dd/mm/yyyy", ". "},
      {"%e %B %Y", true, "d mmmm yyyy", "?"},
      {"%x", true, "", "?"},
      {"%H:%M:%S", false, "hh:nn:ss", ":"},
      {"%r", false, "hh:nn:ss AMPM", ":"},
      {"%I.%M.%S %p", false, "hh:nn:ss AMPM", "."},
  };
  for (const Case& c : cases) {
    std::string separator = "?";
    const std::string pattern =
        c.date ? Date_Pattern_From_Posix(c.posix, separator) : Time_Pattern_From_Posix(c.posix, separator);
    EXPECT_EQ(pattern, c.pattern) << c.posix;
    EXPECT_EQ(separator, c.separator) << c.posix;
  }
}

TEST(FloatPattern, display_patterns_of_the_database_editors) {
  // A "0" always prints a digit, while a "#" prints one only if it is needed, so 0.25 with "#.##"
  // has no zero before the point. Rounding precedes grouping: 999.96 to one decimal is 1000.0,
  // which then needs a comma.
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {1234.5, "#,##0.0##", "1,234.5"},       // grouped, one decimal always
      {1234.5678, "#,##0.0##", "1,234.568"},  // rounded to the last "#"
      {1234, "#,##0.0##", "1,234.0"},
      {-1234567.25, "#,##0.0", "-1,234,567.3"},
      {0.0004, "#,##0.0##", "0.0"},
      {-0.0004, "#,##0.0##", "0.0"},  // no negative zero
      {12.5, "0.000", "12.500"},
      {12.5, "#,##0", "13"},
      {999.96, "#,##0.0", "1,000.0"},  // carry into a new group
      {7, "000", "007"},
      {0.25, "#.##", ".25"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format_Float_Pattern(c.value, c.pattern), c.text) << c.pattern << " " << c.value;
  // In the pattern "," always means grouping and "." the decimal point; the settings only choose
  // the characters written. The same pattern therefore gives "1.234,5" here.
  TFormatSettings german;
  german.DecimalSeparator = ",";
  german.ThousandSeparator = ".";
  EXPECT_EQ(Format_Float_Pattern(1234.5, "#,##0.0##", german), "1.234,5");
}

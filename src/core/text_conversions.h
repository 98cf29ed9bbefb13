#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_settings.h"
#include "platform/text_lines.h"

// Conversions between numbers and texts. Every operation names the format
// settings it uses: "local" is Local_Format_Settings(), "fixed" is
// US_Format_Settings(), "process-wide" is Process_Format_Settings(). Digits are
// made and read by the program itself, never by printf/strtod, whose result
// would follow whatever locale the process happens to run in.

// What a failed reading of a real gives; callers test for it by equality. It
// is not the data model's no-data value (-1E27).
inline constexpr double Failed_Conversion_Value = -1.7E308;

// Real to text. Grouped variants put the thousands separator between groups
// of three integer digits. Trailing fraction zeros are trimmed down to one
// decimal; 19 or more decimals give the exponent form "1.23456E+003"; a
// negative count gives two decimals, untrimmed; NaN and infinities give
// "NAN", "INF" and "-INF". Ties in the decimal digits round away from zero.
std::string Real_To_Text(int decimals, double value);
std::string Real_To_Text_Settings(int decimals, const TFormatSettings& settings, double value);
std::string Real_To_Text_Plain(int decimals, double value);
std::string Real_To_Text_Plain_Settings(int decimals, const TFormatSettings& settings, double value);

// A number by a display pattern of the database editors ("#,##0.0###"): a
// "," in the integer part groups thousands, the "0"s after the point are
// decimals always shown and the "#"s after them decimals shown when not
// zero; "0"s before the point are the least integer digits. An empty
// pattern gives Real_To_Text(6, value) without grouping.
std::string Format_Float_Pattern(double value, std::string_view pattern, const TFormatSettings& settings = {});

// At most 15 significant digits and `decimals` decimals with ".", trailing
// fraction zeros trimmed down to one; values that need more than 15 integer
// digits come out in the general exponent form ("1E20"). For files.
std::string Real_To_US_Text(int decimals, double value);

// "1.50000000000000E+0000": 15 significant digits and a four-digit exponent;
// "+Inf", "-Inf" and "Nan" for the special values. For settings files.
std::string Real_To_Str_Text(double value);

// The integer part, then "." and the digits of the fraction (shortest text of
// up to 15 significant digits, never in exponent form). For SQL statements.
std::string Real_To_Full_Text(double value);

// Reads the text with the local settings and writes it again in the general
// format (shortest text of up to 15 significant digits) with "."; "0" when the
// text is not a number.
std::string Local_To_US_Real_Text(const std::string& text);

// Reads exactly the text as [sign] digits [separator digits] [E|e [sign]
// digits], with at least one mantissa digit and nothing else (no blanks, no
// grouping): the strict reading of a number in a file's own notation. Values
// too small for a double read as 0; values too large fail.
bool Parse_Real(std::string_view text, std::string_view decimal_separator, double& value);

// Text to real. Thousands separators of the settings are dropped anywhere in
// the text; blanks may surround the number; a failure gives the failure value.
bool Try_Text_To_Real_Settings(const std::string& text, const TFormatSettings& settings, double& value);
bool Try_Text_To_Real(const std::string& text, double& value);
double Text_To_Real_Def(const std::string& text, double default_value);
double Text_To_Real_Def_Settings(const std::string& text, const TFormatSettings& settings, double default_value);
// Also fails outside the single-precision range; `value` is written only on success.
bool Try_Text_To_Single(const std::string& text, float& value, const TFormatSettings& settings);

// Compass suffixes: "45.5S" gives -45.5. Reads with the process-wide settings;
// status 0 on success, -1 (value 0) on failure.
void Text_To_Real_NSEW(const std::string& text, double& value, int& status);

// Compass suffixes, quadrant bearings ("S30W" is 210) and mixed fractions
// ("12 3/4" is 12.75, "-12 1/2" is -12.5).
bool Text_To_Real_Mixed(const std::string& text, double& value, const TFormatSettings& settings);
bool Text_To_Real_Mixed_Local(const std::string& text, double& value);
// Azimuth in degrees of a quadrant bearing such as "N45E", or the failure value.
double Quadrant_Bearing_To_Azimuth(const std::string& text, const TFormatSettings& settings);

// Degrees, minutes and seconds with the marks ° ' " (or ’ ”) and a hemisphere
// letter; west and south negative. A missing part counts 0.
double DMS_Text_To_Degrees(const std::string& text);

// Land-grid township ("T3N") and range ("R12W") numbers; south and west negative.
double Township_Text_To_Real(const std::string& text);
double Range_Text_To_Real(const std::string& text);

// Plain notation only, independent of every locale: optional leading blanks,
// optional sign, digits with "." as the decimal point, optional exponent; the
// whole text must be used. The strict readers raise EConvertError.
double Text_To_Real_Strict(const std::string& text);
double Val_Real_Strict(const std::string& text);
bool Try_Val_Real(const std::string& text, double& value);
bool Try_Val_Double(const std::string& text, double& value);

// Integers (32-bit). The local thousands separators are dropped and the text
// trimmed; status 0 on success, -1 (value 0) otherwise.
void Text_To_Integer_Status(const std::string& text, int& value, int& status);
int Text_To_Integer_Def(const std::string& text, int default_value);
bool Text_To_Integer_Checked(const std::string& text, int& value);
int Text_To_Integer_Strict(const std::string& text);
bool Try_Val_Integer(const std::string& text, int& value);
// Digits grouped by threes with the local thousands separator ("-1,234,567").
std::string Integer_To_Grouped_Text(long long value);
std::string Int_Pair_To_Text(int a, int b);

// Booleans by their first letter. Text_Is_True accepts 1, O, T and Y (after
// one leading "-"); Text_To_Boolean_Checked accepts 1, T and Y and reports
// whether the text held anything at all.
bool Text_Is_True(const std::string& text);
bool Text_To_Boolean_Checked(const std::string& text, bool& value);
bool Get_Trimmed_Text(const std::string& text, std::string& trimmed);

// Fields and tokens: each call returns the leading field and removes it and
// its delimiter from `text`.
std::string Cut_Field(std::string& text, char delimiter);
std::string Cut_Next_Token(std::string& text, char delimiter);
std::string Cut_Token(std::string& text, char delimiter);
std::string Cut_Field_To_Last(std::string& text, char delimiter);
bool Cut_Boolean_Token(std::string& text, char delimiter);
int Cut_Integer_Token(std::string& text, char delimiter);
double Cut_Real_Token(std::string& text, char delimiter);

// Appends the fields of `text` to `list`. `prefix` puts the field "1" first,
// `collapse` treats runs of delimiters as one and drops leading ones; at most
// `maximum` fields are appended (0 or less: no limit).
void Split_To_List(char delimiter, const std::string& text, std::vector<std::string>& list, bool prefix, bool collapse,
                   int maximum);
int Count_Tab_Fields(const std::string& text);
// What follows the first occurrence of `key` and the one character after it
// ("="), up to the terminator or the end; empty when the key does not occur.
std::string Value_After_Key(const std::string& text, const std::string& key, char terminator);

// "1.50 KB": two decimals with the local separators and the largest unit the
// count exceeds; "0 Bytes" for 0 and 1.
std::string Byte_Size_Text(std::uint64_t byte_count);
// "aabbggrr" of a colour (red in the low byte) and an opacity in percent.
std::string Color_To_KML_Hex(int colour, double opacity_percent);

// Drops every local thousands separator, then trims.
void Remove_Grouping_And_Trim(std::string& text);
// Drops every process-wide thousands separator.
std::string Remove_Thousand_Separators(const std::string& text);
// Rewrites one line of a sample file written with "." decimals, "," grouping
// and month/day/year dates into the user's conventions.
std::string Localize_Number_Text(const std::string& line);

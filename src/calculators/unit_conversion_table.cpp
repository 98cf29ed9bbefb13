/*
 * Reads unit factors from a text table and turns numbers into the texts the converters show, and
 * typed text back into numbers. A section is found by its key and yields factors and names in two
 * parallel lists. The three formatters give one value as scientific, grouped and worded text,
 * using the process-wide format settings for separators. A damaged table is reported by throwing,
 * while unreadable typed text is reported by a false return.
 */
#include "calculators/unit_conversion_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "platform/text_lines.h"

namespace {

// The value rounded to so many significant digits, then written with so
// many decimals and the integer digits grouped, all in decimal digits so
// that no binary remainder shows beyond the significant ones.
std::string significant_text(double value, int digits, int decimals) {
  const TFormatSettings& settings = Process_Format_Settings();
  char text[64];
  // The sign is left out here and put back at the end, so the text holds just digits, a point and
  // the exponent. 12345.678 at 15 digits gives the mantissa 123456780000000 and exponent 4, hence
  // a point of 5.
  std::snprintf(text, sizeof text, "%.*e", digits - 1, std::fabs(value));
  std::string mantissa;
  const char* c = text;
  for (; *c && *c != 'e'; ++c)
    if (*c != '.') mantissa += *c;
  const int exponent = *c ? std::atoi(c + 1) : 0;
  const bool negative = value < 0 && mantissa.find_first_not_of('0') != std::string::npos;
  // The number is 0.<mantissa> times ten to the point.
  const int point = value == 0 ? 1 : exponent + 1;
  std::string number;  // every digit, the decimal point after `integer_digits` of them
  int integer_digits = point;
  if (point <= 0) {
    // A value below 1 gets its leading zeros spelled out: 0.00123 has point -2, so "0" and two
    // more zeros precede 123, and the decimal point goes after the first digit.
    number = "0" + std::string(static_cast<std::size_t>(-point), '0') + mantissa;
    integer_digits = 1;
  } else {
    number = mantissa;
    // The integer part may be longer than the significant digits; zeros fill the places up to the
    // decimal point.
    if (static_cast<int>(number.size()) < point) number.append(static_cast<std::size_t>(point) - number.size(), '0');
  }
  const std::size_t keep = static_cast<std::size_t>(integer_digits + decimals);
  // Digits beyond the wanted decimals are cut, rounding half up. With 15 digits and 18 decimals
  // this happens for values below 0.0001.
  if (number.size() > keep) {
    const bool round_up = number[keep] >= '5';
    number.resize(keep);
    // The carry runs leftwards through nines. With 3 digits and 1 decimal, 9.99 is cut to "99",
    // turns into "00" and gains a leading 1, so the integer part grows to two digits and the
    // result is 10.0.
    for (std::size_t k = keep; round_up && k-- > 0;) {
      if (number[k] == '9') {
        number[k] = '0';
        if (k == 0) {
          number.insert(number.begin(), '1');
          ++integer_digits;
        }
      } else {
        ++number[k];
        break;
      }
    }
  }
  // The comparison keeps the unsigned subtraction from wrapping when a carry has made the number
  // longer than keep.
  number.append(keep > number.size() ? keep - number.size() : 0, '0');
  const std::string integer = number.substr(0, static_cast<std::size_t>(integer_digits));
  std::string grouped;
  for (std::size_t k = 0; k < integer.size(); ++k) {
    // A separator goes in wherever a multiple of three digits remains: for 12345 that is before
    // the 3, giving 12,345.
    if (k > 0 && (integer.size() - k) % 3 == 0) grouped += settings.ThousandSeparator;
    grouped += integer[k];
  }
  std::string result = (negative ? "-" : "") + grouped;
  if (decimals > 0) result += settings.DecimalSeparator + number.substr(static_cast<std::size_t>(integer_digits));
  return Trim_Trailing_Zeros(result, settings.DecimalSeparator);
}

// Fixed notation with the process-wide decimal separator and no grouping.
std::string fixed_text(double value, int decimals) {
  // The largest double has 309 integer digits, so 400 leaves room for the sign, the point and the
  // few decimals asked for.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  const std::string& separator = Process_Format_Settings().DecimalSeparator;
  if (const std::size_t point = result.find('.'); point != std::string::npos) result.replace(point, 1, separator);
  return result;
}

}  // namespace

TUnitConversionSection Read_Unit_Conversion_Section(const std::string& file_name, const std::string& key) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error))
    throw EOvError("The unit conversion table " + file_name + " does not exist.");
  const std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  TUnitConversionSection section;
  auto line = lines.begin();
  for (; line != lines.end(); ++line) {
    const std::size_t colon = line->find(':');
    // The key includes its colon, so the whole heading up to there must match from the first
    // column; text after the colon is ignored.
    if (colon != std::string::npos && line->compare(0, colon + 1, key) == 0) break;
  }
  // An unknown key is no error: the section comes back empty.
  if (line == lines.end()) return section;
  for (++line; line != lines.end(); ++line) {
    const std::string entry = Trim_Text(*line);
    if (entry.empty()) continue;  // the number may follow after blank lines
    // The factor is written with "." whatever the locale.
    const char* start = entry.c_str();
    char* end = nullptr;
    const double factor = std::strtod(start, &end);
    // The number must end at a blank or the end of the line; "0.3048 feet" gives the factor 0.3048
    // and the name "feet". Zero is rejected because the converters divide by the factor. A heading
    // met here also throws, since it does not start with a number.
    if (end == start || (*end != '\0' && *end != ' ' && *end != '\t') || factor == 0 || !std::isfinite(factor))
      throw EOvError("'" + entry + "' in " + file_name + " is not a valid unit factor.");
    // A negative number closes the section, as the end of the table does. It is tested before the
    // limit, so a full section may still be closed.
    if (factor < 0) return section;
    if (static_cast<int>(section.Factors.size()) == Max_Conversion_Units) throw EOvError("MaxConversions exceeded.");
    section.Factors.push_back(factor);
    section.Names.push_back(Trim_Text(std::string(end)));
  }
  return section;
}

std::string Unit_Conversion_File_Path() {
  // load in the table frame calls this inside its try block, so the user sees the throw as a
  // message.
  if (!DNA) throw EOvError("The program environment has not been made yet");
  return (std::filesystem::path(DNA->Orvane_Tables_Folder) / "unit_conversions.tab").string();
}

std::string Scientific_Unit_Text(double value) {
  std::string text = Real_To_Str_Text(value);
  const std::string& separator = Process_Format_Settings().DecimalSeparator;
  if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

std::string Trim_Trailing_Zeros(const std::string& text, const std::string& decimal_separator) {
  const std::size_t point = text.find(decimal_separator);
  if (point == std::string::npos) return text;
  std::size_t last = text.find_last_not_of('0');
  const std::size_t keep = point + decimal_separator.size();  // the first digit after the separator
  // At least one decimal digit stays: "12.500" becomes "12.5", but "12.000" becomes "12.0". Text
  // without a separator returns above, so the zeros of "100" are kept.
  if (last < keep) last = keep;
  return text.substr(0, last + 1);
}

std::string Comma_Unit_Text(double value) {
  // Infinities and NaN must leave here too, as significant_text expects digits and an exponent.
  // 2.5e18 comes out as 2.5E+18.
  if (std::fabs(value) >= 1e18 || !std::isfinite(value)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
  }
  // Values are doubles: beyond 15 significant digits only the binary
  // remainder would show (12345.678 as 12,345.6779999999999). Small values
  // keep as many digits as large ones: a conversion factor rounded to two
  // digits is a wrong factor.
  return significant_text(value, 15, 18);
}

std::string Longhand_Text(double value) {
  static const std::array<std::pair<const char*, double>, 24> fractions{{
      {"tenths", 0.1},           {"hundredths", 0.01},         {"thousandths", 1e-3},
      {"millionths", 1e-6},      {"billionths", 1e-9},         {"trillionths", 1e-12},
      {"quadrillionths", 1e-15}, {"quintillionths", 1e-18},    {"sextillionths", 1e-21},
      {"septillionths", 1e-24},  {"octillionths", 1e-27},      {"nonillionths", 1e-30},
      {"decillionths", 1e-33},   {"undecillionths", 1e-36},    {"duodecillionths", 1e-39},
      {"tredecillionths", 1e-42}, {"quattuordecillionths", 1e-45}, {"quindecillionths", 1e-48},
      {"sexdecillionths", 1e-51}, {"septendecillionths", 1e-54}, {"octodecillionths", 1e-57},
      {"novemdecillionths", 1e-60}, {"vigintillionths", 1e-63}, {"centillionth", 1e-303},
  }};
  static const std::array<std::pair<const char*, double>, 22> magnitudes{{
      {"thousand", 1e3},          {"million", 1e6},          {"billion", 1e9},
      {"trillion", 1e12},         {"quadrillion", 1e15},     {"quintillion", 1e18},
      {"sextillion", 1e21},       {"septillion", 1e24},      {"octillion", 1e27},
      {"nonillion", 1e30},        {"decillion", 1e33},       {"undecillion", 1e36},
      {"duodecillion", 1e39},     {"tredecillion", 1e42},    {"quattuordecillion", 1e45},
      {"quindecillion", 1e48},    {"sexdecillion", 1e51},    {"septendecillion", 1e54},
      {"octodecillion", 1e57},    {"novemdecillion", 1e60},  {"vigintillion", 1e63},
      {"centillion", 1e303},
  }};
  // Later words overwrite earlier ones: the last that matches wins.
  std::string text;
  // Thresholds shrink, so the last match is the smallest one not below the value: 0.005 matches
  // tenths and hundredths and ends as "0.5 hundredths". Values above 0.1 and below 1000 match
  // neither table and give an empty text.
  for (const auto& [word, threshold] : fractions) {
    if (value <= threshold) {
      const double x = value / threshold;
      int decimals = 5;
      // Enough decimals to reach the first significant digit: 2e-6 is 0.002 thousandths, whose
      // logarithm truncates to -2, giving 3 decimals. Zero has no logarithm and keeps the default.
      if (x > 0) decimals = std::min(static_cast<int>(std::fabs(std::trunc(std::log10(x)))) + 1, 7);
      text = fixed_text(x, decimals) + " " + word;
    }
    if (value <= 1e-64) text = "< 10 Vigintillionths";
  }
  // Thresholds grow here, so the largest one reached wins: 2500 is 2.5 thousand. From 1e64 upwards
  // the fixed text replaces the word.
  for (const auto& [word, threshold] : magnitudes) {
    if (value >= threshold) text = Real_To_Text(1, value / threshold) + " " + word;
    if (value >= 1e64) text = "> 10 Vigintillion";
  }
  return text;
}

bool Read_Unit_Value(const std::string& text, double& result) {
  std::string number = Remove_Thousand_Separators(Trim_Text(text));
  bool negative = false;
  if (!number.empty()) {
    // One trailing compass letter in either case gives the sign: "45S" reads as -45 and "45n" as
    // 45. An exponent such as "2E5" is unaffected, as it ends in a digit.
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(number.back())));
    if (last == 'N' || last == 'E') {
      number.pop_back();
    } else if (last == 'S' || last == 'W') {
      number.pop_back();
      negative = true;
    }
  }
  double value = 0;
  // The result is written on success only, so a caller's value survives a refusal.
  if (!Try_Text_To_Real(number, value) || !std::isfinite(value)) return false;
  result = negative ? -value : value;
  return true;
}

/*
 * Converts numbers to text and text to numbers, and cuts delimited lines into fields. Real_To_Text
 * and its relatives turn a double into a TDecimal, round its decimal digits and lay them out as
 * fixed, exponent or general text. In the other direction callers strip grouping, blanks or
 * compass letters, and Parse_Real or Parse_Integer then accepts or refuses what is left as a
 * whole. Functions ending in _Settings take their separators as an argument. Failure shows as
 * false, a status, a default, Failed_Conversion_Value or, from the Strict functions, an
 * EConvertError.
 */
#include "core/text_conversions.h"

#include "core/text_utilities.h"
#include "core/general_real_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"

namespace {

// A decimal number 0.d1d2d3... x 10^point, sign aside. Digits carry no
// trailing zeros; an empty digit string is zero.
struct TDecimal {
  // Kept apart from the digits, so a zero can still carry a sign.
  bool negative = false;
  std::string digits;
  // Position of the decimal point relative to the first digit: 125 is "125" with point 3, and
  // 0.00125 is "125" with point -2.
  int point = 0;
};

// Restores the rule that other functions rely on: zero is recognised by its empty digit string, so
// "000" must not remain.
void Strip_Trailing_Zeros(TDecimal& number) {
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
}

// The number that to_chars' scientific text of a magnitude ("1.25e+02")
// stands for, with that sign.
TDecimal Scientific_Decimal(std::string_view text, bool negative) {
  TDecimal number;
  number.negative = negative;
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') number.digits += c;
  std::string_view exponent = text.substr(e + 1);
  // from_chars does not accept a leading plus sign, which to_chars does write.
  if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
  int power = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
  // The scientific form has one digit before its point and TDecimal has none, hence the extra one:
  // "1.25e+02" becomes "125" with point 3.
  number.point = power + 1;
  Strip_Trailing_Zeros(number);
  return number;
}

// The value's 18 significant digits, correctly rounded from its exact binary
// value. Rounding to fewer digits then works on these, half away from zero,
// so that 2.5 shown without decimals is 3 and 0.125 with two is 0.13.
TDecimal Decimal_Of(double value) {
  const double magnitude = std::fabs(value);
  // Returns zero in its agreed form, an empty digit string, and keeps the sign of -0.
  if (magnitude == 0) return {std::signbit(value), {}, 0};
  char buffer[64];
  // The precision counts the digits after the point, so 17 gives 18 in all.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  return Scientific_Decimal(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)),
                            std::signbit(value));
}

// Keeps the first `keep` digits, rounding half away from zero.
void Round_Digits(TDecimal& number, int keep) {
  // With no more digits than wanted there is nothing to round.
  if (keep >= static_cast<int>(number.digits.size())) return;
  // The rounding place lies more than one position above the first digit, so the number vanishes:
  // 0.004 with one decimal has keep = -1. With keep = 0 the first digit still decides, so 0.05
  // with one decimal becomes 0.1.
  if (keep < 0) {
    number.digits.clear();
    return;
  }
  const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
  number.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    // Carries over a run of nines. 9.96 with one decimal keeps "99", which turns into "00"; the
    // carry then leaves the front, so a 1 is inserted and the point moves, giving 10.
    int i = keep - 1;
    while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9')
      number.digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      number.digits.insert(number.digits.begin(), '1');
      ++number.point;
    } else {
      ++number.digits[static_cast<std::size_t>(i)];
    }
  }
  // The carry and the cut can both leave zeros at the end.
  Strip_Trailing_Zeros(number);
}

// Supplies the zeros that TDecimal does not store: "12" with point 4 gives "1200".
std::string Integer_Digits(const TDecimal& number) {
  if (number.point <= 0 || number.digits.empty()) return "0";
  std::string digits = number.digits.substr(0, static_cast<std::size_t>(number.point));
  digits.append(static_cast<std::size_t>(number.point) - digits.size(), '0');
  return digits;
}

std::string Fraction_Digits(const TDecimal& number, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) {
    // The index is negative for zeros between the decimal point and the first digit, and beyond
    // the digits for stripped zeros. "5" with point -2 and three decimals gives "005".
    const int index = number.point + i;
    digits += index >= 0 && index < static_cast<int>(number.digits.size())
                  ? number.digits[static_cast<std::size_t>(index)]
                  : '0';
  }
  return digits;
}

std::string Group_Digits(const std::string& digits, const std::string& separator) {
  std::string grouped;
  const std::size_t count = digits.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A separator goes before a digit when the number of digits from it to the end is a multiple
    // of three, so 1234567 is split before the 2 and before the 5.
    if (i > 0 && (count - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

// For values that are not finite; callers test that first, because any other value would come out
// as an infinity.
std::string Special_Value_Text(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// The fixed-point text with `decimals` fraction digits; trimmed down to one
// decimal when asked.
std::string Fixed_Text(TDecimal number, int decimals, const std::string& decimal_separator,
                       const std::string* thousand_separator, bool trim) {
  // The digits to keep are those before the point plus the decimals: 123.456 with two decimals
  // keeps five. For a number below 0.1 the point is negative and fewer digits remain.
  Round_Digits(number, number.point + decimals);
  // The sign is decided after rounding, so -0.001 with two decimals has no minus sign.
  std::string text = number.negative && !number.digits.empty() ? "-" : "";
  const std::string integer_digits = Integer_Digits(number);
  text += thousand_separator ? Group_Digits(integer_digits, *thousand_separator) : integer_digits;
  if (decimals > 0) {
    std::string fraction = Fraction_Digits(number, decimals);
    // One decimal always remains: 1.500 becomes "1.5" and 2.000 becomes "2.0".
    if (trim) {
      while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
    }
    text += decimal_separator + fraction;
  }
  return text;
}

std::string Exponent_Digits(int exponent, std::size_t minimum) {
  std::string digits = std::to_string(std::abs(exponent));
  // Pads with leading zeros only; a longer exponent is never cut. Exponent 5 with a minimum of 3
  // gives "+005".
  if (digits.size() < minimum) digits.insert(0, minimum - digits.size(), '0');
  return (exponent < 0 ? "-" : "+") + digits;
}

// d.ddddd...E+xxx with `significant` digits.
std::string Exponent_Text(TDecimal number, int significant, const std::string& decimal_separator,
                          std::size_t exponent_digits) {
  Round_Digits(number, significant);
  // Read after rounding, because a carry moves the point: 9.9999999 with six digits becomes 1 with
  // point 2, so the exponent is 1. Zero has no first digit and gets exponent 0.
  const int exponent = number.digits.empty() ? 0 : number.point - 1;
  // Puts back the zeros that rounding stripped. The digits number at most `significant` by now, so
  // the unsigned subtraction cannot wrap.
  number.digits.append(static_cast<std::size_t>(significant) - number.digits.size(), '0');
  std::string text = number.negative ? "-" : "";
  text += number.digits.substr(0, 1) + decimal_separator + number.digits.substr(1);
  return text + "E" + Exponent_Digits(exponent, exponent_digits);
}

// The value's digits rounded to 15 significant ones, taken from the shortest
// text that reads back as the value when that text has at most 15 digits:
// a normal double differs from that text by at most 2^-53 of its size,
// below 0.12 of a unit in the 15th digit, so the 18 digits of Decimal_Of
// rounded to 15 come back to the same digits. Subnormal values are spaced
// too widely for that and, like texts of 16 or 17 digits, go the long way.
// Sheets and block files carry mostly such short values, read from text.
bool Short_Decimal_Of(double value, TDecimal& number) {
  const double magnitude = std::fabs(value);
  // The first comparison is written with "!" so that a NaN, for which comparisons are false, is
  // refused too. Zero, subnormal values and infinities are also turned away.
  if (!(magnitude >= std::numeric_limits<double>::min()) || magnitude > std::numeric_limits<double>::max())
    return false;
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // "d.ddde+xx": more than 16 characters before the "e" are 16 digits and more.
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos || e > 16) return false;
  // Stripped of trailing zeros like the long way's result, so callers cannot tell which way was
  // taken.
  number = Scientific_Decimal(text, std::signbit(value));
  return true;
}

// The shortest text of up to 15 significant digits, positional unless the
// value needs more than 15 integer digits or starts beyond the fourth decimal.
std::string General_Text(double value, const std::string& decimal_separator = ".") {
  // A whole number of at most 15 digits is its digits, as the long way
  // below would write it (-0 too, as "0"); imports and exports write
  // millions of such counts, codes and depths.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return std::to_string(static_cast<long long>(value));
  TDecimal number;
  if (!Short_Decimal_Of(value, number)) {
    number = Decimal_Of(value);
    Round_Digits(number, 15);
  }
  if (number.digits.empty()) return "0";
  std::string text = number.negative ? "-" : "";
  // The limits in numbers: 0.00012 has point -3 and stays positional, while 0.000012 has point -4
  // and becomes "1.2E-5".
  if (number.point > 15 || number.point < -3) {
    text += number.digits.substr(0, 1);
    if (number.digits.size() > 1) text += decimal_separator + number.digits.substr(1);
    const int exponent = number.point - 1;
    return text + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
  }
  text += Integer_Digits(number);
  // Digits right of the decimal point: 12.5 has three digits and point 2, which leaves one. 0.05
  // has one digit and point -1, which gives two, the leading zero included.
  const int fraction_count = static_cast<int>(number.digits.size()) - number.point;
  if (fraction_count > 0) text += decimal_separator + Fraction_Digits(number, fraction_count);
  return text;
}

// Control characters such as tabs count as blanks. The cast matters where char is signed, since
// bytes above 127 would otherwise be negative and count as blanks as well.
bool Is_Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

void Remove_All(std::string& text, const std::string& part) {
  // An empty separator would be found at each position without anything being erased, and the loop
  // would not end.
  if (part.empty()) return;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }


// Trailing blanks are left in place, so the parsers behind the Try_Val functions refuse them.
std::string_view Skip_Leading_Blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Accepts an optional sign and digits filling the whole text. The value is written only on
// success.
bool Parse_Integer(std::string_view text, int& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size()) return false;
  long long number = 0;
  for (; at < text.size(); ++at) {
    if (!Is_Digit(text[at])) return false;
    number = number * 10 + (text[at] - '0');
    // Stops before a long text could overflow the sum. 2147483648 itself has to pass, being the
    // magnitude of the lowest int; without a minus sign it is refused further down.
    if (number > 2147483648LL) return false;
  }
  if (negative) number = -number;
  if (number > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(number);
  return true;
}

// Looks at the beginning of the text only and expects capitals: "YES", "TRUE" and "1" are true,
// and so is another word starting with T.
bool First_Letter_Is_True(const std::string& upper_text, bool accept_o) {
  if (upper_text.empty()) return false;
  const char first = upper_text.front();
  // "O" stands for "On"; "Off" says the opposite and must not read as true.
  if (accept_o && first == 'O') return upper_text.rfind("OF", 0) != 0;
  return first == '1' || first == 'T' || first == 'Y';
}

}  // namespace

// Reads exactly `text` as [sign] digits [decimal digits] [E|e [sign] digits],
// with at least one mantissa digit. Values too small for a double read as 0;
// values too large fail.
bool Parse_Real(std::string_view text, std::string_view decimal_separator, double& value) {
  // The parts are taken as views of the text and joined once into the plain
  // form from_chars reads: a datasheet of a million numbers is read through
  // here, and character-by-character copies cost more than the reading.
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // Moves the shared position over a run of digits and returns the text from `first` up to there.
  // `first` is passed by value, so it keeps the position at which the run began.
  const auto digits_from = [&](std::size_t first) {
    while (at < text.size() && Is_Digit(text[at])) ++at;
    return text.substr(first, at - first);
  };
  const std::string_view integer_digits = digits_from(at);
  std::string_view fraction_digits;
  // Compared as a string, because a separator may take more than one byte. With an empty separator
  // no fraction is read.
  if (!decimal_separator.empty() && text.substr(at, decimal_separator.size()) == decimal_separator) {
    at += decimal_separator.size();
    fraction_digits = digits_from(at);
  }
  // A lone sign or separator is no number, while "5." and ".5" are accepted.
  if (integer_digits.empty() && fraction_digits.empty()) return false;
  long exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negative_exponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative_exponent = text[at++] == '-';
    // An "E" without digits behind it makes the whole text invalid.
    if (at >= text.size() || !Is_Digit(text[at])) return false;
    while (at < text.size() && Is_Digit(text[at])) {
      // The cap keeps a long run of exponent digits from overflowing the variable.
      exponent = std::min(exponent * 10 + (text[at++] - '0'), 100000L);
    }
    if (negative_exponent) exponent = -exponent;
  }
  // Anything left over, such as the letters in "12abc", is a failure; there is no partial reading.
  if (at != text.size()) return false;
  char exponent_text[24];
  const auto exponent_end = std::to_chars(exponent_text, exponent_text + sizeof exponent_text, exponent).ptr;
  std::string normal;
  const auto exponent_length = static_cast<std::size_t>(exponent_end - exponent_text);
  normal.reserve(4 + integer_digits.size() + fraction_digits.size() + exponent_length);
  if (negative) normal += '-';
  // from_chars gets the same shape each time: with a decimal comma, "-,5E3" becomes "-0.5e3".
  normal += integer_digits.empty() ? std::string_view("0") : integer_digits;
  normal += '.';
  normal += fraction_digits;
  normal += 'e';
  normal.append(exponent_text, exponent_length);
  double parsed = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
  // from_chars reports values too large and too small with the same error and leaves `parsed`
  // unchanged.
  if (result.ec == std::errc::result_out_of_range) {
    // Tell an underflow (reads as zero) from an overflow (fails) by the power
    // of ten of the first significant digit.
    const std::string all_digits = std::string(integer_digits) + std::string(fraction_digits);
    const std::size_t first = all_digits.find_first_not_of('0');
    // 1E400 has one integer digit and its first significant digit at 0, so the result is 401, an
    // overflow. 0.001E-400 gives 1 - 3 - 400 = -402, an underflow. A significant digit must exist
    // here, because zeros alone are never out of range.
    const long magnitude = static_cast<long>(integer_digits.size()) - static_cast<long>(first) + exponent;
    if (magnitude > 0) return false;
    parsed = normal.front() == '-' ? -0.0 : 0.0;
  } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
    return false;
  }
  // Reached only on success, so a caller's variable survives a failed reading.
  value = parsed;
  return true;
}

// ---- Real to text ----

std::string Real_To_Text_Settings(int decimals, const TFormatSettings& settings, double value) {
  // The number of decimals also picks the form. With US separators 1234.5 gives "1,234.5" for 3,
  // "1,234.50" for a negative number, which means exactly two decimals, and "1.23450E+003" for 19
  // or more.
  if (!std::isfinite(value)) return Special_Value_Text(value);
  if (decimals >= 19) return Exponent_Text(Decimal_Of(value), 6, settings.DecimalSeparator, 3);
  if (decimals < 0)
    return Fixed_Text(Decimal_Of(value), 2, settings.DecimalSeparator, &settings.ThousandSeparator, false);
  return Fixed_Text(Decimal_Of(value), decimals, settings.DecimalSeparator, &settings.ThousandSeparator, true);
}

std::string Real_To_Text(int decimals, double value) {
  return Real_To_Text_Settings(decimals, Local_Format_Settings(), value);
}

// Has the same three forms as Real_To_Text_Settings; the null pointer given to Fixed_Text leaves
// out the grouping.
std::string Real_To_Text_Plain_Settings(int decimals, const TFormatSettings& settings, double value) {
  if (!std::isfinite(value)) return Special_Value_Text(value);
  if (decimals >= 19) return Exponent_Text(Decimal_Of(value), 6, settings.DecimalSeparator, 3);
  if (decimals < 0) return Fixed_Text(Decimal_Of(value), 2, settings.DecimalSeparator, nullptr, false);
  return Fixed_Text(Decimal_Of(value), decimals, settings.DecimalSeparator, nullptr, true);
}

std::string Real_To_Text_Plain(int decimals, double value) {
  return Real_To_Text_Plain_Settings(decimals, Local_Format_Settings(), value);
}

std::string Real_To_US_Text(int decimals, double value) {
  if (!std::isfinite(value)) return Special_Value_Text(value);
  TDecimal number = Decimal_Of(value);
  // Rounding to 15 digits first removes binary residue: 0.1 + 0.2 comes out as 0.3 even when many
  // decimals are asked for.
  Round_Digits(number, 15);
  // More than 15 integer digits go to the exponent form of General_Text, so 1E15 is written "1E15"
  // and not as a row of zeros.
  if (number.point > 15) return General_Text(value);
  // A negative number of decimals counts as 0 here, unlike in Real_To_Text.
  return Fixed_Text(number, std::clamp(decimals, 0, 18), ".", nullptr, true);
}

std::string Real_To_Str_Text(double value) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "+Inf";
  // Fifteen digits and a four-digit exponent, always with a point: 1.5 gives
  // "1.50000000000000E+0000".
  return Exponent_Text(Decimal_Of(value), 15, ".", 4);
}

// Never uses an exponent. The whole part is written with all its digits and the fraction
// separately with up to 15 significant ones, so 1000000.25 keeps both parts.
std::string Real_To_Full_Text(double value) {
  if (!std::isfinite(value)) return Special_Value_Text(value);
  const double magnitude = std::fabs(value);
  double whole = std::trunc(magnitude);
  std::string fraction;
  if (const double part = magnitude - whole; part != 0) {
    TDecimal number = Decimal_Of(part);
    Round_Digits(number, 15);
    // Rounding can carry the fraction up to 1, which then belongs to the whole part.
    if (number.point >= 1) {
      whole += 1;  // the fraction rounded up to a whole one
    } else {
      // The point is zero or negative here, and its size is the number of zeros before the first
      // digit: 0.03125 has point -1 and gives "03125".
      fraction = std::string(static_cast<std::size_t>(-number.point), '0') + number.digits;
    }
  }
  // The largest double has 309 integer digits, so the buffer holds any whole part.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
  std::string text = value < 0 ? "-" : "";
  text.append(buffer, result.ptr);
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string Real_To_General_Text_Settings(double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return Special_Value_Text(value);
  return General_Text(value, settings.DecimalSeparator);
}

// Reads with the local separators and writes with a point and no grouping: in a decimal-comma
// locale "1.234,5" becomes "1234.5". Unreadable text becomes "0".
std::string Local_To_US_Real_Text(const std::string& text) {
  double value = 0;
  if (!Try_Text_To_Real(text, value)) return "0";
  return General_Text(value);
}

// ---- Text to real ----

bool Try_Text_To_Real_Settings(const std::string& text, const TFormatSettings& settings, double& value) {
  std::string cleaned = text;
  // Grouping is removed wherever it stands, without checking that it separates groups of three.
  Remove_All(cleaned, settings.ThousandSeparator);
  std::string_view number = cleaned;
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  if (Parse_Real(number, settings.DecimalSeparator, value)) return true;
  // On failure the caller's variable is overwritten, unlike in Parse_Real, so a previous value
  // does not survive.
  value = Failed_Conversion_Value;
  return false;
}

bool Try_Text_To_Real(const std::string& text, double& value) {
  return Try_Text_To_Real_Settings(text, Local_Format_Settings(), value);
}

double Text_To_Real_Def_Settings(const std::string& text, const TFormatSettings& settings, double default_value) {
  double value = 0;
  // The failure value left in `value` is ignored here, and the default takes its place.
  return Try_Text_To_Real_Settings(text, settings, value) ? value : default_value;
}

double Text_To_Real_Def(const std::string& text, double default_value) {
  return Text_To_Real_Def_Settings(text, Local_Format_Settings(), default_value);
}

bool Try_Text_To_Single(const std::string& text, float& value, const TFormatSettings& settings) {
  double read = 0;
  if (!Try_Text_To_Real_Settings(text, settings, read)) return false;
  // The range is tested before the conversion, because converting a double outside the range of a
  // float is undefined. A refused text leaves `value` as it was.
  if (read < -3.4028235E38 || read > 3.4028235E38) return false;
  value = static_cast<float>(read);
  return true;
}

void Text_To_Real_NSEW(const std::string& text, double& value, int& status) {
  // Failure is set up first, so the early returns below need to set nothing.
  value = 0;
  status = -1;
  // Grouping is dropped by the reading below, with the separators it reads
  // with: removing the local ones here would eat the "." of a number read
  // while Set_US_Separators is in force in a decimal-comma locale.
  std::string work = Upper_Case(Trim_Text(Remove_Thousand_Separators(text)));
  if (work.empty()) return;
  // One trailing letter is taken: E and N are dropped, S and W become a minus sign in front, so
  // "105.5W" reads as -105.5. A text that already has a sign, such as "-5S", becomes "--5" and is
  // refused.
  if (work.back() == 'E' || work.back() == 'N') {
    work.pop_back();
  } else if (work.back() == 'S' || work.back() == 'W') {
    work.pop_back();
    work.insert(0, "-");
  }
  double read = 0;
  if (!Try_Text_To_Real_Settings(work, Process_Format_Settings(), read)) return;
  value = read;
  status = 0;
}

// The first letter gives the direction to start from and the last the side to turn to: "N45E" is
// 45, "S30W" is 180 + 30 = 210 and "N30W" is 360 - 30 = 330. "N0W" gives 360, not 0. Letter pairs
// on the same axis fail.
double Quadrant_Bearing_To_Azimuth(const std::string& text, const TFormatSettings& settings) {
  const std::string work = Upper_Case(Trim_Text(text));
  // Two characters are needed before the first and the last can be cut off.
  if (work.size() < 2) return Failed_Conversion_Value;
  const double bearing = Text_To_Real_Def_Settings(work.substr(1, work.size() - 2), settings, Failed_Conversion_Value);
  if (bearing == Failed_Conversion_Value) return Failed_Conversion_Value;
  const char first = work.front(), last = work.back();
  if (first == 'N' && last == 'E') return bearing;
  if (first == 'N' && last == 'W') return 360 - bearing;
  if (first == 'S' && last == 'E') return 180 - bearing;
  if (first == 'S' && last == 'W') return 180 + bearing;
  if (first == 'E' && last == 'N') return 90 - bearing;
  if (first == 'E' && last == 'S') return 90 + bearing;
  if (first == 'W' && last == 'N') return 270 + bearing;
  if (first == 'W' && last == 'S') return 270 - bearing;
  return Failed_Conversion_Value;
}

bool Text_To_Real_Mixed(const std::string& text, double& value, const TFormatSettings& settings) {
  std::string work = Upper_Case(Trim_Text(text));
  value = 0;
  if (work.empty()) return false;
  auto is_compass = [](char c) { return c == 'E' || c == 'N' || c == 'S' || c == 'W'; };
  // Letters at both ends mean a quadrant bearing; a letter at the end alone is a hemisphere and
  // handled below.
  if (is_compass(work.front()) && is_compass(work.back())) {
    value = Quadrant_Bearing_To_Azimuth(work, settings);
    return value != Failed_Conversion_Value;
  }
  double multiplier = 1;
  if (work.back() == 'E' || work.back() == 'N') {
    work.pop_back();
  } else if (work.back() == 'S' || work.back() == 'W') {
    work.pop_back();
    // Applied at the very end, after the fraction has been added, so "12 1/2 S" is -12.5.
    multiplier = -1;
  }
  // A mixed fraction "12 3/4": one-digit numerator and denominator around the
  // "/" within the ten characters from the first blank. A part that is no
  // digit, or a zero denominator, makes the fraction 0.
  double fraction = 0;
  const std::size_t blank = work.find(' ');
  if (work.find('/') != std::string::npos && blank != std::string::npos) {
    // In "12 3/4" the blank is at 2, so " 3/4" is cut out and "12" remains to be read as the whole
    // part; the result is 12.75.
    const std::string fraction_text = work.substr(blank, 10);
    work.erase(blank, 10);
    const std::size_t slash = fraction_text.find('/');
    // The slash must have a neighbour on each side before either is read, and a zero denominator
    // must not reach the division.
    if (slash != std::string::npos && slash > 0 && slash + 1 < fraction_text.size() &&
        Is_Digit(fraction_text[slash - 1]) && Is_Digit(fraction_text[slash + 1]) && fraction_text[slash + 1] != '0')
      fraction = static_cast<double>(fraction_text[slash - 1] - '0') / (fraction_text[slash + 1] - '0');
  }
  // The default given here is the same constant that is compared next, so the exact comparison is
  // reliable. A lone "3/4" has no blank, is read as the whole part and fails.
  const double whole = Text_To_Real_Def_Settings(work, settings, Failed_Conversion_Value);
  if (whole == Failed_Conversion_Value) {
    value = Failed_Conversion_Value;
    return false;
  }
  // The fraction extends the whole part away from zero: "-12 1/2" is -12.5.
  value = (std::signbit(whole) ? whole - fraction : whole + fraction) * multiplier;
  return true;
}

bool Text_To_Real_Mixed_Local(const std::string& text, double& value) {
  return Text_To_Real_Mixed(text, value, Local_Format_Settings());
}

double DMS_Text_To_Degrees(const std::string& text) {
  std::string work = Upper_Case(Trim_Text(text));
  bool negative = false;
  // Erases the first occurrence of a letter and tells whether there was one.
  auto remove_first = [&work](char letter) {
    const std::size_t at = work.find(letter);
    if (at == std::string::npos) return false;
    work.erase(at, 1);
    return true;
  };
  // The letters are taken in a fixed order and a later one overrides the sign: with both S and E
  // present the result is positive.
  remove_first('N');
  if (remove_first('S')) negative = true;
  if (remove_first('E')) negative = false;
  if (remove_first('W')) negative = true;
  // The prime and double prime, and the ordinal sign often typed for the
  // degree sign, read as the marks they stand for: left in the text they
  // would cut a part short and give a wrong position without a word.
  for (const auto& [typed, mark] : {std::pair<std::string_view, std::string_view>{"\xE2\x80\xB2", "'"},
                                    {"\xE2\x80\xB3", "\""},
                                    {"\xC2\xBA", "\xC2\xB0"}})
    for (std::size_t at = work.find(typed); at != std::string::npos; at = work.find(typed, at + mark.size()))
      work.replace(at, typed.size(), mark);
  // Without marks ("105 30 W", "40.5N") the blanks separate degrees,
  // minutes and seconds.
  const bool marked = work.find_first_of("'\"") != std::string::npos || work.find("\xC2\xB0") != std::string::npos ||
                      work.find("\xE2\x80\x99") != std::string::npos || work.find("\xE2\x80\x9D") != std::string::npos;
  if (!marked) {
    double degrees = 0, scale = 1;
    std::size_t at = 0;
    for (int part = 0; part < 3; ++part) {
      // Runs of blanks between parts are skipped, so they do not produce empty parts.
      at = work.find_first_not_of(' ', at);
      if (at == std::string::npos) break;
      // For the last part find returns npos, which min turns into the length of the text.
      const std::size_t end = std::min(work.find(' ', at), work.size());
      // A part that cannot be read counts as 0 instead of failing the whole angle.
      double value = Text_To_Real_Def(work.substr(at, end - at), 0);
      // "-0 30" is half a degree west or south: the sign of a zero counts.
      if (part == 0 && std::signbit(value)) {
        negative = true;
        value = -value;
      }
      degrees += value / scale;
      // The scale runs 1, 60, 3600: "105 30 36" is 105 + 0.5 + 0.01 = 105.51.
      scale *= 60;
      at = end;
    }
    return negative ? -degrees : degrees;
  }
  // Once a compass letter is gone a blank may stand in front, and it would hide a minus sign from
  // the next test.
  work.erase(std::remove(work.begin(), work.end(), ' '), work.end());
  // A minus sign before the degrees makes the whole angle negative, as it
  // does without marks: -105 30' is -105.5, not -104.5.
  if (!work.empty() && work.front() == '-') {
    negative = true;
    work.erase(0, 1);
  }
  // Takes the text before a mark as a number and removes it with the mark.
  auto take_part = [&work](std::string_view mark, std::string_view other_mark) {
    std::size_t at = work.find(mark);
    std::size_t length = mark.size();
    // The second spelling of a mark is looked for only when the first is absent.
    if (at == std::string::npos && !other_mark.empty()) {
      at = work.find(other_mark);
      length = other_mark.size();
    }
    // A missing mark gives 0 and leaves the text untouched for the next part.
    if (at == std::string::npos) return 0.0;
    const double part = Text_To_Real_Def(work.substr(0, at), 0);
    // What stood before the mark goes too, so the next part begins at the front. That is why
    // degrees, minutes and seconds have to be taken in this order.
    work.erase(0, at + length);
    return part;
  };
  double degrees = take_part("\xC2\xB0", {});
  degrees += take_part("\xE2\x80\x99", "'") / 60;
  degrees += take_part("\xE2\x80\x9D", "\"") / 3600;
  return negative ? -degrees : degrees;
}

namespace {

// Letters are removed wherever they stand, so "T12N", "T 12 N" and "12N" all read as 12. The
// negative letter or a minus sign turns the number round: "T12S" is -12 and "R5W" is -5. Having
// both does not cancel out.
double Land_Grid_Text_To_Real(const std::string& text, char prefix, char negative_letter, char positive_letter) {
  std::string work = Upper_Case(text);
  bool negative = false;
  auto remove_every = [&work](char c) {
    // std::remove only moves the kept characters forward; a new end before the old one shows that
    // the letter occurred.
    const auto end = std::remove(work.begin(), work.end(), c);
    const bool found = end != work.end();
    work.erase(end, work.end());
    return found;
  };
  remove_every(' ');
  remove_every(prefix);
  if (remove_every(negative_letter)) negative = true;
  remove_every(positive_letter);
  if (remove_every('-')) negative = true;
  const double value = Text_To_Real_Def(work, Failed_Conversion_Value);
  return negative ? -value : value;
}

}  // namespace

double Township_Text_To_Real(const std::string& text) { return Land_Grid_Text_To_Real(text, 'T', 'S', 'N'); }

double Range_Text_To_Real(const std::string& text) { return Land_Grid_Text_To_Real(text, 'R', 'W', 'E'); }

// Uses a point whatever the locale and accepts no grouping, so "1,234" is refused. This suits text
// in a fixed format rather than typed by a user.
bool Try_Val_Real(const std::string& text, double& value) { return Parse_Real(Skip_Leading_Blanks(text), ".", value); }

bool Try_Val_Double(const std::string& text, double& value) { return Try_Val_Real(text, value); }

double Text_To_Real_Strict(const std::string& text) {
  double value = 0;
  if (!Try_Val_Real(text, value)) throw EConvertError(text + " is not a valid number");
  return value;
}

// Reads exactly as Text_To_Real_Strict does; only the message differs.
double Val_Real_Strict(const std::string& text) {
  double value = 0;
  if (!Try_Val_Real(text, value)) throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

// ---- Integers ----

void Text_To_Integer_Status(const std::string& text, int& value, int& status) {
  std::string work = text;
  // Local grouping is dropped first, so "1,234" reads as 1234 where the comma groups. "12.5" is
  // refused, not rounded.
  Remove_Grouping_And_Trim(work);
  int read = 0;
  if (!work.empty() && Parse_Integer(work, read)) {
    value = read;
    status = 0;
  } else {
    value = 0;
    status = -1;
  }
}

int Text_To_Integer_Def(const std::string& text, int default_value) {
  int value = 0, status = 0;
  Text_To_Integer_Status(text, value, status);
  return status == 0 ? value : default_value;
}

// The returned flag says whether there was text at all. Text that is no integer gives 0 and true,
// so callers that must tell the two apart need Text_To_Integer_Status.
bool Text_To_Integer_Checked(const std::string& text, int& value) {
  const std::string trimmed = Trim_Text(text);
  value = 0;
  if (trimmed.empty()) return false;
  value = Text_To_Integer_Def(trimmed, 0);
  return true;
}

bool Try_Val_Integer(const std::string& text, int& value) { return Parse_Integer(Skip_Leading_Blanks(text), value); }

int Text_To_Integer_Strict(const std::string& text) {
  int value = 0;
  if (!Try_Val_Integer(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

std::string Integer_To_Grouped_Text(long long value) {
  if (value == 0) return "0";
  // The negation is done in unsigned arithmetic, because the magnitude of the lowest long long
  // does not fit in a signed one.
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  const std::string grouped = Group_Digits(std::to_string(magnitude), Local_Format_Settings().ThousandSeparator);
  return value < 0 ? "-" + grouped : grouped;
}

std::string Int_Pair_To_Text(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }

// ---- Booleans and trimmed texts ----

bool Text_Is_True(const std::string& text) {
  std::string work = Upper_Case(Trim_Text(text));
  // Lets "-1" count as true just like "1".
  if (!work.empty() && work.front() == '-') work.erase(0, 1);
  return First_Letter_Is_True(work, true);
}

bool Text_To_Boolean_Checked(const std::string& text, bool& value) {
  const std::string work = Upper_Case(Trim_Text(text));
  // Stricter than Text_Is_True: words starting with O are not true here, and a leading minus is
  // not skipped. The returned flag only tells a blank text from one with content.
  value = First_Letter_Is_True(work, false);
  return !work.empty();
}

bool Get_Trimmed_Text(const std::string& text, std::string& trimmed) {
  trimmed = Trim_Text(text);
  return !trimmed.empty();
}

// ---- Fields and tokens ----

std::string Cut_Field(std::string& text, char delimiter) {
  // With a blank as delimiter leading blanks are dropped first, so "  a b" gives "a" and leaves
  // "b". Other delimiters keep empty fields: ",a" gives an empty field first.
  if (delimiter == ' ') {
    std::size_t begin = 0;
    while (begin < text.size() && Is_Blank(text[begin])) ++begin;
    text.erase(0, begin);
  }
  return Cut_Token(text, delimiter);
}

// Returns the text before the delimiter and leaves what follows it. Without a delimiter the whole
// text is the token and `text` becomes empty, so a loop that runs until `text` is empty does not
// see an empty field at the very end of "a,b,".
std::string Cut_Next_Token(std::string& text, char delimiter) {
  const std::size_t at = text.find(delimiter);
  std::string token;
  if (at == std::string::npos) {
    // Swapping with the empty token hands over the text and clears the source without copying.
    token.swap(text);
  } else {
    token = text.substr(0, at);
    text.erase(0, at + 1);
  }
  return token;
}

std::string Cut_Token(std::string& text, char delimiter) { return Cut_Next_Token(text, delimiter); }

// Splits at the last delimiter instead of the first: "a/b/c" gives "a/b" and leaves "c".
std::string Cut_Field_To_Last(std::string& text, char delimiter) {
  const std::size_t at = text.rfind(delimiter);
  std::string field;
  if (at == std::string::npos) {
    field.swap(text);
  } else {
    field = text.substr(0, at);
    text.erase(0, at + 1);
  }
  return field;
}

bool Cut_Boolean_Token(std::string& text, char delimiter) {
  return First_Letter_Is_True(Upper_Case(Cut_Token(text, delimiter)), true);
}

// An unreadable integer gives 0, which cannot be told from a real zero; Cut_Real_Token gives
// Failed_Conversion_Value instead.
int Cut_Integer_Token(std::string& text, char delimiter) { return Text_To_Integer_Def(Cut_Token(text, delimiter), 0); }

double Cut_Real_Token(std::string& text, char delimiter) {
  return Text_To_Real_Def(Cut_Token(text, delimiter), Failed_Conversion_Value);
}

void Split_To_List(char delimiter, const std::string& text, std::vector<std::string>& list, bool prefix, bool collapse,
                   int maximum) {
  // Fields are appended to what the list already holds. An empty text adds nothing, not even the
  // prefix field.
  if (text.empty()) return;
  std::string work = text;
  if (collapse) {
    const std::string doubled{delimiter, delimiter};
    // One delimiter of a pair is erased and the search resumes at the same place, so longer runs
    // shrink to one as well: "a,,,b" becomes "a,b".
    for (std::size_t at = work.find(doubled); at != std::string::npos; at = work.find(doubled, at)) work.erase(at, 1);
    std::size_t leading = 0;
    while (leading < work.size() && work[leading] == delimiter) ++leading;
    work.erase(0, leading);
  }
  // Puts a field "1" in front. It comes after collapsing and counts towards the maximum.
  if (prefix) work.insert(0, std::string("1") + delimiter);
  int appended = 0;
  std::string field;
  for (char c : work) {
    if (c != delimiter) {
      field += c;
      continue;
    }
    list.push_back(field);
    field.clear();
    // The rest of the text is dropped once the maximum is reached; zero or less means no limit.
    if (maximum > 0 && ++appended >= maximum) return;
  }
  // A delimiter at the end means an empty last field: "a,b," gives three fields and "a,b" two.
  if (!field.empty() || (!work.empty() && work.back() == delimiter)) list.push_back(field);
}

int Count_Tab_Fields(const std::string& text) {
  if (text.empty()) return 0;
  const std::string trimmed = Trim_Text(text);
  // Fields are one more than the tabs left after trimming, so a text of spaces still counts as
  // one.
  return static_cast<int>(std::count(trimmed.begin(), trimmed.end(), '\t')) + 1;
}

std::string Value_After_Key(const std::string& text, const std::string& key, char terminator) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return {};
  // Skips one character between key and value, whatever it is: key "NAME" in "NAME=abc;" with
  // terminator ";" gives "abc". The minimum keeps the start within the text when the key stands at
  // its end, where substr would otherwise throw.
  const std::size_t begin = std::min(text.size(), at + key.size() + 1);
  const std::size_t end = text.find(terminator, begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// ---- Value texts ----

std::string Byte_Size_Text(std::uint64_t byte_count) {
  struct TUnit {
    std::uint64_t divisor;
    const char* name;
  };
  // Ordered from large to small, because the first unit that fits is taken.
  static constexpr TUnit units[] = {
      {1ULL << 40, "TB"}, {1ULL << 30, "GB"}, {1ULL << 20, "MB"}, {1ULL << 10, "KB"}, {1, "Bytes"}};
  const TFormatSettings& settings = Local_Format_Settings();
  for (const TUnit& unit : units) {
    if (byte_count > unit.divisor) {
      // 1536 bytes reach the KB entry and give 1536 / 1024, shown as 1.50 KB. The two decimals are
      // not trimmed.
      const double amount = static_cast<double>(byte_count) / static_cast<double>(unit.divisor);
      return Fixed_Text(Decimal_Of(amount), 2, settings.DecimalSeparator, &settings.ThousandSeparator, false) + " " +
             unit.name;
    }
  }
  return "0 Bytes";
}

std::string Color_To_KML_Hex(int colour, double opacity_percent) {
  // Halves go to the even neighbour, as the program has always rounded them.
  // The product is taken before the division: 0.01 has no exact binary
  // value, and 70 % would come out a hair above 178.5 and round up.
  const long alpha = std::lrint(opacity_percent * 255 / 100);
  // Builds the digits from the lowest up, then pads to two, so that each byte takes a fixed place
  // in the result.
  auto hex = [](long byte) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
      text.insert(text.begin(), digits[byte & 15]);
      byte >>= 4;
    } while (byte > 0);
    if (text.size() < 2) text.insert(0, "0");
    return text;
  };
  const unsigned value = static_cast<unsigned>(colour);
  // KML wants alpha, blue, green, red. The colour number holds red in its lowest byte, so its
  // bytes go out from the highest down: 255 at full opacity gives "FF0000FF". A negative opacity
  // counts as 0.
  return hex(alpha < 0 ? 0 : alpha) + hex((value >> 16) & 255) + hex((value >> 8) & 255) + hex(value & 255);
}

// ---- Separators and locale rewriting ----

void Remove_Grouping_And_Trim(std::string& text) {
  // Grouping goes first, so that blanks it leaves at the ends are trimmed as well.
  Remove_All(text, Local_Format_Settings().ThousandSeparator);
  text = Trim_Text(text);
}

std::string Remove_Thousand_Separators(const std::string& text) {
  std::string work = text;
  // Takes the process settings, whereas Remove_Grouping_And_Trim takes the local ones; the two can
  // differ while other separators are in force.
  Remove_All(work, Process_Format_Settings().ThousandSeparator);
  return work;
}

namespace {

std::string Localize_Token(const std::string& token) {
  double date = 0;
  // Dates are tried first and only for tokens with a slash. They are read in US order and written
  // back as the short date of the process settings.
  if (token.find('/') != std::string::npos && Try_Text_To_DateTime_Settings(token, US_Format_Settings(), date))
    return Date_To_Short_Text(date, Process_Format_Settings());
  std::string bare = token;
  // This stripped copy only serves to test whether the token is a number. Without signs, commas
  // and exponent letters "1,234.5" and "1E5" pass, while a lone "-" becomes empty and the token is
  // returned unchanged.
  bare.erase(std::remove_if(bare.begin(), bare.end(),
                            [](char c) { return c == '+' || c == ',' || c == '-' || c == 'E' || c == 'e'; }),
             bare.end());
  double number = 0;
  if (!Try_Val_Real(bare, number)) return token;
  // Both separators are swapped in one pass, so a locale that uses them the
  // other way round does not turn one into the other twice.
  const TFormatSettings& local = Local_Format_Settings();
  // With a point for grouping and a decimal comma, "1,234.5" becomes "1.234,5".
  std::string localized;
  for (char c : token) {
    if (c == ',') {
      localized += local.ThousandSeparator;
    } else if (c == '.') {
      localized += local.DecimalSeparator;
    } else {
      localized += c;
    }
  }
  return localized;
}

}  // namespace

std::string Localize_Number_Text(const std::string& line) {
  const TFormatSettings& local = Local_Format_Settings();
  std::string result = line;
  // A line with this tag shows the separator itself: its first point is replaced and the rest, tag
  // included, stays as it is.
  if (line.find("<DECIMAL_SEPARATOR>") != std::string::npos) {
    if (const std::size_t at = result.find('.'); at != std::string::npos) result.replace(at, 1, local.DecimalSeparator);
    return result;
  }
  if (line.find("<THOUSANDS_SEPARATOR>") != std::string::npos) {
    if (const std::size_t at = result.find(','); at != std::string::npos)
      result.replace(at, 1, local.ThousandSeparator);
    return result;
  }
  result.clear();
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  for (std::size_t at = 0; at < line.size();) {
    if (is_space(line[at])) {
      // White space is copied one character at a time, so the spacing of the line survives.
      result += line[at++];
      continue;
    }
    // A token starts at a character that is no white space, so `end` moves at least one place and
    // the loop always advances.
    std::size_t end = at;
    while (end < line.size() && !is_space(line[end])) ++end;
    result += Localize_Token(line.substr(at, end - at));
    at = end;
  }
  return result;
}

// In the pattern "0" is a digit that is always shown and "#" in the fraction one that is shown
// when needed. With US separators "#,##0.00" writes 1234.5 as "1,234.50".
std::string Format_Float_Pattern(double value, std::string_view pattern, const TFormatSettings& settings) {
  if (pattern.empty()) return Real_To_Text_Plain_Settings(6, settings, value);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const size_t point = pattern.find('.');
  const std::string_view whole = pattern.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
  // One comma anywhere in the whole part turns grouping on; its position does not matter.
  const bool grouped = whole.find(',') != std::string_view::npos;
  const int least_digits = static_cast<int>(std::count(whole.begin(), whole.end(), '0'));
  const int least_decimals = static_cast<int>(std::count(fraction.begin(), fraction.end(), '0'));
  // Zeros and "#" together set the place of rounding: "0.0#" shows at least one and at most two
  // decimals.
  const int most_decimals = std::min(18, least_decimals + static_cast<int>(std::count(fraction.begin(), fraction.end(), '#')));

  // Ties round away from zero, as everywhere else in the program's numbers.
  char buffer[400];
  std::string digits;
  // Below 9e15 a double still holds whole numbers exactly, so the scaled value can be rounded as
  // an integer. std::round takes 2.5 to 3, where to_chars without decimals would go to the even 2.
  const double scaled = std::fabs(value) * std::pow(10.0, most_decimals);
  if (scaled < 9e15) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::round(scaled), std::chars_format::fixed, 0);
    digits.assign(buffer, result.ptr);
    // Keeps at least one digit before the point: 0.05 with two decimals is scaled to "5", padded
    // to "005" and becomes "0.05".
    if (static_cast<int>(digits.size()) <= most_decimals) digits.insert(0, static_cast<size_t>(most_decimals) + 1 - digits.size(), '0');
    if (most_decimals > 0) digits.insert(digits.size() - static_cast<size_t>(most_decimals), ".");
  } else {
    // Values too large for the scaling are rounded by to_chars itself. Even 309 integer digits
    // with 18 decimals fit in the buffer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, most_decimals);
    digits.assign(buffer, result.ptr);
  }
  std::string integer = digits.substr(0, digits.find('.'));
  std::string decimals = digits.find('.') == std::string::npos ? std::string() : digits.substr(digits.find('.') + 1);
  while (static_cast<int>(decimals.size()) > least_decimals && decimals.back() == '0') decimals.pop_back();
  // Without a "0" in the whole part a leading zero is left out, so "#.00" writes 0.5 as ".50". It
  // stays when no decimals are left, or the text would be empty.
  if (integer == "0" && least_digits == 0 && !decimals.empty()) integer.clear();
  while (static_cast<int>(integer.size()) < least_digits) integer.insert(0, "0");
  // The minus sign needs a digit other than zero in the result, so -0.001 with "0.00" has none.
  const bool negative = value < 0 && (integer.find_first_not_of('0') != std::string::npos ||
                                      decimals.find_first_not_of('0') != std::string::npos);
  std::string text = negative ? "-" : "";
  for (size_t i = 0; i < integer.size(); ++i) {
    if (grouped && i > 0 && (integer.size() - i) % 3 == 0) text += settings.ThousandSeparator;
    text += integer[i];
  }
  // The decimal separator is written only when decimals remain, so "0.##" writes 3 as "3".
  if (!decimals.empty()) text += settings.DecimalSeparator + decimals;
  return text;
}

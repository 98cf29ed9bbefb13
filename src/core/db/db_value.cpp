/*
 * Implements the value type that carries one database cell. A factory sets the kind and fills one
 * of three storage members: Integer and Boolean share m_integer, Real and DateTime share m_real,
 * Text and Blob share m_text. The As... readers switch on that kind, so a member is read according
 * to the kind that filled it. Text goes through the strict parsers at the top, which must consume
 * the whole trimmed text, or through the date reader at the end. What cannot be converted raises
 * EConvertError, while Null gives a zero, false or empty result.
 */
#include "core/db/db_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "platform/text_lines.h"

namespace {

// Folds only the letters A to Z, so the result does not depend on the locale. The size check comes
// first and keeps b[i] within bounds.
bool Equal_No_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool Read_Integer(std::string_view text, std::int64_t& value) {
  text = Trim_View(text);
  // std::from_chars does not accept a leading plus sign, so it is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing end with the end of the text refuses trailing characters: "12abc" stops at "a" and
  // fails. A number outside 64 bits fails through the error code.
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool Read_Real(std::string_view text, double& value) {
  text = Trim_View(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string Real_Text(double value) {
  char buffer[64];
  // Without a format or precision, std::to_chars writes the shortest text that reads back as the
  // same double, so 0.1 gives "0.1". That takes far fewer than 64 characters, which is why the
  // error code is ignored.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;
  return std::string(buffer, end);
}

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view text, size_t pos, size_t count, int& value) {
  // Callers may pass a position at or past the end; they get false and no character is read.
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

TDbValue TDbValue::Integer(std::int64_t value) {
  TDbValue v;
  v.m_kind = TDbValueKind::Integer;
  v.m_integer = value;
  return v;
}

TDbValue TDbValue::Real(double value) {
  TDbValue v;
  v.m_kind = TDbValueKind::Real;
  v.m_real = value;
  return v;
}

TDbValue TDbValue::Text(std::string value) {
  TDbValue v;
  v.m_kind = TDbValueKind::Text;
  v.m_text = std::move(value);
  return v;
}

TDbValue TDbValue::Boolean(bool value) {
  TDbValue v;
  v.m_kind = TDbValueKind::Boolean;
  // Stored as exactly 1 or 0, so that operator== can compare Booleans by m_integer.
  v.m_integer = value ? 1 : 0;
  return v;
}

TDbValue TDbValue::DateTime(double day_number) {
  TDbValue v;
  v.m_kind = TDbValueKind::DateTime;
  v.m_real = day_number;
  return v;
}

TDbValue TDbValue::Blob(std::string bytes) {
  TDbValue v;
  v.m_kind = TDbValueKind::Blob;
  v.m_text = std::move(bytes);
  return v;
}

std::int64_t TDbValue::AsInteger() const {
  switch (m_kind) {
    case TDbValueKind::Null:
      return 0;
    case TDbValueKind::Integer:
    case TDbValueKind::Boolean:
      return m_integer;
    case TDbValueKind::Real:
    case TDbValueKind::DateTime:
      // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
      return static_cast<std::int64_t>(std::llround(m_real));
    case TDbValueKind::Text: {
      std::int64_t value = 0;
      if (Read_Integer(m_text, value)) return value;
      double real = 0;
      // Reached by texts such as "1e3" (1000) or "2.5" (3). The limit lies just below the 64-bit
      // maximum of about 9.223e18, so llround cannot overflow; "inf" and "nan" fail the comparison
      // too and end in the exception.
      if (Read_Real(m_text, real) && std::abs(real) < 9.2e18) return static_cast<std::int64_t>(std::llround(real));
      throw EConvertError("'" + m_text + "' is not a valid integer value");
    }
    case TDbValueKind::Blob:
      break;
  }
  throw EConvertError("A blob value cannot be read as an integer");
}

double TDbValue::AsFloat() const {
  switch (m_kind) {
    case TDbValueKind::Null:
      return 0;
    case TDbValueKind::Integer:
    case TDbValueKind::Boolean:
      return static_cast<double>(m_integer);
    case TDbValueKind::Real:
    case TDbValueKind::DateTime:
      return m_real;
    case TDbValueKind::Text: {
      double value = 0;
      if (Read_Real(m_text, value)) return value;
      // A date such as "2024-01-01" fails Read_Real, which stops at the first hyphen, and is then
      // read as its day number.
      if (Db_Text_To_Day_Number(m_text, value)) return value;
      throw EConvertError("'" + m_text + "' is not a valid floating point value");
    }
    case TDbValueKind::Blob:
      break;
  }
  throw EConvertError("A blob value cannot be read as a number");
}

bool TDbValue::AsBoolean() const {
  switch (m_kind) {
    case TDbValueKind::Null:
      return false;
    case TDbValueKind::Integer:
    case TDbValueKind::Boolean:
      return m_integer != 0;
    case TDbValueKind::Real:
    case TDbValueKind::DateTime:
      return m_real != 0;
    case TDbValueKind::Text: {
      const std::string_view text = Trim_View(m_text);
      if (Equal_No_Case(text, "true") || Equal_No_Case(text, "t") || Equal_No_Case(text, "yes")) return true;
      if (Equal_No_Case(text, "false") || Equal_No_Case(text, "f") || Equal_No_Case(text, "no")) return false;
      double value = 0;
      // Numeric texts count as well: "0.0" is false and "2" is true. An empty text is no number
      // and raises, unlike Null.
      if (Read_Real(text, value)) return value != 0;
      throw EConvertError("'" + m_text + "' is not a valid Boolean value");
    }
    case TDbValueKind::Blob:
      break;
  }
  throw EConvertError("A blob value cannot be read as a Boolean");
}

double TDbValue::AsDateTime() const {
  switch (m_kind) {
    case TDbValueKind::Null:
      return 0;
    case TDbValueKind::Text: {
      double value = 0;
      if (Db_Text_To_Day_Number(m_text, value)) return value;
      if (Read_Real(m_text, value)) return value;
      throw EConvertError("'" + m_text + "' is not a valid date and time");
    }
    default:
      // The remaining kinds already hold a number that serves as the day number; a blob raises
      // inside AsFloat.
      return AsFloat();
  }
}

std::string TDbValue::AsString() const {
  switch (m_kind) {
    case TDbValueKind::Null:
      return {};
    case TDbValueKind::Integer:
      return std::to_string(m_integer);
    case TDbValueKind::Real:
      return Real_Text(m_real);
    case TDbValueKind::Boolean:
      return m_integer ? "True" : "False";
    case TDbValueKind::DateTime:
      return Day_Number_To_Db_Text(m_real);
    case TDbValueKind::Text:
    case TDbValueKind::Blob:
      return m_text;
  }
  return {};
}

bool TDbValue::operator==(const TDbValue& other) const {
  // No conversion between kinds takes place: Integer(1) differs from both Real(1) and
  // Boolean(true). Two Nulls are equal here, unlike in SQL.
  if (m_kind != other.m_kind) return false;
  switch (m_kind) {
    case TDbValueKind::Null:
      return true;
    case TDbValueKind::Integer:
    case TDbValueKind::Boolean:
      return m_integer == other.m_integer;
    case TDbValueKind::Real:
    case TDbValueKind::DateTime:
      return m_real == other.m_real;
    case TDbValueKind::Text:
    case TDbValueKind::Blob:
      return m_text == other.m_text;
  }
  return false;
}

std::string Day_Number_To_Db_Text(double day_number) {
  const TDateTimeParts p = Decode_Date_Time(day_number);
  char buffer[40];
  // Zero-padded fields keep text order equal to date order for four-digit years. Day 45292.5 gives
  // "2024-01-01 12:00:00".
  if (p.Millisecond != 0)
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                  p.Second, p.Millisecond);
  else
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                  p.Second);
  return buffer;
}

bool Db_Text_To_Day_Number(std::string_view text, double& day_number) {
  text = Trim_View(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  // The order of the tests matters: the length is checked before text[4] and text[7] are read.
  if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) || text[7] != '-' ||
      !Digits(text, 8, 2, day))
    return false;
  size_t pos = 10;
  if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
    ++pos;
    if (!Digits(text, pos, 2, hour) || pos + 2 >= text.size() || text[pos + 2] != ':' ||
        !Digits(text, pos + 3, 2, minute))
      return false;
    pos += 5;
    if (pos < text.size() && text[pos] == ':') {
      if (!Digits(text, pos + 1, 2, second)) return false;
      pos += 3;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int scale = 100;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          // The first digit counts hundreds, so ".5" is 500 ms. After three digits the integer
          // scale is 0 and further digits add nothing: ".1239" gives 123, cut off and not rounded.
          millisecond += (text[pos] - '0') * scale;
          scale /= 10;
          ++pos;
        }
      }
    }
  }
  // A zone offset ("+00", "+02:00", "Z") may follow a time; the stored
  // wall-clock time is what the program works with.
  if (pos < text.size() && text[pos] != '+' && text[pos] != '-' && text[pos] != 'Z') return false;
  double date = 0, time = 0;
  // Digits checks only the form, so a month of 13 gets this far and the encoder has to refuse it.
  // day_number is written only after both date and time are accepted.
  if (!Try_Encode_Date(year, month, day, date)) return false;
  if (!Try_Encode_Time(hour, minute, second, millisecond > 999 ? 999 : millisecond, time)) return false;
  day_number = Combine_Date_Time(date, time);
  return true;
}

#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/format_settings.h"

// A small printf-like formatter whose numbers follow a TFormatSettings record
// and never the process locale. A specifier is
//   %[-][width][.precision]type      (width and precision may be "*")
// with the types
//   d  integer; precision = least number of digits (zero-padded)
//   u  integer as unsigned
//   x  integer in upper-case hexadecimal; precision as for d
//   f  fixed notation, precision decimals (default 2)
//   n  as f, with the thousands separator between groups of three digits
//   e  scientific "-d.ddddE+ddd", precision significant digits (default 15)
//   g  the shorter of fixed and scientific, precision significant digits
//      (default 15), trailing fraction zeros dropped
//   s  text; precision = most characters shown
// and "%%" for a percent sign. Width pads with blanks on the left, or on the
// right after "-"; widths and precisions count characters, not bytes.
// Integers may stand for reals; anything else that does not fit its
// specifier, and a specifier without an argument, raises EConvertError.

class TFormatArg {
 public:
  enum class TKind { Integer, Unsigned, Real, Text };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) TFormatArg(T value) {
    if constexpr (std::is_signed_v<T>) {
      m_kind = TKind::Integer;
      m_integer = static_cast<std::int64_t>(value);
    } else {
      m_kind = TKind::Unsigned;
      m_unsigned = static_cast<std::uint64_t>(value);
    }
  }
  template <std::floating_point T>
  TFormatArg(T value) : m_kind(TKind::Real), m_real(static_cast<double>(value)) {}
  TFormatArg(char value) : m_kind(TKind::Text), m_char(value), m_text(&m_char, 1) {}
  TFormatArg(const char* value) : m_kind(TKind::Text), m_text(value ? value : "") {}
  TFormatArg(const std::string& value) : m_kind(TKind::Text), m_text(value) {}
  TFormatArg(std::string_view value) : m_kind(TKind::Text), m_text(value) {}

  TFormatArg(const TFormatArg& other) { *this = other; }
  TFormatArg& operator=(const TFormatArg& other) {
    m_kind = other.m_kind;
    m_integer = other.m_integer;
    m_unsigned = other.m_unsigned;
    m_real = other.m_real;
    m_char = other.m_char;
    m_text = other.m_text.data() == &other.m_char ? std::string_view(&m_char, 1) : other.m_text;
    return *this;
  }

  TKind Kind() const { return m_kind; }
  std::int64_t Integer() const { return m_integer; }
  std::uint64_t Unsigned() const { return m_unsigned; }
  double Real() const { return m_real; }
  std::string_view Text() const { return m_text; }

 private:
  TKind m_kind = TKind::Integer;
  std::int64_t m_integer = 0;
  std::uint64_t m_unsigned = 0;
  double m_real = 0;
  char m_char = 0;
  std::string_view m_text;
};

std::string Format_Text_Args(const TFormatSettings& settings, std::string_view format,
                             std::initializer_list<TFormatArg> arguments);

// With the process-wide settings (the user's number format).
template <typename... Arguments>
std::string Format_Text(std::string_view format, const Arguments&... arguments) {
  return Format_Text_Args(Process_Format_Settings(), format, {TFormatArg(arguments)...});
}

template <typename... Arguments>
std::string Format_Text_Settings(const TFormatSettings& settings, std::string_view format,
                                 const Arguments&... arguments) {
  return Format_Text_Args(settings, format, {TFormatArg(arguments)...});
}

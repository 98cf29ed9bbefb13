#include "core/format_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"

namespace {

struct TSpecifier {
  bool left = false;
  int width = -1;
  int precision = -1;
  char type = 0;
};

[[noreturn]] void invalid(std::string_view format) {
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// The first `characters` UTF-8 characters of the text.
std::string_view utf8_prefix(std::string_view text, std::size_t characters) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      if (count == characters) return text.substr(0, at);
      ++count;
    }
  }
  return text;
}

std::string unsigned_digits(std::uint64_t value, int base) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, base);
  std::string digits(buffer, end);
  for (char& c : digits)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return digits;
}

std::string zero_padded(std::string digits, int precision) {
  if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
  return digits;
}

std::string special_real(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string fixed_digits(double value, int decimals) {
  std::vector<char> buffer(400 + static_cast<std::size_t>(decimals));
  auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  return std::string(buffer.data(), end);
}

// "-1234.50" with "." becomes the settings' separators; with grouping the
// integer digits are grouped by three.
std::string localise(const std::string& plain, const TFormatSettings& settings, bool grouped) {
  std::string sign, integer, fraction;
  std::size_t at = 0;
  if (!plain.empty() && plain[0] == '-') {
    sign = "-";
    at = 1;
  }
  const std::size_t point = plain.find('.', at);
  integer = plain.substr(at, point == std::string::npos ? std::string::npos : point - at);
  if (point != std::string::npos) fraction = plain.substr(point + 1);
  if (grouped && integer.size() > 3) {
    std::string with_groups;
    const std::size_t lead = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
    with_groups = integer.substr(0, lead);
    for (std::size_t i = lead; i < integer.size(); i += 3)
      with_groups += settings.ThousandSeparator + integer.substr(i, 3);
    integer = with_groups;
  }
  std::string result = sign + integer;
  if (point != std::string::npos) result += settings.DecimalSeparator + fraction;
  return result;
}

std::string format_fixed(double value, int decimals, const TFormatSettings& settings, bool grouped) {
  if (!std::isfinite(value)) return special_real(value);
  return localise(fixed_digits(value, decimals), settings, grouped);
}

// Scientific: mantissa with digits - 1 decimals, "E", sign, at least three
// exponent digits.
std::string format_scientific(double value, int digits, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return special_real(value);
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  const std::string text(buffer, end);
  const std::size_t e = text.find('e');
  const std::string mantissa = text.substr(0, e);
  const char exponent_sign = text[e + 1];
  std::string exponent = text.substr(e + 2);
  exponent = zero_padded(exponent, 3);
  return localise(mantissa, settings, false) + "E" + exponent_sign + exponent;
}

std::string format_general(double value, int digits, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return special_real(value);
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  const std::string text(buffer, end);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return localise(text, settings, false);
  std::string exponent = text.substr(e + 1);
  const bool negative = exponent[0] == '-';
  exponent.erase(0, 1);
  exponent.erase(0, exponent.find_first_not_of('0'));
  if (exponent.empty()) exponent = "0";
  return localise(text.substr(0, e), settings, false) + "E" + (negative ? "-" : "") + exponent;
}

class TFormatter {
 public:
  TFormatter(const TFormatSettings& settings, std::string_view format, std::initializer_list<TFormatArg> arguments)
      : m_settings(settings), m_format(format), m_arguments(arguments) {}

  std::string Run() {
    std::string result;
    std::size_t at = 0;
    while (at < m_format.size()) {
      const std::size_t percent = m_format.find('%', at);
      if (percent == std::string_view::npos) {
        result.append(m_format.substr(at));
        break;
      }
      result.append(m_format.substr(at, percent - at));
      at = percent + 1;
      if (at < m_format.size() && m_format[at] == '%') {
        result += '%';
        ++at;
        continue;
      }
      const TSpecifier specifier = Read_Specifier(at);
      result += Pad(Convert(specifier), specifier);
    }
    return result;
  }

 private:
  const TFormatSettings& m_settings;
  std::string_view m_format;
  std::initializer_list<TFormatArg> m_arguments;
  std::size_t m_next = 0;

  const TFormatArg& Next_Argument() {
    if (m_next >= m_arguments.size()) throw EConvertError("No argument for format '" + std::string(m_format) + "'");
    return *(m_arguments.begin() + m_next++);
  }

  int Read_Number(std::size_t& at) {
    if (at < m_format.size() && m_format[at] == '*') {
      ++at;
      const TFormatArg& argument = Next_Argument();
      if (argument.Kind() == TFormatArg::TKind::Integer) return static_cast<int>(argument.Integer());
      if (argument.Kind() == TFormatArg::TKind::Unsigned) return static_cast<int>(argument.Unsigned());
      invalid(m_format);
    }
    int value = 0;
    bool any = false;
    while (at < m_format.size() && m_format[at] >= '0' && m_format[at] <= '9') {
      value = value * 10 + (m_format[at++] - '0');
      if (value > 999) invalid(m_format);
      any = true;
    }
    return any ? value : -1;
  }

  TSpecifier Read_Specifier(std::size_t& at) {
    TSpecifier specifier;
    if (at < m_format.size() && m_format[at] == '-') {
      specifier.left = true;
      ++at;
    }
    specifier.width = Read_Number(at);
    if (at < m_format.size() && m_format[at] == '.') {
      ++at;
      specifier.precision = Read_Number(at);
    }
    if (at >= m_format.size()) invalid(m_format);
    char type = m_format[at++];
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
    specifier.type = type;
    return specifier;
  }

  double Real_Of(const TFormatArg& argument) {
    switch (argument.Kind()) {
      case TFormatArg::TKind::Real:
        return argument.Real();
      case TFormatArg::TKind::Integer:
        return static_cast<double>(argument.Integer());
      case TFormatArg::TKind::Unsigned:
        return static_cast<double>(argument.Unsigned());
      case TFormatArg::TKind::Text:
        break;
    }
    invalid(m_format);
  }

  std::string Convert(const TSpecifier& specifier) {
    const TFormatArg& argument = Next_Argument();
    const bool integer =
        argument.Kind() == TFormatArg::TKind::Integer || argument.Kind() == TFormatArg::TKind::Unsigned;
    switch (specifier.type) {
      case 'd': {
        if (!integer) invalid(m_format);
        if (argument.Kind() == TFormatArg::TKind::Unsigned)
          return zero_padded(unsigned_digits(argument.Unsigned(), 10), specifier.precision);
        const std::int64_t value = argument.Integer();
        const std::uint64_t magnitude =
            value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
        return (value < 0 ? "-" : "") + zero_padded(unsigned_digits(magnitude, 10), specifier.precision);
      }
      case 'u':
      case 'x': {
        if (!integer) invalid(m_format);
        const std::uint64_t value = argument.Kind() == TFormatArg::TKind::Unsigned
                                        ? argument.Unsigned()
                                        : static_cast<std::uint64_t>(argument.Integer());
        return zero_padded(unsigned_digits(value, specifier.type == 'x' ? 16 : 10), specifier.precision);
      }
      case 'f':
      case 'n':
        return format_fixed(Real_Of(argument), specifier.precision < 0 ? 2 : std::min(specifier.precision, 99),
                            m_settings, specifier.type == 'n');
      case 'e':
        return format_scientific(Real_Of(argument), specifier.precision < 1 ? 15 : std::min(specifier.precision, 18),
                                 m_settings);
      case 'g':
        return format_general(Real_Of(argument), specifier.precision < 1 ? 15 : std::min(specifier.precision, 18),
                              m_settings);
      case 's':
        if (argument.Kind() != TFormatArg::TKind::Text) invalid(m_format);
        if (specifier.precision >= 0)
          return std::string(utf8_prefix(argument.Text(), static_cast<std::size_t>(specifier.precision)));
        return std::string(argument.Text());
      default:
        invalid(m_format);
    }
  }

  static std::string Pad(std::string text, const TSpecifier& specifier) {
    const std::size_t length = utf8_length(text);
    if (specifier.width > 0 && length < static_cast<std::size_t>(specifier.width)) {
      const std::string blanks(static_cast<std::size_t>(specifier.width) - length, ' ');
      text = specifier.left ? text + blanks : blanks + text;
    }
    return text;
  }
};

}  // namespace

std::string Format_Text_Args(const TFormatSettings& settings, std::string_view format,
                             std::initializer_list<TFormatArg> arguments) {
  return TFormatter(settings, format, arguments).Run();
}

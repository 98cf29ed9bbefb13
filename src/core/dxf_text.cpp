#include "core/dxf_text.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/errors/ov_error.h"
#include "core/legacy_code_page.h"

bool Dxf_Whole_Integer(const std::string& text, std::int32_t& value) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  if (text[start] == '+') ++start;
  const char* begin = text.data() + start;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && ptr != begin;
}

bool Dxf_Whole_Real(const std::string& text, double& value) {
  if (text.empty()) return false;
  const char* begin = text.data();
  if (*begin == '+') ++begin;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // "nan" and "inf" parse, but no drawing has such a coordinate: they would
  // only carry into extents and geometry as unreadable values.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::vector<std::string> Dxf_Read_Lines(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOvError("Cannot open file");
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TColor Dxf_Index_Color(std::int32_t i, TColor default_colour) {
  // Red in the low byte.
  if (i == 1 || (i >= 10 && i <= 29) || (i >= 230 && i <= 249)) return 0x0000FF;
  if (i >= 30 && i <= 49) return 0x0080FF;
  if (i == 2 || (i >= 50 && i <= 59)) return 0x00FFFF;
  if (i == 3 || (i >= 60 && i <= 119)) return 0x008000;
  if (i == 4 || (i >= 120 && i <= 139)) return 0xFFFF00;
  if (i == 5 || (i >= 140 && i <= 189)) return 0xFF0000;
  if (i == 6 || (i >= 190 && i <= 229)) return 0x800080;
  switch (i) {
    case 251: return 0x656565;
    case 252: return 0x666666;
    case 253: return 0x999999;
    case 254: return 0xCCCCCC;
    default: return default_colour;
  }
}

namespace {

std::string dxf_unicode_escape(char32_t code) {
  auto escape = [](char32_t unit) {
    char text[16];
    std::snprintf(text, sizeof text, "\\U+%04X", static_cast<unsigned>(unit));
    return std::string(text);
  };
  if (code < 0x10000) return escape(code);
  const char32_t offset = code - 0x10000;
  return escape(0xD800 + (offset >> 10)) + escape(0xDC00 + (offset & 0x3FF));
}

}  // namespace

std::string Dxf_String_Value(const std::string& text) {
  std::string value = Utf8_To_Legacy(text, dxf_unicode_escape);
  for (char& c : value)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return value;
}

namespace {

// The code unit of a "\U+XXXX" escape at `at`, or -1.
long dxf_escape_at(std::string_view text, std::size_t at) {
  if (at + 7 > text.size() || text[at] != '\\' || (text[at + 1] != 'U' && text[at + 1] != 'u') || text[at + 2] != '+')
    return -1;
  unsigned unit = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + at + 3, text.data() + at + 7, unit, 16);
  return ec == std::errc() && ptr == text.data() + at + 7 ? static_cast<long>(unit) : -1;
}

}  // namespace

std::string Dxf_Text_Value(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    const long unit = dxf_escape_at(value, i);
    if (unit >= 0) {
      char32_t code = static_cast<char32_t>(unit);
      i += 7;
      if (code >= 0xD800 && code <= 0xDBFF) {
        const long low = dxf_escape_at(value, i);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
          i += 7;
        } else {
          code = 0xFFFD;
        }
      } else if (code >= 0xDC00 && code <= 0xDFFF) {
        code = 0xFFFD;
      }
      if (code < 32 || code == 127) code = ' ';
      Append_Utf8(text, code);
      continue;
    }
    if (value[i] == '^' && i + 1 < value.size() && value[i + 1] == ' ') {
      text += '^';
      i += 2;
      continue;
    }
    text += value[i++];
  }
  return text;
}

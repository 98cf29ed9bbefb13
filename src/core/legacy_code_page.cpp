#include "core/legacy_code_page.h"

#include <cstdint>
#include <cstring>

namespace {

// The characters of Windows-1252 at 0x80..0x9F; the five unassigned bytes
// keep their own value (as C1 controls), so that every byte round-trips.
constexpr char16_t high_block[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void Append_Utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// Length of the UTF-8 sequence starting at i (0 when it is not one) and its code point.
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& code) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t length;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = (code << 6) | (c & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  return length;
}

}  // namespace

std::string Utf16_To_Utf8(std::string_view bytes, bool big_endian) {
  std::string out;
  auto unit = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        Append_Utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    Append_Utf8(out, (u >= 0xD800 && u < 0xE000) ? char32_t(0xFFFD) : char32_t(u));
  }
  return out;
}

std::string Legacy_To_Utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    Append_Utf8(out, (c >= 0x80 && c < 0xA0) ? char32_t(high_block[c - 0x80]) : char32_t(c));
  }
  return out;
}

namespace {

// The code page's byte of a character, or none. The five bytes the code
// page leaves unassigned hold their own code points only when `unassigned`
// is allowed.
bool legacy_byte(char32_t code, bool unassigned, char& byte) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    byte = static_cast<char>(code);
    return true;
  }
  for (int k = 0; k < 32; ++k)
    if (high_block[k] == code && (unassigned || code != char32_t(0x80 + k))) {
      byte = static_cast<char>(0x80 + k);
      return true;
    }
  return false;
}

template <typename Replace>
std::string utf8_to_legacy(std::string_view text, bool unassigned, Replace replace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const std::size_t length = utf8_sequence(text, i, code);
    if (length == 0) {
      out += text[i++];
      continue;
    }
    i += length;
    char byte = 0;
    if (legacy_byte(code, unassigned, byte))
      out += byte;
    else
      out += replace(code);
  }
  return out;
}

}  // namespace

std::string Utf8_To_Legacy(std::string_view text) {
  return utf8_to_legacy(text, true, [](char32_t) { return std::string(1, '?'); });
}

std::string Utf8_To_Legacy(std::string_view text, std::string (*replace)(char32_t code)) {
  return utf8_to_legacy(text, false, replace);
}

bool Is_Valid_Utf8(std::string_view bytes) {
  char32_t code = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, eight bytes at a time: each is a sequence of its own.
    std::uint64_t eight = 0;
    if (i + 8 <= bytes.size() && (std::memcpy(&eight, bytes.data() + i, 8), (eight & 0x8080808080808080ULL) == 0)) {
      i += 8;
      continue;
    }
    const std::size_t length = utf8_sequence(bytes, i, code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string_view Text_Bytes_As_Utf8(std::string_view bytes, std::string& decoded) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return bytes.substr(3);
  if (bytes.substr(0, 2) == "\xFF\xFE")
    decoded = Utf16_To_Utf8(bytes.substr(2), false);
  else if (bytes.substr(0, 2) == "\xFE\xFF")
    decoded = Utf16_To_Utf8(bytes.substr(2), true);
  else if (Is_Valid_Utf8(bytes))
    return bytes;
  else
    decoded = Legacy_To_Utf8(bytes);
  return decoded;
}

std::string Decode_Text_Bytes(std::string_view bytes) {
  std::string decoded;
  const std::string_view text = Text_Bytes_As_Utf8(bytes, decoded);
  return text.data() == decoded.data() ? std::move(decoded) : std::string(text);
}


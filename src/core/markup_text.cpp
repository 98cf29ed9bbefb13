#include "core/markup_text.h"

#include <cstdint>

namespace {

// The code point of the UTF-8 sequence at text[i] and its length; a byte
// that starts no complete sequence is itself, one byte long.
std::uint32_t Code_Point_At(std::string_view text, std::size_t i, std::size_t& length) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
  bool valid = length > 1 && i + length <= text.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) valid = false;
    code = (code << 6) | (next & 0x3F);
  }
  if (!valid) {
    code = c;
    length = 1;
  }
  return code;
}

void Append_Reference(std::string& out, std::uint32_t code) {
  out += "&#";
  out += std::to_string(code);
  out += ';';
}

}  // namespace

void Append_Markup_Text(std::string& out, std::string_view text, const TMarkupForm& form) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && form.Ascii_Only) {
      std::size_t length = 1;
      Append_Reference(out, Code_Point_At(text, i, length));
      i += length;
      continue;
    }
    ++i;
    if (c == '&') {
      out += "&amp;";
    } else if ((c == '<' || c == '>') && form.Angle_Brackets) {
      out += c == '<' ? "&lt;" : "&gt;";
    } else if (c == '"' && form.Quotes) {
      out += "&quot;";
    } else if (byte < 0x20 && form.Controls == TMarkupForm::TControls::Reference) {
      Append_Reference(out, byte);
    } else if (byte < 0x20 && form.Controls == TMarkupForm::TControls::Blank && c != '\t' && c != '\n' &&
               c != '\r') {
      out += ' ';
    } else {
      out += c;
    }
  }
}

std::string Markup_Text(std::string_view text, const TMarkupForm& form) {
  std::string out;
  Append_Markup_Text(out, text, form);
  return out;
}

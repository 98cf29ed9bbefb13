/*
 * Turns the bytes of an XML document into Start, Text and End calls on a TXmlEvents.
 * Scan_Xml_In_Place settles the encoding, converts to UTF-8 where needed, puts a 0 in place of the
 * last byte and runs a TScanner over the buffer. The scanner moves one cursor forward and writes
 * decoded references and line ends back over text already read, so names and values go out as
 * views into the buffer. A fault travels as a thrown TXmlFault and comes back as pugixml's
 * description of it; events sent before the fault are not taken back.
 */
#include "import_export/exchange/xml_event_scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <pugixml.hpp>
#include <vector>

// The grammar below is the tree parser's, step for step, so that both take
// and refuse the same documents: names begin with a letter, "_", ":" or a
// byte of a multi-byte character and go on with those, digits, "-" and
// "."; the last byte of the document is held aside and the document ends
// before it, which decides what a document cut short at its very end is
// refused as. Only the tree is left out.

namespace {

// Bits, so that one lookup can test a byte for a kind. The 0 byte has no kind, which is why loops
// that run over a kind stop at the end of the text without a test of their own.
enum : std::uint8_t { Space = 1, Symbol = 2, Start_Symbol = 4 };

constexpr std::array<std::uint8_t, 256> character_kinds() {
  std::array<std::uint8_t, 256> kinds{};
  for (int c : {' ', '\t', '\n', '\r'}) kinds[static_cast<std::size_t>(c)] = Space;
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter || c == '_' || c == ':' || c >= 0x80) kinds[static_cast<std::size_t>(c)] = Symbol | Start_Symbol;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') kinds[static_cast<std::size_t>(c)] = Symbol;
  }
  return kinds;
}
constexpr std::array<std::uint8_t, 256> Kinds = character_kinds();

// The cast matters where char is signed: a byte such as 0xC3 would otherwise be a negative index.
inline bool is(char c, std::uint8_t kind) { return (Kinds[static_cast<unsigned char>(c)] & kind) != 0; }

// --- Encodings ----------------------------------------------------------------------------

void append_utf8(std::string& out, std::uint32_t code) {
  // The size of the code picks one to four bytes: 0xE9 becomes 0xC3 0xA9, 0x20AC becomes 0xE2 0x82
  // 0xAC, and 0x1F600 becomes 0xF0 0x9F 0x98 0x80.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(static_cast<std::uint8_t>(0xF0 | (code >> 18)));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

enum class TEncoding { Utf8, Utf16_Le, Utf16_Be, Utf32_Le, Utf32_Be, Latin1 };

// `lower` must be in lower case. The case bit is set only where a letter is wanted; set
// everywhere, it would let "\r" (0x0D) pass for "-" (0x2D).
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char wanted = lower[i];
    const bool letter = wanted >= 'a' && wanted <= 'z';
    if ((letter ? static_cast<char>(text[i] | ' ') : text[i]) != wanted) return false;
  }
  return true;
}

// The encoding a declaration names, when the document opens with one.
std::string_view declared_encoding(std::string_view data) {
  if (data.size() < 6 || data.substr(0, 5) != "<?xml" || !is(data[5], Space)) return {};
  // The first "en" before a "?" is taken as the start of "encoding". If the characters after it do
  // not go on that way, the result is empty and no later "en" is tried.
  for (std::size_t i = 6; i + 1 < data.size(); ++i) {
    if (data[i] == '?') return {};
    if (data[i] != 'e' || data[i + 1] != 'n') continue;
    std::size_t at = i;
    auto take = [&](char c) { return at < data.size() && data[at] == c ? (++at, true) : false; };
    auto skip = [&](std::uint8_t kind) {
      while (at < data.size() && is(data[at], kind)) ++at;
    };
    for (char c : std::string_view("encoding"))
      if (!take(c)) return {};
    skip(Space);
    if (!take('=')) return {};
    skip(Space);
    // The opening quote decides the closing one. With neither quote here the single quote is
    // assumed, and the take below fails on it.
    const char quote = at < data.size() && data[at] == '"' ? '"' : '\'';
    if (!take(quote)) return {};
    const std::size_t begin = at;
    skip(Symbol);
    const std::size_t end = at;
    if (!take(quote)) return {};
    return data.substr(begin, end - begin);
  }
  return {};
}

// How the first bytes say the document is written: a byte-order mark, the
// opening "<" in a wide encoding, or a declaration naming Latin-1.
TEncoding encoding_of(std::string_view data) {
  // The tests below read four bytes, so a shorter document is taken as UTF-8 unseen.
  if (data.size() < 4) return TEncoding::Utf8;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  if (b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF) return TEncoding::Utf32_Be;
  // The four-byte patterns have to come before the two-byte ones: FF FE 00 00 also begins with the
  // UTF-16 mark FF FE, and "<" 0 0 0 also begins like UTF-16 "<" 0.
  if (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0) return TEncoding::Utf32_Le;
  if (b(0) == 0xFE && b(1) == 0xFF) return TEncoding::Utf16_Be;
  if (b(0) == 0xFF && b(1) == 0xFE) return TEncoding::Utf16_Le;
  if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return TEncoding::Utf8;
  if (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == '<') return TEncoding::Utf32_Be;
  if (b(0) == '<' && b(1) == 0 && b(2) == 0 && b(3) == 0) return TEncoding::Utf32_Le;
  if (b(0) == 0 && b(1) == '<') return TEncoding::Utf16_Be;
  if (b(0) == '<' && b(1) == 0) return TEncoding::Utf16_Le;
  const std::string_view declared = declared_encoding(data);
  // Other declared names change nothing: the bytes are then read as UTF-8.
  if (equals_ignoring_case(declared, "iso-8859-1") || equals_ignoring_case(declared, "latin1")) return TEncoding::Latin1;
  return TEncoding::Utf8;
}

// The document in UTF-8. Broken surrogate pairs are dropped, as the tree
// parser drops them.
std::string to_utf8(std::string_view data, TEncoding encoding) {
  std::string out;
  out.reserve(data.size());
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])); };
  if (encoding == TEncoding::Latin1) {
    // A Latin-1 byte is its own code point, so 0xE9 is appended as 0xC3 0xA9.
    for (std::size_t i = 0; i < data.size(); ++i) append_utf8(out, byte(i));
  } else if (encoding == TEncoding::Utf32_Le || encoding == TEncoding::Utf32_Be) {
    const bool big = encoding == TEncoding::Utf32_Be;
    // One to three bytes left over after the last whole unit are not read; the UTF-16 branch
    // leaves out an odd last byte in the same way.
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4)
      append_utf8(out, big ? byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3)
                           : byte(i + 3) << 24 | byte(i + 2) << 16 | byte(i + 1) << 8 | byte(i));
  } else {
    const bool big = encoding == TEncoding::Utf16_Be;
    const std::size_t units = data.size() / 2;
    const auto unit = [&](std::size_t u) { return big ? byte(2 * u) << 8 | byte(2 * u + 1) : byte(2 * u + 1) << 8 | byte(2 * u); };
    for (std::size_t u = 0; u < units;) {
      const std::uint32_t lead = unit(u);
      if (lead < 0xD800 || lead >= 0xE000) {
        append_utf8(out, lead);
        ++u;
      } else if (lead < 0xDC00 && u + 1 < units && unit(u + 1) >= 0xDC00 && unit(u + 1) < 0xE000) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        append_utf8(out, 0x10000 + ((lead & 0x3FF) << 10) + (unit(u + 1) & 0x3FF));
        u += 2;
      } else {
        // Only the one unit is dropped, so the unit after a lone half is judged by itself and kept
        // if it is an ordinary character.
        ++u;
      }
    }
  }
  return out;
}

// --- The scanner --------------------------------------------------------------------------

struct TXmlFault {
  pugi::xml_parse_status Status;
};

// `text` must end in a 0 and `last` is the byte that the 0 replaced. The names in m_open and the
// views handed to the events point into the text, so the buffer must not move or be freed while
// they are in use.
class TScanner {
 public:
  TScanner(char* text, char last, TXmlEvents& events) : m_s(text), m_endch(last), m_events(events) {}

  // Throws TXmlFault where the document is not well formed.
  void Run() {
    // A reference to the cursor itself, so that the steps made by skip_space and tag are seen
    // here.
    char*& s = m_s;
    while (*s) {
      if (*s == '<') {
        ++s;
      } else {
        // White space followed by a tag or the end is not reported. Otherwise the cursor goes
        // back, so that the text keeps its leading blanks: "<a> x</a>" reports " x".
        char* mark = s;
        skip_space();
        if (*s == '<' || !*s) continue;
        s = mark;
        if (!m_open.empty()) {
          char* begin = s;
          char* end = s;
          // The text reader also steps over the "<" that ends the text, which leaves the cursor
          // where tag() expects it.
          s = text_in_place(s, end);
          m_events.Text(view(begin, end));
          if (!*s) break;
        } else {
          while (*s && *s != '<') ++s;
          // Characters outside an element are passed over without an event.
          if (!*s) break;
          ++s;
        }
      }
      tag();
    }
    // The order decides which fault is given: an element still open comes before a "<" held as the
    // last byte, and that before a document without an element.
    if (!m_open.empty()) fail(pugi::status_end_element_mismatch);
    if (m_endch == '<') fail(pugi::status_unrecognized_tag);
    if (!m_had_element) fail(pugi::status_no_document_element);
  }

 private:
  [[noreturn]] static void fail(pugi::xml_parse_status status) { throw TXmlFault{status}; }

  // True for the wanted character itself, or for the closing 0 when the held byte is that
  // character. "<a/>" lies in the buffer as "<a/" and 0, and its ">" is found through m_endch.
  bool ends_with(char c, char wanted) const { return c == wanted || (c == 0 && m_endch == wanted); }
  void skip_space() {
    while (is(*m_s, Space)) ++m_s;
  }

  // The text up to its end, or a name cut at a character a reference gave as 0.
  std::string_view view(const char* begin, const char* end) {
    // The flag spares other texts the search for a 0. It is cleared here so that it counts only
    // for the value just read: "a&#0;b" gives "a".
    if (m_zero_written) {
      m_zero_written = false;
      for (const char* p = begin; p < end; ++p)
        if (*p == 0) return std::string_view(begin, static_cast<std::size_t>(p - begin));
    }
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
  }

  // At s just after "<".
  void tag() {
    char*& s = m_s;
    if (is(*s, Start_Symbol)) {
      start_tag();
    } else if (*s == '/') {
      end_tag();
    } else if (*s == '?') {
      question();
    } else if (*s == '!') {
      exclamation();
    } else if (*s == 0 && m_endch == '?') {
      fail(pugi::status_bad_pi);
    } else {
      fail(pugi::status_unrecognized_tag);
    }
  }

  void start_tag() {
    char*& s = m_s;
    const char* name_begin = s;
    while (is(*s, Symbol)) ++s;
    const std::string_view name(name_begin, static_cast<std::size_t>(s - name_begin));
    const char ch = *s;
    ++s;
    m_attributes.clear();
    if (ch == '>') {
      open(name);
    } else if (is(ch, Space)) {
      attributes(name);
    } else if (ch == '/') {
      if (!ends_with(*s, '>')) fail(pugi::status_bad_start_element);
      open(name);
      close();
      // A ">" that is the held byte has no place in the text; the cursor then stays on the 0,
      // which ends Run.
      s += (*s == '>');
    } else if (ch == 0) {
      // The step past `ch` went beyond the closing 0. Without the step back Run would read past
      // the end of the text.
      --s;
      if (m_endch != '>') fail(pugi::status_bad_start_element);
      open(name);
    } else {
      fail(pugi::status_bad_start_element);
    }
  }

  void attributes(std::string_view name) {
    char*& s = m_s;
    while (true) {
      skip_space();
      if (is(*s, Start_Symbol)) {
        const char* attribute_begin = s;
        while (is(*s, Symbol)) ++s;
        const std::string_view attribute(attribute_begin, static_cast<std::size_t>(s - attribute_begin));
        char ch = *s;
        ++s;
        // White space may stand before the "="; `ch` then becomes the character after it, and the
        // cursor lies one past that, as it does without white space.
        if (is(ch, Space)) {
          skip_space();
          ch = *s;
          ++s;
        }
        if (ch != '=') fail(pugi::status_bad_attribute);
        skip_space();
        if (*s != '"' && *s != '\'') fail(pugi::status_bad_attribute);
        const char quote = *s++;
        char* value_begin = s;
        char* value_end = s;
        s = attribute_in_place(s, quote, value_end);
        // A name directly after the closing quote is refused, so a="1"b="2" needs a blank between
        // the two.
        if (is(*s, Start_Symbol)) fail(pugi::status_bad_attribute);
        m_attributes.push_back({attribute, view(value_begin, value_end)});
      } else if (*s == '/') {
        ++s;
        if (*s == '>') {
          open(name);
          close();
          ++s;
          return;
        }
        if (*s == 0 && m_endch == '>') {
          open(name);
          close();
          return;
        }
        fail(pugi::status_bad_start_element);
      } else if (*s == '>') {
        ++s;
        open(name);
        return;
      } else if (*s == 0 && m_endch == '>') {
        open(name);
        return;
      } else {
        fail(pugi::status_bad_start_element);
      }
    }
  }

  void open(std::string_view name) {
    if (m_open.empty()) m_had_element = true;
    m_open.push_back(name);
    // The list is the scanner's own and is cleared at the next start tag.
    m_events.Start(name, m_attributes);
  }
  // Needs an open element: the callers either have just opened one or have checked m_open.
  void close() {
    m_open.pop_back();
    m_events.End();
  }

  void end_tag() {
    char*& s = m_s;
    ++s;
    if (m_open.empty()) fail(pugi::status_end_element_mismatch);
    // An end tag can close only the innermost open element, so its name is compared with that one,
    // character by character.
    const std::string_view name = m_open.back();
    std::size_t at = 0;
    while (is(*s, Symbol)) {
      if (at >= name.size() || *s != name[at]) fail(pugi::status_end_element_mismatch);
      ++s;
      ++at;
    }
    if (at < name.size()) {
      // A name that lacks just the held byte was cut short, not misspelled: "<abc></abc" leaves
      // "</ab" with "c" held and is a bad end element, not a mismatch.
      if (*s == 0 && name[at] == m_endch && at + 1 == name.size()) fail(pugi::status_bad_end_element);
      fail(pugi::status_end_element_mismatch);
    }
    // End goes out before the ">" is looked for, so a fault raised below can follow an End already
    // sent.
    close();
    skip_space();
    if (*s == 0) {
      if (m_endch != '>') fail(pugi::status_bad_end_element);
    } else {
      if (*s != '>') fail(pugi::status_bad_end_element);
      ++s;
    }
  }

  // "<?": a declaration or processing instruction, passed over.
  void question() {
    char*& s = m_s;
    ++s;
    if (!is(*s, Start_Symbol)) fail(pugi::status_bad_pi);
    while (is(*s, Symbol)) ++s;
    if (*s == 0) fail(pugi::status_bad_pi);
    while (*s && !(s[0] == '?' && ends_with(s[1], '>'))) ++s;
    if (*s == 0) fail(pugi::status_bad_pi);
    // Steps over "?>", or over the "?" alone to the closing 0 when the ">" is the held byte.
    s += (s[1] == '>' ? 2 : 1);
  }

  // "<!": a comment (passed over), a CDATA section (text) or the document type.
  void exclamation() {
    char*& s = m_s;
    ++s;
    if (*s == '-') {
      ++s;
      if (*s != '-') fail(pugi::status_bad_comment);
      // The closing hyphens are looked for after the opening ones, so "<!-->" does not end a
      // comment.
      ++s;
      while (*s && !(s[0] == '-' && s[1] == '-' && ends_with(s[2], '>'))) ++s;
      if (*s == 0) fail(pugi::status_bad_comment);
      s += (s[2] == '>' ? 3 : 2);
    } else if (*s == '[') {
      for (char c : std::string_view("CDATA["))
        if (*++s != c) fail(pugi::status_bad_cdata);
      ++s;
      char* begin = s;
      char* end = s;
      s = cdata_in_place(s, end);
      // References are not resolved in a CDATA section, so no 0 can have been written and view()
      // is not needed. An empty section still sends an empty text.
      if (!m_open.empty()) m_events.Text(std::string_view(begin, static_cast<std::size_t>(end - begin)));
      // The cursor is on the second "]": two steps pass "]>", one step reaches the closing 0 when
      // the ">" is held.
      s += (s[1] == '>' ? 2 : 1);
    } else if (s[0] == 'D' && s[1] == 'O' && s[2] == 'C' && s[3] == 'T' && s[4] == 'Y' && s[5] == 'P' &&
               ends_with(s[6], 'E')) {
      // Back to the "<", because doctype_group steps over "<!" itself.
      s -= 2;
      if (!m_open.empty()) fail(pugi::status_bad_doctype);
      s = doctype_group(s);
      // The group ends on its ">" or, when that is the held byte, on the closing 0, which must not
      // be stepped over.
      if (*s) ++s;
    } else if (*s == 0 && m_endch == '-') {
      fail(pugi::status_bad_comment);
    } else if (*s == 0 && m_endch == '[') {
      fail(pugi::status_bad_cdata);
    } else {
      fail(pugi::status_unrecognized_tag);
    }
  }

  // The document type: nested groups of quoted texts, "<?...?>",
  // "<!--...-->", "<![...]]>" and "<!...>", all passed over.
  static char* doctype_primitive(char* s) {
    // Must be called at a quote or a "<". The ends are looked for without the held byte, since the
    // document type would still need its own ">" after them.
    if (*s == '"' || *s == '\'') {
      const char quote = *s++;
      while (*s && *s != quote) ++s;
      if (!*s) fail(pugi::status_bad_doctype);
      ++s;
    } else if (s[0] == '<' && s[1] == '?') {
      s += 2;
      while (*s && !(s[0] == '?' && s[1] == '>')) ++s;
      if (!*s) fail(pugi::status_bad_doctype);
      s += 2;
    } else if (s[0] == '<' && s[1] == '!' && s[2] == '-' && s[3] == '-') {
      s += 4;
      while (*s && !(s[0] == '-' && s[1] == '-' && s[2] == '>')) ++s;
      if (!*s) fail(pugi::status_bad_doctype);
      s += 3;
    } else {
      fail(pugi::status_bad_doctype);
    }
    return s;
  }

  static char* doctype_ignore(char* s) {
    // Counts the sections opened inside this one, so in "<![a<![b]]>c]]>" the first "]]>" closes
    // the inner section and the second returns.
    std::size_t depth = 0;
    s += 3;
    while (*s) {
      if (s[0] == '<' && s[1] == '!' && s[2] == '[') {
        s += 3;
        ++depth;
      } else if (s[0] == ']' && s[1] == ']' && s[2] == '>') {
        s += 3;
        if (depth == 0) return s;
        --depth;
      } else {
        ++s;
      }
    }
    fail(pugi::status_bad_doctype);
  }

  char* doctype_group(char* s) const {
    std::size_t depth = 0;
    s += 2;
    while (*s) {
      // Each inner "<!" adds a level that its ">" takes off: in "<!DOCTYPE a [<!ELEMENT a ANY>]>"
      // the first ">" brings the depth back to 0 and the second ends the group. Comments go to
      // doctype_primitive instead, as do quoted texts, so that a ">" inside them is not counted.
      if (s[0] == '<' && s[1] == '!' && s[2] != '-') {
        if (s[2] == '[') {
          s = doctype_ignore(s);
        } else {
          s += 2;
          ++depth;
        }
      } else if (s[0] == '<' || s[0] == '"' || s[0] == '\'') {
        s = doctype_primitive(s);
      } else if (*s == '>') {
        if (depth == 0) return s;
        --depth;
        ++s;
      } else {
        ++s;
      }
    }
    if (depth != 0 || m_endch != '>') fail(pugi::status_bad_doctype);
    return s;
  }

  // A reference at s ("&amp;", "&#38;", "&#x26;") written at w as what it
  // stands for; anything else is kept as it is. Returns where reading goes on.
  char* reference(char* s, char*& w) {
    // `e` looks ahead while `s` stays at the "&". What a reference stands for takes no more bytes
    // than the reference, so `w` does not overtake the reading.
    char* e = s + 1;
    // Copies the "&" and what was matched after it, but not the character at `e`, which the caller
    // still has to judge: in "&am<" the "<" ends the text as usual. At least the "&" is copied, so
    // reading moves on.
    auto keep = [&]() {
      while (s < e) *w++ = *s++;
      return e;
    };
    auto named = [&](std::string_view rest, char value) {
      for (char c : rest) {
        if (*e != c) return keep();
        ++e;
      }
      *w++ = value;
      return e;
    };
    switch (*e) {
      case '#': {
        std::uint32_t code = 0;
        if (e[1] == 'x') {
          e += 2;
          if (*e == ';') return keep();
          for (;; ++e) {
            // Unsigned, so a character below "0" wraps to a large number and one comparison checks
            // both ends of the range; the letters work the same way. "&#x26;" gives 2 * 16 + 6 =
            // 38, which is "&".
            const unsigned digit = static_cast<unsigned char>(*e) - '0';
            const unsigned letter = static_cast<unsigned char>(*e | ' ') - 'a';
            if (digit < 10) {
              code = code * 16 + digit;
            } else if (letter < 6) {
              code = code * 16 + letter + 10;
            } else if (*e == ';') {
              break;
            } else {
              return keep();
            }
          }
        } else {
          ++e;
          if (*e == ';') return keep();
          for (;; ++e) {
            const unsigned digit = static_cast<unsigned char>(*e) - '0';
            if (digit < 10) {
              code = code * 10 + digit;
            } else if (*e == ';') {
              break;
            } else {
              return keep();
            }
          }
        }
        ++e;
        m_scratch.clear();
        append_utf8(m_scratch, code);
        // A 0 in the text would look like its end to a reader of the characters, so view() is told
        // to cut there.
        if (code == 0) m_zero_written = true;
        for (char c : m_scratch) *w++ = c;
        return e;
      }
      case 'a':
        ++e;
        if (*e == 'm') {
          ++e;
          return named("p;", '&');
        }
        if (*e == 'p') {
          ++e;
          return named("os;", '\'');
        }
        return keep();
      case 'g':
        ++e;
        return named("t;", '>');
      case 'l':
        ++e;
        return named("t;", '<');
      case 'q':
        ++e;
        return named("uot;", '"');
      default:
        return keep();
    }
  }

  // Text up to the next "<" (returns just past it) or the end (returns
  // there); "\r\n" and "\r" become "\n".
  char* text_in_place(char* s, char*& end) {
    // `w` writes and `s` reads, with `w` never ahead: "a&lt;b" shrinks to "a<b" in its own place,
    // and `end` marks where the result stops.
    char* w = s;
    while (true) {
      // Until the first reference or "\r" the text stays where it is.
      if (w == s) {
        while (*s != '<' && *s != '&' && *s != '\r' && *s != 0) ++s;
        w = s;
      } else {
        while (*s != '<' && *s != '&' && *s != '\r' && *s != 0) *w++ = *s++;
      }
      if (*s == '<') {
        end = w;
        return s + 1;
      }
      if (*s == 0) {
        end = w;
        return s;
      }
      if (*s == '\r') {
        *w++ = '\n';
        ++s;
        if (*s == '\n') ++s;
      } else {
        s = reference(s, w);
      }
    }
  }

  // An attribute value up to its closing quote (returns just past it);
  // white space characters become blanks, "\r\n" one blank.
  char* attribute_in_place(char* s, char quote, char*& end) {
    char* w = s;
    while (true) {
      // Kept in `c` because the write at `w` may land on the same byte, and the test for "\r\n"
      // below still needs the character that was read.
      const char c = *s;
      if (c == quote) {
        end = w;
        return s + 1;
      }
      if (is(c, Space)) {
        *w++ = ' ';
        ++s;
        if (c == '\r' && *s == '\n') ++s;
      } else if (c == '&') {
        // The decoded character is written but not read again, so "&quot;" does not close the
        // value and "&#10;" stays a line feed, where a plain line feed becomes a blank.
        s = reference(s, w);
      } else if (c == 0) {
        fail(pugi::status_bad_attribute);
      } else {
        *w++ = *s++;
      }
    }
  }

  // A CDATA section's text up to "]]>"; returns at its second "]".
  char* cdata_in_place(char* s, char*& end) {
    char* w = s;
    while (true) {
      const char c = *s;
      if (c == '\r') {
        *w++ = '\n';
        ++s;
        if (*s == '\n') ++s;
      } else if (c == ']' && s[1] == ']' && ends_with(s[2], '>')) {
        end = w;
        return s + 1;
      } else if (c == 0) {
        fail(pugi::status_bad_cdata);
      } else {
        *w++ = *s++;
      }
    }
  }

  char* m_s;
  // The byte the closing 0 stands for, asked about only where the text has come to a 0.
  const char m_endch;
  TXmlEvents& m_events;
  // Names of the elements now open, outermost first.
  std::vector<std::string_view> m_open;
  std::vector<TXmlAttribute> m_attributes;
  // Holds the bytes of one numeric reference; a member so that its memory is used again.
  std::string m_scratch;
  bool m_had_element = false;
  bool m_zero_written = false;
};

std::string description(pugi::xml_parse_status status) {
  // pugixml gives its wording through a parse result, so one is made just to carry the status.
  pugi::xml_parse_result result;
  result.status = status;
  return result.description();
}

}  // namespace

// Returns an empty text on success and the reason otherwise. The buffer is used up either way: it
// may be re-encoded, its last byte is set to 0 and decoded text overwrites the source, so it
// cannot be scanned a second time.
std::string Scan_Xml_In_Place(std::string& buffer, TXmlEvents& events) {
  TEncoding encoding = encoding_of(buffer);
  // Pure ASCII is the same in Latin-1 and UTF-8, so such a document needs no copy and is read in
  // place.
  if (encoding == TEncoding::Latin1 && std::all_of(buffer.begin(), buffer.end(), [](char c) { return (c & 0x80) == 0; }))
    encoding = TEncoding::Utf8;
  // A document read in place ends before its last byte, which is set aside;
  // one that had to be re-encoded gets an end of its own, so all its bytes
  // are read.
  if (encoding != TEncoding::Utf8) {
    buffer = to_utf8(buffer, encoding);
    // This added 0 becomes the held byte, and it matches none of the characters that ends_with
    // looks for.
    buffer += '\0';
  }
  // Has to come before back(), which needs at least one byte.
  if (buffer.empty()) return description(pugi::status_no_document_element);
  const char last = buffer.back();
  buffer.back() = 0;
  char* text = buffer.data();
  // A byte-order mark in UTF-16 or UTF-32 was converted to these same three bytes, so this step
  // passes over it in those encodings too.
  if (buffer.size() >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF') text += 3;
  try {
    TScanner(text, last, events).Run();
  } catch (const TXmlFault& fault) {
    return description(fault.Status);
  }
  return {};
}

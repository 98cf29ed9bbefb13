/*
 * Works on short ASCII-keyed texts: makes identifiers, pads labels, folds case, edits "key=value"
 * lists, keeps recent-file lists and expands environment references. The helpers in the unnamed
 * namespace carry the shared rules: which bytes count as word characters, how UTF-8 characters are
 * counted, and where a list key may stand. Case folding goes through one pair of ASCII functions,
 * so comparison, conversion and searching agree with each other. Apart from the random generator
 * kept for each thread, the functions share no changing state and can be called in any order. The
 * recent-file update is the one operation here that writes to disk.
 */
#include "core/text_utilities.h"

#include "core/markup_text.h"
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

#include "platform/errors/ov_error.h"
#include "core/safe_save.h"

namespace fs = std::filesystem;

namespace {

bool Is_Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Is_Digit_text_utilities(char c) { return c >= '0' && c <= '9'; }
bool Is_Word_Character(char c) { return Is_Letter(c) || Is_Digit_text_utilities(c) || c == '_'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The generator is seeded once per thread and then runs on, so two calls with the same input give
// different names. The distribution draws int because the standard library does not allow char
// there.
std::string Random_Letters(int count) {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string letters;
  for (int i = 0; i < count; ++i) letters += static_cast<char>(letter(generator));
  return letters;
}

bool Is_Continuation_Byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t Character_Count(const std::string& text) {
  std::size_t count = 0;
  for (char c : text)
    if (!Is_Continuation_Byte(c)) ++count;
  return count;
}

// The first `count` characters of a UTF-8 text.
std::string First_Characters(const std::string& text, std::size_t count) {
  // The cut falls just before the lead byte of the character after the last one wanted, so a
  // multi-byte character is never split. For "é1" and a count of 1, the "1" at byte 2 meets seen
  // == 1 and both bytes of "é" are returned.
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!Is_Continuation_Byte(text[at]) && seen++ == count) return text.substr(0, at);
  }
  return text;
}

bool Equal_Ignoring_Case(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

// Where `key` stands as the key of an item: at the start of the list or after
// a delimiter (blanks allowed before it), followed by "=", a delimiter or the
// end (blanks allowed before those).
std::size_t Find_Item_Key(const std::string& list, const std::string& key, char delimiter) {
  // An empty key would be found at every position, so it counts as absent.
  if (key.empty()) return std::string::npos;
  for (std::size_t at = list.find(key); at != std::string::npos; at = list.find(key, at + 1)) {
    std::size_t before = at;
    while (before > 0 && list[before - 1] == ' ') --before;
    // Rejects a hit inside a longer word or a value: "base" in "Database=x" has "a" before it. The
    // search then resumes one byte further on, because a real key may still follow. Case matters
    // in this match.
    if (before > 0 && list[before - 1] != delimiter) continue;
    std::size_t after = at + key.size();
    while (after < list.size() && list[after] == ' ') ++after;
    if (after < list.size() && list[after] != '=' && list[after] != delimiter) continue;
    return at;
  }
  return std::string::npos;
}

std::vector<std::string> Split_Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF is one line end; without the skip, the LF would add an empty line.
      if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    } else {
      line += c;
    }
  }
  // Text after the last line end still counts as a line, but a closing line end adds none.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string Make_Identifier(const std::string& text) {
  std::string result;
  std::size_t scan = 0;
  std::size_t start = 0;
  while (start < text.size() && !Is_Letter(text[start]) && text[start] != '_') ++start;
  if (start < text.size()) {
    result += text[start];
    scan = start + 1;
  } else {
    result = "_";
  }
  for (; scan < text.size(); ++scan)
    if (Is_Word_Character(text[scan])) result += text[scan];
  // Covers both a text with no letter or "_" and one whose sole usable character is "_", since
  // both arrive here as a bare underscore.
  if (result == "_") result += Random_Letters(10);
  return result;
}

// Unlike Make_Identifier, the result may begin with a digit: "2nd Layer!" gives "2ndLayer".
std::string Strip_To_Alphanumeric(const std::string& text) {
  std::string result;
  for (char c : text)
    if (Is_Word_Character(c)) result += c;
  return result.empty() ? Random_Letters(10) : result;
}

std::string Pad_String(const std::string& text, int length, bool on_left, char fill) {
  const std::size_t count = Character_Count(text);
  // The test for zero or less comes before the cast, which would turn a negative length into a
  // huge unsigned one. A text already long enough is returned uncut.
  if (length <= 0 || count >= static_cast<std::size_t>(length)) return text;
  const std::string padding(static_cast<std::size_t>(length) - count, fill);
  return on_left ? padding + text : text + padding;
}

std::string Pad_With_Dot_Leader(const std::string& label, int width) {
  const long length = static_cast<long>(Character_Count(label));
  // The 2 stands for the blanks around the dots: "Area" at width 10 gets 10 - 4 - 2 = 4 dots. At
  // least one dot must fit, otherwise the label is cut.
  if (length + 2 < width) return label + " " + std::string(static_cast<std::size_t>(width - length - 2), '.') + " ";
  return First_Characters(label, static_cast<std::size_t>(width > 1 ? width - 1 : 0)) + " ";
}

std::string Proper_Case(const std::string& text) {
  static constexpr std::string_view separators = " *,-./;=_";
  std::string result;
  // Stays set across digits, so "a 2nd" becomes "A 2Nd", while "b2b" becomes "B2b" because its
  // first letter has already cleared it.
  bool capital_next = true;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      capital_next = true;
      result += c;
    } else if (Is_Letter(c)) {
      result += capital_next ? Upper(c) : Lower(c);
      capital_next = false;
    } else {
      // A character outside ASCII is part of a letter we cannot change; it
      // still ends the word start.
      if (static_cast<unsigned char>(c) >= 0x80) capital_next = false;
      result += c;
    }
  }
  return result;
}

bool Texts_Equal(std::string_view a, std::string_view b, bool case_sensitive) {
  if (case_sensitive) return a == b;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string Upper_Case(std::string text) {
  for (char& c : text) c = Upper(c);
  return text;
}

std::string Lower_Case(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

bool Starts_With_Ignoring_Case(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && Texts_Equal(text.substr(0, start.size()), start, false);
}

bool Ends_With_Ignoring_Case(std::string_view text, std::string_view end) {
  // The size test must come first: with a longer `end` the unsigned subtraction would wrap.
  return text.size() >= end.size() && Texts_Equal(text.substr(text.size() - end.size()), end, false);
}

bool Contains_Ignoring_Case(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (Texts_Equal(text.substr(at, part.size()), part, false)) return true;
  return false;
}

std::string Remove_Ignoring_Case(std::string text, std::string_view part) {
  // An empty part would match without shortening the text, and the loop would restart at 0
  // forever.
  if (part.empty()) return text;
  for (std::size_t at = 0; at + part.size() <= text.size();) {
    if (Texts_Equal(std::string_view(text).substr(at, part.size()), part, false)) {
      text.erase(at, part.size());
      at = 0;
    } else {
      ++at;
    }
  }
  return text;
}

// `result` must be a different string from `list`, because `list` is still read after `result` is
// first assigned.
void Set_Keyed_Value(const std::string& list, const std::string& key, const std::string& value, std::string& result,
                     char delimiter) {
  const std::size_t at = Find_Item_Key(list, key, delimiter);
  if (at == std::string::npos) {
    result = list;
    if (!result.empty() && result.back() != delimiter) result += delimiter;
    result += key + "=" + value + delimiter;
    return;
  }
  const std::size_t item_end = list.find(delimiter, at);
  if (value.empty()) {
    // The item goes together with the delimiter after it: removing "b" from "a=1;b=2;c=3" leaves
    // "a=1;c=3".
    result = list.substr(0, at) + (item_end == std::string::npos ? "" : list.substr(item_end + 1));
    return;
  }
  const std::size_t equals = list.find('=', at);
  // An "=" beyond the item's end belongs to a later item. In "b;a=1" the key "b" has no value yet,
  // so setting it to 2 gives "b=2;a=1".
  if (equals == std::string::npos || equals > item_end) {
    result = list.substr(0, at + key.size()) + "=" + value;
  } else {
    result = list.substr(0, equals + 1) + value;
  }
  if (item_end != std::string::npos) result += list.substr(item_end);
}

std::string Markup_Text(const std::string& text) { return Markup_Text(text, TMarkupForm{}); }

std::string Elevation_Reference_Description(const std::string& code) {
  struct TReference {
    const char* code;
    const char* description;
  };
  static constexpr TReference references[] = {
      {"KB", "Kelley Bushing"}, {"RB", "Rotary Bushing"},    {"DF", "Drill Floor"},     {"GR", "Ground Level"},
      {"ES", "Echo Sounder"},   {"GL", "Ground Level"},      {"CF", "Casing Flange"},   {"SL", "Sea Level"},
      {"IN", "Interpolated"},   {"ET", "Estimated"},         {"MT", "Drill Floor Mat"}, {"TS", "Topographic Sheet"},
      {"UN", "Unknown"},        {"MS", "Reference Unknown"},
  };
  std::string upper = code;
  for (char& c : upper) c = Upper(c);
  for (const TReference& reference : references)
    if (upper == reference.code) return std::string(reference.description) + " (" + upper + ")";
  return upper;
}

void Update_Recent_File_List(const std::string& item, const fs::path& list_file, int maximum) {
  static const std::string byte_order_mark = "\xEF\xBB\xBF";
  std::vector<std::string> entries;
  bool with_mark = false;
  std::error_code error;
  if (fs::exists(list_file, error)) {
    std::ifstream in(list_file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.rfind(byte_order_mark, 0) == 0) {
      with_mark = true;
      // Left in place, the mark would become part of the first path and that entry would not be
      // found on disk.
      bytes.erase(0, byte_order_mark.size());
    }
    // The new item's kind comes from its name, while old entries are checked on disk. Entries of
    // the other kind are dropped, so a list holds either files or folders.
    const bool item_is_file = fs::path(item).has_extension();
    for (const std::string& entry : Split_Lines(bytes)) {
      if (entry.empty() || Equal_Ignoring_Case(entry, item)) continue;
      const bool is_folder = fs::is_directory(entry, error);
      const bool exists = fs::exists(entry, error);
      if (item_is_file ? (exists && !is_folder) : is_folder) entries.push_back(entry);
    }
  }
  entries.insert(entries.begin(), item);
  // The item is inserted before the cut, so it survives whenever `maximum` is at least 1. With 0
  // or less, the list is saved without entries.
  if (entries.size() > static_cast<std::size_t>(maximum > 0 ? maximum : 0))
    entries.resize(static_cast<std::size_t>(maximum > 0 ? maximum : 0));
  std::string bytes = with_mark ? byte_order_mark : std::string();
  for (const std::string& entry : entries) bytes += entry + "\n";
  // The lists live in the per-user settings folder, which a fresh account
  // may not have yet: remembering a file must not fail the work that opened it.
  if (list_file.has_parent_path()) fs::create_directories(list_file.parent_path(), error);
  // Every project opening (every batch run) lands here, mostly with the list
  // unchanged: an unchanged list is not written again.
  Save_File_If_Changed(list_file.string(), bytes);
}

std::string Expand_Environment_Text(const std::string& text) {
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('%', at);
    // Percent signs pair up from the left, and one without a partner is kept with the rest of the
    // text. Values go into `result`, which is not scanned again, so a "%" inside a value is not
    // expanded.
    if (open == std::string::npos) break;
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string::npos) break;
    result += text.substr(at, open - at);
    const std::string name = text.substr(open + 1, close - open - 1);
    // "%%" encloses an empty name, which is not looked up and stays "%%".
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    // A reference to an unknown variable stays as written.
    result += value ? std::string(value) : '%' + name + '%';
    at = close + 1;
  }
  result += text.substr(at);
  return result;
}

std::string Debug_Trace(const std::string& message) { return message; }

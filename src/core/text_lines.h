#pragma once

#include <cstddef>
#include <string_view>

// The lines of a text one after the other, without copying them: CR LF, CR
// and LF each end a line, and a line end at the very end opens no further
// line, as Split_Text_Lines splits them. A large file's lines can be walked
// twice (counted, then read) instead of being listed.
struct TText_Lines {
  std::string_view text;
  std::size_t at = 0;
  bool next(std::string_view& line) {
    if (at >= text.size()) return false;
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    line = text.substr(at, end - at);
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    at = end + 1;
    return true;
  }
};

/*
 * Splits in one pass, closing a line at each end mark and treating CR LF as one: "a\r\n\nb" gives
 * "a", an empty line and "b".
 */
#include "platform/text_lines.h"

std::string Trim_Text(std::string_view text) { return std::string(Trim_View(text)); }

std::vector<std::string> Split_Text_Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(begin, i - begin));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  if (begin < text.size()) lines.emplace_back(text.substr(begin));
  return lines;
}

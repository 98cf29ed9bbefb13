#include "platform/text_lines.h"

namespace {

bool Is_Trimmed_Character(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string Trim_Text(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && Is_Trimmed_Character(text[begin])) ++begin;
  while (end > begin && Is_Trimmed_Character(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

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

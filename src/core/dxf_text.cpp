#include "core/dxf_text.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "core/errors/ov_error.h"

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
  return ec == std::errc() && ptr == end;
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

#include "core/text_file_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/legacy_code_page.h"
#include "core/ov_error.h"

std::vector<std::string> Read_Text_File_Lines(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOsError("Cannot open file \"" + file_name + "\". " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = Decode_Text_Bytes(bytes.str());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

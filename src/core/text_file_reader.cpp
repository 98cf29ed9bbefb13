#include "core/text_file_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/errors/ov_error.h"
#include "core/legacy_code_page.h"

std::vector<std::string> Read_Text_File_Lines(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOsError("Cannot open file \"" + file_name + "\". " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Split_Text_Lines(Decode_Text_Bytes(bytes.str()));
}

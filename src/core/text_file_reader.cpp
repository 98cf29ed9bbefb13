#include "core/text_file_reader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors/ov_error.h"
#include "core/legacy_code_page.h"
#include "core/zardoz.h"

std::vector<std::string> Read_Text_File_Lines(const std::string& file_name) {
  // A folder opens as a stream here and reads as no lines at all: it would
  // pass for an empty file.
  std::error_code folder;
  if (std::filesystem::is_directory(file_name, folder))
    throw EOsError("Cannot open file \"" + file_name + "\". It is a folder, not a file.");
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOsError("Cannot open file \"" + file_name + "\". " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Split_Text_Lines(Decode_Text_Bytes(bytes.str()));
}

std::vector<std::string> Load_Text_File_Lines_Shown(const std::string& file_name) {
  Zardoz_Show_Line("Loading " + file_name + " file into memory ...");
  std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  Zardoz_Show_Line("Parsing " + std::to_string(lines.size()) + " lines of text ...");
  Zardoz_Clear();
  return lines;
}

#include "core/text_file_reader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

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
  // Read in one piece and split from the decoded view: every batch run reads
  // the whole menu table this way before its first command, and a string
  // stream would copy the bytes three times over.
  std::string bytes;
  std::error_code unsized;
  const std::uintmax_t size = std::filesystem::file_size(file_name, unsized);
  if (!unsized) bytes.reserve(static_cast<std::size_t>(size));
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw EOsError("Cannot read file \"" + file_name + "\". " + std::strerror(errno));
  std::string decoded;
  return Split_Text_Lines(Text_Bytes_As_Utf8(bytes, decoded));
}

std::vector<std::string> Load_Text_File_Lines_Shown(const std::string& file_name) {
  Zardoz_Show_Line("Loading " + file_name + " file into memory ...");
  std::vector<std::string> lines = Read_Text_File_Lines(file_name);
  Zardoz_Show_Line("Parsing " + std::to_string(lines.size()) + " lines of text ...");
  Zardoz_Clear();
  return lines;
}

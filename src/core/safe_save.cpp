#include "core/safe_save.h"

#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/errors/ov_error.h"

namespace fs = std::filesystem;

void Save_File_Safely(const std::string& file_name, std::string_view bytes) {
  platform::Write_File_Atomically(file_name, bytes);
}

bool Save_File_If_Changed(const std::string& file_name, std::string_view bytes) {
  return platform::Write_File_If_Changed(file_name, bytes);
}

void Copy_File_Safely(const std::string& source, const std::string& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw EOsError("Unable to read " + source + ": " + std::strerror(errno));
  platform::TAtomicFile file(target);
  std::vector<char> buffer(std::size_t(1) << 20);
  while (in && !file.Failed()) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.gcount() > 0) file.Write(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw EOsError("Unable to read " + source);
  file.Commit();
}

void Replace_File_Safely(const std::string& source, const std::string& target) {
  const int moved = platform::Commit_Finished_File(source, target);
  if (moved == 0) return;
  const std::error_code error(moved, std::generic_category());
  if (error != std::errc::cross_device_link) throw EOsError("Unable to write " + target + ": " + error.message());
  // Another file system: the bytes go through the same safe save as every
  // other file, so that a full disk is named as such, the copy is on disk
  // before it replaces the target and two programs never share a temporary.
  Copy_File_Safely(source, target);
  std::error_code ignored;
  fs::remove(source, ignored);
}

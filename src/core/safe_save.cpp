#include "core/safe_save.h"

#include "platform/atomic_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/errors/ov_error.h"

namespace fs = std::filesystem;

void Save_File_Safely(const std::string& file_name, std::string_view bytes) {
  platform::Write_File_Atomically(file_name, bytes);
}

void Replace_File_Safely(const std::string& source, const std::string& target) {
  std::error_code error;
  fs::rename(source, target, error);
  if (!error) return;
  const fs::path file(target);
  const fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".saving");
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(temporary, file, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw EOsError("Unable to write " + target + ": " + error.message());
  }
  fs::remove(source, error);
}

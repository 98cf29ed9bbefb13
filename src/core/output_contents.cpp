/*
 * Collects the reason why a command found nothing to write, and recognises output files that hold
 * no data. The living scopes form a chain through m_outer with the innermost at its head, and
 * Report_No_Data stores its reason there or, with no scope open, raises it as an error. One mutex
 * guards the chain and the reasons in it.
 */
#include "core/output_contents.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace {

// Engines may report from their worker threads.
std::mutex scope_lock;
// One chain for the whole program, not one per thread, so a worker's report reaches the scope that
// the command runner opened.
TOutputContentScope* innermost = nullptr;

// Puts the bytes together by value, whatever the machine's own byte order: 05 01 00 00 gives 5 +
// 256 = 261.
std::uint32_t little_endian_uint32(const unsigned char* bytes) {
  return (std::uint32_t(bytes[3]) << 24) | (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[1]) << 8) |
         std::uint32_t(bytes[0]);
}

}  // namespace

TOutputContentScope::TOutputContentScope() {
  std::lock_guard lock(scope_lock);
  m_outer = innermost;
  innermost = this;
}

TOutputContentScope::~TOutputContentScope() {
  std::lock_guard lock(scope_lock);
  // Scopes must end in the reverse order of their making, or the chain would lead to a scope that
  // is gone.
  innermost = m_outer;
}

std::string TOutputContentScope::No_Data_Reason() const {
  std::lock_guard lock(scope_lock);
  return m_reason;
}

void Report_No_Data(const std::string& reason) {
  {
    std::lock_guard lock(scope_lock);
    if (innermost) {
      // The first reason stays; later ones in the same scope are dropped.
      if (innermost->m_reason.empty()) innermost->m_reason = reason;
      return;
    }
  }
  // Called after the block has released the lock, since the mutex is not recursive and the error
  // path may come back to this code.
  Zardoz_Error(No_Data_Text(reason));
}

std::string No_Data_Text(const std::string& reason) {
  return "The command has nothing to write: " + reason + "; no file is written or replaced.";
}

std::string Empty_File_Reason(const std::string& file_name) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file_name, ec);
  // A file whose size cannot be read, such as a missing one, gets no reason here.
  if (ec) return {};
  if (size == 0) return "the file is empty";
  const std::string extension = std::filesystem::path(file_name).extension().string();
  // A shapefile's main file and index are their 100-byte header alone when
  // they hold no shape; a dBase table counts its records at byte 4.
  if ((Texts_Equal(extension, ".shp", false) || Texts_Equal(extension, ".shx", false)) && size == 100)
    return "the shapefile holds no shape";
  if (Texts_Equal(extension, ".dbf", false) && size >= 32) {
    std::ifstream in(file_name, std::ios::binary);
    unsigned char header[8] = {};
    if (in.read(reinterpret_cast<char*>(header), sizeof header) && little_endian_uint32(header + 4) == 0)
      return "the table holds no record";
  }
  return {};
}

bool Is_Companion_File(const std::string& file_name) {
  const std::string extension = std::filesystem::path(file_name).extension().string();
  return Texts_Equal(extension, ".cpg", false) || Texts_Equal(extension, ".prj", false);
}

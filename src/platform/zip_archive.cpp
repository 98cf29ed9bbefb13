#include "platform/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/loaded_library.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The zip library is opened when an archive is first written or read,
// instead of being linked: it brings the system's cryptography library,
// which every start of every program would map and relocate though few
// runs ever make or open a backup. The functions keep the names and types
// of zip.h.
// clang-format off
#define OV_LIBZIP_FUNCTIONS(X) X(zip_close) X(zip_discard) X(zip_encryption_method_supported)             \
  X(zip_error_code_zip) X(zip_error_fini) X(zip_error_init_with_code) X(zip_error_strerror) X(zip_fclose) \
  X(zip_file_add) X(zip_file_rename) X(zip_file_set_encryption) X(zip_file_strerror) X(zip_fopen_index)   \
  X(zip_fread) X(zip_get_error) X(zip_get_name) X(zip_get_num_entries) X(zip_open)                        \
  X(zip_register_cancel_callback_with_state) X(zip_register_progress_callback_with_state)                 \
  X(zip_set_default_password) X(zip_source_file) X(zip_source_free) X(zip_stat_index) X(zip_stat_init)    \
  X(zip_strerror)
// clang-format on

struct TZip_Library {
  OV_LIBRARY_FUNCTION_MEMBERS(OV_LIBZIP_FUNCTIONS)
};

// The opened library; EZipError when it cannot be used.
const TZip_Library& Zip_Library() {
  static const TLibrary_Table<TZip_Library> opened = Open_Library_Table<TZip_Library>(
      "The zip library", "libzip.so.4",
      [](TLoaded_Library& library, TZip_Library& table) { OV_LIBRARY_FUNCTION_FIND(OV_LIBZIP_FUNCTIONS) });
  if (!opened.failure.empty()) throw EZipError(opened.failure);
  return opened.table;
}

std::string archive_error(zip_t* archive) { return Zip_Library().zip_strerror(archive); }

std::string open_error(int code) {
  zip_error_t error;
  Zip_Library().zip_error_init_with_code(&error, code);
  std::string text = Zip_Library().zip_error_strerror(&error);
  Zip_Library().zip_error_fini(&error);
  return text;
}

void progress_callback(zip_t*, double fraction, void* state) {
  const auto* callbacks = static_cast<const TZipCallbacks*>(state);
  if (callbacks->Progress) callbacks->Progress(fraction);
}

int cancel_callback(zip_t*, void* state) {
  const auto* callbacks = static_cast<const TZipCallbacks*>(state);
  return callbacks->Cancelled && callbacks->Cancelled() ? 1 : 0;
}

// Adds one file; the archive is discarded by the caller on failure.
void add_file(zip_t* archive, const TZipSource& source, const std::string& password) {
  std::error_code error;
  if (!fs::is_regular_file(source.File_Name, error))
    throw EZipError("The file \"" + source.File_Name + "\" does not exist.");
  zip_source_t* data = Zip_Library().zip_source_file(archive, source.File_Name.c_str(), 0, -1);
  if (!data) throw EZipError(archive_error(archive));
  const zip_int64_t index =
      Zip_Library().zip_file_add(archive, source.Entry_Name.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    Zip_Library().zip_source_free(data);
    throw EZipError(archive_error(archive));
  }
  if (!password.empty() && Zip_Library().zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index),
                                                                 ZIP_EM_AES_256, password.c_str()) != 0)
    throw EZipError(archive_error(archive));
}

fs::file_time_type time_t_as_file_time(std::time_t time) {
  return fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(time));
}

}  // namespace

std::string Linkable_Entry_Name(std::string name) {
  std::erase_if(name, [](char c) { return c == '#' || c == '?' || c == '%'; });
  return name;
}

bool Zip_Encryption_Available() { return Zip_Library().zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0; }

bool Write_Zip(const std::string& zip_file, const std::vector<TZipSource>& sources, const std::string& password,
               const TZipCallbacks& callbacks) {
  if (!password.empty() && !Zip_Encryption_Available())
    throw EZipError("The zip library of this system cannot encrypt archives.");
  std::error_code exists_error;
  if (fs::exists(zip_file, exists_error)) throw EZipError(open_error(ZIP_ER_EXISTS) + ": " + zip_file);
  // The library writes the archive under a name of our own beside the
  // target, which then takes the target's place as every saved file does.
  const std::string finished = zip_file + "." + std::to_string(::getpid()) + ".zip-part";
  fs::remove(finished, exists_error);
  int code = 0;
  zip_t* archive = Zip_Library().zip_open(finished.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!archive) throw EZipError(open_error(code) + ": " + zip_file);
  try {
    for (const TZipSource& source : sources) add_file(archive, source, password);
  } catch (...) {
    Zip_Library().zip_discard(archive);
    throw;
  }
  Zip_Library().zip_register_progress_callback_with_state(archive, 0.01, &progress_callback, nullptr,
                                                          const_cast<TZipCallbacks*>(&callbacks));
  Zip_Library().zip_register_cancel_callback_with_state(archive, &cancel_callback, nullptr,
                                                        const_cast<TZipCallbacks*>(&callbacks));
  if (Zip_Library().zip_close(archive) != 0) {
    const bool cancelled = Zip_Library().zip_error_code_zip(Zip_Library().zip_get_error(archive)) == ZIP_ER_CANCELLED;
    const std::string text = archive_error(archive);
    Zip_Library().zip_discard(archive);
    std::error_code error;
    fs::remove(finished, error);
    if (cancelled) return false;
    throw EZipError(text);
  }
  if (const int error = Commit_Finished_File(finished, zip_file); error != 0) {
    std::error_code ignored;
    fs::remove(finished, ignored);
    throw EZipError("Unable to write " + zip_file + ": " + std::generic_category().message(error));
  }
  return true;
}

// --- Reading ---------------------------------------------------------------------------------

struct TZipReader::TArchive {
  zip_t* handle = nullptr;
  ~TArchive() {
    if (handle) Zip_Library().zip_discard(handle);
  }
};

int Rename_Zip_Entries(const std::string& zip_file, const std::function<std::string(const std::string&)>& rename) {
  int code = 0;
  zip_t* archive = Zip_Library().zip_open(zip_file.c_str(), 0, &code);
  if (!archive) throw EZipError(open_error(code));
  int renamed = 0;
  const zip_int64_t count = Zip_Library().zip_get_num_entries(archive, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = Zip_Library().zip_get_name(archive, static_cast<zip_uint64_t>(index), 0);
    if (!name) continue;
    const std::string wanted = rename(name);
    if (wanted == name) continue;
    if (Zip_Library().zip_file_rename(archive, static_cast<zip_uint64_t>(index), wanted.c_str(), ZIP_FL_ENC_UTF_8) !=
        0) {
      const std::string reason = archive_error(archive);
      Zip_Library().zip_discard(archive);
      throw EZipError(reason);
    }
    ++renamed;
  }
  if (Zip_Library().zip_close(archive) != 0) {
    const std::string reason = archive_error(archive);
    Zip_Library().zip_discard(archive);
    throw EZipError(reason);
  }
  return renamed;
}

TZipReader::TZipReader(const std::string& zip_file, const std::string& password)
    : m_archive(std::make_unique<TArchive>()) {
  int code = 0;
  m_archive->handle = Zip_Library().zip_open(zip_file.c_str(), ZIP_RDONLY, &code);
  if (!m_archive->handle) throw EZipError(open_error(code) + ": " + zip_file);
  if (!password.empty()) Zip_Library().zip_set_default_password(m_archive->handle, password.c_str());
  const zip_int64_t count = Zip_Library().zip_get_num_entries(m_archive->handle, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    Zip_Library().zip_stat_init(&stat);
    if (Zip_Library().zip_stat_index(m_archive->handle, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
      throw EZipError(archive_error(m_archive->handle));
    TZipEntry entry;
    entry.Name = stat.name ? stat.name : "";
    std::replace(entry.Name.begin(), entry.Name.end(), '\\', '/');
    entry.Size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.Modified = (stat.valid & ZIP_STAT_MTIME) ? stat.mtime : 0;
    entry.Directory = !entry.Name.empty() && entry.Name.back() == '/';
    m_entries.push_back(entry);
  }
}

TZipReader::~TZipReader() = default;

std::string TZipReader::Read(std::size_t index) const {
  zip_file_t* file = Zip_Library().zip_fopen_index(m_archive->handle, index, 0);
  if (!file) throw EZipError(archive_error(m_archive->handle) + ": " + m_entries.at(index).Name);
  std::string bytes;
  char buffer[65536];
  zip_int64_t read = 0;
  while ((read = Zip_Library().zip_fread(file, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<std::size_t>(read));
  const std::string text = read < 0 ? Zip_Library().zip_strerror(m_archive->handle) : std::string();
  Zip_Library().zip_fclose(file);
  if (read < 0) throw EZipError(text + ": " + m_entries.at(index).Name);
  return bytes;
}

void TZipReader::Extract(std::size_t index, const std::string& target_file) const {
  const TZipEntry& entry = m_entries.at(index);
  zip_file_t* file = Zip_Library().zip_fopen_index(m_archive->handle, index, 0);
  if (!file) throw EZipError(archive_error(m_archive->handle) + ": " + entry.Name);
  TAtomicFile target(target_file);
  std::vector<char> buffer(1 << 20);
  zip_int64_t read = 0;
  std::uint64_t total = 0;
  // The entry is streamed, not held whole: a project database may be larger
  // than the memory left. libzip checks the entry's checksum at its end.
  while ((read = Zip_Library().zip_fread(file, buffer.data(), buffer.size())) > 0) {
    total += static_cast<std::uint64_t>(read);
    if (!target.Write(buffer.data(), static_cast<std::size_t>(read))) break;
  }
  const std::string zip_reason = read < 0 ? Zip_Library().zip_file_strerror(file) : std::string();
  Zip_Library().zip_fclose(file);
  if (read < 0) throw EZipError(zip_reason + ": " + entry.Name);
  if (target.Failed()) throw EZipError(target.Error_Text());
  if (total != entry.Size)
    throw EZipError("The entry " + entry.Name + " holds " + std::to_string(total) + " bytes instead of " +
                    std::to_string(entry.Size) + ".");
  std::error_code error;
  if (entry.Modified != 0) fs::last_write_time(target.Temporary_Name(), time_t_as_file_time(entry.Modified), error);
  try {
    target.Commit();
  } catch (const EOvError& failure) {
    throw EZipError(failure.what());
  }
}

}  // namespace platform

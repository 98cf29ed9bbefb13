#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"

// Zip files over libzip: project backups and archives are written here and
// read back for a restore. Entry names are stored with "/" between folders;
// names read from archives made elsewhere have their "\" turned into "/".

namespace platform {

// The zip library's own failure; the message is its error text.
class EZipError : public EOvError {
 public:
  using EOvError::EOvError;
};

struct TZipSource {
  std::string Entry_Name;  // "System/Table.xml"
  std::string File_Name;   // the file whose bytes and time the entry takes
};

// libzip writes everything when the archive is closed, so progress and the
// cancel test arrive only during that last step.
struct TZipCallbacks {
  std::function<void(double fraction)> Progress;  // 0 .. 1
  std::function<bool()> Cancelled;                // true stops the write
};

// The name under which a package (KMZ) stores a file that its document links
// to: links are URLs, in which "#" starts a fragment, "?" a query and "%" an
// escape, so the name keeps none of them and its link names it as it stands.
std::string Linkable_Entry_Name(std::string name);

// True when entries can be written with AES-256 encryption.
bool Zip_Encryption_Available();

// Writes a new zip file (an existing file of that name is an error). With a
// password every entry is encrypted with AES-256. The library writes a
// temporary file beside the target and renames it at the end, so a failed
// or cancelled write leaves no zip file. False when cancelled; EZipError for
// any failure, a missing source file included.
bool Write_Zip(const std::string& zip_file, const std::vector<TZipSource>& sources, const std::string& password,
               const TZipCallbacks& callbacks);

struct TZipEntry {
  std::string Name;  // with "/" between folders
  std::uint64_t Size = 0;
  std::time_t Modified = 0;
  bool Directory = false;  // a name ending in "/"
};

// Renames the entries of an existing zip file: rename gives each entry name
// its new name (the same name leaves it). Returns the number of entries
// renamed; EZipError when the archive cannot be opened or written, in which
// case the file is left as it was.
int Rename_Zip_Entries(const std::string& zip_file, const std::function<std::string(const std::string&)>& rename);

// An existing zip file opened for reading.
class TZipReader {
 public:
  // EZipError when the file is no readable zip.
  explicit TZipReader(const std::string& zip_file, const std::string& password = {});
  ~TZipReader();
  TZipReader(const TZipReader&) = delete;
  TZipReader& operator=(const TZipReader&) = delete;

  // In archive order.
  const std::vector<TZipEntry>& Entries() const { return m_entries; }
  // The whole entry; EZipError when it cannot be read (a wrong password too).
  std::string Read(std::size_t index) const;
  // Writes the entry to target_file (through a temporary file beside it, then
  // renamed over it) and gives the file the entry's time.
  void Extract(std::size_t index, const std::string& target_file) const;

 private:
  struct TArchive;
  std::unique_ptr<TArchive> m_archive;
  std::vector<TZipEntry> m_entries;
};

}  // namespace platform

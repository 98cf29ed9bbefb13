#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A read-only mapping of a whole file, for reading a large file without
// copying it into fresh memory. A plain mapping ends the program with SIGBUS
// when another program cuts the file short (an in-place copy over it, say)
// while it is being read; here the pages past the new end read as zeros
// instead, and Was_Cut_Short() says so, so that the reader can report a file
// that changed under it rather than crash.
class TGuarded_File_Mapping {
 public:
  // Maps the file when it is a regular file of at least min_bytes; nullptr
  // when it is smaller, cannot be opened or cannot be mapped (read it the
  // ordinary way then), or when too many mappings are already open.
  static std::unique_ptr<TGuarded_File_Mapping> Open(const std::string& file_name, std::size_t min_bytes);
  // The bytes [offset, offset + size) of a file open for writing, shared and
  // writable, for filling a large range the file already holds (reserved
  // beforehand). A page that cannot be written (the disk failed it, or the
  // file was cut short meanwhile) takes the write in memory instead and
  // Was_Cut_Short() says so: the file then lacks what was written there.
  // nullptr when the range cannot be mapped.
  static std::unique_ptr<TGuarded_File_Mapping> Map_For_Writing(int fd, std::uint64_t offset, std::size_t size);
  ~TGuarded_File_Mapping();
  TGuarded_File_Mapping(const TGuarded_File_Mapping&) = delete;
  TGuarded_File_Mapping& operator=(const TGuarded_File_Mapping&) = delete;

  const char* Data() const { return m_data; }
  // The mapped bytes of a mapping made for writing (nullptr otherwise).
  char* Writable_Data() const { return m_writable ? const_cast<char*>(m_data) : nullptr; }
  std::size_t Size() const { return m_size; }
  // True once a page of the mapping was found past the file's end.
  bool Was_Cut_Short() const;

 private:
  TGuarded_File_Mapping(void* base, std::size_t mapped_size, std::size_t lead, int slot, bool writable)
      : m_base(base), m_mapped_size(mapped_size), m_data(static_cast<const char*>(base) + lead),
        m_size(mapped_size - lead), m_slot(slot), m_writable(writable) {}
  // Takes a slot for the mapping [base, base + mapped_size), whose bytes of
  // interest start `lead` bytes in; unmaps it and gives nullptr when every
  // slot is taken.
  static std::unique_ptr<TGuarded_File_Mapping> guard(void* base, std::size_t mapped_size, std::size_t lead,
                                                      bool writable);
  void* m_base;
  std::size_t m_mapped_size;
  const char* m_data;
  std::size_t m_size;
  int m_slot;
  bool m_writable;
};

}  // namespace platform

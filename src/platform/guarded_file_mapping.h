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
  // ordinary way then), or when too many mappings are already open. The file
  // stays open as Fd() while the mapping lives, so that large parts of it can
  // be read from that same file rather than through the mapping.
  static std::unique_ptr<TGuarded_File_Mapping> Open(const std::string& file_name, std::size_t min_bytes);
  ~TGuarded_File_Mapping();
  TGuarded_File_Mapping(const TGuarded_File_Mapping&) = delete;
  TGuarded_File_Mapping& operator=(const TGuarded_File_Mapping&) = delete;

  const char* Data() const { return static_cast<const char*>(m_base); }
  std::size_t Size() const { return m_size; }
  // The mapped file, open for reading: Data()[k] is its byte at offset k.
  int Fd() const { return m_fd; }
  // True once a page of the mapping was found past the file's end.
  bool Was_Cut_Short() const;

 private:
  TGuarded_File_Mapping(void* base, std::size_t size, int fd, int slot)
      : m_base(base), m_size(size), m_fd(fd), m_slot(slot) {}
  // Takes a slot for the mapping [base, base + size) of the file open as
  // fd; unmaps it, closes the file and gives nullptr when every slot is taken.
  static std::unique_ptr<TGuarded_File_Mapping> guard(void* base, std::size_t size, int fd);
  void* m_base;
  std::size_t m_size;
  int m_fd;
  int m_slot;
};

}  // namespace platform

#pragma once

#include <cstddef>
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
  ~TGuarded_File_Mapping();
  TGuarded_File_Mapping(const TGuarded_File_Mapping&) = delete;
  TGuarded_File_Mapping& operator=(const TGuarded_File_Mapping&) = delete;

  const char* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }
  // True once a page of the mapping was found past the file's end.
  bool Was_Cut_Short() const;

 private:
  TGuarded_File_Mapping(const char* data, std::size_t size, int slot) : m_data(data), m_size(size), m_slot(slot) {}
  const char* m_data;
  std::size_t m_size;
  int m_slot;
};

}  // namespace platform

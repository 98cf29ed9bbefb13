#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/large_buffers.h"

namespace platform {

enum class TWhole_File_Read { Done, Not_Opened, Not_Read, Cut_Short };

// Reads the whole of a file into `bytes` (sized to the file), a large file
// in parts of a few megabytes on up to `threads` threads, into room of
// whole huge pages. On a virtual machine the first touch of every 4 KB page
// of a mapping costs more than copying the file out of the system's cache
// into fresh huge pages, so a file that is read through once and then let
// go is read this way rather than mapped. Not_Opened and Not_Read leave
// the reason in errno; Cut_Short: the file ended before the size it had
// when it was opened (another program cut it short while it was read).
TWhole_File_Read Read_Whole_File(const std::string& file_name, std::vector<char, TUninitialised_Allocator<char>>& bytes,
                                 std::int32_t threads);

// A file opened for reading, closed when this goes. Fd() is negative when
// it could not be opened (errno tells why).
class TRead_File {
 public:
  explicit TRead_File(const std::string& file_name);
  ~TRead_File();
  TRead_File(const TRead_File&) = delete;
  TRead_File& operator=(const TRead_File&) = delete;
  int Fd() const { return m_fd; }
  // The file's size now; -1 when it is not open or the system cannot tell.
  std::int64_t Size() const;

 private:
  int m_fd;
};

// Reads `count` bytes of an open file from `offset` into `into`, whatever
// the position (several threads may read one file at once): 0 when all were
// read, -1 when the file ends first, otherwise the system's error number.
int Read_File_Range(int fd, char* into, std::size_t offset, std::size_t count);

}  // namespace platform

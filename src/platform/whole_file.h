#pragma once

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

}  // namespace platform

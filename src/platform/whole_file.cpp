#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "platform/portion_threads.h"

namespace platform {

namespace {

// A file descriptor closed when it goes.
struct TOpen_File {
  int fd;
  ~TOpen_File() {
    if (fd >= 0) ::close(fd);
  }
};

// [first, last) of the file into `into`; the error number when the read
// fails, -1 when the file ends before `last`, 0 when all was read.
int Read_Range(int fd, char* into, std::size_t first, std::size_t last) {
  while (first < last) {
    const ssize_t n = ::pread(fd, into + first, last - first, static_cast<off_t>(first));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return -1;
    first += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

TWhole_File_Read Read_Whole_File(const std::string& file_name, std::vector<char, TUninitialised_Allocator<char>>& bytes,
                                 std::int32_t threads) {
  const TOpen_File file{::open(file_name.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return TWhole_File_Read::Not_Opened;
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) return TWhole_File_Read::Not_Read;
  const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
  bytes.clear();
  bytes.resize(size);
  // Parts of at least 4 MB: below that a thread costs more than it saves.
  const auto parts = static_cast<std::int32_t>(
      std::clamp<std::size_t>(size / (std::size_t(4) << 20), 1, static_cast<std::size_t>(std::max(threads, 1))));
  // A failed read outweighs a part cut short.
  std::atomic<int> failure{0};
  Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::size_t k) {
    const auto [first, last] = Part_Range(size, parts, static_cast<std::int32_t>(k));
    const int error = Read_Range(file.fd, bytes.data(), first, last);
    if (error > 0) {
      failure = error;
    } else if (error < 0) {
      int none = 0;
      failure.compare_exchange_strong(none, -1);
    }
  });
  if (failure > 0) {
    errno = failure.load();
    return TWhole_File_Read::Not_Read;
  }
  return failure < 0 ? TWhole_File_Read::Cut_Short : TWhole_File_Read::Done;
}

}  // namespace platform

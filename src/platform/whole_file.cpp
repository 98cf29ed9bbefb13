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

TRead_File::TRead_File(const std::string& file_name) : m_fd(::open(file_name.c_str(), O_RDONLY | O_CLOEXEC)) {}

TRead_File::~TRead_File() {
  if (m_fd >= 0) ::close(m_fd);
}

std::int64_t TRead_File::Size() const {
  struct stat status {};
  if (m_fd < 0 || ::fstat(m_fd, &status) != 0) return -1;
  return std::max<std::int64_t>(status.st_size, 0);
}

int Read_File_Range(int fd, char* into, std::size_t offset, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::pread(fd, into, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return -1;
    into += n;
    offset += static_cast<std::size_t>(n);
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

TWhole_File_Read Read_Whole_File(const std::string& file_name, std::vector<char, TUninitialised_Allocator<char>>& bytes,
                                 std::int32_t threads) {
  const TRead_File file(file_name);
  if (file.Fd() < 0) return TWhole_File_Read::Not_Opened;
  const std::int64_t file_size = file.Size();
  if (file_size < 0) return TWhole_File_Read::Not_Read;
  const auto size = static_cast<std::size_t>(file_size);
  bytes.clear();
  bytes.resize(size);
  // Parts of at least 4 MB: below that a thread costs more than it saves.
  const auto parts = static_cast<std::int32_t>(
      std::clamp<std::size_t>(size / (std::size_t(4) << 20), 1, static_cast<std::size_t>(std::max(threads, 1))));
  // A failed read outweighs a part cut short.
  std::atomic<int> failure{0};
  Run_Portions_On_Threads(parts, static_cast<std::size_t>(parts), [&](std::size_t k) {
    const auto [first, last] = Part_Range(size, parts, static_cast<std::int32_t>(k));
    const int error = Read_File_Range(file.Fd(), bytes.data() + first, first, last - first);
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

/*
 * Holds an exclusive flock through a folder descriptor that stays open as long as the object
 * lives; closing it releases the lock.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors/ov_error.h"

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& folder, int code) {
  throw EOsError("Unable to lock the folder " + folder + ": " + std::strerror(code));
}

}  // namespace

TFolderLock::TFolderLock(const std::string& folder, const std::function<void()>& waiting) {
  m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_fd < 0) fail(folder, errno);
  int result = ::flock(m_fd, LOCK_EX | LOCK_NB);
  if (result != 0 && errno == EWOULDBLOCK) {
    if (waiting) waiting();
    // A signal can interrupt the blocking wait, which then starts again.
    while ((result = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
  }
  if (result != 0) {
    // Saved before close can change errno; the destructor does not run after a throwing
    // constructor.
    const int code = errno;
    ::close(m_fd);
    m_fd = -1;
    fail(folder, code);
  }
}

TFolderLock::~TFolderLock() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace platform

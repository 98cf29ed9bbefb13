#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/errors/ov_error.h"
#include "platform/large_buffers.h"
#include "platform/output_journal_suspension.h"
#include "platform/run_journal.h"

namespace platform {
namespace {

// The injected disk limit: bytes still accepted, or -1 when none is set.
std::atomic<std::int64_t> write_budget{-1};
std::atomic<int> write_error{ENOSPC};

// How many of `size` bytes the injected limit lets through (all of them
// when no limit is set).
std::size_t allowed_bytes(std::size_t size) {
  std::int64_t budget = write_budget.load();
  while (budget >= 0) {
    const auto granted = static_cast<std::int64_t>(std::min<std::uint64_t>(size, static_cast<std::uint64_t>(budget)));
    if (write_budget.compare_exchange_weak(budget, budget - granted)) return static_cast<std::size_t>(granted);
  }
  return size;
}

// The mask new files get: read from the process status, since asking umask()
// means changing it for a moment under every other thread.
mode_t new_file_mode() {
  static const mode_t mode = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
    return static_cast<mode_t>(0644);
  }();
  return mode;
}

std::string reason_text(int error) { return std::generic_category().message(error); }

// Each write() call takes at most this much. One call of a few hundred
// megabytes took anywhere from 0.04 to 0.45 s from run to run on the
// machine measured (290 MB), calls of a megabyte a steady 0.04 s. A shared
// mapping of the file, filled on four threads, took 0.3 s and left pages
// that the flush to disk took longer over (0.3 s against 0.19 s).
constexpr std::size_t Write_Call_Bytes = std::size_t(1) << 20;

// Every this many bytes written the system is asked to start putting them on
// disk, so that the disk works while the rest is written and the flush at
// the end waits for less: 0.14-0.19 s instead of 0.19-0.24 s for 290 MB.
constexpr std::int64_t Flush_Ahead_Bytes = std::int64_t(16) << 20;

// Writes of at least this many bytes go past the page cache (O_DIRECT), in
// whole blocks of Direct_Block bytes at block-aligned places: every save is
// flushed to disk before it is committed anyway, and on the machine measured
// copying a 175 MB grid file into fresh cache pages and flushing them took
// 0.55 s of system time and 1.95 s in all, against 0.1 s and 0.67-1.3 s
// straight to the disk. Smaller writes, and file systems without direct
// writes (tmpfs), go through the cache as before.
constexpr std::size_t Direct_Block = 4096;
constexpr std::size_t Direct_Least_Bytes = std::size_t(256) << 10;
constexpr std::size_t Huge_Page = std::size_t(2) << 20;
constexpr std::size_t Direct_Call_Bytes = std::size_t(16) << 20;
static_assert(Huge_Page >= Write_Call_Bytes);

// Direct writes need memory aligned to the block: bytes from elsewhere are
// copied through one of these buffers (a piece each), kept for the next.
class TDirect_Buffers {
 public:
  char* Take() {
    {
      const std::lock_guard<std::mutex> guard(m_lock);
      if (!m_free.empty()) {
        char* buffer = m_free.back();
        m_free.pop_back();
        return buffer;
      }
    }
    // A huge page of its own: fresh 4 KB pages cost a fault each.
    void* buffer = std::aligned_alloc(Huge_Page, Huge_Page);
    if (buffer != nullptr) Prefer_Huge_Pages(buffer, Huge_Page);
    return static_cast<char*>(buffer);
  }
  void Give_Back(char* buffer) {
    if (buffer == nullptr) return;
    const std::lock_guard<std::mutex> guard(m_lock);
    m_free.push_back(buffer);
  }

 private:
  std::mutex m_lock;
  std::vector<char*> m_free;
};

TDirect_Buffers& direct_buffers() {
  static TDirect_Buffers* buffers = new TDirect_Buffers;  // outlives every thread that saves
  return *buffers;
}

// Writes up to `count` bytes (a multiple of Direct_Block) at `position`
// (block-aligned) past the page cache; the number of bytes written, which
// the caller writes on through the cache from: fewer when the file system
// or the device will not take direct writes. A real failure (a full disk)
// is put in `error`.
std::size_t write_direct(int fd, const char* bytes, std::size_t count, std::int64_t position, int& error) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (count == 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags | O_DIRECT) != 0) return 0;
  char* buffer = nullptr;
  std::size_t done = 0;
  while (done < count) {
    const char* from = bytes + done;
    const bool aligned = reinterpret_cast<std::uintptr_t>(from) % Direct_Block == 0;
    // Bytes that lie aligned go in one call up to Direct_Call_Bytes: the
    // system sends a large direct write to the device as several requests
    // at once, where pieces of a megabyte wait for each other.
    const std::size_t chunk = std::min(count - done, aligned ? Direct_Call_Bytes : Write_Call_Bytes);
    if (!aligned) {
      if (buffer == nullptr) buffer = direct_buffers().Take();
      if (buffer == nullptr) break;
      std::memcpy(buffer, from, chunk);
      from = buffer;
    }
    const ssize_t n = ::pwrite(fd, from, chunk, static_cast<off_t>(position + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // EINVAL: the device wants another alignment; the rest goes through
      // the cache, which reports any real failure itself.
      if (errno != EINVAL) error = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
    if (n == 0 || static_cast<std::size_t>(n) % Direct_Block != 0) break;
  }
  direct_buffers().Give_Back(buffer);
  ::fcntl(fd, F_SETFL, flags);
  return done;
}

// A temporary of this class that a killed or crashed save left behind:
// ".<name>.<pid>.<6 characters>", its process gone and the file untouched for
// a while (a save in progress writes on; a folder shared with another
// machine may hold a live save of a process this one cannot see).
bool abandoned_temporary(const std::filesystem::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  if (name.size() < 10 || name.front() != '.') return false;
  const std::size_t suffix = name.size() - 7;
  if (name[suffix] != '.') return false;
  const std::size_t dot = name.rfind('.', suffix - 1);
  if (dot == std::string::npos || dot < 2 || dot + 1 == suffix) return false;
  const std::string pid_text = name.substr(dot + 1, suffix - dot - 1);
  if (pid_text.size() > 9 || !std::all_of(pid_text.begin(), pid_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const pid_t pid = static_cast<pid_t>(std::stol(pid_text));
  if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) return false;
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return false;
  const auto written = std::filesystem::last_write_time(entry.path(), ec);
  return !ec && std::filesystem::file_time_type::clock::now() - written > std::chrono::minutes(10);
}

// Removes, once per folder and run, what earlier saves into the folder
// abandoned, so that a killed save does not leave its temporary for good.
void remove_abandoned_temporaries(const std::filesystem::path& folder) {
  static std::mutex lock;
  static std::set<std::string> swept;
  {
    const std::lock_guard<std::mutex> guard(lock);
    if (!swept.insert(folder.lexically_normal().string()).second) return;
  }
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (abandoned_temporary(*it)) ::unlink(it->path().c_str());
}

}  // namespace

// The innermost open journal, under its lock: saves may run on worker
// threads of the command.
struct TJournalAccess {
  static std::mutex& lock() {
    static std::mutex journal_lock;
    return journal_lock;
  }
  static TOutputJournal*& innermost() {
    static TOutputJournal* journal = nullptr;
    return journal;
  }
  static std::vector<TOutputJournal::TEntry>& entries(TOutputJournal& journal) { return journal.m_entries; }
  static TOutputJournal* outer(TOutputJournal& journal) { return journal.m_outer; }
  static long id(const TOutputJournal& journal) { return journal.m_id; }
};

namespace {

// A free second name for the file a commit is about to replace, beside it;
// -1 and errno set when none could be made.
int kept_name(const std::string& target, std::string& kept) {
  const std::filesystem::path file(target);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // Not the pattern of abandoned temporaries: a kept file outlives a crash
  // of its command, as the only copy of what the user had, until the next
  // run finishes the command's journal.
  std::string pattern =
      (folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".kept-XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::close(fd);
  kept = pattern;
  return 0;
}

// Gives the file at `target` the second name `kept` (made by kept_name): a
// hard link, so the target never goes missing, or a copy on a file system
// without links. -1 and errno set when it could not be kept.
int keep_replaced_file(const std::string& target, const std::string& kept) {
  ::unlink(kept.c_str());
  if (::link(target.c_str(), kept.c_str()) != 0) {
    std::error_code ec;
    if (!std::filesystem::copy_file(target, kept, std::filesystem::copy_options::overwrite_existing, ec)) {
      ::unlink(kept.c_str());
      errno = ec ? ec.value() : EIO;
      return -1;
    }
  }
  return 0;
}

// Renames the finished file over the target; in an open journal the file it
// replaces is kept first and the commit recorded, in memory and in the run's
// journal on disk, before anything changes. With `flush_to_disk` the folder
// is flushed after the rename, so that the new name outlives a power loss
// as the file's bytes do (once renamed, the save has happened: a folder
// that cannot be flushed does not make it a failure). 0 or the system error
// of the rename.
int put_in_place(const std::string& finished, const std::string& target, bool flush_to_disk) {
  const std::lock_guard<std::mutex> guard(TJournalAccess::lock());
  TOutputJournal* journal = TJournalAccess::innermost();
  if (journal == nullptr) {
    if (::rename(finished.c_str(), target.c_str()) != 0) return errno;
    if (flush_to_disk) Flush_Folder_Of(target);
    return 0;
  }
  struct stat finished_status {};
  if (::stat(finished.c_str(), &finished_status) != 0) return errno;
  std::string kept;
  struct stat target_status {};
  const bool replaces = ::lstat(target.c_str(), &target_status) == 0;
  if (replaces && kept_name(target, kept) != 0) return errno;
  run_journal::Commit_Begins(TJournalAccess::id(*journal), target, kept,
                             static_cast<unsigned long long>(finished_status.st_dev),
                             static_cast<unsigned long long>(finished_status.st_ino));
  if (replaces && keep_replaced_file(target, kept) != 0) return errno;
  if (::rename(finished.c_str(), target.c_str()) != 0) {
    const int error = errno;
    if (!kept.empty()) ::unlink(kept.c_str());
    return error;
  }
  TJournalAccess::entries(*journal).push_back({target, kept});
  if (flush_to_disk) Flush_Folder_Of(target);
  return 0;
}

}  // namespace

TOutputJournal::TOutputJournal() {
  static std::atomic<long> last_id{0};
  m_id = ++last_id;
  run_journal::Journal_Opened();
  const std::lock_guard<std::mutex> guard(TJournalAccess::lock());
  m_outer = TJournalAccess::innermost();
  TJournalAccess::innermost() = this;
}

TOutputJournal::~TOutputJournal() {
  if (m_open) Roll_Back();
}

void TOutputJournal::close() {
  m_open = false;
  run_journal::Journal_Closed();
  TOutputJournal*& innermost = TJournalAccess::innermost();
  if (innermost == this) {
    innermost = m_outer;
    return;
  }
  // Closed out of order: the chain skips it.
  for (TOutputJournal* journal = innermost; journal != nullptr; journal = journal->m_outer)
    if (journal->m_outer == this) {
      journal->m_outer = m_outer;
      return;
    }
}

void TOutputJournal::Keep() {
  if (!m_open) return;
  const std::lock_guard<std::mutex> guard(TJournalAccess::lock());
  TOutputJournal* outer = m_outer;
  const bool merged = outer != nullptr && outer->m_open;
  // Recorded before the kept copies go: a run killed part way through
  // must not take back what its command finished.
  if (!m_entries.empty()) {
    if (merged)
      run_journal::Merged(m_id, outer->m_id);
    else
      run_journal::Ended(m_id, true);
  }
  if (merged) {
    outer->m_entries.insert(outer->m_entries.end(), m_entries.begin(), m_entries.end());
  } else {
    for (const TEntry& entry : m_entries)
      if (!entry.Kept.empty()) ::unlink(entry.Kept.c_str());
  }
  m_entries.clear();
  close();
}

void TOutputJournal::Roll_Back() {
  if (!m_open) return;
  const std::lock_guard<std::mutex> guard(TJournalAccess::lock());
  for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
    if (entry->Kept.empty())
      ::unlink(entry->Target.c_str());
    else
      ::rename(entry->Kept.c_str(), entry->Target.c_str());
  }
  if (!m_entries.empty()) run_journal::Ended(m_id, false);
  m_entries.clear();
  close();
}

std::vector<std::string> TOutputJournal::Targets() const {
  const std::lock_guard<std::mutex> guard(TJournalAccess::lock());
  std::vector<std::string> targets;
  for (const TEntry& entry : m_entries) targets.push_back(entry.Target);
  return targets;
}

TOutputJournalSuspension::TOutputJournalSuspension() {
  const std::lock_guard<std::mutex> guard(TJournalAccess::lock());
  m_suspended = TJournalAccess::innermost();
  TJournalAccess::innermost() = nullptr;
}

TOutputJournalSuspension::~TOutputJournalSuspension() {
  const std::lock_guard<std::mutex> guard(TJournalAccess::lock());
  TJournalAccess::innermost() = m_suspended;
}

int Commit_Finished_File(const std::string& finished, const std::string& target) {
  return put_in_place(finished, target, true);
}

int Flush_File_To_Disk(const std::string& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  int error = ::fsync(descriptor) == 0 ? 0 : errno;
  if (::close(descriptor) != 0 && error == 0) error = errno;
  return error;
}

TAtomicFile::TAtomicFile(std::string target) : m_target(std::move(target)) {
  const std::filesystem::path file(m_target);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  remove_abandoned_temporaries(folder);
  // The process number keeps the name telling; mkstemp makes it unique.
  std::string pattern =
      (folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".XXXXXX")).string();
  run_journal::Temporary_Planned(pattern);
  m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (m_fd < 0) {
    m_error = errno;
    run_journal::Temporary_Gone();
    return;
  }
  m_temporary = pattern;
  run_journal::Temporary_Made(m_temporary);
  struct stat old_status {};
  const mode_t mode = ::stat(m_target.c_str(), &old_status) == 0 ? (old_status.st_mode & 07777) : new_file_mode();
  ::fchmod(m_fd, mode);
}

TAtomicFile::~TAtomicFile() {
  if (!m_done) Discard();
}

void TAtomicFile::fail(int error) {
  int none = 0;
  m_error.compare_exchange_strong(none, error != 0 ? error : EIO);
}

void TAtomicFile::Set_Failed(int error) { fail(error); }

bool TAtomicFile::Write(const void* data, std::size_t size) {
  if (Failed() || m_fd < 0) return false;
  const auto* bytes = static_cast<const char*>(data);
  // A large write: through the cache up to the next block boundary, the
  // whole blocks after it straight to the disk, the rest through the cache.
  // Not while a failure is injected, which counts the bytes of every write.
  std::size_t direct_from = size, direct_to = size;
  if (size >= Direct_Least_Bytes && write_budget.load() < 0) {
    direct_from = std::min(size, static_cast<std::size_t>((Direct_Block - static_cast<std::size_t>(m_position) % Direct_Block) % Direct_Block));
    direct_to = direct_from + (size - direct_from) / Direct_Block * Direct_Block;
    // Bytes that are not block-aligned go through a bounce buffer of a huge
    // page, and a fresh huge page is cleared before it is used: for a stretch
    // shorter than the page, the cache is the cheaper way (a 0.4 MB grid
    // file took 10 ms longer to save through the bounce buffer).
    const bool aligned = reinterpret_cast<std::uintptr_t>(bytes + direct_from) % Direct_Block == 0;
    if (!aligned && direct_to - direct_from < Huge_Page) direct_from = direct_to = size;
  }
  if (!write_cached(m_position, bytes, direct_from)) return false;
  m_position += static_cast<std::int64_t>(direct_from);
  std::size_t written = direct_from;
  if (direct_to > direct_from) {
    int error = 0;
    const std::size_t direct = write_direct(m_fd, bytes + written, direct_to - direct_from, m_position, error);
    note_written(m_position, m_position + static_cast<std::int64_t>(direct), false);
    written += direct;
    m_position += static_cast<std::int64_t>(direct);
    if (error != 0) {
      fail(error);
      return false;
    }
  }
  if (!write_cached(m_position, bytes + written, size - written)) return false;
  m_position += static_cast<std::int64_t>(size - written);
  return true;
}

bool TAtomicFile::Write_At(std::int64_t position, const void* data, std::size_t size) {
  if (Failed() || m_fd < 0 || position < 0) return false;
  return write_cached(position, static_cast<const char*>(data), size);
}

bool TAtomicFile::Reserve(std::int64_t size) {
  if (Failed() || m_fd < 0) return false;
  if (size <= 0) return true;
  // An injected limit is a disk with that much room left.
  const std::int64_t budget = write_budget.load();
  if (budget >= 0 && budget < size) {
    fail(write_error.load());
    return false;
  }
  // The file's length stays that of the bytes written, so that Commit's
  // check of the length still finds a write that went missing.
  int error = 0;
  while (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(m_position), static_cast<off_t>(size)) != 0) {
    if (errno == EINTR) continue;
    error = errno;
    break;
  }
  if (error == 0 || error == EOPNOTSUPP || error == ENOSYS) return true;
  fail(error);
  return false;
}

bool TAtomicFile::write_cached(std::int64_t position, const char* bytes, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    if (Failed()) return false;
    const std::size_t wanted = std::min(size - written, Write_Call_Bytes);
    const std::size_t allowed = allowed_bytes(wanted);
    const std::int64_t at = position + static_cast<std::int64_t>(written);
    ssize_t n = 0;
    if (allowed > 0) {
      n = ::pwrite(m_fd, bytes + written, allowed, static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fail(errno);
        return false;
      }
    }
    if (n == 0 && allowed < wanted) {
      fail(write_error.load());
      return false;
    }
    if (n == 0) {
      fail(EIO);
      return false;
    }
    note_written(at, at + n, true);
    written += static_cast<std::size_t>(n);
  }
  return true;
}

void TAtomicFile::note_written(std::int64_t from, std::int64_t to, bool cached) {
  const std::lock_guard<std::mutex> guard(m_written_lock);
  m_extent = std::max(m_extent, to);
  if (!cached) return;
  if (m_unflushed_to <= m_unflushed_from) {
    m_unflushed_from = from;
    m_unflushed_to = to;
  } else {
    m_unflushed_from = std::min(m_unflushed_from, from);
    m_unflushed_to = std::max(m_unflushed_to, to);
  }
  if (m_unflushed_to - m_unflushed_from < Flush_Ahead_Bytes) return;
  // Advice only: a file system that cannot is flushed by Commit all the same.
  ::sync_file_range(m_fd, m_unflushed_from, m_unflushed_to - m_unflushed_from, SYNC_FILE_RANGE_WRITE);
  m_unflushed_from = m_unflushed_to = 0;
}

std::size_t TAtomicFile::Read(void* data, std::size_t size) {
  if (m_fd < 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(m_fd, static_cast<char*>(data) + done, size - done, static_cast<off_t>(m_position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
    m_position += n;
  }
  return done;
}

bool TAtomicFile::Seek(std::int64_t offset, int whence) {
  std::int64_t base = 0;
  if (whence == SEEK_CUR)
    base = m_position;
  else if (whence == SEEK_END)
    base = std::max(m_extent, Size());
  else if (whence != SEEK_SET)
    return false;
  if (base + offset < 0) return false;
  m_position = base + offset;
  return true;
}

std::int64_t TAtomicFile::Size() const {
  struct stat status {};
  if (m_fd < 0 || ::fstat(m_fd, &status) != 0) return -1;
  return status.st_size;
}

std::string TAtomicFile::Error_Text() const {
  const int error = m_error.load();
  return "Unable to write " + m_target + ": " + reason_text(error != 0 ? error : EIO);
}

void TAtomicFile::Commit(bool flush_to_disk) {
  if (m_done) throw EOsError("Unable to write " + m_target + ": the file was already closed");
  if (m_error == 0 && m_fd >= 0) {
    if (flush_to_disk && ::fsync(m_fd) != 0) fail(errno);
    // Whatever wrote through us, the disk must hold at least every byte we
    // were given: a shorter file means a write went missing.
    const std::int64_t size = Size();
    if (m_error == 0 && size < m_extent) fail(EIO);
  }
  if (m_fd >= 0) {
    if (::close(m_fd) != 0) fail(errno);
    m_fd = -1;
  }
  if (m_error == 0) {
    const int error = put_in_place(m_temporary, m_target, flush_to_disk);
    if (error != 0) fail(error);
  }
  if (m_error != 0) {
    const std::string message = Error_Text();
    Discard();
    throw EOsError(message);
  }
  m_done = true;
  forget_temporary();
}

void TAtomicFile::Discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_done = true;
  forget_temporary();
}

void TAtomicFile::forget_temporary() {
  if (m_temporary.empty() || m_forgotten) return;
  m_forgotten = true;
  run_journal::Temporary_Gone();
}

void Write_File_Atomically(const std::string& target, std::string_view bytes) {
  TAtomicFile file(target);
  file.Write(bytes);
  file.Commit();
}

bool File_Holds(const std::string& file_name, std::string_view bytes) {
  std::ifstream in(file_name, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) != bytes.size()) return false;
  in.seekg(0);
  std::string present(bytes.size(), '\0');
  return static_cast<bool>(in.read(present.data(), static_cast<std::streamsize>(present.size()))) && present == bytes;
}

bool Write_File_If_Changed(const std::string& target, std::string_view bytes) {
  if (File_Holds(target, bytes)) return false;
  Write_File_Atomically(target, bytes);
  return true;
}

TScopedWriteFailure::TScopedWriteFailure(std::uint64_t bytes_allowed, int error) {
  write_error.store(error);
  write_budget.store(static_cast<std::int64_t>(bytes_allowed));
}

TScopedWriteFailure::~TScopedWriteFailure() { write_budget.store(-1); }

}  // namespace platform

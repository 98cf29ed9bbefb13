#include "platform/run_journal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

#include "platform/known_folders.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* Folder_Prefix = "orvane16-";
constexpr const char* Owner_File = ".owner";
constexpr const char* Journal_File = "journal";

// The run's folder, its lock and its journal.
struct TRunState {
  std::mutex lock;
  fs::path base, folder;
  int owner_fd = -1;
  std::vector<int> earlier_owner_fds;
  int journal_fd = -1;
  // Whether the journal's name, and the run folder's, are on disk since
  // the journal was last made.
  bool journal_named_on_disk = false;
  // Temporaries being written and output journals open: while there are
  // none, the journal holds nothing worth reading and is removed.
  long live = 0;
};

TRunState& state() {
  // Never destroyed: saves may run until the very end.
  // A child of a fork is a run of its own: the folder, its lock and the
  // journal stay its parent's.
  static std::atomic<TRunState*> current{new TRunState};
  static std::atomic<pid_t> owner_pid{::getpid()};
  pid_t owner = owner_pid.load();
  const pid_t self = ::getpid();
  if (owner != self && owner_pid.compare_exchange_strong(owner, self)) current.store(new TRunState);
  return *current.load();
}

// Under the state's lock.
const fs::path& run_folder(TRunState& run) {
  const fs::path base = Temp_Folder();
  std::error_code ec;
  if (run.base == base && !run.folder.empty() && fs::is_directory(run.folder, ec)) return run.folder;
  std::string pattern = (base / (std::string(Folder_Prefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    run.folder.clear();
    return run.folder;
  }
  // A folder made before TMPDIR changed may still hold this run's files:
  // its lock stays held too.
  if (run.owner_fd >= 0) run.earlier_owner_fds.push_back(run.owner_fd);
  // Held for the life of the run: a run that finds the lock free knows that
  // the folder's run has ended, whatever process now has its number.
  run.owner_fd = ::open((fs::path(pattern) / Owner_File).c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (run.owner_fd >= 0) ::flock(run.owner_fd, LOCK_EX);
  run.base = base;
  run.folder = pattern;
  // A process that ends without the program's own clean-up (a test, a
  // helper) still takes its empty folder along.
  static const bool released_at_exit = std::atexit([] { Release_Run_Temp_Folder(); }) == 0;
  (void)released_at_exit;
  return run.folder;
}

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
  }
  return out;
}

// One record, written in one call so that a killed run leaves at most its
// last line unfinished (the reader skips a line without its line end).
// A `durable` record is on disk, with the journal's name and the run
// folder's, before the call returns: the step it announces (a kept copy
// made, kept copies removed) may then happen, and a power cut after it
// still finds the record. The other records cost a power cut no more than
// a leftover temporary, and a save does not wait for them.
void write_record(const std::string& record, bool durable = false) {
  TRunState& run = state();
  const std::lock_guard<std::mutex> guard(run.lock);
  if (run.journal_fd < 0) {
    const fs::path& folder = run_folder(run);
    if (folder.empty()) return;
    run.journal_fd =
        ::open((folder / Journal_File).c_str(), O_CREAT | O_WRONLY | O_APPEND | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (run.journal_fd < 0) return;
    run.journal_named_on_disk = false;
  }
  const std::string line = record + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(run.journal_fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
  if (!durable) return;
  while (::fdatasync(run.journal_fd) != 0 && errno == EINTR) {
  }
  if (!run.journal_named_on_disk) {
    run.journal_named_on_disk = Flush_Folder_To_Disk(run.folder.string()) == 0 &&
                                Flush_Folder_To_Disk(run.folder.parent_path().string()) == 0;
  }
}

void add_live(long change) {
  TRunState& run = state();
  const std::lock_guard<std::mutex> guard(run.lock);
  run.live += change;
  if (run.live > 0 || run.journal_fd < 0) return;
  run.live = 0;
  ::close(run.journal_fd);
  run.journal_fd = -1;
  if (!run.folder.empty()) ::unlink((run.folder / Journal_File).c_str());
}

std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(unescaped(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::string named(const std::string& name) { return "\"" + name + "\""; }

std::uintmax_t bytes_under(const fs::path& path) {
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(path, ec))) return fs::file_size(path, ec);
  std::uintmax_t total = 0;
  for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

std::string size_text(std::uintmax_t bytes) { return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes"); }

// Puts right what the journal of an ended run records.
// What lies in the ended run's own folder goes with the folder and is not
// named on its own.
void finish_journal(const std::string& text, const std::string& who, const fs::path& run_folder,
                    std::vector<std::string>& all_report) {
  std::vector<std::string> report;
  const std::string inside = run_folder.string() + "/";
  struct TCommit {
    long journal;
    std::string target, kept;
    unsigned long long device, inode;
  };
  std::vector<TCommit> commits;
  std::vector<std::string> temporaries, planned;
  std::map<long, long> outer_of;
  std::map<long, char> ended;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // an unfinished last line
    const std::vector<std::string> fields = fields_of(std::string_view(text).substr(start, end - start));
    start = end + 1;
    const std::string& kind = fields[0];
    try {
      if (kind == "T" && fields.size() == 2) {
        temporaries.push_back(fields[1]);
      } else if (kind == "P" && fields.size() == 2) {
        planned.push_back(fields[1]);
      } else if (kind == "C" && fields.size() == 6) {
        commits.push_back({std::stol(fields[1]), fields[2], fields[3], std::stoull(fields[4]), std::stoull(fields[5])});
      } else if (kind == "M" && fields.size() == 3) {
        outer_of[std::stol(fields[1])] = std::stol(fields[2]);
      } else if ((kind == "K" || kind == "R") && fields.size() == 2) {
        ended[std::stol(fields[1])] = kind[0];
      }
    } catch (const std::exception&) {
      // A damaged record is passed over; the others still count.
    }
  }
  // How the outermost journal that a commit ended up in was closed: 'K',
  // 'R', or 0 when the run ended before it was.
  auto outcome = [&](long journal) {
    for (std::size_t steps = 0; steps <= outer_of.size(); ++steps) {
      if (const auto found = ended.find(journal); found != ended.end()) return found->second;
      const auto outer = outer_of.find(journal);
      if (outer == outer_of.end()) return '\0';
      journal = outer->second;
    }
    return '\0';
  };
  // The last commit first, as the run itself takes its commits back: a
  // target replaced twice gets the file it had before the first.
  for (auto commit = commits.rbegin(); commit != commits.rend(); ++commit) {
    const char how = outcome(commit->journal);
    if (how == 'R') continue;
    struct stat status {};
    const bool committed = ::stat(commit->target.c_str(), &status) == 0 &&
                           static_cast<unsigned long long>(status.st_dev) == commit->device &&
                           static_cast<unsigned long long>(status.st_ino) == commit->inode;
    struct stat kept_status {};
    const bool kept = !commit->kept.empty() && ::lstat(commit->kept.c_str(), &kept_status) == 0;
    if (how == 'K' || !committed) {
      // The command finished, or its file never took the target's place (or
      // another save has replaced it since): the second name is not needed.
      if (kept && ::unlink(commit->kept.c_str()) == 0)
        report.push_back("Removed " + named(commit->kept) + ", a copy of " + named(commit->target) + " kept by " +
                         who + " (" + size_text(static_cast<std::uintmax_t>(kept_status.st_size)) + ").");
      continue;
    }
    if (commit->kept.empty()) {
      if (::unlink(commit->target.c_str()) == 0)
        report.push_back("Removed " + named(commit->target) + ", a new file of a command that " + who +
                         " did not finish.");
    } else if (!kept) {
      report.push_back("Could not put back " + named(commit->target) + " as it was before a command that " + who +
                       " did not finish: its kept copy " + named(commit->kept) + " is gone.");
    } else if (::rename(commit->kept.c_str(), commit->target.c_str()) == 0) {
      report.push_back("Put back " + named(commit->target) + " as it was before a command that " + who +
                       " did not finish.");
    } else {
      const std::string reason = std::generic_category().message(errno);
      report.push_back("Could not put back " + named(commit->target) + " from its kept copy " +
                       named(commit->kept) + ": " + reason + ".");
    }
  }
  // A planned temporary that the run was killed before naming: the files
  // of its folder made from the same pattern (its six last characters any).
  for (const std::string& pattern : planned) {
    const std::filesystem::path path(pattern);
    const std::string name = path.filename().string();
    if (name.size() < 6) continue;
    const std::string prefix = name.substr(0, name.size() - 6);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path.parent_path(), ec), last; !ec && it != last; it.increment(ec)) {
      const std::string found = it->path().filename().string();
      if (found.size() == name.size() && found.compare(0, prefix.size(), prefix) == 0 &&
          std::find(temporaries.begin(), temporaries.end(), it->path().string()) == temporaries.end())
        temporaries.push_back(it->path().string());
    }
  }
  for (const std::string& temporary : temporaries) {
    struct stat status {};
    if (::lstat(temporary.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (::unlink(temporary.c_str()) == 0)
      report.push_back("Removed " + named(temporary) + ", an unfinished save of " + who + " (" +
                       size_text(static_cast<std::uintmax_t>(status.st_size)) + ").");
  }
  for (const std::string& line : report) {
    const std::size_t name = line.find('"');
    if (name == std::string::npos || line.compare(name + 1, inside.size(), inside) != 0) all_report.push_back(line);
  }
}

// The process number in "orvane16-<pid>-XXXXXX", else 0.
pid_t folder_pid(const std::string& name) {
  const std::string prefix = Folder_Prefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::size_t dash = name.find('-', prefix.size());
  if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) return 0;
  pid_t pid = 0;
  for (std::size_t i = prefix.size(); i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

fs::path Run_Temp_Folder() {
  TRunState& run = state();
  const std::lock_guard<std::mutex> guard(run.lock);
  return run_folder(run);
}

void Release_Run_Temp_Folder() {
  TRunState& run = state();
  const std::lock_guard<std::mutex> guard(run.lock);
  if (run.folder.empty()) return;
  // A file someone still wants keeps the folder, and with it the lock that
  // tells other runs that this one lives.
  std::error_code ec;
  for (fs::directory_iterator it(run.folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != Owner_File && name != Journal_File) return;
  }
  if (run.journal_fd >= 0) ::close(run.journal_fd);
  run.journal_fd = -1;
  ::unlink((run.folder / Journal_File).c_str());
  ::unlink((run.folder / Owner_File).c_str());
  if (run.owner_fd >= 0) ::close(run.owner_fd);
  run.owner_fd = -1;
  ::rmdir(run.folder.c_str());
  run.folder.clear();
  run.base.clear();
}

std::vector<std::string> Finish_Ended_Runs() {
  std::vector<std::string> report;
  fs::path own;
  {
    TRunState& run = state();
    const std::lock_guard<std::mutex> guard(run.lock);
    own = run.folder;
  }
  std::error_code ec;
  std::vector<fs::path> folders;
  for (fs::directory_iterator it(Temp_Folder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(Folder_Prefix, 0) != 0 || it->path() == own) continue;
    folders.push_back(it->path());
  }
  for (const fs::path& folder : folders) {
    const pid_t pid = folder_pid(folder.filename().string());
    // Folders of the older kind name no process: nothing tells whether
    // their run still lives.
    if (pid <= 0 || pid == ::getpid()) continue;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) continue;
    const int owner = ::open((folder / Owner_File).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (owner >= 0) {
      if (::flock(owner, LOCK_EX | LOCK_NB) != 0) {
        ::close(owner);  // the run lives, or another run is finishing it
        continue;
      }
      // A free lock on a lock file of a few moments may be one whose run
      // has made it and not yet taken it; its process then still lives.
      struct stat owner_status {};
      const bool old = ::fstat(owner, &owner_status) == 0 &&
                       std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(owner_status.st_mtime) >
                           std::chrono::minutes(1);
      if (!old && !process_gone(pid)) {
        ::close(owner);
        continue;
      }
    } else if (!process_gone(pid)) {
      continue;
    }
    const std::string who = "process " + std::to_string(pid);
    std::string journal;
    {
      const int fd = ::open((folder / Journal_File).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd >= 0) {
        char buffer[65536];
        for (;;) {
          const ssize_t n = ::read(fd, buffer, sizeof buffer);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) break;
          journal.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
      }
    }
    finish_journal(journal, who, folder, report);
    ::unlink((folder / Journal_File).c_str());
    ::unlink((folder / Owner_File).c_str());
    const std::uintmax_t bytes = bytes_under(folder);
    fs::remove_all(folder, ec);
    if (!ec)
      report.push_back("Removed the temporary folder " + named(folder.string()) + " of " + who +
                       ", which has ended (" + size_text(bytes) + ").");
    if (owner >= 0) ::close(owner);
  }
  return report;
}

int Flush_Folder_To_Disk(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fsync(fd) == 0 ? 0 : errno;
  // A file system that cannot flush a folder (some network ones) has
  // nothing to lose by it.
  if (error == EINVAL || error == EROFS) error = 0;
  ::close(fd);
  return error;
}

void Flush_Folder_Of(const std::string& file) {
  const fs::path path(file);
  (void)Flush_Folder_To_Disk(path.has_parent_path() ? path.parent_path().string() : std::string("."));
}

namespace run_journal {

void Temporary_Planned(const std::string& pattern) {
  add_live(1);
  write_record("P\t" + escaped(pattern));
}

void Temporary_Made(const std::string& temporary) { write_record("T\t" + escaped(temporary)); }

void Temporary_Gone() { add_live(-1); }

void Journal_Opened() { add_live(1); }

void Journal_Closed() { add_live(-1); }

// A kept copy is the only copy of the file it replaces until the command
// ends: its record is on disk before the copy is made. A new target needs
// no such care (a power cut leaves a new file, never loses an old one).
void Commit_Begins(long journal, const std::string& target, const std::string& kept, unsigned long long device,
                   unsigned long long inode) {
  write_record("C\t" + std::to_string(journal) + "\t" + escaped(target) + "\t" + escaped(kept) + "\t" +
                   std::to_string(device) + "\t" + std::to_string(inode),
               !kept.empty());
}

// A finished command's kept copies are removed after these records: lost
// to a power cut, they would have the next run put the old files back over
// the finished command's outputs.
void Merged(long inner, long outer) {
  write_record("M\t" + std::to_string(inner) + "\t" + std::to_string(outer), true);
}

void Ended(long journal, bool kept) {
  write_record(std::string(kept ? "K" : "R") + "\t" + std::to_string(journal), kept);
}

}  // namespace run_journal

}  // namespace platform

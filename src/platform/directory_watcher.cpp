/*
 * Watches a folder through inotify on one worker thread that turns raw events into batches of
 * changes. Start opens the inotify handle and an eventfd, adds the watches and only then starts
 * the worker; Stop wakes the worker through the eventfd, joins it and closes both handles. In
 * between, the worker sleeps in poll, drains what is there, waits briefly for the second half of a
 * rename and calls the handler. The caller touches the watch table only while no worker runs, so
 * the table has no lock.
 */
#include "platform/directory_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/errors/ov_error.h"

namespace platform {

namespace {

constexpr std::uint32_t Name_Events = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// How long a rename's old name waits for its new name when the two arrive in
// separate reads; a name moved out of the folder never gets one.
constexpr int Rename_Pair_Wait_Milliseconds = 20;

std::string system_message(int error) { return std::system_category().message(error); }

}  // namespace

struct TDirectoryWatcher::TState {
  int inotify = -1;
  int wake = -1;
  std::thread worker;
  std::atomic<bool> running{false};
  std::uint32_t kinds = 0;
  std::uint32_t mask = 0;
  bool subtree = false;
  TBatchHandler handler;
  std::map<int, std::string> prefixes;  // watch descriptor -> relative folder ("" or "sub/")
  std::string root;

  void close_handles() {
    if (inotify >= 0) ::close(inotify);
    if (wake >= 0) ::close(wake);
    inotify = wake = -1;
    prefixes.clear();
  }

  // Adds a watch on one folder; with subtree, on every folder under it too.
  // Only the top folder's failure is an error: a subfolder that vanished or
  // cannot be read is simply not watched.
  void add_watch(const std::string& relative, bool top) {
    // Drops the trailing slash of the relative name: root "/data" and "sub/" give "/data/sub".
    const std::string path = relative.empty() ? root : root + "/" + relative.substr(0, relative.size() - 1);
    const int descriptor = ::inotify_add_watch(inotify, path.c_str(), mask | IN_ONLYDIR);
    if (descriptor < 0) {
      if (top) throw EOsError(system_message(errno));
      return;
    }
    // inotify returns the same descriptor for a folder it already watches, so a second add
    // overwrites the entry instead of doubling it.
    prefixes[descriptor] = relative;
    if (!subtree) return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
      if (it->is_directory(error) && !it->is_symlink(error))
        add_watch(relative + it->path().filename().string() + "/", false);
  }

  // The name events in the mask arrive for files and folders alike, so the kinds asked for are
  // told apart here by IN_ISDIR.
  bool wanted(const inotify_event& event) const {
    const bool folder = (event.mask & IN_ISDIR) != 0;
    if (event.mask & Name_Events) return folder ? (kinds & wkFolderName) != 0 : (kinds & wkFileName) != 0;
    return true;
  }

  struct TPending {
    // An index, not a pointer, because the batch may move its elements while it grows.
    std::size_t index;
    std::uint32_t cookie;
  };

  // Turns the events in buffer into changes; a rename's old name keeps its
  // place in the batch until its new name arrives.
  void translate(const char* buffer, ssize_t length, std::vector<TDirectoryChange>& batch,
                 std::vector<TPending>& pending) {
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // Events vary in length: len counts the name with its padding of null bytes, so the next
      // event starts right after it.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // The kernel sends this when a watch has ended, for instance because its folder was deleted;
      // the descriptor then means nothing any more.
      if (event->mask & IN_IGNORED) {
        prefixes.erase(event->wd);
        continue;
      }
      const auto prefix = prefixes.find(event->wd);
      // An event without a name concerns the watched folder itself, not an entry in it, and is not
      // reported.
      if (prefix == prefixes.end() || event->len == 0 || !wanted(*event)) continue;
      const std::string name = prefix->second + event->name;
      if ((event->mask & IN_CREATE) && (event->mask & IN_ISDIR) && subtree) add_watch(name + "/", false);
      if (event->mask & IN_CREATE) {
        batch.push_back({TChangeAction::Added, name, {}});
      } else if (event->mask & IN_DELETE) {
        batch.push_back({TChangeAction::Removed, name, {}});
      } else if (event->mask & IN_MOVED_FROM) {
        pending.push_back({batch.size(), event->cookie});
        batch.push_back({TChangeAction::Removed, name, {}});
      } else if (event->mask & IN_MOVED_TO) {
        bool paired = false;
        // Both halves of a rename carry the same cookie. If a.txt left with cookie 7 as batch
        // entry 0, the arrival of b.txt with cookie 7 turns entry 0 from Removed into Renamed,
        // with Old_Name a.txt and Name b.txt.
        for (auto it = pending.begin(); it != pending.end(); ++it) {
          if (it->cookie != event->cookie) continue;
          TDirectoryChange& change = batch[it->index];
          change.Action = TChangeAction::Renamed;
          change.Old_Name = change.Name;
          change.Name = name;
          pending.erase(it);
          paired = true;
          break;
        }
        // Without a waiting old name the entry came from outside the watched folders, so it counts
        // as new.
        if (!paired) batch.push_back({TChangeAction::Added, name, {}});
      } else if (event->mask & (IN_MODIFY | IN_ATTRIB | IN_ACCESS)) {
        batch.push_back({TChangeAction::Modified, name, {}});
      }
    }
  }

  // Reads everything inotify has now; false when nothing was there.
  bool read_available(std::vector<TDirectoryChange>& batch, std::vector<TPending>& pending) {
    // Holds at least 16 events with names of the greatest length; the alignment lets translate
    // read the event headers in place.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool any = false;
    for (;;) {
      const ssize_t length = ::read(inotify, buffer, sizeof buffer);
      // The handle is non-blocking, so an empty queue ends the loop with -1 instead of stalling
      // the worker.
      if (length <= 0) return any;
      any = true;
      translate(buffer, length, batch, pending);
    }
  }

  void run() {
    pollfd handles[2] = {{wake, POLLIN, 0}, {inotify, POLLIN, 0}};
    while (running) {
      handles[0].revents = handles[1].revents = 0;
      if (::poll(handles, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // Checked before the inotify handle: once Stop has written to the eventfd, changes still
      // queued are not read.
      if (handles[0].revents) return;
      if (!(handles[1].revents & POLLIN)) continue;
      std::vector<TDirectoryChange> batch;
      std::vector<TPending> pending;
      read_available(batch, pending);
      // A rename whose new name has not come yet may still be on its way.
      while (!pending.empty()) {
        pollfd more{inotify, POLLIN, 0};
        // Each successful read starts a new wait of 20 ms while an old name is still unpaired.
        // After a quiet wait that name stays in the batch as Removed.
        if (::poll(&more, 1, Rename_Pair_Wait_Milliseconds) <= 0 || !read_available(batch, pending)) break;
      }
      if (!batch.empty() && running && handler) handler(batch);
    }
  }
};

TDirectoryWatcher::TDirectoryWatcher() : m_state(std::make_unique<TState>()) {}

TDirectoryWatcher::~TDirectoryWatcher() { Stop(); }

std::uint32_t TDirectoryWatcher::Event_Mask(std::uint32_t kinds) {
  std::uint32_t mask = 0;
  // Several kinds share one event: wkSize and wkLastWrite, alone or together, both give IN_MODIFY.
  if (kinds & (wkFileName | wkFolderName)) mask |= Name_Events;
  if (kinds & (wkAttributes | wkSecurity)) mask |= IN_ATTRIB;
  if (kinds & (wkSize | wkLastWrite)) mask |= IN_MODIFY;
  if (kinds & wkLastAccess) mask |= IN_ACCESS;
  return mask;
}

void TDirectoryWatcher::Start(const std::string& folder, std::uint32_t kinds, bool subtree, TBatchHandler handler) {
  Stop();
  TState& state = *m_state;
  state.kinds = kinds;
  state.mask = Event_Mask(kinds);
  state.subtree = subtree;
  state.handler = std::move(handler);
  state.root = folder;
  while (state.root.size() > 1 && state.root.back() == '/') state.root.pop_back();
  state.inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (state.inotify < 0) throw EOsError(system_message(errno));
  state.wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (state.wake < 0) {
    // Closing the handles may change errno, so the reason is saved first.
    const int error = errno;
    state.close_handles();
    throw EOsError(system_message(error));
  }
  try {
    state.add_watch("", true);
  } catch (...) {
    state.close_handles();
    throw;
  }
  // Set before the thread exists, as a worker that found it false would return at once.
  state.running = true;
  state.worker = std::thread([&state] { state.run(); });
}

// Must be called from a thread other than the worker, so not from the handler: a thread cannot
// join itself.
void TDirectoryWatcher::Stop() {
  TState& state = *m_state;
  if (!state.worker.joinable()) return;
  state.running = false;
  const std::uint64_t one = 1;
  // The worker polls without a time limit, so clearing the flag alone would not wake it; this
  // write makes the eventfd readable.
  [[maybe_unused]] const ssize_t written = ::write(state.wake, &one, sizeof one);
  // The handles are closed only after the join, since the worker may still be polling or reading
  // them.
  state.worker.join();
  state.close_handles();
}

bool TDirectoryWatcher::Running() const { return m_state->worker.joinable(); }

}  // namespace platform

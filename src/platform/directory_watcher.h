#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Change notifications of one folder through inotify, read on a worker
// thread. The worker hands each batch of changes to a callback; the callback
// runs on the worker thread, so a caller with windows forwards the batch to
// its own thread. Names are relative to the watched folder ("sub/file.txt"
// for a change inside a watched subfolder).
namespace platform {

// What may be watched; a set of them is a bit mask of these values.
enum TWatchKind : std::uint32_t {
  wkFileName = 1u << 0,    // files created, deleted or renamed
  wkFolderName = 1u << 1,  // folders created, deleted or renamed
  wkAttributes = 1u << 2,  // permission or owner changes
  wkSize = 1u << 3,        // content written
  wkLastWrite = 1u << 4,   // content written
  wkLastAccess = 1u << 5,  // content read
  wkCreation = 1u << 6,    // no separate event on Linux: covered by the name events
  wkSecurity = 1u << 7,    // permission or owner changes
};

enum class TChangeAction : int { Added = 1, Removed = 2, Modified = 3, Renamed = 5 };

struct TDirectoryChange {
  TChangeAction Action = TChangeAction::Added;
  std::string Name;     // the new name for a rename
  std::string Old_Name;  // renames only
};

class TDirectoryWatcher {
 public:
  using TBatchHandler = std::function<void(const std::vector<TDirectoryChange>& batch)>;

  TDirectoryWatcher();
  ~TDirectoryWatcher();  // stops a running watch
  TDirectoryWatcher(const TDirectoryWatcher&) = delete;
  TDirectoryWatcher& operator=(const TDirectoryWatcher&) = delete;

  // The inotify event mask that a set of watch kinds needs; 0 when the set
  // selects nothing that Linux can report.
  static std::uint32_t Event_Mask(std::uint32_t kinds);

  // Starts watching the folder (and, with subtree, its subfolders, also those
  // made later). Raises EOsError with the system's message when
  // the folder cannot be watched; nothing runs then. Starting a running
  // watcher stops it first.
  void Start(const std::string& folder, std::uint32_t kinds, bool subtree, TBatchHandler handler);
  // Ends the worker and waits for it; no batch is handed over afterwards.
  // Nothing when not running.
  void Stop();
  bool Running() const;

 private:
  struct TState;
  std::unique_ptr<TState> m_state;
};

}  // namespace platform

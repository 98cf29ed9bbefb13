#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/errors/ov_error.h"

namespace platform {
class TDirectoryWatcher;
}

// Monitoring could not start (the folder cannot be watched).
class EDirMonError : public EOvError {
 public:
  using EOvError::EOvError;
};

// The kinds of change a monitor watches; TWatchFilters is a set (bit mask).
enum TWatchFilter : int {
  nfFILE_NAME = 0,
  nfDIR_NAME,
  nfATTRIBUTES,
  nfSIZE,
  nfLAST_WRITE,
  nfLAST_ACCESS,
  nfCREATION,
  nfSECURITY,
};
using TWatchFilters = std::uint32_t;
constexpr TWatchFilters Watch_Filter(TWatchFilter filter) { return 1u << filter; }

// Watches one folder and reports created, deleted, modified and renamed
// files, by names relative to the folder, on the thread that owns the
// monitor (the user-interface thread). A worker thread reads the system's
// notifications and posts each batch; a batch that arrives after the
// monitor was stopped, or its path changed, is dropped.
class TDirMon : public QObject {
  Q_OBJECT

 public:
  using TNameEvent = std::function<void(TDirMon* Sender, const std::string& file_name)>;
  using TRenameEvent =
      std::function<void(TDirMon* Sender, const std::string& fromFileName, const std::string& toFileName)>;

  explicit TDirMon(QObject* owner = nullptr);
  ~TDirMon() override;

  bool Active() const { return FActive; }
  // True starts monitoring (EDirMonError when the folder cannot be watched;
  // nothing happens for an empty filter set), false stops it.
  void Set_Active(bool value);
  // With a trailing "/".
  const std::string& Path() const { return FPath; }
  // An existing folder becomes the path; a missing one keeps the previous
  // path. An active monitor restarts either way.
  void Set_Path(const std::string& value);
  bool WatchSubtree() const { return FWatchSubTree; }
  void Set_WatchSubtree(bool value) { FWatchSubTree = value; }
  TWatchFilters WatchFilters() const { return FWatchFilters; }
  void Set_WatchFilters(TWatchFilters value) { FWatchFilters = value; }

  TNameEvent OnCreated;
  TNameEvent OnDeleted;
  TNameEvent OnModified;
  TRenameEvent OnRenamed;

 private:
  void Start();
  void Stop();

  std::unique_ptr<platform::TDirectoryWatcher> FWatcher;
  TWatchFilters FWatchFilters;
  std::string FPath;
  bool FActive = false;
  bool FWatchSubTree = false;
  // Counts starts, so that batches posted by an earlier run are dropped.
  std::uint64_t FRun = 0;
};

/*
 * Turns a folder watcher's notifications into the four change events of the monitor. Start hands
 * the watcher a callback that runs on its worker thread and only queues each batch; the handlers
 * run later, in the monitor's own thread. Path, filters and subtree flag are read in Start, so a
 * changed filter or subtree flag waits for the next start.
 */
#include "shell/dir_mon.h"

#include <QMetaObject>
#include <QPointer>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/directory_watcher.h"

namespace {

std::uint32_t watch_kinds(TWatchFilters filters) {
  // Indexed by TWatchFilter, so the order must match that enum: nfSIZE is 3 and picks wkSize.
  static constexpr std::uint32_t kinds[] = {platform::wkFileName, platform::wkFolderName, platform::wkAttributes,
                                            platform::wkSize,     platform::wkLastWrite,   platform::wkLastAccess,
                                            platform::wkCreation, platform::wkSecurity};
  std::uint32_t result = 0;
  for (int filter = nfFILE_NAME; filter <= nfSECURITY; ++filter)
    if (filters & Watch_Filter(static_cast<TWatchFilter>(filter))) result |= kinds[filter];
  return result;
}

}  // namespace

TDirMon::TDirMon(QObject* owner)
    : QObject(owner),
      FWatcher(std::make_unique<platform::TDirectoryWatcher>()),
      FWatchFilters(Watch_Filter(nfFILE_NAME) | Watch_Filter(nfDIR_NAME) | Watch_Filter(nfLAST_WRITE) |
                    Watch_Filter(nfCREATION)) {}

TDirMon::~TDirMon() { Stop(); }

void TDirMon::Set_Active(bool value) {
  if (value == FActive) return;
  if (value)
    Start();
  else
    Stop();
}

void TDirMon::Set_Path(const std::string& value) {
  std::error_code error;
  if (!value.empty() && std::filesystem::is_directory(value, error)) {
    FPath = value;
    if (FPath.back() != '/') FPath += '/';
  }
  // The restart makes a running watcher take up FPath, which it was given only at its start.
  if (FActive) {
    Stop();
    Start();
  }
}

void TDirMon::Start() {
  if (FActive) return;
  const std::uint32_t kinds = watch_kinds(FWatchFilters);
  // Returns without an exception and leaves FActive false, so a caller learns of it only through
  // Active().
  if (platform::TDirectoryWatcher::Event_Mask(kinds) == 0) return;
  // Each batch carries the number of its run. A batch queued in run 1 is dropped after a restart,
  // because Stop raises FRun to 2 and Start to 3.
  const std::uint64_t run = ++FRun;
  TDirMon* monitor = this;
  try {
    // The worker runs this; the monitor stops (joins) the worker before it
    // goes, and a queued call whose context object is gone is dropped.
    FWatcher->Start(FPath, kinds, FWatchSubTree, [monitor, run](const std::vector<platform::TDirectoryChange>& batch) {
      QMetaObject::invokeMethod(
          monitor,
          [monitor, run, batch] {
            // A handler may stop or free the monitor halfway through a batch.
            QPointer<TDirMon> self(monitor);
            for (const platform::TDirectoryChange& change : batch) {
              // Tested before every change, since the handler of the previous one may have ended
              // this run.
              if (!self || !self->FActive || self->FRun != run) return;
              switch (change.Action) {
                case platform::TChangeAction::Added:
                  if (self->OnCreated) self->OnCreated(self, change.Name);
                  break;
                case platform::TChangeAction::Removed:
                  if (self->OnDeleted) self->OnDeleted(self, change.Name);
                  break;
                case platform::TChangeAction::Modified:
                  if (self->OnModified) self->OnModified(self, change.Name);
                  break;
                case platform::TChangeAction::Renamed:
                  if (self->OnRenamed) self->OnRenamed(self, change.Old_Name, change.Name);
                  break;
              }
            }
          },
          Qt::QueuedConnection);
    });
  } catch (const std::exception& failure) {
    throw EDirMonError(failure.what());
  }
  FActive = true;
}

void TDirMon::Stop() {
  if (!FActive) return;
  // The worker is joined first, so no batch of this run can be queued once FRun has moved on.
  FWatcher->Stop();
  ++FRun;
  FActive = false;
}

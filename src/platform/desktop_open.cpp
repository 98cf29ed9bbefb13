/*
 * Starts xdg-open and waits a limited time for its exit code; a process still running then goes to
 * Reap_In_Background and the status stays empty.
 */
#include "platform/desktop_open.h"

#include "platform/process.h"

namespace platform {

TOpenResult Open_With_Default_Application(const std::string& item, std::chrono::milliseconds wait) {
  TOpenResult result;
  const TSpawnResult started = Start_Process({"xdg-open", item});
  if (started.error != 0) {
    result.start_error = started.error;
    return result;
  }
  result.exit_status = Wait_Process_For(started.pid, wait);
  if (!result.exit_status) Reap_In_Background(started.pid);
  return result;
}

}  // namespace platform

#pragma once

#include <chrono>
#include <optional>
#include <string>

// Opening a document or an address with the application the desktop chooses,
// through xdg-open with the item as its only argument.
namespace platform {

struct TOpenResult {
  int start_error = 0;             // errno when xdg-open itself could not start
  std::optional<int> exit_status;  // xdg-open's exit code; empty while it still runs
};

// xdg-open returns at once on the usual desktops; on a bare system it may run
// the application in the foreground, so its answer is awaited only for the
// given time, after which the opening counts as started.
TOpenResult Open_With_Default_Application(const std::string& item,
                                          std::chrono::milliseconds wait = std::chrono::milliseconds(3000));

}  // namespace platform

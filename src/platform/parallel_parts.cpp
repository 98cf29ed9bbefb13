/*
 * Starts a thread for each part but the last and runs on the caller whatever got no thread before
 * joining, so part must bear being called from several threads at once.
 */
#include "platform/parallel_parts.h"

#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void Run_Parts(std::int32_t parts, const std::function<void(std::int32_t)>& part) {
  std::vector<std::thread> threads;
  std::vector<std::int32_t> inline_parts;
  for (std::int32_t k = 0; k + 1 < parts; ++k) {
    try {
      threads.emplace_back(part, k);
    } catch (const std::system_error&) {
      inline_parts.push_back(k);
    }
  }
  for (const std::int32_t k : inline_parts) part(k);
  if (parts > 0) part(parts - 1);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace platform

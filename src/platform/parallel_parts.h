#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// Runs part(0) .. part(parts - 1), each on a thread of its own but the last
// on the calling thread, and returns when all are done. A thread the system
// cannot start leaves its part to the calling thread: the result does not
// depend on where a part runs. For short set-up work that a few threads
// share; long loops belong on the thread pool.
void Run_Parts(std::int32_t parts, const std::function<void(std::int32_t)>& part);

// The half-open range of part k when `count` items are split into `parts`.
inline std::pair<std::size_t, std::size_t> Part_Range(std::size_t count, std::int32_t parts, std::int32_t k) {
  const auto p = static_cast<std::size_t>(parts), i = static_cast<std::size_t>(k);
  return {count * i / p, count * (i + 1) / p};
}

}  // namespace platform

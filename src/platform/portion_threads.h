#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
// Runs run(context) on the calling thread and on up to `helpers` threads of
// the program's pool that are free or come free meanwhile; returns once it
// has returned on every thread that began it. run must not raise.
void Run_With_Pool_Helpers(std::size_t helpers, void (*run)(const void* context), const void* context);
}  // namespace detail

// Runs work(k) for k = 0 .. count - 1 on up to `threads` threads, the
// calling thread among them, each taking the next k not yet taken, and
// returns once all are done. The other threads are the program's kept pool
// threads, those free or coming free meanwhile; when none is (the call is
// made from inside a pool task, say), the calling thread does all the
// portions. The first error a portion raises is raised
// here once every thread has stopped; the portions not yet taken are then
// skipped.
template <typename Work>
void Run_Portions_On_Threads(std::int32_t threads, std::size_t count, Work&& work) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto run = [&] {
    try {
      for (std::size_t k = next++; k < count; k = next++) work(k);
    } catch (...) {
      next = count;
      const std::lock_guard<std::mutex> hold(failure_lock);
      if (!failure) failure = std::current_exception();
    }
  };
  const std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count);
  if (helpers > 1) {
    using TRun = std::remove_cvref_t<decltype(run)>;
    detail::Run_With_Pool_Helpers(
        helpers - 1, [](const void* context) { (*static_cast<const TRun*>(context))(); }, &run);
  } else {
    run();
  }
  if (failure) std::rethrow_exception(failure);
}

// The half-open range of part k when `count` items are split into `parts`.
inline std::pair<std::size_t, std::size_t> Part_Range(std::size_t count, std::int32_t parts, std::int32_t k) {
  const auto p = static_cast<std::size_t>(parts), i = static_cast<std::size_t>(k);
  return {count * i / p, count * (i + 1) / p};
}

// Has the system put memory behind `bytes` of fresh room at `data` in
// portions on up to `threads` threads (see Populate_Pages).
void Populate_Pages_On_Threads(void* data, std::size_t bytes, std::int32_t threads);

}  // namespace platform

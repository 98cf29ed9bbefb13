#include "platform/portion_threads.h"

#include <memory>
#include <new>
#include <system_error>

#include "platform/large_buffers.h"
#include "platform/thread_pool.h"

namespace platform {

namespace detail {

void Run_With_Pool_Helpers(std::size_t helpers, void (*run)(const void* context), const void* context) {
  // The calling thread works too, and then takes the helpers' turns that
  // no pool thread has begun: a call from inside a pool task, with every
  // pool thread busy, runs on its own thread instead of waiting for one.
  std::shared_ptr<TThreadPool::TTasks> tasks;
  try {
    tasks = TThreadPool::Default().Start_Tasks(
        helpers, [run, context](std::size_t) { run(context); }, static_cast<unsigned>(helpers));
  } catch (const std::system_error&) {
    // No thread to be had: the calling thread does all the work.
  } catch (const std::bad_alloc&) {
    // As above.
  }
  run(context);
  if (tasks) tasks->Run_Unclaimed_Here();
}

}  // namespace detail

void Populate_Pages_On_Threads(void* data, std::size_t bytes, std::int32_t threads) {
  constexpr std::size_t portion = std::size_t(4) << 20;
  auto* room = static_cast<char*>(data);
  Run_Portions_On_Threads(threads, (bytes + portion - 1) / portion, [&](std::size_t k) {
    Populate_Pages(room + k * portion, std::min(portion, bytes - k * portion));
  });
}

}  // namespace platform

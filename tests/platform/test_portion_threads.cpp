// Work split into portions runs on the program's kept threads: every portion
// once, errors raised on the calling thread, and never a wait for a thread
// that is busy elsewhere, as when a portion itself splits its work.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/portion_threads.h"
#include "platform/thread_pool.h"
#include "support/busy_pool.h"

namespace {

TEST(portion_threads, every_portion_runs_once_on_several_threads_call_after_call) {
  const std::int32_t threads = static_cast<std::int32_t>(platform::TThreadPool::Default().Worker_Count()) + 1;
  std::set<std::thread::id> seen;
  std::mutex mutex;
  for (int call = 0; call < 200; ++call) {
    std::vector<std::atomic<int>> runs(300);
    platform::Run_Portions_On_Threads(threads, runs.size(), [&](std::size_t k) {
      ++runs[k];
      if (call == 0) {
        // Slow enough in the first call for the helpers to take a share.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::lock_guard lock(mutex);
        seen.insert(std::this_thread::get_id());
      }
    });
    for (std::size_t k = 0; k < runs.size(); ++k) ASSERT_EQ(runs[k].load(), 1) << "portion " << k << ", call " << call;
  }
  if (platform::TThreadPool::Default().Worker_Count() > 1) {
    EXPECT_GT(seen.size(), 1u);
  }
}

TEST(portion_threads, an_error_stops_the_portions_and_is_raised_to_the_caller) {
  std::atomic<int> runs{0};
  EXPECT_THROW(platform::Run_Portions_On_Threads(4, 2000,
                                                 [&](std::size_t k) {
                                                   ++runs;
                                                   if (k == 10) throw std::runtime_error("portion failed");
                                                   std::this_thread::sleep_for(std::chrono::microseconds(50));
                                                 }),
               std::runtime_error);
  EXPECT_LT(runs.load(), 2000);
}

TEST(portion_threads, portions_that_split_their_own_work_finish_with_every_pool_thread_busy) {
  platform::TThreadPool& pool = platform::TThreadPool::Default();
  const auto threads = static_cast<std::int32_t>(pool.Worker_Count()) + 1;
  std::atomic<long> inner{0};
  platform::Run_Portions_On_Threads(threads, 64, [&](std::size_t) {
    platform::Run_Portions_On_Threads(threads, 100, [&](std::size_t) { ++inner; });
  });
  EXPECT_EQ(inner.load(), 64 * 100);

  // Every pool thread busy elsewhere: the portions run on the caller alone.
  ov_test::TBusy_Pool busy;
  std::atomic<int> runs{0};
  platform::Run_Portions_On_Threads(threads, 50, [&](std::size_t) { ++runs; });
  EXPECT_EQ(runs.load(), 50);
}

TEST(portion_threads, a_task_list_runs_each_task_at_most_once_and_stops_at_the_first_error) {
  platform::TThreadPool pool(3);
  std::vector<std::atomic<int>> runs(400);
  auto tasks = pool.Start_Tasks(
      runs.size(),
      [&](std::size_t k) {
        ++runs[k];
        if (k == 7) throw std::runtime_error("task 7");
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      },
      2);
  EXPECT_THROW(tasks->Rethrow_Error(), std::runtime_error);
  int ran = 0;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    EXPECT_LE(runs[k].load(), 1) << k;
    ran += runs[k].load();
  }
  EXPECT_EQ(runs[7].load(), 1);
  EXPECT_LT(ran, 400);
  EXPECT_FALSE(tasks->Stalled());
  // Without an error every iteration runs once.
  std::vector<std::atomic<int>> all(1000);
  auto loop = pool.Start_Parallel_For(-500, 499, [&](std::int64_t k) { ++all[static_cast<std::size_t>(k + 500)]; }, 2);
  loop->Rethrow_Error();
  for (std::size_t k = 0; k < all.size(); ++k) ASSERT_EQ(all[k].load(), 1) << k;
}

}  // namespace

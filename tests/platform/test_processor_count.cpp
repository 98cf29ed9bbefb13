// Worker counts follow the processors the process may run on: pinned to one
// or two processors, the count is that, whatever the machine has.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/processor_count.h"
#include "platform/thread_pool.h"

namespace {

// The calling thread's affinity mask, put back when the test ends.
class TAffinity_Restorer {
 public:
  TAffinity_Restorer() {
    CPU_ZERO(&m_saved);
    m_ok = sched_getaffinity(0, sizeof m_saved, &m_saved) == 0;
  }
  ~TAffinity_Restorer() {
    if (m_ok) sched_setaffinity(0, sizeof m_saved, &m_saved);
  }
  bool ok() const { return m_ok; }
  const cpu_set_t& saved() const { return m_saved; }

 private:
  cpu_set_t m_saved;
  bool m_ok = false;
};

TEST(processor_count, follows_the_affinity_mask_and_caps_the_requested_count) {
  TAffinity_Restorer restorer;
  ASSERT_TRUE(restorer.ok());
  std::vector<int> allowed;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &restorer.saved())) allowed.push_back(cpu);
  ASSERT_FALSE(allowed.empty());
  EXPECT_EQ(platform::Usable_Processor_Count(), static_cast<int>(allowed.size()));
  for (std::size_t pinned = 1; pinned <= std::min<std::size_t>(2, allowed.size()); ++pinned) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (std::size_t k = 0; k < pinned; ++k) CPU_SET(allowed[k], &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    const auto n = static_cast<std::int32_t>(pinned);
    EXPECT_EQ(platform::Usable_Processor_Count(), n);
    struct TCase {
      std::int32_t requested, expected;
    };
    // No request (0 or negative) takes every usable processor; a request is
    // kept up to the usable ones.
    for (const TCase& c : {TCase{0, n}, TCase{-3, n}, TCase{1, 1}, TCase{n, n}, TCase{n + 1, n}, TCase{64, n}})
      EXPECT_EQ(platform::Worker_Count_For(c.requested), c.expected) << c.requested << " pinned to " << n;
  }
}

TEST(processor_count, a_pool_loop_runs_on_no_more_workers_than_asked) {
  platform::TThreadPool pool(4);
  for (const unsigned asked : {1u, 2u}) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<int> done(2000, 0);
    pool.Start_Parallel_For(0, 1999,
                            [&](std::int64_t k) {
                              {
                                std::lock_guard lock(mutex);
                                threads.insert(std::this_thread::get_id());
                              }
                              done[static_cast<std::size_t>(k)] = 1;
                            },
                            asked)
        ->Rethrow_Error();
    EXPECT_LE(threads.size(), asked);
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 2000);
  }
}

}  // namespace

#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/thread_pool.h"

namespace ov_test {

// Keeps every thread of the program's pool busy until Release(), as another
// job or the caller's own enclosing task would: work started meanwhile must
// not wait for a pool thread. Returns from its constructor once all are held.
class TBusy_Pool {
 public:
  TBusy_Pool() {
    platform::TThreadPool& pool = platform::TThreadPool::Default();
    m_tasks = pool.Start_Tasks(
        pool.Worker_Count(),
        [this](std::size_t) {
          ++m_holding;
          while (!m_released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        pool.Worker_Count());
    while (m_holding < pool.Worker_Count()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TBusy_Pool() { Release(); }
  TBusy_Pool(const TBusy_Pool&) = delete;
  TBusy_Pool& operator=(const TBusy_Pool&) = delete;

  void Release() {
    m_released = true;
    m_tasks->Rethrow_Error();
  }
  // Lets the held threads go without waiting for them (from any thread).
  void Let_Go() { m_released = true; }

 private:
  std::atomic<unsigned> m_holding{0};
  std::atomic<bool> m_released{false};
  std::shared_ptr<platform::TThreadPool::TTasks> m_tasks;
};

}  // namespace ov_test

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The program's shared pool of worker threads, made on first use with one
// worker per processor the process may run on, and kept to the end of the
// program. Long engine loops
// hand it a parallel loop and wait for the loop to finish.
class TThreadPool {
 public:
  explicit TThreadPool(unsigned worker_count);
  ~TThreadPool();
  TThreadPool(const TThreadPool&) = delete;
  TThreadPool& operator=(const TThreadPool&) = delete;

  // The pool of the program (a worker per usable processor, at least 1).
  static TThreadPool& Default();
  unsigned Worker_Count() const { return static_cast<unsigned>(m_workers.size()); }

  // A loop over first .. last (both included, step 1) started on the pool;
  // the iterations are handed out one at a time, in increasing order, to the
  // workers as they become free. The first error raised by an iteration is
  // kept; the iterations not yet started are then skipped. At most
  // max_workers workers take part (0: all of the pool's), so that a loop
  // runs on as many threads as the user's processor option asks for.
  class TParallelFor {
   public:
    // True once every started iteration has returned.
    bool Finished() const;
    // Waits up to the timeout for the loop to finish; true when it has.
    bool Wait_For(std::chrono::milliseconds timeout);
    void Wait();
    // The error an iteration raised, rethrown after the loop finished.
    void Rethrow_Error();

   private:
    friend class TThreadPool;
    std::function<void(std::int64_t)> m_body;
    std::int64_t m_last = 0;
    std::atomic<std::int64_t> m_next{0};
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_error;
    unsigned m_running_workers = 0;  // guarded by m_mutex
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    void work();
  };
  std::shared_ptr<TParallelFor> Start_Parallel_For(std::int64_t first, std::int64_t last,
                                                   std::function<void(std::int64_t)> body,
                                                   unsigned max_workers = 0);

 private:
  void worker_loop();
  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<std::function<void()>> m_tasks;
  bool m_stopping = false;
};

}  // namespace platform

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
// program. Engine loops and parallel steps hand it their tasks.
class TThreadPool {
 public:
  explicit TThreadPool(unsigned worker_count);
  ~TThreadPool();
  TThreadPool(const TThreadPool&) = delete;
  TThreadPool& operator=(const TThreadPool&) = delete;

  // The pool of the program (a worker per usable processor, at least 1).
  static TThreadPool& Default();
  unsigned Worker_Count() const { return static_cast<unsigned>(m_workers.size()); }

  // Tasks 0 .. count-1, each run at most once, taken in increasing order
  // by up to `workers` of the pool's workers as they come free. The first
  // error a task raises is kept; the tasks not yet taken are then skipped.
  //
  // Short parallel steps run many times in a row (a few milliseconds each)
  // on these kept threads: starting and ending threads for each step costs
  // a good part of the step on a virtual machine, and fresh threads are
  // often put on a busy processor for the first milliseconds. The caller can
  // take the tasks no worker has taken (Take_Part, Run_Unclaimed_Here),
  // which it must do before it waits when the workers may all be busy, as
  // for a call made from inside a pool task: such a caller never waits for
  // a task that no worker has begun.
  class TTasks {
   public:
    // True once every task taken has returned and none is left; waits at
    // most the timeout.
    bool Wait_For(std::chrono::milliseconds timeout);
    // True when no one is running a task and some are not yet taken.
    bool Stalled() const;
    // Runs tasks not yet taken on the calling thread until none is left,
    // without waiting for those taken by others.
    void Take_Part();
    // Take_Part, then waits for the tasks that others took.
    void Run_Unclaimed_Here();
    // Waits for the tasks, taking no part, then raises the error the first
    // failing task raised, if any.
    void Rethrow_Error();

   private:
    friend class TThreadPool;
    bool finished() const { return (m_failed || m_next >= m_count) && m_active == 0; }
    std::function<void(std::size_t)> m_task;
    std::size_t m_count = 0;
    // Tasks are taken with one atomic step each, so that fine-grained loops
    // (a task a point) spend their time in the tasks.
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_active{0};  // threads inside Take_Part's loop
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_error;  // guarded by m_mutex
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
  };
  std::shared_ptr<TTasks> Start_Tasks(std::size_t count, std::function<void(std::size_t)> task, unsigned workers);
  // A loop over first .. last (both included, step 1) as tasks, on at most
  // max_workers workers (0: all of the pool's), so that a loop runs on as
  // many threads as the user's processor option asks for.
  std::shared_ptr<TTasks> Start_Parallel_For(std::int64_t first, std::int64_t last,
                                             std::function<void(std::int64_t)> body, unsigned max_workers = 0);

 private:
  void worker_loop();
  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<std::function<void()>> m_tasks;
  bool m_stopping = false;
};

}  // namespace platform

/*
 * Runs batches of numbered tasks on a fixed set of threads. Starting a batch queues one entry per
 * helping worker, not one per task; each entry runs Take_Part, which claims the next number from
 * the batch's shared counter until none is left or a task has failed. A caller can join through
 * the same loop and then wait on the batch's condition variable. The pool's mutex guards the queue
 * and the stop flag, the batch's own mutex the error and the wake-ups.
 */
#include "platform/thread_pool.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/processor_count.h"

namespace platform {

TThreadPool::TThreadPool(unsigned worker_count) {
  worker_count = std::max(worker_count, 1u);
  m_workers.reserve(worker_count);
  for (unsigned k = 0; k < worker_count; ++k) {
    try {
      m_workers.emplace_back([this] { worker_loop(); });
    } catch (const std::system_error&) {
      // The system gives no more threads: the pool works with those it has.
      // With none, the raise stands (and no started thread is left behind).
      if (m_workers.empty()) throw;
      break;
    }
  }
}

// Entries still queued are run before the workers leave, since worker_loop returns only on an
// empty queue.
TThreadPool::~TThreadPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

TThreadPool& TThreadPool::Default() {
  static TThreadPool pool(static_cast<unsigned>(Usable_Processor_Count()));
  return pool;
}

void TThreadPool::worker_loop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
      if (m_tasks.empty()) return;
      task = std::move(m_tasks.back());
      m_tasks.pop_back();
    }
    // Run with the mutex released, so that other workers can take entries and a task can itself
    // start a batch.
    task();
  }
}

std::shared_ptr<TThreadPool::TTasks> TThreadPool::Start_Tasks(std::size_t count,
                                                              std::function<void(std::size_t)> task,
                                                              unsigned workers) {
  auto tasks = std::make_shared<TTasks>();
  tasks->m_task = std::move(task);
  tasks->m_count = count;
  // No more helpers than tasks: 3 tasks on 8 workers queue 3 entries, and an empty batch queues
  // none and is finished at once.
  const auto helpers = static_cast<unsigned>(std::min<std::size_t>({count, workers, Worker_Count()}));
  {
    std::lock_guard lock(m_mutex);
    // Each entry shares ownership, so the batch outlives a caller that drops its pointer early.
    for (unsigned k = 0; k < helpers; ++k) m_tasks.push_back([tasks] { tasks->Take_Part(); });
  }
  for (unsigned k = 0; k < helpers; ++k) m_wake.notify_one();
  return tasks;
}

std::shared_ptr<TThreadPool::TTasks> TThreadPool::Start_Parallel_For(std::int64_t first, std::int64_t last,
                                                                     std::function<void(std::int64_t)> body,
                                                                     unsigned max_workers) {
  // Both ends count: 3 .. 7 makes 5 tasks, and task 4 runs the body with 7.
  const std::size_t count = last < first ? 0 : static_cast<std::size_t>(last - first) + 1;
  return Start_Tasks(
      count, [first, body = std::move(body)](std::size_t k) { body(first + static_cast<std::int64_t>(k)); },
      max_workers > 0 ? max_workers : Worker_Count());
}

void TThreadPool::TTasks::Take_Part() {
  for (;;) {
    // Counted in before taking, so that a waiter who sees no one inside
    // and nothing left knows that every task taken has returned.
    ++m_active;
    // After a failure every claim yields m_count, which ends the loop. m_next may run past
    // m_count, so tests on it use >=.
    const std::size_t task = m_failed ? m_count : m_next++;
    if (task < m_count) {
      try {
        m_task(task);
      } catch (...) {
        std::lock_guard lock(m_mutex);
        if (!m_error) m_error = std::current_exception();
        m_failed = true;
      }
    }
    if (--m_active == 0 && (m_failed || m_next >= m_count)) {
      // Taking the mutex keeps this wake-up from falling between a waiter's check of finished()
      // and its going to sleep.
      std::lock_guard lock(m_mutex);
      m_done.notify_all();
    }
    if (task >= m_count) return;
  }
}

bool TThreadPool::TTasks::Wait_For(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  return m_done.wait_for(lock, timeout, [this] { return finished(); });
}

bool TThreadPool::TTasks::Stalled() const { return m_active == 0 && !m_failed && m_next < m_count; }

void TThreadPool::TTasks::Run_Unclaimed_Here() {
  Take_Part();
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return finished(); });
}

void TThreadPool::TTasks::Rethrow_Error() {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return finished(); });
  if (m_error) std::rethrow_exception(m_error);
}

}  // namespace platform

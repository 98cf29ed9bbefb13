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
    task();
  }
}

std::shared_ptr<TThreadPool::TParallelFor> TThreadPool::Start_Parallel_For(std::int64_t first, std::int64_t last,
                                                                          std::function<void(std::int64_t)> body,
                                                                          unsigned max_workers) {
  auto loop = std::make_shared<TParallelFor>();
  loop->m_body = std::move(body);
  loop->m_next = first;
  loop->m_last = last;
  if (last < first) return loop;
  // No more workers than iterations; each takes iterations until none is left.
  const unsigned workers = max_workers > 0 ? std::min(max_workers, Worker_Count()) : Worker_Count();
  const auto count = static_cast<unsigned>(std::min<std::int64_t>(last - first + 1, workers));
  loop->m_running_workers = count;
  {
    std::lock_guard lock(m_mutex);
    for (unsigned k = 0; k < count; ++k) m_tasks.push_back([loop] { loop->work(); });
  }
  m_wake.notify_all();
  return loop;
}

void TThreadPool::TParallelFor::work() {
  for (;;) {
    if (m_failed.load(std::memory_order_relaxed)) break;
    const std::int64_t index = m_next.fetch_add(1);
    if (index > m_last) break;
    try {
      m_body(index);
    } catch (...) {
      std::lock_guard lock(m_mutex);
      if (!m_error) m_error = std::current_exception();
      m_failed = true;
    }
  }
  std::lock_guard lock(m_mutex);
  if (--m_running_workers == 0) m_done.notify_all();
}

bool TThreadPool::TParallelFor::Finished() const {
  std::lock_guard lock(m_mutex);
  return m_running_workers == 0;
}

bool TThreadPool::TParallelFor::Wait_For(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  return m_done.wait_for(lock, timeout, [this] { return m_running_workers == 0; });
}

void TThreadPool::TParallelFor::Wait() {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return m_running_workers == 0; });
}

void TThreadPool::TParallelFor::Rethrow_Error() {
  Wait();
  if (m_error) std::rethrow_exception(m_error);
}

std::shared_ptr<TThreadPool::TTasks> TThreadPool::Start_Tasks(std::size_t count,
                                                              std::function<void(std::size_t)> task,
                                                              unsigned workers) {
  auto tasks = std::make_shared<TTasks>();
  tasks->m_task = std::move(task);
  tasks->m_count = count;
  const auto helpers = static_cast<unsigned>(std::min<std::size_t>({count, workers, Worker_Count()}));
  {
    std::lock_guard lock(m_mutex);
    for (unsigned k = 0; k < helpers; ++k)
      m_tasks.push_back([tasks] { tasks->Take_Part(); });
  }
  for (unsigned k = 0; k < helpers; ++k) m_wake.notify_one();
  return tasks;
}

bool TThreadPool::TTasks::claim(std::size_t& task) {
  std::lock_guard lock(m_mutex);
  if (m_next >= m_count) return false;
  task = m_next++;
  ++m_running;
  return true;
}

void TThreadPool::TTasks::run(std::size_t task) {
  std::exception_ptr error;
  try {
    m_task(task);
  } catch (...) {
    error = std::current_exception();
  }
  std::lock_guard lock(m_mutex);
  if (error && !m_error) m_error = error;
  --m_running;
  if (++m_finished == m_count) m_done.notify_all();
}

bool TThreadPool::TTasks::Wait_For(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  return m_done.wait_for(lock, timeout, [this] { return m_finished == m_count; });
}

bool TThreadPool::TTasks::Stalled() const {
  std::lock_guard lock(m_mutex);
  return m_running == 0 && m_next < m_count;
}

void TThreadPool::TTasks::Take_Part() {
  for (std::size_t t; claim(t);) run(t);
}

void TThreadPool::TTasks::Run_Unclaimed_Here() {
  Take_Part();
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return m_finished == m_count; });
}

void TThreadPool::TTasks::Rethrow_Error() {
  Run_Unclaimed_Here();
  if (m_error) std::rethrow_exception(m_error);
}

}  // namespace platform

#include "platform/thread_pool.h"

#include <algorithm>
#include <chrono>

#include "platform/processor_count.h"

namespace platform {

TThreadPool::TThreadPool(unsigned worker_count) {
  worker_count = std::max(worker_count, 1u);
  for (unsigned k = 0; k < worker_count; ++k) m_workers.emplace_back([this] { worker_loop(); });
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

}  // namespace platform

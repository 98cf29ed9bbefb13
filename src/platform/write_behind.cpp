#include "platform/write_behind.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/atomic_file.h"
#include "platform/large_buffers.h"

namespace platform {
namespace write_behind_detail {

// The file's blocks, as its direct writes need them (TAtomicFile).
constexpr std::size_t File_Block = 4096;
// Each buffer is huge pages of its own: fresh 4 KB pages cost a fault each.
constexpr std::size_t Buffer_Page = std::size_t(2) << 20;

}  // namespace write_behind_detail

using namespace write_behind_detail;

namespace write_behind_detail {

char* new_buffer(std::size_t capacity) {
  const std::size_t allocated = (capacity + Buffer_Page - 1) / Buffer_Page * Buffer_Page;
  auto* bytes = static_cast<char*>(std::aligned_alloc(Buffer_Page, allocated));
  if (bytes == nullptr) throw std::bad_alloc();
  Prefer_Huge_Pages(bytes, allocated);
  return bytes;
}

}  // namespace write_behind_detail

TWrite_Behind::TWrite_Behind(TAtomicFile& file, std::size_t buffer_bytes)
    : m_file(file), m_capacity(std::max(File_Block, (buffer_bytes + File_Block - 1) / File_Block * File_Block)) {
  m_buffers[0].bytes = new_buffer(m_capacity);
  // The first bytes go where the file's position lies in its block, so that
  // every buffer after the first starts on a block of the file and is
  // written straight to the disk from where it lies.
  const auto at = static_cast<std::size_t>(std::max<std::int64_t>(file.Tell(), 0) % static_cast<std::int64_t>(File_Block));
  m_buffers[0].begin = m_buffers[0].end = at;
}

TWrite_Behind::~TWrite_Behind() {
  if (m_thread.joinable()) {
    {
      const std::lock_guard<std::mutex> guard(m_lock);
      m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }
  for (TBuffer& buffer : m_buffers) std::free(buffer.bytes);
}

void TWrite_Behind::write(const TBuffer& buffer) {
  bool written = false;
  // Nothing may leave the stream's thread: a failure of any kind fails the
  // file, whose Commit then refuses.
  try {
    written = m_file.Write(buffer.bytes + buffer.begin, buffer.end - buffer.begin);
  } catch (...) {
    m_file.Set_Failed(ENOMEM);
  }
  if (!written) m_failed.store(true, std::memory_order_release);
}

void TWrite_Behind::run() {
  std::unique_lock<std::mutex> lock(m_lock);
  for (;;) {
    m_changed.wait(lock, [this] { return m_pending != nullptr || m_stop; });
    // A stream ended without Finish writes nothing more.
    if (m_stop) return;
    const TBuffer* buffer = m_pending;
    lock.unlock();
    if (!Failed()) write(*buffer);
    lock.lock();
    m_pending = nullptr;
    m_changed.notify_all();
  }
}

void TWrite_Behind::hand_over() {
  // The second buffer and the thread only for bytes that fill more than
  // one buffer: a small file is written by Finish, without either.
  if (!m_thread.joinable()) {
    if (m_buffers[1].bytes == nullptr) m_buffers[1].bytes = new_buffer(m_capacity);
    m_thread = std::thread([this] { run(); });
  }
  {
    std::unique_lock<std::mutex> lock(m_lock);
    // The other buffer is free once its write is done.
    m_changed.wait(lock, [this] { return m_pending == nullptr; });
    m_pending = &m_buffers[m_filling];
  }
  m_changed.notify_all();
  m_filling ^= 1;
  m_buffers[m_filling].begin = m_buffers[m_filling].end = 0;
}

bool TWrite_Behind::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0 && !Failed()) {
    std::size_t given = 0;
    char* room = Room(size, given);
    std::memcpy(room, bytes, given);
    Commit_Room(given);
    bytes += given;
    size -= given;
  }
  return !Failed();
}

char* TWrite_Behind::Room(std::size_t wanted, std::size_t& given) {
  if (m_buffers[m_filling].end == m_capacity) hand_over();
  TBuffer& buffer = m_buffers[m_filling];
  given = std::min(std::max<std::size_t>(wanted, 1), m_capacity - buffer.end);
  return buffer.bytes + buffer.end;
}

void TWrite_Behind::Commit_Room(std::size_t used) {
  TBuffer& buffer = m_buffers[m_filling];
  buffer.end += std::min(used, m_capacity - buffer.end);
  if (buffer.end == m_capacity) hand_over();
}

bool TWrite_Behind::Finish() {
  if (m_finished) return !Failed();
  m_finished = true;
  TBuffer& last = m_buffers[m_filling];
  if (!m_thread.joinable()) {
    if (last.end > last.begin) write(last);
    return !Failed();
  }
  if (last.end > last.begin) hand_over();
  {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_pending == nullptr; });
    m_stop = true;
  }
  m_changed.notify_all();
  m_thread.join();
  return !Failed();
}

}  // namespace platform

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class TAtomicFile;

// The bytes of a large file saved through a TAtomicFile, written behind the
// one who makes them: they are gathered into buffers of a few megabytes
// that start on a block of the file, and a thread of this class writes each
// full buffer while the next is filled. The file's large writes go past the
// page cache, straight to the disk (see TAtomicFile::Write), so the bytes
// are neither copied into fresh cache pages nor flushed at the end, and the
// disk works while the next buffer is made: a 175 MB grid file cost 0.1 s
// of the processor in page-cache writes, which this spares.
//
// The file must not be touched while the stream lives, except through it;
// Finish hands it back with every byte written at its position. A failure
// of the file (a full disk) stays in the file for its Commit to raise.
class TWrite_Behind {
 public:
  explicit TWrite_Behind(TAtomicFile& file, std::size_t buffer_bytes = std::size_t(8) << 20);
  // Waits for the buffer being written; bytes given after the last Finish
  // are not written (the file is discarded then, as after any failure).
  ~TWrite_Behind();
  TWrite_Behind(const TWrite_Behind&) = delete;
  TWrite_Behind& operator=(const TWrite_Behind&) = delete;

  // Adds the bytes after those given before; false once the file failed.
  bool Write(const void* data, std::size_t size);
  // Room for up to `wanted` bytes after those given (at least one byte,
  // fewer when the buffer has less left), to be filled and then counted
  // with Commit_Room: a maker that writes into it spares the copy.
  char* Room(std::size_t wanted, std::size_t& given);
  void Commit_Room(std::size_t used);
  // Writes what is gathered and waits for every write, which ends the
  // stream: true when the file took every byte. Bytes that never filled a
  // buffer are written here, without a thread.
  bool Finish();
  // True once a write of the file failed.
  bool Failed() const { return m_failed.load(std::memory_order_acquire); }

 private:
  void hand_over();
  void run();

  TAtomicFile& m_file;
  std::size_t m_capacity;
  struct TBuffer {
    char* bytes = nullptr;
    std::size_t begin = 0;  // where the bytes start (a first buffer starts inside a block)
    std::size_t end = 0;
  };
  // Writes the buffer through the file; a failure fails the stream.
  void write(const TBuffer& buffer);

  TBuffer m_buffers[2];
  int m_filling = 0;
  std::atomic<bool> m_failed{false};

  std::mutex m_lock;
  std::condition_variable m_changed;
  const TBuffer* m_pending = nullptr;  // handed to the thread, not yet written
  bool m_stop = false;
  bool m_finished = false;
  std::thread m_thread;
};

}  // namespace platform

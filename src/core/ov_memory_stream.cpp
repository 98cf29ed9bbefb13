/*
 * Keeps a growable block of bytes with a read and write position, and a shared list of the
 * creators of the living streams. The constructor adds the stream's id to the list and the
 * destructor takes it out, so what is left at exit names the streams that were not freed. Read,
 * Write and CopyFrom advance the position; Seek and Set_Position may put it past the end or below
 * zero, and the transfers check for that.
 */
#include "core/ov_memory_stream.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace {

// Streams are made and freed on worker threads too.
std::mutex registry_mutex;
// Never freed: streams held by objects of static lifetime (the coordinate
// converter's land grid) are freed at exit after a static list would be.
std::vector<std::string>& registry() {
  static auto* const ids = new std::vector<std::string>;
  return *ids;
}

}  // namespace

TOVMemoryStream::TOVMemoryStream(const std::string& unit_name, const std::string& method_name)
    : m_unit_proc_id(unit_name + ":" + method_name) {
  std::lock_guard lock(registry_mutex);
  registry().push_back(m_unit_proc_id);
}

TOVMemoryStream::~TOVMemoryStream() {
  std::lock_guard lock(registry_mutex);
  auto& ids = registry();
  const auto found = std::find_if(ids.begin(), ids.end(),
                                  [this](const std::string& id) { return Texts_Equal(id, m_unit_proc_id, false); });
  // Several streams may carry the same id. One entry goes for each stream freed, and as equal ids
  // read alike it does not matter which.
  if (found != ids.end()) ids.erase(found);
}

std::int64_t TOVMemoryStream::Read(void* buffer, std::int64_t count) {
  if (m_position < 0 || count <= 0) return 0;
  // A position past the end gives 0 here instead of a negative count. With 10 bytes and position
  // 8, a read of 5 takes 2 and ends at 10.
  const std::int64_t available = std::max<std::int64_t>(Get_Size() - m_position, 0);
  const std::int64_t taken = std::min(count, available);
  if (taken > 0) std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(taken));
  m_position += taken;
  return taken;
}

std::int64_t TOVMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (m_position < 0 || count <= 0) return 0;
  const std::int64_t end = m_position + count;
  if (end > Get_Size()) {
    // Only a gap between the old end and the position is zeroed; the
    // written bytes are set by the copy below.
    const std::int64_t old_size = Get_Size();
    // This resize leaves new bytes unset, hence the zeroing of the gap: with 10 bytes and position
    // 15, writing 4 gives size 19, zeroes bytes 10 to 14 and copies into 15 to 18. It may also
    // move the memory, so buffer must not point into this stream.
    m_bytes.resize(static_cast<std::size_t>(end));
    if (m_position > old_size)
      std::memset(m_bytes.data() + old_size, 0, static_cast<std::size_t>(m_position - old_size));
  }
  std::memcpy(m_bytes.data() + m_position, buffer, static_cast<std::size_t>(count));
  m_position = end;
  return count;
}

std::int64_t TOVMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::Beginning:
      m_position = offset;
      break;
    case TSeekOrigin::Current:
      m_position += offset;
      break;
    case TSeekOrigin::End:
      m_position = Get_Size() + offset;
      break;
  }
  // The position is not clamped: a later Write fills the gap, and a negative position makes Read
  // and Write return 0.
  return m_position;
}

void TOVMemoryStream::Set_Size(std::int64_t size) {
  // The explicit 0 matters: without it the allocator would leave the new bytes unset.
  m_bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), 0);
  if (m_position > Get_Size()) m_position = Get_Size();
}

void TOVMemoryStream::Set_Size_For_Overwrite(std::int64_t size) {
  m_bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  if (m_position > Get_Size()) m_position = Get_Size();
}

void TOVMemoryStream::Reserve(std::int64_t size) {
  if (size > 0) m_bytes.reserve(static_cast<std::size_t>(size));
}

void TOVMemoryStream::Clear() {
  m_bytes.clear();
  m_bytes.shrink_to_fit();
  m_position = 0;
}

std::int64_t TOVMemoryStream::CopyFrom(TOVMemoryStream& source, std::int64_t count) {
  if (count == 0) {
    source.Set_Position(0);
    count = source.Get_Size();
  }
  if (count <= 0 || source.m_position < 0) return 0;
  const std::int64_t available = std::max<std::int64_t>(source.Get_Size() - source.m_position, 0);
  const std::int64_t taken = std::min(count, available);
  // Must come before the iterators below, which would be out of range for a position past the end.
  if (taken <= 0) return 0;
  // Copied through a buffer so that a stream may copy from itself.
  std::vector<std::uint8_t> bytes(source.m_bytes.begin() + source.m_position,
                                  source.m_bytes.begin() + source.m_position + taken);
  // Advanced before the write, which matters when source is this stream: with 4 bytes and count 0
  // it reads bytes 0 to 3, moves to 4 and appends them, giving 8.
  source.m_position += taken;
  return Write(bytes.data(), taken);
}

std::vector<std::string> Living_Memory_Streams() {
  std::lock_guard lock(registry_mutex);
  return registry();
}

int Report_Unfreed_Memory_Streams() {
  // Works on a copy, so the registry lock is not held while the log lines are written.
  const std::vector<std::string> ids = Living_Memory_Streams();
  for (const std::string& id : ids) Zardoz_Log_Line(id + " ... stream was not freed.");
  return static_cast<int>(ids.size());
}

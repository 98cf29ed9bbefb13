#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/large_buffers.h"

// A memory stream that knows who made it. Every instance registers
// "unit:method" of its creator while it lives, so that the streams a run
// never freed can be named in the run log at exit. The shared record lists
// derive from it.
//
// The stream has a size and a position. Reading stops at the end; writing
// past the end makes the stream larger (a gap is filled with zero bytes).

enum class TSeekOrigin { Beginning, Current, End };

class TOVMemoryStream {
 public:
  TOVMemoryStream(const std::string& unit_name, const std::string& method_name);
  virtual ~TOVMemoryStream();
  TOVMemoryStream(const TOVMemoryStream&) = delete;
  TOVMemoryStream& operator=(const TOVMemoryStream&) = delete;

  const std::string& Get_Unit_Proc_ID() const { return m_unit_proc_id; }

  // Bytes read or written; 0 when the position is negative.
  std::int64_t Read(void* buffer, std::int64_t count);
  std::int64_t Write(const void* buffer, std::int64_t count);
  // The new position.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin);
  std::int64_t Get_Position() const { return m_position; }
  void Set_Position(std::int64_t position) { m_position = position; }
  std::int64_t Get_Size() const { return static_cast<std::int64_t>(m_bytes.size()); }
  // A position beyond the new size moves back to it.
  void Set_Size(std::int64_t size);
  // As Set_Size, but new bytes are left unset, for a caller that writes
  // every one of them next: zeroing a few hundred megabytes first costs as
  // much as filling them.
  void Set_Size_For_Overwrite(std::int64_t size);
  // Room for size bytes without touching them; size and position stay.
  void Reserve(std::int64_t size);
  // Size and position 0.
  virtual void Clear();
  const std::uint8_t* Memory() const { return m_bytes.data(); }
  std::uint8_t* Memory() { return m_bytes.data(); }
  // Copies count bytes from the source's position (count 0: the whole source
  // from its start) to this stream's position; returns the bytes copied,
  // fewer when the source ends first.
  std::int64_t CopyFrom(TOVMemoryStream& source, std::int64_t count);

 private:
  std::string m_unit_proc_id;
  std::vector<std::uint8_t, platform::TUninitialised_Allocator<std::uint8_t>> m_bytes;
  std::int64_t m_position = 0;
};

// The "unit:method" ids of the living streams, oldest first.
std::vector<std::string> Living_Memory_Streams();
// Run at exit while the run log is still open: writes "<id> ... stream was
// not freed." to the run log for every living stream; returns their number.
int Report_Unfreed_Memory_Streams();

/*
 * Reads and writes fixed-size pattern records in a binary library file, using the member pat as
 * the one-record buffer between caller and file. Opening the library also fills up a short file
 * with empty records. Loading seeks, reads and unpacks into pat; saving packs pat, seeks, writes
 * and flushes. The byte layout is built by hand, so it doesn't depend on the machine's byte order
 * or on structure padding.
 */
#include "graphics_tables/pattern_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/zardoz.h"

namespace {

// Low byte first: 1000 is 0x03E8 and is stored as E8 03.
void Put_U16(char* at, std::uint16_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

std::uint16_t Get_U16(const char* at) {
  // The bytes go through unsigned char because char may be signed; E8 would then widen to a
  // negative number and overwrite the high byte.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(at[0]) | (static_cast<unsigned char>(at[1]) << 8));
}

}  // namespace

std::array<char, Old_Pattern_Record_Size> Pack_Pattern_Record(const pattern_type& record) {
  std::array<char, Old_Pattern_Record_Size> bytes{};
  Put_U16(&bytes[0], record.total_segments);
  Put_U16(&bytes[2], record.width);
  Put_U16(&bytes[4], record.height);
  for (int i = 0; i < Old_Pattern_Segments; ++i) {
    const TOldSegment& s = record.segment[static_cast<std::size_t>(i)];
    // Segment i starts at byte 6 + 4i, so the last one, 49, fills bytes 202 to 205. Unused
    // segments are written too, whatever total_segments says.
    char* at = &bytes[static_cast<std::size_t>(6 + 4 * i)];
    at[0] = static_cast<char>(s.x1);
    at[1] = static_cast<char>(s.y1);
    at[2] = static_cast<char>(s.x2);
    at[3] = static_cast<char>(s.y2);
  }
  return bytes;
}

// The caller must supply at least Old_Pattern_Record_Size bytes; the length is not checked here.
pattern_type Unpack_Pattern_Record(const char* bytes) {
  pattern_type record;
  record.total_segments = Get_U16(bytes);
  record.width = Get_U16(bytes + 2);
  record.height = Get_U16(bytes + 4);
  for (int i = 0; i < Old_Pattern_Segments; ++i) {
    const char* at = bytes + 6 + 4 * i;
    record.segment[static_cast<std::size_t>(i)] = {static_cast<std::int8_t>(at[0]), static_cast<std::int8_t>(at[1]),
                                                   static_cast<std::int8_t>(at[2]), static_cast<std::int8_t>(at[3])};
  }
  return record;
}

pattern_object::pattern_object(const std::string& pattern_file_name) : PatternFile(pattern_file_name) {
  std::error_code error;
  if (!std::filesystem::exists(pattern_file_name, error))
    throw EOvError("Error 1034, Loading Pattern File \"" + pattern_file_name + "\"");
  m_file.open(pattern_file_name, std::ios::in | std::ios::out | std::ios::binary);
  if (!m_file.is_open()) {
    Zardoz_Error(
        Format_Text("Error opening Pattern file - %s\r  %s", std::string(std::strerror(errno)), pattern_file_name));
    throw EZardozAbort();
  }
  const int records = Record_Count();
  if (records < Old_Pattern_Last) {
    const auto empty = Pack_Pattern_Record(pattern_type{});
    // Only whole records count: 2100 bytes make 10 records, and filling starts at byte 2060, over
    // the 40 left-over bytes.
    m_file.seekp(static_cast<std::streamoff>(records) * Old_Pattern_Record_Size);
    for (int k = records; k <= Old_Pattern_Last; ++k) m_file.write(empty.data(), empty.size());
    m_file.flush();
    Report_Run_Note("Your pattern library size has been automatically expanded from " + std::to_string(records) +
                    " maximum records to the new maximum of " + std::to_string(Old_Pattern_Last) +
                    " records.  File Name = " + pattern_file_name);
  }
}

pattern_object::~pattern_object() {
  try {
    m_file.close();
  } catch (...) {
    // Closing errors are of no interest once the library is done with.
  }
}

int pattern_object::Record_Count() {
  // An earlier read may have left an end-of-file or failure state, in which seeking and telling
  // would fail.
  m_file.clear();
  m_file.seekg(0, std::ios::end);
  return static_cast<int>(static_cast<long long>(m_file.tellg()) / Old_Pattern_Record_Size);
}

void pattern_object::Load(int pattern_number) {
  if (pattern_number < 0 || pattern_number > Old_Pattern_Last) return;
  std::array<char, Old_Pattern_Record_Size> bytes{};
  m_file.clear();
  // Reading and writing share one file position, so Load and Save seek for themselves and don't
  // rely on where the last call ended.
  m_file.seekg(static_cast<std::streamoff>(pattern_number) * Old_Pattern_Record_Size);
  m_file.read(bytes.data(), bytes.size());
  if (m_file.gcount() != Old_Pattern_Record_Size)
    throw EOvError(Format_Text("%s, Loading Pattern %d", std::string("Read beyond end of file"), pattern_number));
  // Reached only after a complete read, so pat keeps its former record when the read fails or the
  // number is ignored.
  pat = Unpack_Pattern_Record(bytes.data());
}

void pattern_object::Save(int pattern_number) {
  const auto bytes = Pack_Pattern_Record(pat);
  m_file.clear();
  m_file.seekp(static_cast<std::streamoff>(pattern_number) * Old_Pattern_Record_Size);
  m_file.write(bytes.data(), bytes.size());
  // Flushed before the test, because a write may sit in the buffer and fail only when it reaches
  // the file.
  m_file.flush();
  if (!m_file) throw EOvError(Format_Text("%s, Saving Pattern %d", std::string(std::strerror(errno)), pattern_number));
}

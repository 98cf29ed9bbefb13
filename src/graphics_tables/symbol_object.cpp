/*
 * Keeps a library of vector symbols in a binary file of fixed-size records, where a symbol's
 * number times the record size is its offset. Load seeks to one record and unpacks it into the
 * member `symbol`, which Save writes back. Writing never patches the open file: the whole content
 * is read into memory, changed there and put in place by Replace_Contents, which closes and
 * reopens the stream. The constructor uses the same path to extend a short library.
 */
#include "graphics_tables/symbol_object.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/zardoz.h"

// Returns false and changes nothing when the record is full. Coordinates are stored in signed
// bytes, so callers must keep them within -128 to 127; 200 would be stored as -56.
bool symbol_type::Add_Segment(int x1, int y1, int x2, int y2) {
  if (Segment_Count() >= Symbol_Segments) return false;
  segment[Segment_Count()] = {static_cast<std::int8_t>(x1), static_cast<std::int8_t>(y1), static_cast<std::int8_t>(x2),
                              static_cast<std::int8_t>(y2)};
  total_segments = static_cast<std::uint16_t>(Segment_Count() + 1);
  return true;
}

// The layout is a two-byte segment count, low byte first, then four signed bytes per segment, so
// segment 3 starts at byte 2 + 4 * 3 = 14. Unused segments are written too, which keeps the record
// size constant. Unpack_Symbol_Record must mirror any change here.
std::array<char, Symbol_Record_Size> Pack_Symbol_Record(const symbol_type& record) {
  std::array<char, Symbol_Record_Size> bytes{};
  bytes[0] = static_cast<char>(record.total_segments & 0xFF);
  bytes[1] = static_cast<char>(record.total_segments >> 8);
  for (int i = 0; i < Symbol_Segments; ++i) {
    const TSymbolSegment& s = record.segment[static_cast<std::size_t>(i)];
    char* at = &bytes[static_cast<std::size_t>(2 + 4 * i)];
    at[0] = static_cast<char>(s.x1);
    at[1] = static_cast<char>(s.y1);
    at[2] = static_cast<char>(s.x2);
    at[3] = static_cast<char>(s.y2);
  }
  return bytes;
}

symbol_type Unpack_Symbol_Record(const char* bytes) {
  symbol_type record;
  // The casts to unsigned char stop a byte of 0x80 or more from being sign-extended and spoiling
  // the count where char is signed.
  record.total_segments =
      static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8));
  for (int i = 0; i < Symbol_Segments; ++i) {
    const char* at = bytes + 2 + 4 * i;
    record.segment[static_cast<std::size_t>(i)] = {static_cast<std::int8_t>(at[0]), static_cast<std::int8_t>(at[1]),
                                                   static_cast<std::int8_t>(at[2]), static_cast<std::int8_t>(at[3])};
  }
  return record;
}

Symbol_Object::Symbol_Object(const std::string& symbol_file_name) : symbol_name(symbol_file_name) {
  std::error_code error;
  // With the error code this call does not throw; a path that cannot be examined counts as
  // missing.
  if (!std::filesystem::exists(symbol_file_name, error)) {
    Zardoz_Error("Loading Symbol File \"" + symbol_file_name + "\"", 1035);
    throw EZardozAbort();
  }
  // Opening for both reading and writing keeps the content and creates no file, and it fails on a
  // file the user may not write.
  m_file.open(symbol_file_name, std::ios::in | std::ios::out | std::ios::binary);
  if (!m_file.is_open()) {
    // Saved at once, because later library calls can change errno.
    const int code = errno;
    Zardoz_Error(Format_Text("I/O Error %d, opening Symbol file - %s\r  %s", code, std::string(std::strerror(code)),
                             symbol_file_name));
    throw EZardozAbort();
  }
  const int records = Record_Count();
  if (records < Symbol_Last) {
    const auto empty = Pack_Symbol_Record(symbol_type{});
    std::string bytes = Read_All();
    // Cuts off an incomplete record at the end, so that the appended ones start on a record
    // boundary. The loop then fills numbers up to and including Symbol_Last: from 500 records it
    // adds 500 to 1000, which makes 1001.
    bytes.resize(static_cast<std::size_t>(records) * Symbol_Record_Size);
    for (int k = records; k <= Symbol_Last; ++k) bytes.append(empty.data(), empty.size());
    Replace_Contents(bytes);
    Report_Run_Note("Your symbol library size has been automatically expanded from " + std::to_string(records) +
                    " maximum records to the new maximum of " + std::to_string(Symbol_Last) +
                    " records.  File Name = " + symbol_file_name);
  }
}

Symbol_Object::~Symbol_Object() {
  m_file.close();
  if (m_file.fail()) {
    // An exception leaving a destructor would end the program, so whatever the report throws stops
    // here.
    try {
      Zardoz_Error("Error closing symbol file.");
    } catch (...) {
      // Without a progress window there is nobody to tell.
    }
  }
}

int Symbol_Object::Record_Count() {
  // An earlier read past the end leaves error flags that would make the seek fail, so they are
  // cleared first. The read position is left at the end; the other readers seek for themselves.
  m_file.clear();
  m_file.seekg(0, std::ios::end);
  return static_cast<int>(static_cast<long long>(m_file.tellg()) / Symbol_Record_Size);
}

void Symbol_Object::Load(int symbol_number) {
  // A number out of range leaves the previously loaded `symbol` in place without an error.
  if (symbol_number < 0 || symbol_number > Symbol_Last) return;
  std::array<char, Symbol_Record_Size> bytes{};
  m_file.clear();
  m_file.seekg(static_cast<std::streamoff>(symbol_number) * Symbol_Record_Size);
  m_file.read(bytes.data(), bytes.size());
  // Checked before unpacking, so a short read throws with `symbol` unchanged.
  if (m_file.gcount() != Symbol_Record_Size)
    throw EOvError(Format_Text("Error 1037, Loading Symbol = %d", symbol_number));
  symbol = Unpack_Symbol_Record(bytes.data());
}

// Each call rewrites the whole file; several symbols are cheaper in a single Save_Records call.
void Symbol_Object::Save(int symbol_number) { Save_Records({{symbol_number, symbol}}); }

void Symbol_Object::Save_Records(const std::vector<std::pair<int, symbol_type>>& records) {
  if (records.empty()) return;
  std::string bytes = Read_All();
  for (const auto& [number, record] : records) {
    // Nothing has reached the disk yet, so one negative number abandons the whole batch and leaves
    // the file as it was. When a number occurs twice, the later record wins.
    if (number < 0) throw EOvError(Format_Text("%s, Saving Symbol %d", std::string("Invalid symbol number"), number));
    const std::size_t at = static_cast<std::size_t>(number) * Symbol_Record_Size;
    // Growth is filled with zero bytes, so records skipped on the way have a segment count of 0.
    if (bytes.size() < at + Symbol_Record_Size) bytes.resize(at + Symbol_Record_Size, '\0');
    const auto packed = Pack_Symbol_Record(record);
    std::copy(packed.begin(), packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }
  Replace_Contents(bytes);
}

std::string Symbol_Object::Read_All() {
  m_file.clear();
  m_file.seekg(0, std::ios::end);
  const auto size = static_cast<long long>(m_file.tellg());
  std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  m_file.seekg(0);
  m_file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A partial read must not pass, since callers write this content back as the complete file.
  if (m_file.gcount() != static_cast<std::streamsize>(bytes.size()))
    throw EOvError("Unable to read symbol file " + symbol_name);
  return bytes;
}

void Symbol_Object::Replace_Contents(const std::string& bytes) {
  // The open stream refers to the old file; it is closed first and opened
  // again on whatever file is in place afterwards, the old one when the
  // replacement failed.
  m_file.close();
  auto reopen = [this] {
    m_file.clear();
    m_file.open(symbol_name, std::ios::in | std::ios::out | std::ios::binary);
    if (!m_file.is_open()) throw EOvError("Unable to open symbol file " + symbol_name);
  };
  try {
    Save_File_Safely(symbol_name, bytes);
  } catch (...) {
    // Reopened before the failure is passed on, so the object can still load symbols afterwards.
    // If reopening fails too, its error replaces the first one.
    reopen();
    throw;
  }
  reopen();
}

#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Vector symbol files (".sym"): consecutive little-endian records of 202
// bytes, record k holding symbol k; records 0 to 1000 make a complete file.
// A record: total_segments (unsigned 16-bit, 0 = no symbol), then 50
// segments of four signed bytes x1, y1, x2, y2 around the origin, y up (10
// units are one symbol size on a plot); a segment whose ends coincide is a
// dot.

inline constexpr int Symbol_Segments = 50;
inline constexpr int Symbol_Last = 1000;
inline constexpr int Symbol_Record_Size = 202;
// Stands in for unknown and out-of-range symbols.
inline constexpr int Fallback_Symbol = 14;

struct TSymbolSegment {
  std::int8_t x1 = 0;
  std::int8_t y1 = 0;
  std::int8_t x2 = 0;
  std::int8_t y2 = 0;
};

struct symbol_type {
  std::uint16_t total_segments = 0;
  std::array<TSymbolSegment, Symbol_Segments> segment{};

  // Segments in use (at most 50).
  int Segment_Count() const { return total_segments > Symbol_Segments ? Symbol_Segments : total_segments; }
  // Appends a segment; false when all 50 are used.
  bool Add_Segment(int x1, int y1, int x2, int y2);
  void Clear() { *this = symbol_type{}; }
};

class Symbol_Object {
 public:
  // Opens the file for reading and writing. A missing file or one the
  // system refuses shows the error box and raises EZardozAbort. A file of
  // fewer than 1000 records is completed with empty records up to record
  // 1000 and the user is told.
  explicit Symbol_Object(const std::string& symbol_file_name);
  // Closes the file; a failure shows "Error closing symbol file.".
  ~Symbol_Object();
  Symbol_Object(const Symbol_Object&) = delete;
  Symbol_Object& operator=(const Symbol_Object&) = delete;

  std::string symbol_name;
  symbol_type symbol;

  // Reads record symbol_number into symbol; numbers outside 0 to 1000 are
  // ignored; a number beyond the file raises EOvError
  // "Error 1037, Loading Symbol = %d".
  void Load(int symbol_number);
  // Writes symbol as record symbol_number. The file is replaced as a whole
  // (written beside it, then renamed over it), so a failed save leaves the
  // old file; a number below 0 raises EOvError.
  void Save(int symbol_number);
  // Writes every (number, record) pair in one such replacement, so a group
  // of records (a move or an import of a range) lands whole or not at all.
  void Save_Records(const std::vector<std::pair<int, symbol_type>>& records);
  int Record_Count();

 private:
  std::fstream m_file;

  // The whole file as it is now.
  std::string Read_All();
  // Puts bytes in place of the file and opens the new file.
  void Replace_Contents(const std::string& bytes);
};

std::array<char, Symbol_Record_Size> Pack_Symbol_Record(const symbol_type& record);
symbol_type Unpack_Symbol_Record(const char* bytes);

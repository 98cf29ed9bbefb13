#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

// The older binary pattern libraries (".pat"): consecutive little-endian
// records of 206 bytes, record k holding pattern k; records 0 to 1000 make a
// complete library. A record: total_segments, width and height (unsigned
// 16-bit), then 50 segments of four signed bytes x1, y1, x2, y2 in grid units
// with y up; a segment whose ends coincide is a dot.

inline constexpr int Old_Pattern_Segments = 50;
inline constexpr int Old_Pattern_Last = 1000;
inline constexpr int Old_Pattern_Record_Size = 206;

struct TOldSegment {
  std::int8_t x1 = 0;
  std::int8_t y1 = 0;
  std::int8_t x2 = 0;
  std::int8_t y2 = 0;
};

struct pattern_type {
  std::uint16_t total_segments = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::array<TOldSegment, Old_Pattern_Segments> segment{};
};

class pattern_object {
 public:
  // Opens the library for reading and writing. A missing file raises
  // EOvError "Error 1034, Loading Pattern File \"name\""; a file the system
  // refuses shows the error box and raises EZardozAbort. A library of
  // fewer than 1000 records is completed with empty records up to record
  // 1000 and the user is told.
  explicit pattern_object(const std::string& pattern_file_name);
  ~pattern_object();
  pattern_object(const pattern_object&) = delete;
  pattern_object& operator=(const pattern_object&) = delete;

  pattern_type pat;
  std::string PatternFile;

  // Reads record pattern_number into pat; numbers outside 0 to 1000 are
  // ignored. A failed read raises "<reason>, Loading Pattern %d".
  void Load(int pattern_number);
  // Writes pat as record pattern_number ("<reason>, Saving Pattern %d").
  void Save(int pattern_number);
  int Record_Count();

 private:
  std::fstream m_file;
};

// The 206 bytes of a record, and back.
std::array<char, Old_Pattern_Record_Size> Pack_Pattern_Record(const pattern_type& record);
pattern_type Unpack_Pattern_Record(const char* bytes);

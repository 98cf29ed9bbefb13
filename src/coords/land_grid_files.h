#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// The eight land-grid files of one folder: flat files of fixed-size packed
// little-endian records without header, addressed by zero-based record
// number. Integers are two's complement, reals IEEE single precision.
//
//   .01 meridians        25 bytes  meridian u8; start, stop i32 (townships);
//                                  x_min, x_max, y_min, y_max f32
//   .02 townships        10 bytes  township i16 (code); start, stop i32 (ranges)
//   .03 ranges           10 bytes  range i16 (code); start, stop i32 (sections)
//   .04 sections         10 bytes  section i16 (0: township outline);
//                                  start, stop i32 (point-list entries)
//   .05 point list        4 bytes  point i32 (record of .06; negative: skipped)
//   .06 points            8 bytes  x, y f32 (longitude, latitude)
//   .07 township index   27 bytes  meridian u8; township, range, section i16;
//   .08 section index              ptr i32 (record of .04); x/y min/max f32
//
// Township and range codes are sign x (|whole| x 10 + quarters), quarters
// 1, 2, 3 for 1/4, 1/2, 3/4, positive North or East. An interval with
// stop < start is empty.

inline constexpr const char* Land_Grid_Base_Name = "vantorel_plattora2";
// "vantorel_plattora2.01" ... ".08".
std::string Land_Grid_File_Name(int number);

struct meridian_type {
  std::uint8_t meridian = 0;
  std::int32_t start = 0, stop = -1;
  float x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  static constexpr int size = 25;
};
// township_type, range_type and section_type share one layout: a code and
// the interval of its children.
struct township_type {
  std::int16_t township = 0;
  std::int32_t start = 0, stop = -1;
  static constexpr int size = 10;
};
struct range_type {
  std::int16_t range = 0;
  std::int32_t start = 0, stop = -1;
  static constexpr int size = 10;
};
struct section_type {
  std::int16_t section = 0;
  std::int32_t start = 0, stop = -1;
  static constexpr int size = 10;
};
struct plist_type {
  std::int32_t point = 0;
  static constexpr int size = 4;
};
struct point_type {
  float x = 0, y = 0;
  static constexpr int size = 8;
};
struct indx_type {
  std::uint8_t meridian = 0;
  std::int16_t township = 0, range = 0, section = 0;
  std::int32_t ptr = 0;
  float x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  static constexpr int size = 27;
};

void Encode_Record(const meridian_type& r, unsigned char* bytes);
void Encode_Record(const township_type& r, unsigned char* bytes);
void Encode_Record(const range_type& r, unsigned char* bytes);
void Encode_Record(const section_type& r, unsigned char* bytes);
void Encode_Record(const plist_type& r, unsigned char* bytes);
void Encode_Record(const point_type& r, unsigned char* bytes);
void Encode_Record(const indx_type& r, unsigned char* bytes);
void Decode_Record(const unsigned char* bytes, meridian_type& r);
void Decode_Record(const unsigned char* bytes, township_type& r);
void Decode_Record(const unsigned char* bytes, range_type& r);
void Decode_Record(const unsigned char* bytes, section_type& r);
void Decode_Record(const unsigned char* bytes, plist_type& r);
void Decode_Record(const unsigned char* bytes, point_type& r);
void Decode_Record(const unsigned char* bytes, indx_type& r);

// One typed file of fixed-size records. Read and write failures raise
// EOsError naming the file.
class TRecordFile {
 public:
  TRecordFile() = default;
  ~TRecordFile();
  TRecordFile(const TRecordFile&) = delete;
  TRecordFile& operator=(const TRecordFile&) = delete;

  void Open_Read(const std::filesystem::path& path, int record_size);
  // Creates the file empty (replacing an older one).
  void Create(const std::filesystem::path& path, int record_size);
  // False when a write error was pending.
  bool Close();
  bool Is_Open() const { return m_file != nullptr; }
  std::int64_t Record_Count();

  template <typename Record>
  void Read(std::int64_t n, Record& record) {
    unsigned char bytes[Record::size];
    Read_Bytes(n, bytes);
    Decode_Record(bytes, record);
  }
  // Appends at the end.
  template <typename Record>
  void Write(const Record& record) {
    unsigned char bytes[Record::size];
    Encode_Record(record, bytes);
    Write_Bytes(bytes);
  }

 private:
  void Read_Bytes(std::int64_t n, unsigned char* bytes);
  void Write_Bytes(const unsigned char* bytes);
  std::FILE* m_file = nullptr;
  int m_record_size = 1;
  std::string m_name;
};

/*
 * Keeps land-grid records as packed bytes in flat files, where a record's position is its number
 * times the record size. TRecordFile's Read takes the bytes from Read_Bytes and passes them to
 * Decode_Record; its Write goes through Encode_Record to Write_Bytes. The bytes carry no field
 * marks, so each Encode and Decode pair must name the same fields in the same order. A file has to
 * be opened with Open_Read or Create first, with the size of the record type used on it.
 */
#include "coords/land_grid_files.h"

#include <cerrno>
#include <cstring>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"

std::string Land_Grid_File_Name(int number) { return Format_Text("%s.%.2d", Land_Grid_Base_Name, number); }

namespace {

// The program runs only on little-endian machines, so the values are copied
// byte for byte; the packing (no alignment gaps) is done here.
template <typename T>
void Put(unsigned char*& p, T value) {
  // The type of the value sets the number of bytes, so changing a field's type changes the file
  // layout. Copying also avoids unaligned access, as fields may start at odd offsets.
  std::memcpy(p, &value, sizeof value);
  p += sizeof value;
}
template <typename T>
void Get(const unsigned char*& p, T& value) {
  std::memcpy(&value, p, sizeof value);
  p += sizeof value;
}

// Shared by townships, ranges and sections. The code is a separate parameter because its member
// has a different name in each; its 16-bit type fixes the total at 2 + 4 + 4 = 10 bytes.
template <typename Node>
void Encode_Node(const Node& r, std::int16_t code, unsigned char* p) {
  Put(p, code);
  Put(p, r.start);
  Put(p, r.stop);
}
template <typename Node>
void Decode_Node(const unsigned char* p, Node& r, std::int16_t& code) {
  Get(p, code);
  Get(p, r.start);
  Get(p, r.stop);
}

}  // namespace

// 1 + 2 x 4 + 4 x 4 = 25 bytes, the size constant of the type.
void Encode_Record(const meridian_type& r, unsigned char* p) {
  Put(p, r.meridian);
  Put(p, r.start);
  Put(p, r.stop);
  Put(p, r.x_min);
  Put(p, r.x_max);
  Put(p, r.y_min);
  Put(p, r.y_max);
}
void Encode_Record(const township_type& r, unsigned char* p) { Encode_Node(r, r.township, p); }
void Encode_Record(const range_type& r, unsigned char* p) { Encode_Node(r, r.range, p); }
void Encode_Record(const section_type& r, unsigned char* p) { Encode_Node(r, r.section, p); }
void Encode_Record(const plist_type& r, unsigned char* p) { Put(p, r.point); }
void Encode_Record(const point_type& r, unsigned char* p) {
  Put(p, r.x);
  Put(p, r.y);
}
// 1 + 3 x 2 + 4 + 4 x 4 = 27 bytes, so ptr starts at offset 7.
void Encode_Record(const indx_type& r, unsigned char* p) {
  Put(p, r.meridian);
  Put(p, r.township);
  Put(p, r.range);
  Put(p, r.section);
  Put(p, r.ptr);
  Put(p, r.x_min);
  Put(p, r.x_max);
  Put(p, r.y_min);
  Put(p, r.y_max);
}

void Decode_Record(const unsigned char* p, meridian_type& r) {
  Get(p, r.meridian);
  Get(p, r.start);
  Get(p, r.stop);
  Get(p, r.x_min);
  Get(p, r.x_max);
  Get(p, r.y_min);
  Get(p, r.y_max);
}
void Decode_Record(const unsigned char* p, township_type& r) { Decode_Node(p, r, r.township); }
void Decode_Record(const unsigned char* p, range_type& r) { Decode_Node(p, r, r.range); }
void Decode_Record(const unsigned char* p, section_type& r) { Decode_Node(p, r, r.section); }
void Decode_Record(const unsigned char* p, plist_type& r) { Get(p, r.point); }
void Decode_Record(const unsigned char* p, point_type& r) {
  Get(p, r.x);
  Get(p, r.y);
}
void Decode_Record(const unsigned char* p, indx_type& r) {
  Get(p, r.meridian);
  Get(p, r.township);
  Get(p, r.range);
  Get(p, r.section);
  Get(p, r.ptr);
  Get(p, r.x_min);
  Get(p, r.x_max);
  Get(p, r.y_min);
  Get(p, r.y_max);
}

// The result of Close is lost here; a writer that must know of a failure calls Close itself.
TRecordFile::~TRecordFile() { Close(); }

void TRecordFile::Open_Read(const std::filesystem::path& path, int record_size) {
  // Lets one object be reused for another file.
  Close();
  m_name = path.string();
  m_record_size = record_size;
  m_file = std::fopen(m_name.c_str(), "rb");
  if (m_file == nullptr) throw EOsError("Cannot open file \"" + m_name + "\": " + std::strerror(errno));
}

void TRecordFile::Create(const std::filesystem::path& path, int record_size) {
  Close();
  m_name = path.string();
  m_record_size = record_size;
  m_file = std::fopen(m_name.c_str(), "wb");
  if (m_file == nullptr) throw EOsError("Cannot create file \"" + m_name + "\": " + std::strerror(errno));
}

bool TRecordFile::Close() {
  if (m_file == nullptr) return true;
  // Asked before fclose, after which the stream is gone. fclose writes out what is still buffered,
  // so it can fail by itself.
  const bool ok = std::ferror(m_file) == 0;
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  return ok && closed;
}

std::int64_t TRecordFile::Record_Count() {
  if (m_file == nullptr) return 0;
  std::fflush(m_file);
  const long position = std::ftell(m_file);
  std::fseek(m_file, 0, SEEK_END);
  const long end = std::ftell(m_file);
  // Puts the position back, so counting does not disturb reading or writing in progress.
  std::fseek(m_file, position, SEEK_SET);
  // A partial record at the end is not counted: 57 bytes of 25-byte records give 2.
  return end / m_record_size;
}

void TRecordFile::Read_Bytes(std::int64_t n, unsigned char* bytes) {
  if (m_file == nullptr) throw EOsError("File not open");
  // Record 3 of a 10-byte type starts at byte 30. A partial last record fails as well, because the
  // whole size must be read.
  if (n < 0 || std::fseek(m_file, static_cast<long>(n * m_record_size), SEEK_SET) != 0 ||
      std::fread(bytes, 1, m_record_size, m_file) != static_cast<std::size_t>(m_record_size))
    throw EOsError(Format_Text("Read beyond end of file: record %d of \"%s\"", n, m_name));
}

void TRecordFile::Write_Bytes(const unsigned char* bytes) {
  if (m_file == nullptr) throw EOsError("File not open");
  if (std::fwrite(bytes, 1, m_record_size, m_file) != static_cast<std::size_t>(m_record_size))
    throw EOsError("Cannot write to file \"" + m_name + "\": " + std::strerror(errno));
}

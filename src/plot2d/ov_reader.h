#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/drawing_attributes.h"
#include "platform/errors/ov_error.h"
#include "core/records.h"
#include "plot2d/sc_flag.h"

class TFill_Triangles;
class TOVMemoryStream;
class TUniPatLegend;

// A 2D plot or page stream ended inside a value ("Stream read error"), or
// a value has a type its tag does not allow ("Invalid property value").
// Either way the file is damaged; the reader never reads past the end of
// its bytes.
class EPlotReadError : public EOvError {
 public:
  using EOvError::EOvError;
};

// Reads the tagged values that TOVWriter writes (of plot files, and of
// page files, whose reader adds the page's compounds), from bytes in memory. Every
// count and length is checked against the bytes that remain before anything
// is allocated, so a damaged file gives an error, never a huge allocation.
class TOVReader {
 public:
  // mapped_file: the bytes are a read-only mapping of the whole of the file
  // open as this descriptor (-1: bytes in memory). The reader may hand the
  // mapping's pages back once it has read past them, and reads a large
  // block of records from the file itself (see ReadTriangles).
  TOVReader(const void* data, std::size_t size, int mapped_file = -1)
      : m_data(static_cast<const std::uint8_t*>(data)), m_size(size), m_file(mapped_file) {}

  // Threads that may share the copying of a large block of records.
  std::int32_t Threads = 1;

  std::size_t Position() const { return m_position; }
  std::size_t Size() const { return m_size; }
  bool AtEnd() const { return m_position >= m_size; }
  // A read has met the end of the bytes: the stream is cut short, and
  // whoever passes over a damaged value must not read on.
  bool Ran_Out() const { return m_ran_out; }

  // One byte; when it is zero the next eight bytes, else eight zero bytes.
  TSCVersion ReadVersion();
  TSCFlag ReadFlag() { return static_cast<TSCFlag>(ReadByte()); }

  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  // A double, or an integer of any size converted to one.
  double ReadFloat();
  bool ReadBoolean();
  std::string ReadString();
  // Tag 5 and a 10-byte extended real.
  double ReadExtended();
  // Tag 1 and tag 0 around a list; another tag is "Invalid property value".
  void ReadListBegin();
  void ReadListEnd();
  // True when the next tag ends a list; nothing is consumed.
  bool EndOfList() const;

  xy_type ReadXYVertex();
  xyz_type ReadXYZ();
  LType ReadLType();
  pattern_rec ReadPattern();
  TRect ReadRectangle();

  // The count, then the vertices; returns the count (0 for a negative one).
  std::int32_t ReadVertices(TXYArray& Data);
  // The count of a vertex list, checked against the remaining bytes; the
  // vertices follow as raw records for ReadBytes.
  std::int32_t ReadVertexCount();
  // The count, then the records when it is positive; returns the count.
  // A large list of a mapped file is read from the file on up to Threads
  // threads; the file cut short meanwhile raises EPlotReadError.
  std::int32_t ReadTriangles(TTriangleArray& Triangles);
  // The same for a colour fill: a large list that is the network of a
  // grid's cells cut at their centres (as a grid-based map's fill is) is
  // kept as that grid's nodes, not as records; any other list as records.
  std::int32_t ReadFillTriangles(TFill_Triangles& Triangles);
  std::int32_t ReadCustomColors(TColorfill_Array& CustColors);
  // The byte count, then as many of the bytes as the buffer holds (the rest
  // is skipped); returns the count, or 0 when the bytes are not all there.
  std::int32_t ReadBlock(void* Block, std::size_t BlockSize);
  // The byte count, then the bytes into the stream (sized to them); returns
  // the count.
  std::int32_t ReadMemoryStream(TOVMemoryStream& MS);
  // The byte count, then UTF-16 text split into lines; returns the line count.
  std::int32_t ReadStringlist(std::vector<std::string>& S);
  void ReadFilter(bool& LoFilter, double& LoCutoff, bool& HiFilter, double& HiCutoff);
  // Empties Items and adds one item per record with its caption.
  std::int32_t ReadPatternLegend(TUniPatLegend& Items);

  std::uint8_t ReadByte() {
    Need(1);
    return m_data[m_position++];
  }
  std::uint8_t PeekByte() const {
    Need(1);
    return m_data[m_position];
  }
  // The next `count` bytes without copying them.
  std::string_view ReadView(std::size_t count) {
    Need(count);
    const std::string_view view(reinterpret_cast<const char*>(m_data + m_position), count);
    m_position += count;
    return view;
  }
  void ReadBytes(void* target, std::size_t count) {
    Need(count);
    if (count > 0) std::memcpy(target, m_data + m_position, count);
    m_position += count;
  }
  template <typename T>
  T ReadRaw() {
    T value;
    ReadBytes(&value, sizeof(T));
    return value;
  }

 private:
  // Lists of fewer triangles are read record by record, on one thread.
  static constexpr std::int32_t Threaded_Triangles = 1 << 17;
  // Fills of fewer triangles are not looked at as a grid's network.
  static constexpr std::int32_t Lattice_Triangles_From = 1 << 16;
  // Records of the list that starts at `at`, from the file itself when the
  // bytes are a mapping of it (whose pages are then left untouched).
  void copy_records(std::size_t at, std::size_t first, std::size_t count, triangle_item_type* out) const;
  // Checks that `count` records remain and sizes the list to them, its pages
  // faulted in on the threads; the records' bytes.
  std::size_t room_for_triangles(TTriangleArray& Triangles, std::int32_t count);
  void read_triangles_on_threads(TTriangleArray& Triangles, std::int32_t count);
  void read_triangles_from_file(TTriangleArray& Triangles, std::int32_t count);
  void Need(std::size_t count) const {
    if (count > m_size - m_position) {
      m_ran_out = true;
      throw EPlotReadError("Stream read error");
    }
  }
  // A count of records of record_size bytes, checked against the bytes left.
  std::int32_t Checked_Count(std::int32_t count, std::size_t record_size) const;
  std::int32_t Read_Integer_Of_Type(std::uint8_t type);

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
  // The mapped file, or -1 for bytes in memory.
  int m_file = -1;
  // The bytes before this have been handed back (mapped files only).
  std::size_t m_released = 0;
  mutable bool m_ran_out = false;
};

/*
 * Decodes plot data from the m_size bytes at m_data, moving m_position past each value. Single
 * values mostly start with a type byte from the writer's va codes, while vertices, line types and
 * patterns are raw fields without one. Triangle lists take the most care: ReadFillTriangles first
 * tries a lattice form and otherwise falls back to ReadTriangles, which picks a file read, a
 * threaded copy or a plain loop. When m_file is not negative, the bytes are a mapping of that file
 * at equal offsets, and m_released marks how far its pages have been given back.
 */
#include "plot2d/ov_reader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "core/extended_real.h"
#include "core/legacy_code_page.h"
#include "core/legend_lists.h"
#include "core/ov_memory_stream.h"
#include "plot2d/fill_triangles.h"
#include "plot2d/lattice_triangles.h"
#include "plot2d/ov_writer.h"
#include "platform/large_buffers.h"
#include "platform/portion_threads.h"
#include "platform/whole_file.h"

namespace {

const char* const Invalid_Value = "Invalid property value";

}  // namespace

TSCVersion TOVReader::ReadVersion() {
  TSCVersion version{};
  // A first byte other than 0 yields the value-initialised version; that byte has been consumed
  // all the same.
  if (ReadByte() != 0) return version;
  ReadBytes(version.data(), version.size());
  return version;
}

// Takes a type byte the caller has already read, so that ReadInt64 and ReadFloat can test for
// their wider types first and hand the rest on. The value is sign-extended to 32 bits; a type that
// is no integer of up to 32 bits raises.
std::int32_t TOVReader::Read_Integer_Of_Type(std::uint8_t type) {
  switch (type) {
    case TOVWriter::vaInt8:
      return ReadRaw<std::int8_t>();
    case TOVWriter::vaInt16:
      return ReadRaw<std::int16_t>();
    case TOVWriter::vaInt32:
      return ReadRaw<std::int32_t>();
    default:
      throw EPlotReadError(Invalid_Value);
  }
}

std::int32_t TOVReader::ReadInteger() { return Read_Integer_Of_Type(ReadByte()); }

std::int64_t TOVReader::ReadInt64() {
  const std::uint8_t type = ReadByte();
  if (type == TOVWriter::vaInt64) return ReadRaw<std::int64_t>();
  return Read_Integer_Of_Type(type);
}

double TOVReader::ReadFloat() {
  const std::uint8_t type = ReadByte();
  if (type == TOVWriter::vaDouble) return ReadRaw<double>();
  // Whole numbers are accepted where a float is expected; 64-bit ones beyond 2^53 may be rounded.
  if (type == TOVWriter::vaInt64) return static_cast<double>(ReadRaw<std::int64_t>());
  return Read_Integer_Of_Type(type);
}

bool TOVReader::ReadBoolean() {
  const std::uint8_t type = ReadByte();
  if (type == TOVWriter::vaFalse) return false;
  if (type == TOVWriter::vaTrue) return true;
  throw EPlotReadError(Invalid_Value);
}

std::string TOVReader::ReadString() {
  const std::uint8_t type = ReadByte();
  std::int64_t length = 0;
  switch (type) {
    case TOVWriter::vaString:
      // The short form has a one-byte length, at most 255; the others have a signed 32-bit length,
      // which must be checked for a negative value before it becomes a size.
      length = ReadByte();
      break;
    case TOVWriter::vaLString:
    case TOVWriter::vaUTF8String:
    case TOVWriter::vaWString:
      length = ReadRaw<std::int32_t>();
      if (length < 0) throw EPlotReadError(Invalid_Value);
      break;
    default:
      throw EPlotReadError(Invalid_Value);
  }
  // The length counts characters of two bytes for vaWString and bytes otherwise, so a wide string
  // of length 5 takes 10 bytes. raw is a view of the source, and each return below makes a string
  // of its own from it.
  const std::string_view raw = ReadView(static_cast<std::size_t>(length) * (type == TOVWriter::vaWString ? 2 : 1));
  if (type == TOVWriter::vaWString) return Utf16_To_Utf8(raw, false);
  if (type == TOVWriter::vaUTF8String) return std::string(raw);
  return Legacy_To_Utf8(raw);
}

double TOVReader::ReadExtended() {
  if (ReadByte() != TOVWriter::vaExtended) throw EPlotReadError(Invalid_Value);
  TExtendedBytes bytes;
  ReadBytes(bytes.data(), bytes.size());
  return Extended_To_Double(bytes);
}

void TOVReader::ReadListBegin() {
  if (ReadByte() != TOVWriter::vaList) throw EPlotReadError(Invalid_Value);
}

void TOVReader::ReadListEnd() {
  if (ReadByte() != TOVWriter::vaNull) throw EPlotReadError(Invalid_Value);
}

// Peeks without consuming, so after a loop on EndOfList the marker is still there for ReadListEnd
// to take.
bool TOVReader::EndOfList() const { return PeekByte() == TOVWriter::vaNull; }

xy_type TOVReader::ReadXYVertex() {
  xy_type xy;
  xy.x = ReadRaw<double>();
  xy.y = ReadRaw<double>();
  return xy;
}

xyz_type TOVReader::ReadXYZ() {
  xyz_type xyz;
  xyz.X = ReadRaw<double>();
  xyz.Y = ReadRaw<double>();
  xyz.Z = ReadRaw<double>();
  return xyz;
}

LType TOVReader::ReadLType() {
  LType line;
  // Read field by field, because the stored record is packed, with the one-byte style directly
  // before the width, and the struct in memory need not be.
  line.style = static_cast<TPenStyle>(ReadByte());
  line.width = ReadRaw<std::int32_t>();
  line.color = ReadRaw<TColor>();
  return line;
}

pattern_rec TOVReader::ReadPattern() {
  pattern_rec pattern;
  pattern.Number = ReadRaw<std::int32_t>();
  pattern.Size = ReadRaw<double>();
  pattern.Background = ReadRaw<TColor>();
  pattern.Foreground = ReadRaw<TColor>();
  pattern.Thickness = ReadRaw<std::int32_t>();
  return pattern;
}

TRect TOVReader::ReadRectangle() {
  TRect rect;
  rect.Left = ReadRaw<std::int32_t>();
  rect.Top = ReadRaw<std::int32_t>();
  rect.Right = ReadRaw<std::int32_t>();
  rect.Bottom = ReadRaw<std::int32_t>();
  return rect;
}

// Turns a negative count into an empty list and asks Need for the whole block before the caller
// makes room, so a damaged count is met here and not by a huge allocation. record_size is the
// stored size of one record.
std::int32_t TOVReader::Checked_Count(std::int32_t count, std::size_t record_size) const {
  if (count <= 0) return 0;
  Need(static_cast<std::size_t>(count) * record_size);
  return count;
}

std::int32_t TOVReader::ReadVertexCount() { return Checked_Count(ReadInteger(), sizeof(xy_type)); }

std::int32_t TOVReader::ReadVertices(TXYArray& Data) {
  const std::int32_t count = ReadVertexCount();
  Data.resize(static_cast<std::size_t>(count));
  // The vertices are copied as one block, which requires xy_type to have the stored layout of two
  // doubles, x then y.
  ReadBytes(Data.data(), Data.size() * sizeof(xy_type));
  return count;
}

std::int32_t TOVReader::ReadTriangles(TTriangleArray& Triangles) {
  const std::int32_t count = Checked_Count(ReadInteger(), sizeof(triangle_item_type));
  // The file read is preferred over the threaded copy even with one thread, since it leaves the
  // mapped pages of the block untouched. Both helpers expect m_position just after the count.
  if (m_file >= 0 && count >= Threaded_Triangles) {
    read_triangles_from_file(Triangles, count);
    return count;
  }
  if (Threads > 1 && count >= Threaded_Triangles) {
    read_triangles_on_threads(Triangles, count);
    return count;
  }
  // Appended record by record rather than resized and overwritten: a map's
  // fill holds millions of triangles, and zero-filling them first costs as
  // much as the copy.
  Triangles.clear();
  platform::Reserve_Large(Triangles, static_cast<std::size_t>(count));
  triangle_item_type triangle;
  // A list read from a mapped file gives back the file's pages as it goes,
  // so that the file and its triangles are not both held whole.
  constexpr std::int32_t release_every = 1 << 16;
  for (std::int32_t k = 0; k < count; ++k) {
    ReadBytes(&triangle, sizeof triangle);
    Triangles.push_back(triangle);
    // Pages are given back after every 65536 records. A shorter tail stays behind m_released and
    // goes with the next release.
    if (m_file >= 0 && (k + 1) % release_every == 0) {
      platform::Release_Mapped_File_Pages(m_data + m_released, m_position - m_released);
      m_released = m_position;
    }
  }
  return count;
}

namespace {

// A read of the file itself failed with Read_File_Range's error.
[[noreturn]] void Raise_File_Read_Error(int error) {
  // The file ended early: another program cut it short meanwhile.
  if (error < 0) throw EPlotReadError("Stream read error");
  throw EOsError(std::string("Unable to read the file: ") + std::strerror(error));
}

}  // namespace

// Copies the records first .. first + count - 1 of the block that starts at byte offset at. It
// leaves m_position alone, so Recognise can ask for ranges in any order; the position is moved
// once, after a lattice has been accepted.
void TOVReader::copy_records(std::size_t at, std::size_t first, std::size_t count, triangle_item_type* out) const {
  const std::size_t offset = at + first * sizeof(triangle_item_type), bytes = count * sizeof(triangle_item_type);
  if (m_file < 0) {
    std::memcpy(out, m_data + offset, bytes);
    return;
  }
  if (const int error = platform::Read_File_Range(m_file, reinterpret_cast<char*>(out), offset, bytes); error != 0)
    Raise_File_Read_Error(error);
}

std::int32_t TOVReader::ReadFillTriangles(TFill_Triangles& Triangles) {
  // Remembered from before the count, because ReadTriangles reads the count itself when the
  // lattice attempt fails or the list is too short for one.
  const std::size_t start = m_position;
  const std::int32_t count = Checked_Count(ReadInteger(), sizeof(triangle_item_type));
  if (count >= Lattice_Triangles_From) {
    const std::size_t at = m_position;
    std::shared_ptr<const TLattice_Triangles> lattice = TLattice_Triangles::Recognise(
        static_cast<std::size_t>(count),
        [&](std::size_t first, std::size_t n, triangle_item_type* out) { copy_records(at, first, n, out); },
        Threads);
    if (lattice) {
      // The records were read through copy_records, so the position has to be carried past the
      // whole block here.
      m_position = at + static_cast<std::size_t>(count) * sizeof(triangle_item_type);
      if (m_file >= 0) {
        platform::Release_Mapped_File_Pages(m_data + m_released, m_position - m_released);
        m_released = m_position;
      }
      Triangles = TFill_Triangles(std::move(lattice));
      return count;
    }
  }
  m_position = start;
  TTriangleArray list;
  ReadTriangles(list);
  Triangles = TFill_Triangles(std::move(list));
  return count;
}

// Makes the list count records long and returns their size in bytes. Need comes before the
// reservation, and the list is emptied first so that growing it does not copy old triangles. The
// pages are populated on the threads before resize touches them on this one. m_position is left
// for the caller to advance once the data is in.
std::size_t TOVReader::room_for_triangles(TTriangleArray& Triangles, std::int32_t count) {
  const std::size_t records = static_cast<std::size_t>(count);
  const std::size_t bytes = records * sizeof(triangle_item_type);
  Need(bytes);
  Triangles.clear();
  platform::Reserve_Large(Triangles, records);
  platform::Populate_Pages_On_Threads(Triangles.data(), bytes, Threads);
  Triangles.resize(records);
  return bytes;
}

// The records of bytes in memory are copied in portions on the threads, each
// to its own place (a mapped file's are read from the file instead).
void TOVReader::read_triangles_on_threads(TTriangleArray& Triangles, std::int32_t count) {
  constexpr std::size_t portion = std::size_t(1) << 16;
  const std::size_t records = static_cast<std::size_t>(count);
  const std::size_t bytes = room_for_triangles(Triangles, count);
  // Rounded up so that a remainder gets a portion of its own: 200000 records make 4 portions,
  // three of 65536 and a last one of 3392.
  const std::size_t portions = (records + portion - 1) / portion;
  const std::uint8_t* source = m_data + m_position;
  platform::Run_Portions_On_Threads(Threads, portions, [&](std::size_t k) {
    const std::size_t first = k * portion, n = std::min(portion, records - first);
    const std::uint8_t* from = source + first * sizeof(triangle_item_type);
    std::memcpy(Triangles.data() + first, from, n * sizeof(triangle_item_type));
  });
  // Moved after all portions are done, as each one works out its place from the fixed start.
  m_position += bytes;
}

// A map's colour fill, hundreds of megabytes, is read from the file in
// pieces on the threads, straight into the list: on a virtual machine the
// first touch of each page of the mapping cost three times the copy out of
// the system's cache (0.04 against 0.011 s for 290 MB on four threads).
// The mapping's pages of the block are never touched.
void TOVReader::read_triangles_from_file(TTriangleArray& Triangles, std::int32_t count) {
  // Pieces are cut by bytes, not by records, so a triangle may straddle two of them. That does no
  // harm, because each piece lands at the same offset in the list as it has in the block.
  constexpr std::size_t piece = std::size_t(1) << 20;
  const std::size_t bytes = room_for_triangles(Triangles, count);
  auto* target = reinterpret_cast<char*>(Triangles.data());
  const std::size_t pieces = (bytes + piece - 1) / piece;
  std::atomic<int> failure{0};
  platform::Run_Portions_On_Threads(Threads, pieces, [&](std::size_t k) {
    const std::size_t first = k * piece, n = std::min(piece, bytes - first);
    // After a failure the pieces not yet started are skipped. The error is raised below on the
    // calling thread, not from within a worker.
    if (failure.load(std::memory_order_relaxed) != 0) return;
    if (const int error = platform::Read_File_Range(m_file, target + first, m_position + first, n); error != 0)
      failure.store(error, std::memory_order_relaxed);
  });
  if (const int error = failure.load(); error != 0) {
    // Emptied before raising, so that the caller is not left with a partly filled list that looks
    // complete.
    Triangles.clear();
    Raise_File_Read_Error(error);
  }
  m_position += bytes;
  platform::Release_Mapped_File_Pages(m_data + m_released, m_position - m_released);
  m_released = m_position;
}

std::int32_t TOVReader::ReadCustomColors(TColorfill_Array& CustColors) {
  constexpr std::size_t record = 24;
  const std::int32_t count = Checked_Count(ReadInteger(), record);
  CustColors.resize(static_cast<std::size_t>(count));
  for (TColorfill_interval& interval : CustColors) {
    interval.min = ReadRaw<double>();
    interval.max = ReadRaw<double>();
    interval.color = ReadRaw<TColor>();
    // The last four bytes of the 24-byte record (8 + 8 + 4 + 4) are read just to step over them.
    ReadRaw<std::int32_t>();
  }
  return count;
}

// Copies at most BlockSize bytes but steps over all the stored ones and returns the stored count:
// with 40 bytes stored and a BlockSize of 16, it copies 16, moves 40 and returns 40. A shorter
// stored block leaves the rest of Block as it was. When fewer bytes remain than the count says,
// nothing is copied, the position goes to the end and the result is 0.
std::int32_t TOVReader::ReadBlock(void* Block, std::size_t BlockSize) {
  const std::int32_t count = ReadInteger();
  if (count <= 0) return count;
  if (static_cast<std::size_t>(count) > m_size - m_position) {
    m_position = m_size;
    return 0;
  }
  std::memcpy(Block, m_data + m_position, std::min(BlockSize, static_cast<std::size_t>(count)));
  m_position += static_cast<std::size_t>(count);
  return count;
}

std::int32_t TOVReader::ReadMemoryStream(TOVMemoryStream& MS) {
  const std::int32_t count = ReadInteger();
  // Any failure from here on is raised again with the byte count added, which tells a damaged
  // count from a lack of memory. The count is read outside the try, since the message needs it.
  try {
    if (count < 0) throw EPlotReadError(Invalid_Value);
    Need(static_cast<std::size_t>(count));
    MS.Set_Size(count);
    if (count > 0) std::memcpy(MS.Memory(), m_data + m_position, static_cast<std::size_t>(count));
    m_position += static_cast<std::size_t>(count);
  } catch (const std::exception& error) {
    throw EPlotReadError(std::string(error.what()) + " - Unable to read or allocate " + std::to_string(count) +
                         " bytes.");
  }
  // Rewound so that the caller reads the stream from its start.
  MS.Set_Position(0);
  return count;
}

std::int32_t TOVReader::ReadStringlist(std::vector<std::string>& S) {
  const std::int32_t count = ReadInteger();
  if (count < 0) throw EPlotReadError(Invalid_Value);
  Need(static_cast<std::size_t>(count));
  // The count is in bytes of UTF-16 text. An odd last byte is left out of the view but still
  // stepped over: a count of 7 gives 6 bytes of text and moves the position by 7.
  std::string_view raw(reinterpret_cast<const char*>(m_data + m_position), static_cast<std::size_t>(count) & ~1u);
  m_position += static_cast<std::size_t>(count);
  // FF FE is the UTF-16 little-endian byte order mark; left in, it would become part of the first
  // line.
  if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF && static_cast<unsigned char>(raw[1]) == 0xFE)
    raw.remove_prefix(2);
  S = Split_Text_Lines(Utf16_To_Utf8(raw, false));
  return static_cast<std::int32_t>(S.size());
}

void TOVReader::ReadFilter(bool& LoFilter, double& LoCutoff, bool& HiFilter, double& HiCutoff) {
  LoFilter = ReadBoolean();
  LoCutoff = ReadFloat();
  HiFilter = ReadBoolean();
  HiCutoff = ReadFloat();
}

std::int32_t TOVReader::ReadPatternLegend(TUniPatLegend& Items) {
  // A stored pattern takes 24 bytes, the sum of the fields ReadPattern reads (4 + 8 + 4 + 4 + 4).
  const std::int32_t count = Checked_Count(ReadInteger(), 24);
  std::vector<pattern_rec> patterns(static_cast<std::size_t>(count));
  for (pattern_rec& pattern : patterns) pattern = ReadPattern();
  std::vector<std::string> captions;
  // An empty legend ends after its count; reading a flag and captions there would eat into the
  // next value.
  if (count > 0) {
    ReadFlag();
    ReadStringlist(captions);
  }
  // Cleared after everything has been read, so an exception during reading leaves the old items in
  // place.
  Items.Clear();
  for (std::size_t k = 0; k < patterns.size(); ++k) {
    const pattern_rec& p = patterns[k];
    // Captions are matched to patterns by position. With fewer captions than patterns the
    // remaining items get an empty one, and surplus captions are ignored.
    Items.AddItem(p.Background, p.Foreground, p.Number, p.Size, p.Thickness,
                  k < captions.size() ? captions[k] : std::string());
  }
  return count;
}

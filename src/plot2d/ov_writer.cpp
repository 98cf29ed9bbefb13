/*
 * Serialises plot values into the byte buffer m_out. A Save method puts a flag in front and then
 * the value, either through a Write method that adds a type byte or as raw fields whose layout
 * follows from the flag alone. Order is therefore the format: moving or adding a write changes
 * what a reader must expect. Large triangle lists may stay outside the buffer, noted in m_borrowed
 * with the offset where they belong, and Place_Triangle_Runs produces the records of a triangle
 * source on several threads.
 */
#include "plot2d/ov_writer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

#include "core/extended_real.h"
#include "core/legend_lists.h"
#include "core/ov_memory_stream.h"
#include "platform/portion_threads.h"

// Vertices, triangles and UTF-16 text are copied straight from memory, so the machine's byte order
// becomes the file's.
static_assert(std::endian::native == std::endian::little, "plot files are written in the machine's byte order");

// Damaged input never fails: a byte that starts no valid sequence becomes U+FFFD and decoding
// resumes at the very next byte.
std::u16string Utf8_To_Utf16(const std::string& text) {
  std::u16string out;
  // Enough for the worst case, as no sequence yields more UTF-16 units than it has bytes.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    std::uint32_t code = 0xFFFD;
    std::size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0 || (c & 0xF0) == 0xE0 || (c & 0xF8) == 0xF0) {
      length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
      std::uint32_t value = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      // Must be settled before the loop, which would otherwise read past the end of a sequence cut
      // short.
      bool valid = i + length <= n;
      for (std::size_t k = 1; valid && k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) valid = false;
        value = (value << 6) | (s[i + k] & 0x3F);
      }
      // The least value that needs this length, which rejects overlong forms: C0 80 decodes to 0,
      // below 0x80, and so comes out as two U+FFFD. Surrogate values and those above 0x10FFFF are
      // refused as well.
      const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      if (valid && value >= least && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
        code = value;
      else
        length = 1;
    }
    // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, giving D83D and
    // DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

void TOVWriter::WriteBytes(const void* data, std::size_t count) { m_out.append(static_cast<const char*>(data), count); }

void TOVWriter::SaveVersion() {
  // The leading zero byte announces that eight more bytes follow, which is how
  // TOVReader::ReadVersion tells this form from a single byte.
  static const char version[9] = {0, 'S', 'C', '3', '2', 0, 0, 0, 0};
  WriteBytes(version, sizeof(version));
}

void TOVWriter::SaveClass(const std::string& AClassName) {
  SaveFlag(scStartObject);
  WriteString(AClassName);
}

// Picks the narrowest signed type that holds the value, so 127 takes one byte after the tag and
// 200 takes two.
void TOVWriter::WriteInteger(std::int32_t value) {
  if (value >= -128 && value <= 127) {
    WriteByte(vaInt8);
    WriteRaw(static_cast<std::int8_t>(value));
  } else if (value >= -32768 && value <= 32767) {
    WriteByte(vaInt16);
    WriteRaw(static_cast<std::int16_t>(value));
  } else {
    WriteByte(vaInt32);
    WriteRaw(value);
  }
}

void TOVWriter::WriteInt64(std::int64_t value) {
  // Values that fit 32 bits go through WriteInteger, so a 64-bit count of 5 is stored in a single
  // byte after its tag.
  if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteInteger(static_cast<std::int32_t>(value));
  } else {
    WriteByte(vaInt64);
    WriteRaw(value);
  }
}

void TOVWriter::WriteDouble(double value) {
  WriteByte(vaDouble);
  WriteRaw(value);
}

void TOVWriter::WriteExtended(double value) {
  WriteByte(vaExtended);
  const TExtendedBytes bytes = Double_To_Extended(value);
  WriteBytes(bytes.data(), bytes.size());
}

// The shortest faithful form: single bytes while they are shorter than the
// UTF-16 form (ASCII as such, anything else as UTF-8), else UTF-16. The
// empty text takes the UTF-16 form with a count of 0.
void TOVWriter::WriteString(const std::string& value) {
  const std::u16string wide = Utf8_To_Utf16(value);
  // "abc" is 3 bytes against 6 and stays in single bytes; a lone two-byte character is 2 against 2
  // and goes out as UTF-16.
  if (value.size() < 2 * wide.size()) {
    bool ascii = true;
    for (const char c : value)
      if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (!ascii) {
      WriteByte(vaUTF8String);
      // This count is in bytes, whereas the one after vaWString is in UTF-16 units.
      WriteRaw(static_cast<std::int32_t>(value.size()));
    } else if (value.size() > 255) {
      WriteByte(vaLString);
      WriteRaw(static_cast<std::int32_t>(value.size()));
    } else {
      WriteByte(vaString);
      WriteRaw(static_cast<std::uint8_t>(value.size()));
    }
    WriteBytes(value.data(), value.size());
    return;
  }
  WriteByte(vaWString);
  WriteRaw(static_cast<std::int32_t>(wide.size()));
  WriteBytes(wide.data(), wide.size() * sizeof(char16_t));
}

void TOVWriter::SaveInteger(TSCFlag flag, std::int32_t value) {
  SaveFlag(flag);
  WriteInteger(value);
}

void TOVWriter::SaveInt64(TSCFlag flag, std::int64_t value) {
  SaveFlag(flag);
  WriteInt64(value);
}

void TOVWriter::SaveReal(TSCFlag flag, double value) {
  SaveFlag(flag);
  WriteDouble(value);
}

void TOVWriter::SaveBoolean(TSCFlag flag, bool value) {
  SaveFlag(flag);
  WriteBoolean(value);
}

void TOVWriter::SaveString(TSCFlag flag, const std::string& value) {
  SaveFlag(flag);
  WriteString(value);
}

// 9 bytes: style, width, colour.
void TOVWriter::SaveLType(TSCFlag flag, const LType& line_type) {
  SaveFlag(flag);
  WriteRaw(static_cast<std::uint8_t>(line_type.style));
  WriteRaw(line_type.width);
  WriteRaw(line_type.color);
}

// The coordinates carry no type byte, unlike WriteDouble's, so only the flag tells a reader what
// follows.
void TOVWriter::SaveXYVertex(TSCFlag flag, const xy_type& xy) {
  SaveFlag(flag);
  WriteRaw(xy.x);
  WriteRaw(xy.y);
}

void TOVWriter::SaveXYZ(TSCFlag flag, const xyz_type& xyz) {
  SaveFlag(flag);
  WriteRaw(xyz.X);
  WriteRaw(xyz.Y);
  WriteRaw(xyz.Z);
}

namespace {

// 24 bytes: number, size, background, foreground, thickness.
void Write_Pattern_Record(TOVWriter& writer, const pattern_rec& value) {
  // Shared by SavePattern and SavePatternLegend, so a change of layout here alters both.
  writer.WriteRaw(value.Number);
  writer.WriteRaw(value.Size);
  writer.WriteRaw(value.Background);
  writer.WriteRaw(value.Foreground);
  writer.WriteRaw(value.Thickness);
}

}  // namespace

void TOVWriter::SavePattern(const pattern_rec& value, TSCFlag flag) {
  SaveFlag(flag);
  Write_Pattern_Record(*this, value);
}

void TOVWriter::SaveRectangle(const TRect& value, TSCFlag flag) {
  SaveFlag(flag);
  WriteRaw(value.Left);
  WriteRaw(value.Top);
  WriteRaw(value.Right);
  WriteRaw(value.Bottom);
}

void TOVWriter::SaveBlock(TSCFlag flag, const void* PBlock, std::int64_t Size) {
  SaveFlag(flag);
  // The count is written even for an empty block, so the flag is always followed by a value;
  // SaveVertices and SaveTriangles leave out the flag too when there is nothing to store.
  WriteInt64(Size);
  if (Size > 0) WriteBytes(PBlock, static_cast<std::size_t>(Size));
}

void TOVWriter::SaveStream(TSCFlag flag, const TOVMemoryStream& S) { SaveBlock(flag, S.Memory(), S.Get_Size()); }

void TOVWriter::SaveVertices(std::int32_t Count, const xy_type* Data) {
  if (Count <= 0) return;
  SaveFlag(scVertices);
  WriteInteger(Count);
  WriteBytes(Data, static_cast<std::size_t>(Count) * sizeof(xy_type));
}

void TOVWriter::SaveTriangles(const triangle_item_type* Triangles, std::int32_t Count) {
  if (Count <= 0) return;
  SaveFlag(scTriangles);
  WriteInteger(Count);
  // Only a fill's own triangles are borrowed: other large blocks (an encoded
  // picture, a converted string) are temporaries gone before the file is written.
  const std::size_t size = static_cast<std::size_t>(Count) * sizeof(triangle_item_type);
  // A borrowed block adds nothing to m_out. If 500 bytes are there now, the block is noted at
  // offset 500 and the next byte written also lands at 500, so the block goes before it. The array
  // must stay alive and unchanged until the borrowed entries have been written out.
  if (m_borrowed != nullptr && size >= Borrow_Threshold)
    m_borrowed->push_back({m_out.size(), Triangles, size});
  else
    WriteBytes(Triangles, size);
}

void TOVWriter::SaveTriangles(const TOVTriangleSource& Triangles) {
  const std::size_t count = Triangles.Count();
  if (count == 0) return;
  SaveFlag(scTriangles);
  WriteInteger(static_cast<std::int32_t>(count));
  const std::size_t size = count * sizeof(triangle_item_type);
  if (m_borrowed != nullptr && size >= Borrow_Threshold) {
    // The null data pointer marks an entry whose records come from the source, which must outlive
    // the entry.
    m_borrowed->push_back({m_out.size(), nullptr, size, &Triangles});
    return;
  }
  const std::size_t start = m_out.size();
  // Sized before any thread starts, so the buffer does not move while the threads copy into
  // separate parts of it.
  m_out.resize(start + size);
  Place_Triangle_Runs(Triangles, [&](std::size_t offset, const void* data, std::size_t bytes) {
    std::memcpy(m_out.data() + start + offset, data, bytes);
    return true;
  });
}

// Calls place from several threads at once and in no fixed order, so place must allow that and go
// by the offset alone. Returns false once a call of place has failed; some runs may then never
// have been placed.
bool Place_Triangle_Runs(const TOVTriangleSource& source,
                         const std::function<bool(std::size_t offset, const void* data, std::size_t size)>& place) {
  constexpr std::size_t run = 16384;
  const std::size_t count = source.Count();
  // Rounds up: 40000 records make 3 runs, the last with 7232.
  const std::size_t runs = (count + run - 1) / run;
  // Leaving here also keeps the clamp below valid, as its upper bound must not be less than 1.
  if (runs == 0) return true;
  const auto threads = static_cast<std::int32_t>(
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(source.Copy_Threads(), 1)), 1, runs));
  // A run is about a megabyte: a write of that size goes through the file's
  // cache, where a longer one would go past it and wait on the disk. Each
  // thread makes its runs in a room of its own and places them itself, so
  // that no thread waits for the others to make theirs before it writes.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};
  platform::Run_Portions_On_Threads(threads, static_cast<std::size_t>(threads), [&](std::size_t) {
    std::vector<triangle_item_type> records(std::min(run, count));
    // Each thread takes the next free run from the shared counter, so no run is made twice. After
    // a failure the others finish the run in hand and take no more.
    for (std::size_t r = next++; r < runs && !stopped.load(); r = next++) {
      const std::size_t from = r * run, made = std::min(run, count - from);
      source.Copy(from, made, records.data());
      if (!place(from * sizeof(triangle_item_type), records.data(), made * sizeof(triangle_item_type)))
        stopped = true;
    }
  });
  return !stopped.load();
}

// 24 bytes a record: min, max, colour and four zero bytes.
void TOVWriter::SaveCustomColors(const TColorfill_interval* CustColors, std::int32_t Count) {
  if (Count <= 0) return;
  SaveFlag(scCustomColors);
  WriteInteger(Count);
  // Written field by field, so the last four bytes are zero whatever the record holds in memory.
  for (std::int32_t k = 0; k < Count; ++k) {
    WriteRaw(CustColors[k].min);
    WriteRaw(CustColors[k].max);
    WriteRaw(CustColors[k].color);
    WriteRaw(std::int32_t{0});
  }
}

// The byte count, then the byte-order mark FF FE and every line followed by
// CR LF, in UTF-16 little-endian.
void TOVWriter::WriteStringListBody(const std::vector<std::string>& S) {
  // The mark and line ends are part of the byte count: a single line "ab" gives 1 + 2 + 2 units,
  // which is 10 bytes.
  std::u16string text(1, u'\xFEFF');
  for (const std::string& line : S) {
    text += Utf8_To_Utf16(line);
    text += u"\r\n";
  }
  WriteInt64(static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
  WriteBytes(text.data(), text.size() * sizeof(char16_t));
}

void TOVWriter::SaveStringlist(const std::vector<std::string>& S) {
  if (S.empty()) return;
  SaveFlag(scStringlist);
  WriteStringListBody(S);
}

// All four values are written even when a filter is off, so the record keeps its order and its
// cutoffs.
void TOVWriter::SaveFilter(bool LoFilter, double LoCutoff, bool HiFilter, double HiCutoff) {
  SaveFlag(scFilter);
  WriteBoolean(LoFilter);
  WriteDouble(LoCutoff);
  WriteBoolean(HiFilter);
  WriteDouble(HiCutoff);
}

void TOVWriter::SavePatternLegend(TSCFlag flag, const TUniPatLegend& Items) {
  SaveFlag(flag);
  WriteInteger(Items.Count());
  // Captions follow all the patterns as one string list, matched by position: line k belongs to
  // pattern k. An empty legend ends after its count of 0, since SaveStringlist then writes
  // nothing.
  std::vector<std::string> captions;
  for (std::int32_t k = 0; k < Items.Count(); ++k) {
    Write_Pattern_Record(*this, Items.Get_Item(k)->pattern);
    captions.push_back(Items.Get_Item(k)->caption);
  }
  SaveStringlist(captions);
}

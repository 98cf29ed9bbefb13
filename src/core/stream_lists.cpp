/*
 * Converts records to and from fixed byte layouts and stores them end to end in the stream that
 * each list itself is. A codec struct holds one record kind's size and its two conversions;
 * write_record, read_record and load_record do the stream work for whichever codec they are given,
 * so the list methods mostly just name one. TRealList needs no codec, because the bytes of a
 * double already are its record. Reading and writing share one stream position, so the order of
 * calls decides which record is touched.
 */
#include "core/stream_lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/legacy_code_page.h"
#include "core/ranges.h"

// The helpers below copy numbers in the machine's own byte order. On a big-endian machine that
// would give a different file format, so such a build stops here.
static_assert(std::endian::native == std::endian::little, "record layouts are little-endian");

namespace {

template <std::size_t Size>
using TBytes = std::array<std::uint8_t, Size>;

// Copies through memcpy because a byte array gives no alignment for a double or an integer at an
// arbitrary offset. The type of the value decides how many bytes are written, so it has to match
// the layout, and offset plus that size must stay within the record.
template <typename T, std::size_t Size>
void put(TBytes<Size>& bytes, std::size_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The type is named by the caller and must be the one that put wrote at this offset.
template <typename T, std::size_t Size>
T get(const TBytes<Size>& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// Fills a 256-byte field. The bytes behind the text are not written here; they are zero because
// each encode starts from a zeroed array.
template <std::size_t Size>
void put_short_text(TBytes<Size>& bytes, std::size_t offset, const std::string& text) {
  const std::string legacy = Utf8_To_Legacy(text);
  // The limit applies after conversion, so it counts bytes of the legacy code page, not of UTF-8.
  // Of 300 such bytes the first 255 are kept, as the length must fit in one byte.
  const std::size_t length = std::min<std::size_t>(legacy.size(), 255);
  bytes[offset] = static_cast<std::uint8_t>(length);
  std::memcpy(bytes.data() + offset + 1, legacy.data(), length);
}

template <std::size_t Size>
std::string get_short_text(const TBytes<Size>& bytes, std::size_t offset) {
  // One byte cannot exceed 255, so the characters read stay within the 256-byte field whatever the
  // stream holds.
  const std::size_t length = bytes[offset];
  return Legacy_To_Utf8(std::string_view(reinterpret_cast<const char*>(bytes.data() + offset + 1), length));
}

// Takes 24 bytes: three doubles, eight bytes apart.
template <std::size_t Size>
void put_xyz(TBytes<Size>& bytes, std::size_t offset, const xyz_type& p) {
  put(bytes, offset, p.X);
  put(bytes, offset + 8, p.Y);
  put(bytes, offset + 16, p.Z);
}

template <std::size_t Size>
xyz_type get_xyz(const TBytes<Size>& bytes, std::size_t offset) {
  return {get<double>(bytes, offset), get<double>(bytes, offset + 8), get<double>(bytes, offset + 16)};
}

// Each record kind: its size and its two directions of conversion.
struct TLegendCodec {
  static constexpr std::size_t size = TPatLegendList::Record_Size;
  using record = legend_item_type;
  static TBytes<size> encode(const record& r) {
    // Bytes 13 to 15 and 292 to 295 are reached by none of the writes below; the braces make them
    // zero, so equal records give equal bytes.
    TBytes<size> b{};
    put(b, 0, r.background);
    put(b, 4, r.foreground);
    put(b, 8, r.pattern);
    b[12] = r.line_type.style;
    put(b, 16, r.line_type.width);
    put(b, 20, r.line_type.color);
    put(b, 24, r.size);
    put(b, 32, r.thickness);
    put_short_text(b, 36, r.caption);
    return b;
  }
  static void decode(const TBytes<size>& b, record& r) {
    r.background = get<TColor>(b, 0);
    r.foreground = get<TColor>(b, 4);
    r.pattern = get<std::int32_t>(b, 8);
    r.line_type.style = static_cast<TPenStyle>(b[12]);
    r.line_type.width = get<std::int32_t>(b, 16);
    r.line_type.color = get<TColor>(b, 20);
    r.size = get<double>(b, 24);
    r.thickness = get<std::int32_t>(b, 32);
    r.caption = get_short_text(b, 36);
  }
};

struct TTextCodec {
  static constexpr std::size_t size = TTextList::Record_Size;
  using record = std::string;
  static TBytes<size> encode(const record& r) {
    TBytes<size> b{};
    put_short_text(b, 0, r);
    return b;
  }
  static void decode(const TBytes<size>& b, record& r) { r = get_short_text(b, 0); }
};

struct TTextTableCodec {
  static constexpr std::size_t size = TTextTableList::Record_Size;
  using record = text_table_item_type;
  static TBytes<size> encode(const record& r) {
    TBytes<size> b{};
    put_short_text(b, 0, r.left_text);
    // The right text starts at 256 however short the left one is.
    put_short_text(b, 256, r.right_text);
    return b;
  }
  static void decode(const TBytes<size>& b, record& r) {
    r.left_text = get_short_text(b, 0);
    r.right_text = get_short_text(b, 256);
  }
};

struct TTriangleCodec {
  static constexpr std::size_t size = TTriangleList::Record_Size;
  using record = triangle_item_type;
  static TBytes<size> encode(const record& r) {
    TBytes<size> b{};
    put_xyz(b, 0, r.p1);
    put_xyz(b, 24, r.p2);
    put_xyz(b, 48, r.p3);
    return b;
  }
  static void decode(const TBytes<size>& b, record& r) {
    r.p1 = get_xyz(b, 0);
    r.p2 = get_xyz(b, 24);
    r.p3 = get_xyz(b, 48);
  }
};

struct TMinMaxColorCodec {
  static constexpr std::size_t size = TMinMaxColorList::Record_Size;
  using record = min_max_coloDouble;
  static TBytes<size> encode(const record& r) {
    // Bytes 20 to 23 stay zero, since the color ends at 20.
    TBytes<size> b{};
    put(b, 0, r.min);
    put(b, 8, r.max);
    put(b, 16, r.color);
    return b;
  }
  static void decode(const TBytes<size>& b, record& r) {
    r.min = get<double>(b, 0);
    r.max = get<double>(b, 8);
    r.color = get<TColor>(b, 16);
  }
};

template <typename Codec>
void write_record(TOVMemoryStream& stream, const typename Codec::record& r) {
  // The record is encoded completely before the stream is touched, so it goes out in a single
  // write.
  const auto bytes = Codec::encode(r);
  stream.Write(bytes.data(), Codec::size);
}

// The destination's own bytes stand in for whatever the stream does not
// hold, so a partial record changes only the bytes that are stored.
template <typename Codec>
bool read_record(TOVMemoryStream& stream, typename Codec::record& r) {
  // If only 24 bytes of a 72-byte triangle are left, p1 is replaced and p2 and p3 come back from
  // these bytes unchanged.
  auto bytes = Codec::encode(r);
  const std::int64_t read = stream.Read(bytes.data(), Codec::size);
  // With nothing read, decoding is skipped. Otherwise a text in the destination would come back
  // cut to 255 bytes and passed through the legacy code page.
  if (read > 0) Codec::decode(bytes, r);
  return read == static_cast<std::int64_t>(Codec::size);
}

template <typename Codec>
bool load_record(TOVMemoryStream& stream, std::int32_t n, typename Codec::record& r) {
  // Both factors are widened first: record 10,000,000 of 296 bytes starts beyond the range of a
  // 32-bit integer.
  stream.Seek(static_cast<std::int64_t>(n) * static_cast<std::int64_t>(Codec::size), TSeekOrigin::Beginning);
  return read_record<Codec>(stream, r);
}

// The integer division ignores a trailing partial record: 600 bytes of 296-byte records count as
// 2.
std::int32_t population_of(const TOVMemoryStream& stream, std::int64_t record_size) {
  return static_cast<std::int32_t>(stream.Get_Size() / record_size);
}

}  // namespace

bool TItemList::Copy(TOVMemoryStream& source) {
  const std::int64_t size = source.Get_Size();
  // Taking the source's size first also drops the excess when this list was longer.
  Set_Size(size);
  Seek(0, TSeekOrigin::Beginning);
  // An empty source needs no copying and counts as success.
  const std::int64_t copied = size > 0 ? CopyFrom(source, size) : 0;
  // Leaves the position where a following Add appends.
  Seek(0, TSeekOrigin::End);
  return copied == size;
}

void TPatLegendList::Add(TColor background, TColor foreground, std::int32_t pattern, double size,
                         std::int32_t thickness, const std::string& caption) {
  legend_item_type item;
  item.background = background;
  item.foreground = foreground;
  item.pattern = pattern;
  item.line_type = Make_LType(0, 0, psSolid);
  item.size = size;
  item.thickness = thickness;
  item.caption = caption;
  write_record<TLegendCodec>(*this, item);
}
bool TPatLegendList::Load(std::int32_t n, legend_item_type& item) { return load_record<TLegendCodec>(*this, n, item); }
bool TPatLegendList::Next(legend_item_type& item) { return read_record<TLegendCodec>(*this, item); }
std::int32_t TPatLegendList::Population() const { return population_of(*this, Record_Size); }

void TTextList::Add(const std::string& text) { write_record<TTextCodec>(*this, text); }
bool TTextList::Load(std::int32_t n, std::string& text) { return load_record<TTextCodec>(*this, n, text); }
bool TTextList::Next(std::string& text) { return read_record<TTextCodec>(*this, text); }
std::int32_t TTextList::Population() const { return population_of(*this, Record_Size); }

void TTextTableList::Add(const std::string& left_text, const std::string& right_text) {
  write_record<TTextTableCodec>(*this, text_table_item_type{left_text, right_text});
}
bool TTextTableList::Load(std::int32_t n, text_table_item_type& item) {
  return load_record<TTextTableCodec>(*this, n, item);
}
bool TTextTableList::Next(text_table_item_type& item) { return read_record<TTextTableCodec>(*this, item); }
std::int32_t TTextTableList::Population() const { return population_of(*this, Record_Size); }

// The range fields have no initial values in the class, so the constructor has to set them.
TTriangleList::TTriangleList(const std::string& unit_name, const std::string& method_name)
    : TItemList(unit_name, method_name) {
  Reset_Ranges();
}

// Makes the three ranges empty, so that the first vertex sets both ends of each.
void TTriangleList::Reset_Ranges() {
  Init_Min_Max(x_min, x_max);
  Init_Min_Max(y_min, y_max);
  Init_Min_Max(z_min, z_max);
}

// A dropped triangle changes neither the records nor the ranges.
void TTriangleList::Add(const xyz_type& p1, const xyz_type& p2, const xyz_type& p3) {
  if (p1.Z <= -Null_Threshold || p2.Z <= -Null_Threshold || p3.Z <= -Null_Threshold) return;
  triangle_item_type t{p1, p2, p3};
  // Three exchanges sort the vertices by Z: 5, 3, 1 becomes 3, 5, 1, then 1, 5, 3, then 1, 3, 5.
  // Whole points move, so X and Y stay with their Z, but the order in which the caller went round
  // the triangle may be lost.
  if (t.p1.Z > t.p2.Z) std::swap(t.p1, t.p2);
  if (t.p1.Z > t.p3.Z) std::swap(t.p1, t.p3);
  if (t.p2.Z > t.p3.Z) std::swap(t.p2, t.p3);
  write_record<TTriangleCodec>(*this, t);
  for (const xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
    Update_Min_Max(x_min, x_max, p->X);
    Update_Min_Max(y_min, y_max, p->Y);
    Update_Min_Max(z_min, z_max, p->Z);
  }
}

// The ranges have to go with the records, or they would keep describing removed triangles.
void TTriangleList::Clear() {
  TItemList::Clear();
  Reset_Ranges();
}

// Useful after the records arrived without Add, for example through Copy, which fills the stream
// but no range. It moves the shared position, so it must not be called in the middle of a Next
// loop.
void TTriangleList::UpdateMinMax() {
  Init_Min_Max(x_min, x_max);
  Init_Min_Max(y_min, y_max);
  Seek(0, TSeekOrigin::Beginning);
  // Counting whole records keeps a trailing partial one out of the ranges.
  const std::int32_t count = Population();
  triangle_item_type t{};
  for (std::int32_t k = 0; k < count; ++k) {
    read_record<TTriangleCodec>(*this, t);
    for (const xyz_type* p : {&t.p1, &t.p2, &t.p3}) {
      Update_Min_Max(x_min, x_max, p->X);
      Update_Min_Max(y_min, y_max, p->Y);
    }
  }
  Seek(0, TSeekOrigin::Beginning);
}

bool TTriangleList::Load(std::int32_t n, triangle_item_type& triangle) {
  return load_record<TTriangleCodec>(*this, n, triangle);
}
bool TTriangleList::Next(triangle_item_type& triangle) { return read_record<TTriangleCodec>(*this, triangle); }
std::int32_t TTriangleList::Population() const { return population_of(*this, Record_Size); }

void TMinMaxColorList::Add(double min, double max, TColor color) {
  write_record<TMinMaxColorCodec>(*this, min_max_coloDouble{min, max, color});
}
bool TMinMaxColorList::Load(std::int32_t n, min_max_coloDouble& item) {
  return load_record<TMinMaxColorCodec>(*this, n, item);
}
bool TMinMaxColorList::Next(min_max_coloDouble& item) { return read_record<TMinMaxColorCodec>(*this, item); }
std::int32_t TMinMaxColorList::Population() const { return population_of(*this, Record_Size); }

TRealList::TRealList() : TOVMemoryStream("MetaLst", "TRealList.Create") {}

// Sets the range back to empty along with the data, as a new list has it.
void TRealList::Clear() {
  TOVMemoryStream::Clear();
  Init_Min_Max(min, max);
}

void TRealList::Add(double value) {
  Write(&value, Record_Size);
  Update_Min_Max(min, max, value);
}

// The position ends behind value n, so an Add that follows overwrites value n + 1 unless n was the
// last one.
void TRealList::Save(std::int32_t n, double value) {
  Seek(static_cast<std::int64_t>(n) * Record_Size, TSeekOrigin::Beginning);
  Write(&value, Record_Size);
}

// Positions the stream and leaves the reading to Next, so the position ends behind value n and a
// loop can go on with Next.
bool TRealList::Load(std::int32_t n, double& value) {
  Seek(static_cast<std::int64_t>(n) * Record_Size, TSeekOrigin::Beginning);
  return Next(value);
}

// A partial double keeps the destination's other bytes, as for every list.
bool TRealList::Next(double& value) { return Read(&value, Record_Size) == Record_Size; }

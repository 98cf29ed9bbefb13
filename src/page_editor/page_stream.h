#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/errors/ov_error.h"
#include "core/records.h"
#include "graphics_tables/canvas.h"

// The tagged binary stream of page files, undo snapshots and the editor's
// clipboard: a raw 524-byte header, then values that each begin with a tag
// byte naming their kind (the component-stream encoding that the 2D plot
// file uses as well), nested in lists. Keys are upper-case strings written
// just before the values they introduce.
namespace page_editor {

// A page stream is damaged: a value of a kind its place does not allow, a
// list that does not open or close where it must, or bytes that end inside
// a value. Raised by the reader; nothing is read past the end of the bytes.
class EPageReadError : public EOvError {
 public:
  using EOvError::EOvError;
};

inline constexpr std::size_t Header_Size = 524;

// The page file's header: a short string of at most 7 characters (length
// byte first), the major and minor version, 512 reserved bytes.
struct TOVHeader {
  std::array<char, 8> ID{};
  std::uint16_t MajVersion = 0;
  std::uint16_t MinVersion = 0;

  std::string Magic() const;
  // At most 7 characters; the bytes after them are zeros.
  void Set_Magic(std::string_view magic);
};

// The printer page on which a page was laid out, in printer dots.
struct TOVPageSize {
  std::int32_t XDPI = 0;
  std::int32_t YDPI = 0;
  std::int32_t PageWidth = 0;
  std::int32_t PageHeight = 0;
  std::int32_t HorzMargin = 0;
  std::int32_t VertMargin = 0;
};

// A font of a page object: face, size in points, style bits (1 bold,
// 2 italic, 4 underline, 8 strike-out) and colour.
struct TOVFont {
  std::string Name = "Arial";
  std::int32_t Size = 12;
  std::int32_t Style = 0;
  TColor Color = clBlack;
};

enum : std::uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaFalse = 8,
  vaTrue = 9,
  vaLString = 12,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};

// Writes a page stream to the end of a byte string.
class TOVWriter {
 public:
  explicit TOVWriter(std::string& target) : m_out(target) {}

  void WriteListBegin() { WriteByte(vaList); }
  void WriteListEnd() { WriteByte(vaNull); }
  // ASCII as a short or long string, other text as UTF-8 while that is
  // shorter than twice its UTF-16 length, else as UTF-16.
  void WriteString(const std::string& value);
  // The smallest of the 8-, 16- and 32-bit forms; a 64-bit value takes the
  // 64-bit form only when it does not fit in 32 bits.
  void WriteInteger(std::int32_t value);
  void WriteInteger(std::int64_t value);
  // As a 10-byte extended real.
  void WriteFloat(double value);
  void WriteBoolean(bool value) { WriteByte(value ? vaTrue : vaFalse); }
  // Raw bytes, without a tag.
  void Write(const void* data, std::size_t count) { m_out.append(static_cast<const char*>(data), count); }

  // "OVR15", version 15.0.
  void WriteHeader();
  void WriteHeader(const TOVHeader& header);
  // The 24 raw bytes.
  void WritePageSize(const TOVPageSize& size);

  // The compounds, each with its key.
  void WriteColor(TColor color);
  void WritePen(const TOvPen& pen);
  void WriteBrush(TColor color, std::int32_t style);
  void WriteFont(const TOVFont& font);
  void WritePoint(std::int32_t x, std::int32_t y);
  void WriteRect(const TRect& rect);
  void WriteOVPattern(std::int32_t index, std::int32_t line_width, TColor back, TColor fore, double density);
  // "EMBEDDED", the byte count and the bytes of the file; nothing when the
  // file does not exist. Raises EOsError when it exists but cannot be read.
  void WriteFile(const std::string& file_name);

 private:
  void WriteByte(std::uint8_t value) { m_out.push_back(static_cast<char>(value)); }
  template <typename T>
  void WriteRaw(const T& value) {
    Write(&value, sizeof(T));
  }
  std::string& m_out;
};

// Reads a page stream from bytes in memory. Every length is checked against
// the bytes that remain before anything is allocated.
class TOVReader {
 public:
  TOVReader(const void* data, std::size_t size) : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}
  explicit TOVReader(std::string_view bytes) : TOVReader(bytes.data(), bytes.size()) {}

  std::size_t Position() const { return m_position; }
  std::size_t Size() const { return m_size; }
  // A read has met the end of the bytes: the stream is cut short, and
  // whoever passes over a damaged value must not read on.
  bool Ran_Out() const { return m_ran_out; }

  void ReadListBegin();
  void ReadListEnd();
  // True when the next tag ends a list; nothing is consumed.
  bool EndOfList() const;
  std::string ReadString();
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  double ReadFloat();
  bool ReadBoolean();
  void Read(void* target, std::size_t count);
  // The next `count` bytes without copying them.
  std::string_view ReadView(std::size_t count);

  TOVHeader ReadHeader();
  TOVPageSize ReadPageSize();

  // The compounds whose key the caller has read.
  void ReadPen(TOvPen& pen);
  void ReadBrush(TColor& color, std::int32_t& style);
  void ReadFont(TOVFont& font);
  TPoint ReadPoint();
  TRect ReadRect();
  void ReadOVPattern(std::int32_t& index, double& density, TColor& back, TColor& fore, std::int32_t& line_width);
  // After "EMBEDDED": the count (a 32-bit integer; a negative one or one
  // larger than the bytes left is an error) and that many bytes.
  std::string_view ReadEmbeddedFile();

 private:
  std::uint8_t ReadByte() {
    Need(1);
    return m_data[m_position++];
  }
  template <typename T>
  T ReadRaw() {
    T value;
    Read(&value, sizeof(T));
    return value;
  }
  std::int32_t Integer_Of_Type(std::uint8_t type);
  void Need(std::size_t count) const;

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
  mutable bool m_ran_out = false;
};

}  // namespace page_editor

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.h"
#include "platform/errors/ov_error.h"
#include "graphics_tables/canvas.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_writer.h"

// The tagged binary stream of page files, undo snapshots and the editor's
// clipboard: a raw 524-byte header, then values that each begin with a tag
// byte naming their kind, nested in lists. The values are the 2D plot
// file's, so the plot stream's reader and writer read and write them (and
// raise its EPlotReadError for a damaged stream); the page adds its header,
// its extended reals and its keyed compounds. Keys are upper-case strings
// written just before the values they introduce.
namespace page_editor {

inline constexpr std::size_t Header_Size = 524;

// A coordinate, size or resolution beyond any page: the whole file is
// refused with it, where a record damaged otherwise is passed over.
class EPageOutOfRange : public EOvError {
 public:
  using EOvError::EOvError;
};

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

// Writes a page stream to the end of a byte string.
class TOVWriter : public ::TOVWriter {
 public:
  explicit TOVWriter(std::string& target) : ::TOVWriter(target) {}

  // The smallest of the 8-, 16- and 32-bit forms; a 64-bit value takes the
  // 64-bit form only when it does not fit in 32 bits.
  using ::TOVWriter::WriteInteger;
  void WriteInteger(std::int64_t value) { WriteInt64(value); }
  // Page reals are 10-byte extended reals.
  void WriteFloat(double value) { WriteExtended(value); }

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
};

// Reads a page stream from bytes in memory. Every length is checked against
// the bytes that remain before anything is allocated.
class TOVReader : public ::TOVReader {
 public:
  TOVReader(const void* data, std::size_t size) : ::TOVReader(data, size) {}
  explicit TOVReader(std::string_view bytes) : TOVReader(bytes.data(), bytes.size()) {}

  // A real: an extended real (what pages write), else what a plot real may
  // be (a double or an integer of any size).
  double ReadFloat();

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
};

}  // namespace page_editor

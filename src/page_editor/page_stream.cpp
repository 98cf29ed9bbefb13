/*
 * Writes and reads the binary parts of a page file: a fixed header and page size, then compounds
 * such as pens, fonts and points. Writers put a key string first and the value after it, and pens,
 * brushes and fonts wrap their own key and value pairs in a list. The readers here begin behind
 * the compound's key, so the caller must have read that key to choose the method. Header and page
 * size carry no keys, which makes their field order the format itself. Page sizes, points and
 * rectangles are range checked on reading, not on writing.
 */
#include "page_editor/page_stream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors/ov_error.h"

namespace page_editor {

namespace {

const char* const Invalid_Value = "Invalid property value";

}  // namespace

std::string TOVHeader::Magic() const {
  // The first byte is the length, as in a Pascal string. Going through an unsigned byte keeps a
  // value above 127 from turning negative, and the cap of 7 keeps a damaged length inside the ID.
  const auto length = static_cast<std::size_t>(static_cast<std::uint8_t>(ID[0]));
  return std::string(ID.data() + 1, std::min<std::size_t>(length, 7));
}

void TOVHeader::Set_Magic(std::string_view magic) {
  // Clearing first leaves zeros behind a short magic: "OVR15" becomes the byte 5, five characters
  // and two zeros. Anything past 7 characters is cut off.
  ID.fill(0);
  const std::size_t length = std::min<std::size_t>(magic.size(), 7);
  ID[0] = static_cast<char>(length);
  std::memcpy(ID.data() + 1, magic.data(), length);
}

void TOVWriter::WriteHeader() {
  TOVHeader header;
  header.Set_Magic("OVR15");
  header.MajVersion = 15;
  header.MinVersion = 0;
  WriteHeader(header);
}

// The fields are copied one at a time to offsets 0, 8 and 10, so padding in the struct never
// reaches the file. ReadHeader uses the same offsets; change both together.
void TOVWriter::WriteHeader(const TOVHeader& header) {
  char bytes[Header_Size] = {};
  std::memcpy(bytes, header.ID.data(), header.ID.size());
  std::memcpy(bytes + 8, &header.MajVersion, 2);
  std::memcpy(bytes + 10, &header.MinVersion, 2);
  WriteBytes(bytes, sizeof(bytes));
}

void TOVWriter::WritePageSize(const TOVPageSize& size) {
  for (const std::int32_t value :
       {size.XDPI, size.YDPI, size.PageWidth, size.PageHeight, size.HorzMargin, size.VertMargin})
    WriteRaw(value);
}

// Writes a whole key and value pair, so inside a pen, brush or font list it is simply one more
// entry.
void TOVWriter::WriteColor(TColor color) {
  WriteString("COLOR");
  WriteInteger(static_cast<std::int32_t>(color));
}

void TOVWriter::WritePen(const TOvPen& pen) {
  WriteString("PEN");
  WriteListBegin();
  WriteColor(pen.Color);
  WriteString("WIDTH");
  WriteInteger(pen.Width);
  WriteString("STYLE");
  WriteInteger(static_cast<std::int32_t>(pen.Style));
  WriteListEnd();
}

void TOVWriter::WriteBrush(TColor color, std::int32_t style) {
  WriteString("BRUSH");
  WriteListBegin();
  WriteColor(color);
  WriteString("STYLE");
  WriteInteger(style);
  WriteListEnd();
}

void TOVWriter::WriteFont(const TOVFont& font) {
  WriteString("FONT");
  WriteListBegin();
  WriteString("NAME");
  WriteString(font.Name);
  WriteString("SIZE");
  WriteInteger(font.Size);
  WriteString("STYLE");
  WriteInteger(font.Style);
  WriteColor(font.Color);
  WriteListEnd();
}

void TOVWriter::WritePoint(std::int32_t x, std::int32_t y) {
  WriteInteger(x);
  WriteInteger(y);
}

void TOVWriter::WriteRect(const TRect& rect) {
  WriteString("RECTANGLE");
  WriteInteger(rect.Left);
  WriteInteger(rect.Top);
  WriteInteger(rect.Right);
  WriteInteger(rect.Bottom);
}

// The stream order differs from the parameter order: index, density, line width, fore, back.
// ReadOVPattern relies on it.
void TOVWriter::WriteOVPattern(std::int32_t index, std::int32_t line_width, TColor back, TColor fore, double density) {
  WriteString("OVPATTERN");
  WriteInteger(index);
  WriteFloat(density);
  WriteInteger(line_width);
  WriteInteger(static_cast<std::int32_t>(fore));
  WriteInteger(static_cast<std::int32_t>(back));
}

void TOVWriter::WriteFile(const std::string& file_name) {
  std::error_code error;
  // With no name or no regular file nothing is written, not even the key. The error code overload
  // reports a failed lookup as false instead of throwing.
  if (file_name.empty() || !std::filesystem::is_regular_file(file_name, error)) return;
  std::ifstream in(file_name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that fails to open throws here, before the key is written, so no EMBEDDED entry is left
  // without its bytes.
  if (!in.good() && !in.eof()) throw EOsError("Unable to read " + file_name);
  WriteString("EMBEDDED");
  WriteInteger(static_cast<std::int64_t>(bytes.size()));
  WriteBytes(bytes.data(), bytes.size());
}

// Takes both float forms. The type byte is only peeked at, so the method that then reads the value
// still finds it.
double TOVReader::ReadFloat() {
  if (PeekByte() == ::TOVWriter::vaExtended) return ReadExtended();
  return ::TOVReader::ReadFloat();
}

// Returns the fields as found; judging the magic and version is left to the caller.
TOVHeader TOVReader::ReadHeader() {
  char bytes[Header_Size];
  ReadBytes(bytes, sizeof(bytes));
  TOVHeader header;
  std::memcpy(header.ID.data(), bytes, header.ID.size());
  std::memcpy(&header.MajVersion, bytes + 8, 2);
  std::memcpy(&header.MinVersion, bytes + 10, 2);
  return header;
}

namespace {

// A page is at most a few metres of paper at a printer's resolution; every
// coordinate, size and resolution of a page file lies far inside this, and
// one beyond it is damage. Keeping them there also keeps every sum and
// difference that scaling and drawing form inside 32-bit integers.
constexpr std::int32_t Page_Coordinate_Limit = 1 << 24;
constexpr std::int32_t Page_Resolution_Limit = 100000;

// Both limits are themselves allowed: 16777216 passes, 16777217 throws.
void Check_Coordinate(std::int32_t value, const char* what) {
  if (value < -Page_Coordinate_Limit || value > Page_Coordinate_Limit)
    throw EPageOutOfRange(std::string(what) + " " + std::to_string(value) + " lies outside the page's range (" +
                   std::to_string(-Page_Coordinate_Limit) + " to " + std::to_string(Page_Coordinate_Limit) + ").");
}

}  // namespace

TOVPageSize TOVReader::ReadPageSize() {
  TOVPageSize size;
  size.XDPI = ReadRaw<std::int32_t>();
  size.YDPI = ReadRaw<std::int32_t>();
  size.PageWidth = ReadRaw<std::int32_t>();
  size.PageHeight = ReadRaw<std::int32_t>();
  size.HorzMargin = ReadRaw<std::int32_t>();
  size.VertMargin = ReadRaw<std::int32_t>();
  if (size.XDPI <= 0 || size.YDPI <= 0 || size.XDPI > Page_Resolution_Limit || size.YDPI > Page_Resolution_Limit)
    throw EPageOutOfRange("The page's resolution " + std::to_string(size.XDPI) + " x " + std::to_string(size.YDPI) +
                   " dpi is outside 1 to " + std::to_string(Page_Resolution_Limit) + ".");
  if (size.PageWidth <= 0 || size.PageHeight <= 0 || size.PageWidth > Page_Coordinate_Limit ||
      size.PageHeight > Page_Coordinate_Limit)
    throw EPageOutOfRange("The page's size " + std::to_string(size.PageWidth) + " x " + std::to_string(size.PageHeight) +
                   " is outside 1 to " + std::to_string(Page_Coordinate_Limit) + ".");
  // Each margin may take up to half the page, so a pair of equal margins cannot overlap. The
  // halves round down: a width of 2101 allows 1050. The size was checked above, so both halves
  // come from positive numbers.
  if (size.HorzMargin < 0 || size.VertMargin < 0 || size.HorzMargin > size.PageWidth / 2 ||
      size.VertMargin > size.PageHeight / 2)
    throw EPageOutOfRange("The page's margins " + std::to_string(size.HorzMargin) + " and " +
                   std::to_string(size.VertMargin) + " do not fit its size.");
  return size;
}

// The compounds read key and value pairs until their list ends; a key they
// do not know is passed over by itself, as older editors wrote them.
void TOVReader::ReadPen(TOvPen& pen) {
  // Entries may come in any order. A key absent from the list leaves that field of the pen as the
  // caller set it, so defaults belong in place before the call.
  ReadListBegin();
  while (!EndOfList()) {
    const std::string key = ReadString();
    if (key == "COLOR")
      pen.Color = ReadInteger();
    else if (key == "WIDTH")
      pen.Width = ReadInteger();
    else if (key == "STYLE")
      pen.Style = static_cast<TPenStyle>(ReadInteger());
  }
  ReadListEnd();
}

void TOVReader::ReadBrush(TColor& color, std::int32_t& style) {
  ReadListBegin();
  while (!EndOfList()) {
    const std::string key = ReadString();
    if (key == "COLOR")
      color = ReadInteger();
    else if (key == "STYLE")
      style = ReadInteger();
  }
  ReadListEnd();
}

void TOVReader::ReadFont(TOVFont& font) {
  ReadListBegin();
  while (!EndOfList()) {
    const std::string key = ReadString();
    if (key == "NAME")
      font.Name = ReadString();
    else if (key == "SIZE")
      font.Size = ReadInteger();
    else if (key == "STYLE")
      font.Style = ReadInteger();
    else if (key == "COLOR")
      font.Color = ReadInteger();
  }
  ReadListEnd();
}

TPoint TOVReader::ReadPoint() {
  TPoint point;
  point.X = ReadInteger();
  point.Y = ReadInteger();
  Check_Coordinate(point.X, "A point's x");
  Check_Coordinate(point.Y, "A point's y");
  return point;
}

// The sides are checked one by one and kept as read; a right side smaller than the left passes
// through unswapped.
TRect TOVReader::ReadRect() {
  TRect rect;
  rect.Left = ReadInteger();
  rect.Top = ReadInteger();
  rect.Right = ReadInteger();
  rect.Bottom = ReadInteger();
  Check_Coordinate(rect.Left, "A rectangle's left side");
  Check_Coordinate(rect.Top, "A rectangle's top");
  Check_Coordinate(rect.Right, "A rectangle's right side");
  Check_Coordinate(rect.Bottom, "A rectangle's bottom");
  return rect;
}

void TOVReader::ReadOVPattern(std::int32_t& index, double& density, TColor& back, TColor& fore,
                              std::int32_t& line_width) {
  index = ReadInteger();
  density = ReadFloat();
  line_width = ReadInteger();
  fore = ReadInteger();
  back = ReadInteger();
}

std::string_view TOVReader::ReadEmbeddedFile() {
  const std::int32_t count = ReadInteger();
  // Must come before the cast, which would turn -1 into the largest size there is.
  if (count < 0) throw EPlotReadError(Invalid_Value);
  // The result is a view, not a string of its own; copy it if it has to outlive the bytes it
  // points to.
  return ReadView(static_cast<std::size_t>(count));
}

}  // namespace page_editor

/*
 * Reads the framing of the older plot files from a file_object and decodes their fields. For one
 * record the calls run in a fixed order, Read_Record_Head, Read_Payload and, where a block
 * follows, Read_Block, because each starts at the file position the one before it left. The
 * payload is copied out of the file, so its fields can be read in any order by offset, and the
 * numeric getters all pass through the bounds check in Raw. Progress, skipped-record warnings and
 * the splitting of text blocks into lines are helpers for the loops that read the records.
 */
#include "plot2d/legacy_plot_records.h"

#include <algorithm>
#include <cstring>

#include "core/legacy_code_page.h"
#include "core/ov_memory_stream.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "plot2d/bin_file.h"

namespace {

[[noreturn]] void damaged(const file_object& file, const TLegacyRecordHead& head, const std::string& what) {
  throw ELegacyPlotError("The older plot file \"" + file.binary_file_name + "\" is damaged: " + what +
                         " of the record of type " + std::to_string(head.type) + " at byte " +
                         std::to_string(head.start) + " runs past the end of the file.");
}

}  // namespace

// Puts the bytes together lowest first, whatever the byte order of the machine: 34 12 gives
// 0x1234. The count must not exceed 8, the width of the result.
std::uint64_t TLegacyPayload::Raw(std::size_t offset, std::size_t count) const {
  // The offset is tested first because the subtraction is unsigned. With 10 bytes and offset 12,
  // 10 - 12 would wrap to a huge number and the read would be let through.
  if (offset > m_bytes.size() || count > m_bytes.size() - offset)
    throw ELegacyShortRecord("a field at byte " + std::to_string(offset) + " lies beyond the record's " +
                             std::to_string(m_bytes.size()) + " bytes");
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < count; ++k) value |= static_cast<std::uint64_t>(m_bytes[offset + k]) << (8 * k);
  return value;
}

std::uint8_t TLegacyPayload::Byte(std::size_t offset) const { return static_cast<std::uint8_t>(Raw(offset, 1)); }

std::int16_t TLegacyPayload::Int16(std::size_t offset) const {
  // Narrowing to the unsigned type of the same width first puts the sign bit where the signed type
  // expects it, so FF FF gives -1 and not 65535.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(Raw(offset, 2)));
}

std::uint16_t TLegacyPayload::UInt16(std::size_t offset) const { return static_cast<std::uint16_t>(Raw(offset, 2)); }

std::int32_t TLegacyPayload::Int32(std::size_t offset) const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(offset, 4)));
}

std::int64_t TLegacyPayload::Int64(std::size_t offset) const { return static_cast<std::int64_t>(Raw(offset, 8)); }

double TLegacyPayload::Double(std::size_t offset) const {
  const std::uint64_t bits = Raw(offset, 8);
  double value;
  // Copying the bits keeps the value exact; a cast of the integer would convert it as a number
  // instead.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string TLegacyPayload::Text(std::size_t offset) const {
  const std::size_t length = Byte(offset);
  // Byte has already thrown unless the offset lies inside the payload, so this subtraction cannot
  // wrap. Only the characters in use must be present, not the whole field: a length of 5 at offset
  // 10 needs 16 bytes.
  if (length > m_bytes.size() - offset - 1)
    throw ELegacyShortRecord("a text of " + std::to_string(length) + " characters at byte " + std::to_string(offset) +
                             " runs beyond the record's " + std::to_string(m_bytes.size()) + " bytes");
  return Legacy_To_Utf8(std::string(reinterpret_cast<const char*>(m_bytes.data()) + offset + 1, length));
}

LType TLegacyPayload::PackedLType(std::size_t offset) const {
  LType line;
  line.style = Legacy_Pen_Style(Byte(offset));
  line.width = Int32(offset + 1);
  line.color = Color(offset + 5);
  return line;
}

LType TLegacyPayload::LType12(std::size_t offset) const {
  LType line;
  line.style = Legacy_Pen_Style(Byte(offset));
  line.width = Int32(offset + 4);
  line.color = Color(offset + 8);
  return line;
}

TRect TLegacyPayload::Rect(std::size_t offset) const {
  return {Int32(offset), Int32(offset + 4), Int32(offset + 8), Int32(offset + 12)};
}

TPenStyle Legacy_Pen_Style(std::uint8_t ordinal) {
  return ordinal <= psAlternate ? static_cast<TPenStyle>(ordinal) : psSolid;
}

TPLAppendage Legacy_Appendage(std::int32_t value) {
  // The upper three bytes are ignored, so 0x102 counts as 2.
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  return low <= plSymbol ? static_cast<TPLAppendage>(low) : plNone;
}

bool Read_Record_Head(file_object& file, TLegacyRecordHead& head) {
  if (file.eof()) return false;
  head.start = file.FilePos();
  if (file.FileSize() - head.start < 4) {
    // An exact end of data has returned false above, so 1 to 3 bytes are left here. The type is
    // cleared because the caller may reuse the head, and the message would then name the previous
    // record's type.
    head.type = 0;
    damaged(file, head, "the head");
  }
  head.type = file.get_word();
  head.size = file.get_word();
  return true;
}

TLegacyPayload Read_Payload(file_object& file, const TLegacyRecordHead& head) {
  // Compares with the bytes that remain, so a payload ending exactly at the end of the file is
  // accepted.
  if (file.FileSize() - file.FilePos() < head.size) damaged(file, head, "the payload");
  std::vector<std::uint8_t> bytes(head.size);
  if (!bytes.empty()) file.retrieve(bytes.data(), head.size);
  return TLegacyPayload(std::move(bytes));
}

void Check_Block(file_object& file, const TLegacyRecordHead& head, std::int64_t count, const char* what) {
  // Comparing the count with the remainder, instead of adding it to the position, cannot overflow
  // however large the stored length is.
  if (count < 0 || count > file.FileSize() - file.FilePos()) damaged(file, head, what);
}

void Read_Block(file_object& file, const TLegacyRecordHead& head, std::int64_t count, const char* what,
                TOVMemoryStream& target) {
  Check_Block(file, head, count, what);
  if (count == 0) return;
  target.Write(file.gfx_stream().Memory() + file.FilePos(), count);
  // The block was copied straight from the file's memory, which does not move the file position.
  // Without this step the next head would be read from the block's own bytes.
  file.seek(file.FilePos() + count);
}

namespace {

void warn(const std::string& file, std::int64_t count, const std::string& what, std::uint16_t type,
          std::int64_t start) {
  // Lets Report pass both counters without testing them first.
  if (count <= 0) return;
  Report_Run_Warning(std::to_string(count) + " record" + (count == 1 ? "" : "s") + " of the older plot file \"" +
                     file + "\" " + (count == 1 ? "is" : "are") + " " + what + " and " + (count == 1 ? "was" : "were") +
                     " left out (the first of type " + std::to_string(type) + " at byte " + std::to_string(start) +
                     ").");
}

}  // namespace

void TLegacyRecordNotes::Report(const std::string& file) const {
  warn(file, m_unknown.Count, "of a kind this version does not know", m_unknown.First_Type, m_unknown.First_Start);
  warn(file, m_short.Count, m_short.Count == 1 ? "shorter than the layout of its kind" : "shorter than the layout of their kind",
       m_short.First_Type, m_short.First_Start);
}

void TLegacyRecordNotes::Refuse_Short(const file_object& file, const TLegacyRecordHead& head) {
  throw ELegacyPlotError("The older plot file \"" + file.binary_file_name + "\" is damaged: the record of type " +
                         std::to_string(head.type) + " at byte " + std::to_string(head.start) + " has " +
                         std::to_string(head.size) +
                         " bytes, fewer than its kind's layout, so the block that follows it cannot be found.");
}

void TLegacyProgress::Report(const file_object& file) {
  const double size = static_cast<double>(file.FileSize());
  if (size <= 0) return;
  const double f = static_cast<double>(file.FilePos()) / size;
  // The mark moves only when a report is made. In a file of 1000 bytes, records ending at 90, 150,
  // 240 and 260 give reports at 150 and 260, since 0.24 is not above 0.15 + 0.1.
  if (f > m_last + 0.1) {
    Zardoz_Progress(static_cast<double>(file.FilePos()), size);
    m_last = f;
  }
}

std::vector<std::string> Legacy_Text_Lines(TOVMemoryStream& stream) {
  std::vector<std::string> lines;
  const std::int64_t start = std::clamp<std::int64_t>(stream.Get_Position(), 0, stream.Get_Size());
  const char* data = reinterpret_cast<const char*>(stream.Memory());
  std::string line;
  // True while characters wait without a line end. Text that closes with a line end therefore gets
  // no extra empty line, while two line ends in a row still give an empty one.
  bool pending = false;
  for (std::int64_t k = start; k < stream.Get_Size(); ++k) {
    const char c = data[k];
    if (c == '\r' || c == '\n') {
      lines.push_back(Legacy_To_Utf8(line));
      line.clear();
      pending = false;
      // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
      if (c == '\r' && k + 1 < stream.Get_Size() && data[k + 1] == '\n') ++k;
    } else {
      line.push_back(c);
      pending = true;
    }
  }
  if (pending) lines.push_back(Legacy_To_Utf8(line));
  // The text is used up: a second call without repositioning returns no lines.
  stream.Set_Position(stream.Get_Size());
  return lines;
}

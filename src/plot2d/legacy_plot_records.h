#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "platform/errors/ov_error.h"
#include "core/records.h"

class file_object;
class TOVMemoryStream;

// The framing that the three older plot-file versions ("OV32D", "OV32E",
// "OV32F") share: records of type (word), size (word) and size bytes of
// payload, some followed by a trailing block whose length is a payload
// field. Everything here reads outside input, so every length is checked
// against what the file holds before it is used.

// A damaged older plot file: a record or its trailing block runs past the
// end of the data, or a block length is negative.
class ELegacyPlotError : public EOvError {
 public:
  using EOvError::EOvError;
};

// A field read beyond the payload of its record: the record is shorter
// than its kind's layout, and its missing fields would be read as zeros.
class ELegacyShortRecord : public ELegacyPlotError {
 public:
  using ELegacyPlotError::ELegacyPlotError;
};

// One record as read: type, payload size and where its head starts.
struct TLegacyRecordHead {
  std::uint16_t type = 0;
  std::uint16_t size = 0;
  std::int64_t start = 0;
};

// The payload of one record, read field by field at byte offsets. A field
// that lies (partly) beyond the payload raises ELegacyShortRecord: the
// record is damaged, and a value made of zeros would be drawn as if read.
class TLegacyPayload {
 public:
  TLegacyPayload() = default;
  explicit TLegacyPayload(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

  std::size_t Size() const { return m_bytes.size(); }
  std::uint8_t Byte(std::size_t offset) const;
  // One byte: 0 false, anything else true.
  bool Bool(std::size_t offset) const { return Byte(offset) != 0; }
  std::int16_t Int16(std::size_t offset) const;
  std::uint16_t UInt16(std::size_t offset) const;
  std::int32_t Int32(std::size_t offset) const;
  std::int64_t Int64(std::size_t offset) const;
  double Double(std::size_t offset) const;
  TColor Color(std::size_t offset) const { return Int32(offset); }
  // A 256-byte short string: a length byte and up to 255 characters of the
  // legacy code page, returned as UTF-8.
  std::string Text(std::size_t offset) const;
  // The packed 9-byte line type of version F: style byte, width Int32, colour.
  LType PackedLType(std::size_t offset) const;
  // The 12-byte line type: style byte, three unused bytes, width, colour.
  LType LType12(std::size_t offset) const;
  TRect Rect(std::size_t offset) const;
  xy_type Point(std::size_t offset) const { return {Double(offset), Double(offset + 8)}; }

 private:
  std::uint64_t Raw(std::size_t offset, std::size_t count) const;
  std::vector<std::uint8_t> m_bytes;
};

// A pen-style byte as the drawing code knows it; an ordinal outside the
// pen styles is drawn solid.
TPenStyle Legacy_Pen_Style(std::uint8_t ordinal);
// The low byte of a stored appendage type; one outside the kinds is none.
TPLAppendage Legacy_Appendage(std::int32_t value);

// Reads the next record head; false at the end of the data. A head cut off
// by the end of the file raises ELegacyPlotError.
bool Read_Record_Head(file_object& file, TLegacyRecordHead& head);
// Reads the head's payload; raises ELegacyPlotError when fewer bytes remain.
TLegacyPayload Read_Payload(file_object& file, const TLegacyRecordHead& head);
// Checks that a trailing block of count bytes follows in full; raises
// ELegacyPlotError for a negative count or one beyond the end.
void Check_Block(file_object& file, const TLegacyRecordHead& head, std::int64_t count, const char* what);
// Reads a checked trailing block into the target stream (appended at its
// position); the file's position moves past the block.
void Read_Block(file_object& file, const TLegacyRecordHead& head, std::int64_t count, const char* what,
                TOVMemoryStream& target);

// What a record loop passed over, told once after the loop as a warning
// with the count and the first of them: records of a kind the version does
// not know, and records shorter than their kind's layout. A converted plot
// looks whole without them, so they must not pass unnoticed.
class TLegacyRecordNotes {
 public:
  void Unknown(const TLegacyRecordHead& head) { note(m_unknown, head); }
  // Acts on a record through `act`; a record shorter than its layout is
  // left out and noted. One that a trailing block follows raises
  // ELegacyPlotError instead: the block's length is among what is missing,
  // so the records after it cannot be found.
  template <typename TAct>
  void Act(const file_object& file, const TLegacyRecordHead& head, bool has_block, TAct act) {
    try {
      act();
    } catch (const ELegacyShortRecord&) {
      if (has_block) Refuse_Short(file, head);
      note(m_short, head);
    }
  }
  // The warnings, naming the file; nothing when nothing was passed over.
  void Report(const std::string& file) const;
  [[noreturn]] static void Refuse_Short(const file_object& file, const TLegacyRecordHead& head);

 private:
  struct TCount {
    std::int64_t Count = 0;
    std::uint16_t First_Type = 0;
    std::int64_t First_Start = 0;
  };
  static void note(TCount& count, const TLegacyRecordHead& head) {
    if (count.Count++ == 0) {
      count.First_Type = head.type;
      count.First_Start = head.start;
    }
  }
  TCount m_unknown, m_short;
};

// The progress report of the record loops: after a record, whenever the
// position has grown by more than a tenth of the file since the last report.
class TLegacyProgress {
 public:
  void Report(const file_object& file);

 private:
  double m_last = 0;
};

// The lines of text from the stream's position to its end (CR LF, LF or CR
// ends), read in the legacy code page.
std::vector<std::string> Legacy_Text_Lines(TOVMemoryStream& stream);

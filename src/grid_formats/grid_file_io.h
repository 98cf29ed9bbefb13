#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

// Streaming input and output for the grid and block-model exchange formats.
// Grids of millions of nodes pass through a fixed buffer: no reader holds a
// whole file and no writer builds one in memory.

// --- Reading ---------------------------------------------------------------

// A file read through a buffer, byte by byte or by text tokens. Text line
// ends may be CR LF, LF or CR.
class TGridFileReader {
 public:
  // Raises EOsError "Cannot open file "<name>"." when it cannot be opened.
  explicit TGridFileReader(const std::string& file_name);
  ~TGridFileReader();
  TGridFileReader(const TGridFileReader&) = delete;
  TGridFileReader& operator=(const TGridFileReader&) = delete;

  const std::string& File_Name() const { return m_file_name; }
  std::uint64_t Size() const { return m_size; }
  std::uint64_t Position() const { return m_consumed + m_at; }
  std::uint64_t Remaining() const { return m_size - Position(); }
  bool Eof();
  // Back to the first byte.
  void Rewind();
  // The next byte without taking it; -1 at the end of the file.
  int Peek() { return peek(); }

  // --- Binary: little-endian values; a short file raises EOvError
  //     "Read beyond end of file" naming the file.
  void Read_Bytes(void* target, std::size_t count);
  void Skip_Bytes(std::uint64_t count);
  std::int16_t Read_Int16();
  std::int32_t Read_Int32();
  float Read_Single();
  double Read_Double();

  // --- Text.
  // The next line without its end; false at the end of the file.
  bool Read_Line(std::string& line);
  // Skips blanks, tabs and line ends; true when nothing else is left.
  bool Seek_Eof();
  // Free-format reading: blanks, tabs and line ends are skipped, then the
  // token runs to the next blank, tab or line end. Empty at the end.
  std::string_view Next_Token();
  // The next token as a plain decimal number ("." separator, optional
  // exponent); a malformed token raises EConvertError naming it and the
  // file, and the end of the file raises EOvError.
  double Read_Real();
  std::int32_t Read_Integer();
  // Discards what is left of the current line and its end.
  void Skip_Line();
  // The fewest bytes that hold `values` free-format numbers: one character
  // each and a separator between them. A header that claims more nodes than
  // that is damaged: a header of 32767 x 32767 nodes would otherwise take
  // gigabytes only to fail on the first row.
  static std::uint64_t Text_Bytes_For(std::int64_t values) {
    return values > 0 ? 2 * static_cast<std::uint64_t>(values) - 1 : 0;
  }

 private:
  bool fill();
  int peek();
  void take() { ++m_at; }

  std::string m_file_name;
  std::FILE* m_file = nullptr;
  std::uint64_t m_size = 0;
  std::vector<char> m_buffer;
  std::size_t m_at = 0;
  std::size_t m_end = 0;
  std::uint64_t m_consumed = 0;
  std::string m_token;
};

// The rest of a text file as whole lines, a piece of lines at a time, for
// readers that parse the lines of a piece on several threads: the piece's
// text is read in one go, only the lines that fit are handed out, and a
// line cut by the piece's end begins the next piece. The lines are those
// Read_Line gives (ends CR LF, LF or CR, taken off).
class TGridLinePieces {
 public:
  // From the reader's position on; a piece holds about `piece_bytes` of
  // text (more when one line is longer).
  TGridLinePieces(TGridFileReader& in, std::size_t piece_bytes);
  // The next piece's lines, at most `most`; empty at the end of the file.
  // The views hold until the next call.
  const std::vector<std::string_view>& Next(std::size_t most);

 private:
  TGridFileReader& m_in;
  std::vector<char> m_text;
  std::size_t m_kept = 0;  // bytes of a cut line kept at the start of m_text
  std::size_t m_used = 0;  // bytes of m_text holding text
  std::vector<std::string_view> m_lines;
};

// The first bytes of a file (fewer when it is shorter; empty when it cannot
// be read), for the formats' cheap content checks.
std::string Read_File_Head(const std::string& file_name, std::size_t count = 512);
// No NUL byte among the bytes: a text file as far as the check can tell.
bool Looks_Like_Text(std::string_view head);

// A plain decimal number of the whole text (blanks around it allowed);
// false when it is not one.
bool Parse_Plain_Real(std::string_view text, double& value);
// The same for a text without blanks around it, inline: readers of millions
// of values call it for each.
inline bool Parse_Plain_Real_Token(std::string_view text, double& value) {
  const char* begin = text.data();
  const char* const end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  if (begin == end) return false;
  const char first = *begin == '-' && end - begin > 1 ? begin[1] : *begin;
  if (!(first >= '0' && first <= '9') && first != '.') return false;
  // Most values of a grid are short fixed-point texts ("-123.456789"):
  // digits of at most 2^53 with at most 22 after the point are read here,
  // the digits as an integer divided by the power of ten, both exact, so
  // that the one rounding of the division gives the nearest double, as the
  // full conversion does. Anything else is left to that conversion.
  {
    static constexpr double powers[] = {1E0,  1E1,  1E2,  1E3,  1E4,  1E5,  1E6,  1E7,  1E8,  1E9,  1E10, 1E11,
                                        1E12, 1E13, 1E14, 1E15, 1E16, 1E17, 1E18, 1E19, 1E20, 1E21, 1E22};
    const char* p = begin;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    int count = 0, after = -1;
    for (; p != end && count <= 19; ++p) {
      if (*p >= '0' && *p <= '9') {
        digits = digits * 10 + std::uint64_t(*p - '0');
        ++count;
        if (after >= 0) ++after;
      } else if (*p == '.' && after < 0) {
        after = 0;
      } else {
        break;
      }
    }
    if (p == end && count > 0 && count <= 19 && digits <= (std::uint64_t(1) << 53) && after <= 22) {
      const double magnitude = after > 0 ? double(digits) / powers[after] : double(digits);
      value = negative ? -magnitude : magnitude;
      return true;
    }
  }
  const auto [stop, error] = std::from_chars(begin, end, value);
  return error == std::errc() && stop == end;
}
bool Parse_Plain_Integer(std::string_view text, std::int32_t& value);
// As above, raising EConvertError "'<text>' is not a valid floating point
// value" (or "integer value").
double Plain_Real_Strict(std::string_view text);
std::int32_t Plain_Integer_Strict(std::string_view text);

// --- Writing ---------------------------------------------------------------

namespace platform {
class TAtomicFile;
class TWrite_Behind;
}

// An output file written atomically: the bytes go to a temporary file beside
// the target through a buffer, and Commit renames it over the target; a
// writer destroyed without Commit (an error, a cancel) removes the temporary
// file and leaves any earlier file of that name as it was. Write errors
// raise EOsError "Unable to write <file>: <reason>". Past the first few
// megabytes the bytes are written behind the writer (platform::TWrite_Behind),
// so an error may be raised by a later write or by Commit.
class TGridFileWriter {
 public:
  explicit TGridFileWriter(const std::string& file_name);
  ~TGridFileWriter();
  TGridFileWriter(const TGridFileWriter&) = delete;
  TGridFileWriter& operator=(const TGridFileWriter&) = delete;

  void Write(std::string_view bytes);
  // The text followed by CR LF.
  void Write_Line(std::string_view text);
  void Write_Int16(std::int16_t value);
  void Write_UInt16(std::uint16_t value);
  void Write_Int32(std::int32_t value);
  void Write_Single(float value);
  void Write_Double(double value);
  // Puts the bytes over bytes already written from `offset` on (a head
  // whose figures are known only once the rest is written); the writing
  // goes on at the end. Raises EOvError for a stretch not yet written.
  void Write_At(std::uint64_t offset, std::string_view bytes);
  void Commit();

 private:
  void flush();

  // The bytes to the file, or to the stream behind it once the file is
  // large enough for one.
  void put(std::string_view bytes);
  // Ends the stream behind the file, raising its failure.
  void finish_behind();

  std::string m_file_name;
  std::unique_ptr<platform::TAtomicFile> m_file;
  std::string m_buffer;
  std::uint64_t m_put = 0;
  std::unique_ptr<platform::TWrite_Behind> m_behind;  // ends before the file
};

// Writes the bytes of `rows` rows a piece at a time: make(first, last,
// bytes) puts those of rows first to last - 1 into `bytes` (empty when
// called), for parts of `rows_per_part` rows on up to `threads` threads,
// while the piece before is written on. The file gets the parts' bytes in
// row order whatever the thread count; progress is reported and the cancel
// flag tested after every piece, and at most two pieces are held.
void Write_Rows_In_Parts(TGridFileWriter& out, std::size_t rows, std::size_t rows_per_part, std::int32_t threads,
                         const std::function<void(std::size_t first, std::size_t last, std::string& bytes)>& make);

// --- Number texts of the exchange formats -----------------------------------

// Exactly `decimals` decimals with "." (no point for 0), no padding, a
// leading "-" for negatives.
std::string Fixed_Real_Text(int decimals, double value);
// The same text added to `text`, without a string of its own.
void Append_Fixed_Real_Text(std::string& text, int decimals, double value);
// The 23-character scientific text: a blank or "-", one digit, ".", 14
// digits, "E", the exponent's sign and four digits (0.2 is
// " 2.00000000000000E-0001").
std::string Default_Real_Text(double value);
// Up to 15 significant digits with ".", trailing zeros dropped; the exponent
// form ("-1E27", "1.5E-7") for exponents of 15 and more or below -5.
std::string General_Real_Text(double value);
// The shortest text that reads back as exactly the value ("-105",
// "0.0008333333333333334", "1e-07"): header numbers of a lattice, which
// display decimals would cut (a cell of 1/1200 degree is no "0.00").
std::string Round_Trip_Real_Text(double value);
// Fixed text with `decimals` decimals when it reads back as the value, else
// the round-trip text: a lattice written with the user's decimals as long as
// they keep it.
std::string Exact_Fixed_Real_Text(int decimals, double value);
// The header lines of a text grid or model, one per value: its exact fixed
// text (above) and its label after " <--- ".
void Write_Exact_Header_Lines(TGridFileWriter& out, int decimals,
                              std::initializer_list<std::pair<double, std::string_view>> lines);

// How every grid reader answers for a damaged file: false, after reporting
// the reason once through Zardoz_Error. `read` is a parse that may stop on
// its first fault with EConvertError or EOvError (a value that does not
// read, a file that ends early, a section out of place); that fault is the
// report. A cancel (EZardozAbort) and a failure of the system itself
// (EOsError: a file that cannot be read) are no damage and pass on.
bool Report_Damaged_File(const std::function<bool()>& read);

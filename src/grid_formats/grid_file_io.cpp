#include "grid_formats/grid_file_io.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/errors/ov_error.h"
#include "core/loop_progress.h"
#include "core/zardoz.h"
#include "platform/atomic_file.h"
#include "platform/portion_threads.h"
#include "platform/text_lines.h"
#include "platform/write_behind.h"

static_assert(std::endian::native == std::endian::little, "the exchange formats are little-endian");

namespace grid_file_io_detail {

constexpr std::size_t buffer_size = 1 << 20;
// A write of this many bytes costs no more calls than the buffer saves.
constexpr std::size_t direct_bytes = std::size_t(64) << 10;
// A file that grows past this is written behind the writer: a smaller one
// is not worth a thread.
constexpr std::uint64_t behind_bytes = std::uint64_t(4) << 20;
// The buffers of the stream behind: the disk takes a few megabytes in one
// write as fast as more, and each megabyte of fresh memory is cleared by the
// system before its first use, which on a virtual machine cost an export a
// tenth of its time.
constexpr std::size_t behind_buffer_bytes = std::size_t(4) << 20;

std::string system_reason() { return std::error_code(errno, std::generic_category()).message(); }

}  // namespace grid_file_io_detail

namespace gfd = grid_file_io_detail;

// --- TGridFileReader -----------------------------------------------------------

TGridFileReader::TGridFileReader(const std::string& file_name) : m_file_name(file_name) {
  m_file = std::fopen(file_name.c_str(), "rb");
  if (!m_file) throw EOsError("Cannot open file \"" + file_name + "\".");
  std::error_code error;
  m_size = std::filesystem::file_size(file_name, error);
  if (error) m_size = 0;
  m_buffer.resize(gfd::buffer_size);
}

TGridFileReader::~TGridFileReader() {
  if (m_file) std::fclose(m_file);
}

bool TGridFileReader::fill() {
  if (m_at < m_end) return true;
  m_consumed += m_end;
  m_at = 0;
  m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
  return m_end > 0;
}

int TGridFileReader::peek() {
  if (m_at >= m_end && !fill()) return -1;
  return static_cast<unsigned char>(m_buffer[m_at]);
}

bool TGridFileReader::Eof() { return peek() < 0; }

void TGridFileReader::Rewind() {
  if (fseeko(m_file, 0, SEEK_SET) != 0)
    throw EOsError("Unable to read " + m_file_name + ": " + gfd::system_reason());
  m_consumed = 0;
  m_at = m_end = 0;
}

void TGridFileReader::Read_Bytes(void* target, std::size_t count) {
  char* to = static_cast<char*>(target);
  // What the buffer holds first; a long run after it is read straight
  // into the target, without passing through the buffer.
  const std::size_t buffered = std::min(count, m_end - m_at);
  std::memcpy(to, m_buffer.data() + m_at, buffered);
  m_at += buffered;
  to += buffered;
  count -= buffered;
  if (count >= m_buffer.size()) {
    m_consumed += m_end;
    m_at = m_end = 0;
    const std::size_t read = std::fread(to, 1, count, m_file);
    m_consumed += read;
    if (read < count) throw EOvError("Read beyond end of file " + m_file_name);
    return;
  }
  while (count > 0) {
    if (m_at >= m_end && !fill()) throw EOvError("Read beyond end of file " + m_file_name);
    const std::size_t n = std::min(count, m_end - m_at);
    std::memcpy(to, m_buffer.data() + m_at, n);
    m_at += n;
    to += n;
    count -= n;
  }
}

void TGridFileReader::Skip_Bytes(std::uint64_t count) {
  if (count <= m_end - m_at) {
    m_at += static_cast<std::size_t>(count);
    return;
  }
  const std::uint64_t target = Position() + count;
  if (target > m_size) throw EOvError("Read beyond end of file " + m_file_name);
  if (fseeko(m_file, static_cast<off_t>(target), SEEK_SET) != 0)
    throw EOsError("Unable to read " + m_file_name + ": " + gfd::system_reason());
  m_consumed = target;
  m_at = m_end = 0;
}

std::int16_t TGridFileReader::Read_Int16() {
  std::int16_t value;
  Read_Bytes(&value, sizeof value);
  return value;
}

std::int32_t TGridFileReader::Read_Int32() {
  std::int32_t value;
  Read_Bytes(&value, sizeof value);
  return value;
}

float TGridFileReader::Read_Single() {
  float value;
  Read_Bytes(&value, sizeof value);
  return value;
}

double TGridFileReader::Read_Double() {
  double value;
  Read_Bytes(&value, sizeof value);
  return value;
}

bool TGridFileReader::Read_Line(std::string& line) {
  line.clear();
  int c = peek();
  if (c < 0) return false;
  for (;;) {
    if (c < 0) return true;
    if (c == '\n') {
      take();
      return true;
    }
    if (c == '\r') {
      take();
      if (peek() == '\n') take();
      return true;
    }
    // Copy the run of ordinary characters in one go.
    const char* start = m_buffer.data() + m_at;
    const char* end = m_buffer.data() + m_end;
    const char* stop = start;
    while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
    line.append(start, stop);
    m_at += static_cast<std::size_t>(stop - start);
    c = peek();
  }
}

bool TGridFileReader::Seek_Eof() {
  for (;;) {
    const int c = peek();
    if (c < 0) return true;
    if (c > ' ') return false;
    take();
  }
}

std::string_view TGridFileReader::Next_Token() {
  m_token.clear();
  if (Seek_Eof()) return {};
  for (;;) {
    const int c = peek();
    if (c <= ' ') break;  // also the end of the file (-1)
    const char* start = m_buffer.data() + m_at;
    const char* end = m_buffer.data() + m_end;
    const char* stop = start;
    while (stop < end && static_cast<unsigned char>(*stop) > ' ') ++stop;
    m_token.append(start, stop);
    m_at += static_cast<std::size_t>(stop - start);
  }
  return m_token;
}

double TGridFileReader::Read_Real() {
  const std::string_view token = Next_Token();
  if (token.empty()) throw EOvError("Read beyond end of file " + m_file_name);
  double value = 0;
  if (!Parse_Plain_Real(token, value))
    throw EConvertError("Invalid numeric input '" + std::string(token) + "' in " + m_file_name);
  return value;
}

std::int32_t TGridFileReader::Read_Integer() {
  const std::string_view token = Next_Token();
  if (token.empty()) throw EOvError("Read beyond end of file " + m_file_name);
  std::int32_t value = 0;
  if (!Parse_Plain_Integer(token, value))
    throw EConvertError("Invalid numeric input '" + std::string(token) + "' in " + m_file_name);
  return value;
}

void TGridFileReader::Skip_Line() {
  for (;;) {
    const int c = peek();
    if (c < 0) return;
    take();
    if (c == '\n') return;
    if (c == '\r') {
      if (peek() == '\n') take();
      return;
    }
  }
}

// --- TGridLinePieces --------------------------------------------------------

TGridLinePieces::TGridLinePieces(TGridFileReader& in, std::size_t piece_bytes)
    : m_in(in), m_text(std::max<std::size_t>(piece_bytes, 4096)) {}

const std::vector<std::string_view>& TGridLinePieces::Next(std::size_t most) {
  m_lines.clear();
  if (most == 0) return m_lines;
  for (;;) {
    // The text of the line cut last time moves to the front, and the piece
    // is filled up behind it.
    if (m_kept < m_used) std::memmove(m_text.data(), m_text.data() + m_kept, m_used - m_kept);
    m_used -= m_kept;
    m_kept = 0;
    const std::size_t room = m_text.size() - m_used;
    const std::size_t read = static_cast<std::size_t>(std::min<std::uint64_t>(room, m_in.Remaining()));
    m_in.Read_Bytes(m_text.data() + m_used, read);
    m_used += read;
    const bool at_end = m_in.Remaining() == 0;
    const char* const text = m_text.data();
    std::size_t at = 0;
    while (at < m_used && m_lines.size() < most) {
      const char* from = text + at;
      const std::size_t left = m_used - at;
      const auto* feed = static_cast<const char*>(std::memchr(from, '\n', left));
      // A CR before the LF ends the line itself, alone or as CR LF.
      const std::size_t span = feed ? static_cast<std::size_t>(feed - from) : left;
      const auto* cr = static_cast<const char*>(std::memchr(from, '\r', span));
      std::size_t length = 0, step = 0;
      if (cr) {
        length = static_cast<std::size_t>(cr - from);
        const bool last_byte = length + 1 == left;
        // A CR at the piece's end may be followed by the LF of CR LF.
        if (last_byte && !at_end) break;
        step = length + 1 + (!last_byte && cr[1] == '\n' ? 1 : 0);
      } else if (feed) {
        length = span;
        step = span + 1;
      } else {
        // A last line without an end is a line; a cut one waits for the rest.
        if (!at_end) break;
        length = step = left;
      }
      m_lines.emplace_back(from, length);
      at += step;
    }
    m_kept = at;
    if (!m_lines.empty() || at_end) return m_lines;
    // Not one whole line in the piece: it grows to hold the line.
    m_text.resize(2 * m_text.size());
  }
}

std::string Read_File_Head(const std::string& file_name, std::size_t count) {
  std::string head(count, '\0');
  std::FILE* file = std::fopen(file_name.c_str(), "rb");
  if (!file) return {};
  head.resize(std::fread(head.data(), 1, count, file));
  std::fclose(file);
  return head;
}

bool Looks_Like_Text(std::string_view head) { return head.find('\0') == std::string_view::npos; }

bool Parse_Plain_Real(std::string_view text, double& value) { return Parse_Plain_Real_Token(Trim_View(text), value); }

bool Parse_Plain_Integer(std::string_view text, std::int32_t& value) {
  text = Trim_View(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

double Plain_Real_Strict(std::string_view text) {
  double value = 0;
  if (!Parse_Plain_Real(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

std::int32_t Plain_Integer_Strict(std::string_view text) {
  std::int32_t value = 0;
  if (!Parse_Plain_Integer(text, value)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

// --- TGridFileWriter -------------------------------------------------------------

TGridFileWriter::TGridFileWriter(const std::string& file_name)
    : m_file_name(file_name), m_file(std::make_unique<platform::TAtomicFile>(file_name)) {
  if (m_file->Failed()) throw EOsError(m_file->Error_Text());
  m_buffer.reserve(gfd::buffer_size + 4096);
}

// The temporary goes with the atomic file unless it was committed.
TGridFileWriter::~TGridFileWriter() = default;

void TGridFileWriter::put(std::string_view bytes) {
  if (!m_behind && m_put + bytes.size() >= gfd::behind_bytes)
    m_behind = std::make_unique<platform::TWrite_Behind>(*m_file, gfd::behind_buffer_bytes);
  m_put += bytes.size();
  if (m_behind) {
    if (!m_behind->Write(bytes.data(), bytes.size())) finish_behind();
    return;
  }
  if (!m_file->Write(bytes)) throw EOsError(m_file->Error_Text());
}

void TGridFileWriter::finish_behind() {
  if (!m_behind) return;
  // The stream's thread is gone once it finished: the file's state is the
  // caller's again.
  m_behind->Finish();
  m_behind.reset();
  if (m_file->Failed()) throw EOsError(m_file->Error_Text());
}

void TGridFileWriter::flush() {
  if (m_buffer.empty()) return;
  put(m_buffer);
  m_buffer.clear();
}

void TGridFileWriter::Write(std::string_view bytes) {
  // A piece as large as the buffer goes to the file as it is, not through
  // another copy; so does one of a few pages with nothing in the buffer
  // before it (a part of rows a large grid's export makes, say).
  if (bytes.size() >= gfd::buffer_size || (m_buffer.empty() && bytes.size() >= gfd::direct_bytes)) {
    flush();
    put(bytes);
    return;
  }
  m_buffer.append(bytes);
  if (m_buffer.size() >= gfd::buffer_size) flush();
}

void TGridFileWriter::Write_Line(std::string_view text) {
  m_buffer.append(text);
  m_buffer.append("\r\n");
  if (m_buffer.size() >= gfd::buffer_size) flush();
}

void TGridFileWriter::Write_Int16(std::int16_t value) { Write({reinterpret_cast<const char*>(&value), sizeof value}); }
void TGridFileWriter::Write_UInt16(std::uint16_t value) {
  Write({reinterpret_cast<const char*>(&value), sizeof value});
}
void TGridFileWriter::Write_Int32(std::int32_t value) { Write({reinterpret_cast<const char*>(&value), sizeof value}); }
void TGridFileWriter::Write_Single(float value) { Write({reinterpret_cast<const char*>(&value), sizeof value}); }
void TGridFileWriter::Write_Double(double value) { Write({reinterpret_cast<const char*>(&value), sizeof value}); }

void TGridFileWriter::Write_At(std::uint64_t offset, std::string_view bytes) {
  flush();
  finish_behind();
  const std::int64_t end = m_file->Tell();
  if (offset + bytes.size() > static_cast<std::uint64_t>(end))
    throw EOvError("Unable to write " + m_file_name + ": a stretch not yet written was to be written over");
  if (!m_file->Seek(static_cast<std::int64_t>(offset), SEEK_SET) || !m_file->Write(bytes) || !m_file->Seek(end, SEEK_SET))
    throw EOsError(m_file->Error_Text());
}

void TGridFileWriter::Commit() {
  flush();
  finish_behind();
  m_file->Commit();
}

void Write_Rows_In_Parts(TGridFileWriter& out, std::size_t rows, std::size_t rows_per_part, std::int32_t threads,
                         const std::function<void(std::size_t first, std::size_t last, std::string& bytes)>& make) {
  threads = std::max(threads, 1);
  rows_per_part = std::max<std::size_t>(rows_per_part, 1);
  // Twice as many parts as threads: a thread done early (the one writing,
  // say) takes another part.
  const std::size_t parts = threads > 1 ? 2 * static_cast<std::size_t>(threads) : 1;
  const std::size_t piece_rows = rows_per_part * parts;
  // Two sets of part buffers: one being made while the other is written.
  std::vector<std::string> sets[2] = {std::vector<std::string>(parts), std::vector<std::string>(parts)};
  const auto write_set = [&](std::vector<std::string>& set) {
    for (std::string& bytes : set)
      if (!bytes.empty()) out.Write(bytes);
  };
  std::size_t turn = 0;
  for (std::size_t first = 0; first < rows; first += piece_rows, turn ^= 1) {
    Zardoz_Check_Cancel();
    std::vector<std::string>& making = sets[turn];
    std::vector<std::string>& writing = sets[turn ^ 1];
    const std::size_t last = std::min(rows, first + piece_rows);
    // Portion 0 writes the piece before (made in the other set); the others
    // make this piece's parts.
    platform::Run_Portions_On_Threads(threads, parts + 1, [&](std::size_t k) {
      if (k == 0) {
        write_set(writing);
        return;
      }
      std::string& bytes = making[k - 1];
      bytes.clear();
      const std::size_t from = first + (k - 1) * rows_per_part;
      if (from < last) make(from, std::min(last, from + rows_per_part), bytes);
    });
    Zardoz_Progress(static_cast<double>(first), static_cast<double>(rows));
  }
  // The last piece made.
  write_set(sets[turn ^ 1]);
  Zardoz_Progress(static_cast<double>(rows), static_cast<double>(rows));
}

// --- Number texts -------------------------------------------------------------------

std::string Fixed_Real_Text(int decimals, double value) {
  std::string text;
  Append_Fixed_Real_Text(text, decimals, value);
  return text;
}

void Append_Fixed_Real_Text(std::string& text, int decimals, double value) {
  decimals = std::clamp(decimals, 0, 30);
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  text.append(digits, result.ptr);
}

namespace grid_file_io_detail {

// Mantissa digits (without point) and decimal exponent of the value rounded
// to `digits` significant digits.
void scientific_parts(double value, int digits, std::string& mantissa, int& exponent) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, digits - 1);
  const std::string_view all(text, static_cast<std::size_t>(result.ptr - text));
  const std::size_t e = all.find('e');
  mantissa.clear();
  for (const char c : all.substr(0, e))
    if (c != '.') mantissa += c;
  exponent = 0;
  std::from_chars(all.data() + e + 1 + (all[e + 1] == '+' ? 1 : 0), all.data() + all.size(), exponent);
}

}  // namespace grid_file_io_detail

std::string Default_Real_Text(double value) {
  std::string mantissa;
  int exponent = 0;
  if (value == 0) {
    mantissa.assign(15, '0');
  } else {
    gfd::scientific_parts(value, 15, mantissa, exponent);
  }
  std::string text;
  text += std::signbit(value) && value != 0 ? '-' : ' ';
  text += mantissa[0];
  text += '.';
  text.append(mantissa, 1, std::string::npos);
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const std::string digits = std::to_string(std::abs(exponent));
  text.append(4 - std::min<std::size_t>(4, digits.size()), '0');
  text += digits;
  return text;
}

std::string General_Real_Text(double value) {
  if (value == 0) return "0";
  std::string mantissa;
  int exponent = 0;
  gfd::scientific_parts(value, 15, mantissa, exponent);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string text = value < 0 ? "-" : "";
  if (exponent >= 15 || exponent < -4) {
    text += mantissa[0];
    if (mantissa.size() > 1) text += "." + mantissa.substr(1);
    text += "E" + std::to_string(exponent);
    return text;
  }
  if (exponent < 0) {
    text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  } else if (static_cast<int>(mantissa.size()) <= exponent + 1) {
    text += mantissa + std::string(static_cast<std::size_t>(exponent + 1 - static_cast<int>(mantissa.size())), '0');
  } else {
    text += mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            mantissa.substr(static_cast<std::size_t>(exponent + 1));
  }
  return text;
}

std::string Round_Trip_Real_Text(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string Exact_Fixed_Real_Text(int decimals, double value) {
  std::string text = Fixed_Real_Text(decimals, value);
  double read = 0;
  return Parse_Plain_Real(text, read) && read == value ? text : Round_Trip_Real_Text(value);
}

void Write_Exact_Header_Lines(TGridFileWriter& out, int decimals,
                              std::initializer_list<std::pair<double, std::string_view>> lines) {
  for (const auto& [value, label] : lines)
    out.Write_Line(Exact_Fixed_Real_Text(decimals, value) + " <--- " + std::string(label));
}

bool Report_Damaged_File(const std::function<bool()>& read) {
  try {
    return read();
  } catch (const EZardozAbort&) {
    throw;
  } catch (const EOsError&) {
    throw;
  } catch (const EOvError& damage) {
    Zardoz_Error(damage.what());
    return false;
  }
}

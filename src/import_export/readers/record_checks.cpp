/*
 * Gives the text-file readers their shared checks and parsers, which answer by return value or,
 * for a missing last line end, by an entry in the caller's refusal list. The two time parsers
 * stand on digits and fraction, which test bounds themselves so that a short text fails instead of
 * being read past its end. The only state kept between calls is the anchor map of TColumnAnchors,
 * which is never cleared, so one object belongs to one file.
 */
#include "import_export/readers/record_checks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/date_time.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/import_refusal.h"
#include "import_export/import_layer/import_rows.h"

bool File_Ends_With_Line_End(const std::string& file) {
  // Taking the bytes as char8_t makes the path UTF-8 whatever the system's code page. Binary mode
  // keeps CR, LF and the end mark as they are stored, and the offsets exact.
  std::ifstream in(std::filesystem::path(reinterpret_cast<const char8_t*>(file.c_str())), std::ios::binary);
  in.seekg(0, std::ios::end);
  // For a file that cannot be opened this is -1: the tail then stays empty and the answer is
  // false.
  const std::streamoff size = in.tellg();
  const std::streamoff tail_size = std::min<std::streamoff>(size, 64);
  std::string tail(static_cast<std::size_t>(std::max<std::streamoff>(tail_size, 0)), '\0');
  in.seekg(size - tail_size);
  in.read(tail.data(), tail_size);
  // The NUL bytes of UTF-16, blanks after the last line and the end-of-file
  // mark of DOS programs are no record: the line end before them counts.
  while (!tail.empty() && (tail.back() == '\0' || tail.back() == ' ' || tail.back() == '\t' || tail.back() == '\x1A'))
    tail.pop_back();
  // An empty file ends here with false as well, so a caller with no lines must not ask.
  return !tail.empty() && (tail.back() == '\n' || tail.back() == '\r');
}

void Check_Last_Line_End(TRefusalList& refusals, const std::string& file, std::size_t line_count) {
  // The count is tested first, so a file without lines is neither opened nor refused. The count
  // also serves as the number of the refused line.
  if (line_count > 0 && !File_Ends_With_Line_End(file))
    refusals.Add(static_cast<long long>(line_count), 0, {}, {},
                 "is the file's last line, and it has no line end: the file is cut short");
}

// With `first` 11, "  110.5" has its point at index 5 and anchors at 16, while "   42" has no
// point and anchors at its last digit, 15. Columns start at 1, which leaves 0 free to mean blank.
long long TColumnAnchors::Anchor(std::string_view text, long long first) {
  const std::size_t point = text.find('.');
  if (point != std::string_view::npos) return first + static_cast<long long>(point);
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return last == std::string_view::npos ? 0 : first + static_cast<long long>(last);
}

bool TColumnAnchors::Aligned(const std::string& field, std::string_view text, long long first, long long& expected) {
  const long long anchor = Anchor(text, first);
  if (anchor == 0) return true;
  // emplace keeps an entry that exists, so the first non-blank value of the file sets the column
  // and later ones are only compared with it.
  const auto [at, added] = m_anchors.emplace(field, anchor);
  expected = at->second;
  return added || anchor == expected;
}

std::string Shifted_Reason(long long anchor, long long expected) {
  return "is not in its columns: it is aligned at column " + std::to_string(anchor) + " where the file's first record has it at column " +
         std::to_string(expected) + " (the record is shifted or cut short)";
}

namespace {

bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  // Callers pass offsets without testing the length first and rely on this refusal.
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  return true;
}

// ".d..." at `at` to the end, or nothing: the fraction of a second.
bool fraction(std::string_view text, std::size_t at, double& value) {
  value = 0;
  if (at == text.size()) return true;
  // A point with no digit after it is refused. `at` must not lie beyond the end, which the digits
  // call before each use ensures.
  if (text[at] != '.' || at + 1 == text.size()) return false;
  double scale = 0.1;
  for (std::size_t k = at + 1; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    // ".25" gives 2 * 0.1 + 5 * 0.01 = 0.25.
    value += (text[k] - '0') * scale;
    scale /= 10;
  }
  return true;
}

}  // namespace

bool Read_Time_Of_Day(std::string_view text, double& seconds, bool compact) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int hour = 0, minute = 0, second = 0;
  double part = 0;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    // "073015" gives 7 * 3600 + 30 * 60 + 15 = 27015. Without `compact`, a text that has no colon
    // is refused.
    if (!compact || !digits(text, 0, 2, hour) || !digits(text, 2, 2, minute) || !digits(text, 4, 2, second) ||
        !fraction(text, 6, part))
      return false;
  } else {
    if (colon < 1 || colon > 2 || !digits(text, 0, colon, hour) || !digits(text, colon + 1, 2, minute)) return false;
    // Skips the colon and two minute digits: in "7:05:30.5" the colon is at 1, the second colon at
    // 4, the seconds at 5 and the fraction at 7.
    const std::size_t after = colon + 3;
    if (after < text.size()) {
      if (text[after] != ':' || !digits(text, after + 1, 2, second) || !fraction(text, after + 3, part)) return false;
    }
  }
  if (hour > 23 || minute > 59 || second > 59) return false;
  // Set only on success; a refused text leaves the caller's value as it was.
  seconds = hour * 3600.0 + minute * 60.0 + second + part;
  return true;
}

bool Read_Xml_Date_Time(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The length test must stand before the separators are indexed: the fixed part is 19 characters
  // long.
  if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month) || text[7] != '-' ||
      !digits(text, 8, 2, day) || text[10] != 'T' || !digits(text, 11, 2, hour) || text[13] != ':' ||
      !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second))
    return false;
  double date = 0;
  // The encoded date is not used; the call is made for its verdict on days such as 30 February.
  if (!Try_Encode_Date(year, month, day, date) || hour > 23 || minute > 59 || second > 59) return false;
  std::size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    const std::size_t start = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == start) return false;
  }
  if (at == text.size()) return true;
  if (text[at] == 'Z') return at + 1 == text.size();
  if (text[at] != '+' && text[at] != '-') return false;
  int zone_hours = 0, zone_minutes = 0;
  // The zone is exactly six characters, as in "+02:00", so nothing may follow it.
  return text.size() == at + 6 && digits(text, at + 1, 2, zone_hours) && text[at + 3] == ':' &&
         digits(text, at + 4, 2, zone_minutes) && zone_hours <= 14 && zone_minutes <= 59;
}

TRawFile One_Group_File(const std::string& file, std::vector<std::string> titles) {
  TRawFile raw;
  raw.File = file;
  raw.Groups.emplace_back();
  raw.Groups.back().Name = Import_File_Name(file);
  raw.Groups.back().Titles = std::move(titles);
  return raw;
}

std::string Raw_Text(const TRawRow& row, std::size_t cell) {
  return cell < row.Size() ? std::string(row.Text(cell)) : std::string();
}

double Raw_Number(const TRawRow& row, std::size_t cell) {
  double value = 0;
  // The result is not tested: a cell must have been accepted as a number before this is asked for
  // it.
  Read_File_Number(Raw_Text(row, cell), value);
  return value;
}

TRawFile Read_Through_Format(const char* format_name, const std::string& file) {
  const TImportFormat& format = Import_Format(format_name);
  // Throws EImportFault for a file it refuses, so the format's reader is not started on that file.
  Check_Import_File(format, file);
  return format.Read(file, TReadOptions());
}

// Latin text in UTF-16 has NUL bytes and fails here, which is why Text_Or_Utf16_Head also looks
// for the byte-order mark.
bool Text_File_Head(std::string_view head) { return head.find('\0') == std::string_view::npos; }

bool Utf16_Text_Head(std::string_view head) {
  return head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF";
}

bool Text_Or_Utf16_Head(std::string_view head) { return Text_File_Head(head) || Utf16_Text_Head(head); }

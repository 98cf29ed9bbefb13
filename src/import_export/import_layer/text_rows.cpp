/*
 * Loads a text file whole, hands it out line by line, and cuts and checks the rows made from those
 * lines. A reader calls Next until it returns false, may pass a line on to Cut_Delimited_Record,
 * and has Check_Row_Widths compare the finished group. Lines are views into the TTextLines
 * object's own text, so they must not outlive it.
 */
#include "import_export/import_layer/text_rows.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "core/legacy_code_page.h"
#include "core/zardoz.h"
#include "platform/text_lines.h"

TTextLines::TTextLines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EImportFault("The file " + file + " cannot be opened: " + std::strerror(errno) + ".");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw EImportFault("The file " + file + " cannot be read.");
  m_bytes = bytes.str();
  m_text = Text_Bytes_As_Utf8(m_bytes, m_decoded);
}

// CR, LF and CR LF each end a line. A last line without an end is still returned, while an end at
// the very end of the file yields no extra empty line.
bool TTextLines::Next(std::string_view& line, int& number) {
  if (m_at >= m_text.size()) return false;
  std::size_t end = m_at;
  while (end < m_text.size() && m_text[end] != '\r' && m_text[end] != '\n') ++end;
  line = m_text.substr(m_at, end - m_at);
  if (end < m_text.size() && m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n') ++end;
  m_at = end + 1;
  number = ++m_number;
  return true;
}

// The flag is looked at only while the count is a multiple of 4096, so a caller must call this
// after every line or it may step over those counts.
void TTextLines::Check_Cancel() const {
  if ((m_number & 4095) == 0 && Zardoz_Cancelled) throw EZardozAbort();
}

bool Blank_Line(std::string_view line) {
  for (const char c : line)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

void Check_Row_Widths(const TRawFile& file, const TRawGroup& group, const std::string& what) {
  if (group.Rows.empty()) return;
  const bool titled = !group.Titles.empty();
  const std::size_t width = titled ? group.Titles.size() : group.Rows.front().Size();
  for (const TRawRow& row : group.Rows) {
    const std::size_t size = row.Size();
    // With 5 titles, a row of 4 passes in a worksheet but raises in a text file; a row of 6 raises
    // in both.
    if (size == width || (group.Worksheet && size < width)) continue;
    const std::string count = std::to_string(size) + (size == 1 ? " field" : " fields");
    const std::string columns = std::to_string(width) + (width == 1 ? " column" : " columns");
    const std::string of = titled ? " has " + columns + (group.Worksheet ? " (titles in row " : " (titles on line ") +
                                               std::to_string(group.Titles_Line) + ")"
                                  : "'s first row has " + std::to_string(width) + " fields";
    throw EImportFault(Row_Place(file, group, row.Line) + ": the row has " + count + " where " + what + of +
                       (size < width ? "; is the file cut short, or a field missing?" : "."));
  }
}

void Cut_Delimited_Record(std::string_view line, char delimiter, TRawRow& row, const std::string& place,
                          const std::function<bool(std::string_view& next)>& more, bool collapse) {
  std::string field;
  std::size_t at = 0;
  auto skip_run = [&] {
    if (collapse)
      while (at < line.size() && line[at] == delimiter) ++at;
  };
  skip_run();
  while (true) {
    field.clear();
    while (at < line.size() && line[at] != delimiter && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (true) {
        // The loop comes back here after each continuation line, so empty lines inside the quotes
        // are kept, each as one more '\n'.
        if (at >= line.size()) {
          std::string_view next;
          if (!more)
            throw EImportFault(place + ": a quote opened on this line is not closed before the line ends.");
          if (!more(next)) throw EImportFault(place + ": a quote opened here is not closed before the file ends.");
          field += '\n';
          line = next;
          at = 0;
          continue;
        }
        if (line[at] == '"') {
          // The doubled quote must be tested before the closing one: "a""b" gives a"b.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      while (at < line.size() && line[at] != delimiter) {
        if (static_cast<unsigned char>(line[at]) > ' ')
          throw EImportFault(place + ": text follows the closing quote of a field.");
        ++at;
      }
      row.Add(field);
    } else {
      // A quote further inside an unquoted field is plain text: 5" pipe stays as it is.
      const std::size_t end = line.find(delimiter, at);
      row.Add(Trim_View(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at)));
      at = end == std::string_view::npos ? line.size() : end;
    }
    if (at >= line.size()) return;
    ++at;  // the delimiter
    skip_run();
    // "a,b," gives three fields, the last one empty.
    if (at >= line.size()) {
      if (!collapse) row.Add(std::string_view());
      return;
    }
  }
}

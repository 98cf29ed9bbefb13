#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "import_export/import_layer/import_rows.h"

// What the text readers of the import formats share: the file's text as
// UTF-8, walked line by line with the line's number, and the check that
// every row of a group has as many fields as the group has columns.

class TTextLines {
 public:
  // Reads the whole file; raises EImportFault when it cannot be read.
  explicit TTextLines(const std::string& file);
  // The next line (without its end) and its number, from 1; false at the end.
  bool Next(std::string_view& line, int& number);
  // Tests the cancel flag every few thousand lines (raises EZardozAbort).
  void Check_Cancel() const;
  // Back to the first line, for a reader that looks the file over before
  // it splits it, without reading it again.
  void Rewind() {
    m_at = 0;
    m_number = 0;
  }
  // Whether the file's last line has its line end: in a format whose last
  // field is free text, a line cut short looks whole but for that.
  bool Ends_With_Line_End() const {
    return !m_text.empty() && (m_text.back() == '\n' || m_text.back() == '\r');
  }

 private:
  std::string m_bytes, m_decoded;
  std::string_view m_text;
  std::size_t m_at = 0;
  int m_number = 0;
};

// A line of nothing but blanks and tabs.
bool Blank_Line(std::string_view line);

// Raises EImportFault at the first row whose field count differs from the
// group's column count: its titles, or, without titles, its first row. A
// worksheet's rows may be shorter (their last cells empty), never longer.
void Check_Row_Widths(const TRawFile& file, const TRawGroup& group, const std::string& what);

// Cuts one record of delimited text into its fields, as spreadsheet
// programs write them: a field that begins with a double quote (after
// blanks) runs to the quote that closes it, holding delimiters, a doubled
// quote inside standing for one; other fields run to the next delimiter
// and are trimmed. `more` gives the next line when a quoted field holds a
// line end (none: a record is one line). A quote left open, or text after
// a closing quote, raises EImportFault at `place`: every later field would
// otherwise be read from the wrong cell. With `collapse`, a run of
// delimiters divides as one and a delimiter at the end adds no empty field
// (text whose columns are lined up with blanks).
void Cut_Delimited_Record(std::string_view line, char delimiter, TRawRow& row, const std::string& place,
                          const std::function<bool(std::string_view& next)>& more = {}, bool collapse = false);

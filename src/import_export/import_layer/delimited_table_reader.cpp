// One table of delimited text: its first line the titles (when it has
// them), every other line that is not blank a row. A field that begins with
// a double quote runs to the quote that closes it, over delimiters and line
// ends, a doubled quote inside standing for one, as spreadsheet programs
// write comma-separated files; a quote that is never closed makes the file
// unreadable, since every later field would be part of it.
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/text_rows.h"
#include "platform/text_lines.h"

TRawFile Read_Delimited_Table(const std::string& file, const TReadOptions& options) {
  TRawFile result;
  result.File = file;
  result.Groups.emplace_back();
  TRawGroup& group = result.Groups.back();
  group.Name = Import_File_Name(file);
  TTextLines lines(file);
  std::string_view line;
  int number = 0;
  bool titles_done = !options.Column_Titles;
  while (lines.Next(line, number)) {
    lines.Check_Cancel();
    if (number <= options.Skip_Lines || Blank_Line(line)) continue;
    TRawRow row(number);
    int continued = number;
    Cut_Delimited_Record(line, options.Delimiter, row, group.Name + ", line " + std::to_string(number),
                         [&](std::string_view& next) { return lines.Next(next, continued); },
                         options.Collapse_Delimiters);
    if (!titles_done) {
      for (std::size_t i = 0; i < row.Size(); ++i) group.Titles.emplace_back(row.Text(i));
      group.Titles_Line = number;
      titles_done = true;
      continue;
    }
    group.Rows.push_back(std::move(row));
  }
  if (group.Rows.empty() && group.Titles.empty()) throw EImportFault("The file " + file + " holds no data.");
  Check_Row_Widths(result, group, "the table");
  return result;
}

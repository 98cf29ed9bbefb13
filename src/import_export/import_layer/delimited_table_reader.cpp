// One table of delimited text: its first line the titles (when it has
// them), every other line that is not blank a row. A field that begins with
// a double quote runs to the quote that closes it, over delimiters and line
// ends, a doubled quote inside standing for one, as spreadsheet programs
// write comma-separated files; a quote that is never closed makes the file
// unreadable, since every later field would be part of it.
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/text_rows.h"
#include "platform/text_lines.h"

namespace {

// Cuts the fields of one record, which may take more lines when a quoted
// field holds line ends; `more` gives the next line for it.
template <typename TMore>
void cut_record(std::string_view line, char delimiter, bool collapse, TRawRow& row, TMore more,
                const std::string& place) {
  std::string field;
  std::size_t at = 0;
  auto skip_run = [&] {
    if (collapse)
      while (at < line.size() && line[at] == delimiter) ++at;
  };
  skip_run();
  while (true) {
    field.clear();
    while (at < line.size() && (line[at] == ' ' || (line[at] == '\t' && delimiter != '\t'))) ++at;
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (true) {
        if (at >= line.size()) {
          std::string_view next;
          if (!more(next)) throw EImportFault(place + ": a quote opened here is not closed before the file ends.");
          field += '\n';
          line = next;
          at = 0;
          continue;
        }
        if (line[at] == '"') {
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
      const std::size_t end = line.find(delimiter, at);
      row.Add(Trim_View(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at)));
      at = end == std::string_view::npos ? line.size() : end;
    }
    if (at >= line.size()) return;
    ++at;  // the delimiter
    skip_run();
    if (at >= line.size()) {
      if (collapse) return;
      row.Add(std::string_view());
      return;
    }
  }
}

}  // namespace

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
    cut_record(line, options.Delimiter, options.Collapse_Delimiters, row,
               [&](std::string_view& next) { return lines.Next(next, continued); },
               group.Name + ", line " + std::to_string(number));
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

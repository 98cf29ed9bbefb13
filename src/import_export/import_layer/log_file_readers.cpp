// The two blank-separated downhole formats: COLOG logs and Fugro
// cone-penetration files. Both write one sample a line with nothing that
// marks the end of the file, so the readers hold every line to the shape
// the format gives it: a line that lacks values is a file cut short, not a
// sample with fewer readings.
#include <string>

#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/text_rows.h"
#include "platform/text_lines.h"

namespace {

// The lines passed over before the data; a negative count is none.
void skip_lines(TTextLines& lines, int count) {
  std::string_view line;
  int number = 0;
  for (int k = 0; k < count && lines.Next(line, number); ++k) {
  }
}

TRawFile one_group(const std::string& file) {
  TRawFile result;
  result.File = file;
  result.Groups.emplace_back();
  result.Groups.back().Name = Import_File_Name(file);
  return result;
}

}  // namespace

TRawFile Read_Colog_Log(const std::string& file, const TReadOptions& options) {
  TRawFile result = one_group(file);
  TRawGroup& group = result.Groups.back();
  TTextLines lines(file);
  skip_lines(lines, options.Skip_Lines);
  std::string_view line;
  int number = 0;
  while (lines.Next(line, number)) {
    lines.Check_Cancel();
    if (Blank_Line(line)) continue;
    TRawRow row(number);
    std::size_t at = 0;
    while (row.Size() < Colog_Values) {
      while (at < line.size() && line[at] == ' ') ++at;
      const std::size_t start = at;
      while (at < line.size() && line[at] != ' ') ++at;
      // Only a word with a blank after it is a value.
      if (at >= line.size() || at == start) break;
      row.Add(line.substr(start, at - start));
    }
    group.Rows.push_back(std::move(row));
  }
  if (group.Rows.empty())
    throw EImportFault("The file " + file + " holds no samples after its " + std::to_string(options.Skip_Lines) +
                       " header line(s).");
  Check_Row_Widths(result, group, "the log");
  return result;
}

TRawFile Read_Fugro_Cpt(const std::string& file, const TReadOptions& options) {
  static const char* const names[] = {"depth", "cone tip resistance", "sleeve friction", "friction ratio",
                                      "pore pressure"};
  TRawFile result = one_group(file);
  TRawGroup& group = result.Groups.back();
  group.Titles = {"Depth", "Tip", "Sleeve", "Friction ratio", "Pore pressure", "Soil"};
  TTextLines lines(file);
  skip_lines(lines, options.Skip_Lines);
  std::string_view line;
  int number = 0;
  const std::string name = Import_File_Name(file);
  while (lines.Next(line, number)) {
    lines.Check_Cancel();
    if (Blank_Line(line)) continue;
    TRawRow row(number);
    std::size_t at = 0;
    for (int k = 0; k < 5; ++k) {
      while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
      const std::size_t start = at;
      while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
      if (at == start)
        throw EImportFault(name + ", line " + std::to_string(number) + ": the line holds " + std::to_string(k) +
                           " of its five numbers, the " + names[k] + " missing; is the file cut short?");
      row.Add(line.substr(start, at - start));
    }
    row.Add(Trim_View(line.substr(at)));
    group.Rows.push_back(std::move(row));
  }
  if (group.Rows.empty())
    throw EImportFault("The file " + file + " holds no data line after line " + std::to_string(options.Skip_Lines) +
                       ".");
  // The soil description runs to the line's end, so a last line cut inside
  // it, or before it, still reads as a whole line: only its missing line end
  // tells.
  if (!lines.Ends_With_Line_End())
    throw EImportFault(name + ", line " + std::to_string(group.Rows.back().Line) +
                       ": the last line has no line end; is the file cut short?");
  return result;
}

// The block exchange text: a block is its opening tag line "<NAME>", its
// title line, its rows and its closing tag line "</NAME>"; everything of a
// block is on the lines between its tags, and a file with tags has nothing
// outside its blocks but blank lines. A file without any tag line is one
// block named "untitled". Fields are cut as delimited text cuts them
// (text_rows.h).
#include <algorithm>

#include "core/text_utilities.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/text_rows.h"
#include "platform/text_lines.h"

namespace {

bool is_tag(std::string_view trimmed) { return !trimmed.empty() && trimmed.front() == '<'; }
bool is_closing_tag(std::string_view trimmed) { return trimmed.size() > 1 && trimmed[1] == '/'; }

// The name between "<" (or "</") and the first ">".
std::string tag_name(std::string_view trimmed) {
  const std::size_t start = is_closing_tag(trimmed) ? 2 : 1;
  const std::size_t close = trimmed.find('>', start);
  return Trim_Text(trimmed.substr(start, close == std::string_view::npos ? std::string_view::npos : close - start));
}

std::string block_text(const TRawGroup& group) { return "the block <" + group.Name + ">"; }

}  // namespace

TRawFile Read_Block_Text(const std::string& file, const TReadOptions& options) {
  TRawFile result;
  result.File = file;
  const std::string name = Import_File_Name(file);
  bool tagged = false;
  TTextLines lines(file);
  std::string_view line;
  int number = 0;
  while (!tagged && lines.Next(line, number)) {
    lines.Check_Cancel();
    tagged = is_tag(Trim_View(line));
  }
  lines.Rewind();
  TRawGroup* open = nullptr;
  if (!tagged) {
    result.Groups.emplace_back();
    open = &result.Groups.back();
    open->Name = "untitled";
  }
  // Titles and rows are cut alike: a quoted field may hold the delimiter
  // and doubled quotes, and ends on its line, since a tag line inside a
  // field left open would be taken for the field's text.
  auto add_data = [&](std::string_view text) {
    TRawRow row(number);
    Cut_Delimited_Record(text, options.Delimiter, row, name + ", line " + std::to_string(number));
    if (options.Column_Titles && open->Titles.empty() && open->Titles_Line == 0) {
      for (std::size_t i = 0; i < row.Size(); ++i) open->Titles.emplace_back(row.Text(i));
      open->Titles_Line = number;
      return;
    }
    open->Rows.push_back(std::move(row));
  };
  while (lines.Next(line, number)) {
    lines.Check_Cancel();
    if (Blank_Line(line)) continue;
    const std::string_view trimmed = Trim_View(line);
    if (!tagged) {
      add_data(line);
      continue;
    }
    const std::string place = name + ", line " + std::to_string(number);
    if (!is_tag(trimmed)) {
      if (!open) throw EImportFault(place + ": the line is outside every block.");
      add_data(line);
      continue;
    }
    if (trimmed.find('>') == std::string_view::npos)
      throw EImportFault(place + ": the tag \"" + std::string(trimmed) + "\" has no closing \">\"; is the file cut short?");
    const std::string tag = tag_name(trimmed);
    if (!is_closing_tag(trimmed)) {
      if (open)
        throw EImportFault(place + ": the block <" + tag + "> opens before " + block_text(*open) + ", opened on line " +
                           std::to_string(open->Line) + ", is closed.");
      result.Groups.emplace_back();
      open = &result.Groups.back();
      open->Name = tag;
      open->Line = number;
      continue;
    }
    if (!open) throw EImportFault(place + ": the closing tag </" + tag + "> closes no block.");
    if (!Texts_Equal(tag, open->Name, false))
      throw EImportFault(place + ": the closing tag </" + tag + "> does not close " + block_text(*open) +
                         ", opened on line " + std::to_string(open->Line) + ".");
    open = nullptr;
  }
  if (tagged && open)
    throw EImportFault(name + ", line " + std::to_string(number) + ": " + block_text(*open) + ", opened on line " +
                       std::to_string(open->Line) + ", is not closed before the file ends; is the file cut short?");
  if (result.Groups.empty() || std::all_of(result.Groups.begin(), result.Groups.end(), [](const TRawGroup& g) {
        return g.Rows.empty() && g.Titles.empty();
      }))
    throw EImportFault("The file " + file + " holds no data.");
  for (const TRawGroup& group : result.Groups) Check_Row_Widths(result, group, block_text(group));
  return result;
}

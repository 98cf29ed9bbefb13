/*
 * Keeps the table of import formats, looks rows up by name, checks files against them and builds
 * file dialog filters from them. A table row pairs a cheap test of a file's first bytes with the
 * function that reads the whole file, and other modules can append rows. Check_Import_File asks
 * about the path first and applies the format's own test last, since that one has to open the
 * file; the first check that fails raises the fault, and no reader is called here.
 */
#include "import_export/import_layer/import_formats.h"

#include <filesystem>
#include <fstream>

#include "core/option_read_record.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;

bool text_head(std::string_view head) {
  // Zip and compound-document workbooks are binary; a text has no NUL byte.
  if (head.substr(0, 4) == "PK\x03\x04" || head.substr(0, 4) == "\xD0\xCF\x11\xE0") return false;
  // UTF-16 text is full of NUL bytes, so a head that starts with either UTF-16 byte order mark
  // passes although it holds them.
  return head.find('\0') == std::string_view::npos || head.substr(0, 2) == "\xFF\xFE" ||
         head.substr(0, 2) == "\xFE\xFF";
}

bool workbook_head(std::string_view head) {
  return head.substr(0, 4) == "PK\x03\x04" || head.substr(0, 4) == "\xD0\xCF\x11\xE0";
}

// A data file of the log-plotting product is text whose first line that is
// not blank is free text (":...") or a keyword line ("SETUP:", "LITH:").
bool tallyra_head(std::string_view head) {
  if (!text_head(head)) return false;
  std::size_t at = 0;
  while (at < head.size() && static_cast<unsigned char>(head[at]) <= ' ') ++at;
  if (head.substr(at, 3) == "\xEF\xBB\xBF") at += 3;
  if (at >= head.size()) return true;  // blank lines only, as far as the head goes
  if (head[at] == ':') return true;
  std::size_t end = at;
  while (end < head.size() && ((head[end] >= 'A' && head[end] <= 'Z') || (head[end] >= 'a' && head[end] <= 'z') ||
                               head[end] == '-'))
    ++end;
  // "SETUP:" stops at its colon and passes, "DEPTH 12" stops at the blank and fails. A word that
  // runs to the end of the head passes too, since its colon may lie beyond the bytes read.
  return end > at && (end == head.size() || head[end] == ':');
}

std::string file_head(const std::string& file, std::size_t count) {
  std::ifstream in(fs::path(reinterpret_cast<const char8_t*>(file.c_str())), std::ios::binary);
  std::string head(count, '\0');
  in.read(head.data(), static_cast<std::streamsize>(count));
  // Cut to the bytes really read: zeros left from filling the buffer would make text_head take a
  // file shorter than count for binary. A file that cannot be opened gives an empty head.
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

// A deque: adding a row moves none, and Import_Format hands out
// references to the rows.
std::deque<TImportFormat>& formats_table() {
  static std::deque<TImportFormat> formats = {
      {Block_Text_Format, "txt", &text_head, &Read_Block_Text, "Text Files"},
      {Block_Workbook_Format, "xls;xlsx", &workbook_head, &Read_Workbook_Blocks, "Excel Files"},
      {Delimited_Table_Format, "csv;txt;tab", &text_head, &Read_Delimited_Table, "Delimited Text Files"},
      {Workbook_Table_Format, "xls;xlsx", &workbook_head, &Read_Workbook_Table, "Excel Files"},
      {Colog_Log_Format, "txt;log;las", &text_head, &Read_Colog_Log},
      {Fugro_Cpt_Format, "out;txt;cpt", &text_head, &Read_Fugro_Cpt},
      {Tallyra_Data_Format, "dat", &tallyra_head, &Read_Tallyra_Data, "Tallyra Data"},
  };
  return formats;
}

}  // namespace

const std::deque<TImportFormat>& Import_Formats() { return formats_table(); }

void Add_Import_Format(const TImportFormat& format) {
  std::deque<TImportFormat>& formats = formats_table();
  for (const TImportFormat& row : formats)
    if (Texts_Equal(row.Name, format.Name, false)) return;
  // The copied row holds its texts as pointers, so the strings of an added format must live as
  // long as the table.
  formats.push_back(format);
}

// Extensions "csv;txt;tab" give "(*.csv,*.txt,*.tab)|*.csv;*.txt;*.tab": commas in the part shown,
// semicolons in the masks. Empty entries are passed over, and a format without extensions gets
// "*.*" for both.
std::string Import_File_Filter(const TImportFormat& format) {
  std::string shown, masks;
  std::string_view extensions = format.Extensions ? format.Extensions : "";
  while (!extensions.empty()) {
    const std::size_t end = extensions.find(';');
    const std::string_view extension = extensions.substr(0, end);
    extensions = end == std::string_view::npos ? std::string_view() : extensions.substr(end + 1);
    if (extension.empty()) continue;
    shown += (shown.empty() ? "*." : ",*.") + std::string(extension);
    masks += (masks.empty() ? "*." : ";*.") + std::string(extension);
  }
  if (masks.empty()) shown = masks = "*.*";
  return std::string(format.Dialog_Caption ? format.Dialog_Caption : format.Name) + " (" + shown + ")|" + masks;
}

std::string Import_Dialog_Filter(const TImportFormat& format) {
  return Import_File_Filter(format) + "|All Files (*.*)|*.*";
}

std::string Qt_File_Filter(const std::string& filter) {
  std::vector<std::string> parts(1);
  for (const char c : filter) {
    if (c == '|') parts.emplace_back();
    else parts.back() += c;
  }
  std::string result;
  // Parts go in pairs, caption then masks, and a last caption without masks is dropped. "Tallyra
  // Data (*.dat)|*.dat|All Files (*.*)|*.*" becomes "Tallyra Data (*.dat);;All Files (*.*)"; the
  // caption is cut at its first parenthesis because the masks are added again in Qt's form.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string caption = parts[i].substr(0, parts[i].find('('));
    caption = Trim_Text(caption);
    std::string masks = parts[i + 1];
    for (char& c : masks)
      if (c == ';') c = ' ';
    result += (result.empty() ? "" : ";;") + caption + " (" + masks + ")";
  }
  return result;
}

const TImportFormat& Import_Format(std::string_view name) {
  for (const TImportFormat& format : Import_Formats())
    if (Texts_Equal(format.Name, std::string(name), false)) return format;
  throw EOvError("No import format is named \"" + std::string(name) + "\".");
}

void Check_Import_File(const std::string& file, const TImportFormat* format) {
  if (Trim_Text(file).empty()) Refuse_File(file, "no file is named");
  std::error_code error;
  // Through char8_t the path takes the bytes as UTF-8, whatever the system's narrow encoding is.
  const fs::path path(reinterpret_cast<const char8_t*>(file.c_str()));
  // With an error code this call does not throw; a status that cannot be determined fails the
  // exists test below and is reported as a missing file.
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    // The option that gave the name is where the user mends it.
    const std::string option = File_Option_Of(file);
    Refuse_File(file, "the file does not exist" + (option.empty() ? std::string() : " (" + option + ")"));
  }
  if (fs::is_directory(status)) Refuse_File(file, "it is a folder, not a file");
  if (!fs::is_regular_file(status)) Refuse_File(file, "it is not a regular file");
  const auto size = fs::file_size(path, error);
  if (error) Refuse_File(file, "the file cannot be read: " + error.message());
  if (size == 0) Refuse_File(file, "the file is empty");
  if (format && format->Looks_Like && !format->Looks_Like(file_head(file, 512))) {
    const std::string name = format->Name;
    const bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name[0]) != std::string_view::npos;
    Refuse_File(file, std::string(vowel ? "it is not an " : "it is not a ") + name + " file");
  }
}

#include "import_export/import_layer/import_formats.h"

#include <filesystem>
#include <fstream>

#include "core/text_utilities.h"

namespace {

namespace fs = std::filesystem;

bool text_head(std::string_view head) {
  // Zip and compound-document workbooks are binary; a text has no NUL byte.
  if (head.substr(0, 4) == "PK\x03\x04" || head.substr(0, 4) == "\xD0\xCF\x11\xE0") return false;
  return head.find('\0') == std::string_view::npos || head.substr(0, 2) == "\xFF\xFE" ||
         head.substr(0, 2) == "\xFE\xFF";
}

bool workbook_head(std::string_view head) {
  return head.substr(0, 4) == "PK\x03\x04" || head.substr(0, 4) == "\xD0\xCF\x11\xE0";
}

std::string file_head(const std::string& file, std::size_t count) {
  std::ifstream in(fs::path(reinterpret_cast<const char8_t*>(file.c_str())), std::ios::binary);
  std::string head(count, '\0');
  in.read(head.data(), static_cast<std::streamsize>(count));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

}  // namespace

const std::vector<TImportFormat>& Import_Formats() {
  static const std::vector<TImportFormat> formats = {
      {Block_Text_Format, "txt", &text_head, &Read_Block_Text},
      {Block_Workbook_Format, "xlsx;xls", &workbook_head, &Read_Workbook_Blocks},
      {Delimited_Table_Format, "csv;txt;tab", &text_head, &Read_Delimited_Table},
      {Workbook_Table_Format, "xlsx;xls", &workbook_head, &Read_Workbook_Table},
  };
  return formats;
}

const TImportFormat& Import_Format(std::string_view name) {
  for (const TImportFormat& format : Import_Formats())
    if (Texts_Equal(format.Name, std::string(name), false)) return format;
  throw EOvError("No import format is named \"" + std::string(name) + "\".");
}

void Check_Import_File(const TImportFormat& format, const std::string& file) {
  const std::string name = Import_File_Name(file);
  if (file.empty()) throw EImportFault("No file is named for the import.");
  std::error_code error;
  const fs::path path(reinterpret_cast<const char8_t*>(file.c_str()));
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) throw EImportFault("The file " + file + " does not exist.");
  if (fs::is_directory(status)) throw EImportFault(file + " is a folder, not a file.");
  if (!fs::is_regular_file(status)) throw EImportFault(file + " is not a regular file.");
  const auto size = fs::file_size(path, error);
  if (error) throw EImportFault("The file " + file + " cannot be read: " + error.message() + ".");
  if (size == 0) throw EImportFault("The file " + file + " is empty.");
  if (format.Looks_Like && !format.Looks_Like(file_head(file, 512)))
    throw EImportFault("The file " + file + " is not a " + std::string(format.Name) + " file.");
}

#include "import_export/las/las_import_format.h"

#include "platform/errors/ov_error.h"
#include "core/legacy_code_page.h"
#include "core/text_utilities.h"
#include "import_export/las/las_reader.h"

namespace {

// The header of a LAS file opens with its version section; comment lines
// and blank lines may come first.
bool starts_version_section(std::string_view line) {
  return line.size() >= 2 && line[0] == '~' && (line[1] == 'V' || line[1] == 'v');
}

}  // namespace

bool Las_Head(std::string_view bytes) {
  // UTF-16, by its mark or by the zero byte beside an ASCII first
  // character, is looked at as the reader reads it: as UTF-8.
  std::string decoded;
  std::string_view head = bytes;
  const auto byte = [&bytes](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
  const bool little = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) != 0 && byte(0) < 0x80 && byte(1) == 0);
  const bool big = (byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0 && byte(1) != 0 && byte(1) < 0x80);
  if (little || big) {
    const size_t mark = byte(0) >= 0xFE ? 2 : 0;
    decoded = Utf16_To_Utf8(bytes.substr(mark, (bytes.size() - mark) & ~static_cast<size_t>(1)), big);
    head = decoded;
  }
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  while (!head.empty()) {
    const std::size_t end = head.find_first_of("\r\n");
    std::string_view line = head.substr(0, end);
    const std::size_t first = line.find_first_not_of(" \t");
    line = first == std::string_view::npos ? std::string_view() : line.substr(first);
    // The head may end inside a comment line: its rest is not known.
    if (end == std::string_view::npos) return starts_version_section(line) || (!line.empty() && line[0] == '#');
    if (!line.empty() && line[0] != '#') return starts_version_section(line);
    head.remove_prefix(end + 1);
  }
  return false;
}

std::string Las_Header_Reason(const ELASException& error) {
  std::string text = error.what();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

TRawFile Read_Las_Rows(TLASReader& las, const std::string& file) {
  try {
    las.Set_Filename(file);
  } catch (const ELASException& error) {
    Refuse_File(file, "its header cannot be read: " + Las_Header_Reason(error));
  } catch (const EOsError& error) {
    Refuse_File(file, std::string("it cannot be read: ") + error.what());
  }
  TRawFile raw;
  raw.File = file;
  TRawGroup group;
  if (!las.Read_Raw_Rows(group)) Refuse_File(file, "it has no data section (~A)");
  raw.Groups.push_back(std::move(group));
  return raw;
}

TRawFile Read_Las_File(const std::string& file, const TReadOptions&) {
  TLASReader las;
  return Read_Las_Rows(las, file);
}

const TImportFormat& Las_Import_Format() {
  static const TImportFormat& format = [] () -> const TImportFormat& {
    Add_Import_Format({Las_Format, "las", &Las_Head, &Read_Las_File});
    return Import_Format(Las_Format);
  }();
  return format;
}

namespace {

// The LAS row is in the table wherever this module is linked in, whether or
// not an import has asked for it yet.
[[maybe_unused]] const TImportFormat& las_row = Las_Import_Format();

}  // namespace

TImportNotation Las_Notation(const TLASReader& las) {
  TImportNotation notation;
  notation.Decimal_Separator = ".";
  for (const auto& item : las.WellIdent)
    if (Texts_Equal(item->Name, "NULL", false) && !item->Value.empty()) notation.Null_Markers.push_back(item->Value);
  return notation;
}

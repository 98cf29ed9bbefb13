#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/legacy_code_page.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/text_lines.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "datasheet/super_grid.h"
#include "platform/large_buffers.h"
#include "platform/whole_file.h"

// The datasheet file: an XML document with the root OVDAT (current format)
// or a text file that begins with a HEADER element followed by plain
// TAB-separated data lines (the older .ATD format). Both are read; only the
// current format is written.

namespace {

constexpr int History_Entries = 100;

std::string bare_name(const std::string& file_name) {
  const auto cut = file_name.find_last_of("/\\");
  return cut == std::string::npos ? file_name : file_name.substr(cut + 1);
}

std::string resolve_in_project(const std::string& file_name) {
  if (file_name.empty() || Has_Folder_Part(file_name)) return file_name;
  return Current_Project_Folder() + "/" + file_name;
}

// The file's bytes, read into room that is not cleared first and that, for
// a large file, lies in huge pages.
using TFile_Bytes = std::vector<char, platform::TUninitialised_Allocator<char>>;

TFile_Bytes read_bytes(const std::string& file_name) {
  TFile_Bytes bytes;
  if (platform::Read_Whole_File(file_name, bytes, 1) != platform::TWhole_File_Read::Done)
    throw EOsError("Unable to read \"" + file_name + "\".");
  return bytes;
}

pugi::xml_node child_ignoring_case(const pugi::xml_node& parent, const char* name) {
  for (pugi::xml_node child : parent.children())
    if (child.type() == pugi::node_element && Texts_Equal(child.name(), name, false)) return child;
  return {};
}

// An element's value: its CDATA sections joined unchanged when it has any,
// else its text without the characters of code 32 and below at both ends.
std::string element_value(const pugi::xml_node& element) {
  std::string cdata, text;
  bool has_cdata = false;
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_cdata) {
      cdata += child.value();
      has_cdata = true;
    } else if (child.type() == pugi::node_pcdata) {
      text += child.value();
    }
  }
  return has_cdata ? cdata : Trim_Text(text);
}

// The row text of ROWDATA: its one CDATA section in place, else as element_value.
std::string_view row_data_text(const pugi::xml_node& element, std::string& joined) {
  const pugi::xml_node first = element.first_child();
  if (first && first.type() == pugi::node_cdata && !first.next_sibling()) return first.value();
  joined = element_value(element);
  return joined;
}

// The name of the first element of a document, after any declaration,
// comment or document type.
std::string first_element_name(std::string_view text) {
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    if (text.substr(at, 4) == "<!--") {
      at = text.find("-->", at);
      if (at == std::string_view::npos) return {};
      continue;
    }
    if (at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!')) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '>' &&
           text[end] != '/')
      ++end;
    return std::string(text.substr(at + 1, end - at - 1));
  }
  return {};
}

// The first character (one UTF-8 sequence) of a separator text; the user's
// separator when the text is empty.
std::string separator_from(const std::string& text, const std::string& local) {
  if (text.empty()) return local;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return text.substr(0, std::min(length, text.size()));
}

// pugixml ends lines with LF; the file ends them with CR LF, except inside
// CDATA sections, whose text is written exactly as the sheet holds it.
std::string with_crlf_outside_cdata(const std::string& xml) {
  std::string out;
  out.reserve(xml.size() + xml.size() / 16);
  std::size_t at = 0;
  while (at < xml.size()) {
    const std::size_t open = xml.find("<![CDATA[", at);
    const std::size_t plain_end = open == std::string::npos ? xml.size() : open;
    for (std::size_t k = at; k < plain_end; ++k) {
      if (xml[k] == '\n') out += '\r';
      out += xml[k];
    }
    if (open == std::string::npos) break;
    const std::size_t close = xml.find("]]>", open);
    const std::size_t end = close == std::string::npos ? xml.size() : close + 3;
    out.append(xml, open, end - open);
    at = end;
  }
  return out;
}

}  // namespace

// --- Reading --------------------------------------------------------------------------

void TSuperGrid::Load_Rows(std::string_view text, bool older_format) {
  TText_Lines lines{text};
  std::string_view line;
  // A blank first line is no row.
  if (lines.next(line) && !Trim_Text(line).empty()) lines.at = 0;
  const std::size_t first_line = lines.at;
  std::int32_t line_count = 0;
  std::string_view first_data_line;
  while (lines.next(line))
    if (line_count++ == 0) first_data_line = line;
  lines.at = first_line;
  // Every line needs its row: the sheet grows to the lines plus the header rows.
  if (line_count > Data_Row_Count()) Set_RowCount(line_count + FixedRows());
  const std::int32_t first_column = older_format ? 2 : Use_Column;
  const std::int32_t last_column = std::min(ColCount() - 1, 200);
  // The columns the first line fills are taken to be filled all the way
  // down with texts of about its lengths (an eighth to spare, and never more
  // than all the rows' text); texts of more than seven bytes go to the
  // column's pool with their 4-byte length.
  const std::size_t most_pool_bytes = text.size() + 4 * static_cast<std::size_t>(line_count);
  const auto reserve = [&](std::int32_t col, std::size_t text_bytes) {
    if (col < 0 || col >= ColCount()) return;
    const std::size_t pooled = text_bytes > 7 ? 4 + text_bytes : 0;
    const auto rows = static_cast<std::size_t>(line_count);
    const std::size_t pool_bytes = rows == 0 || pooled > most_pool_bytes / rows
                                       ? most_pool_bytes
                                       : std::min(most_pool_bytes, pooled * rows / 8 * 9);
    m_columns[static_cast<std::size_t>(col)].cells.Reserve(First_Data_Row() + line_count, pool_bytes);
  };
  if (older_format) reserve(Use_Column, 1);
  if (line_count > 0) {
    std::size_t start = 0;
    for (std::int32_t col = first_column; col <= last_column; ++col) {
      const std::size_t tab = first_data_line.find('\t', start);
      const std::size_t end = tab == std::string_view::npos ? first_data_line.size() : tab;
      reserve(col, end - start);
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }
  int shown_percent = -1;
  for (std::int32_t i = 0; i < line_count && lines.next(line); ++i) {
    const std::int32_t row = First_Data_Row() + i;
    if (older_format) Set_Cells(Use_Column, row, "1");
    std::size_t start = 0;
    for (std::int32_t col = first_column; col <= last_column; ++col) {
      const std::size_t tab = line.find('\t', start);
      const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
      Set_Cells(col, row, line.substr(start, end - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    const int percent = static_cast<int>(static_cast<long long>(i) * 100 / line_count);
    if (percent != shown_percent) {
      Zardoz_Progress(i, line_count);
      shown_percent = percent;
    }
  }
}

bool TSuperGrid::XML_Load(const std::string& file_name) {
  const std::string full_name = resolve_in_project(file_name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(full_name, error)) {
    Zardoz_Error("Unable to locate file \"" + full_name + "\".");
    return false;
  }
  Clear(200, 100);
  if (m_view) m_view->Begin_Update();
  struct TEndUpdate {
    ISheetView* view;
    ~TEndUpdate() {
      if (view) view->End_Update();
      Zardoz_Close();
    }
  } end_update{m_view};
  Zardoz_Show_Line("Reading data from " + bare_name(full_name) + " ...");

  TFile_Bytes bytes = read_bytes(full_name);
  const std::string root_name = first_element_name(std::string_view(bytes.data(), bytes.size()));
  const bool older_format = root_name == "HEADER";
  std::string older_text;
  pugi::xml_document document;
  pugi::xml_node columns;
  if (older_format) {
    older_text = Decode_Text_Bytes(std::string_view(bytes.data(), bytes.size()));
    const std::size_t end = older_text.find("</HEADER>");
    const std::string header = older_text.substr(0, end == std::string::npos ? older_text.size() : end + 9);
    const pugi::xml_parse_result parsed = document.load_string(header.c_str(), pugi::parse_default & ~pugi::parse_eol);
    if (!parsed) throw EOvError(std::string(parsed.description()) + " in \"" + full_name + "\".");
    columns = document.document_element();
  } else {
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_eol);
    if (!parsed) throw EOvError(std::string(parsed.description()) + " in \"" + full_name + "\".");
    const pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != "OVDAT")
      throw EOvError("The file \"" + full_name + "\" is not in the correct format (ovDat).");
    Add_To_History(full_name);
    const pugi::xml_node header = child_ignoring_case(root, "HEADER");
    Notes = element_value(child_ignoring_case(header, "NOTES"));
    const pugi::xml_node format = child_ignoring_case(header, "NUMERIC_FORMAT");
    const TFormatSettings& local = Local_Format_Settings();
    if (format) {
      NumericFormat.DecimalSeparator =
          separator_from(element_value(child_ignoring_case(format, "DECIMAL_SEPARATOR")), local.DecimalSeparator);
      NumericFormat.ThousandSeparator =
          separator_from(element_value(child_ignoring_case(format, "THOUSANDS_SEPARATOR")), local.ThousandSeparator);
    }
    const pugi::xml_node datums = child_ignoring_case(header, "DATUMS");
    const auto real_of = [&](const char* name) {
      const pugi::xml_node node = child_ignoring_case(datums, name);
      return node ? Text_To_Real_Def(element_value(node), Failed_Conversion_Value) : 0.0;
    };
    const auto integer_of = [&](const char* name, std::int32_t missing) {
      const pugi::xml_node node = child_ignoring_case(datums, name);
      return node ? Text_To_Integer_Def(element_value(node), 0) : missing;
    };
    Unitz.LCS_Lat = real_of("LCS_LAT");
    Unitz.LCS_Lon = real_of("LCS_LON");
    Unitz.SPC_Zone = integer_of("SPC_ZONE", Default_SPC_Zone);
    Unitz.Datum = Datum_Of_Index(integer_of("UTM_DATUM", Default_Datum));
    Unitz.UTM_Zone = integer_of("UTM_ZONE", Default_UTM_Zone);
    columns = child_ignoring_case(header, "COLUMNS");
  }

  Set_ColCount(Max_Columns);
  std::int32_t col = older_format ? 2 : Use_Column;
  for (pugi::xml_node definition : columns.children()) {
    if (definition.type() != pugi::node_element) continue;
    if (col > 200) break;
    if (const pugi::xml_node title = definition.child("TITLE")) Set_Cells(col, 0, element_value(title));
    if (const pugi::xml_node width = definition.child("WIDTH"))
      Set_ColWidths(col, std::max(Text_To_Integer_Def(element_value(width), 0), 5));
    if (const pugi::xml_node type = definition.child("TYPE")) {
      const std::string name = element_value(type);
      if (!name.empty()) {
        std::int32_t code = Column_Type_Of_Letter(name);
        if (code == 0) code = Column_Type_Of_Exact_Name(name);
        Set_ColType(col, code == 0 ? ctText : code);
      }
    }
    if (const pugi::xml_node unit = definition.child("UNIT"))
      Set_ColUnit(col, Units_From_Enum_Name(element_value(unit)));
    ++col;
  }
  for (col = 1; col < ColCount(); ++col) Set_ColUnit(col, Accepted_Column_Unit(ColType(col), ColUnit(col)));

  if (older_format) {
    std::string_view rest = older_text;
    const std::size_t marker = rest.find("</HEADER>");
    if (marker == std::string_view::npos) {
      rest = {};
    } else {
      const std::size_t line_end = rest.find_first_of("\r\n", marker);
      rest = line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end);
      if (rest.substr(0, 2) == "\r\n")
        rest.remove_prefix(2);
      else if (!rest.empty())
        rest.remove_prefix(1);
    }
    Load_Rows(rest, true);
  } else {
    const pugi::xml_node row_data = child_ignoring_case(document.document_element(), "ROWDATA");
    std::string joined;
    Load_Rows(row_data ? row_data_text(row_data, joined) : std::string_view(), false);
  }

  SetVarFileName("GENERAL", "ATD_FILE_NAME", full_name);
  File_Name = file_name;
  Renew(true, false, Use_Column, First_Data_Row(), false);
  Update_Status(false, false, true, true);

  if (ColType(Use_Column) != ctStatus) {
    // A sheet of an earlier version, without the Use column: every column
    // moves one to the right and column 1 becomes the switch, all on.
    Zardoz_Show_Line("Updating/fixing older-format file ...");
    Shift_Columns_Right(Use_Column);
    Define_Column(Use_Column, "", ctStatus, Units_Undefined, Use_Column_Width);
    for (auto row = First_Data_Row(); row < m_row_count; ++row) Set_Cells(Use_Column, row, "1");
    m_modified = true;
  }
  return true;
}

// --- Writing ---------------------------------------------------------------------------

void TSuperGrid::Append_Row_Text(std::string& out) const {
  const std::int32_t last_row = Last_Nonblank_Row();
  std::int32_t widest = Use_Column;
  std::size_t size = 0;
  for (auto col = Use_Column; col < ColCount(); ++col) {
    if (col >= 2 && Last_Nonblank_Row_Of(col) >= First_Data_Row()) widest = col;
    for (auto row = First_Data_Row(); row <= last_row; ++row) size += Cell(col, row).size() + 1;
  }
  out.reserve(out.size() + size + 2 * static_cast<std::size_t>(std::max(last_row, 0)));
  // A tab or a line end inside a cell (a multi-line text brought in by an
  // import) would split its row on reading: each becomes a blank, so that
  // every row and column keeps its place.
  std::string flattened;
  const auto append = [&out, &flattened](std::string_view cell) {
    if (cell.find_first_of("\t\r\n") != std::string_view::npos) {
      flattened.clear();
      for (std::size_t k = 0; k < cell.size(); ++k) {
        if (cell[k] == '\r' && k + 1 < cell.size() && cell[k + 1] == '\n') ++k;
        flattened += cell[k] == '\t' || cell[k] == '\r' || cell[k] == '\n' ? ' ' : cell[k];
      }
      cell = flattened;
    }
    // A cell holding "]]>" would end the CDATA section: it is split into two
    // sections there, which readers join again.
    for (std::size_t end; (end = cell.find("]]>")) != std::string_view::npos; cell.remove_prefix(end + 2)) {
      out.append(cell.substr(0, end + 2));
      out += "]]><![CDATA[";
    }
    out.append(cell);
  };
  // Readers drop a blank first line (a line break after the section's
  // start): a blank first row is written as two empty lines, so that it
  // stays and every row below keeps its place.
  if (last_row >= First_Data_Row() && Row_Is_Blank(First_Data_Row())) out += "\r\n";
  for (auto row = First_Data_Row(); row <= last_row; ++row) {
    if (row > First_Data_Row()) out += "\r\n";
    std::int32_t last_col = widest;
    while (last_col >= 2 && Cell_Is_Empty(last_col, row)) --last_col;
    if (last_col < 2) continue;
    for (auto col = Use_Column; col < last_col; ++col) {
      append(Trim_Text(Cell(col, row)));
      out += '\t';
    }
    append(Cell(last_col, row));
  }
}

std::string TSuperGrid::XML_Text(bool template_mode) const {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child("OVDAT");
  root.append_attribute("version") = "1.0";
  pugi::xml_node header = root.append_child("HEADER");
  pugi::xml_node notes = header.append_child("NOTES");
  if (!template_mode) notes.append_child(pugi::node_cdata).set_value(Notes.c_str());
  pugi::xml_node format = header.append_child("NUMERIC_FORMAT");
  format.append_child("DECIMAL_SEPARATOR").text().set(NumericFormat.DecimalSeparator.c_str());
  const std::string& grouping = NumericFormat.ThousandSeparator;
  format.append_child("THOUSANDS_SEPARATOR")
      .text()
      .set(grouping.empty() || grouping[0] == '\0' ? " " : grouping.c_str());
  pugi::xml_node datums = header.append_child("DATUMS");
  datums.append_child("LCS_LAT").text().set(Real_To_Text(6, Unitz.LCS_Lat).c_str());
  datums.append_child("LCS_LON").text().set(Real_To_Text(6, Unitz.LCS_Lon).c_str());
  datums.append_child("SPC_ZONE").text().set(std::to_string(Unitz.SPC_Zone).c_str());
  datums.append_child("UTM_DATUM").text().set(std::to_string(Unitz.Datum.Index).c_str());
  datums.append_child("UTM_ZONE").text().set(std::to_string(Unitz.UTM_Zone).c_str());

  // Columns that still carry their plain numeric title, the TEXT type and
  // the default width at the right end of the sheet are not written; a
  // column the user only widened keeps its width.
  std::int32_t last_used = Use_Column;
  for (auto col = Use_Column; col < ColCount(); ++col) {
    int number = 0, status = 0;
    Text_To_Integer_Status(Cells(col, 0), number, status);
    if (status != 0 || number == 0 || ColType(col) != ctText || ColWidths(col) != Default_Column_Width)
      last_used = col;
  }
  pugi::xml_node columns = header.append_child("COLUMNS");
  for (auto col = Use_Column; col <= last_used; ++col) {
    pugi::xml_node column = columns.append_child("COLUMN");
    column.append_child("TITLE").text().set(Cells(col, 0).c_str());
    column.append_child("WIDTH").text().set(std::to_string(std::max(ColWidths(col), 5)).c_str());
    column.append_child("TYPE").text().set(Column_Type_Name(ColType(col)).c_str());
    column.append_child("UNIT").text().set(Units_To_Name(ColUnit(col)).c_str());
  }
  // The rows go straight into the text after the document is written, so
  // that a large sheet's text is built once.
  pugi::xml_node row_data = root.append_child("ROWDATA");
  if (!template_mode) row_data.append_child(pugi::node_cdata);
  std::ostringstream written;
  document.save(written, "\t", pugi::format_indent, pugi::encoding_utf8);
  const std::string text = with_crlf_outside_cdata(written.str());
  if (template_mode) return text;
  const std::size_t rows_at = text.rfind("<![CDATA[]]></ROWDATA>") + 9;
  std::string out = text.substr(0, rows_at);
  Append_Row_Text(out);
  out.append(text, rows_at);
  return out;
}

void TSuperGrid::Add_To_History(const std::string& file_name) {
  if (DNA && !DNA->ATD_History_Path.empty())
    Update_Recent_File_List(resolve_in_project(file_name), DNA->ATD_History_Path, History_Entries);
}

void TSuperGrid::XML_Save(const std::string& file_name, bool template_mode) {
  const std::string full_name = resolve_in_project(file_name);
  Zardoz_Show_Line(std::string(template_mode ? "Saving template as '" : "Saving data as '") + bare_name(full_name) +
                   "' ...");
  struct TClose {
    ~TClose() { Zardoz_Close(); }
  } close;
  Save_File_Safely(full_name, XML_Text(template_mode));
  if (!template_mode) m_modified = false;
}

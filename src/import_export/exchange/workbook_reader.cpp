#include "import_export/exchange/workbook_reader.h"

#include <freexl.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <new>
#include <pugixml.hpp>
#include <span>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/general_real_text.h"
#include "core/text_conversions.h"
#include "import_export/exchange/xml_event_scanner.h"

namespace {

// A worksheet's used range is laid out cell by cell, so its size is bound
// by what the file holds rather than by what it claims: a damaged or
// hostile file of a few kilobytes may place one value at the far corner of
// a sheet. A range may be sparse, but not beyond Sparse_Cells_Per_Value
// empty cells for each value it holds (and a million cells in any case),
// and never beyond Workbook_Max_Cells.
constexpr long long Workbook_Max_Cells = 64LL * 1024 * 1024;
constexpr long long Sparse_Cells_Free = 1024LL * 1024;
constexpr long long Sparse_Cells_Per_Value = 16;
// No part of a workbook is expected beyond this when unpacked, nor to
// unpack to more than Part_Packing_Ratio times its packed size once it is
// larger than Part_Packing_Free: a zip bomb claims gigabytes from a few.
constexpr zip_uint64_t Workbook_Max_Part_Bytes = 1ULL << 31;
constexpr zip_uint64_t Part_Packing_Free = 64ULL << 20;
constexpr zip_uint64_t Part_Packing_Ratio = 200;

[[noreturn]] void workbook_fail(const std::string& file_name, const std::string& reason) {
  throw EOvError("Unable to read the workbook \"" + file_name + "\": " + reason);
}

std::string grouped(long long value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// "A1:BL1048576" of a range given from 0.
std::string range_name(long long first_row, long long first_column, long long last_row, long long last_column) {
  auto letters = [](long long column) {
    std::string text;
    for (long long n = column + 1; n > 0; n = (n - 1) / 26) text.insert(text.begin(), static_cast<char>('A' + (n - 1) % 26));
    return text;
  };
  return letters(first_column) + std::to_string(first_row + 1) + ":" + letters(last_column) + std::to_string(last_row + 1);
}

void check_range_size(const std::string& file_name, long long first_row, long long first_column, long long last_row,
                      long long last_column, long long held) {
  const long long cells = (last_row - first_row + 1) * (last_column - first_column + 1);
  const long long bound = std::min(Workbook_Max_Cells, std::max(Sparse_Cells_Free, Sparse_Cells_Per_Value * held));
  if (cells <= bound) return;
  workbook_fail(file_name, "the used range " + range_name(first_row, first_column, last_row, last_column) + " of a worksheet spans " +
                               grouped(cells) + " cells but holds " + grouped(held) + (held == 1 ? " value" : " values") +
                               "; a sheet so empty is refused rather than laid out");
}

// Bounds the values as they came, checks that their rectangle may be laid
// out, and puts them in row and column order. Cells come row by row, left
// to right, as writers write them, and are then left as they are; others
// are sorted with a later cell of a place winning over an earlier one.
void settle_values(const std::string& file_name, TWorkbookValues& sheet) {
  std::vector<TWorkbookValue>& values = sheet.Values;
  if (values.empty()) return;
  long long min_row = LLONG_MAX, min_column = LLONG_MAX, max_row = -1, max_column = -1;
  bool in_order = true;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TWorkbookValue& v = values[i];
    min_row = std::min(min_row, v.Row);
    max_row = std::max(max_row, v.Row);
    min_column = std::min(min_column, v.Column);
    max_column = std::max(max_column, v.Column);
    if (i > 0) {
      const TWorkbookValue& before = values[i - 1];
      in_order = in_order && (before.Row < v.Row || (before.Row == v.Row && before.Column < v.Column));
    }
  }
  check_range_size(file_name, min_row, min_column, max_row, max_column, static_cast<long long>(values.size()));
  sheet.Rows = static_cast<int>(max_row - min_row + 1);
  sheet.Columns = static_cast<int>(max_column - min_column + 1);
  sheet.First_Row = static_cast<int>(min_row);
  sheet.First_Column = static_cast<int>(min_column);
  if (in_order) return;
  const auto before = [](const TWorkbookValue& a, const TWorkbookValue& b) {
    return a.Row < b.Row || (a.Row == b.Row && a.Column < b.Column);
  };
  std::stable_sort(values.begin(), values.end(), before);
  // Of the cells of one place, now side by side in the order they came,
  // the last is kept, with the last number format any of them gave: a
  // place is written over by each, and a cell without a format leaves the
  // format there as it is.
  std::size_t kept = 0;
  int format = -1;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].Format >= 0) format = values[i].Format;
    if (i + 1 < values.size() && !before(values[i], values[i + 1])) continue;
    values[kept] = values[i];
    values[kept++].Format = format;
    format = -1;
  }
  values.resize(kept);
}

// --- Office Open XML ---------------------------------------------------------

// The name of an element or attribute without its namespace prefix.

std::string_view local_name(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Whether the name without its prefix is `wanted`. A worksheet asks this of
// every cell and attribute it holds, so the common unprefixed name is
// compared first.
bool local_name_is(std::string_view name, std::string_view wanted) {
  if (name.size() <= wanted.size()) return name == wanted;
  const auto colon = name.find(':');
  return colon != std::string_view::npos && name.substr(colon + 1) == wanted;
}

// An attribute's integer as the tree parser reads one (xml_attribute's
// as_int): blanks and a sign before the digits, "0x" for hexadecimal
// digits, reading up to the first other character, and a value beyond the
// range of int held at its nearer end.
int attribute_integer(std::string_view text) {
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  while (at(i) == ' ' || at(i) == '\t' || at(i) == '\n' || at(i) == '\r') ++i;
  const bool negative = at(i) == '-';
  if (at(i) == '+' || at(i) == '-') ++i;
  unsigned int result = 0;
  bool overflow = false;
  if (at(i) == '0' && (at(i + 1) | ' ') == 'x') {
    i += 2;
    while (at(i) == '0') ++i;
    const std::size_t start = i;
    for (;; ++i) {
      const unsigned digit = static_cast<unsigned char>(at(i)) - '0';
      const unsigned letter = static_cast<unsigned char>(at(i) | ' ') - 'a';
      if (digit < 10) result = result * 16 + digit;
      else if (letter < 6) result = result * 16 + letter + 10;
      else break;
    }
    overflow = i - start > 8;
  } else {
    while (at(i) == '0') ++i;
    const std::size_t start = i;
    for (;; ++i) {
      const unsigned digit = static_cast<unsigned char>(at(i)) - '0';
      if (digit >= 10) break;
      result = result * 10 + digit;
    }
    const std::size_t digits = i - start;
    overflow = digits >= 10 && !(digits == 10 && (at(start) < '4' || (at(start) == '4' && (result >> 31) != 0)));
  }
  constexpr unsigned int lowest = 0x80000000u;
  if (negative) return overflow || result > lowest ? INT_MIN : static_cast<int>(0u - result);
  return overflow || result > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(result);
}

pugi::xml_node child_named(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_node child : node.children())
    if (local_name_is(child.name(), name)) return child;
  return {};
}

// The attribute's value as the document holds it; empty when it has none.
std::string_view attribute_view(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute attribute : node.attributes())
    if (local_name_is(attribute.name(), name)) return attribute.value();
  return {};
}

std::string attribute_named(pugi::xml_node node, std::string_view name) {
  return std::string(attribute_view(node, name));
}

// The text of a string item: its own <t>, or the <t> of each run; phonetic
// hints (<rPh>) are not part of the text.
void append_item_text(pugi::xml_node item, std::string& text) {
  for (pugi::xml_node child : item.children()) {
    const std::string_view name = local_name(child.name());
    if (name == "t") {
      text += child.text().get();
    } else if (name == "r") {
      append_item_text(child, text);
    }
  }
}

// Resolves a relationship target against the folder of the part that names it.
std::string resolve_part(const std::string& base_folder, const std::string& target) {
  std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : base_folder + target;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const auto& part : parts) result += (result.empty() ? "" : "/") + part;
  return result;
}

std::string folder_of(const std::string& part) {
  const auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The code of a number format: a custom one by its id, the built-in fixed
// and grouped formats by theirs; empty for the general format and the rest.
std::string number_format_code(int id, const std::map<int, std::string>& custom) {
  if (const auto found = custom.find(id); found != custom.end()) return found->second;
  switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    default: return {};
  }
}

// Whether a number format shows a date or a time: the built-in date formats,
// or a format code with a date or time letter outside quotes, escapes and
// colour or condition brackets.
bool is_date_format(int id, const std::map<int, std::string>& custom) {
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
    return true;
  const auto found = custom.find(id);
  if (found == custom.end()) return false;
  const std::string& code = found->second;
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      const auto close = code.find(']', i);
      if (close == std::string::npos) break;
      const std::string inside = code.substr(i + 1, close - i - 1);
      // [h], [mm], [ss]: elapsed times.
      if (!inside.empty() && std::string_view("hHmMsS").find(inside[0]) != std::string_view::npos) return true;
      i = close;
    } else if (std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos) {
      return true;
    } else if (c == ';') {
      break;  // the first section decides
    }
  }
  return false;
}

bool parse_number(std::string_view text, double& value) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// The letters of the process's locale and their capitals, as std::isalpha
// and std::toupper give them, in tables: a sheet asks them of every cell
// reference, and a table answers at once.
struct TLetters {
  std::array<bool, 256> Letter{};
  std::array<int, 256> Capital{};
  TLetters() {
    for (int c = 0; c < 256; ++c) {
      Letter[static_cast<std::size_t>(c)] = std::isalpha(c) != 0;
      Capital[static_cast<std::size_t>(c)] = std::toupper(c);
    }
  }
};

// "AB12" to the zero-based column 27 and row 11; false when it is no reference.
bool parse_reference(std::string_view reference, const TLetters& letters, long long& row, long long& column) {
  std::size_t i = 0;
  long long col = 0;
  while (i < reference.size() && letters.Letter[static_cast<unsigned char>(reference[i])]) {
    col = col * 26 + (letters.Capital[static_cast<unsigned char>(reference[i])] - 'A' + 1);
    if (col > 16384) return false;
    ++i;
  }
  if (i == 0 || i == reference.size()) return false;
  long long r = 0;
  for (; i < reference.size(); ++i) {
    if (reference[i] < '0' || reference[i] > '9') return false;
    r = r * 10 + (reference[i] - '0');
    if (r > 1048576) return false;
  }
  if (r == 0) return false;
  row = r - 1;
  column = col - 1;
  return true;
}

class TXlsxReader final : public TWorkbookReader {
 public:
  explicit TXlsxReader(const std::string& file_name) : m_file_name(file_name) {
    int error = 0;
    m_zip = zip_open(file_name.c_str(), ZIP_RDONLY, &error);
    if (!m_zip) {
      zip_error_t zip_error;
      zip_error_init_with_code(&zip_error, error);
      const std::string reason = zip_error_strerror(&zip_error);
      zip_error_fini(&zip_error);
      workbook_fail(file_name, reason);
    }
    read_structure();
  }
  ~TXlsxReader() override {
    if (m_zip) zip_discard(m_zip);
  }

  TWorkbookValues Read_Values(int sheet_index) override {
    if (sheet_index < 0 || sheet_index >= static_cast<int>(m_sheet_parts.size()))
      workbook_fail(m_file_name, "no worksheet number " + std::to_string(sheet_index + 1));
    const std::string& part = m_sheet_parts[static_cast<std::size_t>(sheet_index)];
    TWorkbookValues values;
    values.Formats = &m_number_formats;
    values.Storage = std::make_shared<TWorkbookValues::TStorage>();
    std::string& bytes = values.Storage->Part;
    std::size_t size = 0;
    zip_file_t* file = open_part(part, true, size);
    try {
      bytes.resize(size);
    } catch (const std::bad_alloc&) {
      zip_fclose(file);
      workbook_fail(m_file_name, "the part \"" + part + "\" does not fit in memory");
    }
    read_open_part(file, part, bytes.data(), size);
    TSheetCells cells(*this, values);
    const std::string fault = Scan_Xml_In_Place(bytes, cells);
    // A sheet that is not well formed is refused whole, before any fault of
    // a cell seen on the way: its cells may be cut anywhere.
    if (!fault.empty()) workbook_fail(m_file_name, "the part \"" + part + "\" is not valid XML (" + fault + ")");
    if (!cells.Fault.empty()) workbook_fail(m_file_name, cells.Fault);
    settle_values(m_file_name, values);
    return values;
  }

 private:
  // Checks the sizes a part declares and opens it, its unpacked size in
  // `size`; nullptr when an optional part is missing.
  zip_file_t* open_part(const std::string& name, bool required, std::size_t& size) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_zip, name.c_str(), ZIP_FL_ENC_GUESS, &stat) != 0) {
      if (required) workbook_fail(m_file_name, "the part \"" + name + "\" is missing");
      return nullptr;
    }
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > Workbook_Max_Part_Bytes)
      workbook_fail(m_file_name, "the part \"" + name + "\" is too large");
    if ((stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_COMP_SIZE) && stat.size > Part_Packing_Free &&
        stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > Part_Packing_Ratio)
      workbook_fail(m_file_name, "the part \"" + name + "\" unpacks to " + grouped(static_cast<long long>(stat.size)) +
                                     " bytes from " + grouped(static_cast<long long>(stat.comp_size)) +
                                     ", more than a workbook's data packs to; it is refused rather than unpacked");
    zip_file_t* file = zip_fopen(m_zip, name.c_str(), ZIP_FL_ENC_GUESS);
    if (!file) workbook_fail(m_file_name, "the part \"" + name + "\" cannot be opened");
    size = static_cast<std::size_t>(stat.size);
    return file;
  }

  // Unpacks the whole of an opened part into `bytes` and closes it.
  void read_open_part(zip_file_t* file, const std::string& name, void* bytes, std::size_t size) {
    const zip_int64_t got = size == 0 ? 0 : zip_fread(file, bytes, size);
    zip_fclose(file);
    if (got < 0 || static_cast<std::size_t>(got) != size)
      workbook_fail(m_file_name, "the part \"" + name + "\" is damaged");
  }

  // Reads a part of the package into an XML document; a missing optional
  // part leaves the document empty.
  bool load_part(const std::string& name, pugi::xml_document& document, bool required) {
    std::size_t size = 0;
    zip_file_t* file = open_part(name, required, size);
    if (!file) return false;
    // The part is unpacked into memory the document then owns and parses
    // in place, not to be copied once more.
    void* bytes = pugi::get_memory_allocation_function()(std::max<std::size_t>(size, 1));
    if (!bytes) {
      zip_fclose(file);
      workbook_fail(m_file_name, "the part \"" + name + "\" does not fit in memory");
    }
    try {
      read_open_part(file, name, bytes, size);
    } catch (...) {
      pugi::get_memory_deallocation_function()(bytes);
      throw;
    }
    const pugi::xml_parse_result result = document.load_buffer_inplace_own(bytes, size, pugi::parse_default | pugi::parse_embed_pcdata);
    if (!result) workbook_fail(m_file_name, "the part \"" + name + "\" is not valid XML (" + result.description() + ")");
    return true;
  }

  // The relationships of a part, as id -> (type, resolved target).
  std::map<std::string, std::pair<std::string, std::string>> relationships(const std::string& part) {
    std::map<std::string, std::pair<std::string, std::string>> found;
    const std::string folder = folder_of(part);
    const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    pugi::xml_document document;
    if (!load_part(rels, document, false)) return found;
    for (pugi::xml_node rel : child_named(document, "Relationships").children()) {
      if (local_name(rel.name()) != "Relationship") continue;
      found[attribute_named(rel, "Id")] = {attribute_named(rel, "Type"),
                                           resolve_part(folder, attribute_named(rel, "Target"))};
    }
    return found;
  }

  static bool type_is(const std::string& type, std::string_view last) {
    return type.size() >= last.size() && type.compare(type.size() - last.size(), last.size(), last) == 0;
  }

  void read_structure() {
    std::string workbook_part = "xl/workbook.xml";
    for (const auto& [id, rel] : relationships(""))
      if (type_is(rel.first, "/officeDocument")) workbook_part = rel.second;
    pugi::xml_document workbook;
    load_part(workbook_part, workbook, true);
    const pugi::xml_node properties = child_named(child_named(workbook, "workbook"), "workbookPr");
    const std::string date1904 = attribute_named(properties, "date1904");
    m_date_offset = date1904 == "1" || date1904 == "true" ? 1462 : 0;
    const auto rels = relationships(workbook_part);
    for (pugi::xml_node sheet : child_named(child_named(workbook, "workbook"), "sheets").children()) {
      if (local_name(sheet.name()) != "sheet") continue;
      const auto rel = rels.find(attribute_named(sheet, "id"));
      if (rel == rels.end()) continue;  // a chart sheet or a dangling entry holds no cells
      m_sheet_names.push_back(attribute_named(sheet, "name"));
      m_sheet_parts.push_back(rel->second.second);
    }
    for (const auto& [id, rel] : rels) {
      if (type_is(rel.first, "/sharedStrings")) read_shared_strings(rel.second);
      if (type_is(rel.first, "/styles")) read_styles(rel.second);
    }
  }

  void read_shared_strings(const std::string& part) {
    pugi::xml_document document;
    if (!load_part(part, document, false)) return;
    for (pugi::xml_node item : child_named(document, "sst").children()) {
      if (local_name(item.name()) != "si") continue;
      std::string text;
      append_item_text(item, text);
      m_shared.push_back(std::move(text));
    }
  }

  void read_styles(const std::string& part) {
    pugi::xml_document document;
    if (!load_part(part, document, false)) return;
    const pugi::xml_node style_sheet = child_named(document, "styleSheet");
    std::map<int, std::string> custom;
    for (pugi::xml_node format : child_named(style_sheet, "numFmts").children())
      custom[format.attribute("numFmtId").as_int(-1)] = attribute_named(format, "formatCode");
    for (pugi::xml_node xf : child_named(style_sheet, "cellXfs").children()) {
      const int id = xf.attribute("numFmtId").as_int(0);
      m_date_styles.push_back(is_date_format(id, custom));
      m_number_formats.push_back(number_format_code(id, custom));
    }
  }

  // The cells of a worksheet as its part streams by: the rows of the first
  // sheetData of the worksheet element, the cells of each row, and of each
  // cell its attributes, the text of its first value element and the runs of
  // its first inline string. A value's text and a run are read where the
  // scanner leaves them in the part; only a string made of several runs is
  // joined in storage of its own.
  class TSheetCells final : public TXmlEvents {
   public:
    // Room for as many cells as a part of that size can hold ("<c><v>1</v></c>"
    // is the least a value takes), so that the cells are never moved to
    // larger storage: what is not used of it is never touched.
    TSheetCells(const TXlsxReader& reader, TWorkbookValues& values)
        : m_reader(reader), m_placed(values.Values), m_joined_texts(values.Storage->Texts) {
      try {
        m_placed.reserve(values.Storage->Part.size() / 15 + 1);
      } catch (const std::bad_alloc&) {
        // Without the room the cells are moved as they grow, as any vector's.
      }
    }

    // The first cell fault on the way ("the cell reference ... is not valid");
    // empty when there was none.
    std::string Fault;

    void Start(std::string_view name, std::span<const TXmlAttribute> attributes) override {
      const TRole parent = m_roles.empty() ? TRole::Document : m_roles.back().Role;
      TRole role = TRole::Other;
      switch (parent) {
        case TRole::Document:
          if (!m_worksheet_seen && local_name_is(name, "worksheet")) role = TRole::Worksheet, m_worksheet_seen = true;
          break;
        case TRole::Worksheet:
          if (!m_sheet_data_seen && local_name_is(name, "sheetData")) role = TRole::Sheet_Data, m_sheet_data_seen = true;
          break;
        case TRole::Sheet_Data:
          if (local_name_is(name, "row")) {
            role = TRole::Row;
            start_row(attributes);
          }
          break;
        case TRole::Row:
          if (local_name_is(name, "c")) {
            role = TRole::Cell;
            start_cell(attributes);
          }
          break;
        case TRole::Cell:
          if (!m_value_seen && local_name_is(name, "v")) {
            role = TRole::Value;
            m_value_seen = true;
          } else if (!m_inline_seen && local_name_is(name, "is")) {
            role = TRole::Runs;
            m_inline_seen = true;
          }
          break;
        case TRole::Runs:
          // Phonetic hints (<rPh>) are not part of the text.
          if (local_name(name) == "t") role = TRole::Run_Text;
          else if (local_name(name) == "r") role = TRole::Runs;
          break;
        default:
          break;
      }
      m_roles.push_back({role, false});
    }

    void Text(std::string_view text) override {
      // An element's text is its first run of text: a value or string split
      // by a comment or a CDATA section keeps its first part only.
      TOpen& open = m_roles.back();
      if (open.Texted) return;
      open.Texted = true;
      if (open.Role == TRole::Value) {
        m_value = text;
      } else if (open.Role == TRole::Run_Text) {
        if (m_runs == 0) m_inline = text;
        else if (m_runs == 1) m_joined = std::string(m_inline) + std::string(text);
        else m_joined += text;
        ++m_runs;
      }
    }

    void End() override {
      const TRole role = m_roles.back().Role;
      m_roles.pop_back();
      if (role == TRole::Cell) end_cell();
    }

   private:
    enum class TRole : std::uint8_t { Document, Worksheet, Sheet_Data, Row, Cell, Value, Runs, Run_Text, Other };
    struct TOpen {
      TRole Role;
      bool Texted;
    };
    static std::string_view attribute(std::span<const TXmlAttribute> attributes, std::string_view name) {
      for (const TXmlAttribute& a : attributes)
        if (local_name_is(a.Name, name)) return a.Value;
      return {};
    }

    void start_row(std::span<const TXmlAttribute> attributes) {
      const std::string_view r = attribute(attributes, "r");
      long long given = 0;
      m_row = !r.empty() && std::from_chars(r.data(), r.data() + r.size(), given).ec == std::errc() && given > 0
                  ? given - 1
                  : m_row + 1;
      m_column = -1;
    }

    void start_cell(std::span<const TXmlAttribute> attributes) {
      // The first attribute of each name counts; the style is looked up by
      // its plain name, as the tree parser's attribute("s") does, the others
      // without their prefix.
      m_type = m_style = {};
      std::string_view reference;
      bool type_given = false, reference_given = false;
      m_style_given = false;
      for (const TXmlAttribute& a : attributes) {
        if (!m_style_given && a.Name == "s") {
          m_style = a.Value;
          m_style_given = true;
        }
        if (!type_given && local_name_is(a.Name, "t")) {
          m_type = a.Value;
          type_given = true;
        } else if (!reference_given && local_name_is(a.Name, "r")) {
          reference = a.Value;
          reference_given = true;
        }
      }
      m_value_seen = m_inline_seen = false;
      m_value = {};
      m_runs = 0;
      m_cell_row = m_row;
      m_cell_column = m_column + 1;
      if (Fault.empty() && !reference.empty() && !parse_reference(reference, m_letters, m_cell_row, m_cell_column))
        Fault = "the cell reference \"" + std::string(reference) + "\" is not valid";
      m_column = m_cell_column;
    }

    void end_cell() {
      if (!Fault.empty()) return;
      // Its text lies in the part, in a shared string or in m_joined_texts.
      TWorkbookValue p{m_cell_row, m_cell_column, 0, {}, -1, TWorkbookCell::TKind::Empty};
      const std::string_view value = m_value;
      bool keep_empty_text = false;
      if (m_type == "inlineStr") {
        p.Kind = TWorkbookCell::TKind::Text;
        if (m_runs > 1) p.Text = m_joined_texts.emplace_back(std::move(m_joined));
        else if (m_runs == 1) p.Text = m_inline;
      } else if (!m_value_seen) {
        return;
      } else if (m_type == "s") {
        std::size_t index = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), index).ec != std::errc() ||
            index >= m_reader.m_shared.size()) {
          Fault = "a cell refers to the missing shared string " + std::string(value);
          return;
        }
        p.Kind = TWorkbookCell::TKind::Text;
        p.Text = m_reader.m_shared[index];
      } else if (m_type == "str") {
        p.Kind = TWorkbookCell::TKind::Text;
        p.Text = value;
      } else if (m_type == "b") {
        p.Kind = TWorkbookCell::TKind::Boolean;
        p.Number = value == "1" ? 1 : 0;
      } else if (m_type == "e") {
        p.Kind = TWorkbookCell::TKind::Error;
        p.Text = value;
      } else if (m_type == "d") {
        double zone = 0;
        if (Parse_ISO8601_DateTime(std::string(value), p.Number, zone)) {
          p.Kind = TWorkbookCell::TKind::DateTime;
        } else {
          p.Kind = TWorkbookCell::TKind::Text;
          p.Text = value;
        }
      } else if (!parse_number(value, p.Number)) {
        // A value that is no number is kept as its text, even an empty one.
        p.Kind = TWorkbookCell::TKind::Text;
        p.Text = value;
        keep_empty_text = true;
      } else {
        const int style = m_style_given ? attribute_integer(m_style) : 0;
        const auto& dates = m_reader.m_date_styles;
        const bool date = style >= 0 && style < static_cast<int>(dates.size()) && dates[static_cast<std::size_t>(style)];
        p.Kind = date ? TWorkbookCell::TKind::DateTime : TWorkbookCell::TKind::Number;
        if (date) p.Number += m_reader.m_date_offset;
        if (!date && style > 0 && style < static_cast<int>(m_reader.m_number_formats.size())) p.Format = style;
      }
      if (p.Kind == TWorkbookCell::TKind::Text && p.Text.empty() && !keep_empty_text) return;
      m_placed.push_back(p);
    }

    const TXlsxReader& m_reader;
    const TLetters m_letters;
    std::vector<TOpen> m_roles;
    bool m_worksheet_seen = false, m_sheet_data_seen = false;
    long long m_row = -1, m_column = -1;
    // The cell being read.
    long long m_cell_row = 0, m_cell_column = 0;
    std::string_view m_type, m_style, m_value, m_inline;
    bool m_style_given = false, m_value_seen = false, m_inline_seen = false;
    int m_runs = 0;
    std::string m_joined;
    std::vector<TWorkbookValue>& m_placed;
    std::deque<std::string>& m_joined_texts;
  };

  std::string m_file_name;
  zip_t* m_zip = nullptr;
  std::vector<std::string> m_sheet_parts;
  std::vector<std::string> m_shared;
  std::vector<bool> m_date_styles;
  // The number format code of each cell style; empty for the general one.
  std::vector<std::string> m_number_formats;
  // Day numbers of a workbook that counts from 1904 are 1462 days short.
  double m_date_offset = 0;
};

// --- Binary workbooks --------------------------------------------------------

// The checks of a binary workbook before libfreexl sees it. The library
// trusts the lengths the file gives: a record whose length runs past its
// stream, or a name whose count of characters runs past its record, makes
// it read memory beyond its buffers (and convert what it finds there). So
// the compound file's Workbook stream is assembled here, sector by sector,
// and every record is walked; a file that fails is refused with the place.
namespace biff {

constexpr std::uint32_t End_Of_Chain = 0xFFFFFFFE;
constexpr std::uint32_t Last_Regular_Sector = 0xFFFFFFFA;
// The most data a BIFF8 record holds; longer contents go on in CONTINUE records.
constexpr std::uint32_t Max_Record_Data = 8224;

std::uint16_t u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
std::uint32_t u32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(u16(bytes, at)) | (static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16);
}

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

class TCompoundFile {
 public:
  TCompoundFile(const std::string& file_name, std::string bytes) : m_file(file_name), m_bytes(std::move(bytes)) {
    if (m_bytes.size() < 512) fail("it is shorter than the header of a compound file");
    const std::uint16_t shift = u16(m_bytes, 30);
    if (shift != 9 && shift != 12) fail("its sector size (2^" + std::to_string(shift) + ") is not 512 or 4096");
    m_sector = std::size_t{1} << shift;
    const std::uint16_t mini_shift = u16(m_bytes, 32);
    if (mini_shift != 6) fail("its mini sector size (2^" + std::to_string(mini_shift) + ") is not 64");
    m_mini_cutoff = u32(m_bytes, 56);
    read_fat(u32(m_bytes, 44), u32(m_bytes, 68), u32(m_bytes, 72));
    m_directory = stream(u32(m_bytes, 48), std::numeric_limits<std::size_t>::max(), "the directory");
    m_minifat_start = u32(m_bytes, 60);
  }

  // The named stream's bytes (of the first directory entry of that name).
  bool Stream(std::initializer_list<std::string_view> names, std::string& out) {
    for (std::size_t at = 0; at + 128 <= m_directory.size(); at += 128) {
      const std::string_view entry = std::string_view(m_directory).substr(at, 128);
      if (entry[66] != 2) continue;  // not a stream
      const std::size_t length = std::min<std::size_t>(u16(entry, 64), 64);
      std::string name;
      for (std::size_t k = 0; k + 1 < length; k += 2)
        if (entry[k] || entry[k + 1]) name += static_cast<char>(entry[k]);
      if (std::find(names.begin(), names.end(), name) == names.end()) continue;
      const std::uint32_t start = u32(entry, 116);
      const std::size_t size = u32(entry, 120);
      out = size < m_mini_cutoff ? mini_stream(start, size) : stream(start, size, "the " + name + " stream");
      if (out.size() < size) fail("the " + name + " stream ends after " + std::to_string(out.size()) + " of its " +
                                  std::to_string(size) + " bytes: the file is cut short or damaged");
      out.resize(size);
      return true;
    }
    return false;
  }

  [[noreturn]] void fail(const std::string& reason) const { workbook_fail(m_file, reason); }

 private:
  std::string_view sector(std::uint32_t index, const std::string& what) const {
    const std::size_t at = (static_cast<std::size_t>(index) + 1) * m_sector;
    if (index >= Last_Regular_Sector || at + m_sector > m_bytes.size())
      fail(what + " lies in sector " + std::to_string(index) + ", beyond the end of the file (" +
           std::to_string(m_bytes.size()) + " bytes): the file is cut short or damaged");
    return std::string_view(m_bytes).substr(at, m_sector);
  }

  void read_fat(std::uint32_t fat_sectors, std::uint32_t difat_start, std::uint32_t difat_sectors) {
    std::vector<std::uint32_t> list;
    for (std::size_t k = 0; k < 109 && list.size() < fat_sectors; ++k) list.push_back(u32(m_bytes, 76 + 4 * k));
    std::uint32_t next = difat_start;
    for (std::uint32_t d = 0; d < difat_sectors && list.size() < fat_sectors && next < Last_Regular_Sector; ++d) {
      const std::string_view block = sector(next, "the sector list");
      for (std::size_t k = 0; k + 4 < m_sector && list.size() < fat_sectors; k += 4) list.push_back(u32(block, k));
      next = u32(block, m_sector - 4);
    }
    if (list.size() < fat_sectors) fail("its sector list is shorter than the header says");
    m_fat.reserve(list.size() * (m_sector / 4));
    for (const std::uint32_t index : list) {
      const std::string_view block = sector(index, "the sector table");
      for (std::size_t k = 0; k < m_sector; k += 4) m_fat.push_back(u32(block, k));
    }
  }

  // The sectors of a chain from `start`, at most `size` bytes; a chain that
  // loops, or leaves the table, is a damaged file.
  std::string stream(std::uint32_t start, std::size_t size, const std::string& what) const {
    std::string out;
    std::size_t steps = 0;
    for (std::uint32_t at = start; at != End_Of_Chain && out.size() < size; at = m_fat[at]) {
      if (at >= m_fat.size()) fail(what + " runs to sector " + std::to_string(at) + ", which the file does not hold");
      if (++steps > m_fat.size()) fail(what + " runs in a loop of sectors");
      out.append(sector(at, what));
    }
    return out;
  }

  std::string mini_stream(std::uint32_t start, std::size_t size) {
    if (!m_mini_read) {
      // The root entry's stream holds the small streams, in 64-byte sectors.
      if (m_directory.size() < 128) fail("it has no root entry");
      m_mini = stream(u32(m_directory, 116), u32(m_directory, 120), "the small streams");
      const std::string table = stream(m_minifat_start, std::numeric_limits<std::size_t>::max(), "the small sectors' table");
      for (std::size_t k = 0; k + 4 <= table.size(); k += 4) m_minifat.push_back(u32(table, k));
      m_mini_read = true;
    }
    std::string out;
    std::size_t steps = 0;
    for (std::uint32_t at = start; at != End_Of_Chain && out.size() < size; at = m_minifat[at]) {
      const std::size_t offset = static_cast<std::size_t>(at) * 64;
      if (at >= m_minifat.size() || offset + 64 > m_mini.size())
        fail("a small stream runs to small sector " + std::to_string(at) + ", which the file does not hold");
      if (++steps > m_minifat.size()) fail("a small stream runs in a loop of sectors");
      out.append(m_mini, offset, 64);
    }
    return out;
  }

  std::string m_file, m_bytes, m_directory, m_mini;
  std::size_t m_sector = 512, m_mini_cutoff = 4096;
  std::uint32_t m_minifat_start = End_Of_Chain;
  std::vector<std::uint32_t> m_fat, m_minifat;
  bool m_mini_read = false;
};

// A count of characters and its flags at `at` of a record, the characters
// after them: whether they fit inside the record.
bool characters_fit(std::string_view record, std::size_t at) {
  if (at + 3 > record.size()) return false;
  const std::size_t count = u16(record, at);
  const bool wide = (static_cast<unsigned char>(record[at + 2]) & 1) != 0;
  return at + 3 + count * (wide ? 2 : 1) <= record.size();
}
bool short_characters_fit(std::string_view record, std::size_t at) {
  if (at + 2 > record.size()) return false;
  const std::size_t count = static_cast<unsigned char>(record[at]);
  const bool wide = (static_cast<unsigned char>(record[at + 1]) & 1) != 0;
  return at + 2 + count * (wide ? 2 : 1) <= record.size();
}

// The records of a worksheet's cells. libfreexl lays out a sheet's cells
// from its dimensions: a cell before them (a damaged record that swallows
// the dimensions) has it give up with a handle it never returns.
bool is_cell_record(std::uint16_t type) {
  switch (type) {
    case 0x0006: case 0x00BD: case 0x00BE: case 0x00D6: case 0x00FD:
    case 0x0201: case 0x0203: case 0x0204: case 0x0205: case 0x027E:
      return true;
    default:
      return false;
  }
}

void check_records(const TCompoundFile& file, std::string_view stream, const std::string& name) {
  std::size_t at = 0;
  bool in_worksheet = false, dimensions_seen = false;
  while (at < stream.size()) {
    const std::string place = "the record at byte " + std::to_string(at) + " of the " + name + " stream";
    if (at + 4 > stream.size()) {
      // A stream is padded to whole sectors with zeros.
      if (stream.find_first_not_of('\0', at) == std::string_view::npos) return;
      file.fail(place + " is cut inside its header");
    }
    const std::uint16_t type = u16(stream, at);
    const std::uint32_t length = u16(stream, at + 2);
    if (length > Max_Record_Data)
      file.fail(place + " (type " + hex(type) + ") claims " + std::to_string(length) + " bytes, more than the " +
                std::to_string(Max_Record_Data) + " a record holds");
    if (at + 4 + length > stream.size())
      file.fail(place + " (type " + hex(type) + ", " + std::to_string(length) + " bytes) runs past the end of its stream (" +
                std::to_string(stream.size()) + " bytes)");
    const std::string_view record = stream.substr(at + 4, length);
    // The records whose texts the library converts from the lengths they
    // give: a worksheet's name, and a cell's text.
    if (type == 0x0085 && !short_characters_fit(record, 6))
      file.fail(place + " names a worksheet longer than its record");
    if (type == 0x0204 && !characters_fit(record, 6)) file.fail(place + " holds a cell text longer than its record");
    if (type == 0x0809) {
      in_worksheet = record.size() >= 4 && u16(record, 2) == 0x0010;
      dimensions_seen = false;
    } else if (type == 0x0200) {
      // 14 bytes (10 before BIFF8): a longer one swallows the records after
      // it, whose cells the library then drops without a word.
      if (length != 14 && length != 10)
        file.fail(place + " gives the worksheet's dimensions in " + std::to_string(length) +
                  " bytes, where they take 14");
      dimensions_seen = true;
    } else if (in_worksheet && !dimensions_seen && is_cell_record(type)) {
      file.fail(place + " (type " + hex(type) + ") is a cell before its worksheet's dimensions");
    }
    at += 4 + length;
  }
}

void check_workbook(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) workbook_fail(file_name, "the file cannot be opened");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TCompoundFile file(file_name, std::move(bytes));
  std::string stream;
  if (file.Stream({"Workbook"}, stream))
    check_records(file, stream, "Workbook");
  else if (file.Stream({"Book"}, stream))
    check_records(file, stream, "Book");
  else
    file.fail("it holds no workbook stream (it is not an Excel 97-2003 workbook)");
}

}  // namespace biff

class TXlsReader final : public TWorkbookReader {
 public:
  explicit TXlsReader(const std::string& file_name) : m_file_name(file_name) {
    biff::check_workbook(file_name);
    const int status = freexl_open(file_name.c_str(), &m_handle);
    // libfreexl 1.0.6 gives some damaged files no handle and no error.
    if (status != FREEXL_OK || m_handle == nullptr) {
      m_handle = nullptr;
      workbook_fail(file_name, "it is not a readable Excel 97-2003 workbook (error " + std::to_string(status) + ")");
    }
    // A workbook refused once open is closed here: the destructor of a
    // reader whose constructor throws never runs.
    try {
      unsigned int password = 0;
      if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        workbook_fail(file_name, "it is protected by a password");
      unsigned int count = 0;
      if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        workbook_fail(file_name, "its worksheets cannot be listed");
      for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK) name = "";
        m_sheet_names.push_back(name ? name : "");
      }
    } catch (...) {
      freexl_close(m_handle);
      m_handle = nullptr;
      throw;
    }
  }
  ~TXlsReader() override {
    if (m_handle) freexl_close(m_handle);
  }

  TWorkbookValues Read_Values(int sheet_index) override {
    TWorkbookValues values;
    if (sheet_index < 0 || sheet_index >= static_cast<int>(m_sheet_names.size()) ||
        freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(sheet_index)) != FREEXL_OK)
      workbook_fail(m_file_name, "no worksheet number " + std::to_string(sheet_index + 1));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
      workbook_fail(m_file_name, "the size of a worksheet cannot be read");
    values.Storage = std::make_shared<TWorkbookValues::TStorage>();
    std::deque<std::string>& texts = values.Storage->Texts;
    for (unsigned int r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(m_handle, r, c, &value) != FREEXL_OK) continue;
        TWorkbookCell cell;
        read_value(value, cell);
        if (cell.Kind == TWorkbookCell::TKind::Empty) continue;
        TWorkbookValue& placed = values.Values.emplace_back();
        placed.Row = r;
        placed.Column = c;
        placed.Kind = cell.Kind;
        placed.Number = cell.Number;
        if (!cell.Text.empty()) placed.Text = texts.emplace_back(std::move(cell.Text));
      }
    }
    settle_values(m_file_name, values);
    return values;
  }

 private:
  static void read_value(const FreeXL_CellValue& value, TWorkbookCell& cell) {
    switch (value.type) {
      case FREEXL_CELL_INT:
        cell.Kind = TWorkbookCell::TKind::Number;
        cell.Number = value.value.int_value;
        break;
      case FREEXL_CELL_DOUBLE:
        cell.Kind = TWorkbookCell::TKind::Number;
        cell.Number = value.value.double_value;
        break;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
        if (value.value.text_value && *value.value.text_value) {
          cell.Kind = TWorkbookCell::TKind::Text;
          cell.Text = value.value.text_value;
        }
        break;
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME: {
        // libfreexl gives "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
        const std::string text = value.value.text_value ? value.value.text_value : "";
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        double date = 0, time = 0;
        bool ok = false;
        if (value.type == FREEXL_CELL_TIME) {
          ok = std::sscanf(text.c_str(), "%d:%d:%d", &hour, &minute, &second) == 3 &&
               Try_Encode_Time(hour, minute, second, 0, time);
        } else {
          const int got = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
          ok = (got == 3 || got == 6) && Try_Encode_Date(year, month, day, date) &&
               Try_Encode_Time(hour, minute, second, 0, time);
        }
        if (ok) {
          cell.Kind = TWorkbookCell::TKind::DateTime;
          cell.Number = Combine_Date_Time(date, time);
        } else if (!text.empty()) {
          cell.Kind = TWorkbookCell::TKind::Text;
          cell.Text = text;
        }
        break;
      }
      default:
        break;
    }
  }

  std::string m_file_name;
  const void* m_handle = nullptr;
};

}  // namespace

TWorkbookRange Lay_Out_Range(const TWorkbookValues& values) {
  TWorkbookRange range;
  if (values.Empty()) return range;
  range.Rows = values.Rows;
  range.Columns = values.Columns;
  range.First_Row = values.First_Row;
  range.First_Column = values.First_Column;
  const std::size_t cells = static_cast<std::size_t>(range.Rows) * range.Columns;
  // The values are in order, so each cell is made once, in place.
  range.Cells.reserve(cells);
  for (const TWorkbookValue& v : values.Values) {
    range.Cells.resize(static_cast<std::size_t>(v.Row - range.First_Row) * range.Columns +
                       static_cast<std::size_t>(v.Column - range.First_Column));
    TWorkbookCell& cell = range.Cells.emplace_back();
    cell.Kind = v.Kind;
    cell.Number = v.Number;
    cell.Text.assign(v.Text);
    if (v.Format >= 0) cell.Format = (*values.Formats)[static_cast<std::size_t>(v.Format)];
  }
  range.Cells.resize(cells);
  return range;
}

TWorkbookValues TWorkbookReader::read_values(int sheet_index) {
  TWorkbookValues values = Read_Values(sheet_index);
  if (m_keep) m_kept[sheet_index] = TKept{values, nullptr};
  return values;
}

TWorkbookRange TWorkbookReader::Used_Range(int sheet_index) {
  const auto found = m_kept.find(sheet_index);
  if (found == m_kept.end()) return Lay_Out_Range(read_values(sheet_index));
  TWorkbookRange range = found->second.Range ? std::move(*found->second.Range) : Lay_Out_Range(found->second.Values);
  m_kept.erase(found);
  return range;
}

TWorkbookValues TWorkbookReader::Used_Values(int sheet_index) {
  const auto found = m_kept.find(sheet_index);
  if (found == m_kept.end()) return read_values(sheet_index);
  TWorkbookValues values = std::move(found->second.Values);
  m_kept.erase(found);
  return values;
}

TWorkbookReader::TKept& TWorkbookReader::kept(int sheet_index) {
  auto found = m_kept.find(sheet_index);
  if (found == m_kept.end()) found = m_kept.emplace(sheet_index, TKept{Read_Values(sheet_index), nullptr}).first;
  return found->second;
}

const TWorkbookRange& TWorkbookReader::Kept_Range(int sheet_index) {
  TKept& found = kept(sheet_index);
  if (!found.Range) found.Range = std::make_unique<TWorkbookRange>(Lay_Out_Range(found.Values));
  return *found.Range;
}

const TWorkbookValues& TWorkbookReader::Kept_Values(int sheet_index) { return kept(sheet_index).Values; }

std::unique_ptr<TWorkbookReader> TWorkbookReader::Open(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) workbook_fail(file_name, "the file cannot be opened");
  char magic[4] = {0, 0, 0, 0};
  in.read(magic, 4);
  in.close();
  if (magic[0] == 'P' && magic[1] == 'K') return std::make_unique<TXlsxReader>(file_name);
  if (static_cast<unsigned char>(magic[0]) == 0xD0 && static_cast<unsigned char>(magic[1]) == 0xCF &&
      static_cast<unsigned char>(magic[2]) == 0x11 && static_cast<unsigned char>(magic[3]) == 0xE0)
    return std::make_unique<TXlsReader>(file_name);
  workbook_fail(file_name, "it is not an Excel workbook");
}

namespace {

// The text of a cell of a kind that holds no text of its own.
std::string value_text(TWorkbookCell::TKind kind, double number) {
  switch (kind) {
    case TWorkbookCell::TKind::Number:
      // Every digit a coordinate or a sample value has (up to 15), never cut
      // to six as "%g" would. The plain settings are made once: they hold
      // the month and day names, too dear to build for every cell.
      static const TFormatSettings plain{};
      return Real_To_General_Text_Settings(number, plain);
    case TWorkbookCell::TKind::Boolean:
      return number != 0 ? "True" : "False";
    case TWorkbookCell::TKind::DateTime:
      return Date_Time_Local_Text(number);
    default:
      return {};
  }
}

bool holds_text(TWorkbookCell::TKind kind) {
  return kind == TWorkbookCell::TKind::Text || kind == TWorkbookCell::TKind::Error;
}

}  // namespace

std::string Workbook_Cell_Text(const TWorkbookCell& cell) {
  return holds_text(cell.Kind) ? cell.Text : value_text(cell.Kind, cell.Number);
}

std::string_view Workbook_Cell_View(const TWorkbookCell& cell, std::string& scratch) {
  if (holds_text(cell.Kind)) return cell.Text;
  scratch = value_text(cell.Kind, cell.Number);
  return scratch;
}

std::string_view Workbook_Value_View(const TWorkbookValue& value, std::string& scratch) {
  if (holds_text(value.Kind)) return value.Text;
  scratch = value_text(value.Kind, value.Number);
  return scratch;
}

std::string Date_Time_Local_Text(double value) {
  const TFormatSettings& settings = Process_Format_Settings();
  const double whole = value < 0 ? -static_cast<double>(static_cast<long long>(-value))
                                 : static_cast<double>(static_cast<long long>(value));
  const double fraction = value - whole;
  if (whole == 0 && fraction != 0) return Time_To_Long_Text(value, settings);
  std::string text = Date_To_Short_Text(value, settings);
  if (fraction != 0) text += " " + Time_To_Long_Text(value, settings);
  return text;
}

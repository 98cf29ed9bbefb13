#include "import_export/ags/ags_import_table.h"

#include <algorithm>
#include <cctype>

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"
#include "import_export/ags/ags_dm.h"
#include "import_export/ags/ags_import_format.h"
#include "import_export/ags/ags_reader.h"

namespace {

bool ags_same_name(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

// A date column whose unit names the date format the file writes it in
// (AGS 3 "dd/mm/yyyy", AGS 4 "yyyy-mm-dd..."): its dates are read by that
// format instead of as free text or in the user's locale.
bool known_date_unit(const std::string& unit) {
  return unit == "dd/mm/yyyy" || unit == "mm/dd/yyyy" || unit.compare(0, 10, "yyyy-mm-dd") == 0;
}

}  // namespace

bool TAgsRowSource::Load(const std::string& group) {
  if (!Reader) return false;
  if (ags_same_name(Reader->AgsBlock().Name, group) && !group.empty()) return true;
  if (m_kept_reader != Reader || m_kept_file != Reader->Filename()) {
    m_kept.clear();
    m_kept_reader = Reader;
    m_kept_file = Reader->Filename();
  }
  // The group in the reader's block steps aside, kept under its name.
  std::unique_ptr<TInputBlock> kept;
  if (const auto found = m_kept.find(Upper_Case(group)); found != m_kept.end() && !group.empty()) {
    kept = std::move(found->second);
    m_kept.erase(found);
  }
  const std::string current = Upper_Case(Reader->AgsBlock().Name);
  const bool had_group = !current.empty();
  std::unique_ptr<TInputBlock> previous = Reader->Exchange_Block(std::move(kept));
  if (had_group) m_kept[current] = std::move(previous);
  if (!ags_same_name(Reader->AgsBlock().Name, group)) {
    if (!Reader->FindBlock(group)) {
      // A group the file lacks leaves the reader's block as it was.
      if (had_group) {
        Reader->Exchange_Block(std::move(m_kept[current]));
        m_kept.erase(current);
      }
      return false;
    }
    if (!Reader->NextBlock()) return false;
  }
  if (TdmAGS* dictionary = Reader->Dictionary;
      dictionary && dictionary->cnAGS.Connected() && dictionary->FindGroup(group))
    dictionary->SetFieldTable(group);
  return true;
}

std::string TAgsRowSource::Name() const { return Reader ? Reader->Filename() : std::string("AGS file"); }

TSourceTable TAgsRowSource::Read_Table(const TImportTable& table) {
  if (!Reader) throw EImportFault("No AGS file is open.");
  const std::string file = Import_File_Name(Name());
  // A file cut short inside a field leaves its last quote open; a group
  // given twice, a heading twice or a row of another width cannot be read
  // as the file meant it: nothing of such a file is imported.
  Refuse_Ags_Structure_Faults(*Reader);
  const std::string& group = table.ImportTable();
  if (!Load(group)) throw EImportFault(file + " has no group " + group + ".");
  const TInputBlockAgs& block = Reader->AgsBlock();
  if (block.ColTitles.empty()) throw EImportFault(file + ", group " + group + " has no headings.");
  TSourceTable result;
  result.Group.Name = group;
  result.Group.Line = block.RowLines.empty() ? 0 : block.RowLines.front();
  result.Group.Titles = block.ColTitles;
  result.Units = block.ColUnits;
  result.Borehole_Cell = block.ColumnByName(Reader->BhRefName);
  if (result.Borehole_Cell < 0 && !dynamic_cast<const TImportLocTable*>(&table))
    throw EImportFault(file + ", group " + group + " has no heading " + Reader->BhRefName + ".");
  for (int r = 0; r < block.LineCount(); ++r) {
    TRawRow row(r < static_cast<int>(block.RowLines.size()) ? block.RowLines[static_cast<std::size_t>(r)] : 0);
    for (int c = 0; c < block.ColCount; ++c) row.Add(block.Cell(r, c));
    result.Group.Rows.push_back(std::move(row));
  }
  return result;
}

std::string TAgsRowSource::Type_Name(const std::string& heading, const std::string& code) const {
  if (!Reader) return code;
  TdmAGS* dictionary = Reader->Dictionary;
  const bool open = dictionary && dictionary->cnAGS.Connected();
  if (heading.empty()) {
    // A heading that is itself a type (side by side): its description. The
    // dictionary looks headings up in one group, the one a heading's name
    // begins with (SAMP_TYPE in SAMP).
    if (const std::size_t cut = code.find('_'); open && cut != std::string::npos && dictionary->FindGroup(code.substr(0, cut)))
      dictionary->SetFieldTable(code.substr(0, cut));
    if (const TAgsHeading* found = open ? dictionary->FindField(code) : nullptr; found && !found->Desc.empty())
      return found->Desc;
    return code;
  }
  if (std::string own = Reader->FileAbbrDesc(heading, code); !own.empty()) return own;
  if (open && dictionary->IsFieldPickList(heading))
    for (const TAgsAbbr& abbr : dictionary->Abbrs())
      if (ags_same_name(abbr.Code, code) && !abbr.Desc.empty()) return abbr.Desc;
  return code;
}

bool TAgsRowSource::Read_Date(const std::string& unit, std::string_view text, double& day) const {
  const std::string value(text);
  try {
    if (known_date_unit(unit)) {
      day = TAGSReader::FixDateTime(unit, value);
      return true;
    }
    if (TTableRowSource::Read_Date(unit, text, day)) return true;
    day = TAGSReader::FixDateTime({}, value);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

std::vector<std::string> TAgsRowSource::Distinct_Values(const TImportTable& table, const std::string& column) {
  std::vector<std::string> values;
  if (!Load(table.ImportTable())) return values;
  const TInputBlockAgs& block = Reader->AgsBlock();
  const int at = block.ColumnByName(column);
  if (at < 0) return values;
  for (int r = 0; r < block.LineCount(); ++r) {
    const std::string& cell = block.Cell(r, at);
    if (std::find(values.begin(), values.end(), cell) == values.end()) values.push_back(cell);
  }
  return values;
}

void TAgsRowSource::Remove_Non_Numeric(const TImportTable& table, std::vector<std::string>& columns) {
  if (!Reader || Reader->Version() == 3 || !Load(table.ImportTable())) return;
  const TInputBlockAgs& block = Reader->AgsBlock();
  for (std::size_t c = 0; c < block.ColTitles.size(); ++c) {
    const std::string type = c < block.ColTypes.size() ? block.ColTypes[c] : std::string();
    if (!type.empty() && std::isdigit(static_cast<unsigned char>(type[0]))) continue;
    // Results the standard types "text or numeric" (XN, as ERES_RVAL) or
    // "value with a variable format" (U) are values too: without them a
    // table of determinands one a row could not name its value column.
    if (ags_same_name(type, "XN") || ags_same_name(type, "U")) continue;
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [&](const std::string& name) { return ags_same_name(name, block.ColTitles[c]); }),
                  columns.end());
  }
}

#include "import_export/ags/ags_import_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/ags/ags_dm.h"
#include "import_export/ags/ags_reader.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/external_db/dict_table_fields.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_command.h"
#include "platform/db/db_connection.h"
#include "platform/db/db_error.h"
#include "platform/db/db_query.h"
#include "platform/text_lines.h"

namespace AGSImportTableUnit {

namespace {

bool same(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string format1(std::string text, const std::string& a) {
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, a);
  return text;
}

std::string format2(const std::string& pattern, const std::string& a, const std::string& b) {
  return format1(format1(pattern, a), b);
}

std::string join(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// The heading's column among the block's titles, or -1.
int column_of(const TInputBlockAgs& block, const std::string& heading) {
  for (std::size_t c = 0; c < block.ColTitles.size(); ++c)
    if (same(block.ColTitles[c], heading)) return static_cast<int>(c);
  return -1;
}

std::optional<double> number_of(const std::string& cell) {
  double value = 0;
  if (Try_Val_Double(Trim_Text(cell), value)) return value;
  return std::nullopt;
}

// A date column whose unit names the date format the file writes it in
// (AGS 3 "dd/mm/yyyy", AGS 4 "yyyy-mm-dd..."): its dates are read by that
// format instead of as free text or in the user's locale.
bool known_date_unit(const std::string& unit) {
  return unit == "dd/mm/yyyy" || unit == "mm/dd/yyyy" || unit.compare(0, 10, "yyyy-mm-dd") == 0;
}

// The borehole of each name of a run, ignoring case; the first of equal names wins.
class TBoreholeNames {
 public:
  explicit TBoreholeNames(const TIdValueList& list) {
    for (const TIdValue& entry : list) m_ids.emplace(lower(entry.Value), entry.Id);
  }
  std::int32_t Id(const std::string& name) const {
    const auto at = m_ids.find(lower(name));
    return at == m_ids.end() ? -1 : at->second;
  }
  bool Has(const std::string& name) const { return m_ids.count(lower(name)) != 0; }

 private:
  std::unordered_map<std::string, std::int32_t> m_ids;
};

// Which borehole a row belongs to: looked up when the hole id changes, with
// one "Missing Borehole" warning per run of rows of an unknown hole.
class TRowBorehole {
 public:
  TRowBorehole(const TIdValueList& list, const char* warning) : m_names(list), m_warning(warning) {}
  // The BhId of the row's hole, or -1 when the row is to be skipped.
  // `where`: the row's place in the file, said with the warning.
  template <typename Report>
  std::int32_t Of(const std::string& hole, Report report, const std::string& where = {}) {
    if (!m_have || !same(hole, m_previous)) {
      m_have = true;
      m_previous = hole;
      m_id = m_names.Has(hole) ? m_names.Id(hole) : -1;
      if (!m_names.Has(hole)) {
        std::string text = format1(m_warning, hole);
        if (!where.empty())
          while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
        report("Missing Borehole", text + where);
      }
    }
    return m_id;
  }

 private:
  TBoreholeNames m_names;
  const char* m_warning;
  std::string m_previous;
  bool m_have = false;
  std::int32_t m_id = -1;
};

// The project's boreholes in one read.
void project_boreholes(TDbConnection& connection, TIdValueList& list) {
  list.clear();
  TDbQuery query(connection);
  query.SetSQL("SELECT [Name], [BhId] FROM [Location] ORDER BY [Name]");
  query.SetCursorType(TDbCursorType::ForwardOnly);
  for (query.Open(); !query.Eof(); query.Next())
    list.AddIdValueItem(query.Fields(0).AsString(), static_cast<std::int32_t>(query.Fields(1).AsInteger()));
}

std::int32_t borehole_id(TDbConnection& connection, const std::string& name) {
  TDbQuery query(connection);
  query.SetSQL("SELECT [BhId] FROM [Location] WHERE [Name] = :Name");
  query.ParamByName("Name").Value = TDbValue::Text(name);
  query.Open();
  return query.Eof() ? -1 : static_cast<std::int32_t>(query.Fields(0).AsInteger());
}

std::string borehole_name(TDbConnection& connection, std::int32_t id) {
  TDbQuery query(connection);
  query.SetSQL("SELECT [Name] FROM [Location] WHERE [BhId] = :BhId");
  query.ParamByName("BhId").Value = TDbValue::Integer(id);
  query.Open();
  return query.Eof() ? std::string() : query.Fields(0).AsString();
}

const TDictTableField* field_by_description(const std::vector<TDictTableField>& fields, const std::string& name) {
  for (const TDictTableField& field : fields)
    if (same(field.ShortDesc, name)) return &field;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- control and lists

void TImportControl::SetBhList(std::unique_ptr<TIdValueList>& lst) const {
  if (!lst) lst = std::make_unique<TIdValueList>();
  if (!OvConnection) throw EOvError("The database connections are not set.");
  project_boreholes(*OvConnection, *lst);
}

void TImportControl::UpdateBhList(std::unique_ptr<TIdValueList>& lst) const {
  if (!lst) {
    SetBhList(lst);
    return;
  }
  TIdValueList project;
  project_boreholes(*OvConnection, project);
  const TBoreholeNames ids(project);
  for (TIdValue& entry : *lst) {
    if (entry.Id == -1) {
      entry.Id = ids.Id(entry.Value);
    } else if (entry.Id < -1) {
      const std::int32_t old_id = -entry.Id;
      entry.Id = ids.Id(entry.Value);
      entry.Value = borehole_name(*OvConnection, old_id);
    }
  }
  // A borehole whose insert failed is not in the project: its rows in the
  // other groups are then reported missing instead of passed over quietly.
  lst->erase(std::remove_if(lst->begin(), lst->end(), [](const TIdValue& entry) { return entry.Id < 0; }), lst->end());
}

int TIdCodeList::AddIdCodeItem(const std::string& aCode, const std::string& aDesc, std::int32_t aId) {
  if (aCode.empty()) return -1;
  Items.push_back({aCode, aDesc, aId});
  return static_cast<int>(Items.size()) - 1;
}

bool TIdCodeList::Find(const std::string& aCode, int& aIdx) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (same(Items[i].Code, aCode)) {
      aIdx = static_cast<int>(i);
      return true;
    }
  return false;
}

bool TIdCodeList::FindDesc(const std::string& aDesc, int& aIdx) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (same(Items[i].Desc, aDesc)) {
      aIdx = static_cast<int>(i);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- base importer

TImportTable::TImportTable() = default;
TImportTable::~TImportTable() = default;

void TImportTable::SetOvTable(const std::string& name) {
  fOvTable = Trim_Text(name);
  fForeignKeyTable.clear();
  ForeignKeyField.clear();
  FieldMap.clear();
  if (fOvTable.empty()) return;
  FieldMap.push_back({Borehole_Reference, "", 1});
  if (!Dict_Has_Table(fOvTable))
    throw EOvError(format1("The table '%s' is not was not found in the Orvane database.", fOvTable));
  for (const TDictTableField& field : Dict_Table_Fields(fOvTable)) {
    if (field.ForeignKey && same(field.ForeignTable, "Location")) continue;  // the borehole itself
    if (field.ForeignKey && field.Editable) {
      FieldMap.push_back({fOvTable, "", 1});
      fForeignKeyTable = field.ForeignTable;
      ForeignKeyField = field.ForeignField;
    } else if (field.Displayed && field.Editable) {
      FieldMap.push_back({field.ShortDesc, "", field.Required ? 1 : 0});
    }
  }
}

void TImportTable::SetImportTable(const std::string& name) {
  fImportTable = name;
  LoadImportBlock();
}

int TImportTable::FieldMapIndex(const std::string& name) const {
  for (std::size_t i = 0; i < FieldMap.size(); ++i)
    if (same(FieldMap[i].Name, name)) return static_cast<int>(i);
  return -1;
}

void TImportTable::SetFieldMapValue(const std::string& name, const std::string& heading) {
  const std::string trimmed = Trim_Text(name);
  if (trimmed.empty()) return;
  const int index = FieldMapIndex(trimmed);
  if (index < 0) return;
  FieldMap[static_cast<std::size_t>(index)].Value = Trim_Text(heading).empty() ? std::string() : Trim_Text(heading);
}

void TImportTable::ReportWarning(const std::string& caption, const std::string& text) const {
  if (ErrorObj) ErrorObj->ReportError(esWarning, caption, text, -1);
}

void TImportTable::LoadImportBlock() {
  if (!Control || !Control->Reader) {
    ReportWarning("Missing Reader", "The AGS Reader has not been set.");
    return;
  }
  TAGSReader& reader = *Control->Reader;
  if (!reader.FindBlock(fImportTable) || !reader.NextBlock())
    ReportWarning("Missing Block", "Block '" + fImportTable + "' was not found.");
}

void TImportTable::Begin_Import() {
  if (ErrorObj) {
    ErrorObj->SetSuppressDlg(false);
    ErrorObj->ShowDisableMsgCbx = true;
  }
  fMajorProgress = fMinorProgress = -1;
}

void TImportTable::UpdateStatus(int major, int minor, const std::string& text, bool& aborted) {
  if (!StatusCallback || (major == fMajorProgress && minor == fMinorProgress)) return;
  fMajorProgress = major;
  fMinorProgress = minor;
  StatusCallback(major, minor, text, aborted);
}

double TImportTable::to_project_z(double metres) const {
  return Convert_Unit_Value(Linear_Meters, Control ? Control->ZUnits : Linear_Meters, metres);
}

void TImportTable::FillTypeTable(const std::string& type_heading, TIdCodeList& codes) {
  codes.Items.clear();
  if (type_heading.empty()) return;
  TDbConnection& db = *Control->OvConnection;
  const TInputBlockAgs& block = Control->Reader->AgsBlock();
  TdmAGS* dictionary = Control->Reader->Dictionary;
  const bool pick_list = dictionary && dictionary->cnAGS.Connected() && dictionary->IsFieldPickList(type_heading);

  double next = 1;
  {
    TDbQuery max(db);
    max.SetSQL("SELECT MAX([GValue]) FROM [" + fForeignKeyTable + "]");
    max.Open();
    if (!max.Eof() && !max.Fields(0).IsNull()) {
      const double top = max.Fields(0).AsFloat();
      next = top != std::floor(top) ? std::ceil(top) : top + 1;
    }
  }
  const int column = column_of(block, type_heading);
  for (int r = 0; column >= 0 && r < block.LineCount(); ++r) {
    const std::string& cell = block.Cell(r, column);
    int index = -1;
    if (!cell.empty() && !codes.Find(cell, index)) codes.AddIdCodeItem(cell, cell, -1);
  }
  // A code is named by the file's own abbreviations first, then by the
  // dictionary's.
  for (TIdCode& item : codes.Items) {
    if (std::string own = Control->Reader->FileAbbrDesc(type_heading, item.Code); !own.empty()) {
      item.Desc = std::move(own);
      continue;
    }
    if (pick_list)
      for (const TAgsAbbr& abbr : dictionary->Abbrs())
        if (same(abbr.Code, item.Code) && !abbr.Desc.empty()) {
          item.Desc = abbr.Desc;
          break;
        }
  }
  TDbCommand insert(db, "INSERT INTO [" + fForeignKeyTable + "] ( [Name], [GValue] ) VALUES( :Param1, :Param2 )");
  for (const TIdCode& item : codes.Items) {
    insert.ParamByName("Param1").Value = TDbValue::Text(item.Desc);
    insert.ParamByName("Param2").Value = TDbValue::Real(next);
    next += 1;
    try {
      insert.Execute();
    } catch (const EDbConnectionLost&) {
      throw;
    } catch (const std::exception& error) {
      if (ErrorObj)
        ErrorObj->LogError(esWarning, "Could not insert", "Could not insert \"" + item.Desc + "\".\n" + error.what());
    }
  }
  TDbQuery names(db);
  names.SetSQL("SELECT [Name], [" + ForeignKeyField + "] FROM [" + fForeignKeyTable + "]");
  try {
    for (names.Open(); !names.Eof(); names.Next()) {
      const std::string name = names.Fields(0).AsString();
      const auto id = static_cast<std::int32_t>(names.Fields(1).AsInteger());
      bool matched = false;
      for (TIdCode& item : codes.Items)
        if (same(item.Desc, name)) {
          item.Id = id;
          matched = true;
        }
      if (!matched) codes.AddIdCodeItem(name, name, id);
    }
  } catch (const EDbConnectionLost&) {
    throw;
  } catch (const std::exception& error) {
    ReportWarning("An error in the query occurred.", std::string(error.what()) + "\n" + names.SQL());
  }
}

void TImportTable::ImportData(std::unique_ptr<TIdValueList>& bhList) {
  Begin_Import();
  bool aborted = false;
  if (!Control || !Control->OvConnection || !Control->OvConnection->Connected() || !Control->Reader)
    throw EOvError("The database connections are not set.");
  if (fImportTable.empty() || fOvTable.empty() || FieldMap.empty()) throw EOvError("The tables are not set.");
  TAGSReader& reader = *Control->Reader;
  if (!same(reader.AgsBlock().Name, fImportTable)) LoadImportBlock();
  UpdateStatus(0, 0, "Setting up import for " + fOvTable, aborted);
  if (!bhList) Control->SetBhList(bhList);

  const std::vector<TFieldMapEntry> saved_map = FieldMap;
  struct TRestore {
    TImportTable& table;
    const std::vector<TFieldMapEntry>& map;
    ~TRestore() {
      bool ignored = false;
      table.fMajorProgress = table.fMinorProgress = -1;
      table.UpdateStatus(100, 100, "Progress: Done", ignored);
      table.FieldMap = map;
    }
  } restore{*this, saved_map};

  // The borehole always comes from the file's hole-id heading.
  FieldMap.erase(std::remove_if(FieldMap.begin(), FieldMap.end(),
                                [](const TFieldMapEntry& entry) {
                                  return entry.Value.empty() || same(entry.Name, Borehole_Reference);
                                }),
                 FieldMap.end());
  const std::vector<TDictTableField> fields = Dict_Table_Fields(fOvTable);
  TIdCodeList codes;
  if (!fForeignKeyTable.empty()) {
    std::string type_heading;
    for (const TFieldMapEntry& entry : FieldMap)
      if (same(entry.Name, fOvTable)) type_heading = entry.Value;
    FillTypeTable(type_heading, codes);
  }

  enum TKind { kPlain, kDepth, kDate, kType };
  std::vector<TKind> kinds(FieldMap.size(), kPlain);
  std::vector<std::string> columns = {"[BhId]"}, values = {":var0"};
  int date_entry = -1;
  std::size_t scan_from = 0;
  for (std::size_t i = 0; i < FieldMap.size(); ++i) {
    const TDictTableField* field = nullptr;
    if (FieldMap[i].Name == fOvTable) {
      for (std::size_t f = scan_from; f < fields.size() && !field; ++f)
        if (fields[f].FieldName.find("TypeId") != std::string::npos) field = &fields[f];
      if (!field) throw EOvError(format1("The foreign key was not found in the table '%s'.", fOvTable));
      kinds[i] = kType;
    } else {
      field = field_by_description(fields, FieldMap[i].Name);
      if (!field) throw EOvError(format2("The field '%s' was not found in the Orvane table '%s'.", FieldMap[i].Name, fOvTable));
      if (lower(field->FieldName).find("depth") != std::string::npos && field->OV)
        kinds[i] = kDepth;
      else if (same(field->ColType, "datetime"))
        date_entry = static_cast<int>(i);
    }
    scan_from = static_cast<std::size_t>(field - fields.data());
    columns.push_back("[" + field->FieldName + "]");
    values.push_back(":var" + std::to_string(i + 1));
  }
  if (date_entry >= 0) kinds[static_cast<std::size_t>(date_entry)] = kDate;
  TDbCommand insert(*Control->OvConnection, "INSERT INTO [" + fOvTable + "] ( " + join(columns, ", ") + ") VALUES ( " +
                                                join(values, ", ") + ")");

  const TInputBlockAgs& block = reader.AgsBlock();
  const int hole_column = block.ColumnByName(reader.BhRefName);
  std::vector<int> cell_columns;
  for (const TFieldMapEntry& entry : FieldMap) cell_columns.push_back(block.ColumnByName(entry.Value));
  TRowBorehole boreholes(*bhList, "Borehole '%s' was not found ");
  auto report = [this](const std::string& caption, const std::string& text) { ReportWarning(caption, text); };
  const int rows = block.LineCount();
  int count = 0;
  std::int32_t previous_type = -1;
  for (int r = 0; r < rows && !aborted; ++r) {
    const std::string& hole = block.Cell(r, hole_column);
    const std::string where = block.Where(r);
    const std::int32_t bh = boreholes.Of(hole, report, where);
    if (bh < 0) continue;
    insert.ParamByName("var0").Value = TDbValue::Integer(bh);
    for (std::size_t i = 0; i < FieldMap.size(); ++i) {
      const int column = cell_columns[i];
      const std::string& cell = block.Cell(r, column);
      TDbValue& value = insert.ParamByName("var" + std::to_string(i + 1)).Value;
      switch (kinds[i]) {
        case kType: {
          if (codes.Items.empty()) {
            value = TDbValue::Null();
            break;
          }
          int index = -1;
          if (codes.Find(cell.empty() ? std::string("unknown") : cell, index))
            previous_type = codes.Items[static_cast<std::size_t>(index)].Id;
          value = previous_type >= 0 ? TDbValue::Integer(previous_type) : TDbValue::Null();
          break;
        }
        case kDate: {
          const std::string& unit = column < static_cast<int>(block.ColUnits.size()) ? block.ColUnits[static_cast<std::size_t>(column)] : "";
          const std::string& type = column < static_cast<int>(block.ColTypes.size()) ? block.ColTypes[static_cast<std::size_t>(column)] : "";
          if (cell.empty()) {
            value = TDbValue::Null();
          } else if (known_date_unit(unit)) {
            value = TDbValue::DateTime(TAGSReader::FixDateTime(unit, cell));
          } else if (reader.Version() == 3 || type == "DT") {
            value = TDbValue::Text(cell);
          } else {
            value = TDbValue::DateTime(TAGSReader::FixDateTime("YYYYMMDD", cell));
          }
          break;
        }
        case kDepth: {
          if (cell.empty()) {
            value = TDbValue::Null();
          } else if (const std::optional<double> metres = number_of(cell)) {
            value = TDbValue::Real(to_project_z(*metres));
          } else {
            // A depth that is no number is stored as none, and said.
            ReportWarning("Insert Warning", "Borehole '" + hole + "': the depth '" + cell + "' is not a number." + where);
            value = TDbValue::Null();
          }
          break;
        }
        default:
          value = cell.empty() ? TDbValue::Null() : TDbValue::Text(cell);
      }
    }
    try {
      insert.Execute();
    } catch (const EDbConnectionLost&) {
      throw;
    } catch (const std::exception& error) {
      ReportWarning("Insert Warning", "Borehole '" + hole + "': " + error.what() + where);
    }
    ++count;
    UpdateStatus(rows > 0 ? count * 100 / rows : 100, 0,
                 "Progress: Importing " + fOvTable + ": record " + std::to_string(count) + " of " + std::to_string(rows),
                 aborted);
  }
}

void TImportTable::SaveToTemplate(TXMLTableTypeList Tables) {
  if (fImportTable.empty() || fOvTable.empty()) return;
  TXMLTableType table = Tables.Add();
  table.SetTableName(fImportTable);
  table.SetOvTableName(fOvTable);
  for (const TFieldMapEntry& entry : FieldMap) {
    if (entry.Value.empty()) continue;
    TXMLFieldType field = table.Field().Add();
    field.SetImField(entry.Value);
    field.SetOvField(entry.Name);
  }
}

void TImportTable::SetFromTemplate(const TXMLTableType& Table) {
  const TXMLFieldTypeList fields = Table.Field();
  for (int i = 0; i < fields.Count(); ++i) SetFieldMapValue(fields.Items(i).OvField(), fields.Items(i).ImField());
}

// ---------------------------------------------------------------- value tables

void TImportIPTable::SetOvTable(const std::string& name) {
  fOvTable = Trim_Text(name);
  fForeignKeyTable.clear();
  FieldMap.clear();
  fPositionFields.clear();
  if (fOvTable.empty()) return;
  FieldMap.push_back({Borehole_Reference, "", 1});
  if (!Dict_Has_Table(fOvTable))
    throw EOvError(format1("The table '%s' is not was not found in the Orvane database.", fOvTable));
  const TValueTable* table = Value_Table_Of(fOvTable);
  if (!table) throw EOvError(format1("The table '%s' is not defined for import using TImportIPTable.", fOvTable));
  fOvTable = table->Table;
  const std::vector<TDictTableField> fields = Dict_Table_Fields(fOvTable);
  for (const TDictTableField& field : fields)
    if (field.Displayed && field.Editable && !field.ForeignKey && !same(field.FieldName, "Value"))
      FieldMap.push_back({field.ShortDesc, "", field.Required ? 1 : 0});
  // The leading fields by their names, so that another shown field of the
  // table cannot take a depth's place.
  for (const char* position : table->Positions) {
    std::string caption = position;
    for (const TDictTableField& field : fields)
      if (same(field.FieldName, position)) caption = field.ShortDesc;
    fPositionFields.push_back(caption);
  }
  fTypeTable = table->TypeTable;
  fTypeIdName = table->TypeIdName;
  TextValues = table->Text;
  fTypeNameSize = 0;
  for (const TDictTableField& field : Dict_Table_Fields(fTypeTable))
    if (same(field.FieldName, "Name")) fTypeNameSize = field.Size;
}

void TImportIPTable::SetImportTable(const std::string& name) {
  TImportTable::SetImportTable(name);
  ImportCols.clear();
}

void TImportIPTable::RemoveNonNumericFields(std::vector<std::string>& Assays) {
  if (TextValues || !Control || !Control->Reader || Control->Reader->Version() == 3) return;
  // Another page may have loaded its own group since.
  if (!fImportTable.empty() && !same(Control->Reader->AgsBlock().Name, fImportTable)) LoadImportBlock();
  const TInputBlockAgs& block = Control->Reader->AgsBlock();
  for (std::size_t c = 0; c < block.ColTitles.size(); ++c) {
    const std::string type = c < block.ColTypes.size() ? block.ColTypes[c] : std::string();
    if (!type.empty() && std::isdigit(static_cast<unsigned char>(type[0]))) continue;
    // Results the standard types "text or numeric" (XN, as ERES_RVAL) or
    // "value with a variable format" (U) are values too: without them a
    // table of determinands one a row could not name its value column.
    if (same(type, "XN") || same(type, "U")) continue;
    Assays.erase(std::remove_if(Assays.begin(), Assays.end(),
                                [&](const std::string& name) { return same(name, block.ColTitles[c]); }),
                 Assays.end());
  }
}

void TImportIPTable::SetLbAssayFields(std::vector<std::string>& lbAssays, const std::string& aAssayName) {
  lbAssays.clear();
  if (aAssayName.empty() || !Control || !Control->Reader) return;
  if (!fImportTable.empty() && !same(Control->Reader->AgsBlock().Name, fImportTable)) LoadImportBlock();
  const TInputBlockAgs& block = Control->Reader->AgsBlock();
  const int column = column_of(block, aAssayName);
  if (column < 0) return;
  for (int r = 0; r < block.LineCount(); ++r) {
    const std::string& cell = block.Cell(r, column);
    if (std::find(lbAssays.begin(), lbAssays.end(), cell) == lbAssays.end()) lbAssays.push_back(cell);
  }
}

std::int32_t TImportIPTable::TypeIdFor(const std::string& type_name) {
  std::string name = type_name;
  TdmAGS* dictionary = Control->Reader->Dictionary;
  // A code of the determinand heading (columnar) reads as its description,
  // the file's own first; a heading (side by side) as the dictionary's
  // description of it.
  const std::string entry = HorizontalMode ? std::string() : AssayName;
  if (std::string own = entry.empty() ? std::string() : Control->Reader->FileAbbrDesc(entry, name); !own.empty()) {
    name = std::move(own);
  } else if (dictionary && dictionary->cnAGS.Connected()) {
    if (!entry.empty() && dictionary->IsFieldPickList(entry)) {
      for (const TAgsAbbr& abbr : dictionary->Abbrs())
        if (same(abbr.Code, name) && !abbr.Desc.empty()) {
          name = abbr.Desc;
          break;
        }
    } else if (HorizontalMode) {
      if (const TAgsHeading* heading = dictionary->FindField(name); heading && !heading->Desc.empty())
        name = heading->Desc;
    }
  }
  if (fTypeNameSize > 0 && static_cast<int>(name.size()) > fTypeNameSize) name.resize(static_cast<std::size_t>(fTypeNameSize));
  return Find_Or_Add_Type_Id(*Control->OvConnection, fOvTable, fTypeTable, fTypeIdName, name);
}

void TImportIPTable::ImportData(std::unique_ptr<TIdValueList>& bhList) {
  Begin_Import();
  bool aborted = false;
  if (!Control || !Control->OvConnection || !Control->OvConnection->Connected() || !Control->Reader)
    throw EOvError("The database connections are not set.");
  if (fImportTable.empty() || fOvTable.empty() || FieldMap.empty()) throw EOvError("The tables are not set.");
  if (ImportCols.empty()) throw EOvError("Field List has not been set.");
  UpdateStatus(0, 0, "Setting up import for " + fOvTable, aborted);
  TAGSReader& reader = *Control->Reader;
  if (!same(reader.AgsBlock().Name, fImportTable)) LoadImportBlock();
  if (!bhList) Control->SetBhList(bhList);
  struct TDone {
    TImportIPTable& table;
    ~TDone() {
      bool ignored = false;
      table.fMajorProgress = table.fMinorProgress = -1;
      table.UpdateStatus(100, 100, "Progress: Done", ignored);
    }
  } done{*this};

  if (TdmAGS* dictionary = reader.Dictionary; dictionary && dictionary->cnAGS.Connected() && dictionary->FindGroup(fImportTable))
    dictionary->SetFieldTable(fImportTable);
  const TInputBlockAgs& block = reader.AgsBlock();
  const int hole_column = block.ColumnByName(reader.BhRefName);
  // The leading fields' headings, as the map names them.
  std::vector<int> position_columns;
  for (const std::string& caption : fPositionFields) {
    const int entry = FieldMapIndex(caption);
    const std::string heading = entry >= 0 ? FieldMap[static_cast<std::size_t>(entry)].Value : std::string();
    if (heading.empty()) throw EOvError(format2("The field '%s' was not found in the Orvane table '%s'.", caption, fOvTable));
    position_columns.push_back(block.ColumnByName(heading));
  }
  const int name_column = HorizontalMode ? -1 : block.ColumnByName(AssayName);
  const int value_column_columnar = HorizontalMode ? -1 : block.ColumnByName(AssayValue);
  const TValueTable& table = *Value_Table_Of(fOvTable);
  std::vector<std::string> columns = {"[BhId]", "[" + fTypeIdName + "]"}, values = {":BhId", ":TypeId"};
  for (std::size_t i = 0; i < table.Positions.size(); ++i) {
    columns.push_back(std::string("[") + table.Positions[i] + "]");
    values.push_back(":P" + std::to_string(i));
  }
  columns.emplace_back("[Value]");
  values.emplace_back(":Value");
  TDbCommand insert(*Control->OvConnection,
                    "INSERT INTO [" + fOvTable + "] ( " + join(columns, ", ") + " ) VALUES ( " + join(values, ", ") + " )");
  auto report = [this](const std::string& caption, const std::string& text) { ReportWarning(caption, text); };
  const int rows = block.LineCount();
  const int types = static_cast<int>(ImportCols.size());
  for (int p = 0; p < types && !aborted; ++p) {
    const std::string& entry = ImportCols[static_cast<std::size_t>(p)];
    const std::int32_t type_id = TypeIdFor(entry);
    const int value_column = HorizontalMode ? block.ColumnByName(entry) : value_column_columnar;
    TRowBorehole boreholes(*bhList, "Borehole '%s' was not found: ");
    int done_rows = 0;
    for (int r = 0; r < rows && !aborted; ++r) {
      ++done_rows;
      const std::string& hole = block.Cell(r, hole_column);
      const std::string where = block.Where(r);
      const std::int32_t bh = boreholes.Of(hole, report, where);
      const std::string& cell = block.Cell(r, value_column);
      const bool wanted = HorizontalMode || same(block.Cell(r, name_column), entry);
      if (bh >= 0 && !cell.empty() && wanted) {
        insert.ParamByName("BhId").Value = TDbValue::Integer(bh);
        insert.ParamByName("TypeId").Value = TDbValue::Integer(type_id);
        for (std::size_t i = 0; i < position_columns.size(); ++i) {
          const int column = position_columns[i];
          const std::string& position = block.Cell(r, column);
          TDbValue& value = insert.ParamByName("P" + std::to_string(i)).Value;
          if (position.empty()) {
            value = TDbValue::Null();
          } else if (same(table.Positions[i], "SampleDate")) {
            const std::string& unit =
                column < static_cast<int>(block.ColUnits.size()) ? block.ColUnits[static_cast<std::size_t>(column)] : "";
            try {
              value = TDbValue::DateTime(TAGSReader::FixDateTime(known_date_unit(unit) ? unit : std::string(), position));
            } catch (const EConvertError& error) {
              throw EConvertError(error.what() + where);
            }
          } else if (const std::optional<double> metres = number_of(position)) {
            value = TDbValue::Real(to_project_z(*metres));
          } else {
            throw EConvertError("'" + position + "' is not a valid floating point value" + where);
          }
        }
        insert.ParamByName("Value").Value = TDbValue::Text(cell);
        // A row the table refuses ends the import, saying where it stands.
        try {
          insert.Execute();
        } catch (const EDbConnectionLost&) {
          throw;
        } catch (const std::exception& error) {
          throw EOvError("Borehole '" + hole + "': " + error.what() + where);
        }
      }
      const int minor = rows > 0 ? done_rows * 100 / rows : 100;
      const int major = (minor + p * 100) / types;
      if (major != fMajorProgress || minor != fMinorProgress)
        UpdateStatus(major, minor,
                     "Progress: Importing " + fOvTable + " '" + entry + "': record " + std::to_string(done_rows) + " of " +
                         std::to_string(rows),
                     aborted);
    }
  }
}

void TImportIPTable::SaveToTemplate(TXMLTableTypeList Tables) {
  Save_Value_Table_Template(Tables, fImportTable, fOvTable, HorizontalMode, AssayName, AssayValue, FieldMap,
                            ImportCols);
}

void TImportIPTable::SetFromTemplate(const TXMLTableType& Table) {
  TImportTable::SetFromTemplate(Table);
  Load_Value_Table_Template(Table, HorizontalMode, AssayName, AssayValue, ImportCols);
}

// ---------------------------------------------------------------- location

namespace {

const char* const Ags_Coordinate_Fields[] = {"dd_lon", "dd_lat", "lcs_x", "lcs_y", "lcs_unit",
                                              "utm_datum", "utm_zone", "utm_x", "utm_y", "utm_unit"};

// The heading padded to 20 characters with a dot leader.
std::string comment_label(const std::string& heading) {
  if (heading.size() < 18) return heading + " " + std::string(18 - heading.size(), '.') + " ";
  return heading.substr(0, 19) + " ";
}

// One flag serves the overwrite question and the error dialogs: answering
// for all remaining duplicates also keeps further warnings off the screen.
void report_sharing_for_all(const std::string& caption, const std::string& text, bool& for_all) {
  if (!ErrorObj) return;
  ErrorObj->SetSuppressDlg(for_all);
  ErrorObj->ReportError(esWarning, caption, text, -1);
  for_all = ErrorObj->SuppressDlg();
}

}  // namespace

void TImportLocTable::SetOvTable(const std::string& name) {
  fOvTable = Trim_Text(name);
  fForeignKeyTable.clear();
  FieldMap.clear();
  if (fOvTable.empty()) return;
  const std::vector<TDictTableField> fields = Dict_Table_Fields("Location");
  int name_entry = -1;
  for (const TDictTableField& field : fields) {
    if (!field.Displayed || !field.Editable) continue;
    if (same(field.FieldName, "Comments")) continue;  // always the last entry
    if (same(field.FieldName, "Name")) name_entry = static_cast<int>(FieldMap.size());
    FieldMap.push_back({field.ShortDesc, "", field.Required && !same(field.ColType, "Boolean") ? 1 : 0});
  }
  if (name_entry < 0) throw EOvError("The field 'Name' is missing in the Location table.");
  for (const char* coordinate : Ags_Coordinate_Fields)
    for (const TDictTableField& field : fields)
      if (same(field.FieldName, coordinate) && FieldMapIndex(field.ShortDesc) < 0) {
        FieldMap.push_back({field.ShortDesc, "", 0});
        break;
      }
  std::swap(FieldMap[0], FieldMap[static_cast<std::size_t>(name_entry)]);
  FieldMap.push_back({"Comments", "", 0});
}

void TImportLocTable::ImportData(std::unique_ptr<TIdValueList>& bhList) {
  if (!Control || !Control->OvConnection || !Control->OvConnection->Connected() || !Control->Reader)
    throw EOvError("The database connections are not set.");
  TDbConnection& db = *Control->OvConnection;
  TAGSReader& reader = *Control->Reader;
  const std::vector<TDictTableField> fields = Dict_Table_Fields("Location");
  if (!same(reader.AgsBlock().Name, fImportTable)) LoadImportBlock();
  if (!bhList) Control->SetBhList(bhList);
  const TInputBlockAgs& block = reader.AgsBlock();

  const TDictTableField* name_field = nullptr;
  for (const TDictTableField& field : fields)
    if (same(field.FieldName, "Name")) name_field = &field;
  const int name_entry = name_field ? FieldMapIndex(name_field->ShortDesc) : -1;
  const std::string name_heading = name_entry >= 0 ? FieldMap[static_cast<std::size_t>(name_entry)].Value : std::string();
  const int name_column = name_heading.empty() ? -1 : column_of(block, name_heading);
  if (name_column < 0) throw EOvError("You must specify a field for the borehole name.");
  Begin_Import();
  if (ForeignKeyField.empty()) ForeignKeyField = reader.BhRefName;

  // The insert: a parameter per mapped entry, named by its place in the map.
  std::vector<std::string> columns, values, insert_fields;
  std::vector<int> parameter_entries;
  int comment_entry = -1, easting_entry = -1, northing_entry = -1;
  std::vector<std::string> entry_fields(FieldMap.size());
  for (std::size_t i = 0; i < FieldMap.size(); ++i) {
    if (FieldMap[i].Value.empty()) continue;
    const TDictTableField* field = field_by_description(fields, FieldMap[i].Name);
    if (!field) throw EOvError(format1("The field '%s' was not found in the Orvane 'Location' table.", FieldMap[i].Name));
    entry_fields[i] = field->FieldName;
    if (same(field->FieldName, "Comments")) {
      comment_entry = static_cast<int>(i);
      continue;
    }
    const bool coordinate = same(field->FieldName, "Easting") || same(field->FieldName, "Northing");
    if (!coordinate &&
        std::any_of(insert_fields.begin(), insert_fields.end(), [&](const std::string& f) { return same(f, field->FieldName); }))
      continue;
    if (same(field->FieldName, "Easting")) easting_entry = static_cast<int>(i);
    if (same(field->FieldName, "Northing")) northing_entry = static_cast<int>(i);
    char parameter[16];
    std::snprintf(parameter, sizeof parameter, ":var%.2d", static_cast<int>(i));
    columns.push_back("[" + field->FieldName + "]");
    values.emplace_back(parameter);
    insert_fields.push_back(field->FieldName);
    parameter_entries.push_back(static_cast<int>(i));
  }
  for (const char* zero_field : {"Easting", "Northing", "TotalDepth", "Elevation", "CollarElevation"}) {
    if (std::any_of(insert_fields.begin(), insert_fields.end(), [&](const std::string& f) { return same(f, zero_field); }))
      continue;
    columns.push_back(std::string("[") + zero_field + "]");
    values.emplace_back("0");
  }
  TDbCommand insert(db, "INSERT INTO [Location] ( " + join(columns, ", ") + ") VALUES ( " + join(values, ", ") + ")");
  std::unique_ptr<TDbCommand> comment_update;
  if (comment_entry >= 0)
    comment_update = std::make_unique<TDbCommand>(db, "UPDATE [Location] SET [Comments] = :Comments WHERE [Name] = :Name");

  struct TDone {
    TImportLocTable& table;
    std::unique_ptr<TIdValueList>& list;
    ~TDone() {
      bool ignored = false;
      table.fMajorProgress = table.fMinorProgress = -1;
      table.UpdateStatus(100, 100, "Progress: Done", ignored);
      try {
        table.Control->UpdateBhList(list);
      } catch (...) {
      }
    }
  } done{*this, bhList};

  std::vector<int> entry_columns(FieldMap.size(), -1);
  for (std::size_t i = 0; i < FieldMap.size(); ++i)
    if (!FieldMap[i].Value.empty()) entry_columns[i] = block.ColumnByName(FieldMap[i].Value);
  const bool convert_xy = easting_entry >= 0 && northing_entry >= 0;
  const std::string zero_fields = "easting*northing*elevation*collarelevation*totaldepth";
  const std::string depth_fields = "elevation*collarelevation*totaldepth";

  bool for_all = false, aborted = false;
  int choice = 2;  // Skip this Record until the first answer
  const int rows = block.LineCount();
  for (int r = 0; r < rows; ++r) {
    std::string name = block.Cell(r, name_column);
    UpdateStatus(rows > 0 ? r * 100 / rows : 0, 0,
                 "Progress: Importing borehole '" + name + "' (record " + std::to_string(r) + " of " + std::to_string(rows) + ")",
                 aborted);
    if (aborted) break;
    const std::string file_name = name;
    const std::int32_t existing = borehole_id(db, name);
    if (existing < 0) {
      bhList->AddIdValueItem(name, -1);
    } else {
      bool skip = false;
      try {
        Open_Load_Module(false);
        if (!for_all) {
          if (const TAskBoreholeOverwrite& ask = Borehole_Overwrite_Asker(); ask && !Zardoz_Get_Batch_Mode()) {
            choice = ask(name, for_all);
          } else {
            // Nobody to ask: the existing borehole is kept, and the log says so.
            choice = 2;
            report_sharing_for_all("Overwrite Warning",
                                   "The borehole \"" + name + "\" exists already; its import is skipped.", for_all);
          }
        }
        int index = -1;
        if (bhList->Find(name, index)) {
          TIdValue& entry = (*bhList)[static_cast<std::size_t>(index)];
          if (choice == 1) {
            name = dmLoad->GetNewBhName(name);
            entry = {name, -existing};
          } else if (choice == 3) {
            entry.Id = -1;
            dmLoad->DeleteBh(existing);
          } else {
            bhList->erase(bhList->begin() + index);
            skip = true;
          }
        } else {
          report_sharing_for_all("Overwrite Warning", "Could not find the borehole \"" + name + "\"", for_all);
        }
      } catch (const EDbConnectionLost&) {
        dmLoad.reset();
        throw;
      } catch (const std::exception& error) {
        report_sharing_for_all("Deletion Warning", "Could not delete the borehole \"" + name + "\"\n" + error.what(), for_all);
      }
      dmLoad.reset();
      if (skip) continue;
    }

    std::string comment;
    if (comment_entry >= 0) {
      const std::string& cell = block.Cell(r, entry_columns[static_cast<std::size_t>(comment_entry)]);
      if (!cell.empty()) comment = comment_label(FieldMap[static_cast<std::size_t>(comment_entry)].Value) + cell;
    }
    for (const int entry : parameter_entries) {
      const std::string field = lower(entry_fields[static_cast<std::size_t>(entry)]);
      const std::string& cell = block.Cell(r, entry_columns[static_cast<std::size_t>(entry)]);
      char parameter[16];
      std::snprintf(parameter, sizeof parameter, "var%.2d", entry);
      TDbValue& value = insert.ParamByName(parameter).Value;
      const bool zero_when_empty = zero_fields.find(field) != std::string::npos;
      if (entry == name_entry) {
        value = TDbValue::Text(name);
      } else if (cell.empty()) {
        value = zero_when_empty ? TDbValue::Integer(0) : TDbValue::Null();
      } else if (zero_when_empty) {
        // Coordinates, elevations and depths are numbers; one that is not is
        // stored as 0 and said, never as text in a number column.
        const std::optional<double> number = number_of(cell);
        if (!number)
          ReportWarning("Insertion Warning", "Borehole \"" + file_name + "\": " + FieldMap[static_cast<std::size_t>(entry)].Value +
                                                 " '" + cell + "' is not a number; 0 is stored." + block.Where(r));
        const double v = number.value_or(0);
        value = TDbValue::Real(depth_fields.find(field) != std::string::npos && number ? to_project_z(v) : v);
      } else {
        value = TDbValue::Text(cell);
      }
    }
    if (convert_xy) {
      const std::optional<double> x = number_of(block.Cell(r, entry_columns[static_cast<std::size_t>(easting_entry)]));
      const std::optional<double> y = number_of(block.Cell(r, entry_columns[static_cast<std::size_t>(northing_entry)]));
      if (x && y) {
        Coordinate_Converter.X = *x;
        Coordinate_Converter.Y = *y;
        Coordinate_Converter.Process();
        char easting[16], northing[16];
        std::snprintf(easting, sizeof easting, "var%.2d", easting_entry);
        std::snprintf(northing, sizeof northing, "var%.2d", northing_entry);
        insert.ParamByName(easting).Value = TDbValue::Real(Coordinate_Converter.X);
        insert.ParamByName(northing).Value = TDbValue::Real(Coordinate_Converter.Y);
      }
    }
    try {
      insert.Execute();
      if (!comment.empty()) {
        comment_update->ParamByName("Comments").Value = TDbValue::Text(comment);
        comment_update->ParamByName("Name").Value = TDbValue::Text(name);
        comment_update->Execute();
      }
    } catch (const EDbConnectionLost&) {
      throw;
    } catch (const std::exception& error) {
      report_sharing_for_all("Insertion Warning",
                             "Insert into Location table failed for \"" + file_name + "\"\n" + error.what() + block.Where(r),
                             for_all);
    }
  }
}

void TImportLocTable::SaveToTemplate(TXMLTableTypeList Tables) {
  if (fImportTable.empty() || fOvTable.empty()) return;
  TXMLTableType table = Tables.Add();
  table.SetTableName(fImportTable);
  table.SetOvTableName(fOvTable);
  TXMLFieldType key = table.Field().Add();
  key.SetImField(ForeignKeyField);
  key.SetOvField(Borehole_Reference);
  for (const TFieldMapEntry& entry : FieldMap) {
    if (entry.Value.empty()) continue;
    TXMLFieldType field = table.Field().Add();
    field.SetImField(entry.Value);
    field.SetOvField(entry.Name);
  }
}

void TImportLocTable::SetFromTemplate(const TXMLTableType& Table) {
  const TXMLFieldTypeList fields = Table.Field();
  for (int i = 0; i < fields.Count(); ++i) {
    const TXMLFieldType field = fields.Items(i);
    if (same(Trim_Text(field.OvField()), Borehole_Reference))
      ForeignKeyField = Trim_Text(field.ImField());
    else
      SetFieldMapValue(field.OvField(), field.ImField());
  }
}

}  // namespace AGSImportTableUnit

#include "import_export/external_db/ado_import_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/external_db/dict_table_fields.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_command.h"
#include "platform/db/db_connection.h"
#include "platform/db/db_error.h"
#include "platform/db/db_query.h"
#include "platform/db/db_row_inserter.h"
#include "platform/db/odbc_connection.h"
#include "platform/text_lines.h"

namespace {

std::string format1(const char* pattern, const std::string& a) {
  std::string text = pattern;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, a);
  return text;
}

std::string format2(const char* pattern, const std::string& a, const std::string& b) {
  return format1(format1(pattern, a).c_str(), b);
}

bool same(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

std::string Join_Texts(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool contains_no_case(const std::string& text, const std::string& part) {
  return lower(text).find(lower(part)) != std::string::npos;
}

// Depths stored by the table importer keep two decimals, ties to even.
double round_two_decimals(double value) { return std::nearbyint(value / 0.01) * 0.01; }

TOV_Units project_z_units() { return dm ? dm->ZUnits() : Linear_Meters; }

double convert_depth(const TBhRefKey& key, double value) {
  return Convert_Unit_Value(key.zUnits, project_z_units(), value);
}

// The id of the project's borehole of that name; -1 when there is none.
std::int32_t project_borehole_id(TDbConnection& connection, const std::string& name) {
  TDbQuery query(connection);
  query.SetSQL("SELECT [BhId] FROM [Location] WHERE [Name] = :Name");
  query.ParamByName("Name").Value = TDbValue::Text(name);
  query.Open();
  return query.Eof() ? -1 : static_cast<std::int32_t>(query.Fields(0).AsInteger());
}

std::string project_borehole_name(TDbConnection& connection, std::int32_t id) {
  TDbQuery query(connection);
  query.SetSQL("SELECT [Name] FROM [Location] WHERE [BhId] = :BhId");
  query.ParamByName("BhId").Value = TDbValue::Integer(id);
  query.Open();
  return query.Eof() ? std::string() : query.Fields(0).AsString();
}

int find_name(const TIdValueList& list, const std::string& name) {
  int index = -1;
  return list.Find(name, index) ? index : -1;
}

// The run's boreholes by name, ignoring case (the first of equal names wins,
// as a walk of the list finds it): the source's rows need not come grouped by
// borehole, so the source is not asked to sort a million rows.
class TBoreholeIndex {
 public:
  explicit TBoreholeIndex(const TIdValueList& list) {
    m_ids.reserve(list.size());
    for (const TIdValue& entry : list) m_ids.emplace(lower(entry.Value), entry.Id);
  }
  std::int32_t Id(const std::string& name) const {
    const auto at = m_ids.find(lower(name));
    return at == m_ids.end() ? -1 : at->second;
  }

 private:
  std::unordered_map<std::string, std::int32_t> m_ids;
};

TAskBoreholeOverwrite& overwrite_asker() {
  static TAskBoreholeOverwrite ask;
  return ask;
}

TDualStatusMaker& dual_status_maker() {
  static TDualStatusMaker maker;
  return maker;
}

[[maybe_unused]] const bool slots =
    Register_Window_Slot("Borehole Overwrite Options dialog", [] { return static_cast<bool>(overwrite_asker()); }) &&
    Register_Window_Slot("Import status dialog", [] { return static_cast<bool>(dual_status_maker()); });

// Scripts and runs without the window: the progress window carries the
// text and the overall percentage, and its Cancel stops the run.
class TZardozDualStatus : public IDualStatus {
 public:
  void InitDlgSingle() override {}
  void InitDlgDouble() override {}
  void Show() override {}
  void UpdateStatus(int overall, int, const std::string& text, bool& cancelled) override {
    if (text != m_text) {
      Zardoz_Show_Line(text.rfind("Progress: Importing", 0) == 0 ? m_table_line(text) : text);
      m_text = text;
    }
    Zardoz_Progress(overall, 100);
    cancelled = Zardoz_Cancelled;
  }

 private:
  // One line per table in the log: the record counts change with every row.
  std::string m_table_line(const std::string& text) {
    const size_t record = text.find(": record ");
    const std::string head = record == std::string::npos ? text : text.substr(0, record);
    if (head == m_head) return text;
    m_head = head;
    return head + " ...";
  }
  std::string m_text, m_head;
};

}  // namespace

void Set_Ask_Borehole_Overwrite(TAskBoreholeOverwrite ask) { overwrite_asker() = std::move(ask); }
const TAskBoreholeOverwrite& Borehole_Overwrite_Asker() { return overwrite_asker(); }

bool Ensure_Project_Z_Units() {
  if (!dm) return false;
  if (dm->ZUnits() != Units_Undefined) return true;
  try {
    TDbQuery none(dm->ADOConnection1);
    dm->qLocNamesBeforeInsert(none);
  } catch (const EZardozAbort&) {
  }
  if (dm->ZUnits() != Units_Undefined) return true;
  ShowError("Error", "The project must have a value for linear value's units to continue");
  return false;
}
void Set_Dual_Status_Maker(TDualStatusMaker maker) { dual_status_maker() = std::move(maker); }

std::unique_ptr<IDualStatus> Make_Dual_Status() {
  if (dual_status_maker() && !Zardoz_Get_Batch_Mode()) return dual_status_maker()();
  return std::make_unique<TZardozDualStatus>();
}

// =====================================================================================
// TImportTable
// =====================================================================================

TImportTable::TImportTable() = default;
TImportTable::~TImportTable() = default;

void TImportTable::SetDelims(char left, char right) {
  lDelim = left;
  rDelim = right;
}

std::string TImportTable::QuoteName(const std::string& name) const {
  if (lDelim == ' ' || rDelim == ' ') return name;
  // A delimiter inside the name is doubled, so that no name can end the
  // quoted identifier early and add text of its own to the statement.
  std::string quoted(1, lDelim);
  for (char c : name) {
    quoted += c;
    if (c == rDelim) quoted += c;
  }
  return quoted + rDelim;
}

void TImportTable::SetImportTable(const std::string& name) {
  fImportTable = name;
  fQuery.clear();
  if (name.empty()) return;
  fQuery = {"SELECT " + QuoteName(name) + ".* ", " FROM " + QuoteName(name)};
}

void TImportTable::SetForeignKeyTable(const std::string& name) {
  fForeignKeyTable = name;
  if (name.empty()) ForeignKeyField.clear();
}

void TImportTable::SetOvTable(const std::string& name) {
  fOvTable = Trim_Text(name);
  SetForeignKeyTable({});
  FieldMap.clear();
  if (fOvTable.empty()) return;
  if (!Dict_Has_Table(fOvTable))
    throw EOvError(format1("The table '%s' is not was not found in the Orvane database.", fOvTable));
  FieldMap.push_back({Borehole_Reference, "", 1});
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

int TImportTable::FieldMapIndex(const std::string& name) const {
  for (std::size_t i = 0; i < FieldMap.size(); ++i)
    if (same(FieldMap[i].Name, name)) return static_cast<int>(i);
  return -1;
}

void TImportTable::SetFieldMapValue(const std::string& name, const std::string& value) {
  const std::string trimmed = Trim_Text(name);
  if (trimmed.empty()) return;
  const int index = FieldMapIndex(trimmed);
  if (index < 0) return;
  FieldMap[static_cast<std::size_t>(index)].Value = Trim_Text(value).empty() ? std::string() : value;
}

std::string TImportTable::Query_Text() const {
  std::string text;
  for (const std::string& line : fQuery) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::vector<TDbColumnDescription> TImportTable::Source_Columns() {
  if (!ImportConnection || !ImportConnection->Connected()) throw EDbError("The data source is not open.");
  std::unique_ptr<TDbCursor> cursor = ImportConnection->Query(Query_Text());
  return cursor->Columns();
}

int TImportTable::ImportRowCount() {
  std::unique_ptr<TDbCursor> cursor = ImportConnection->Query("SELECT Count(*) FROM " + _ImportTable_());
  std::vector<TDbValue> row;
  if (!cursor->Fetch(row) || row.empty()) return 0;
  return static_cast<int>(row[0].AsInteger());
}

void TImportTable::JoinBoreholeReference(const TBhRefKey& key) {
  if (fQuery.size() < 2) return;
  const std::string table = QuoteName(key.fkTable);
  fQuery[0] = fQuery[0] + ", " + table + "." + QuoteName(key.Display);
  fQuery[1] = fQuery[1] + " INNER JOIN " + table + " ON " + _ImportTable_() + "." + QuoteName(FieldMap[0].Value) +
              " = " + table + "." + QuoteName(key.fkField) + " ";
  fQuery.resize(2);
}

void TImportTable::LoadBoreholeList(std::unique_ptr<TIdValueList>& bhList) {
  if (!bhList) bhList = std::make_unique<TIdValueList>();
  bhList->clear();
  TDbQuery query(*OvConnection);
  query.SetSQL("SELECT [Name], [BhId] FROM [Location] ORDER BY [Name]");
  query.SetCursorType(TDbCursorType::ForwardOnly);
  for (query.Open(); !query.Eof(); query.Next())
    bhList->AddIdValueItem(query.Fields(0).AsString(), static_cast<std::int32_t>(query.Fields(1).AsInteger()));
}

void TImportTable::ResolveBoreholeList(std::unique_ptr<TIdValueList>& bhList) {
  if (!bhList) {
    LoadBoreholeList(bhList);
    return;
  }
  // One read of the project's boreholes serves every entry.
  std::unique_ptr<TIdValueList> project;
  LoadBoreholeList(project);
  std::sort(project->begin(), project->end(), TIdValueListComparer());
  auto id_of = [&project](const std::string& name) -> std::int32_t {
    const auto at = std::lower_bound(project->begin(), project->end(), TIdValue{name, 0}, TIdValueListComparer());
    return at != project->end() && Texts_Equal(at->Value, name, false) ? at->Id : -1;
  };
  for (TIdValue& entry : *bhList) {
    if (entry.Id == -1) {
      entry.Id = id_of(entry.Value);
    } else if (entry.Id < -1) {
      const std::int32_t old_id = -entry.Id;
      entry.Id = id_of(entry.Value);
      entry.Value = project_borehole_name(*OvConnection, old_id);
    }
  }
}

void TImportTable::ReportWarning(const std::string& caption, const std::string& text) {
  if (ErrorObj) ErrorObj->ReportError(esWarning, caption, text, -1);
}

void TImportTable::UpdateStatus(int major, int minor, bool& cancel, const std::string& text) {
  if (major == fMajorProgress && minor == fMinorProgress) return;
  fMajorProgress = major;
  fMinorProgress = minor;
  if (StatusCallback) StatusCallback(major, minor, text, cancel);
}

void TImportTable::Begin_Import() {
  if (ErrorObj) {
    ErrorObj->SetSuppressDlg(false);
    ErrorObj->ShowDisableMsgCbx = true;
  }
  fMajorProgress = fMinorProgress = -1;
}

void TImportTable::FillTypeTable(TIdValueList& types, const std::string& type_column) {
  types.clear();
  if (type_column.empty()) return;
  // The next G value: above every one the type table holds. A type table
  // without G values takes the names alone.
  double next = 1;
  bool g_values = true;
  try {
    TDbQuery max(*OvConnection);
    max.SetSQL("SELECT MAX([GValue]) FROM [" + fForeignKeyTable + "]");
    max.Open();
    if (!max.Eof() && !max.Fields(0).IsNull()) next = std::floor(max.Fields(0).AsFloat()) + 1;
  } catch (const EDbConnectionLost&) {
    throw;
  } catch (const EDbError&) {
    g_values = false;
  }
  const std::string column = QuoteName(type_column);
  const std::string sql = "SELECT DISTINCT " + column + " FROM " + _ImportTable_() + " ORDER BY " + column;
  std::vector<std::string> names;
  try {
    std::unique_ptr<TDbCursor> cursor = ImportConnection->Query(sql);
    std::vector<TDbValue> row;
    while (cursor->Fetch(row))
      if (!row[0].IsNull()) names.push_back(row[0].AsString());
  } catch (const std::exception& error) {
    ReportWarning("An error in the query occurred.", std::string(error.what()) + "\n" + sql);
    names.clear();
  }
  TDbCommand insert(*OvConnection, g_values ? "INSERT INTO [" + fForeignKeyTable +
                                                 "] ( [Name], [GValue] ) VALUES( :Param1, :Param2 )"
                                           : "INSERT INTO [" + fForeignKeyTable + "] ( [Name] ) VALUES( :Param1 )");
  for (const std::string& name : names) {
    if (name.empty()) continue;
    insert.ParamByName("Param1").Value = TDbValue::Text(name);
    if (g_values) insert.ParamByName("Param2").Value = TDbValue::Real(next);
    next += 1;
    try {
      insert.Execute();
    } catch (const std::exception& error) {
      if (ErrorObj) ErrorObj->LogError(esWarning, "Could not insert " + name, std::string("Could not insert ") + name + "\n" + error.what());
    }
  }
  TDbQuery query(*OvConnection);
  query.SetSQL("SELECT [Name], [" + ForeignKeyField + "] FROM [" + fForeignKeyTable + "]");
  try {
    for (query.Open(); !query.Eof(); query.Next())
      types.AddIdValueItem(query.Fields(0).AsString(), static_cast<std::int32_t>(query.Fields(1).AsInteger()));
  } catch (const std::exception& error) {
    ReportWarning("An error in the query occurred.", std::string(error.what()) + "\n" + query.SQL());
  }
}

namespace {

// Groups the row inserts of an embedded project into transactions of a few
// thousand rows: one commit per row would cost a flush of the file per row.
// A row the database refuses fails alone; what was inserted before a failure
// or a cancel stays, as it would with one commit per row. A server commits
// each row, since a refused row there spoils the transaction it is in.
class TInsertBatch {
 public:
  explicit TInsertBatch(TDbConnection& connection)
      : m_connection(connection), m_grouped(connection.Provider() == TDbProvider::SQLite && !connection.InTransaction()) {}
  ~TInsertBatch() {
    try {
      Commit();
    } catch (...) {
    }
  }
  void Row_Done() {
    if (m_open && ++m_rows >= 100000) Commit();
  }
  void Before_Row() {
    if (m_grouped && !m_open) {
      m_connection.BeginTrans();
      m_open = true;
    }
  }
  void Commit() {
    if (!m_open) return;
    m_open = false;
    m_rows = 0;
    m_connection.CommitTrans();
  }

 private:
  TDbConnection& m_connection;
  bool m_grouped;
  bool m_open = false;
  int m_rows = 0;
};

}  // namespace

void TImportTable::ImportData(std::unique_ptr<TIdValueList>& bhList, TBhRefKey& BhRefKey) {
  Begin_Import();
  bool cancel = false;
  if (!ImportConnection || !ImportConnection->Connected() || !OvConnection || !OvConnection->Connected())
    throw EOvError("The database connections are not set.");
  if (fImportTable.empty() || fOvTable.empty() || FieldMap.empty()) throw EOvError("The tables are not set.");
  if (FieldMap[0].Value.empty() || !BhRefKey.IsRefSet()) throw EOvError("Borehole Reference has not been set.");

  UpdateStatus(0, 0, cancel, "Setting up import for " + fOvTable);
  const int total = ImportRowCount();
  if (!bhList) LoadBoreholeList(bhList);

  const std::vector<TFieldMapEntry> saved_map = FieldMap;
  const std::vector<std::string> saved_query = fQuery;
  struct TRestore {
    TImportTable& table;
    const std::vector<TFieldMapEntry>& map;
    const std::vector<std::string>& query;
    ~TRestore() {
      bool ignored = false;
      table.fMajorProgress = table.fMinorProgress = -1;
      table.UpdateStatus(100, 100, ignored, "Progress: Done");
      table.fQuery = query;
      table.FieldMap = map;
    }
  } restore{*this, saved_map, saved_query};

  FieldMap.erase(std::remove_if(FieldMap.begin() + 1, FieldMap.end(),
                                [](const TFieldMapEntry& entry) { return entry.Value.empty(); }),
                 FieldMap.end());
  JoinBoreholeReference(BhRefKey);
  const std::vector<TDictTableField> fields = Dict_Table_Fields(fOvTable);

  TIdValueList types;
  if (!fForeignKeyTable.empty()) {
    std::string type_column;
    for (const TFieldMapEntry& entry : FieldMap)
      if (same(entry.Name, fOvTable)) type_column = entry.Value;
    FillTypeTable(types, type_column);
  }

  std::unique_ptr<TDbCursor> source;
  try {
    source = ImportConnection->Query(Query_Text());
  } catch (const std::exception& error) {
    throw EDbError(std::string(error.what()) + "\n" + Query_Text());
  }

  // The insert: one parameter per entry, the borehole first.
  enum TKind { kPlain, kDepth, kDate, kType };
  std::vector<TKind> kinds(FieldMap.size(), kPlain);
  std::vector<std::string> columns = {"[BhId]"}, values = {":var0"};
  int date_entry = -1;
  for (std::size_t i = 1; i < FieldMap.size(); ++i) {
    const TDictTableField* field = nullptr;
    if (!same(FieldMap[i].Name, fOvTable)) {
      for (const TDictTableField& f : fields)
        if (same(f.ShortDesc, FieldMap[i].Name)) {
          field = &f;
          break;
        }
      if (!field)
        throw EOvError(format2("The field '%s' was not found in the Orvane table '%s'.", FieldMap[i].Name, fOvTable));
      if (contains_no_case(field->FieldName, "depth") && field->OV) kinds[i] = kDepth;
      else if (same(field->ColType, "datetime")) date_entry = static_cast<int>(i);
    } else {
      for (const TDictTableField& f : fields)
        if (f.FieldName.find("TypeId") != std::string::npos) {
          field = &f;
          break;
        }
      if (!field) throw EOvError(format1("The foreign key was not found in the table '%s'.", fOvTable));
      kinds[i] = kType;
    }
    columns.push_back("[" + field->FieldName + "]");
    values.push_back(":var" + std::to_string(i));
  }
  if (date_entry > 0) kinds[static_cast<std::size_t>(date_entry)] = kDate;
  TDbCommand insert(*OvConnection, "INSERT INTO [" + fOvTable + "] ( " + Join_Texts(columns, ", ") + " ) VALUES ( " +
                                        Join_Texts(values, ", ") + " )");
  std::vector<TDbParameter*> parameters;
  for (std::size_t i = 0; i < FieldMap.size(); ++i) parameters.push_back(&insert.ParamByName("var" + std::to_string(i)));

  const std::vector<TDbColumnDescription>& source_columns = source->Columns();
  std::vector<int> column_of(FieldMap.size(), -1);
  for (std::size_t i = 1; i < FieldMap.size(); ++i)
    for (std::size_t c = 0; c + 1 < source_columns.size(); ++c)
      if (same(source_columns[c].Name, FieldMap[i].Value)) {
        column_of[i] = static_cast<int>(c);
        break;
      }
  for (std::size_t i = 1; i < FieldMap.size(); ++i)
    if (column_of[i] < 0)
      throw EDbError(format2("%s Field '%s' was not found", fOvTable, FieldMap[i].Value));

  TInsertBatch batch(*OvConnection);
  const TBoreholeIndex boreholes(*bhList);
  std::vector<TDbValue> row;
  std::string previous;
  bool have_previous = false;
  std::int32_t borehole = -1;
  int count = 0;
  while (source->Fetch(row)) {
    const std::string name = row.back().AsString();
    if (!have_previous || !same(name, previous)) {
      previous = name;
      have_previous = true;
      borehole = boreholes.Id(name);
    }
    if (borehole < 0) {
      ReportWarning("Missing Borehole", format1("Borehole '%s' was not found ", name));
    } else {
      parameters[0]->Value = TDbValue::Integer(borehole);
      for (std::size_t i = 1; i < FieldMap.size(); ++i) {
        const TDbValue& value = row[static_cast<std::size_t>(column_of[i])];
        const TDbFieldType type = source_columns[static_cast<std::size_t>(column_of[i])].Type;
        switch (kinds[i]) {
          case kType: {
            if (types.empty()) {
              parameters[i]->Value = TDbValue::Null();
              break;
            }
            std::string type_name = value.IsNull() ? std::string() : value.AsString();
            if (type_name.empty()) type_name = "unknown";
            const int at = find_name(types, type_name);
            parameters[i]->Value = at >= 0 ? TDbValue::Integer(types[static_cast<std::size_t>(at)].Id) : TDbValue::Null();
            break;
          }
          case kDate:
            if (value.IsNull() || type == TDbFieldType::ftDateTime)
              parameters[i]->Value = value;
            else
              parameters[i]->Value = TDbValue::DateTime(DateFromYYYYMMDD(value.AsString()));
            break;
          case kDepth:
            parameters[i]->Value =
                value.IsNull() ? value : TDbValue::Real(round_two_decimals(convert_depth(BhRefKey, value.AsFloat())));
            break;
          default:
            parameters[i]->Value = value;
        }
      }
      batch.Before_Row();
      try {
        insert.Execute();
      } catch (const EDbConnectionLost&) {
        throw;
      } catch (const std::exception& error) {
        ReportWarning(format1("Problem with Borehole '%s'", name), error.what());
      }
    }
    batch.Row_Done();
    ++count;
    UpdateStatus(total > 0 ? count * 100 / total : 100, 0, cancel,
                 "Progress: Importing " + fOvTable + ": record " + std::to_string(count) + " of " +
                     std::to_string(total));
    if (cancel) break;
  }
  batch.Commit();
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

double DateFromYYYYMMDD(const std::string& value) {
  const std::string text = Trim_Text(value);
  if (text.empty()) return 0;
  int year = 0, month = 0, day = 0;
  double date = 0;
  if (text.size() < 8 || !Try_Val_Integer(text.substr(0, 4), year) || !Try_Val_Integer(text.substr(4, 2), month) ||
      !Try_Val_Integer(text.substr(6, 2), day) || !Try_Encode_Date(year, month, day, date))
    throw EConvertError("'" + text + "' is not a valid date");
  return date;
}

// =====================================================================================
// TImportLocTable
// =====================================================================================

namespace {

// The coordinate fields a Location import offers beside the shown ones.
const char* const Coordinate_Field_Names[] = {
    "dd_lon",       "dd_lat",      "lcs_x",        "lcs_y",     "lcs_unit",         "spc_zone",
    "spc_x",        "spc_y",       "spc_unit",     "utm_datum", "utm_zone",         "utm_x",
    "utm_y",        "utm_unit",    "pls_meridian", "pls_range", "pls_township",     "pls_section",
    "pls_offset_based", "pls_x_offset", "pls_fwl", "pls_y_offset", "pls_fsl", "pls_description"};

// "Remarks .......... " : the source column's name padded to 20 characters.
std::string comment_label(const std::string& column) {
  if (column.size() < 18) return column + " " + std::string(18 - column.size(), '.') + " ";
  return column.substr(0, 19) + " ";
}

double number_of(const TDbValue& value) {
  if (value.IsNull()) throw EConvertError("'' is not a valid floating point value");
  if (value.Kind() == TDbValueKind::Text) {
    double number = 0;
    if (!Try_Val_Double(Trim_Text(value.AsString()), number))
      throw EConvertError("'" + value.AsString() + "' is not a valid floating point value");
    return number;
  }
  return value.AsFloat();
}

// One flag serves the overwrite question and the error dialogs: answering
// for all remaining duplicates also keeps further warnings off the screen,
// and hiding the warnings applies the current answer to the duplicates.
void report_sharing_for_all(const std::string& caption, const std::string& text, bool& for_all) {
  if (!ErrorObj) return;
  ErrorObj->SetSuppressDlg(for_all);
  ErrorObj->ReportError(esWarning, caption, text, -1);
  for_all = ErrorObj->SuppressDlg();
}

}  // namespace

void TImportLocTable::SetOvTable(const std::string& name) {
  fOvTable = Trim_Text(name);
  SetForeignKeyTable({});
  ForeignKeyField.clear();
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
  for (const char* coordinate : Coordinate_Field_Names)
    for (const TDictTableField& field : fields)
      if (same(field.FieldName, coordinate) && FieldMapIndex(field.ShortDesc) < 0) {
        FieldMap.push_back({field.ShortDesc, "", 0});
        break;
      }
  std::rotate(FieldMap.begin(), FieldMap.begin() + name_entry, FieldMap.begin() + name_entry + 1);
  FieldMap.push_back({"Comments", "", 0});
}

void TImportLocTable::ImportData(std::unique_ptr<TIdValueList>& bhList, TBhRefKey& BhRefKey) {
  Begin_Import();
  bool cancel = false;
  if (!ImportConnection || !ImportConnection->Connected() || !OvConnection || !OvConnection->Connected())
    throw EOvError("The database connections are not set.");
  const std::vector<TDictTableField> fields = Dict_Table_Fields("Location");
  if (!bhList) LoadBoreholeList(bhList);

  if (FieldMap.empty() || FieldMap[0].Value.empty())
    throw EOvError("You must specify a field for the borehole name. '" + fImportTable + "'");
  if (ForeignKeyField.empty())
    throw EOvError("You must specify the primary key field for the table '" + fImportTable + "'");

  // The insert: a parameter per mapped entry, named by its place in the map.
  std::vector<std::string> columns, values;
  std::vector<int> parameter_entries;  // the map entries the insert takes, in order
  std::vector<std::string> entry_fields(FieldMap.size());
  int comment_entry = -1, easting_entry = -1, northing_entry = -1;
  for (std::size_t i = 0; i < FieldMap.size(); ++i) {
    if (FieldMap[i].Value.empty()) continue;
    const TDictTableField* field = nullptr;
    for (const TDictTableField& f : fields)
      if (same(f.ShortDesc, FieldMap[i].Name)) {
        field = &f;
        break;
      }
    if (!field) throw EOvError(format1("The field '%s' was not found in the Orvane 'Location' table.", FieldMap[i].Name));
    entry_fields[i] = field->FieldName;
    if (same(field->FieldName, "Comments")) {
      comment_entry = static_cast<int>(i);
      continue;
    }
    if (same(field->FieldName, "Easting")) easting_entry = static_cast<int>(i);
    else if (same(field->FieldName, "Northing")) northing_entry = static_cast<int>(i);
    bool already = false;
    for (int entry : parameter_entries)
      if (same(entry_fields[static_cast<std::size_t>(entry)], field->FieldName)) already = true;
    if (already) continue;
    char parameter[16];
    std::snprintf(parameter, sizeof parameter, ":var%.2d", static_cast<int>(i));
    columns.push_back("[" + field->FieldName + "]");
    values.push_back(parameter);
    parameter_entries.push_back(static_cast<int>(i));
  }
  for (const char* zero_field : {"Easting", "Northing", "TotalDepth", "Elevation", "CollarElevation"}) {
    bool filled = false;
    for (int entry : parameter_entries) filled = filled || same(entry_fields[static_cast<std::size_t>(entry)], zero_field);
    if (filled) continue;
    columns.push_back(std::string("[") + zero_field + "]");
    values.push_back("0");
  }
  TDbCommand insert(*OvConnection, "INSERT INTO [Location] ( " + Join_Texts(columns, ", ") + " ) VALUES ( " +
                                       Join_Texts(values, ", ") + " )");
  std::vector<TDbParameter*> parameters;
  for (int entry : parameter_entries) {
    char parameter[16];
    std::snprintf(parameter, sizeof parameter, "var%.2d", entry);
    parameters.push_back(&insert.ParamByName(parameter));
  }
  std::unique_ptr<TDbCommand> comment_update;
  if (comment_entry >= 0)
    comment_update = std::make_unique<TDbCommand>(*OvConnection, "UPDATE [Location] SET [Comments] = :Comments WHERE [Name] = :Name");

  struct TDone {
    TImportLocTable& table;
    std::unique_ptr<TIdValueList>& list;
    ~TDone() {
      bool ignored = false;
      table.fMajorProgress = table.fMinorProgress = -1;
      table.UpdateStatus(100, 100, ignored, "Progress: Done");
      try {
        table.ResolveBoreholeList(list);
      } catch (...) {
      }
    }
  } done{*this, bhList};

  std::unique_ptr<TDbCursor> source;
  try {
    source = ImportConnection->Query(Query_Text());
  } catch (const std::exception& error) {
    throw EDbError(std::string(error.what()) + "\n" + Query_Text());
  }
  const int total = ImportRowCount();
  const std::vector<TDbColumnDescription>& source_columns = source->Columns();
  std::vector<int> column_of(FieldMap.size(), -1);
  for (std::size_t i = 0; i < FieldMap.size(); ++i) {
    if (FieldMap[i].Value.empty()) continue;
    for (std::size_t c = 0; c < source_columns.size(); ++c)
      if (same(source_columns[c].Name, FieldMap[i].Value)) column_of[i] = static_cast<int>(c);
    if (column_of[i] < 0) throw EDbError(format2("%s Field '%s' was not found", fOvTable, FieldMap[i].Value));
  }
  const bool convert_xy = easting_entry >= 0 && northing_entry >= 0;

  bool for_all = false;
  int choice = 2;  // Skip this Record
  TInsertBatch batch(*OvConnection);
  std::vector<TDbValue> row;
  int n = 0;
  for (; source->Fetch(row); ++n) {
    const TDbValue& name_value = row[static_cast<std::size_t>(column_of[0])];
    std::string name = name_value.IsNull() ? std::string() : name_value.AsString();
    const std::string source_name = name;
    UpdateStatus(total > 0 ? n * 100 / total : 0, 0, cancel,
                 "Progress: Importing borehole '" + name + "' (record " + std::to_string(n) + " of " +
                     std::to_string(total) + ")");
    if (cancel) break;

    const std::int32_t existing = project_borehole_id(*OvConnection, name);
    if (existing >= 0) {
      bool skip = false;
      // The loader writes through a connection of its own.
      batch.Commit();
      try {
        Open_Load_Module(false);
        if (!for_all) {
          if (overwrite_asker()) {
            choice = overwrite_asker()(name, for_all);
          } else {
            // Nobody to ask: the existing borehole is kept, and the log says so.
            choice = 2;
            report_sharing_for_all("Overwrite Warning",
                                   "The borehole \"" + name + "\" exists already; its import is skipped.", for_all);
          }
        }
        const int index = find_name(*bhList, name);
        if (index >= 0) {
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
        report_sharing_for_all("Deletion Warning",
                               "Could not delete the borehole \"" + name + "\"\n" + error.what(), for_all);
      }
      dmLoad.reset();
      if (skip) continue;
    } else {
      bhList->AddIdValueItem(name, -1);
    }

    for (std::size_t p = 0; p < parameters.size(); ++p) {
      const int entry = parameter_entries[p];
      const std::string field = lower(entry_fields[static_cast<std::size_t>(entry)]);
      const TDbValue& value = row[static_cast<std::size_t>(column_of[static_cast<std::size_t>(entry)])];
      if (entry == 0) {
        parameters[p]->Value = TDbValue::Text(name);
      } else if (value.IsNull()) {
        parameters[p]->Value = std::string("easting*northing*elevation*collarelevation*totaldepth").find(field) !=
                                       std::string::npos
                                   ? TDbValue::Real(0)
                                   : TDbValue::Null();
      } else if (std::string("elevation*collarelevation*totaldepth").find(field) != std::string::npos) {
        parameters[p]->Value = TDbValue::Real(convert_depth(BhRefKey, number_of(value)));
      } else {
        parameters[p]->Value = value;
      }
    }
    std::string comment;
    if (comment_entry >= 0) {
      const TDbValue& value = row[static_cast<std::size_t>(column_of[static_cast<std::size_t>(comment_entry)])];
      const std::string text = value.IsNull() ? std::string() : value.AsString();
      if (!text.empty()) comment = comment_label(FieldMap[static_cast<std::size_t>(comment_entry)].Value) + text + "\r\n";
    }
    if (convert_xy) {
      Coordinate_Converter.X = number_of(row[static_cast<std::size_t>(column_of[static_cast<std::size_t>(easting_entry)])]);
      Coordinate_Converter.Y = number_of(row[static_cast<std::size_t>(column_of[static_cast<std::size_t>(northing_entry)])]);
      Coordinate_Converter.Process();
      for (std::size_t p = 0; p < parameters.size(); ++p) {
        if (parameter_entries[p] == easting_entry) parameters[p]->Value = TDbValue::Real(Coordinate_Converter.X);
        if (parameter_entries[p] == northing_entry) parameters[p]->Value = TDbValue::Real(Coordinate_Converter.Y);
      }
    }
    batch.Before_Row();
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
                             "Insert into Location table failed for \"" + source_name + "\"\n" + error.what(), for_all);
    }
    batch.Row_Done();
  }
  batch.Commit();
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
      ForeignKeyField = field.ImField();
    else
      SetFieldMapValue(field.OvField(), field.ImField());
  }
}

// =====================================================================================
// TImportIPTable
// =====================================================================================

const TValueTable* Value_Table_Of(const std::string& name) {
  static const std::vector<TValueTable> tables = {
      {"Interval", "IntervalType", "IntervalTypeId", {"Depth1", "Depth2"}, false},
      {"Point", "PointType", "PointTypeId", {"Depth"}, false},
      {"TmInterval", "TmIntervalType", "TmIntervalTypeId", {"Depth1", "Depth2", "SampleDate"}, false},
      {"PText", "PTextType", "PTextTypeId", {"Depth"}, true},
      {"IText", "ITextType", "ITextTypeId", {"Depth1", "Depth2"}, true},
  };
  for (const TValueTable& table : tables)
    if (same(table.Table, name)) return &table;
  return nullptr;
}

std::int32_t Find_Or_Add_Type_Id(TDbConnection& db, const std::string& value_table, const std::string& type_table,
                                 const std::string& type_id_name, const std::string& name) {
  auto find = [&]() -> std::int32_t {
    TDbQuery query(db);
    query.SetSQL("SELECT [" + type_id_name + "], [Name] FROM [" + type_table + "] ORDER BY [" + type_id_name + "]");
    query.SetCursorType(TDbCursorType::ForwardOnly);
    for (query.Open(); !query.Eof(); query.Next())
      if (query.Fields(1).AsString() == name) return static_cast<std::int32_t>(query.Fields(0).AsInteger());
    return -1;
  };
  std::int32_t id = find();
  if (id >= 0) return id;
  try {
    db.Execute("INSERT INTO [" + type_table + "] ([Name]) VALUES (:Name)", {{"Name", TDbValue::Text(name)}});
  } catch (const EDbConnectionLost&) {
    throw;
  } catch (const EDbError&) {
  }
  id = find();
  if (id < 0) throw EDbError(format2("Failed to insert into '%s' the type: %s.", value_table, name));
  return id;
}

void Save_Value_Table_Template(TXMLTableTypeList Tables, const std::string& import_table, const std::string& ov_table,
                               bool horizontal, const std::string& assay_name, const std::string& assay_value,
                               const std::vector<TFieldMapEntry>& field_map, const std::vector<std::string>& columns) {
  if (import_table.empty() || ov_table.empty()) return;
  TXMLTableType table = Tables.Add();
  table.SetMode(horizontal ? "Horizontal" : "Columnar");
  table.SetTableName(import_table);
  table.SetOvTableName(ov_table);
  if (!horizontal) {
    table.SetColName(assay_name);
    table.SetColValue(assay_value);
  }
  for (const TFieldMapEntry& entry : field_map) {
    if (entry.Value.empty()) continue;
    TXMLFieldType field = table.Field().Add();
    field.SetImField(entry.Value);
    field.SetOvField(entry.Name);
  }
  for (const std::string& column : columns) table.Column().Add(column);
}

void Load_Value_Table_Template(const TXMLTableType& Table, bool& horizontal, std::string& assay_name,
                               std::string& assay_value, std::vector<std::string>& columns) {
  horizontal = !Table.Columnar();
  assay_name = horizontal ? std::string() : Table.ColName();
  assay_value = horizontal ? std::string() : Table.ColValue();
  columns.clear();
  const TXMLString_List list = Table.Column();
  for (int i = 0; i < list.Count(); ++i) columns.push_back(list.Items(i));
}

bool Is_Value_Table(const std::string& name) { return Value_Table_Of(name) != nullptr; }

void TImportIPTable::SetImportTable(const std::string& name) {
  TImportTable::SetImportTable(name);
  ImportCols.clear();
}

void TImportIPTable::SetOvTable(const std::string& name) {
  fOvTable = Trim_Text(name);
  SetForeignKeyTable({});
  FieldMap.clear();
  fPositionColumns.clear();
  if (fOvTable.empty()) return;
  if (!Dict_Has_Table(fOvTable)) throw EOvError(format1("The table '%s' was not found in the Orvane database.", fOvTable));
  const TValueTable* table = Value_Table_Of(fOvTable);
  if (!table) throw EOvError(format1("The table '%s' is not defined for import using TImportIPTable.", fOvTable));
  fOvTable = table->Table;
  FieldMap.push_back({Borehole_Reference, "", 1});
  const std::vector<TDictTableField> fields = Dict_Table_Fields(fOvTable);
  for (const TDictTableField& field : fields)
    if (field.Displayed && field.Editable && !field.ForeignKey && !same(field.FieldName, "Value"))
      FieldMap.push_back({field.ShortDesc, "", field.Required ? 1 : 0});
  // The position fields, found by their names so that another shown field
  // of the table cannot take a depth's place.
  for (const char* position : table->Positions) {
    std::string caption = position;
    for (const TDictTableField& field : fields)
      if (same(field.FieldName, position)) caption = field.ShortDesc;
    fPositionColumns.push_back(caption);
  }
  fTypeTable = table->TypeTable;
  fTypeIdName = table->TypeIdName;
  TextValues = table->Text;
  ImportQueryFieldCount = static_cast<int>(table->Positions.size());
  fTypeNameSize = 0;
  for (const TDictTableField& field : Dict_Table_Fields(fTypeTable))
    if (same(field.FieldName, "Name")) fTypeNameSize = field.Size;
}

void TImportIPTable::SetLbAssayFields(std::vector<std::string>& list, const std::string& column) {
  list.clear();
  if (column.empty()) return;
  AssayName = column;
  // The column is delimited like every other source name: a column name is
  // never let change what the statement does.
  const std::string quoted = QuoteName(column);
  const std::string sql = "SELECT DISTINCT " + quoted + " FROM " + _ImportTable_() + " ORDER BY " + quoted;
  try {
    std::unique_ptr<TDbCursor> cursor = ImportConnection->Query(sql);
    std::vector<TDbValue> row;
    while (cursor->Fetch(row))
      if (!row[0].IsNull()) list.push_back(row[0].AsString());
  } catch (const std::exception& error) {
    list.clear();
    Zardoz_Error("An error in the query occured.\n" + std::string(error.what()) + "\n" + sql);
  }
}

void TImportIPTable::RemoveNonNumericFields(std::vector<std::string>& list) {
  if (TextValues) return;
  for (const TDbColumnDescription& column : Source_Columns()) {
    if (column.Type == TDbFieldType::ftInteger || column.Type == TDbFieldType::ftFloat ||
        column.Type == TDbFieldType::ftBCD)
      continue;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::string& name) { return same(name, column.Name); }),
               list.end());
  }
}

std::int32_t TImportIPTable::TypeIdFor(const std::string& type_name) {
  const std::string name =
      fTypeNameSize > 0 && static_cast<int>(type_name.size()) > fTypeNameSize ? type_name.substr(0, fTypeNameSize) : type_name;
  return Find_Or_Add_Type_Id(*OvConnection, fOvTable, fTypeTable, fTypeIdName, name);
}

void TImportIPTable::OpenAssayQuery(const TBhRefKey& key, const std::string& type_name,
                                    std::vector<TDbValue>& parameters) {
  const std::string table = _ImportTable_();
  const std::string alias = type_name.substr(0, std::min<std::size_t>(type_name.size(), 80));
  std::string select = "SELECT ";
  for (const TFieldMapEntry& entry : FieldMap)
    if (!entry.Value.empty()) select += table + "." + QuoteName(entry.Value) + ", ";
  if (HorizontalMode) {
    for (const std::string& column : ImportCols) select += table + "." + QuoteName(column) + ", ";
  } else {
    select += table + "." + QuoteName(AssayValue) + " AS " + QuoteName(alias) + ", ";
  }
  const std::string borehole_table = QuoteName(key.fkTable);
  fQuery = {select + borehole_table + "." + QuoteName(key.Display) + " ",
            "FROM " + table + " INNER JOIN " + borehole_table + " ON " + table + "." + QuoteName(FieldMap[0].Value) +
                " = " + borehole_table + "." + QuoteName(key.fkField) + " "};
  parameters.clear();
  if (!HorizontalMode) {
    fQuery.push_back("WHERE " + table + "." + QuoteName(AssayName) + " = ? ");
    parameters.push_back(TDbValue::Text(alias));
  }
}

void TImportIPTable::ImportData(std::unique_ptr<TIdValueList>& bhList, TBhRefKey& BhRefKey) {
  Begin_Import();
  bool cancel = false;
  if (!ImportConnection || !ImportConnection->Connected() || !OvConnection || !OvConnection->Connected())
    throw EOvError("The database connections are not set.");
  if (fImportTable.empty() || fOvTable.empty() || FieldMap.empty()) throw EOvError("The tables are not set.");
  if (FieldMap[0].Value.empty() || !BhRefKey.IsRefSet()) throw EOvError("Borehole Reference has not been set.");
  if (ImportCols.empty()) throw EOvError("Field List has not been set.");
  if (!HorizontalMode && (AssayName.empty() || AssayValue.empty()))
    throw EOvError("The columns of the type names and of the values have not been set.");

  UpdateStatus(0, 0, cancel, "Setting up import for " + fOvTable);
  if (!bhList) LoadBoreholeList(bhList);
  const std::vector<std::string> saved_query = fQuery;
  struct TDone {
    TImportIPTable& table;
    const std::vector<std::string>& query;
    ~TDone() {
      bool ignored = false;
      table.fMajorProgress = table.fMinorProgress = -1;
      table.UpdateStatus(100, 100, ignored, "Progress: Done");
      table.fQuery = query;
    }
  } done{*this, saved_query};

  // Rows go in a group at a time: a bulk import pays the statement's start
  // once per group instead of once per row.
  const TValueTable& table = *Value_Table_Of(fOvTable);
  std::vector<std::string> insert_columns = {"BhId", fTypeIdName};
  for (const char* position : table.Positions) insert_columns.emplace_back(position);
  insert_columns.emplace_back("Value");
  const std::size_t value_slot = insert_columns.size() - 1;

  const int types = static_cast<int>(ImportCols.size());
  for (int p = 0; p < types && !cancel; ++p) {
    const std::string& type_name = ImportCols[static_cast<std::size_t>(p)];
    std::vector<TDbValue> query_parameters;
    OpenAssayQuery(BhRefKey, type_name, query_parameters);
    std::unique_ptr<TDbCursor> source;
    try {
      source = ImportConnection->Query(Query_Text(), query_parameters);
    } catch (const std::exception& error) {
      throw EDbError(std::string(error.what()) + "\n" + Query_Text());
    }
    const std::vector<TDbColumnDescription>& columns = source->Columns();
    auto field_index = [&](const std::string& name) {
      for (std::size_t c = 0; c < columns.size(); ++c)
        if (same(columns[c].Name, name)) return static_cast<int>(c);
      throw EDbError(format2("%s Field '%s' was not found", fOvTable, name));
    };
    std::vector<int> position_columns;
    for (const std::string& caption : fPositionColumns) {
      const int entry = FieldMapIndex(caption);
      position_columns.push_back(field_index(entry >= 0 ? FieldMap[static_cast<std::size_t>(entry)].Value : caption));
    }
    const std::int32_t type_id = TypeIdFor(type_name);
    const int value_column =
        field_index(HorizontalMode ? type_name : type_name.substr(0, std::min<std::size_t>(type_name.size(), 80)));
    const int total = ImportRowCount();
    int count = 0;
    std::string previous;
    bool have_previous = false;
    std::int32_t borehole = -1;
    TInsertBatch batch(*OvConnection);
    TDbRowInserter insert(*OvConnection, fOvTable, insert_columns);
    const TBoreholeIndex boreholes(*bhList);
    std::vector<TDbValue> row;
    while (source->Fetch(row)) {
      const std::string name = row.back().AsString();
      if (!have_previous || !same(name, previous)) {
        previous = name;
        have_previous = true;
        borehole = boreholes.Id(name);
      }
      const TDbValue& value = row[static_cast<std::size_t>(value_column)];
      if (borehole >= 0 && !value.IsNull()) {
        std::vector<TDbValue>& values = insert.Row();
        values[0] = TDbValue::Integer(borehole);
        values[1] = TDbValue::Integer(type_id);
        for (std::size_t i = 0; i < position_columns.size(); ++i) {
          const TDbValue& position = row[static_cast<std::size_t>(position_columns[i])];
          if (same(table.Positions[i], "SampleDate") || position.IsNull())
            values[2 + i] = position;
          else
            values[2 + i] = TDbValue::Real(convert_depth(BhRefKey, number_of(position)));
        }
        values[value_slot] = value;
        batch.Before_Row();
        insert.Add();
        batch.Row_Done();
      }
      ++count;
      const int minor = total > 0 ? count * 100 / total : 100;
      const int major = (p * 100 + minor) / types;
      // The message is made only when the figures it shows change.
      if (major != fMajorProgress || minor != fMinorProgress)
        UpdateStatus(major, minor, cancel,
                     "Progress: Importing " + fOvTable + " '" + type_name + "': record " + std::to_string(count) +
                         " of " + std::to_string(total));
      if (cancel) break;
    }
    // The rows of a last partial group, and those read before a cancel.
    batch.Before_Row();
    insert.Flush();
    batch.Commit();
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

// =====================================================================================
// TOclAdoImporter
// =====================================================================================

TOclAdoImporter::TOclAdoImporter() : cnImport(std::make_unique<TOdbcConnection>()) {
  if (ErrorObj) {
    fErrorLogOrigMode = ErrorObj->Mode();
    if (ErrorObj->Mode() != elmFile) ErrorObj->SetMode(elmFile);
  }
  if (dm) dm->SetCCOutDatFromDB();
}

TOclAdoImporter::~TOclAdoImporter() {
  Tables.clear();
  if (ErrorObj) ErrorObj->SetMode(static_cast<TErrorLogMode>(fErrorLogOrigMode));
}

void TOclAdoImporter::OpenImportConnection(const std::string& connection_string) {
  cnImport->Close();
  cnImport->Open(connection_string);
  lstImportTableNames = cnImport->Table_Names();
}

namespace {

bool xy_kind_from_template(TOV_Units units) {
  return units == XY_LCS_Feet || units == XY_LCS_Meters || units == XY_SPC_Feet || units == XY_SPC_Meters ||
         units == XY_UTM_Feet || units == XY_UTM_Meters;
}

template <typename Getter, typename Fallback>
auto template_number(Getter getter, Fallback fallback) -> decltype(getter()) {
  try {
    return getter();
  } catch (const EConvertError&) {
    return fallback();
  }
}

}  // namespace

void TOclAdoImporter::OpenFromTemplate(const std::string& file_name) {
  std::optional<TXMLAdoImportTemplateType> loaded;
  try {
    loaded.emplace(Load_Ado_Import_Template(file_name));
  } catch (const ETemplateRootError& error) {
    throw EOvError(std::string(error.what()) + "\n" + Invalid_Template_Root_Text);
  }
  const TXMLAdoImportTemplateType& t = *loaded;

  const std::string source = Trim_Text(t.ConnectionString());
  if (!source.empty())
    OpenImportConnection(source);
  else if (!cnImport->Connected())
    throw EOvError("The template does not contain the Data Source information and none was defined.");

  const std::string delims = t.KeyDelims();
  if (delims.size() < 2) {
    lDelim = rDelim = ' ';
  } else {
    lDelim = delims[0];
    rDelim = delims[1];
  }

  // The source's coordinate system; what the template does not say is the project's.
  TUnitz& in = Coordinate_Converter.InDat;
  const TOV_Units xy = Units_From_Enum_Name(t.XYUnits());
  in.XY_Units = xy_kind_from_template(xy) ? xy : (dm ? dm->CoordType() : XY_LCS_Meters);
  const TOV_Units z = Units_From_Enum_Name(t.ZUnits());
  BhRefKey.zUnits = (z == Linear_Feet || z == Linear_Meters) ? z : project_z_units();
  in.Z_Units = BhRefKey.zUnits;
  try {
    in.LCS_Lon = t.LCSLon();
    in.LCS_Lat = t.LCSLat();
  } catch (const EConvertError&) {
    in.LCS_Lon = dm ? dm->LCSOrigin().x : 0;
    in.LCS_Lat = dm ? dm->LCSOrigin().y : 0;
  }
  const std::int32_t datum = template_number([&] { return static_cast<std::int64_t>(t.UTMDatum()); },
                                             [&] { return static_cast<std::int64_t>(dm ? dm->UTMDatum() : Default_Datum); });
  Datum_Record_By_Index(static_cast<std::int32_t>(datum), in.Datum);
  in.SPC_Zone = static_cast<std::int32_t>(template_number([&] { return static_cast<std::int64_t>(t.SPCZone()); },
                                                          [&] { return static_cast<std::int64_t>(dm ? dm->SPCZone() : Default_SPC_Zone); }));
  in.UTM_Zone = static_cast<std::int32_t>(template_number([&] { return static_cast<std::int64_t>(t.UTMZone()); },
                                                          [&] { return static_cast<std::int64_t>(dm ? dm->UTMZone() : Default_UTM_Zone); }));

  const TXMLTableTypeList tables = t.Table();
  int location = -1;
  for (int i = 0; i < tables.Count() && location < 0; ++i)
    if (same(Trim_Text(tables.Items(i).OvTableName()), "Location")) location = i;
  if (location >= 0 && AddTableFromTemplate(tables.Items(location), std::make_unique<TImportLocTable>())) {
    const TImportTable& importer = *Tables.front();
    BhRefKey.fkTable = importer.ImportTable();
    BhRefKey.fkField = importer.ForeignKeyField;
    BhRefKey.Display = importer.FieldMap.empty() ? std::string() : importer.FieldMap[0].Value;
  }
  if (Tables.size() != 1) throw EOvError("The template must contain mappings for the Location table.");
  for (int i = 0; i < tables.Count(); ++i) {
    const TXMLTableType table = tables.Items(i);
    const std::string project_table = Trim_Text(table.OvTableName());
    if (same(project_table, "Location")) continue;
    if (Is_Value_Table(project_table))
      AddTableFromTemplate(table, std::make_unique<TImportIPTable>());
    else
      AddTableFromTemplate(table, std::make_unique<TImportTable>());
  }
}

bool TOclAdoImporter::AddTableFromTemplate(const TXMLTableType& Table, std::unique_ptr<TImportTable> importer) {
  const std::string wanted = Trim_Text(Table.TableName());
  std::string stored;
  for (const std::string& name : lstImportTableNames)
    if (same(name, wanted)) {
      stored = name;
      break;
    }
  if (stored.empty()) {
    if (ErrorObj)
      ErrorObj->ReportError(esWarning, "Mising Table", format1("Table '%s' was not found in the import data.", wanted),
                            -1);
    return false;
  }
  if (!dm) throw EOvError("No project database is open.");
  importer->OvConnection = &dm->ADOConnection1;
  importer->ImportConnection = cnImport.get();
  importer->SetDelims(lDelim, rDelim);
  importer->SetOvTable(Table.OvTableName());
  // The source's own spelling: a server compares delimited names exactly.
  importer->SetImportTable(stored);
  importer->Source_Columns();
  importer->SetFromTemplate(Table);
  Tables.push_back(std::move(importer));
  return true;
}

void TOclAdoImporter::ImportData() {
  std::unique_ptr<IDualStatus> status = Make_Dual_Status();
  std::unique_ptr<TIdValueList> bhList;
  bool cancelled = false;
  for (const std::unique_ptr<TImportTable>& table : Tables) {
    if (dynamic_cast<TImportIPTable*>(table.get()))
      status->InitDlgDouble();
    else
      status->InitDlgSingle();
    table->StatusCallback = [&status, &cancelled](int major, int minor, const std::string& text, bool& aborted) {
      status->UpdateStatus(major, minor, text, aborted);
      if (aborted) cancelled = true;
    };
    status->Show();
    try {
      table->ImportData(bhList, BhRefKey);
    } catch (...) {
      table->StatusCallback = nullptr;
      throw;
    }
    table->StatusCallback = nullptr;
    if (cancelled) break;
  }
}

bool Run_Ado_Import_Template(const std::string& DataLinkFile, const std::string& TemplateFile) {
  std::error_code error;
  if (TemplateFile.empty() || !std::filesystem::is_regular_file(TemplateFile, error)) {
    Zardoz_Information("Template file \"" + TemplateFile + "\" does not exist.");
    return false;
  }
  const std::string folder = Current_Project_Folder();
  ErrorObj = std::make_unique<TErrorObj>((std::filesystem::path(folder) / "ImportError.log").string());
  bool done = false;
  {
    std::unique_ptr<TOclAdoImporter> importer;
    try {
      importer = std::make_unique<TOclAdoImporter>();
      std::string connection;
      if (!DataLinkFile.empty() && std::filesystem::is_regular_file(DataLinkFile, error) &&
          Read_UDL_Connection_String(DataLinkFile, connection))
        importer->OpenImportConnection(connection);
      importer->OpenFromTemplate(TemplateFile);
      importer->ImportData();
      if (dm) dm->RefreshDatabase();
      done = true;
    } catch (const std::exception& failure) {
      ErrorObj->ReportError(esError, "Template Problem", failure.what(), -1);
    }
  }
  ErrorObj.reset();
  return done;
}

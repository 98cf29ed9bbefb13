#include "import_export/loader/load_dm.h"

#include <algorithm>

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader/load_dm_commands.h"
#include "database/project_writers/project_table_writer.h"
#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "platform/text_lines.h"

std::unique_ptr<TdmLoad> dmLoad;

void Open_Load_Module(bool Recreate) {
  if (Recreate && dmLoad) {
    // The global is cleared before the module goes, so that nothing reaches
    // a module that is being freed.
    std::unique_ptr<TdmLoad> old = std::move(dmLoad);
    old.reset();
  }
  if (dmLoad) return;
  if (!dm) throw EOvError("The project database is not open.");
  dmLoad = std::make_unique<TdmLoad>(*dm);
}

namespace {

constexpr size_t Borehole_Name_Size = 80;

// Names reach the SQL only between brackets; one that holds a bracket
// cannot be written so and is refused.
const std::string& Bracketed_Name(const std::string& name) {
  if (name.empty() || name.find_first_of("[]") != std::string::npos)
    throw EDbError("Invalid table or field name \"" + name + "\"");
  return name;
}

template <typename TWork>
void In_Transaction(TDbConnection& connection, TWork work) {
  const int level = connection.BeginTrans();
  try {
    work();
  } catch (...) {
    if (connection.TransactionLevel() >= level) connection.RollbackTrans();
    throw;
  }
  connection.CommitTrans();
}

// The text cut to at most size bytes without splitting a UTF-8 character.
std::string Cut_Utf8(const std::string& text, size_t size) {
  if (text.size() <= size) return text;
  size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// name_n within the size of a borehole name: the base is shortened by the
// suffix's length, so a full-length name keeps 78 characters for _1 to _9.
std::string Numbered_Name(const std::string& name, int number) {
  const std::string suffix = "_" + std::to_string(number);
  return Cut_Utf8(name, Borehole_Name_Size - suffix.size()) + suffix;
}

TDbValue Id(std::int32_t value) { return TDbValue::Integer(value); }

}  // namespace

// --- The module -------------------------------------------------------------------------

TdmLoad::TdmLoad(Tdm& project) : fProject(project) {
  fPvrSupp = &project.ProviderSupp();
  qLithType.SetSQL("SELECT * FROM [LithType] ORDER BY [Name]");
  qStratType.SetSQL("SELECT * FROM [StratType] ORDER BY [Name]");
  qHydroStratType.SetSQL("SELECT * FROM [HydroStratType] ORDER BY [Name]");
  qWellConstType.SetSQL("SELECT * FROM [WellConstructionType] ORDER BY [Name]");
  qAquiferType.SetSQL("SELECT * FROM [AquiferType] ORDER BY [Name]");
  qBitmapType.SetSQL("SELECT * FROM [BitmapType] ORDER BY [Name]");
  qIntervalType.SetSQL("SELECT * FROM [IntervalType]");
  qTmIntervalType.SetSQL("SELECT * FROM [TmIntervalType]");
  qPointType.SetSQL("SELECT * FROM [PointType]");
  qITextType.SetSQL("SELECT * FROM [ITextType]");
  qPTextType.SetSQL("SELECT * FROM [PTextType]");
}

TDbConnection& TdmLoad::Connection() {
  // The project's own connection string and login (the module never sees
  // a password: a login prompt asks for it again).
  if (!ADOConnection1.Connected())
    Open_Database_Connection(ADOConnection1, fProject.ConnectionString(), fProject.LoginPrompt);
  return ADOConnection1;
}

TOverWriteOption TdmLoad::To_OverWrite_Option(int value) {
  if (value >= 0 && value <= 3) return static_cast<TOverWriteOption>(value);
  if (!ErrorObj) throw EOvError("Invalid Replace Mode option.");
  ErrorObj->ReportError(esError, "Invalid Option", "Invalid Replace Mode option.", -1);
  return owoError;
}

int TdmLoad::GetDbIndex(TDbQuery& DataSet, const std::string& Name) {
  const std::string name = Trim_Text(Name);
  if (!DataSet.Active()) DataSet.Open();
  if (!DataSet.Locate("Name", {TDbValue::Text(name)}, TLocateOptions{true, false})) return -1;
  return static_cast<int>(DataSet.Fields(0).AsInteger());
}

int TdmLoad::GetBhId(const std::string& aName, double& TD, double& Elev) {
  if (aName.empty()) return -1;
  // Asked once or twice for every borehole an import writes: prepared once.
  TDbCommand& query = Command(ckGetBhId);
  query.ParamByName("Name").Value = TDbValue::Text(aName);
  query.Open();
  std::vector<TDbValue> row, more;
  if (!query.Fetch(row)) return -1;
  // Read to the end, so that the statement lets go of the database.
  while (query.Fetch(more)) {
  }
  TD = row[1].IsNull() ? 0 : row[1].AsFloat();
  Elev = row[2].IsNull() ? 0 : row[2].AsFloat();
  return static_cast<int>(row[0].AsInteger());
}

std::string TdmLoad::GetNewBhName(const std::string& aName) {
  double td = 0, elevation = 0;
  std::string candidate = aName;
  for (int number = 1; GetBhId(candidate, td, elevation) >= 0; ++number) {
    if (number > 999) throw EDbError("Could not form a new name");
    candidate = Numbered_Name(aName, number);
  }
  return candidate;
}

TIdValueList TdmLoad::LoadList(const std::string& KeyName, const std::string& TableName) {
  TIdValueList list;
  TDbQuery query(Connection());
  query.SetCursorType(TDbCursorType::ForwardOnly);
  query.SetSQL("SELECT [" + Bracketed_Name(KeyName) + "], [Name] FROM [" + Bracketed_Name(TableName) +
               "] ORDER BY [Name]");
  query.Open();
  for (; !query.Eof(); query.Next())
    list.AddIdValueItem(query.Fields(1).AsString(), static_cast<std::int32_t>(query.Fields(0).AsInteger()));
  return list;
}

void TdmLoad::ClearTable(const std::string& TableName) {
  Connection().Execute("DELETE FROM [" + Bracketed_Name(TableName) + "] ");
}

void TdmLoad::ClearTable(const std::string& TableName, std::int32_t BhId, const std::string& ExtraWhere) {
  if (BhId <= 0) throw EDbError("Borehole ID was not set for " + TableName);
  std::string sql = "DELETE FROM [" + Bracketed_Name(TableName) + "] WHERE [BhId] = :BhId";
  if (!ExtraWhere.empty()) sql += " AND (" + ExtraWhere + ")";
  Connection().Execute(sql, {{"BhId", Id(BhId)}});
}

void TdmLoad::ClearTable(const std::string& TableName, std::int32_t BhId, const TIdValueList& lst) {
  if (BhId <= 0) throw EDbError("Borehole ID was not set for " + TableName);
  std::string where;
  if (!lst.empty()) {
    const std::string column = "[" + Bracketed_Name(lst.TypeIdName) + "]";
    if (lst.size() == 1) {
      where = column + " = " + std::to_string(lst.front().Id);
    } else {
      where = column + " in (";
      for (size_t i = 0; i < lst.size(); ++i) where += (i ? "," : "") + std::to_string(lst[i].Id);
      where += ")";
    }
  }
  ClearTable(TableName, BhId, where);
}

void TdmLoad::ClearUndefinedTypes() {
  struct TTriple {
    const char *id, *type_table, *data_table;
  };
  static const TTriple triples[] = {
      {"IntervalTypeId", "IntervalType", "Interval"},   {"ITextTypeId", "ITextType", "IText"},
      {"PointTypeId", "PointType", "Point"},            {"PTextTypeId", "PTextType", "PText"},
      {"TmIntervalTypeId", "TmIntervalType", "TmInterval"}, {"AquiferTypeId", "AquiferType", "Aquifer"},
      {"BitmapTypeId", "BitmapType", "Bitmap"},         {"LithTypeId", "LithType", "Lithology"},
      {"StratTypeId", "StratType", "Stratigraphy"},     {"WellConstTypeId", "WellConstructionType", "WellConstruction"},
  };
  TDbConnection& connection = Connection();
  for (const TTriple& t : triples) {
    const std::string id = t.id, types = t.type_table, data = t.data_table;
    connection.Execute("DELETE FROM [" + types + "] WHERE NOT EXISTS (SELECT NULL FROM [" + data + "] WHERE ([" +
                           types + "].[" + id + "] = [" + data + "].[" + id + "])) AND ([Name]='Undefined')");
  }
  // The type datasets may hold rows that are gone now.
  for (TDbQuery* types : {&qIntervalType, &qITextType, &qPointType, &qPTextType, &qTmIntervalType, &qAquiferType,
                          &qBitmapType, &qLithType, &qStratType, &qWellConstType})
    types->Close();
}

std::vector<std::string> TdmLoad::Borehole_Page_Tables() {
  if (!dmDict) throw EOvError("The data dictionary is not open.");
  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (!sheets.Active()) sheets.Open();
  std::vector<std::string> tables;
  for (sheets.First(); !sheets.Eof(); sheets.Next()) {
    const std::string table = sheets.FieldByName("TableName").AsString();
    if (table.empty() || Sql_Same_Name(table, "Location") || sheets.FieldByName("CreateTab").AsInteger() <= 0)
      continue;
    tables.push_back(Bracketed_Name(table));
  }
  sheets.First();
  return tables;
}

void TdmLoad::DeleteBh(std::int32_t bhId) {
  std::vector<std::string> tables = Borehole_Page_Tables();
  TDbConnection& connection = Connection();
  // The well-pick list is made when it is first used.
  if (connection.TableExists("WellPick")) tables.push_back("WellPick");
  tables.push_back("Ouroboros");
  tables.push_back("Location");
  In_Transaction(connection, [&] {
    for (const std::string& table : tables)
      connection.Execute("DELETE FROM [" + table + "] WHERE [BhId] = :BhId", {{"BhId", Id(bhId)}});
  });
}

void TdmLoad::DupBh(std::int32_t BhId, std::int32_t& NewBhId) {
  const std::vector<std::string> tables = Borehole_Page_Tables();
  TDbConnection& connection = Connection();
  In_Transaction(connection, [&] {
    std::string name;
    {
      TDbQuery source(connection);
      source.SetSQL("SELECT [Name] FROM [Location] WHERE [BhId] = :BhId");
      source.ParamByName("BhId").Value = Id(BhId);
      source.Open();
      if (source.Eof()) return;
      name = source.Fields(0).AsString();
    }
    double td = 0, elevation = 0;
    std::string new_name;
    for (int number = 1;; ++number) {
      new_name = Numbered_Name(name, number);
      if (GetBhId(new_name, td, elevation) < 0) break;
    }
    // Every column but the row's own id is copied; the name is the first
    // free name_n, and the copy's sample positions are computed anew.
    TProjectTableWriter& writer = Writer("Location");
    writer.Clear();
    writer.Set("Name", TDbValue::Text(new_name)).Set("NeedXYZCalc", TDbValue::Boolean(true));
    writer.Insert_Copy("BhId", Id(BhId));
    const std::int32_t new_id = GetBhId(new_name, td, elevation);
    if (new_id < 0) throw EDbError("The copy of the borehole \"" + name + "\" was not stored.");
    for (const std::string& table : tables) {
      TProjectTableWriter& rows = Writer(table);
      rows.Clear();
      rows.Set("BhId", Id(new_id)).Insert_Copy("BhId", Id(BhId));
    }
    NewBhId = new_id;
  });
}

void TdmLoad::UpdateBhComment(std::int32_t bhId, const std::string& comments) {
  TProjectTableWriter& writer = Writer("Location");
  writer.Clear();
  writer.Set("Comments", TDbValue::Text(comments)).Update("BhId", Id(bhId));
}

void TdmLoad::UpdateListValues(const std::string& TableName, const std::string& FieldName,
                               const std::vector<std::string>& List) {
  fProject.UpdateComboList(TableName, FieldName, &List);
}

std::int32_t TdmLoad::InsertLocation(const std::string& BhName, bool Enabled, double Easting, double Northing,
                                     double Elevation, double CElevation, double TotalDepth,
                                     std::int32_t SymbolTypeId, std::int32_t Color) {
  TProjectTableWriter& writer = Writer("Location");
  writer.Clear();
  writer.Set("Name", TDbValue::Text(BhName)).Set("Enabled", TDbValue::Boolean(Enabled));
  writer.Set("Easting", TDbValue::Real(Easting)).Set("Northing", TDbValue::Real(Northing));
  writer.Set("Elevation", TDbValue::Real(Elevation));
  writer.Set("CollarElevation", TDbValue::Real(CElevation != 0 ? CElevation : Elevation));
  writer.Set("TotalDepth", TDbValue::Real(TotalDepth)).Set("SymbolTypeId", Id(SymbolTypeId >= 1 ? SymbolTypeId : 14));
  writer.Set("Color", Id(Color >= 0 ? Color : 0)).Set("NeedXYZCalc", TDbValue::Boolean(true));
  writer.Set("Orientation", TDbValue::Integer(1)).Insert();
  // The row is found again by its name as stored: cut to the size of the
  // column, blanks kept (a trimmed name would miss a row named with them).
  double td = 0, elevation = 0;
  const std::string name = Cut_Utf8(BhName, Borehole_Name_Size);
  return Trim_Text(name).empty() ? -1 : GetBhId(name, td, elevation);
}

double TdmLoad::NewInclination(double Value, int current, int target) {
  return Tdm::NewInclination(Value, current, target);
}

#include "borehole_manager/borehole_operations.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/errors/ov_error.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/errors/ov_error.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "graphics_tables/system_database.h"
#include "platform/db/db_connection.h"
#include "platform/db/db_query.h"
#include "platform/db/sql_tokens.h"

namespace {

constexpr size_t Name_Size = 80;

// Identifiers reach the SQL only in brackets; a name that holds one cannot
// be written that way and is refused.
const std::string& Checked_Name(const std::string& name) {
  if (name.empty() || name.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table or field name \"" + name + "\"");
  return name;
}

bool Has_Column(const std::vector<TDbColumnInfo>& columns, const std::string& name) {
  return std::any_of(columns.begin(), columns.end(),
                     [&](const TDbColumnInfo& column) { return Sql_Same_Name(column.Name, name); });
}

// Runs the work in a transaction of its own level: committed when it
// returns, rolled back when it raises.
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

std::string Lower_Ascii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The text cut to at most size bytes without splitting a UTF-8 character.
std::string Cut_Utf8(const std::string& text, size_t size) {
  if (text.size() <= size) return text;
  size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Copies the rows of a table that belong to one borehole to another, every
// column but the counter key, in one statement.
void Copy_Rows(TDbConnection& connection, const std::string& table, int from, int to) {
  std::string columns;
  for (const TDbColumnInfo& column : connection.Columns(table)) {
    if (column.AutoIncrement || Sql_Same_Name(column.Name, "BhId")) continue;
    columns += ", [" + Checked_Name(column.Name) + "]";
  }
  connection.Execute("INSERT INTO [" + table + "] ([BhId]" + columns + ") SELECT :NewId" + columns + " FROM [" + table +
                         "] WHERE [BhId] = :OldId",
                     {{"NewId", TDbValue::Integer(to)}, {"OldId", TDbValue::Integer(from)}});
}

}  // namespace

std::vector<std::string> Borehole_Data_Tables(TDbConnection& connection) {
  if (!dmDict) throw EOvError("The data dictionary is not open.");
  TClientDataSet& tables = dmDict->cdTable;
  if (!tables.Active()) tables.Open();
  std::vector<std::string> found;
  for (tables.First(); !tables.Eof(); tables.Next()) {
    const std::string table = tables.FieldByName("TableName").AsString();
    if (table.empty() || Sql_Same_Name(table, "Location")) continue;
    dmDict->RefreshTable(dmDict->cdField);
    bool keyed = false;
    for (TClientDataSet& fields = dmDict->cdField; !fields.Eof() && !keyed; fields.Next())
      keyed = Sql_Same_Name(fields.FieldByName("FieldName").AsString(), "BhId");
    if (keyed && connection.TableExists(Checked_Name(table))) found.push_back(table);
  }
  tables.First();
  return found;
}

void Delete_Borehole(TDbConnection& connection, int BhId) {
  std::vector<std::string> tables = Borehole_Data_Tables(connection);
  // The well-pick list is the program's own table, made when first used,
  // and not part of the dictionary.
  if (connection.TableExists("WellPick") &&
      std::none_of(tables.begin(), tables.end(), [](const std::string& t) { return Sql_Same_Name(t, "WellPick"); }))
    tables.push_back("WellPick");
  In_Transaction(connection, [&] {
    for (const std::string& table : tables)
      connection.Execute("DELETE FROM [" + table + "] WHERE [BhId] = :BhId", {{"BhId", TDbValue::Integer(BhId)}});
    connection.Execute("DELETE FROM [Location] WHERE [BhId] = :BhId", {{"BhId", TDbValue::Integer(BhId)}});
  });
}

std::string Unique_Borehole_Name(TDbConnection& connection, const std::string& name) {
  std::set<std::string> used;
  {
    TDbQuery names(connection);
    names.SetCursorType(TDbCursorType::ForwardOnly);
    names.SetSQL("SELECT [Name] FROM [Location]");
    names.Open();
    for (; !names.Eof(); names.Next()) used.insert(Lower_Ascii(names.Fields(0).AsString()));
  }
  for (int number = 1;; ++number) {
    const std::string suffix = number == 1 ? " Copy" : " Copy " + std::to_string(number);
    const std::string candidate = Cut_Utf8(name, Name_Size - suffix.size()) + suffix;
    if (!used.count(Lower_Ascii(candidate))) return candidate;
  }
}

int Duplicate_Borehole(TDbConnection& connection, int BhId) {
  std::string name;
  {
    TDbQuery source(connection);
    source.SetSQL("SELECT [Name] FROM [Location] WHERE [BhId] = :BhId");
    source.ParamByName("BhId").Value = TDbValue::Integer(BhId);
    source.Open();
    if (source.Eof()) throw EOvError("There is no borehole with the id " + std::to_string(BhId) + ".");
    name = source.Fields(0).AsString();
  }
  const std::vector<std::string> tables = Borehole_Data_Tables(connection);
  const std::string new_name = Unique_Borehole_Name(connection, name);
  int new_id = -1;
  In_Transaction(connection, [&] {
    std::string columns, values;
    for (const TDbColumnInfo& column : connection.Columns("Location")) {
      if (column.AutoIncrement || Sql_Same_Name(column.Name, "BhId")) continue;
      const std::string quoted = "[" + Checked_Name(column.Name) + "]";
      columns += (columns.empty() ? "" : ", ") + quoted;
      values += (values.empty() ? "" : ", ") + (Sql_Same_Name(column.Name, "Name") ? ":NewName" : quoted);
    }
    connection.Execute("INSERT INTO [Location] (" + columns + ") SELECT " + values +
                           " FROM [Location] WHERE [BhId] = :OldId",
                       {{"NewName", TDbValue::Text(new_name)}, {"OldId", TDbValue::Integer(BhId)}});
    // The new name is unique, so it finds the row just written.
    TDbQuery key(connection);
    key.SetSQL("SELECT Max([BhId]) FROM [Location] WHERE [Name] = :NewName");
    key.ParamByName("NewName").Value = TDbValue::Text(new_name);
    key.Open();
    if (key.Eof() || key.Fields(0).IsNull()) throw EOvError("The copy of the borehole \"" + name + "\" was not stored.");
    new_id = static_cast<int>(key.Fields(0).AsInteger());
    key.Close();
    for (const std::string& table : tables) Copy_Rows(connection, table, BhId, new_id);
  });
  return new_id;
}

std::vector<int> Disabled_Borehole_Ids(TDbConnection& connection) {
  TDbQuery query(connection);
  query.SetSQL("SELECT [BhId] FROM [Location] WHERE [Enabled] = :Enabled ORDER BY [BhId]");
  query.ParamByName("Enabled").Value = TDbValue::Boolean(false);
  query.Open();
  std::vector<int> ids;
  for (; !query.Eof(); query.Next()) ids.push_back(static_cast<int>(query.Fields(0).AsInteger()));
  return ids;
}

std::string Write_Statistics_File(const std::string& project_folder, const std::vector<std::string>& lines) {
  const std::string file = (std::filesystem::path(project_folder) / "Statistics.txt").string();
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Save_File_Safely(file, text);
  return file;
}

bool Update_Symbol_Status(TDbConnection& connection, const std::string& FieldName, bool UseDefault,
                          TStatusBoreholes Which, const symbol_rec& DefaultSymbol, const std::string& CurrentName,
                          int& Changed) {
  Changed = 0;
  const std::string field = Trim_Text(FieldName);
  if (field.empty()) {
    ShowError("Error", "No Field to base the update on was specified.");
    return false;
  }
  const std::vector<TDbColumnInfo> columns = connection.Columns("Location");
  if (field.find_first_of("[]") != std::string::npos || !Has_Column(columns, field)) {
    Html_Error("The Field '<i>" + field + "</i>' was not found.");
    return false;
  }
  if (!dmSys) throw EOvError("The system database is not open.");
  TDbQuery rows(connection);
  std::string sql = "SELECT [Name], [SymbolTypeId], [Color], [" + field + "] FROM [Location] ";
  if (Which == sbCurrent) sql += "WHERE [Name] = :var1 ";
  if (Which == sbEnabled) sql += "WHERE [Enabled] = :var1 ";
  rows.SetSQL(sql);
  if (Which == sbCurrent) rows.ParamByName("var1").Value = TDbValue::Text(CurrentName);
  if (Which == sbEnabled) rows.ParamByName("var1").Value = TDbValue::Boolean(true);
  try {
    rows.Open();
    for (; !rows.Eof(); rows.Next()) {
      const std::string term = rows.Fields(3).IsNull() ? std::string() : rows.Fields(3).AsString();
      std::string description;
      symbol_rec symbol = dmSys->WellStatusToSymbol(term, description, false);
      if (description.empty()) {
        if (!UseDefault) continue;
        symbol = DefaultSymbol;
      }
      rows.Edit();
      rows.FieldByName("SymbolTypeId").SetAsInteger(symbol.Number);
      rows.FieldByName("Color").SetAsInteger(static_cast<std::int64_t>(symbol.Color));
      rows.Post();
      ++Changed;
    }
  } catch (...) {
    dmSys->qWellStatus().Close();
    throw;
  }
  dmSys->qWellStatus().Close();
  return true;
}

bool Is_Computed_Position_Name(const std::string& FieldName) {
  if (FieldName.empty() || FieldName.size() > 2) return false;
  const char axis = FieldName[0];
  if (std::string("XYZxyz").find(axis) == std::string::npos) return false;
  return FieldName.size() == 1 || FieldName[1] == '1' || FieldName[1] == '2';
}

bool Ensure_Well_Identifier_Fields(TDbConnection& connection) {
  if (!dmDict) throw EOvError("The data dictionary is not open.");
  struct TIdentifier {
    const char *Name, *ShortDesc, *LongDesc;
  };
  const TIdentifier identifiers[] = {
      {"API", "API Number", "American Petroleum Institute (API) well identification number."},
      {"UWI", "UWI", "Unique Well Identifier (UWI)."}};
  const std::vector<TDbColumnInfo> columns = connection.Columns("Location");
  bool missing = false;
  for (const TIdentifier& field : identifiers) {
    if (Has_Column(columns, field.Name)) continue;
    missing = true;
    // False when the dictionary has the field already; the column is then
    // still made below.
    dmDict->AddAField("Location", field.Name, field.ShortDesc, field.LongDesc, "String", true, 80, false);
  }
  if (missing) dmDict->CheckDb(connection, nullptr);
  return missing;
}

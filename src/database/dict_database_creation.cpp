// Building a new project database from the dictionary: the embedded database
// through its catalogue, the server database through a DDL script.

#include <filesystem>

#include "core/db/connection_string.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/safe_save.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/project_questions.h"

namespace fs = std::filesystem;

namespace {

// Null until Set_Save_Script_Prompt installs a dialog. ReportScript tests it before use, so this
// code never calls through an empty pointer.
TSaveScriptPrompt g_save_script_prompt = nullptr;
// The constant exists for the side effect of its initializer, which registers the slot during
// static initialization. The lambda reads the pointer when it is called, so a dialog installed
// later is still noticed.
[[maybe_unused]] const bool save_script_prompt_slot =
    Register_Window_Slot("Save_Script_Prompt", [] { return g_save_script_prompt != nullptr; });

// Pads to at least two digits and cuts nothing: 0 gives "00", 7 gives "07", 12 gives "12" and 100
// gives "100". SQLTableScript numbers its foreign keys with it.
std::string Two_Digits_dict_database_creation(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The statements of a script: fragments between "|", read while at least two
// characters remain, so a trailing blank after the last separator is no
// statement.
std::vector<std::string> Script_Statements(const std::string& script) {
  std::vector<std::string> statements;
  size_t p = 0;
  // The size test comes first because size() - 1 would wrap around on an empty script. For "USE a|
  // " the size is 6: the first pass takes "USE a" and sets p to 5, which is not below 5, so the
  // blank is dropped.
  while (script.size() > 1 && p < script.size() - 1) {
    const size_t separator = script.find('|', p);
    // A last statement without a closing separator still counts, as long as at least two
    // characters are left for it.
    if (separator == std::string::npos) {
      statements.push_back(script.substr(p));
      break;
    }
    statements.push_back(script.substr(p, separator - p));
    p = separator + 1;
  }
  return statements;
}

// Items of a connection string split at ";" as written; the text after the
// last ";" is the last item, possibly empty.
std::vector<std::string> Split_Items(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  // Each search starts just behind the separator found before, so "a;;b" keeps its empty middle
  // item. CreateCatalog can therefore join the items again without changing the ones it keeps.
  for (size_t at = text.find(';'); at != std::string::npos; at = text.find(';', start)) {
    items.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  items.push_back(text.substr(start));
  return items;
}

// An item without "=" is all key: find gives npos, and substr then takes the whole text.
std::string Item_Key(const std::string& item) { return Trim_Text(item.substr(0, item.find('='))); }

// The value starts after the first "=", so further equals signs belong to it. An item without "="
// has an empty value.
std::string Item_Value(const std::string& item) {
  const size_t equals = item.find('=');
  return equals == std::string::npos ? std::string() : Trim_Text(item.substr(equals + 1));
}

// The connection string with its database replaced.
std::string With_Database(const std::string& connection_string, const std::string& database) {
  std::string text;
  for (const auto& [key, value] : Split_Db_Connection_String(connection_string)) {
    // Both spellings of the database key are left out, whatever their position, so that the one
    // appended at the end is the only one. With the database b, "Server=s;Database=a" becomes
    // "Server=s;Database=b".
    if (Sql_Same_Name(key, "Database") || Sql_Same_Name(key, "Initial Catalog")) continue;
    // A value that contains ";" goes back into double quotes, since it would otherwise be read as
    // two items the next time the string is split.
    text += key + "=" + (value.find(';') != std::string::npos ? "\"" + value + "\"" : value) + ";";
  }
  return text + "Database=" + database;
}

// "USE name" or "CREATE DATABASE name": the name; empty for any other statement.
std::string Database_Statement(const std::string& statement, bool& create) {
  std::vector<TSqlToken> tokens;
  // Blanks are dropped so that the token counts below are exact and spaces around a statement do
  // not matter: "USE MASTER " has two tokens, as "USE MASTER" has.
  for (const TSqlToken& token : Tokenize_Sql(statement))
    if (token.Kind != TSqlTokenKind::Space) tokens.push_back(token);
  // Cleared before the tests, so create is true only together with the name of a database to be
  // made.
  create = false;
  // The whole statement must have this form. Anything with further tokens counts as an ordinary
  // statement and is left to the server.
  if (tokens.size() == 2 && Sql_Is_Word(tokens[0], "USE")) return Sql_Token_Name(tokens[1]);
  if (tokens.size() == 3 && Sql_Is_Word(tokens[0], "CREATE") && Sql_Is_Word(tokens[1], "DATABASE")) {
    create = true;
    return Sql_Token_Name(tokens[2]);
  }
  return {};
}

// The dictionary types stored as plain integers. The embedded types, the field types and the
// built-in server type names all ask here, so a type added to this list changes the three
// together. The comparison is case-sensitive.
bool Is_Number_Type(const std::string& name) {
  return name == "Integer" || name == "Color" || name == "Line" || name == "Pattern" || name == "Symbol";
}

// The dictionary types stored as text of limited length, which take their length from the Size of
// the Field row. Memo is not among them, because its callers give it a long text type of its own.
bool Is_String_Type(const std::string& name) { return name == "String" || name == "List" || name == "BitmapFile"; }

}  // namespace

// The pointer is simply replaced. Passing null takes the dialog away again, and ReportScript then
// only reports that it cannot save.
void Set_Save_Script_Prompt(TSaveScriptPrompt prompt) { g_save_script_prompt = prompt; }

// An unknown name gives adEmpty instead of an error. Field_Catalog_Column relies on that value to
// raise an error that names the field.
TAdoDataType TdmDict::ColTypeAdo(const std::string& sType) {
  if (sType == "Boolean") return adBoolean;
  if (sType == "Datetime") return adDate;
  if (sType == "Float") return adDouble;
  if (sType == "Blob") return adLongVarBinary;
  if (Is_Number_Type(sType)) return adInteger;
  if (sType == "Memo") return adLongVarWChar;
  if (Is_String_Type(sType)) return adVarWChar;
  return adEmpty;
}

// The counterpart of ColTypeAdo for dataset fields, with the same names in the same groups. A new
// dictionary type needs an entry in both, or one side reports it as unknown.
TDbFieldType TdmDict::ColTypeFt(const std::string& sType) {
  if (sType == "Boolean") return TDbFieldType::ftBoolean;
  if (sType == "Datetime") return TDbFieldType::ftDateTime;
  if (sType == "Float") return TDbFieldType::ftFloat;
  if (sType == "Blob") return TDbFieldType::ftBlob;
  if (Is_Number_Type(sType)) return TDbFieldType::ftInteger;
  if (sType == "Memo") return TDbFieldType::ftWideMemo;
  if (Is_String_Type(sType)) return TDbFieldType::ftString;
  return TDbFieldType::ftUnknown;
}

// A reference to a table or field the dictionary lacks would give a key to
// whatever row the clones stand on, so it is refused.
void TdmDict::Resolve_Foreign_Key(std::string& related_table, std::string& related_column) {
  const bool found_table = PositionDataSet(cdForeignTable, cdField.FieldByName("ForeignTableId").AsInteger());
  // Must stand between the two moves: the list of foreign fields follows the current foreign
  // table, so it has to be read again after that table has changed and before the field is looked
  // up in it.
  RefreshTable(cdForeignField);
  const bool found_field = PositionDataSet(cdForeignField, cdField.FieldByName("ForeignFieldId").AsInteger());
  if (!found_table || !found_field)
    throw EDbError("The foreign key of the field " + cdTable.FieldByName("TableName").AsString() + "." +
                   cdField.FieldByName("FieldName").AsString() + " refers to a table or field the dictionary lacks");
  // The outputs are written only after both rows were found, so a caller that catches the error
  // still has its old values.
  related_table = cdForeignTable.FieldByName("TableName").AsString();
  related_column = cdForeignField.FieldByName("FieldName").AsString();
}

// ---------------------------------------------------------------- embedded database

bool TdmDict::CreateCatalog(const std::string& ConnectionString, std::unique_ptr<TDbConnection>& Connection) {
  // Checks the provider, asks before replacing an existing file, then creates the database and
  // opens it. On false the caller gets no open connection, and the user has already seen a message
  // or has declined.
  std::vector<std::string> items = Split_Items(ConnectionString);
  std::string provider, file;
  // The keys are compared as SQL names and the values kept as trimmed text. When a key occurs
  // twice, the later item wins.
  for (const std::string& item : items) {
    if (Sql_Same_Name(Item_Key(item), "Provider")) provider = Item_Value(item);
    if (Sql_Same_Name(Item_Key(item), "Data Source")) file = Item_Value(item);
  }
  // The embedded provider stands where the file provider of older projects stood.
  if (provider.find("SQLite") == std::string::npos) {
    Report_Run_Error("Error", "Database must be Access (Jet).");
    return false;
  }
  std::error_code error;
  // The overload with an error code does not throw. A path that cannot be examined is treated like
  // a file that does not exist, and creation goes on.
  if (!file.empty() && fs::exists(file, error)) {
    TMessageRequest question;
    question.kind = TMessageKind::Warning;
    question.title = "Warning";
    question.text = "The database: " + file + " already exists. Delete it?";
    question.yes_no = true;
    question.default_answer = TMessageAnswer::No;
    // Every answer other than Yes ends the creation with the existing file untouched, and No is
    // the default answer.
    if (Project_Question_Answer(question) != TMessageAnswer::Yes) return false;
    fs::remove(file, error);
  }
  std::string joined;
  bool first = true;
  for (const std::string& item : items) {
    // This item is left out of the string given to the database layer. The other items keep their
    // text and order.
    if (Sql_Same_Name(Item_Key(item), "Persist Security Info")) continue;
    joined += (first ? "" : ";") + item;
    first = false;
  }
  try {
    // The file has to be created before a connection can be opened on it, and both steps use the
    // same joined string.
    TDbConnection::Create_Database(joined);
    Connection = std::make_unique<TDbConnection>();
    Connection->Open(joined);
  } catch (const EDbError& e) {
    Zardoz_Error(std::string("Error message: ") + e.what() + "\n" + "Source: " + provider);
    // The object may already exist when Open fails. Dropping it keeps a connection that was never
    // opened from reaching the caller.
    Connection.reset();
    return false;
  }
  return true;
}

void TdmDict::CreateNewJetDatabase(const std::string& ConnectionString) {
  std::unique_ptr<TDbConnection> connection;
  // A refusal or a failure ends here without an exception, so a normal return does not prove that
  // a database was built.
  if (!CreateCatalog(ConnectionString, connection)) return;
  TJetCatalog catalog(*connection);
  // Filled by AddJetColumn while the tables are built and used up by AddJetForeignKeys afterwards.
  // A table may refer to one that comes later in the dictionary, so no key can be made during the
  // loop.
  std::vector<TForeignKeyInfo> foreign_keys;
  DisableAllControls();
  try {
    // Two nested blocks with separate duties: the inner one saves what was built before a failure,
    // and the outer one turns the controls on again on each failing path, including a failure of
    // the final Commit.
    try {
      RefreshTable(cdTable);
      for (cdTable.First(); !cdTable.Eof(); cdTable.Next()) AddJetTable(catalog, foreign_keys);
      AddJetForeignKeys(catalog, foreign_keys);
    } catch (...) {
      // The tables built before the failure stay in the new file.
      try {
        catalog.Commit();
      } catch (const std::exception& e) {
        // A second failure is only logged, so that the rethrow below still delivers the first
        // error, which is the cause.
        Zardoz_Log_Line(std::string("Writing the tables built so far failed: ") + e.what());
      }
      throw;
    }
    catalog.Commit();
  } catch (...) {
    EnableAllControls();
    throw;
  }
  EnableAllControls();
}

void TdmDict::AddJetTable(TJetCatalog& Catalog, std::vector<TForeignKeyInfo>& ForeignKeys) {
  // Works on the current cdTable row. The columns come before the indexes because AddJetIndex
  // looks its columns up in the catalogue table.
  TCatalogTable& table = Catalog.AppendTable(cdTable.FieldByName("TableName").AsString());
  RefreshTable(cdField);
  for (cdField.First(); !cdField.Eof(); cdField.Next()) AddJetColumn(Catalog, table, ForeignKeys);
  // Indexes marked as primary are skipped in the loop below, since AddJetColumn has already made
  // the primary key from the fields' IsPrimaryKey mark.
  RefreshTable(cdIndex);
  for (cdIndex.First(); !cdIndex.Eof(); cdIndex.Next())
    if (!cdIndex.FieldByName("IsPrimary").AsBoolean()) AddJetIndex(Catalog, table);
}

// Reads only the current cdField row and changes nothing in the catalogue, so the caller must have
// placed cdField first.
TCatalogColumn TdmDict::Field_Catalog_Column() {
  TCatalogColumn column;
  column.Name = cdField.FieldByName("FieldName").AsString();
  const std::string type_name = cdField.FieldByName("ColType").AsString();
  column.Type = ColTypeAdo(type_name);
  if (column.Type == adEmpty)
    throw EDbError("Unknown field type requested for the field " + column.Name + " (" + type_name + ")");
  // A size is passed on only for types of variable length. A fixed type keeps the default size of
  // the column record.
  if (!cdField.FieldByName("IsFixed").AsBoolean())
    column.DefinedSize = static_cast<int>(cdField.FieldByName("Size").AsInteger());
  column.Nullable = !cdField.FieldByName("IsRequired").AsBoolean();
  column.Description = cdField.FieldByName("ShortDesc").AsString();
  // An autoincrement column counts 1, 2, 3 and so on. Its DefaultValue is ignored, as the database
  // supplies the value itself.
  if (cdField.FieldByName("IsAutoInc").AsBoolean()) {
    column.AutoIncrement = true;
    column.Increment = 1;
    column.Seed = 1;
  } else {
    const std::string default_value = cdField.FieldByName("DefaultValue").AsString();
    if (!default_value.empty()) column.HasDefault = true, column.Default = default_value;
    // A Boolean column has a default even when the dictionary gives none, and it replaces the text
    // set just above: "-1" for a true text, "0" otherwise. For this reason a required Boolean is
    // never loosened to allow Nulls in AddJetColumn.
    if (column.Type == adBoolean) column.HasDefault = true, column.Default = Text_Is_True(default_value) ? "-1" : "0";
  }
  return column;
}

void TdmDict::AddJetColumn(TJetCatalog& Catalog, TCatalogTable& Table, std::vector<TForeignKeyInfo>& ForeignKeys) {
  TCatalogColumn column = Field_Catalog_Column();
  // The embedded database adds a column that refuses Nulls to a table with
  // rows only when it has a default; such a column is added allowing Nulls
  // and the structure check fills and tightens it.
  if (Table.Exists && !column.Nullable && !column.HasDefault && !column.AutoIncrement) column.Nullable = true;
  Catalog.AppendColumn(Table, column);

  if (cdField.FieldByName("IsPrimaryKey").AsBoolean()) {
    // A table has one primary key, so one that exists is removed before the new one is appended.
    // The break matters as well: the deletion changes the list being walked.
    for (size_t k = 0; k < Table.Keys.size(); ++k)
      if (Table.Keys[k].Type == adKeyPrimary) {
        Catalog.DeleteKey(Table, k);
        break;
      }
    TCatalogColumn key_column;
    key_column.Name = column.Name;
    key_column.Type = column.Type;
    key_column.DefinedSize = column.DefinedSize;
    Catalog.AppendKey(Table, {"PrimaryKey", adKeyPrimary, {}, {key_column}});
  }
  if (cdField.FieldByName("IsForeignKey").AsBoolean()) {
    // The key is only noted here, with the names resolved while cdField still stands on the row.
    // AddJetForeignKeys works from the notes alone and needs no dictionary position.
    TForeignKeyInfo info;
    info.TableName = cdTable.FieldByName("TableName").AsString();
    info.ColumnName = column.Name;
    info.ColumnType = column.Type;
    info.ColumnSize = column.DefinedSize;
    Resolve_Foreign_Key(info.RelatedTable, info.RelatedColumn);
    ForeignKeys.push_back(info);
  }
}

void TdmDict::AddJetIndex(TJetCatalog& Catalog, TCatalogTable& Table) {
  TCatalogIndex index;
  index.Name = cdIndex.FieldByName("IndexName").AsString();
  index.PrimaryKey = false;
  index.Unique = cdIndex.FieldByName("IsUnique").AsBoolean();
  index.IndexNulls = cdIndex.FieldByName("AllowNulls").AsBoolean() ? adIndexNullsAllow : adIndexNullsDisallow;
  RefreshTable(cdIndexField);
  for (cdIndexField.First(); !cdIndexField.Eof(); cdIndexField.Next()) {
    const std::string name = cdIndexField.FieldByName("Field").AsString();
    const TCatalogColumn* column = Table.FindColumn(name);
    if (!column) throw EDbError("The index " + index.Name + " of " + Table.Name + " names the missing field " + name);
    // A copy, because the sort order belongs to this index entry and must not change the table's
    // own column.
    TCatalogColumn entry = *column;
    entry.SortOrder = cdIndexField.FieldByName("IsAscending").AsBoolean() ? adSortAscending : adSortDescending;
    index.Columns.push_back(entry);
  }
  Catalog.AppendIndex(Table, index);
}

void TdmDict::AddJetForeignKeys(TJetCatalog& Catalog, const std::vector<TForeignKeyInfo>& ForeignKeys) {
  for (const TForeignKeyInfo& info : ForeignKeys) {
    TCatalogTable& table = Catalog.Table(info.TableName);
    // Two keys of one table to the same table would share the name; the
    // second and later get a number.
    const std::string base = "fk_" + info.RelatedTable + info.TableName;
    std::string name = base;
    // Tries the plain name first and then counts up until no key of the table has it. Three keys
    // from Log to Bore become "fk_BoreLog", "fk_BoreLog1" and "fk_BoreLog2".
    for (int n = 1;; ++n) {
      bool used = false;
      for (const TCatalogKey& key : table.Keys) used = used || Sql_Same_Name(key.Name, name);
      if (!used) break;
      name = base + std::to_string(n);
    }
    if (name != base)
      Zardoz_Log_Line("The foreign key " + base + " of " + info.TableName + "." + info.ColumnName + " is named " +
                      name + ", since the table has a key of that name already.");
    // The key's column repeats the type and size noted when the column was built and adds the
    // column it refers to.
    TCatalogColumn column;
    column.Name = info.ColumnName;
    column.Type = info.ColumnType;
    column.DefinedSize = info.ColumnSize;
    column.RelatedColumn = info.RelatedColumn;
    Catalog.AppendKey(table, {name, adKeyForeign, info.RelatedTable, {column}});
  }
}

// ---------------------------------------------------------------- server script

void TdmDict::CreateNewSQLDatabase(const std::string& ProjectName, TProviderType PvdrTyp, std::string& Script) {
  // The script builders below dereference PvrSupp, so it must be set before the first of them
  // runs. It is released on both ways out, and after an exception Script holds only the part
  // written so far.
  PvrSupp = std::make_unique<TProviderSupp>();
  PvrSupp->SetProviderType(PvdrTyp);
  Script.clear();
  Script.reserve(5000);
  std::string foreign_keys;
  foreign_keys.reserve(1000);
  DisableAllControls();
  try {
    // For a project P the script opens with USE MASTER, CREATE DATABASE P and USE P. Run_Script
    // carries out these leading statements before its transaction, so they have to stay at the
    // front.
    if (PvrSupp->UseMasterDb) Script += "USE MASTER |CREATE DATABASE " + PvrSupp->QuotedIdentifier(ProjectName) + "|";
    Script += "USE " + PvrSupp->QuotedIdentifier(ProjectName) + "|";
    RefreshTable(cdTable);
    for (cdTable.First(); !cdTable.Eof(); cdTable.Next()) SQLTableScript(Script, foreign_keys);
    // Foreign keys follow after all tables, because a REFERENCES clause needs its target to exist.
    Script += foreign_keys;
  } catch (...) {
    EnableAllControls();
    PvrSupp.reset();
    throw;
  }
  EnableAllControls();
  PvrSupp.reset();
}

void TdmDict::SQLTableScript(std::string& Script, std::string& ForeignKeyScript) {
  const TProviderSupp& supp = *PvrSupp;
  const std::string table = cdTable.FieldByName("TableName").AsString();
  const std::string quoted_table = supp.QuotedIdentifier(table);
  Script += "CREATE TABLE " + quoted_table + " ( ";
  // Numbers the foreign keys within one table: the first two of Log are "Log_FK00" and "Log_FK01".
  int counter = 0;
  std::string primary_key;
  RefreshTable(cdField);
  bool first = true;
  for (cdField.First(); !cdField.Eof(); cdField.Next()) {
    if (!first) Script += ", \r\n";
    first = false;
    const std::string field = supp.QuotedIdentifier(cdField.FieldByName("FieldName").AsString());
    const bool is_key = cdField.FieldByName("IsPrimaryKey").AsBoolean();
    if (is_key) {
      // A primary-key column is an integer whatever its dictionary type.
      Script += "\r\n  " + field + (cdField.FieldByName("IsAutoInc").AsBoolean() ? " INT IDENTITY NOT NULL" : " INT NOT NULL");
      primary_key = "CONSTRAINT " + supp.QuotedIdentifier(table + "_PK") + " PRIMARY KEY ( " + field + " )";
    } else {
      Script += "  " + SQLColumnDef(false);
    }
    // Tested apart from the primary-key branch, so a column can be both the key of its table and a
    // reference to another one.
    if (cdField.FieldByName("IsForeignKey").AsBoolean()) {
      std::string related_table, related_column;
      Resolve_Foreign_Key(related_table, related_column);
      const std::string name = table + "_FK" + Two_Digits_dict_database_creation(counter);
      ForeignKeyScript += "ALTER TABLE " + quoted_table + " ADD CONSTRAINT " + supp.QuotedIdentifier(name) +
                          " FOREIGN KEY( " + field + " ) REFERENCES " + supp.QuotedIdentifier(related_table) + " ( " +
                          supp.QuotedIdentifier(related_column) + " ) |";
      ++counter;
    }
  }
  // The constraint follows the last column as one more item of the list. A table without a key
  // field gets none.
  if (!primary_key.empty()) Script += ",\r\n  " + primary_key;
  // The blank after the separator becomes the first character of the next statement, or is dropped
  // by Script_Statements at the end of the script.
  Script += ")| ";
  SQLIndexesScript(Script);
}

std::string TdmDict::SQLColumnType() {
  const TProviderSupp& supp = *PvrSupp;
  const std::string field = cdField.FieldByName("FieldName").AsString();
  const std::string quoted = supp.QuotedIdentifier(field);
  const std::string type_name = cdField.FieldByName("ColType").AsString();
  const std::string size = std::to_string(cdField.FieldByName("Size").AsInteger());
  // FieldTypeName names the column of cdFieldType that holds this provider's type names. When it
  // is empty, the built-in names further down are used and cdFieldType is not consulted.
  if (!supp.FieldTypeName.empty()) {
    if (!cdFieldType.Locate("Name", {TDbValue::Text(type_name)}, {true, false}))
      throw EDbError("Unknown field type requested for the field " + field + " (" + type_name + ")");
    const std::string type = Upper_Case(cdFieldType.FieldByName(supp.FieldTypeName).AsString());
    // A type of fixed length is written without a size. Otherwise the Size of the field follows,
    // so "nvarchar" with Size 50 gives NVARCHAR(50).
    if (cdFieldType.FieldByName("IsFixedLength").AsBoolean()) return quoted + " " + type;
    return quoted + " " + type + "(" + size + ")";
  }
  if (type_name == "Boolean") return quoted + " BIT";
  if (type_name == "Datetime") return quoted + " DATETIME";
  if (type_name == "Float") return quoted + " FLOAT";
  if (type_name == "Blob") return quoted + " BLOB";
  if (Is_Number_Type(type_name)) return quoted + " INT";
  if (type_name == "Memo") return quoted + " NTEXT";
  if (Is_String_Type(type_name)) return quoted + " NVARCHAR(" + size + ")";
  throw EDbError("Unknown field type requested for the field " + field + " (" + type_name + ")");
}

std::string TdmDict::SQLColumnDef(bool ForceNull) {
  std::string text = SQLColumnType();
  const std::string type_name = cdField.FieldByName("ColType").AsString();
  const std::string default_value = cdField.FieldByName("DefaultValue").AsString();
  // A Boolean column is written as NOT NULL with a default even when ForceNull is set or the field
  // is not required, so it has a value in every row.
  if (type_name == "Boolean") return text + " NOT NULL DEFAULT (" + PvrSupp->SQLBoolValue(Text_Is_True(default_value)) + ")";
  // ForceNull overrides IsRequired and lets a caller define a required column that accepts Nulls
  // for the time being.
  text += (!cdField.FieldByName("IsRequired").AsBoolean() || ForceNull) ? " NULL" : " NOT NULL";
  // A String default is written as quoted SQL text. A Float default of 1.5 goes in as it stands,
  // giving DEFAULT (1.5).
  if (!default_value.empty())
    text += " DEFAULT (" + (type_name == "String" ? Sql_Quote_Text(default_value) : default_value) + ")";
  return text;
}

void TdmDict::SQLIndexScript(std::string& Script) {
  const TProviderSupp& supp = *PvrSupp;
  Script += "CREATE";
  if (cdIndex.FieldByName("IsUnique").AsBoolean()) Script += " UNIQUE";
  Script += " INDEX " + supp.QuotedIdentifier(cdIndex.FieldByName("IndexName").AsString()) + " ON " +
            supp.QuotedIdentifier(cdTable.FieldByName("TableName").AsString()) + " (";
  // The fields of the index are read again for the current cdIndex row. Their order in
  // cdIndexField becomes the column order of the index.
  RefreshTable(cdIndexField);
  bool first = true;
  for (cdIndexField.First(); !cdIndexField.Eof(); cdIndexField.Next()) {
    if (!first) Script += ",";
    first = false;
    Script += supp.QuotedIdentifier(cdIndexField.FieldByName("Field").AsString()) +
              (cdIndexField.FieldByName("IsAscending").AsBoolean() ? "  ASC" : "  DESC");
  }
  Script += ")| ";
}

void TdmDict::SQLIndexesScript(std::string& Script) {
  // Primary indexes are passed over, since the constraint inside CREATE TABLE already covers them.
  RefreshTable(cdIndex);
  for (cdIndex.First(); !cdIndex.Eof(); cdIndex.Next())
    if (!cdIndex.FieldByName("IsPrimary").AsBoolean()) SQLIndexScript(Script);
}

// ---------------------------------------------------------------- running and reporting

bool TdmDict::ExecuteDDLScript(const std::string& ConnStr, const std::string& Script, bool LoginPrompt) {
  // The server takes passwords from ~/.pgpass or PGPASSWORD; there is no
  // login dialog to show.
  (void)LoginPrompt;
  // Still closed here: Run_Script opens it, either on the database the script chooses or with
  // ConnStr as given. It ends with this call.
  TDbConnection connection;
  return Run_Script(connection, ConnStr, Script);
}

bool TdmDict::ExecuteDDLScript(TDbConnection& Conn, const std::string& Script) {
  if (!Conn.Connected()) throw EDbError("The connection for the script is not open");
  // A USE statement at the head of the script opens the caller's own connection on that database,
  // and it stays there after the call.
  return Run_Script(Conn, Conn.ConnectionString(), Script);
}

bool TdmDict::Run_Script(TDbConnection& Conn, const std::string& ConnStr, const std::string& Script) {
  const std::vector<std::string> statements = Script_Statements(Script);
  // Shows the message with the statement that failed and gives false, so that each failing path
  // can report and return in one line.
  auto failed = [](const std::string& message, const std::string& statement) {
    Zardoz_Error("Command failed: " + message + "\n" + statement);
    return false;
  };
  // Shared by both loops: the second one goes on at the statement where the first one stopped.
  size_t i = 0;
  // Databases are made and chosen before the transaction: the server makes
  // no database inside one, and a connection reaches one database only.
  for (; i < statements.size(); ++i) {
    bool create = false;
    const std::string database = Database_Statement(statements[i], create);
    // The first ordinary statement ends the opening part. In USE MASTER, CREATE DATABASE P, USE P,
    // CREATE TABLE the loop handles the first three and stops with i at 3.
    if (database.empty()) break;
    Zardoz_Log_Line(statements[i]);
    try {
      // Creating uses a connection string of its own and leaves Conn alone. USE master opens
      // nothing, as it only prepares for the CREATE DATABASE that follows. Any other USE opens
      // Conn on the named database.
      if (create)
        TDbConnection::Create_Database(With_Database(ConnStr, database));
      else if (!Sql_Same_Name(database, "master"))
        Conn.Open(With_Database(ConnStr, database));
    } catch (const EOvError& e) {
      return failed(e.what(), statements[i]);
    }
    Zardoz_Log_Line("0 records affected.");
  }
  // Reached with a closed connection when the script chose no database other than master. This
  // call stands outside the try blocks, so an exception from it goes to the caller instead of
  // becoming false.
  if (!Conn.Connected()) Conn.Open(ConnStr);
  Conn.BeginTrans();
  for (; i < statements.size(); ++i) {
    Zardoz_Log_Line(statements[i]);
    try {
      bool create = false;
      // Inside the transaction the database can no longer change, so a late USE or CREATE DATABASE
      // is turned into an error before it is sent to the server.
      if (!Database_Statement(statements[i], create).empty())
        throw EDbError("a database cannot be made or chosen after the script's other statements");
      const std::int64_t count = Conn.Execute(statements[i]);
      Zardoz_Log_Line(std::to_string(count) + " records affected.");
    } catch (const EOvError& e) {
      // Takes back the statements of this loop only. A database made by the first loop stays, as
      // that happened before the transaction began.
      Conn.RollbackTrans();
      return failed(e.what(), statements[i]);
    }
  }
  Conn.CommitTrans();
  return true;
}

std::vector<std::string> TdmDict::Script_Lines(const std::string& Script) {
  std::vector<std::string> lines;
  for (const std::string& statement : Script_Statements(Script)) {
    // Trimming removes the blank that the table and index builders leave after each separator.
    // "USE P|CREATE TABLE t ( a INT)| " gives four lines: each of the two statements, followed by
    // GO.
    lines.push_back(Trim_Text(statement));
    lines.push_back("GO");
  }
  return lines;
}

void TdmDict::ReportScript(const std::string& Script) {
  // Without a dialog nothing is written. A batch run reports this as an error, while an
  // interactive session only shows a notice.
  if (!g_save_script_prompt) {
    if (Zardoz_Get_Batch_Mode())
      Zardoz_Error("The SQL script was not saved: a script run cannot ask where to save it.");
    else
      Report_Run_Information("The SQL script cannot be saved: the save dialog is not available yet.");
    return;
  }
  TSaveScriptDialog dialog;
  dialog.Title = "Save SQL Script As";
  dialog.InitialFolder = CurrentPath();
  dialog.DefaultExtension = "sql";
  dialog.Filter = "SQL Script Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All files (*.*)|*.*";
  dialog.OverwritePrompt = true;
  std::string file_name;
  // Cancelling leaves before the text is built, so no file is touched. Otherwise file_name now
  // holds the chosen path.
  if (!g_save_script_prompt(dialog, file_name)) return;
  std::string text;
  for (const std::string& line : Script_Lines(Script)) text += line + "\n";
  Save_File_Safely(file_name, text);
}

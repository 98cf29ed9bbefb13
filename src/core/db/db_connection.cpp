#include "core/db/db_connection.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/db/connection_string.h"
#include "core/db/db_backend.h"
#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "core/db/sql_statements.h"
#include "core/db/sql_tokens.h"
#include "core/db/table_rebuild.h"

// Catalogue answers kept between statements; any schema change clears them.
struct TDbConnection::TCache {
  // lower-case column name -> Boolean, by lower-case table name
  std::map<std::string, std::map<std::string, bool>> columns;
  std::map<std::string, std::vector<std::string>> primary_keys;
  // the column the server numbers itself (empty: none), by lower-case table name
  std::map<std::string, std::string> numbered_columns;
  // Translations by statement text: an import runs the same few shapes of
  // statement thousands of times, and the translation depends only on the
  // text and the schema. Kept to a bound, as a program may build many texts.
  std::unordered_map<std::string, TSqlTranslation> translations;
};

namespace {

constexpr std::size_t Translations_Kept = 512;

}  // namespace

TDbConnection::TDbConnection() : m_cache(std::make_unique<TCache>()) {}

TDbConnection::~TDbConnection() { Close(); }

void TDbConnection::Close_Queries() {
  // Each query leaves the set as it closes.
  while (!m_open_queries.empty()) (*m_open_queries.begin())->Close();
}

void TDbConnection::Open(const std::string& connection_string, const std::string& password) {
  Close();
  const TDbConnectionSettings settings = Parse_Db_Connection_String(connection_string);
  if (settings.Provider == TDbProvider::SQLite)
    m_backend = Open_SQLite_Backend(settings, false);
  else
    m_backend = Open_PostgreSQL_Backend(settings, password);
  m_backend->Set_Notice_Handler([this](const std::string& message) {
    if (OnInfoMessage) OnInfoMessage(message);
  });
  m_translator = std::make_unique<TSqlTranslator>(
      settings.Provider,
      [this](const std::string& table, const std::string& column) { return Column_Kind(table, column); });
  m_connection_string = Db_Connection_String_Without_Password(connection_string);
  m_closed_reason.clear();
  m_transaction_level = 0;
  Schema_Changed();
}

void TDbConnection::Close() {
  Close_Queries();
  // Prepared statements belong to the backend that goes now.
  for (TDbCommand* command : std::set<TDbCommand*>(m_commands)) command->Release();
  m_commands.clear();
  m_backend.reset();
  m_translator.reset();
  m_connection_string.clear();
  m_transaction_level = 0;
  Schema_Changed();
}

bool TDbConnection::Connected() const { return m_backend != nullptr; }

TDbProvider TDbConnection::Provider() const { return Backend().Provider(); }

bool TDbConnection::Transaction_Ended_By_Database() const {
  return m_transaction_level > 0 && m_backend && !m_backend->In_Transaction();
}

TDbBackend& TDbConnection::Backend() const {
  if (!m_backend) throw EDbError(m_closed_reason.empty() ? "The database connection is closed" : m_closed_reason);
  return *m_backend;
}

void TDbConnection::Create_Database(const std::string& connection_string, const std::string& password) {
  const TDbConnectionSettings settings = Parse_Db_Connection_String(connection_string);
  if (settings.Provider == TDbProvider::SQLite) {
    Open_SQLite_Backend(settings, true);
    return;
  }
  if (settings.Database.empty()) throw EDbError("The connection string names no database");
  auto server = Open_PostgreSQL_Backend(settings, password, "postgres");
  server->Execute("CREATE DATABASE " + TSqlTranslator(TDbProvider::PostgreSQL).Quote_Name(settings.Database), {});
}

void TDbConnection::Drop_Database(const std::string& connection_string, const std::string& password) {
  const TDbConnectionSettings settings = Parse_Db_Connection_String(connection_string);
  if (settings.Provider == TDbProvider::SQLite) {
    if (std::remove(settings.File.c_str()) != 0) throw EDbError("Could not delete the database file " + settings.File);
    return;
  }
  auto server = Open_PostgreSQL_Backend(settings, password, "postgres");
  server->Execute("DROP DATABASE IF EXISTS " + TSqlTranslator(TDbProvider::PostgreSQL).Quote_Name(settings.Database) +
                      " WITH (FORCE)",
                  {});
}

TSqlTranslation TDbConnection::Translate(const std::string& sql) {
  Backend();
  auto& kept = m_cache->translations;
  if (const auto found = kept.find(sql); found != kept.end()) return found->second;
  TSqlTranslation translation = m_translator->Translate(sql);
  if (translation.ChangesSchema || translation.TableChange != TSqlTableChange::None) return translation;
  if (kept.size() >= Translations_Kept) kept.clear();
  kept.emplace(sql, translation);
  return translation;
}

std::string TDbConnection::Quote_Name(const std::string& name) const {
  Backend();
  return m_translator->Quote_Name(name);
}

std::vector<TDbValue> TDbConnection::Bound_Values(const TSqlTranslation& translation,
                                                  const TDbParams& parameters) const {
  std::vector<TDbValue> values;
  values.reserve(translation.Parameters.size());
  for (const std::string& name : translation.Parameters) {
    const TDbParam* found = nullptr;
    for (const TDbParam& parameter : parameters)
      if (Sql_Same_Name(parameter.Name, name)) found = &parameter;
    if (!found) throw EDbError("No value given for the parameter " + name);
    values.push_back(found->Value);
  }
  return values;
}

std::int64_t TDbConnection::Execute(const std::string& sql, const TDbParams& parameters) {
  return Execute_Translated(Translate(sql), parameters);
}

std::int64_t TDbConnection::Execute_Translated(const TSqlTranslation& translation, const TDbParams& parameters) {
  TDbBackend& backend = Backend();
  if (translation.TableChange != TSqlTableChange::None) {
    TTableRebuild rebuild(*this, translation.ChangeTable);
    if (translation.TableChange == TSqlTableChange::AlterColumn)
      rebuild.Replace_Column(translation.ChangeColumn, translation.ChangeDefinition,
                             translation.ChangeKeepsConstraints);
    else
      rebuild.Add_Constraint(translation.ChangeDefinition);
    rebuild.Run();
    return 0;
  }
  if (translation.UsesNoCaseCollation) backend.Prepare_Text_Collation();
  std::int64_t count = 0;
  try {
    count = backend.Execute(translation.Text, Bound_Values(translation, parameters));
  } catch (...) {
    if (translation.ChangesSchema) Schema_Changed();
    throw;
  }
  if (translation.ChangesSchema) Schema_Changed();
  if (!translation.InsertTable.empty() && count > 0)
    Keep_Numbering_Ahead(translation.InsertTable, translation.InsertColumns);
  return count;
}

void TDbConnection::Keep_Numbering_Ahead(const std::string& table, const std::vector<std::string>& columns) {
  TDbBackend& backend = Backend();
  if (backend.Provider() != TDbProvider::PostgreSQL) return;
  const std::string key = Sql_Lower(table);
  auto found = m_cache->numbered_columns.find(key);
  if (found == m_cache->numbered_columns.end()) {
    std::string numbered;
    for (const TDbColumnInfo& info : Columns(table))
      if (info.AutoIncrement) numbered = info.Name;
    found = m_cache->numbered_columns.emplace(key, numbered).first;
  }
  const std::string& column = found->second;
  if (column.empty()) return;
  if (!columns.empty() && std::none_of(columns.begin(), columns.end(),
                                       [&](const std::string& name) { return Sql_Same_Name(name, column); }))
    return;
  // Never moved back: numbers handed out before stay used.
  std::vector<TDbValue> row;
  backend
      .Query(
          "SELECT setval(q.s, GREATEST(q.m, pg_catalog.pg_sequence_last_value(q.s))) FROM (SELECT "
          "pg_catalog.pg_get_serial_sequence($1, $2)::regclass AS s, (SELECT max(" +
              Quote_Name(column) + ") FROM " + Quote_Name(table) +
              ") AS m) q WHERE q.s IS NOT NULL AND q.m IS NOT NULL",
          {TDbValue::Text(Quote_Name(table)), TDbValue::Text(column)}, false)
      ->Fetch(row);
}

int TDbConnection::BeginTrans() {
  TDbBackend& backend = Backend();
  if (m_transaction_level == 0)
    backend.Execute(backend.Begin_Transaction_Sql(), {});
  else
    backend.Execute("SAVEPOINT ov_level_" + std::to_string(m_transaction_level + 1), {});
  return ++m_transaction_level;
}

void TDbConnection::CommitTrans() {
  TDbBackend& backend = Backend();
  if (m_transaction_level == 0) throw EDbError("No transaction is active");
  // What the database rolled back itself cannot be committed: the caller
  // hears it, rather than a missing savepoint or a commit of nothing.
  if (!backend.In_Transaction())
    throw EDbError("The database ended the transaction after an earlier failure; nothing of it was written");
  if (m_transaction_level == 1)
    backend.Execute("COMMIT", {});
  else
    backend.Execute("RELEASE SAVEPOINT ov_level_" + std::to_string(m_transaction_level), {});
  --m_transaction_level;
}

void TDbConnection::RollbackTrans() {
  TDbBackend& backend = Backend();
  if (m_transaction_level == 0) throw EDbError("No transaction is active");
  const int level = m_transaction_level--;
  // The schema may have changed inside the transaction.
  Schema_Changed();
  if (level == 1) {
    // The embedded database ends a transaction itself after some errors.
    if (backend.In_Transaction()) backend.Execute("ROLLBACK", {});
  } else if (backend.In_Transaction()) {
    // A savepoint of a transaction that the database ended itself is gone
    // with it: there is nothing left to roll back to.
    const std::string savepoint = "ov_level_" + std::to_string(level);
    backend.Execute("ROLLBACK TO SAVEPOINT " + savepoint + "; RELEASE SAVEPOINT " + savepoint, {});
  }
}

std::vector<std::string> TDbConnection::TableNames() { return Backend().Table_Names(); }

bool TDbConnection::TableExists(const std::string& table) { return !StoredTableName(table).empty(); }

std::string TDbConnection::StoredTableName(const std::string& table) {
  for (const std::string& name : TableNames())
    if (Sql_Same_Name(name, table)) return name;
  return {};
}

std::vector<TDbColumnInfo> TDbConnection::Columns(const std::string& table) { return Backend().Columns(table); }

std::vector<TDbIndexInfo> TDbConnection::Indexes(const std::string& table) { return Backend().Indexes(table); }

std::vector<TDbForeignKeyInfo> TDbConnection::ForeignKeys(const std::string& table) {
  return Backend().Foreign_Keys(table);
}

std::vector<std::string> TDbConnection::PrimaryKey(const std::string& table) {
  const std::string key = Sql_Lower(table);
  auto found = m_cache->primary_keys.find(key);
  if (found != m_cache->primary_keys.end()) return found->second;
  std::vector<std::string> columns;
  for (const TDbIndexInfo& index : Indexes(table))
    if (index.Primary)
      for (const TDbIndexField& field : index.Fields) columns.push_back(field.Name);
  m_cache->primary_keys[key] = columns;
  return columns;
}

TSqlColumnKind TDbConnection::Column_Kind(const std::string& table, const std::string& column) {
  const std::string key = Sql_Lower(table);
  auto found = m_cache->columns.find(key);
  if (found == m_cache->columns.end()) {
    std::map<std::string, bool> names;
    for (const TDbColumnInfo& info : Columns(table))
      names[Sql_Lower(info.Name)] = info.FieldType == TDbFieldType::ftBoolean;
    found = m_cache->columns.emplace(key, std::move(names)).first;
  }
  auto named = found->second.find(Sql_Lower(column));
  if (named == found->second.end()) return TSqlColumnKind::Absent;
  return named->second ? TSqlColumnKind::Boolean : TSqlColumnKind::Other;
}

void TDbConnection::Schema_Changed() {
  m_cache->columns.clear();
  m_cache->primary_keys.clear();
  m_cache->numbered_columns.clear();
  m_cache->translations.clear();
}

bool TDbConnection::Connection_Lost() const { return m_backend && m_backend->Connection_Lost(); }

std::int64_t TDbConnection::Execute_Block(const std::string& sql) {
  std::vector<std::string> statements = Split_Sql_Statements(sql);
  // The block is the transaction: BEGIN and COMMIT written around it say so
  // already.
  if (!statements.empty() && Sql_Transaction_Control(statements.front()) == TSqlTransactionControl::Begin)
    statements.erase(statements.begin());
  if (!statements.empty() && Sql_Transaction_Control(statements.back()) == TSqlTransactionControl::Commit)
    statements.pop_back();
  const std::size_t count = statements.size();
  auto place = [count](std::size_t index) {
    return "statement " + std::to_string(index + 1) + " of " + std::to_string(count);
  };
  for (std::size_t i = 0; i < count; ++i)
    if (Sql_Transaction_Control(statements[i]) != TSqlTransactionControl::None)
      throw EDbError("The block is one transaction; " + place(i) + " (" + statements[i] +
                     ") would begin or end one inside it. Nothing of the block was run.");
  if (count == 0) return 0;
  if (count == 1) return Execute(statements.front());

  const int level = BeginTrans();
  std::int64_t changed = 0;
  std::size_t i = 0;
  try {
    for (; i < count; ++i) changed += Execute(statements[i]);
    CommitTrans();
  } catch (const std::exception& failure) {
    const bool lost = dynamic_cast<const EDbConnectionLost*>(&failure) || Connection_Lost();
    if (lost) {
      // The server ends the transaction of a session it drops.
      m_transaction_level = std::min(m_transaction_level, level - 1);
    } else if (m_transaction_level >= level) {
      try {
        RollbackTrans();
      } catch (const std::exception&) {
        // The failure below is what the caller needs to hear.
      }
    }
    const std::string message = (i < count ? place(i) + " failed" : std::string("the block's COMMIT failed")) +
                                "; none of the block's changes were kept: " + failure.what();
    if (lost) throw EDbConnectionLost(message);
    throw EDbError(message);
  }
  return changed;
}

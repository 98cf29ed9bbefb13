// The embedded provider over the sqlite3 library.

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <map>

#include "core/db/db_backend.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"

namespace {

// How long a statement waits for another program's lock before it fails.
constexpr int Busy_Timeout_Ms = 5000;

class TStatement {
 public:
  TStatement(sqlite3* db, const char* sql, const char** tail) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, tail) != SQLITE_OK) throw EDbError(sqlite3_errmsg(db));
  }
  ~TStatement() { sqlite3_finalize(m_stmt); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  sqlite3_stmt* get() const { return m_stmt; }

  // Markers are "?N": parameter N of the list.
  void Bind(const std::vector<TDbValue>& parameters) {
    // The library finds a marker's name by a walk over all of them, so the
    // list positions are worked out once per statement, not on every run.
    if (!m_indexed) {
      const int count = sqlite3_bind_parameter_count(m_stmt);
      m_list_index.resize(static_cast<size_t>(count));
      for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(m_stmt, i);
        size_t index = static_cast<size_t>(i);
        if (name && name[0] == '?' && name[1]) {
          std::from_chars(name + 1, name + std::char_traits<char>::length(name), index);
        }
        m_list_index[static_cast<size_t>(i - 1)] = index;
      }
      m_indexed = true;
    }
    for (size_t i = 0; i < m_list_index.size(); ++i) {
      const size_t index = m_list_index[i];
      if (index == 0 || index > parameters.size()) throw EDbError("A parameter of the statement has no value");
      Bind_Value(static_cast<int>(i + 1), parameters[index - 1]);
    }
  }

  // SQLITE_ROW or SQLITE_DONE; raises on an error. The connection's busy
  // timeout lets every statement wait for another program's lock; the
  // library refuses at once only where waiting could deadlock, which
  // write transactions avoid by taking the write lock at their start.
  int Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw EDbError(sqlite3_errmsg(m_db));
    return rc;
  }

 private:
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
  std::vector<size_t> m_list_index;  // list position (from 1) of each marker
  bool m_indexed = false;

  void Bind_Value(int i, const TDbValue& value) {
    int rc = SQLITE_OK;
    switch (value.Kind()) {
      case TDbValueKind::Null:
        rc = sqlite3_bind_null(m_stmt, i);
        break;
      case TDbValueKind::Integer:
      case TDbValueKind::Boolean:
        rc = sqlite3_bind_int64(m_stmt, i, value.AsInteger());
        break;
      case TDbValueKind::Real:
        rc = sqlite3_bind_double(m_stmt, i, value.AsFloat());
        break;
      case TDbValueKind::DateTime: {
        const std::string text = Day_Number_To_Db_Text(value.AsDateTime());
        rc = sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case TDbValueKind::Text:
        rc = sqlite3_bind_text(m_stmt, i, value.AsBlob().data(), static_cast<int>(value.AsBlob().size()),
                               SQLITE_TRANSIENT);
        break;
      case TDbValueKind::Blob:
        rc = sqlite3_bind_blob(m_stmt, i, value.AsBlob().data(), static_cast<int>(value.AsBlob().size()),
                               SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK) throw EDbError(sqlite3_errmsg(m_db));
  }
};

TDbValue Column_Value(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return TDbValue::Integer(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return TDbValue::Real(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return TDbValue::Text(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
      return TDbValue::Blob(std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
    }
    default:
      return TDbValue::Null();
  }
}

TDbFieldType Storage_Type(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return TDbFieldType::ftInteger;
    case SQLITE_FLOAT:
      return TDbFieldType::ftFloat;
    case SQLITE_TEXT:
      return TDbFieldType::ftWideMemo;
    case SQLITE_BLOB:
      return TDbFieldType::ftBlob;
    default:
      return TDbFieldType::ftUnknown;
  }
}

class TSQLiteCursor : public TDbCursor {
 public:
  TSQLiteCursor(sqlite3* db, const std::string& sql, const std::vector<TDbValue>& parameters)
      : m_statement(db, sql.c_str(), nullptr) {
    m_statement.Bind(parameters);
    sqlite3_stmt* stmt = m_statement.get();
    const int count = sqlite3_column_count(stmt);
    m_has_row = m_statement.Step() == SQLITE_ROW;
    for (int i = 0; i < count; ++i) {
      TDbColumnDescription column;
      column.Name = sqlite3_column_name(stmt, i);
      const char* declared = sqlite3_column_decltype(stmt, i);
      column.Type = Db_Field_Type_Of_Declared(declared ? declared : "", column.Size);
      // An expression has no declared type: the first value tells.
      if (!declared && m_has_row) column.Type = Storage_Type(stmt, i);
      m_columns.push_back(column);
    }
  }

  bool Fetch(std::vector<TDbValue>& row) override {
    if (!m_first) m_has_row = m_has_row && m_statement.Step() == SQLITE_ROW;
    m_first = false;
    if (!m_has_row) return false;
    sqlite3_stmt* stmt = m_statement.get();
    row.resize(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) row[i] = Column_Value(stmt, static_cast<int>(i));
    return true;
  }

 private:
  TStatement m_statement;
  bool m_has_row = false;
  bool m_first = true;
};

bool Changes_Rows(const std::string& sql) {
  const std::string first = Sql_Lower(sql.substr(0, 16));
  const size_t start = first.find_first_not_of(" \t\r\n(");
  return start != std::string::npos &&
         (first.compare(start, 6, "insert") == 0 || first.compare(start, 6, "update") == 0 ||
          first.compare(start, 6, "delete") == 0 || first.compare(start, 7, "replace") == 0 ||
          first.compare(start, 4, "with") == 0);
}

// One compiled statement, reset and bound anew for every run. A finished
// query is reset at once, so that it holds no read lock between runs.
class TSQLitePrepared : public TDbStatement {
 public:
  TSQLitePrepared(sqlite3* db, const std::string& sql) : m_db(db), m_statement(db, sql.c_str(), &m_tail) {
    if (!m_statement.get()) throw EDbError("The statement to prepare is empty");
    const std::string rest = m_tail ? std::string(m_tail) : std::string();
    if (rest.find_first_not_of(" \t\r\n;") != std::string::npos)
      throw EDbError("A prepared statement holds one statement only");
    m_changes_rows = Changes_Rows(sqlite3_sql(m_statement.get()));
  }

  std::int64_t Execute(const std::vector<TDbValue>& parameters) override {
    Start(parameters);
    try {
      while (m_statement.Step() == SQLITE_ROW) {
      }
    } catch (...) {
      sqlite3_reset(m_statement.get());
      throw;
    }
    sqlite3_reset(m_statement.get());
    return m_changes_rows ? sqlite3_changes64(m_db) : 0;
  }

  void Open(const std::vector<TDbValue>& parameters) override {
    Start(parameters);
    m_open = true;
  }

  bool Fetch(std::vector<TDbValue>& row) override {
    if (!m_open) return false;
    int rc = SQLITE_DONE;
    try {
      rc = m_statement.Step();
    } catch (...) {
      Finish();
      throw;
    }
    if (rc != SQLITE_ROW) {
      Finish();
      return false;
    }
    sqlite3_stmt* stmt = m_statement.get();
    const int count = sqlite3_column_count(stmt);
    row.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) row[static_cast<size_t>(i)] = Column_Value(stmt, i);
    return true;
  }

 private:
  sqlite3* m_db;
  const char* m_tail = nullptr;
  TStatement m_statement;
  bool m_changes_rows = false;
  bool m_open = false;

  void Start(const std::vector<TDbValue>& parameters) {
    Finish();
    sqlite3_clear_bindings(m_statement.get());
    m_statement.Bind(parameters);
  }
  void Finish() {
    sqlite3_reset(m_statement.get());
    m_open = false;
  }
};

// SQLite counts every allocation it makes under a lock of its own, for
// figures the program never asks for. It can be told only before its first
// use; told later (another part of the process started it), it keeps
// counting, which changes nothing else.
void Stop_Counting_Allocations() {
  static const bool done = [] {
    (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)done;
}

class TSQLiteBackend : public TDbBackend {
 public:
  TSQLiteBackend(const std::string& file, bool create, bool read_only = false, bool synchronous = true) {
    Stop_Counting_Allocations();
    // A connection is used only by the thread that opened it: commands,
    // windows and scripts work with the project on the main thread, and the
    // worker threads compute without it. SQLite's lock around every call on
    // the connection (a few per row written) guards nothing then.
    const int flags = (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0)) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
      const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
      sqlite3_close(m_db);
      throw EDbError(message + ": " + file);
    }
    sqlite3_extended_result_codes(m_db, 0);
    // Another program working on the file makes us wait a while rather
    // than fail at once; keys between tables are enforced as Access does.
    sqlite3_busy_timeout(m_db, Busy_Timeout_Ms);
    // Names reach SQLite double-quoted. Left to its old leniency, a name
    // that is no column reads as text of that name, and a missing field
    // would fill every row with its own name instead of failing. Stored
    // table definitions are read as before.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    Execute("PRAGMA foreign_keys = ON", {});
    // A file being built is worth nothing until its builder flushes it and
    // renames it into place, so a commit need not wait for the disk (a
    // dozen flushes for a new project's tables) and a rollback record in
    // memory serves as well as a journal file beside it. Neither setting is
    // stored in the file.
    if (!synchronous) {
      Execute("PRAGMA synchronous = OFF", {});
      Execute("PRAGMA journal_mode = MEMORY", {});
    } else if (!read_only) {
      // A commit must outlive a power loss that follows it. With a rollback
      // journal, FULL flushes the journal and the file but not the folder
      // after the journal is deleted, so the last commit can come back
      // undone; EXTRA flushes that too. A write-ahead log is durable at FULL.
      auto mode = Query("PRAGMA journal_mode", {}, false);
      std::vector<TDbValue> row;
      const bool wal = mode->Fetch(row) && Sql_Lower(row[0].AsString()) == "wal";
      mode.reset();
      Execute(wal ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = EXTRA", {});
    }
    m_read_only = read_only;
    // A file that is not a database fails here rather than at the first query.
    Execute("SELECT count(*) FROM sqlite_schema", {});
  }
  ~TSQLiteBackend() override { sqlite3_close_v2(m_db); }

  TDbProvider Provider() const override { return TDbProvider::SQLite; }

  std::int64_t Execute(const std::string& sql, const std::vector<TDbValue>& parameters) override {
    std::int64_t changed = 0;
    const char* next = sql.c_str();
    while (next && *next) {
      const char* tail = nullptr;
      TStatement statement(m_db, next, &tail);
      next = tail;
      if (!statement.get()) continue;  // blanks or a comment
      statement.Bind(parameters);
      while (statement.Step() == SQLITE_ROW) {
      }
      if (Changes_Rows(sqlite3_sql(statement.get()))) changed += sqlite3_changes64(m_db);
    }
    return changed;
  }

  std::unique_ptr<TDbCursor> Query(const std::string& sql, const std::vector<TDbValue>& parameters, bool) override {
    return std::make_unique<TSQLiteCursor>(m_db, sql, parameters);
  }

  std::unique_ptr<TDbStatement> Prepare(const std::string& sql) override {
    return std::make_unique<TSQLitePrepared>(m_db, sql);
  }

  bool In_Transaction() const override { return sqlite3_get_autocommit(m_db) == 0; }

  // A transaction that first reads and then writes asks to turn its read
  // lock into the write lock, and the library refuses that at once while
  // another program writes (waiting could deadlock). Taking the write lock
  // at the start waits the busy timeout like any single statement does.
  std::string Begin_Transaction_Sql() const override {
    return m_read_only || sqlite3_db_readonly(m_db, "main") == 1 ? "BEGIN" : "BEGIN IMMEDIATE";
  }

  std::vector<std::string> Table_Names() override {
    std::vector<std::string> names;
    auto cursor = Query(
        "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY name COLLATE NOCASE",
        {}, false);
    std::vector<TDbValue> row;
    while (cursor->Fetch(row)) names.push_back(row[0].AsString());
    return names;
  }

  std::vector<TDbColumnInfo> Columns(const std::string& table) override {
    std::vector<TDbColumnInfo> columns;
    const std::string sql = Sql_Lower(Table_Sql(table));
    std::vector<TDbValue> row;
    auto cursor = Query("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)",
                        {TDbValue::Text(table)}, false);
    int key_columns = 0;
    while (cursor->Fetch(row)) {
      TDbColumnInfo column;
      column.Name = row[0].AsString();
      column.DeclaredType = row[1].AsString();
      column.FieldType = Db_Field_Type_Of_Declared(column.DeclaredType, column.Size);
      const bool key = row[4].AsInteger() > 0;
      key_columns += key ? 1 : 0;
      column.Nullable = row[2].AsInteger() == 0 && !key;
      if (!row[3].IsNull())
        column.HasDefault =
            Normalize_Db_Default(row[3].AsString(), column.FieldType == TDbFieldType::ftBoolean, column.Default);
      // Only a column written INTEGER PRIMARY KEY AUTOINCREMENT counts,
      // which is what an auto-number becomes here.
      column.AutoIncrement =
          key && Sql_Same_Name(column.DeclaredType, "integer") && sql.find("autoincrement") != std::string::npos;
      columns.push_back(column);
    }
    if (key_columns > 1)
      for (TDbColumnInfo& column : columns) column.AutoIncrement = false;
    return columns;
  }

  std::vector<TDbIndexInfo> Indexes(const std::string& table) override {
    std::vector<TDbIndexInfo> indexes;
    std::vector<TDbValue> row;
    bool has_primary = false;
    auto list = Query("SELECT name, \"unique\", origin FROM pragma_index_list(?1)", {TDbValue::Text(table)}, false);
    std::vector<std::vector<TDbValue>> rows;
    while (list->Fetch(row)) rows.push_back(row);
    for (const auto& index_row : rows) {
      TDbIndexInfo index;
      const std::string stored = index_row[0].AsString();
      index.Unique = index_row[1].AsInteger() != 0;
      index.Primary = index_row[2].AsString() == "pk";
      index.Name = index.Primary ? "PrimaryKey" : TSqlTranslator::Index_Name_From_Storage(table, stored);
      has_primary = has_primary || index.Primary;
      auto fields = Query("SELECT name, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno",
                          {TDbValue::Text(stored)}, false);
      while (fields->Fetch(row)) index.Fields.push_back({row[0].AsString(), row[1].AsInteger() != 0});
      indexes.push_back(index);
    }
    if (!has_primary) {
      // An INTEGER PRIMARY KEY is the row id itself and has no index of its own.
      TDbIndexInfo primary;
      primary.Name = "PrimaryKey";
      primary.Primary = primary.Unique = true;
      auto key =
          Query("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk", {TDbValue::Text(table)}, false);
      while (key->Fetch(row)) primary.Fields.push_back({row[0].AsString(), false});
      if (!primary.Fields.empty()) indexes.push_back(primary);
    }
    std::sort(indexes.begin(), indexes.end(),
              [](const TDbIndexInfo& a, const TDbIndexInfo& b) { return Sql_Lower(a.Name) < Sql_Lower(b.Name); });
    return indexes;
  }

  std::vector<TDbForeignKeyInfo> Foreign_Keys(const std::string& table) override {
    std::vector<TDbForeignKeyInfo> keys;
    std::vector<TDbValue> row;
    auto cursor = Query("SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?1) ORDER BY id, seq",
                        {TDbValue::Text(table)}, false);
    while (cursor->Fetch(row)) {
      TDbForeignKeyInfo key;
      key.Column = row[0].AsString();
      key.RelatedTable = row[1].AsString();
      key.RelatedColumn = row[2].AsString();
      keys.push_back(key);
    }
    for (TDbForeignKeyInfo& key : keys) {
      if (!key.RelatedColumn.empty()) continue;
      // A key written without its column refers to the primary key.
      auto primary =
          Query("SELECT name FROM pragma_table_info(?1) WHERE pk = 1", {TDbValue::Text(key.RelatedTable)}, false);
      if (primary->Fetch(row)) key.RelatedColumn = row[0].AsString();
    }
    std::sort(keys.begin(), keys.end(), [](const TDbForeignKeyInfo& a, const TDbForeignKeyInfo& b) {
      return Sql_Lower(a.Column) < Sql_Lower(b.Column);
    });
    return keys;
  }

 private:
  sqlite3* m_db = nullptr;
  bool m_read_only = false;

  std::string Table_Sql(const std::string& table) {
    auto cursor = Query("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                        {TDbValue::Text(table)}, false);
    std::vector<TDbValue> row;
    return cursor->Fetch(row) ? row[0].AsString() : std::string();
  }
};

}  // namespace

std::unique_ptr<TDbBackend> Open_SQLite_Backend(const TDbConnectionSettings& settings, bool create) {
  return std::make_unique<TSQLiteBackend>(settings.File, create, false, settings.Synchronous);
}

std::unique_ptr<TDbBackend> Open_SQLite_Source(const std::string& file) {
  return std::make_unique<TSQLiteBackend>(file, false, true);
}

std::string Check_Embedded_Database_File(const std::string& file) {
  sqlite3* db = nullptr;
  // Read-only and without creating anything: the file is only looked at.
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string problem;
  if (rc != SQLITE_OK) {
    problem = db ? sqlite3_errmsg(db) : "out of memory";
  } else {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(10)", -1, &statement, nullptr) != SQLITE_OK) {
      problem = sqlite3_errmsg(db);
    } else {
      // One row "ok", or up to ten rows naming what is damaged.
      int step = SQLITE_ROW;
      while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string row = text ? text : "";
        if (row == "ok") continue;
        problem += (problem.empty() ? "" : "; ") + row;
      }
      if (step != SQLITE_DONE && problem.empty()) problem = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return problem;
}

bool Normalize_Db_Default(std::string text, bool boolean, std::string& value) {
  auto trim = [](std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    s = s.substr(a, b - a);
  };
  auto strip_parentheses = [&](std::string& s) {
    trim(s);
    while (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
      int depth = 0;
      bool outer = true;
      for (size_t i = 0; i + 1 < s.size(); ++i) {
        depth += s[i] == '(' ? 1 : s[i] == ')' ? -1 : 0;
        if (depth == 0) outer = false;
      }
      if (!outer) break;
      s = s.substr(1, s.size() - 2);
      trim(s);
    }
  };
  strip_parentheses(text);
  // The server writes its defaults with a cast: 'abc'::character varying.
  bool quoted = false;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\'') quoted = !quoted;
    if (!quoted && text[i] == ':' && text[i + 1] == ':') {
      text.erase(i);
      break;
    }
  }
  strip_parentheses(text);
  if (text.empty() || Sql_Same_Name(text, "null")) return false;
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = Sql_Text_Value(text);
  if (boolean) {
    const std::string lower = Sql_Lower(text);
    const bool truth = lower == "true" || lower == "t" || lower == "yes" ||
                       (lower != "0" && lower.find_first_not_of("-0123456789") == std::string::npos);
    text = truth ? "1" : "0";
  }
  value = text;
  return true;
}

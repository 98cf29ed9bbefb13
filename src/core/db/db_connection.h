#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/db/db_catalog.h"
#include "core/db/db_value.h"
#include "core/db/sql_translator.h"

class TDbBackend;
class TDbCommand;
class TDbQuery;

// A named parameter value for a statement's ":name" marker (names ignore case).
struct TDbParam {
  std::string Name;
  TDbValue Value;
};
using TDbParams = std::vector<TDbParam>;

// Opens an embedded database file read-only and runs the engine's full
// integrity check: empty when the file is a sound database, else the reason
// (not a database, damaged pages, broken indexes).
std::string Check_Embedded_Database_File(const std::string& file);

// One connection to a project database, on the embedded provider (SQLite)
// or the server (PostgreSQL); see connection_string.h for the strings.
// Statements are written in the program's bracket dialect and translated
// (sql_translator.h); values always travel as bound parameters.
class TDbConnection {
 public:
  TDbConnection();
  ~TDbConnection();
  TDbConnection(const TDbConnection&) = delete;
  TDbConnection& operator=(const TDbConnection&) = delete;

  // Opens (closing first when open). An embedded database file must exist.
  // Closing closes every dataset open on the connection.
  // The password, when there is one, is kept for this connection only and
  // never becomes part of ConnectionString().
  void Open(const std::string& connection_string, const std::string& password = {});
  void Close();
  bool Connected() const;
  // What every use of the closed connection says, in place of the plain
  // "The database connection is closed", until it is opened again (an
  // empty reason restores the plain one).
  void Set_Closed_Reason(const std::string& reason) { m_closed_reason = reason; }
  TDbProvider Provider() const;
  // The string opened, without any password item.
  const std::string& ConnectionString() const { return m_connection_string; }

  // Creates an empty database: the embedded file (an existing one is left as
  // it is) or, on the server, CREATE DATABASE through the server's
  // maintenance database "postgres". Drop_Database removes it again.
  static void Create_Database(const std::string& connection_string, const std::string& password = {});
  static void Drop_Database(const std::string& connection_string, const std::string& password = {});

  // Runs one statement; the number of rows it inserted, updated or deleted.
  std::int64_t Execute(const std::string& sql, const TDbParams& parameters = {});

  // Runs a text of several statements, a script's SQL block, as one
  // transaction: each statement is translated on its own. A BEGIN at its
  // start and a COMMIT or END at its end are the block's own transaction;
  // any other statement that begins or ends a transaction refuses the block
  // before it runs. A failed statement undoes the whole block and raises
  // EDbError (EDbConnectionLost when the server went away) naming it, so that
  // the next block starts on a clean connection. A single statement runs as
  // it is (it is a transaction of its own). The rows changed.
  std::int64_t Execute_Block(const std::string& sql);
  // Whether the server connection broke (see EDbConnectionLost).
  bool Connection_Lost() const;

  // Transactions nest: an inner level is a savepoint. BeginTrans returns the
  // new level (1 for the outermost).
  int BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const { return m_transaction_level > 0; }
  int TransactionLevel() const { return m_transaction_level; }
  // A transaction of this connection that the database itself ended: the
  // embedded database rolls back on its own after some failures (a full
  // disk among them), and every later statement would then be written on
  // its own, outside the transaction that its caller still believes open.
  bool Transaction_Ended_By_Database() const;

  // Tables and views, without the provider's system tables, sorted by name.
  std::vector<std::string> TableNames();
  bool TableExists(const std::string& table);
  // The first of TableNames equal to `table` without regard to case, as
  // the database spells it; empty when there is none.
  std::string StoredTableName(const std::string& table);
  std::vector<TDbColumnInfo> Columns(const std::string& table);
  std::vector<TDbIndexInfo> Indexes(const std::string& table);
  std::vector<TDbForeignKeyInfo> ForeignKeys(const std::string& table);
  // The columns of the table's primary key; empty when it has none.
  std::vector<std::string> PrimaryKey(const std::string& table);

  // The translation this connection makes of a statement.
  TSqlTranslation Translate(const std::string& sql);
  // An identifier written for the provider.
  std::string Quote_Name(const std::string& name) const;

  // Messages the server sends beside results (notices and warnings).
  std::function<void(const std::string&)> OnInfoMessage;

 private:
  friend class TDbQuery;
  friend class TDbCommand;
  friend class TTableRebuild;

  std::unique_ptr<TDbBackend> m_backend;
  std::unique_ptr<TSqlTranslator> m_translator;
  std::string m_connection_string;
  std::string m_closed_reason;
  int m_transaction_level = 0;
  struct TCache;
  std::unique_ptr<TCache> m_cache;
  std::set<TDbQuery*> m_open_queries;
  std::set<TDbCommand*> m_commands;  // holding a statement prepared on the backend

  TDbBackend& Backend() const;
  std::vector<TDbValue> Bound_Values(const TSqlTranslation& translation, const TDbParams& parameters) const;
  std::int64_t Execute_Translated(const TSqlTranslation& translation, const TDbParams& parameters);
  TSqlColumnKind Column_Kind(const std::string& table, const std::string& column);
  void Schema_Changed();
  void Close_Queries();
  // The server numbers new rows of a table from a sequence of its own that
  // rows inserted with their number given leave behind: after such an
  // insert the sequence is moved past the highest number stored, so that
  // the next row numbered by the server does not collide. The embedded
  // database numbers past the highest row itself.
  void Keep_Numbering_Ahead(const std::string& table, const std::vector<std::string>& columns);
};

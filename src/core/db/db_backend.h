#pragma once

// The provider side of the database layer; not installed. One backend per
// open connection; cursors stream the rows of one query.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/db/connection_string.h"
#include "core/db/db_catalog.h"
#include "core/db/db_value.h"
#include "core/db/sql_translator.h"

struct TDbColumnDescription {
  std::string Name;
  TDbFieldType Type = TDbFieldType::ftUnknown;
  int Size = 0;
};

class TDbCursor {
 public:
  virtual ~TDbCursor() = default;
  const std::vector<TDbColumnDescription>& Columns() const { return m_columns; }
  // The next row into `row` (resized to the column count); false at the end.
  virtual bool Fetch(std::vector<TDbValue>& row) = 0;

 protected:
  std::vector<TDbColumnDescription> m_columns;
};

// A statement prepared once and run many times with new values: one
// statement only, whose rows (when it returns any) are read through Fetch
// until it runs again.
class TDbStatement {
 public:
  virtual ~TDbStatement() = default;
  // Runs with positional parameters; the rows an INSERT, UPDATE or DELETE changed.
  virtual std::int64_t Execute(const std::vector<TDbValue>& parameters) = 0;
  // Runs a query; its rows follow through Fetch.
  virtual void Open(const std::vector<TDbValue>& parameters) = 0;
  // The next row into `row` (resized to the column count); false at the end.
  virtual bool Fetch(std::vector<TDbValue>& row) = 0;
};

class TDbBackend {
 public:
  virtual ~TDbBackend() = default;
  virtual TDbProvider Provider() const = 0;
  // Runs provider SQL with positional parameters; the rows changed by the
  // INSERT, UPDATE and DELETE statements in it.
  virtual std::int64_t Execute(const std::string& sql, const std::vector<TDbValue>& parameters) = 0;
  // A streaming cursor keeps only a bounded batch of rows at a time.
  virtual std::unique_ptr<TDbCursor> Query(const std::string& sql, const std::vector<TDbValue>& parameters,
                                           bool streaming) = 0;
  // Prepares provider SQL holding one statement.
  virtual std::unique_ptr<TDbStatement> Prepare(const std::string& sql) = 0;
  virtual bool In_Transaction() const = 0;
  // The statement that begins a transaction meant to write.
  virtual std::string Begin_Transaction_Sql() const { return "BEGIN"; }
  virtual std::vector<std::string> Table_Names() = 0;
  virtual std::vector<TDbColumnInfo> Columns(const std::string& table) = 0;
  virtual std::vector<TDbIndexInfo> Indexes(const std::string& table) = 0;
  virtual std::vector<TDbForeignKeyInfo> Foreign_Keys(const std::string& table) = 0;
  // Makes sure the case-blind collation that text columns use exists.
  virtual void Prepare_Text_Collation() {}
  // Whether the connection to the server broke; an embedded file has none to lose.
  virtual bool Connection_Lost() const { return false; }
  // Where the server's notices go (the embedded database sends none).
  virtual void Set_Notice_Handler(std::function<void(const std::string&)>) {}
};

std::unique_ptr<TDbBackend> Open_SQLite_Backend(const TDbConnectionSettings& settings, bool create);
// An embedded database file opened read-only, as the source of an import.
std::unique_ptr<TDbBackend> Open_SQLite_Source(const std::string& file);
std::unique_ptr<TDbBackend> Open_PostgreSQL_Backend(const TDbConnectionSettings& settings, const std::string& password,
                                                    const std::string& database_override = {});

// The default text of a catalogue, as a value: parentheses, casts and
// quotes removed; Booleans "1"/"0"; false when there is no default.
bool Normalize_Db_Default(std::string text, bool boolean, std::string& value);

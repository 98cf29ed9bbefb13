#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/db/db_query.h"
#include "core/db/db_value.h"

class TDbConnection;
class TDbStatement;

// A statement in the bracket dialect that is translated and prepared once
// and then run many times with new parameter values: the way to write or
// read many rows one statement at a time without paying for translating and
// compiling the statement each time. It holds one statement, which may not
// change the schema.
//
// The statement is prepared at its first run. When the connection closes
// (or opens another database) the prepared statement is released, and the
// next run prepares it again on the connection as it is then.
class TDbCommand {
 public:
  TDbCommand(TDbConnection& connection, const std::string& sql);
  ~TDbCommand();
  TDbCommand(const TDbCommand&) = delete;
  TDbCommand& operator=(const TDbCommand&) = delete;

  const std::string& SQL() const { return m_sql; }
  // One entry per ":name" of the statement (names ignore case), in the
  // order of their first use; the values stay between runs.
  std::vector<TDbParameter>& Parameters() { return m_parameters; }
  TDbParameter& ParamByName(const std::string& name);

  // Runs the statement; the rows an INSERT, UPDATE or DELETE changed.
  std::int64_t Execute();
  // Runs a query; Fetch then gives its rows one by one (columns by
  // position) until the end or the next run.
  void Open();
  bool Fetch(std::vector<TDbValue>& row);

 private:
  friend class TDbConnection;

  TDbConnection& m_connection;
  std::string m_sql;
  std::vector<TDbParameter> m_parameters;
  std::unique_ptr<TDbStatement> m_statement;
  std::vector<size_t> m_marker_parameters;  // parameter index by marker position
  std::vector<TDbValue> m_bound;
  bool m_registered = false;
  std::string m_insert_table;  // an INSERT's table and the columns it names
  std::vector<std::string> m_insert_columns;

  void Prepare();
  const std::vector<TDbValue>& Bound();
  // Forgets the prepared statement (the connection is closing).
  void Release();
};

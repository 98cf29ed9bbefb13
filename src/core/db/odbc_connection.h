#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/db/db_backend.h"
#include "core/db/db_value.h"

// A connection to an outside database through the system's ODBC driver
// manager (unixODBC), for the imports that read any database a driver is
// installed for: SQLite files, PostgreSQL servers, Access files through
// mdbtools, SQL Server through FreeTDS. Read only: queries with "?"
// parameters bound by value, streamed row by row, and the catalogue's table
// and column names. The driver manager is opened on the first connection,
// so a session that never imports from outside does not load it.
class TOdbcConnection {
 public:
  TOdbcConnection();
  ~TOdbcConnection();
  TOdbcConnection(const TOdbcConnection&) = delete;
  TOdbcConnection& operator=(const TOdbcConnection&) = delete;

  // Closes an open connection first. The string may be an ODBC string
  // ("Driver=SQLite3;Database=/data/wells.db", "DSN=wells") or one of the
  // older OLE DB form (Ole_Db_To_Odbc_Connection_String). Raises EDbError
  // with the driver's diagnostics when the source cannot be opened.
  // The program's own form of an embedded database file
  // ("Provider=SQLite;Data Source=<file>") is read by the program's own
  // engine, read-only: the ODBC driver hands every value over as text, which
  // costs most of a large import's time and cuts reals to 15 digits.
  void Open(const std::string& connection_string);
  void Close();
  bool Connected() const;
  // As given to Open.
  const std::string& ConnectionString() const { return m_connection_string; }
  // The product of the source ("SQLite", "PostgreSQL", "ACCESS", ...).
  std::string Dbms_Name() const;

  // The source's tables and views, its own catalogue tables left out.
  std::vector<std::string> Table_Names();
  // The rows of a query; "?" marks take the parameters in order. Decimal
  // columns come as reals, dates as day numbers.
  std::unique_ptr<TDbCursor> Query(const std::string& sql, const std::vector<TDbValue>& parameters = {});

  struct THandles;

 private:
  std::unique_ptr<THandles> m_handles;
  std::string m_connection_string;
};

// An OLE DB connection string as older templates and data links hold them,
// made an ODBC one: the Jet and ACE providers become the mdbtools driver on
// the file, the SQL Server providers FreeTDS, the program's own SQLite and
// PostgreSQL forms the SQLite3 and PostgreSQL drivers; the ODBC provider
// (MSDASQL) passes its own items on. A string without a Provider item is
// taken as an ODBC string already and returned unchanged.
std::string Ole_Db_To_Odbc_Connection_String(const std::string& connection_string);

// Whether the source's identifiers are delimited by brackets (Access, SQL
// Server) rather than double quotes.
bool Odbc_Source_Uses_Brackets(const std::string& dbms_name);

#pragma once

#include <string>
#include <vector>

#include "core/db/sql_translator.h"

// What a connection string asks for. Two forms are understood:
// - SQLite: a file path alone, or "Provider=SQLite;Data Source=<file>".
// - PostgreSQL: "Provider=PostgreSQL;Server=host;Port=5432;Database=name;
//   User ID=user;Integrated Security=SSPI". "Data Source" and "Initial
//   Catalog" (the item names older project settings use for server and
//   database, also with the old server providers SQLOLEDB, SQLNCLI and
//   MSDASQL) mean the same. Integrated security means no password: the
//   client library then uses peer authentication, ~/.pgpass or PGPASSWORD.
//   Items left out fall back to PGHOST, PGPORT, PGUSER and PGDATABASE.
// Values may be enclosed in double or single quotes; keys ignore case.
// "Synchronous=Off" (SQLite) is for a file being built under a name of its
// own: its commits wait for no disk and keep their rollback record in
// memory, and whoever builds it flushes it once before it takes its place.
struct TDbConnectionSettings {
  TDbProvider Provider = TDbProvider::SQLite;
  std::string File;
  std::string Host;
  std::string Port;
  std::string Database;
  std::string User;
  std::string Password;  // only from a string that holds one; never written back
  bool IntegratedSecurity = false;
  bool Synchronous = true;  // false: "Synchronous=Off", see above
};

// Raises EDbError for a provider other than the two.
TDbConnectionSettings Parse_Db_Connection_String(const std::string& connection_string);

// The string with any password item removed: what may be shown, logged or saved.
std::string Db_Connection_String_Without_Password(const std::string& connection_string);

// "name=value" items in order, split at ";" outside quotes, keys and values trimmed, quotes removed.
std::vector<std::pair<std::string, std::string>> Split_Db_Connection_String(const std::string& connection_string);

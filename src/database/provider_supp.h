#pragma once

#include <string>
#include <variant>
#include <vector>

class TDbConnection;

// The kinds of project database. ptAccess is the embedded database of a
// project (an SQLite file in the project folder), ptSqlServer the server
// database (PostgreSQL); the names stay because the rest of the program
// speaks of them so.
enum TProviderType { ptAccess = 0, ptSqlServer = 1, ptUnknown = 2 };

// Captions of the provider types, indexed by TProviderType, as the
// new-project wizard shows them and the SYS setting DEFAULT_PROVIDERTYPE
// stores them.
extern const char* const ProviderTypeCaptions[3];
// The type a stored caption names: the captions above, and those older
// settings hold ("MS Access (Jet)", "MS SQL Server"); ignores case. Any
// other text is ptUnknown.
TProviderType Provider_Type_From_Caption(const std::string& caption);

// An argument of AdjustQueryString's format.
using TSqlFormatArgument = std::variant<long long, double, std::string>;

// The traits of one database provider and the SQL text it needs. SQL is
// written once in the bracket dialect; the database layer translates it for
// the provider, so AdjustQueryString leaves brackets for the two project
// providers and changes only what the dialect itself asks for.
class TProviderSupp {
 public:
  TProviderSupp();

  // The type a provider name (or a whole connection string) names:
  // "Microsoft.Jet.OLEDB", "Microsoft.Ace.OLEDB" or "SQLite" give ptAccess;
  // "MSDASQL", "SQLOLEDB", "SQLNCLI" or "PostgreSQL" give ptSqlServer;
  // anything else ptAccess. Never ptUnknown.
  static TProviderType Get_ProviderType(const std::string& value);
  // The installed provider of a type ("SQLite", "PostgreSQL"); empty for ptUnknown.
  static std::string Get_Provider(TProviderType value);
  static const std::vector<std::string>& Installed_Providers();

  TProviderType ProviderType() const { return fProviderType; }
  void SetProviderType(TProviderType value);
  const std::string& Provider() const { return fProvider; }
  // Takes the type of the name given, and as the name the installed
  // provider of that type.
  void SetProvider(const std::string& value);

  // False when the connection's provider is this one's already; otherwise
  // takes the connection's provider and gives True.
  bool CheckProvider(const TDbConnection& conn);

  std::string QuotedIdentifier(const std::string& value) const;
  std::string QuotedDate(const std::string& value) const;
  // mm/dd/yyyy (yyyy/mm/dd for ptUnknown) between date delimiters.
  std::string QuotedDate(double value) const;
  // -1/0 (ptAccess), 1/0 (ptSqlServer), True/False (ptUnknown).
  std::string SQLBoolValue(bool value) const;

  // ptAccess: ":" inside #date# literals becomes "."; ptSqlServer: as
  // written; ptUnknown: [ and ] become the provider's quotes.
  std::string AdjustQueryString(const std::string& qry) const;
  // Formats first (%s, %d, %f, %n, %e, %g, %x with flags, width and
  // precision; numbers always with "." and without grouping, since a
  // number in SQL text must read the same in every locale), then adjusts.
  std::string AdjustQueryString(const std::string& fmt, const std::vector<TSqlFormatArgument>& args) const;

  // The connection string of a new project database. A password is never
  // part of it: the server takes it from ~/.pgpass or PGPASSWORD.
  std::string GetDefaultConnectionString(const std::string& DataSource, const std::string& InitialCatalog) const;
  // Takes the provider of a connection string and, for the server, its
  // security items, server and database.
  void SetDefaultConnectionStringInfo(const std::string& value, std::string& DataSource, std::string& InitialCatalog);

  // Adds the servers that can be reached without further settings: those
  // the environment names (PGHOST, PGSERVICE entries of the service files)
  // and "localhost" when a server listens on this machine's socket. The
  // list is not cleared first.
  void ListSQLServers(std::vector<std::string>& strings) const;

  // Traits, set with the type.
  char DateChar = '#';
  int MaxString = 255;
  std::string IdentChars = "[]";
  std::string FieldTypeName = "JetName";
  bool UseQuotedIdentifiers = true;
  bool UseMasterDb = false;
  // Connection-string settings.
  bool ExecuteScripts = true;
  bool PersistSecurity = false;
  bool IntegratedSecurity = true;
  bool BlankPassword = false;
  std::string Password;
  std::string UserID;

 private:
  bool updating = false;
  std::string fProvider;
  TProviderType fProviderType = ptAccess;
};

// A date literal for SQL text: "mm/dd/yyyy" and, with the time, " hh:nn:ss";
// between "#" for ptAccess, as N'...' for the others. The time is always
// written with ":" (a locale separator such as "." would not read back).
std::string DateTimeToSQLStrQuoted(const TProviderSupp& provider, double Value, bool Include_Time);

// Who is connected to the project database: on the server the sessions of
// pg_stat_activity on this database; the embedded database keeps no list of
// its users, so there it is the user of this program.
struct TDatabaseUser {
  std::string Login;
  std::string Host;
  std::string Database;
};
std::vector<TDatabaseUser> List_Database_Users(TDbConnection& conn);

/*
 * Holds what differs between the two project databases: provider names, date and name delimiters,
 * connection strings and the SQL text built from them. A provider chosen by type, by name or from
 * an open connection ends in SetProviderType, which fills the public trait fields. The quoting,
 * date and AdjustQueryString methods read those fields at each call, so text built before a change
 * of provider keeps the old form. Formatted statements pass through Format_Sql first and are
 * adjusted afterwards. The free functions turn stored captions into types, write date literals and
 * list the users of a database.
 */
#include "database/provider_supp.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/db/connection_string.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"

// The order must stay that of TProviderType, because Provider_Type_From_Caption casts the index
// found here straight to the enumeration.
const char* const ProviderTypeCaptions[3] = {"SQLite (embedded)", "PostgreSQL (server)", "Other Provider"};

namespace {

// Lowers both texts, so the search ignores case, and accepts the part anywhere, which lets a whole
// connection string be tested for a provider name.
bool Contains(const std::string& text, const char* part) {
  return Sql_Lower(text).find(Sql_Lower(part)) != std::string::npos;
}

std::string Two_Digits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Pads on the left and never cuts: 987 gives "0987", 2024 stays as it is.
std::string Four_Digits(int value) {
  std::string text = std::to_string(value);
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

// ---- formatting of AdjustQueryString ----

std::string Fixed(double value, int precision) {
  // The largest double has 309 digits before the point, so the buffer holds any value with its
  // sign and some 80 decimals.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

// -d.ddd...E+ddd with `digits` digits in all.
std::string Scientific(double value, int digits) {
  char buffer[80];
  // to_chars counts the digits after the point, while `digits` counts the one before it too, hence
  // the minus one: 15 digits ask for 14 decimals.
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits > 0 ? digits - 1 : 0);
  std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  // Infinity and NaN are written without an exponent and go back as they are.
  if (e == std::string::npos) return text;
  // Skips the "e" and the sign that to_chars always writes after it; the sign is put back from
  // text[e + 1]. The exponent is then filled to three digits, so "1.5e+03" becomes "1.5E+003".
  std::string exponent = text.substr(e + 2);
  while (exponent.size() < 3) exponent.insert(0, "0");
  return text.substr(0, e) + "E" + text[e + 1] + exponent;
}

std::string General(double value, int digits) {
  char buffer[80];
  // The general format picks plain or exponent notation by the size of the value and drops
  // trailing zeros. With 15 digits 0.5 stays "0.5", while 1e20 comes as "1e+20" and leaves here as
  // "1E+020".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 2);
  while (exponent.size() < 3) exponent.insert(0, "0");
  return text.substr(0, e) + "E" + text[e + 1] + exponent;
}

// Whole numbers are accepted where a real is wanted, so a caller need not convert them; a text is
// refused.
double As_Double(const TSqlFormatArgument& argument) {
  if (const double* d = std::get_if<double>(&argument)) return *d;
  if (const long long* i = std::get_if<long long>(&argument)) return static_cast<double>(*i);
  throw EOvError("Format: a text was given for a number");
}

// A double is refused even when it has no fraction, such as 3.0, so a value is never cut to a
// whole number unnoticed.
long long As_Integer(const TSqlFormatArgument& argument) {
  if (const long long* i = std::get_if<long long>(&argument)) return *i;
  throw EOvError("Format: a number with a fraction or a text was given for %d");
}

// Walks the format once and takes one argument per specifier, in order. Too few arguments throw;
// surplus ones are ignored. Each specifier is read as an optional "-", a width, a precision and a
// type letter.
std::string Format_Sql(const std::string& fmt, const std::vector<TSqlFormatArgument>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    // "%%" gives one percent sign and uses up no argument. A single "%" at the very end falls
    // through and is refused as invalid below.
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    const bool left = j < fmt.size() && fmt[j] == '-';
    if (left) ++j;
    // A precision of -1 means none was given, which lets each type use its own default; a point
    // without digits, as in "%.f", means 0.
    int width = 0, precision = -1;
    while (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j]))) width = width * 10 + (fmt[j++] - '0');
    if (j < fmt.size() && fmt[j] == '.') {
      precision = 0;
      ++j;
      while (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j])))
        precision = precision * 10 + (fmt[j++] - '0');
    }
    if (j >= fmt.size()) throw EOvError("Format '" + fmt + "' is invalid");
    // The type letter counts in either case, so "%D" and "%d" are the same.
    const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[j])));
    if (next >= args.size()) throw EOvError("Format '" + fmt + "' needs more arguments");
    const TSqlFormatArgument& argument = args[next++];
    std::string text;
    switch (type) {
      case 'd':
      case 'u': {
        const long long value = As_Integer(argument);
        // The digits are made without the sign, so that the zeros of the precision go between the
        // two: -5 with "%.3d" becomes "005" and then "-005".
        text = std::to_string(value < 0 ? -value : value);
        if (precision > 0 && static_cast<int>(text.size()) < precision) text.insert(0, precision - text.size(), '0');
        if (value < 0) text.insert(0, "-");
        break;
      }
      case 'x': {
        char buffer[32];
        // The cast shows a negative number as its 64-bit pattern: -1 gives sixteen F. Sixteen
        // digits are the most there can be, so the buffer always suffices.
        auto result =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(As_Integer(argument)), 16);
        text.assign(buffer, result.ptr);
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (precision > 0 && static_cast<int>(text.size()) < precision) text.insert(0, precision - text.size(), '0');
        break;
      }
      case 'f':
      case 'n':
      case 'm':
        // The three types share one form, without grouping or currency sign; 2.5 gives "2.50" when
        // no precision is named.
        text = Fixed(As_Double(argument), precision < 0 ? 2 : precision);
        break;
      case 'e':
        text = Scientific(As_Double(argument), precision < 0 ? 15 : precision);
        break;
      case 'g':
        text = General(As_Double(argument), precision < 0 ? 15 : precision);
        break;
      case 's':
        if (const std::string* s = std::get_if<std::string>(&argument))
          text = *s;
        else
          throw EOvError("Format: a number was given for %s");
        // For a text the precision is the greatest length, counted in bytes: "%.3s" turns "Depth"
        // into "Dep".
        if (precision >= 0 && static_cast<int>(text.size()) > precision) text.resize(static_cast<size_t>(precision));
        break;
      default:
        throw EOvError("Format '" + fmt + "' is invalid");
    }
    // The width only fills up and never cuts: 42 gives three blanks and "42" with "%5d", and "42"
    // and three blanks with "%-5d".
    if (static_cast<int>(text.size()) < width)
      text = left ? text + std::string(width - text.size(), ' ') : std::string(width - text.size(), ' ') + text;
    out += text;
    // Leaves the index on the type letter; the loop's own step then moves past it.
    i = j;
  }
  return out;
}

// Hosts named in a service file (host=...).
void Service_File_Hosts(const std::filesystem::path& file, std::vector<std::string>& hosts) {
  // A file that is missing or cannot be opened fails the first getline, so it adds no hosts and
  // raises no error.
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    // Compares only the first four characters, so "hostaddr" still passes here. Lines starting
    // with "#" or "[" are dropped, and the hosts of all services in the file are gathered without
    // regard to their sections.
    if (start == std::string::npos || line.compare(start, 4, "host") != 0) continue;
    const size_t equals = line.find('=', start);
    // Only blanks may stand between "host" and the equals sign: "host = db1" is taken,
    // "hostaddr=..." is not, since its "a" comes before the sign.
    if (equals == std::string::npos || line.find_first_not_of(" \t", start + 4) != equals) continue;
    std::string value = line.substr(equals + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    // The carriage return is cut as well, for files with Windows line ends. A value of blanks
    // alone ends up empty and is not added.
    value.erase(value.find_last_not_of(" \t\r") + 1);
    if (!value.empty()) hosts.push_back(value);
  }
}

}  // namespace

TProviderType Provider_Type_From_Caption(const std::string& caption) {
  // The position of each older caption is its value in TProviderType, as with the present
  // captions.
  static const char* const older[2] = {"MS Access (Jet)", "MS SQL Server"};
  for (int i = 0; i < 3; ++i)
    if (Sql_Same_Name(caption, ProviderTypeCaptions[i])) return static_cast<TProviderType>(i);
  for (int i = 0; i < 2; ++i)
    if (Sql_Same_Name(caption, older[i])) return static_cast<TProviderType>(i);
  return ptUnknown;
}

// Goes through SetProviderType so that the provider name is filled along with the traits; the
// field initialisers leave the name empty.
TProviderSupp::TProviderSupp() { SetProviderType(ptAccess); }

TProviderType TProviderSupp::Get_ProviderType(const std::string& value) {
  // Looks for the names inside the text, so a bare provider name and a full connection string both
  // work. This group is tested first and wins when a text holds names of both.
  if (Contains(value, "Microsoft.Jet.OLEDB") || Contains(value, "Microsoft.Ace.OLEDB") || Contains(value, "SQLite"))
    return ptAccess;
  if (Contains(value, "MSDASQL") || Contains(value, "SQLOLEDB") || Contains(value, "SQLNCLI") ||
      Contains(value, "PostgreSQL"))
    return ptSqlServer;
  return ptAccess;
}

const std::vector<std::string>& TProviderSupp::Installed_Providers() {
  // The providers the database layer brings; there is no system-wide
  // register of them to enumerate.
  static const std::vector<std::string> providers = {"SQLite", "PostgreSQL"};
  return providers;
}

// Finds the name by asking Get_ProviderType about each installed provider, so the two directions
// cannot disagree. No name maps to ptUnknown, which is why that type gives an empty text.
std::string TProviderSupp::Get_Provider(TProviderType value) {
  for (const std::string& name : Installed_Providers())
    if (Get_ProviderType(name) == value) return name;
  return {};
}

// Sets every trait anew for the type, overwriting values a caller has put into those public
// fields. The connection settings, such as UserID and IntegratedSecurity, are left alone.
void TProviderSupp::SetProviderType(TProviderType value) {
  fProviderType = value;
  switch (value) {
    case ptAccess:
      DateChar = '#', IdentChars = "[]", UseQuotedIdentifiers = true, UseMasterDb = false, FieldTypeName = "JetName",
      MaxString = 255;
      break;
    case ptSqlServer:
      DateChar = '\'', IdentChars = "[]", UseQuotedIdentifiers = true, UseMasterDb = true, FieldTypeName = "SQLName",
      MaxString = 2000;
      break;
    case ptUnknown:
      DateChar = '\'', IdentChars = "\"\"", UseQuotedIdentifiers = false, UseMasterDb = false, FieldTypeName.clear(),
      MaxString = 255;
      break;
  }
  // Skipped while SetProvider is at work, as it sets the name itself once this returns.
  if (!updating) fProvider = Get_Provider(value);
}

void TProviderSupp::SetProvider(const std::string& value) {
  updating = true;
  // The given text is used only to find the type. "Microsoft.Jet.OLEDB" gives ptAccess, and the
  // name kept is then "SQLite", not the text passed in.
  SetProviderType(Get_ProviderType(value));
  fProvider = Get_Provider(fProviderType);
  updating = false;
}

bool TProviderSupp::CheckProvider(const TDbConnection& conn) {
  // Any connection that is not PostgreSQL counts as SQLite. An object set to ptUnknown has an
  // empty name, so it always takes over the connection's provider.
  const std::string name = conn.Provider() == TDbProvider::PostgreSQL ? "PostgreSQL" : "SQLite";
  if (Sql_Same_Name(fProvider, name)) return false;
  SetProvider(name);
  return true;
}

// Brackets cannot be escaped inside a bracketed name: a name holding one
// would end its identifier early and change what the statement does.
std::string TProviderSupp::QuotedIdentifier(const std::string& value) const {
  if (value.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table, column or index name \"" + value + "\"");
  // Comes after the bracket test, so names that stay unquoted are held to the same rule. Depth
  // gives [Depth] for the two project providers and plain Depth for ptUnknown.
  if (!UseQuotedIdentifiers) return value;
  return IdentChars.substr(0, 1) + value + IdentChars.substr(1, 1);
}

std::string TProviderSupp::QuotedDate(const std::string& value) const { return DateChar + value + DateChar; }

std::string TProviderSupp::QuotedDate(double value) const {
  // Only the day is written; a time of day in the value is dropped. 5 March 2024 gives
  // #03/05/2024# for ptAccess, '03/05/2024' for ptSqlServer and '2024/03/05' for ptUnknown.
  const TDateTimeParts p = Decode_Date_Time(value);
  const std::string text = fProviderType == ptUnknown
                               ? Four_Digits(p.Year) + "/" + Two_Digits(p.Month) + "/" + Two_Digits(p.Day)
                               : Two_Digits(p.Month) + "/" + Two_Digits(p.Day) + "/" + Four_Digits(p.Year);
  return QuotedDate(text);
}

std::string TProviderSupp::SQLBoolValue(bool value) const {
  switch (fProviderType) {
    case ptAccess:
      return value ? "-1" : "0";
    case ptSqlServer:
      return value ? "1" : "0";
    default:
      return value ? "True" : "False";
  }
}

std::string TProviderSupp::AdjustQueryString(const std::string& qry) const {
  std::string result = qry;
  // Text literals ('...' and "..." in this dialect) are values: their "#",
  // ":" and brackets are left alone. A doubled quote closes and reopens.
  char quote = 0;
  // Keeps the open quote between calls, so it has to see the characters one by one and in order.
  // It gives true for the quotes themselves too, and a quote of the other kind inside a literal
  // does not end it.
  auto in_literal = [&quote](char c) {
    if (quote) {
      if (c == quote) quote = 0;
      return true;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      return true;
    }
    return false;
  };
  // Chosen by the traits and not by the type; of the sets SetProviderType makes, only that of
  // ptAccess fits.
  if (IdentChars.size() == 2 && IdentChars[0] == '[' && DateChar == '#') {
    bool in_date = false;
    for (char& c : result) {
      // Quotes are not looked for inside a date, and a "#" inside a text does not start one.
      // "#03/05/2024 10:30:00#" becomes "#03/05/2024 10.30.00#", while '10:30' in quotes keeps its
      // colon.
      if (!in_date && in_literal(c)) continue;
      if (in_date && c == ':') c = '.';
      if (c == '#') in_date = !in_date;
    }
    return result;
  }
  // Brackets are replaced by turns, the first as opening and the next as closing, whichever of the
  // two stands there. For ptUnknown [Depth] becomes "Depth" in double quotes; for ptSqlServer
  // paired brackets are replaced by themselves.
  bool opening = true;
  for (char& c : result) {
    if (in_literal(c)) continue;
    if (c != '[' && c != ']') continue;
    c = opening ? IdentChars[0] : IdentChars[1];
    opening = !opening;
  }
  return result;
}

std::string TProviderSupp::AdjustQueryString(const std::string& fmt,
                                             const std::vector<TSqlFormatArgument>& args) const {
  // Since the arguments are already in the text when it is adjusted, brackets and dates they bring
  // are treated like those of the format.
  return AdjustQueryString(Format_Sql(fmt, args));
}

std::string TProviderSupp::GetDefaultConnectionString(const std::string& DataSource,
                                                      const std::string& InitialCatalog) const {
  switch (fProviderType) {
    case ptAccess:
      return "Provider=SQLite;Data Source=" + DataSource;
    case ptSqlServer: {
      // With integrated security the user settings are not consulted, and no user is written.
      if (IntegratedSecurity)
        return "Provider=PostgreSQL;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=" +
               InitialCatalog + ";Data Source=" + DataSource;
      std::string text = "Provider=PostgreSQL;";
      if (PersistSecurity) {
        // The password stays out of the text, which is saved with the
        // project: the server takes it from ~/.pgpass or PGPASSWORD.
        text += "Persist Security Info=True;";
        if (!UserID.empty()) text += "User ID=" + UserID + ";";
      } else {
        text += "Persist Security Info=False;";
      }
      return text + "Initial Catalog=" + InitialCatalog + ";Data Source=" + DataSource + ";";
    }
    default:
      throw EOvError("Provider Type has not been set");
  }
}

void TProviderSupp::SetDefaultConnectionStringInfo(const std::string& value, std::string& DataSource,
                                                   std::string& InitialCatalog) {
  // Both results are emptied before `value` is read, so neither may be the same string as `value`.
  // For the embedded database they stay empty.
  DataSource.clear();
  InitialCatalog.clear();
  SetProvider(value);
  if (fProviderType != ptSqlServer) return;
  UserID.clear();
  Password.clear();
  BlankPassword = false;
  std::string port;
  IntegratedSecurity = false;
  // Items are taken in the order of the list, so of two that set the same field, such as "Data
  // Source" and "Server", the later one wins.
  for (const auto& [key, item] : Split_Db_Connection_String(value)) {
    if (Sql_Same_Name(key, "Integrated Security"))
      IntegratedSecurity = item == "SSPI";
    else if (Sql_Same_Name(key, "Persist Security Info"))
      PersistSecurity = Sql_Same_Name(item, "True");
    else if (Sql_Same_Name(key, "User ID"))
      UserID = item;
    else if (Sql_Same_Name(key, "Password"))
      Password = item;
    else if (Sql_Same_Name(key, "Data Source") || Sql_Same_Name(key, "Server"))
      DataSource = item;
    else if (Sql_Same_Name(key, "Initial Catalog") || Sql_Same_Name(key, "Database"))
      InitialCatalog = item;
    else if (Sql_Same_Name(key, "Port"))
      port = item;
  }
  // Done after the loop because the items may come in any order; a user or password beside SSPI is
  // dropped.
  if (IntegratedSecurity) UserID.clear(), Password.clear();
  // The port may be named before the server, so it is joined on last: "Server=db1;Port=5433" gives
  // "db1:5433". A port without a server is ignored.
  if (!port.empty() && !DataSource.empty()) DataSource += ":" + port;
}

void TProviderSupp::ListSQLServers(std::vector<std::string>& strings) const {
  std::vector<std::string> hosts;
  if (const char* host = std::getenv("PGHOST")) {
    std::string list = host;
    // PGHOST may list several hosts: "db1,,db2" gives db1 and db2, the empty entry being skipped.
    for (size_t start = 0; start <= list.size();) {
      const size_t comma = list.find(',', start);
      const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // A folder names the local socket.
      if (!name.empty()) hosts.push_back(name[0] == '/' ? "localhost" : name);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // A service file named by the environment replaces the one in the home folder. The system-wide
  // file further down is read in either case.
  if (const char* file = std::getenv("PGSERVICEFILE"))
    Service_File_Hosts(file, hosts);
  else if (const char* home = std::getenv("HOME"))
    Service_File_Hosts(std::filesystem::path(home) / ".pg_service.conf", hosts);
  const char* system_folder = std::getenv("PGSYSCONFDIR");
  Service_File_Hosts(
      std::filesystem::path(system_folder ? system_folder : "/etc/postgresql-common") / "pg_service.conf", hosts);
  std::error_code error;
  // A listening server leaves a socket such as ".s.PGSQL.5432" with a ".lock" file beside it; only
  // the socket counts. A folder that cannot be opened yields no entries, because the error code
  // overload is used.
  for (const char* folder : {"/var/run/postgresql", "/tmp"})
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.path().filename().string().rfind(".s.PGSQL.", 0) == 0 && entry.path().extension() != ".lock") {
        hosts.push_back("localhost");
        break;
      }
  // Names found twice, or already in the caller's list, are added only once; the comparison
  // ignores case and the spelling that came first stays.
  for (const std::string& host : hosts) {
    bool known = false;
    for (const std::string& present : strings) known = known || Sql_Same_Name(present, host);
    if (!known) strings.push_back(host);
  }
}

std::string DateTimeToSQLStrQuoted(const TProviderSupp& provider, double Value, bool Include_Time) {
  const TDateTimeParts p = Decode_Date_Time(Value);
  std::string text = Two_Digits(p.Month) + "/" + Two_Digits(p.Day) + "/" + Four_Digits(p.Year);
  if (Include_Time) text += " " + Two_Digits(p.Hour) + ":" + Two_Digits(p.Minute) + ":" + Two_Digits(p.Second);
  // 5 March 2024, 14:07:09 gives #03/05/2024 14:07:09# or N'03/05/2024 14:07:09'. The month comes
  // first for ptUnknown too, unlike in QuotedDate.
  if (provider.DateChar == '\'') return "N" + Sql_Quote_Text(text);
  return "#" + text + "#";
}

std::vector<TDatabaseUser> List_Database_Users(TDbConnection& conn) {
  std::vector<TDatabaseUser> users;
  if (conn.Provider() == TDbProvider::PostgreSQL) {
    TDbQuery query(conn);
    // Gives a row per session, so a user with two connections is listed twice. A session over the
    // local socket has neither host name nor address and is shown as "localhost".
    query.SetSQL(
        "SELECT usename, COALESCE(client_hostname, host(client_addr), 'localhost'), datname FROM pg_stat_activity "
        "WHERE datname = current_database() AND usename IS NOT NULL ORDER BY usename");
    query.Open();
    for (; !query.Eof(); query.Next())
      users.push_back({query.Fields(0).AsString(), query.Fields(1).AsString(), query.Fields(2).AsString()});
    return users;
  }
  TDatabaseUser user;
  // A user id without an account entry gives null, and Login then stays empty.
  if (const passwd* account = getpwuid(getuid())) user.Login = account->pw_name;
  // The zeros and the one byte held back keep the name terminated even if gethostname cuts a long
  // one.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) user.Host = host;
  user.Database = Parse_Db_Connection_String(conn.ConnectionString()).File;
  users.push_back(user);
  return users;
}

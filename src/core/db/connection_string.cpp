#include "core/db/connection_string.h"

#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "platform/text_lines.h"

namespace {

bool Contains_No_Case(const std::string& text, const std::string& part) {
  return Sql_Lower(text).find(Sql_Lower(part)) != std::string::npos;
}

// Splits at ";" outside quotes; each item keeps its text as written.
std::vector<std::string> Raw_Items(const std::string& text) {
  std::vector<std::string> items;
  std::string current;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // A quote opens only at the start of a value.
      const std::string before = Trim_Text(current);
      if (!before.empty() && before.back() == '=') quote = c;
    } else if (c == ';') {
      items.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  items.push_back(current);
  return items;
}

bool Is_Password_Key(const std::string& key) { return Sql_Same_Name(key, "password") || Sql_Same_Name(key, "pwd"); }

}  // namespace

std::vector<std::pair<std::string, std::string>> Split_Db_Connection_String(const std::string& connection_string) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& item_text : Raw_Items(connection_string)) {
    const size_t equals = item_text.find('=');
    if (equals == std::string::npos) {
      if (!Trim_Text(item_text).empty()) items.emplace_back(Trim_Text(item_text), std::string());
      continue;
    }
    std::string key = Trim_Text(item_text.substr(0, equals));
    std::string value = Trim_Text(item_text.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    items.emplace_back(std::move(key), std::move(value));
  }
  return items;
}

TDbConnectionSettings Parse_Db_Connection_String(const std::string& connection_string) {
  TDbConnectionSettings settings;
  const std::string text = Trim_Text(connection_string);
  if (text.empty()) throw EDbError("The connection string is empty");
  if (text.find('=') == std::string::npos) {
    settings.Provider = TDbProvider::SQLite;
    settings.File = text;
    return settings;
  }
  std::string provider;
  for (const auto& [key, value] : Split_Db_Connection_String(text)) {
    if (Sql_Same_Name(key, "provider"))
      provider = value;
    else if (Sql_Same_Name(key, "data source") || Sql_Same_Name(key, "server") || Sql_Same_Name(key, "host"))
      settings.Host = value;
    else if (Sql_Same_Name(key, "port"))
      settings.Port = value;
    else if (Sql_Same_Name(key, "database") || Sql_Same_Name(key, "initial catalog"))
      settings.Database = value;
    else if (Sql_Same_Name(key, "user id") || Sql_Same_Name(key, "uid") || Sql_Same_Name(key, "user"))
      settings.User = value;
    else if (Is_Password_Key(key))
      settings.Password = value;
    else if (Sql_Same_Name(key, "integrated security"))
      settings.IntegratedSecurity =
          Sql_Same_Name(value, "sspi") || Sql_Same_Name(value, "true") || Sql_Same_Name(value, "yes");
    else if (Sql_Same_Name(key, "synchronous"))
      settings.Synchronous = !Sql_Same_Name(value, "off");
  }
  if (provider.empty() || Contains_No_Case(provider, "sqlite")) {
    settings.Provider = TDbProvider::SQLite;
    settings.File = settings.Host;
    settings.Host.clear();
    if (settings.File.empty()) throw EDbError("The connection string names no database file");
    return settings;
  }
  if (Contains_No_Case(provider, "postgres") || Contains_No_Case(provider, "sqloledb") ||
      Contains_No_Case(provider, "sqlncli") || Contains_No_Case(provider, "msdasql")) {
    settings.Provider = TDbProvider::PostgreSQL;
    // "host:port" or "host,port" as one item
    const size_t separator = settings.Host.find_last_of(":,");
    if (separator != std::string::npos && settings.Port.empty() && settings.Host.find('/') == std::string::npos) {
      settings.Port = Trim_Text(settings.Host.substr(separator + 1));
      settings.Host = Trim_Text(settings.Host.substr(0, separator));
    }
    if (settings.IntegratedSecurity) settings.Password.clear();
    return settings;
  }
  throw EDbError("The database provider \"" + provider + "\" is not supported; use SQLite or PostgreSQL");
}

std::string Db_Connection_String_Without_Password(const std::string& connection_string) {
  std::string result;
  bool first = true;
  for (const std::string& item_text : Raw_Items(connection_string)) {
    const size_t equals = item_text.find('=');
    if (equals != std::string::npos && Is_Password_Key(Trim_Text(item_text.substr(0, equals)))) continue;
    if (!first) result += ';';
    result += item_text;
    first = false;
  }
  return result;
}

/*
 * Parses connection strings into settings and takes passwords out of the text, without opening a
 * database. A plain path is taken as a SQLite file; otherwise the Provider item picks the database
 * and the remaining items fill the settings. Item names have several spellings that must lead to
 * the same fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/db/connection_string.h"
#include "core/db/db_error.h"

namespace {

TEST(connection_string, reads_both_providers_and_the_older_item_names) {
  TDbConnectionSettings file = Parse_Db_Connection_String("/data/Project A/Project A.sqlite");
  EXPECT_EQ(file.Provider, TDbProvider::SQLite);
  EXPECT_EQ(file.File, "/data/Project A/Project A.sqlite");

  // The quotes keep the semicolon inside the path; they are not part of the value that reaches
  // File.
  file = Parse_Db_Connection_String("Provider=SQLite;Data Source=\"/data/a;b.sqlite\"");
  EXPECT_EQ(file.Provider, TDbProvider::SQLite);
  EXPECT_EQ(file.File, "/data/a;b.sqlite");

  TDbConnectionSettings server = Parse_Db_Connection_String(
      "Provider=PostgreSQL;Server=db.example;Port=5433;Database=Site7;User ID=geo;Integrated Security=SSPI");
  EXPECT_EQ(server.Provider, TDbProvider::PostgreSQL);
  EXPECT_EQ(server.Host, "db.example");
  EXPECT_EQ(server.Port, "5433");
  EXPECT_EQ(server.Database, "Site7");
  EXPECT_EQ(server.User, "geo");
  EXPECT_TRUE(server.IntegratedSecurity);

  // The item names of the older server strings, with the port in the server item.
  server = Parse_Db_Connection_String(
      "Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=Site7;Data Source=db:5444");
  // An SQLOLEDB provider selects PostgreSQL too, and db:5444 is split at the colon into host and
  // port.
  EXPECT_EQ(server.Provider, TDbProvider::PostgreSQL);
  EXPECT_EQ(server.Host, "db");
  EXPECT_EQ(server.Port, "5444");
  EXPECT_EQ(server.Database, "Site7");

  // Integrated security never sends a password.
  EXPECT_EQ(
      Parse_Db_Connection_String("Provider=PostgreSQL;Database=x;Password=secret;Integrated Security=SSPI").Password,
      "");
  // Only "Off" lets a file's commits go without waiting for the disk.
  for (const auto& [text, synchronous] : std::vector<std::pair<std::string, bool>>{
           {"Provider=SQLite;Data Source=a.sqlite", true},
           {"Provider=SQLite;Data Source=a.sqlite;Synchronous=Off;", false},
           {"Provider=SQLite;synchronous = 'off';Data Source=a.sqlite", false},
           {"Provider=SQLite;Data Source=a.sqlite;Synchronous=Full", true},
           {"Provider=SQLite;Data Source=a.sqlite;Synchronous=Offline", true}})
    EXPECT_EQ(Parse_Db_Connection_String(text).Synchronous, synchronous) << text;
  // An unsupported provider and an empty text are both refused, so neither falls back to being
  // read as a file path.
  EXPECT_THROW(Parse_Db_Connection_String("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb"), EDbError);
  EXPECT_THROW(Parse_Db_Connection_String(""), EDbError);
}

TEST(connection_string, password_never_leaves_in_the_text) {
  EXPECT_EQ(Db_Connection_String_Without_Password("Provider=PostgreSQL;Database=x;Password=secret;User ID=u"),
            "Provider=PostgreSQL;Database=x;User ID=u");
  // PWD counts as a password as well. The quoted value must go as a whole: cutting at its inner
  // semicolon would leave part of the password behind.
  EXPECT_EQ(Db_Connection_String_Without_Password("Provider=PostgreSQL;PWD=\"a;b\";Database=x;"),
            "Provider=PostgreSQL;Database=x;");
}

}  // namespace

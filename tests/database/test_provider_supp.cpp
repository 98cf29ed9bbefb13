/*
 * Checks how TProviderSupp turns a provider name or type into traits, SQL literals, adjusted query
 * text and connection strings. Setting the type replaces the traits, and the literal and text
 * functions then work from them, so a type has to be chosen before text is built. The plain tests
 * compare strings and open no database. The parameterised ones at the end run the produced SQL and
 * connection string against a real database, where a literal counts as right if it finds the
 * stored value.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/errors/ov_error.h"
#include "database/provider_supp.h"
#include "core/db/db_query.h"
#include "platform_db/db_fixture.h"

namespace {

// Dates are day numbers counted from 30 December 1899, with the time as a fraction: 0.4375 * 24 =
// 10.5, which is 10:30.
constexpr double k2March2015 = 42065;
constexpr double k2March2015_1030 = 42065.4375;

TEST(provider_supp, provider_names_give_types_and_installed_names) {
  // A bare name, a versioned name and a whole connection string are all accepted. "MySQLProv" and
  // the empty string come out as ptAccess, not ptUnknown.
  const std::pair<const char*, TProviderType> cases[] = {{"Microsoft.ACE.OLEDB.12.0", ptAccess},
                                                         {"Microsoft.Jet.OLEDB.4.0", ptAccess},
                                                         {"SQLNCLI11", ptSqlServer},
                                                         {"MySQLProv", ptAccess},
                                                         {"SQLite", ptAccess},
                                                         {"PostgreSQL", ptSqlServer},
                                                         {"Provider=SQLOLEDB.1;Data Source=s", ptSqlServer},
                                                         {"", ptAccess}};
  for (const auto& [name, type] : cases) EXPECT_EQ(TProviderSupp::Get_ProviderType(name), type) << name;
  EXPECT_EQ(TProviderSupp::Get_Provider(ptAccess), "SQLite");
  EXPECT_EQ(TProviderSupp::Get_Provider(ptSqlServer), "PostgreSQL");
  EXPECT_EQ(TProviderSupp::Get_Provider(ptUnknown), "");

  TProviderSupp supp;
  EXPECT_EQ(supp.ProviderType(), ptAccess);
  EXPECT_EQ(supp.Provider(), "SQLite");
  supp.SetProvider("SQLOLEDB.1");
  EXPECT_EQ(supp.ProviderType(), ptSqlServer);
  EXPECT_EQ(supp.Provider(), "PostgreSQL");  // the installed provider of the kind, not the name given
  supp.SetProviderType(ptUnknown);
  EXPECT_EQ(supp.Provider(), "");
}

TEST(provider_supp, traits_follow_the_type) {
  struct TTraits {
    TProviderType type;
    char date;
    const char* ident;
    bool quoted, master;
    const char* field_type_name;
    int max_string;
  };
  // One object goes through the rows in turn, so each change of type must replace every trait left
  // by the row before.
  const TTraits table[] = {{ptAccess, '#', "[]", true, false, "JetName", 255},
                           {ptSqlServer, '\'', "[]", true, true, "SQLName", 2000},
                           {ptUnknown, '\'', "\"\"", false, false, "", 255}};
  TProviderSupp supp;
  for (const TTraits& t : table) {
    supp.SetProviderType(t.type);
    EXPECT_EQ(supp.DateChar, t.date);
    EXPECT_EQ(supp.IdentChars, t.ident);
    EXPECT_EQ(supp.UseQuotedIdentifiers, t.quoted);
    EXPECT_EQ(supp.UseMasterDb, t.master);
    EXPECT_EQ(supp.FieldTypeName, t.field_type_name);
    EXPECT_EQ(supp.MaxString, t.max_string);
  }
  // The loop ended on ptUnknown, whose UseQuotedIdentifiers is false, so the name comes back bare.
  // With ptSqlServer the two characters of IdentChars become the opening and closing marks.
  EXPECT_EQ(supp.QuotedIdentifier("Name"), "Name");
  supp.SetProviderType(ptSqlServer);
  EXPECT_EQ(supp.QuotedIdentifier("Name"), "[Name]");
}

TEST(provider_supp, literals_and_adjusted_sql) {
  // The first object keeps the type it is constructed with, ptAccess.
  TProviderSupp access, server, other;
  server.SetProviderType(ptSqlServer);
  other.SetProviderType(ptUnknown);
  EXPECT_EQ(access.QuotedDate(k2March2015), "#03/02/2015#");
  EXPECT_EQ(server.QuotedDate(k2March2015), "'03/02/2015'");
  EXPECT_EQ(other.QuotedDate(k2March2015), "'2015/03/02'");
  // Given text instead of a date, the function adds the delimiters and does not parse or check
  // what is between them.
  EXPECT_EQ(access.QuotedDate("x"), "#x#");
  // True differs between the types: -1, 1 or the word True. SQL built with a fixed number would
  // miss rows on one of them.
  EXPECT_EQ(access.SQLBoolValue(true), "-1");
  EXPECT_EQ(server.SQLBoolValue(true), "1");
  EXPECT_EQ(other.SQLBoolValue(true), "True");
  EXPECT_EQ(access.SQLBoolValue(false), "0");
  EXPECT_EQ(server.SQLBoolValue(false), "0");
  EXPECT_EQ(DateTimeToSQLStrQuoted(access, k2March2015, false), "#03/02/2015#");
  EXPECT_EQ(DateTimeToSQLStrQuoted(server, k2March2015, false), "N'03/02/2015'");
  EXPECT_EQ(DateTimeToSQLStrQuoted(access, k2March2015_1030, true), "#03/02/2015 10:30:00#");

  const std::string sql = "SELECT * FROM [t] WHERE [d] = #01/02/2015 10:30:00# AND [x] = :p";
  // For ptAccess the colons between # signs become dots, while the colon of :p lies outside them
  // and still marks a parameter.
  EXPECT_EQ(access.AdjustQueryString(sql), "SELECT * FROM [t] WHERE [d] = #01/02/2015 10.30.00# AND [x] = :p");
  EXPECT_EQ(server.AdjustQueryString(sql), sql);
  EXPECT_EQ(other.AdjustQueryString("[a] = [b]"), "\"a\" = \"b\"");
  // Text literals are values: their "#", ":" and brackets stay as written.
  const std::string literal = "UPDATE [t] SET [m] = 'Note #1: 10:30 #2 [x]', [n] = 'it''s' WHERE [d] = #1/2/2015 10:30#";
  // The doubled quote in 'it''s' must not end the literal. If it did, the text state would be
  // reversed from there on, and the real date after WHERE would keep its colon.
  EXPECT_EQ(access.AdjustQueryString(literal),
            "UPDATE [t] SET [m] = 'Note #1: 10:30 #2 [x]', [n] = 'it''s' WHERE [d] = #1/2/2015 10.30#");
  EXPECT_EQ(other.AdjustQueryString("[a] = '[b]'"), "\"a\" = '[b]'");

  // %f without a precision gives two decimals, so 1.5 becomes 1.50. %e gives 15 significant digits
  // and a three-digit exponent.
  EXPECT_EQ(access.AdjustQueryString("UPDATE [t] SET [v] = %f, [w] = %.3f, [e] = %e WHERE [id] = %d AND [n] = '%s'",
                                     {1.5, 2.0 / 3, 1234.5, 7LL, std::string("x")}),
            "UPDATE [t] SET [v] = 1.50, [w] = 0.667, [e] = 1.23450000000000E+003 WHERE [id] = 7 AND [n] = 'x'");
  // The formats differ from C's printf: %n is a number with two decimals, here without thousands
  // separators, and %x gives capitals. A width pads on the left, or on the right after a minus,
  // %.3d fills with zeros and %.2s cuts the text.
  EXPECT_EQ(access.AdjustQueryString("%n|%5d|%-4d|%.3d|%x|%g|%.2s|100%%",
                                     {1234567.126, 42LL, 7LL, 5LL, 255LL, 0.5, std::string("abc")}),
            "1234567.13|   42|7   |005|FF|0.5|ab|100%");
  // Arguments are matched strictly: a real for %d and a missing argument both throw, with no
  // rounding or blank.
  EXPECT_THROW(access.AdjustQueryString("%d", {1.5}), EOvError);
  EXPECT_THROW(access.AdjustQueryString("%d %d", {1LL}), EOvError);
}

TEST(provider_supp, connection_strings_carry_no_password) {
  TProviderSupp supp;
  EXPECT_EQ(supp.GetDefaultConnectionString("/data/Site/Site.sqlite", ""),
            "Provider=SQLite;Data Source=/data/Site/Site.sqlite");
  supp.SetProviderType(ptSqlServer);
  // The port stays part of the data source, joined by a colon.
  EXPECT_EQ(supp.GetDefaultConnectionString("db:5433", "Site"),
            "Provider=PostgreSQL;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=Site;Data "
            "Source=db:5433");
  // With integrated security off, the user name takes the place of the SSPI entry. The password is
  // set as well, yet it must not appear in the result.
  supp.IntegratedSecurity = false;
  supp.PersistSecurity = true;
  supp.UserID = "geo";
  supp.Password = "secret";
  EXPECT_EQ(supp.GetDefaultConnectionString("db", "Site"),
            "Provider=PostgreSQL;Persist Security Info=True;User ID=geo;Initial Catalog=Site;Data Source=db;");
  supp.SetProviderType(ptUnknown);
  // The exception is caught by hand so that its text can be compared; FAIL covers the case where
  // nothing is thrown.
  try {
    supp.GetDefaultConnectionString("a", "b");
    FAIL();
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Provider Type has not been set");
  }

  // Both strings start filled so that clearing them can be seen. For SQLite the file path is not
  // handed back as a source.
  std::string source = "x", catalog = "y";
  supp.SetDefaultConnectionStringInfo("Provider=SQLite;Data Source=/p/p.sqlite", source, catalog);
  EXPECT_EQ(supp.ProviderType(), ptAccess);
  EXPECT_EQ(source, "");
  EXPECT_EQ(catalog, "");
  // Lower-case "true" is accepted, and the absent Integrated Security entry has to switch that
  // setting off.
  supp.SetDefaultConnectionStringInfo(
      "Provider=PostgreSQL;Persist Security Info=true;User ID=geo;Password=pw;"
      "Initial Catalog=Site;Data Source=db",
      source, catalog);
  EXPECT_EQ(supp.ProviderType(), ptSqlServer);
  EXPECT_EQ(source, "db");
  EXPECT_EQ(catalog, "Site");
  EXPECT_FALSE(supp.IntegratedSecurity);
  EXPECT_TRUE(supp.PersistSecurity);
  EXPECT_EQ(supp.UserID, "geo");
  // Server, Port and Database are read as other names for the same settings, and h with 5444
  // becomes "h:5444", the form used when a string is built.
  supp.SetDefaultConnectionStringInfo("Provider=PostgreSQL;Server=h;Port=5444;Database=d;Integrated Security=SSPI",
                                      source, catalog);
  EXPECT_TRUE(supp.IntegratedSecurity);
  EXPECT_EQ(source, "h:5444");
  EXPECT_EQ(catalog, "d");
}

TEST(provider_supp, captions_old_and_new_are_read_back) {
  EXPECT_EQ(Provider_Type_From_Caption("MS Access (Jet)"), ptAccess);
  EXPECT_EQ(Provider_Type_From_Caption("ms sql server"), ptSqlServer);
  // The cast relies on the captions standing in the order of the TProviderType values.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Provider_Type_From_Caption(ProviderTypeCaptions[i]), static_cast<TProviderType>(i));
  EXPECT_EQ(Provider_Type_From_Caption("Oracle"), ptUnknown);
}

TEST(provider_supp, servers_come_from_the_environment_and_service_files) {
  ov_test::ScopedEnvironment environment;
  // The second section has an indented key with spaces around the equals sign, and repeats db1,
  // which PGHOST also names; the list must show it once.
  ov_test::write_file(environment.root() / "services.conf", "[site]\nhost=db3\nport=5432\n[other]\n  host = db1\n");
  std::filesystem::create_directories(environment.root() / "etc");
  environment.set("PGHOST", "db1,db2");
  environment.set("PGSERVICEFILE", (environment.root() / "services.conf").string());
  // Points the system-wide service file lookup at an empty directory, so services configured on
  // the test machine do not enter the list.
  environment.set("PGSYSCONFDIR", (environment.root() / "etc").string());
  // An entry already in the list stays first and keeps its spelling. The db2 from PGHOST is not
  // added beside DB2, so names are compared without regard to case.
  std::vector<std::string> servers = {"DB2"};
  TProviderSupp().ListSQLServers(servers);
  // The minimum keeps the range inside the list when fewer than three servers are found, so the
  // test fails on the comparison instead of reading past the end.
  std::vector<std::string> first(servers.begin(), servers.begin() + std::min<size_t>(3, servers.size()));
  EXPECT_EQ(first, (std::vector<std::string>{"DB2", "db1", "db3"}));
  for (size_t i = 3; i < servers.size(); ++i) EXPECT_EQ(servers[i], "localhost");  // a server on this machine
}

// The literals each provider's traits write find the stored values there.
class ProviderSuppTest : public ov_test::DbProviderTest {};

TEST_P(ProviderSuppTest, literals_of_the_traits_find_the_stored_values) {
  db.Execute(
      "CREATE TABLE [Location] ([BhId] COUNTER PRIMARY KEY, [Name] TEXT(20), [Enabled] YESNO, [Drilled] DATETIME)");
  db.Execute("INSERT INTO [Location] ([Name], [Enabled], [Drilled]) VALUES ('A', :on, :when)",
             {{"on", TDbValue::Boolean(true)}, {"when", TDbValue::DateTime(k2March2015_1030)}});
  // This row has no date, so it must stay out of both date comparisons below.
  db.Execute("INSERT INTO [Location] ([Name], [Enabled]) VALUES ('B', False)");
  TProviderSupp supp;
  // Starting from ptUnknown makes the first check a change, which returns true; the second finds
  // the type already right and returns false.
  supp.SetProviderType(ptUnknown);
  EXPECT_TRUE(supp.CheckProvider(db));
  EXPECT_FALSE(supp.CheckProvider(db));
  EXPECT_EQ(supp.ProviderType(), Server() ? ptSqlServer : ptAccess);

  auto count = [&](const std::string& fmt, const std::vector<TSqlFormatArgument>& args) {
    return Scalar(supp.AdjustQueryString(fmt, args)).AsInteger();
  };
  const std::string select = "SELECT Count(*) FROM [Location] WHERE ";
  EXPECT_EQ(count(select + "[Enabled] = %s", {supp.SQLBoolValue(true)}), 1);
  EXPECT_EQ(count(select + "[Enabled] = %s", {supp.SQLBoolValue(false)}), 1);
  EXPECT_EQ(count(select + "[Drilled] = %s", {DateTimeToSQLStrQuoted(supp, k2March2015_1030, true)}), 1);
  // A literal without a time means midnight, so 10:30 on the same day is counted by >= and not by
  // <.
  EXPECT_EQ(count(select + "[Drilled] >= %s", {supp.QuotedDate(k2March2015)}), 1);
  EXPECT_EQ(count(select + "[Drilled] < %s", {supp.QuotedDate(k2March2015)}), 0);
  // Execute returns the number of rows changed, here the one row named B.
  EXPECT_EQ(db.Execute(supp.AdjustQueryString("UPDATE [Location] SET [Enabled] = %s WHERE [Name] = '%s'",
                                              {supp.SQLBoolValue(true), std::string("B")})),
            1);
  EXPECT_EQ(count(select + "[Enabled] = %s", {supp.SQLBoolValue(true)}), 2);
}

TEST_P(ProviderSuppTest, default_connection_string_opens_the_database) {
  TProviderSupp supp;
  supp.CheckProvider(db);
  std::string source, catalog;
  // The server's address is put together from the PostgreSQL environment variables as host:port,
  // with localhost and postgres where they are unset. A file provider needs just the path and
  // leaves the catalog empty.
  if (Server()) {
    const char* host = std::getenv("PGHOST");
    const char* port = std::getenv("PGPORT");
    source = std::string(host ? host : "localhost") + (port ? std::string(":") + port : "");
    const char* database = std::getenv("PGDATABASE");
    catalog = database ? database : "postgres";
  } else {
    source = ov_test::Sqlite_File_Of(ConnectionString());
  }
  // Stays open to the end of the test, because the list of users below has to count it on a
  // server.
  TDbConnection second;
  second.Open(supp.GetDefaultConnectionString(source, catalog));
  EXPECT_EQ(second.Provider(), db.Provider());

  const std::vector<TDatabaseUser> users = List_Database_Users(db);
  ASSERT_FALSE(users.empty());
  EXPECT_FALSE(users[0].Login.empty());
  if (!Server())
    EXPECT_EQ(users[0].Database, source);
  else
    EXPECT_GE(users.size(), 2u);  // this connection and the second one
}

OV_DB_PROVIDERS(ProviderSuppTest);

}  // namespace

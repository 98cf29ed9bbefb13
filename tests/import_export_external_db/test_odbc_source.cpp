// Outside databases read through the ODBC driver manager: the connection
// strings of older templates made ODBC ones, and an SQLite file read through
// its ODBC driver with the value types the importers rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/odbc_connection.h"
#include "support/test_environment.h"

namespace {

// Checks the text conversion of connection strings by itself, then a whole read through
// TOdbcConnection. The data is written by TDbConnection and read back through ODBC, so the
// expected values do not depend on the reader being tested. Both connections are opened with the
// same Provider=SQLite string, and the second test needs the SQLite ODBC driver on the machine.
TEST(OdbcSource, ole_db_connection_strings_become_odbc_strings) {
  // The provider picks the driver and the name its source goes by: Data Source becomes DBQ for Jet
  // and ACE, Database for SQLite and Server for SQLOLEDB. Persist Security Info and Integrated
  // Security do not reach the result, MSDASQL yields the content of its Extended Properties, and a
  // string without a provider comes back unchanged.
  const struct {
    const char* ole_db;
    const char* odbc;
  } cases[] = {
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\data\\wells.mdb;Persist Security Info=False",
       "Driver=MDBTools;DBQ=C:\\data\\wells.mdb"},
      {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/wells.accdb", "Driver=MDBTools;DBQ=/data/wells.accdb"},
      {"Provider=SQLite;Data Source=/data/my wells.db", "Driver=SQLite3;Database=/data/my wells.db;StepAPI=1"},
      {"Provider=PostgreSQL;Server=db1;Port=5433;Database=site;User ID=geo;Integrated Security=SSPI",
       "Driver=PostgreSQL Unicode;Server=db1;Port=5433;Database=site;Uid=geo"},
      {"Provider=SQLOLEDB.1;Data Source=srv;Initial Catalog=Mine", "Driver=FreeTDS;Server=srv;Database=Mine"},
      {"Provider=MSDASQL.1;Data Source=wells;Extended Properties=\"DSN=wells;UID=a\"", "DSN=wells;UID=a"},
      // A value with a separator is braced, so that it cannot add items of its own.
      {"Provider=SQLite;Data Source=\"/data/a;Driver=x.db\"", "Driver=SQLite3;Database={/data/a;Driver=x.db};StepAPI=1"},
      {"Driver=SQLite3;Database=/x.db", "Driver=SQLite3;Database=/x.db"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ole_Db_To_Odbc_Connection_String(c.ole_db), c.odbc) << c.ole_db;
  // An unknown provider is an error, not a string with a guessed driver.
  EXPECT_THROW(Ole_Db_To_Odbc_Connection_String("Provider=Some.Unknown.1;Data Source=x"), EDbError);
}

TEST(OdbcSource, an_sqlite_file_is_read_with_its_tables_columns_and_values) {
  ov_test::ScopedEnvironment environment;
  const std::string file = (environment.root() / "wells.db").string();
  {
    TDbConnection::Create_Database("Provider=SQLite;Data Source=" + file);
    // Lives in the inner block, so the writing connection is gone before the ODBC one opens the
    // same file.
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + file);
    // The blank in the table name makes quoting necessary in each query. The declared types matter
    // as well, since the column types checked below follow them.
    db.Execute("CREATE TABLE \"Hole Data\" (Id INTEGER, Name TEXT, Depth REAL, Sampled DATE)");
    db.Execute("INSERT INTO \"Hole Data\" VALUES (1, 'B-1', 10.5, '2020-03-04')");
    db.Execute("INSERT INTO \"Hole Data\" VALUES (2, 'B''2', NULL, NULL)");
  }
  TOdbcConnection source;
  source.Open("Provider=SQLite;Data Source=" + file);
  ASSERT_TRUE(source.Connected());
  EXPECT_EQ(source.Table_Names(), (std::vector<std::string>{"Hole Data"}));
  EXPECT_FALSE(Odbc_Source_Uses_Brackets(source.Dbms_Name())) << source.Dbms_Name();

  // The bound value holds one quote, B'2, where the INSERT literal had to double it; a parameter
  // needs no escaping.
  auto cursor = source.Query("SELECT Id, Name, Depth, Sampled FROM \"Hole Data\" WHERE Name = ? ORDER BY Id",
                             {TDbValue::Text("B'2")});
  ASSERT_EQ(cursor->Columns().size(), 4u);
  EXPECT_EQ(cursor->Columns()[0].Type, TDbFieldType::ftInteger);
  // The type belongs to the column, so Depth is a float although the one matching row holds NULL
  // there.
  EXPECT_EQ(cursor->Columns()[2].Type, TDbFieldType::ftFloat);
  std::vector<TDbValue> row;
  ASSERT_TRUE(cursor->Fetch(row));
  EXPECT_EQ(row[0].AsInteger(), 2);
  EXPECT_EQ(row[1].AsString(), "B'2");
  EXPECT_TRUE(row[2].IsNull());
  EXPECT_TRUE(row[3].IsNull());
  EXPECT_FALSE(cursor->Fetch(row));

  cursor = source.Query("SELECT Depth, Sampled FROM \"Hole Data\" WHERE Id = ?", {TDbValue::Integer(1)});
  ASSERT_TRUE(cursor->Fetch(row));
  EXPECT_EQ(row[0].AsFloat(), 10.5);
  EXPECT_EQ(row[1].Kind(), TDbValueKind::DateTime);
  // The stored text has no time, so the value reads as midnight.
  EXPECT_EQ(Day_Number_To_Db_Text(row[1].AsDateTime()), "2020-03-04 00:00:00");

  // The error comes from Query itself, before any Fetch.
  EXPECT_THROW(source.Query("SELECT Nothing FROM Nowhere"), EDbError);
  TOdbcConnection missing;
  EXPECT_THROW(missing.Open("Driver=No Such Driver;Database=/x"), EDbError);
  // A failed Open leaves the object unconnected.
  EXPECT_FALSE(missing.Connected());
}

}  // namespace

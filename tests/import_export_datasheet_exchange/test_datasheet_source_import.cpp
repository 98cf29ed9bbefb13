/*
 * Checks how a table read through ODBC reaches a datasheet as text, with a SQLite database built
 * by a Python script as the source. Table name quoting is tested on its own, without a connection.
 * The fixture tests connect first, then open a table to get its fields with their initial check
 * marks; the import takes that field list and copies the checked ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/zardoz.h"
#include "exchange_sheet_fixture.h"
#include "import_export/datasheet_exchange/datasheet_source_import.h"
#include "core/db/db_error.h"

namespace {

using Lines = std::vector<std::string>;

// A closing delimiter inside a name is doubled, so the name cannot end its own quoting: between [
// and ], odd]name becomes [odd]]name].
TEST(SourceTableNames, names_are_delimited_and_never_end_their_quoting) {
  struct TCase {
    const char* name;
    const char* left;
    const char* right;
    // Decides the quoting only when the left delimiter is blank or empty and the name is not
    // plain: true gives [Well Logs], false gives double quotes.
    bool brackets;
    const char* expected;
  };
  for (const TCase& c : {
           TCase{"Wells", "[", "]", true, "[Wells]"},
           TCase{"Wells", "\"", "\"", false, "\"Wells\""},
           TCase{"odd]name", "[", "]", true, "[odd]]name]"},
           TCase{"a\"; DROP TABLE x; --", "\"", "\"", false, "\"a\"\"; DROP TABLE x; --\""},
           // Without delimiters a plain name stays bare, any other is quoted
           // as the source quotes.
           TCase{"Wells", " ", "]", true, "Wells"},
           TCase{"Wells", "", "", false, "Wells"},
           TCase{"Well Logs", "", "", true, "[Well Logs]"},
           TCase{"x; DELETE FROM y", " ", " ", false, "\"x; DELETE FROM y\""},
       })
    EXPECT_EQ(Delimited_Table_Name(c.name, c.left, c.right, c.brackets), c.expected) << c.name;
}

// A SQLite database reached through the system's ODBC driver.
class SourceImport : public ov_test::ExchangeSheetTest {
 protected:
  // Call once per test: the tables are created unconditionally, so a second run on the same file
  // would fail in the script.
  std::string database() {
    const std::string file = path("source.db");
    python(
        "import sys, sqlite3\n"
        "db = sqlite3.connect(sys.argv[1])\n"
        "db.execute('CREATE TABLE \"Well Logs\" (Name TEXT, Depth REAL, Count INTEGER, Sampled DATE, Notes BLOB)')\n"
        "db.executemany('INSERT INTO \"Well Logs\" VALUES (?, ?, ?, ?, ?)',\n"
        "               [('B-1', 12.5, 3, '2020-03-15', b'x'), ('B-2', None, 4, None, None),\n"
        "                ('B-3', 3000000.0, 5, None, None), ('B-4', 512345.678901, 6, None, None)])\n"
        "db.execute('CREATE TABLE Dates (D1 DATE, D2 TIMESTAMP)')\n"
        "db.execute(\"INSERT INTO Dates VALUES ('2020-01-01', '2020-01-01 10:00:00')\")\n"
        "db.commit()\n",
        {file});
    return "Driver=SQLite3;Database=" + file;
  }
};

TEST_F(SourceImport, a_table_of_an_odbc_source_fills_the_sheet_as_text) {
  TSourceImport source;
  source.Connect(database());
  ASSERT_TRUE(source.Connected());
  EXPECT_EQ(source.Source_Text(), "Connected using: SQLite");
  const Lines tables = source.Tables();
  EXPECT_NE(std::find(tables.begin(), tables.end(), "Well Logs"), tables.end());
  std::vector<TSourceField> fields = source.Open_Table("Well Logs", "\"", "\"");
  EXPECT_EQ(source.Record_Count(), 4);
  ASSERT_EQ(fields.size(), 5u);
  Lines checked;
  for (const auto& f : fields) checked.push_back(f.Name + (f.Checked ? " on" : " off"));
  EXPECT_EQ(checked, (Lines{"Name on", "Depth on", "Count on", "Sampled off", "Notes off"}));

  // Old cells are put in first, so the row comparison below also proves that the import replaces
  // them.
  fill({"old"}, {{"x"}, {"y"}, {"z"}});
  ASSERT_TRUE(source.Import(sheet, "Well Logs", fields));
  // Seven columns: two ahead of the data, one for each of the three checked fields, and two blank
  // ones, which give the empty titles at the end.
  EXPECT_EQ(sheet.ColCount(), 3 + 4);
  EXPECT_EQ(titles(6), (Lines{"Name", "Depth", "Count", "", ""}));
  // Reals with every digit and never in exponent form (3000000, not 3e+06).
  const Lines copied = {"B-1|12.5|3", "B-2||4", "B-3|3000000|5", "B-4|512345.678901|6"};
  EXPECT_EQ(data_rows(), copied);
  // Four records and two blank rows after them.
  EXPECT_EQ(sheet.RowCount(), sheet.First_Data_Row() + 6);
  EXPECT_TRUE(sheet.Modified());

  // Dates only: nothing starts checked, and nothing is imported.
  std::vector<TSourceField> dates = source.Open_Table("Dates", "[", "]");
  ASSERT_EQ(dates.size(), 2u);
  EXPECT_FALSE(dates[0].Checked || dates[1].Checked);
  // With no field checked the import returns false and leaves the rows of the previous import in
  // place.
  EXPECT_FALSE(source.Import(sheet, "Dates", dates));
  EXPECT_EQ(data_rows(), copied);
}

TEST_F(SourceImport, a_source_or_table_that_cannot_be_opened_is_reported) {
  TSourceImport source;
  EXPECT_THROW(source.Connect("Driver=NoSuchDriver;Database=/nowhere"), EDbError);
  // A failed connection leaves the object unconnected but usable, as the next call shows.
  EXPECT_FALSE(source.Connected());
  source.Connect(database());
  try {
    source.Open_Table("Missing", "[", "]");
    FAIL() << "no error";
  } catch (const EDbError& error) {
    // The error text carries the SQL statement, with the name in the delimiters passed to
    // Open_Table.
    EXPECT_NE(std::string(error.what()).find("SELECT [Missing].* FROM [Missing]"), std::string::npos) << error.what();
  }
}

}  // namespace

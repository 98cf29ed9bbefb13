/*
 * Runs the borehole operations on the sample project and reads the outcome back from the tables,
 * the dictionary and the written file, besides checking the return values. The database tests run
 * once for each provider, while the check of position names needs no project. SymbolStatus adds a
 * system database to the project and gives the boreholes known statuses, symbols and colors, so
 * that each change or refusal shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "borehole_manager/borehole_operations.h"
#include "borehole_manager/manager_fixture.h"
#include "platform/errors/ov_error.h"
#include "core/html_message.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "core/db/sql_tokens.h"

namespace ov_test {
namespace {

using BoreholeOperations = ManagerProjectTest;

TEST_P(BoreholeOperations, DisabledBoreholesAreListedById) {
  EXPECT_EQ(Disabled_Borehole_Ids(dm->ADOConnection1), std::vector<int>{sample.A2});
  // Without a WHERE this reaches A-2 too, which was already disabled, so the list grows from one
  // id to three.
  db.Execute("UPDATE [Location] SET [Enabled] = :f", {{"f", TDbValue::Boolean(false)}});
  EXPECT_EQ(Disabled_Borehole_Ids(dm->ADOConnection1).size(), 3u);
}

TEST_P(BoreholeOperations, TheStatisticsFileReplacesAnOldOne) {
  // The old text must outrun the 34 bytes written next: overwriting without truncation would leave
  // its tail in the comparison.
  std::ofstream(project / "Statistics.txt") << "old text that is longer than the new one\n";
  const std::string file = Write_Statistics_File(project.string(), {"Project Dimensions", "", "Point Data"});
  EXPECT_EQ(std::filesystem::path(file), project / "Statistics.txt");
  // Binary mode keeps each \r\n as written; text mode on Windows would turn it into \n.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "Project Dimensions\r\n\r\nPoint Data\r\n");
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST_P(BoreholeOperations, WellIdentifiersAreAddedOnce) {
  const auto location_columns = [this] {
    std::vector<std::string> names;
    for (const TDbColumnInfo& column : db.Columns("Location"))
      if (Sql_Same_Name(column.Name, "API") || Sql_Same_Name(column.Name, "UWI")) names.push_back(column.Name);
    return names;
  };
  const auto dictionary_fields = [] {
    int count = 0;
    dmDict->PositionCdTable("Location");
    for (dmDict->cdField.First(); !dmDict->cdField.Eof(); dmDict->cdField.Next()) {
      const std::string name = dmDict->cdField.FieldByName("FieldName").AsString();
      if (name == "API" || name == "UWI") {
        ++count;
        // Checked inside the count, so it runs at both calls; a missing field shows only in the
        // count.
        EXPECT_EQ(dmDict->cdField.FieldByName("Size").AsInteger(), 80);
      }
    }
    return count;
  };
  // Neither column may exist yet, or the first call would have nothing to add.
  ASSERT_TRUE(location_columns().empty());
  EXPECT_TRUE(Ensure_Well_Identifier_Fields(dm->ADOConnection1));
  EXPECT_EQ(location_columns().size(), 2u);
  EXPECT_EQ(dictionary_fields(), 2);
  // The second call finds both fields, reports that nothing was added and leaves no duplicate
  // dictionary entries.
  EXPECT_FALSE(Ensure_Well_Identifier_Fields(dm->ADOConnection1));
  EXPECT_EQ(dictionary_fields(), 2);
  // The values written there are kept as text.
  db.Execute("UPDATE [Location] SET [API] = '42-501-20130' WHERE [Name] = 'B-1'");
  EXPECT_EQ(Rows("SELECT [API] FROM [Location] WHERE [Name] = 'B-1'"), std::vector<std::string>{"42-501-20130"});
}

// The accepted names are X, Y or Z in either case, alone or followed by a single 1 or 2; "X0",
// "Z3" and "X12" fail on their ending.
TEST(ComputedPositionNames, AreOneAxisLetterWithAnOptionalEnd) {
  for (const char* name : {"X", "y", "Z", "X1", "y1", "Z2", "x2"}) EXPECT_TRUE(Is_Computed_Position_Name(name)) << name;
  for (const char* name : {"", "XX", "Z3", "X12", "W", "Depth", "X0"})
    EXPECT_FALSE(Is_Computed_Position_Name(name)) << name;
}

// Symbols from a well-status field, on the system database's well-status
// table; the status is kept in the Location field pls_description.
class SymbolStatus : public BoreholeOperations {
 protected:
  void SetUp() override {
    BoreholeOperations::SetUp();
    if (IsSkipped()) return;
    std::string error;
    const std::string database = (environment->root() / "ov_system.sqlite").string();
    const char* tables = std::getenv("OV_TABLES");
    // OV_TABLES names the folder of table sources, else "tables" under the working directory is
    // used. A failed build ends set-up, and GoogleTest then leaves out the test body.
    ASSERT_TRUE(Build_System_Database(database, tables ? tables : "tables", error)) << error;
    Create_System_Data_Module(database);
    // Two statuses have a symbol, 21 for gas and 20 for Oil in the cases below; the third is one
    // the table does not know.
    Set_Status("B-1", "gas");
    Set_Status("A-2", "Oil");
    Set_Status("C-3", "Unheard Of");
    db.Execute("UPDATE [Location] SET [SymbolTypeId] = 1, [Color] = 7");
  }
  void TearDown() override {
    // Released in the reverse order of set-up, before the project beneath it is torn down.
    Free_System_Data_Module();
    BoreholeOperations::TearDown();
  }
  void Set_Status(const std::string& name, const std::string& status) {
    db.Execute("UPDATE [Location] SET [pls_description] = :s WHERE [Name] = :n",
               {{"s", TDbValue::Text(status)}, {"n", TDbValue::Text(name)}});
  }
  std::vector<std::string> Symbols() { return Rows("SELECT [Name], [SymbolTypeId] FROM [Location] ORDER BY [Name]"); }
  TSymbolStatusRefusal Update(const std::string& field, bool use_default, TStatusBoreholes which, int& changed) {
    // Symbol 9 with color 255 is the default for unknown statuses, and C-3 is the current
    // borehole, which decides the outcome for sbCurrent.
    return Update_Symbol_Status(dm->ADOConnection1, field, use_default, which, symbol_rec{9, 255}, "C-3", changed);
  }
};

TEST_P(SymbolStatus, BoreholesTakeTheSymbolOfTheirStatus) {
  struct TCase {
    TStatusBoreholes which;
    bool use_default;
    std::vector<std::string> symbols;
    int changed;
  };
  // In the sbEnabled case A-2 is disabled and keeps 1, B-1 takes 21 for gas, and C-3 keeps 1
  // because its status is unknown and no default is asked for: one change.
  const std::vector<TCase> cases = {
      {sbAll, false, {"A-2|20", "B-1|21", "C-3|1"}, 2},   // unknown status left alone
      {sbAll, true, {"A-2|20", "B-1|21", "C-3|9"}, 3},    // or given the default
      {sbEnabled, false, {"A-2|1", "B-1|21", "C-3|1"}, 1},
      {sbCurrent, true, {"A-2|1", "B-1|1", "C-3|9"}, 1},  // only the borehole named
  };
  for (const TCase& c : cases) {
    // The cases share one database, so each starts from symbol 1 again; otherwise the 20 and 21 of
    // an earlier case would remain.
    db.Execute("UPDATE [Location] SET [SymbolTypeId] = 1, [Color] = 7");
    int changed = -1;
    // The blanks around the field name are deliberate: the name must still be found.
    ASSERT_EQ(Update(" pls_description ", c.use_default, c.which, changed), TSymbolStatusRefusal::None);
    EXPECT_EQ(Symbols(), c.symbols) << c.which << c.use_default;
    EXPECT_EQ(changed, c.changed);
  }
  // These colors come from the last case alone: C-3 took the default's 255, while B-1 was not
  // selected and keeps the 7 of the reset.
  EXPECT_EQ(Rows("SELECT [Color] FROM [Location] WHERE [Name] = 'C-3'"), std::vector<std::string>{"255"});
  EXPECT_EQ(Rows("SELECT [Color] FROM [Location] WHERE [Name] = 'B-1'"), std::vector<std::string>{"7"});
}

struct THtmlRecorder : IHtmlMessageFace {
  std::vector<std::string> shown;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return 1;
  }
};

// The engine says which field it refused and shows nothing: the Borehole
// Manager's window words it (test_bm_operations).
TEST_P(SymbolStatus, AMissingOrEmptyFieldChangesNothingAndAsksNothing) {
  THtmlRecorder html;
  Set_Html_Message_Face(&html);
  // The bracket in the last name would close a quoted SQL identifier if pasted into a statement;
  // it must be refused like any other unknown field.
  const std::vector<std::pair<std::string, TSymbolStatusRefusal>> cases = {
      {"  ", TSymbolStatusRefusal::No_Field},
      {"NoSuchField", TSymbolStatusRefusal::Unknown_Field},
      {"Name] = 1; --", TSymbolStatusRefusal::Unknown_Field}};
  for (const auto& [field, refusal] : cases) {
    int changed = -1;
    EXPECT_EQ(Update(field, true, sbAll, changed), refusal) << field;
    // Starting from -1 shows that a refusal sets the count to 0 itself.
    EXPECT_EQ(changed, 0);
  }
  // The recorder lives on this test's stack, so it must be unhooked before the test returns.
  Set_Html_Message_Face(nullptr);
  // The calls asked for all boreholes with the default, so an update that got through would show
  // as symbol 9.
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"A-2|1", "B-1|1", "C-3|1"}));
  EXPECT_TRUE(messages.seen.empty());
  EXPECT_TRUE(html.shown.empty());
}

OV_DB_PROVIDERS(BoreholeOperations);
// The derived fixture is a suite of its own, and its TEST_P tests need their own instantiation to
// run.
OV_DB_PROVIDERS(SymbolStatus);

}  // namespace
}  // namespace ov_test

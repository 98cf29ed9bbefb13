#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "borehole_manager/borehole_operations.h"
#include "borehole_manager/manager_fixture.h"
#include "core/errors/ov_error.h"
#include "core/html_message.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/system_tables.h"
#include "platform/db/sql_tokens.h"

namespace ov_test {
namespace {

class BoreholeOperations : public ManagerProjectTest {
 protected:
  // Rows of every borehole table (and Location) by "table|BhId".
  std::map<std::string, std::string> Counts() {
    std::map<std::string, std::string> counts;
    std::vector<std::string> tables = Borehole_Data_Tables(dm->ADOConnection1);
    tables.push_back("Location");
    if (db.TableExists("WellPick")) tables.push_back("WellPick");
    for (const std::string& table : tables)
      for (const std::string& row : Rows("SELECT [BhId], Count(*) FROM [" + table + "] GROUP BY [BhId]"))
        counts[table + "|" + row.substr(0, row.find('|'))] = row.substr(row.find('|') + 1);
    return counts;
  }
  static std::map<std::string, std::string> Without(std::map<std::string, std::string> counts, int id) {
    for (auto it = counts.begin(); it != counts.end();)
      it = it->first.substr(it->first.find('|') + 1) == std::to_string(id) ? counts.erase(it) : std::next(it);
    return counts;
  }
  void Add_Well_Picks() {
    db.Execute("CREATE TABLE [WellPick] ([WellPickId] COUNTER PRIMARY KEY, [BhId] LONG)");
    for (int id : {sample.B1, sample.C3, sample.B1})
      db.Execute("INSERT INTO [WellPick] ([BhId]) VALUES (:b)", {{"b", TDbValue::Integer(id)}});
  }
  std::string Id_Of(const std::string& name) {
    const auto rows = Rows("SELECT [BhId] FROM [Location] WHERE [Name] = :n", {{"n", TDbValue::Text(name)}});
    return rows.empty() ? std::string() : rows.front();
  }
};

TEST_P(BoreholeOperations, TheBoreholeTablesComeFromTheDictionary) {
  const std::vector<std::string> tables = Borehole_Data_Tables(dm->ADOConnection1);
  for (const char* table : {"Orientation", "Lithology", "Interval", "TmInterval", "Point", "IText", "PText", "Ouroboros"})
    EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
  for (const char* table : {"Location", "IntervalType", "ProjectInfo", "Section"})
    EXPECT_EQ(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
}

TEST_P(BoreholeOperations, DeletingABoreholeRemovesItsRowsEverywhereAndKeepsTheOthers) {
  Add_Well_Picks();
  const auto before = Counts();
  ASSERT_EQ(before.at("Interval|" + std::to_string(sample.B1)), "3");
  ASSERT_EQ(before.at("WellPick|" + std::to_string(sample.B1)), "2");

  Delete_Borehole(dm->ADOConnection1, sample.B1);

  EXPECT_EQ(Counts(), Without(before, sample.B1));
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] ORDER BY [Name]"), (std::vector<std::string>{"A-2", "C-3"}));
}

TEST_P(BoreholeOperations, AFailedDeleteChangesNothing) {
  // A late table of the list that cannot be deleted from: the tables
  // before it were already emptied when it fails.
  db.Execute("DROP TABLE [PText]");
  db.Execute("CREATE VIEW [PText] AS SELECT DISTINCT [BhId] FROM [Location]");
  const auto before = Counts();
  EXPECT_THROW(Delete_Borehole(dm->ADOConnection1, sample.B1), std::exception);
  EXPECT_EQ(Counts(), before);
  EXPECT_FALSE(dm->ADOConnection1.InTransaction());
}

TEST_P(BoreholeOperations, DuplicatingCopiesEveryRowUnderNewKeysAndAUniqueName) {
  const auto before = Counts();
  const int copy = Duplicate_Borehole(dm->ADOConnection1, sample.B1);
  ASSERT_GT(copy, 0);
  EXPECT_NE(copy, sample.B1);
  EXPECT_EQ(Id_Of("B-1 Copy"), std::to_string(copy));

  // The original and everything else are as they were; the copy has as
  // many rows in every table as the original.
  const auto after = Counts();
  EXPECT_EQ(Without(after, copy), before);
  for (const auto& [key, count] : before) {
    if (key.substr(key.find('|') + 1) == std::to_string(sample.B1)) {
      EXPECT_EQ(after.at(key.substr(0, key.find('|') + 1) + std::to_string(copy)), count) << key;
    }
  }

  // Same values, own keys.
  const std::string values = "SELECT [IntervalTypeId], [Depth1], [Depth2], [Value], [X1], [Z2] FROM [Interval] "
                             "WHERE [BhId] = :b ORDER BY [IntervalTypeId], [Depth1]";
  EXPECT_EQ(Rows(values, {{"b", TDbValue::Integer(copy)}}), Rows(values, {{"b", TDbValue::Integer(sample.B1)}}));
  EXPECT_EQ(Rows("SELECT Count(*) FROM [Interval] a INNER JOIN [Interval] b ON a.[IntervalId] = b.[IntervalId] "
                 "WHERE a.[BhId] = :o AND b.[BhId] = :c",
                 {{"o", TDbValue::Integer(sample.B1)}, {"c", TDbValue::Integer(copy)}}),
            std::vector<std::string>{"0"});
  const std::string collar = "SELECT [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], [Enabled] "
                             "FROM [Location] WHERE [BhId] = :b";
  EXPECT_EQ(Rows(collar, {{"b", TDbValue::Integer(copy)}}), Rows(collar, {{"b", TDbValue::Integer(sample.B1)}}));

  // A second copy takes the next free name.
  const int second = Duplicate_Borehole(dm->ADOConnection1, sample.B1);
  EXPECT_EQ(Id_Of("B-1 Copy 2"), std::to_string(second));
}

// Every value of every row, dates, memos and blanks included, in every
// borehole table: the copy's rows equal the original's, the original's rows
// are as they were.
TEST_P(BoreholeOperations, TheCopyCarriesEveryValueOfEveryTable) {
  const TDbValue b1 = TDbValue::Integer(sample.B1);
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [StratType] ([Name]) VALUES ('Top')");
  db.Execute("INSERT INTO [AquiferType] ([Name]) VALUES ('Upper')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT :b, 0, 7.25, "
             "Max([LithTypeId]), 'fine \"sand\"' FROM [LithType]",
             {{"b", b1}});
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId], [D1DipDirection], "
             "[D2DipAngle]) SELECT :b, 0, 12, Max([StratTypeId]), 135.5, 12 FROM [StratType]",
             {{"b", b1}});
  db.Execute("INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT :b, 3, 9, "
             "Max([AquiferTypeId]), :d FROM [AquiferType]",
             {{"b", b1}, {"d", TDbValue::DateTime(44320.5)}});
  db.Execute("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (:b, 10, 45, -80)",
             {{"b", b1}});
  db.Execute("INSERT INTO [Ouroboros] ([BhId], [X], [Y], [Z], [Depth]) VALUES (:b, 0, 0, -10, 10)", {{"b", b1}});
  db.Execute("INSERT INTO [Symbol] ([BhId], [Depth], [Comment], [SymbolTypeId]) VALUES (:b, 2, NULL, 5)", {{"b", b1}});

  // The row's values but for its key, its borehole and (in Location) its name.
  auto values = [&](const std::string& table, int bh) {
    std::string columns;
    for (const TDbColumnInfo& column : db.Columns(table))
      if (!column.AutoIncrement && !Sql_Same_Name(column.Name, "BhId") &&
          !(table == "Location" && Sql_Same_Name(column.Name, "Name")))
        columns += (columns.empty() ? "[" : ", [") + column.Name + "]";
    std::vector<std::string> rows = Rows("SELECT " + columns + " FROM [" + table + "] WHERE [BhId] = :b",
                                         {{"b", TDbValue::Integer(bh)}});
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  std::vector<std::string> tables = Borehole_Data_Tables(dm->ADOConnection1);
  std::map<std::string, std::vector<std::string>> before;
  for (const std::string& table : tables) before[table] = values(table, sample.B1);
  ASSERT_EQ(before["Aquifer"].size(), 1u);

  const int copy = Duplicate_Borehole(dm->ADOConnection1, sample.B1);
  for (const std::string& table : tables) {
    EXPECT_EQ(values(table, sample.B1), before[table]) << table;
    EXPECT_EQ(values(table, copy), before[table]) << table;
  }
  // The Location row too, under its own name.
  EXPECT_EQ(values("Location", copy), values("Location", sample.B1));
  EXPECT_EQ(Id_Of("B-1"), std::to_string(sample.B1));
}

TEST_P(BoreholeOperations, DuplicatingAMissingBoreholeRaisesAndChangesNothing) {
  const auto before = Counts();
  EXPECT_THROW(Duplicate_Borehole(dm->ADOConnection1, 999999), EOvError);
  EXPECT_EQ(Counts(), before);
}

TEST_P(BoreholeOperations, UniqueNamesSkipTakenOnesAndFitTheNameField) {
  db.Execute("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc]) VALUES ('c-3 copy', :t, :t)",
             {{"t", TDbValue::Boolean(true)}});
  const std::string long_name(78, 'x');
  struct TCase {
    std::string name, expected;
  };
  for (const TCase& c : std::vector<TCase>{{"B-1", "B-1 Copy"},
                                           {"C-3", "C-3 Copy 2"},
                                           {long_name, std::string(75, 'x') + " Copy"},
                                           {std::string(74, 'x') + "\xC3\xA9yy", std::string(74, 'x') + " Copy"}})
    EXPECT_EQ(Unique_Borehole_Name(dm->ADOConnection1, c.name), c.expected) << c.name;
}

TEST_P(BoreholeOperations, DisabledBoreholesAreListedById) {
  EXPECT_EQ(Disabled_Borehole_Ids(dm->ADOConnection1), std::vector<int>{sample.A2});
  db.Execute("UPDATE [Location] SET [Enabled] = :f", {{"f", TDbValue::Boolean(false)}});
  EXPECT_EQ(Disabled_Borehole_Ids(dm->ADOConnection1).size(), 3u);
}

TEST_P(BoreholeOperations, TheStatisticsFileReplacesAnOldOne) {
  std::ofstream(project / "Statistics.txt") << "old text that is longer than the new one\n";
  const std::string file = Write_Statistics_File(project.string(), {"Project Dimensions", "", "Point Data"});
  EXPECT_EQ(std::filesystem::path(file), project / "Statistics.txt");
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
        EXPECT_EQ(dmDict->cdField.FieldByName("Size").AsInteger(), 80);
      }
    }
    return count;
  };
  ASSERT_TRUE(location_columns().empty());
  EXPECT_TRUE(Ensure_Well_Identifier_Fields(dm->ADOConnection1));
  EXPECT_EQ(location_columns().size(), 2u);
  EXPECT_EQ(dictionary_fields(), 2);
  EXPECT_FALSE(Ensure_Well_Identifier_Fields(dm->ADOConnection1));
  EXPECT_EQ(dictionary_fields(), 2);
  // The values written there are kept as text.
  db.Execute("UPDATE [Location] SET [API] = '42-501-20130' WHERE [Name] = 'B-1'");
  EXPECT_EQ(Rows("SELECT [API] FROM [Location] WHERE [Name] = 'B-1'"), std::vector<std::string>{"42-501-20130"});
}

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
    ASSERT_TRUE(Build_System_Database(database, tables ? tables : "tables", error)) << error;
    Create_System_Data_Module(database);
    Set_Status("B-1", "gas");
    Set_Status("A-2", "Oil");
    Set_Status("C-3", "Unheard Of");
    db.Execute("UPDATE [Location] SET [SymbolTypeId] = 1, [Color] = 7");
  }
  void TearDown() override {
    Free_System_Data_Module();
    BoreholeOperations::TearDown();
  }
  void Set_Status(const std::string& name, const std::string& status) {
    db.Execute("UPDATE [Location] SET [pls_description] = :s WHERE [Name] = :n",
               {{"s", TDbValue::Text(status)}, {"n", TDbValue::Text(name)}});
  }
  std::vector<std::string> Symbols() { return Rows("SELECT [Name], [SymbolTypeId] FROM [Location] ORDER BY [Name]"); }
  bool Update(const std::string& field, bool use_default, TStatusBoreholes which, int& changed) {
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
  const std::vector<TCase> cases = {
      {sbAll, false, {"A-2|20", "B-1|21", "C-3|1"}, 2},   // unknown status left alone
      {sbAll, true, {"A-2|20", "B-1|21", "C-3|9"}, 3},    // or given the default
      {sbEnabled, false, {"A-2|1", "B-1|21", "C-3|1"}, 1},
      {sbCurrent, true, {"A-2|1", "B-1|1", "C-3|9"}, 1},  // only the borehole named
  };
  for (const TCase& c : cases) {
    db.Execute("UPDATE [Location] SET [SymbolTypeId] = 1, [Color] = 7");
    int changed = -1;
    ASSERT_TRUE(Update(" pls_description ", c.use_default, c.which, changed));
    EXPECT_EQ(Symbols(), c.symbols) << c.which << c.use_default;
    EXPECT_EQ(changed, c.changed);
  }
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

TEST_P(SymbolStatus, AMissingOrEmptyFieldChangesNothing) {
  THtmlRecorder html;
  Set_Html_Message_Face(&html);
  for (const std::string field : {"  ", "NoSuchField", "Name] = 1; --"}) {
    int changed = -1;
    EXPECT_FALSE(Update(field, true, sbAll, changed)) << field;
    EXPECT_EQ(changed, 0);
  }
  Set_Html_Message_Face(nullptr);
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"A-2|1", "B-1|1", "C-3|1"}));
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].text, "No Field to base the update on was specified.");
  ASSERT_EQ(html.shown.size(), 2u);
  EXPECT_NE(html.shown[0].find("The Field '<i>NoSuchField</i>' was not found."), std::string::npos);
}

OV_DB_PROVIDERS(BoreholeOperations);
OV_DB_PROVIDERS(SymbolStatus);

}  // namespace
}  // namespace ov_test

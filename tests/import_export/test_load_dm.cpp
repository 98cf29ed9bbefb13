/*
 * Runs the loader's delete, duplicate, naming, clearing and location calls on a sample project
 * database and compares the tables before and after. The loader works on its own connection while
 * the checks query through the fixture's, so they see what the loader has made visible to others.
 * Helpers turn row counts into a map keyed by table and borehole, which lets one comparison cover
 * many tables at once. The tests are parameterized, and values whose text may differ, such as
 * booleans, are compared with that in mind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/errors/ov_error.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader_fixture.h"
#include "core/db/sql_tokens.h"

namespace ov_test {
namespace {

class LoaderModule : public LoaderProjectTest {
 protected:

  // Tables whose rows belong to a borehole and are expected to be both deleted and copied with it.
  // Location, Ouroboros and WellPick are not listed, because a copy treats them differently;
  // Counts adds them itself. The list is built once, on the first call.
  static const std::vector<std::string>& Page_Tables() {
    static const std::vector<std::string> tables = {
        "Orientation", "Stratigraphy", "Lithology", "HydroStratigraphy", "WellConstruction", "Aquifer",
        "Interval",    "TmInterval",   "IText",     "Point",             "PText",            "Fracture",
        "Symbol",      "Pattern",      "Vector",    "Bitmap",            "RockColor"};
    return tables;
  }
  // Rows of the borehole tables, the path cache, the well picks and
  // Location by "table|BhId".
  std::map<std::string, std::string> Counts() {
    std::vector<std::string> tables = Page_Tables();
    for (const char* table : {"Location", "Ouroboros", "WellPick"}) tables.push_back(table);
    std::map<std::string, std::string> counts;
    // A result row such as "3|2" is split at the bar: for Interval it becomes the entry
    // "Interval|3" with the value "2". A borehole without rows in a table has no entry there, not
    // one with "0".
    for (const std::string& table : tables)
      for (const std::string& row : Rows("SELECT [BhId], Count(*) FROM [" + table + "] GROUP BY [BhId]"))
        counts[table + "|" + row.substr(0, row.find('|'))] = row.substr(row.find('|') + 1);
    return counts;
  }
  // Works on a copy of the map, so the caller's counts stay usable. The id is compared with the
  // whole text behind the bar, so 1 does not match "Interval|11". Since erase gives the next
  // position, the loop must not step on again after it.
  static std::map<std::string, std::string> Without(std::map<std::string, std::string> counts, int id) {
    for (auto it = counts.begin(); it != counts.end();)
      it = it->first.substr(it->first.find('|') + 1) == std::to_string(id) ? counts.erase(it) : std::next(it);
    return counts;
  }
  // Has to run before Counts, which reads WellPick, a table that is created here.
  void Add_Path_And_Picks() {
    db.Execute("CREATE TABLE [WellPick] ([WellPickId] COUNTER PRIMARY KEY, [BhId] LONG)");
    // B1 is listed twice and C3 once, so a delete of B1 has two picks to remove and one it must
    // leave.
    for (int id : {sample.B1, sample.C3, sample.B1})
      db.Execute("INSERT INTO [WellPick] ([BhId]) VALUES (:b)", {{"b", TDbValue::Integer(id)}});
    db.Execute("INSERT INTO [Ouroboros] ([BhId], [X], [Y], [Z], [Depth]) VALUES (:b, 0, 0, -10, 10)",
               {{"b", TDbValue::Integer(sample.B1)}});
  }
  void Add_Borehole(const std::string& name) {
    db.Execute("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc]) VALUES (:n, :t, :t)",
               {{"n", TDbValue::Text(name)}, {"t", TDbValue::Boolean(true)}});
  }
  // Gives the id as text, as the queries return it, or an empty string when no borehole has that
  // name.
  std::string Id_Of(const std::string& name) {
    const auto rows = Rows("SELECT [BhId] FROM [Location] WHERE [Name] = :n", {{"n", TDbValue::Text(name)}});
    return rows.empty() ? std::string() : rows.front();
  }
  // Database providers may return a boolean as 1, -1 or a word. Anything not listed counts as
  // false.
  static bool Flag(const std::string& text) { return text == "1" || text == "-1" || text == "True" || text == "true"; }
};

TEST_P(LoaderModule, DeletingABoreholeRemovesItsRowsEverywhereAndKeepsTheOthers) {
  Add_Path_And_Picks();
  const auto before = Counts();
  // These three checks prove that there are rows to delete; without them the comparison below
  // could pass on empty tables.
  ASSERT_EQ(before.at("Interval|" + std::to_string(sample.B1)), "3");
  ASSERT_EQ(before.at("WellPick|" + std::to_string(sample.B1)), "2");
  ASSERT_EQ(before.at("Ouroboros|" + std::to_string(sample.B1)), "1");

  dmLoad->DeleteBh(sample.B1);

  // The full map is compared, so a row lost from another borehole fails the test just as a row
  // left behind does.
  EXPECT_EQ(Counts(), Without(before, sample.B1));
  EXPECT_EQ(Rows("SELECT [Name] FROM [Location] ORDER BY [Name]"), (std::vector<std::string>{"A-2", "C-3"}));
  // A borehole that is not there: nothing to delete, no error.
  EXPECT_NO_THROW(dmLoad->DeleteBh(999999));
}

TEST_P(LoaderModule, AFailedDeleteChangesNothing) {
  // A late table of the list that cannot be deleted from: the tables
  // before it were already emptied when it fails.
  db.Execute("DROP TABLE [RockColor]");
  // The view keeps the name and the BhId column of the dropped table, but a view with DISTINCT
  // takes no delete. The failure therefore comes in the middle of the work.
  db.Execute("CREATE VIEW [RockColor] AS SELECT DISTINCT [BhId] FROM [Location]");
  const auto before_interval = Rows("SELECT Count(*) FROM [Interval]");
  EXPECT_THROW(dmLoad->DeleteBh(sample.B1), std::exception);
  EXPECT_EQ(Rows("SELECT Count(*) FROM [Interval]"), before_interval);
  EXPECT_EQ(Id_Of("B-1"), std::to_string(sample.B1));
  // A transaction left open would take in whatever the loader does next on this connection.
  EXPECT_FALSE(dmLoad->ADOConnection1.InTransaction());
}

// Every value of every borehole table is copied, dates, memos and blanks
// included, under new keys and the first free name_n; the path cache and
// the well picks are not copied, and the copy's positions are computed anew.
TEST_P(LoaderModule, DuplicatingCopiesEveryRowUnderNewKeysAndTheNextNumberedName) {
  const TDbValue b1 = TDbValue::Integer(sample.B1);
  Add_Path_And_Picks();
  // The type rows come first because the data rows below refer to their ids. Max on the id column
  // fetches the new id inside the insert itself.
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [AquiferType] ([Name]) VALUES ('Upper')");
  // This row and the next two bring in values that are easily damaged in copying: a fraction,
  // quotes inside a text, a date with a time of day and a NULL comment.
  db.Execute("INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) SELECT :b, 0, 7.25, "
             "Max([LithTypeId]), 'fine \"sand\"' FROM [LithType]",
             {{"b", b1}});
  db.Execute("INSERT INTO [Aquifer] ([BhId], [Depth1], [Depth2], [AquiferTypeId], [SampleDate]) SELECT :b, 3, 9, "
             "Max([AquiferTypeId]), :d FROM [AquiferType]",
             {{"b", b1}, {"d", TDbValue::DateTime(44320.5)}});
  db.Execute("INSERT INTO [Symbol] ([BhId], [Depth], [Comment], [SymbolTypeId]) VALUES (:b, 2, NULL, 5)", {{"b", b1}});
  // Cleared beforehand, so a set flag on the copy can only come from the duplication, and the
  // original can be checked for staying cleared.
  db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :f", {{"f", TDbValue::Boolean(false)}});
  Add_Borehole("B-1_1");  // taken: the copy becomes B-1_2

  // Reads a borehole's rows without the columns that must differ in a copy: auto-numbered keys,
  // BhId and, for Location, the name and the NeedXYZCalc flag. What is left has to be equal for
  // original and copy.
  auto values = [&](const std::string& table, int bh) {
    std::string columns;
    for (const TDbColumnInfo& column : db.Columns(table))
      if (!column.AutoIncrement && !Sql_Same_Name(column.Name, "BhId") &&
          !(table == "Location" && (Sql_Same_Name(column.Name, "Name") || Sql_Same_Name(column.Name, "NeedXYZCalc"))))
        columns += (columns.empty() ? "[" : ", [") + column.Name + "]";
    std::vector<std::string> rows = Rows("SELECT " + columns + " FROM [" + table + "] WHERE [BhId] = :b",
                                         {{"b", TDbValue::Integer(bh)}});
    // The query has no ORDER BY, so the row order is not fixed; sorting the texts makes the lists
    // comparable.
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  std::map<std::string, std::vector<std::string>> before;
  for (const std::string& table : Page_Tables()) before[table] = values(table, sample.B1);
  ASSERT_EQ(before["Aquifer"].size(), 1u);
  ASSERT_EQ(before["Interval"].size(), 3u);

  std::int32_t copy = -1;
  dmLoad->DupBh(sample.B1, copy);
  // The id started at -1, so a positive value shows that the call has set it. The queries below
  // would be pointless without it, hence ASSERT.
  ASSERT_GT(copy, 0);
  EXPECT_EQ(Id_Of("B-1_2"), std::to_string(copy));
  for (const std::string& table : Page_Tables()) {
    // The original is compared too, since copying must not change the rows it reads.
    EXPECT_EQ(values(table, sample.B1), before[table]) << table;
    EXPECT_EQ(values(table, copy), before[table]) << table;
  }
  EXPECT_EQ(values("Location", copy), values("Location", sample.B1));
  EXPECT_TRUE(Flag(Rows("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(copy)}})[0]));
  EXPECT_FALSE(Flag(Rows("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", b1}})[0]));
  // B1 has rows in both tables, so a zero for the copy means they were left out, not that there
  // was nothing to copy.
  for (const char* table : {"Ouroboros", "WellPick"})
    EXPECT_EQ(Rows(std::string("SELECT Count(*) FROM [") + table + "] WHERE [BhId] = :b", {{"b", TDbValue::Integer(copy)}}),
              std::vector<std::string>{"0"})
        << table;
  // Own keys: no row of the copy shares its key with one of the original.
  EXPECT_EQ(Rows("SELECT Count(*) FROM [Interval] a INNER JOIN [Interval] b ON a.[IntervalId] = b.[IntervalId] "
                 "WHERE a.[BhId] = :o AND b.[BhId] = :c",
                 {{"o", b1}, {"c", TDbValue::Integer(copy)}}),
            std::vector<std::string>{"0"});

  // A borehole that is not there: nothing changes, the id stays.
  std::int32_t none = -7;
  const auto after = Counts();
  dmLoad->DupBh(999999, none);
  // The value -7 is neither 0 nor -1, so finding it again shows that the parameter was not
  // written.
  EXPECT_EQ(none, -7);
  EXPECT_EQ(Counts(), after);
}

TEST_P(LoaderModule, NewNamesCountUpAndFitTheNameColumn) {
  // A name that is not taken comes back without a number.
  EXPECT_EQ(dmLoad->GetNewBhName("Z-9"), "Z-9");
  Add_Borehole("C-3_1");
  // Both C-3 and C-3_1 are taken, so the count goes on to 2.
  EXPECT_EQ(dmLoad->GetNewBhName("C-3"), "C-3_2");
  const std::string full(80, 'x');
  Add_Borehole(full);
  // The result may have 80 characters. The suffix "_1" needs two of them, so the base is cut to
  // 78.
  EXPECT_EQ(dmLoad->GetNewBhName(full), std::string(78, 'x') + "_1");
  for (int n = 1; n <= 9; ++n) Add_Borehole(std::string(78, 'x') + "_" + std::to_string(n));
  // With 1 to 9 taken the suffix grows to three characters, and the base shrinks to 77 to stay at
  // 80.
  EXPECT_EQ(dmLoad->GetNewBhName(full), std::string(77, 'x') + "_10");

  // One transaction holds the 999 inserts. It has to be committed before the loader looks for
  // names, because the loader reads through another connection.
  db.BeginTrans();
  for (int n = 1; n <= 999; ++n) Add_Borehole("A-2_" + std::to_string(n));
  db.CommitTrans();
  // Caught by hand instead of with EXPECT_THROW so that the message can be compared. With every
  // number up to 999 taken the search gives up.
  try {
    dmLoad->GetNewBhName("A-2");
    ADD_FAILURE() << "no error";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Could not form a new name");
  }
  double td = -1, elevation = -1;
  // An empty name gives -1. For a known one the call returns the id and fills in total depth and
  // elevation through its reference parameters.
  EXPECT_EQ(dmLoad->GetBhId("", td, elevation), -1);
  EXPECT_EQ(dmLoad->GetBhId("B-1", td, elevation), sample.B1);
  EXPECT_EQ(td, 30);
  EXPECT_EQ(elevation, 50);
}

TEST_P(LoaderModule, ClearingTablesByBoreholeAndType) {
  TIdValueList gold;
  // TypeIdName is the column to test and the items are the ids to delete, so this clears the Gold
  // rows of B1 and leaves its Copper row.
  gold.TypeIdName = "IntervalTypeId";
  gold.AddIdValueItem("Gold", sample.Gold);
  dmLoad->ClearTable("Interval", sample.B1, gold);
  EXPECT_EQ(Rows("SELECT [IntervalTypeId] FROM [Interval] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}}),
            std::vector<std::string>{std::to_string(sample.Copper)});
  // A2 must keep its interval: the type list narrows the delete within one borehole and does not
  // replace the borehole condition.
  EXPECT_EQ(Rows("SELECT Count(*) FROM [Interval] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.A2)}}),
            std::vector<std::string>{"1"});

  // This overload takes an SQL condition as text. The point at depth 1 does not meet it and stays.
  dmLoad->ClearTable("Point", sample.B1, "[Depth] > 1.5");
  EXPECT_EQ(Rows("SELECT [Depth] FROM [Point] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}}),
            std::vector<std::string>{"1"});
  // An empty list means no limit by type, so the borehole's remaining points go.
  dmLoad->ClearTable("Point", sample.B1, TIdValueList{});
  EXPECT_EQ(Rows("SELECT Count(*) FROM [Point] WHERE [BhId] = :b", {{"b", TDbValue::Integer(sample.B1)}}),
            std::vector<std::string>{"0"});
  try {
    // An id of 0 is refused. Otherwise an id that was never set could be taken for the call
    // without an id, which empties the table for all boreholes, as shown below.
    dmLoad->ClearTable("Point", 0);
    ADD_FAILURE() << "no error";
  } catch (const EOvError& error) {
    EXPECT_STREQ(error.what(), "Borehole ID was not set for Point");
  }
  EXPECT_EQ(Rows("SELECT Count(*) FROM [Point]"), std::vector<std::string>{"1"});
  dmLoad->ClearTable("Point");
  EXPECT_EQ(Rows("SELECT Count(*) FROM [Point]"), std::vector<std::string>{"0"});

  const TIdValueList list = dmLoad->LoadList("IntervalTypeId", "IntervalType");
  // ASSERT guards the two index accesses that follow.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Value, "Copper");
  EXPECT_EQ(list[1].Id, sample.Gold);
}

TEST_P(LoaderModule, OnlyUnusedUndefinedTypesAreRemoved) {
  db.Execute("INSERT INTO [IntervalType] ([Name], [Visible], [RangeChecking]) VALUES ('Undefined', :t, :f)",
             {{"t", TDbValue::Boolean(true)}, {"f", TDbValue::Boolean(false)}});
  db.Execute("INSERT INTO [PointType] ([Name], [Visible], [RangeChecking]) VALUES ('Undefined', :t, :f)",
             {{"t", TDbValue::Boolean(true)}, {"f", TDbValue::Boolean(false)}});
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Undefined')");
  // Puts the undefined point type to use, so it has to survive while the unused ones in
  // IntervalType and LithType are removed.
  db.Execute("INSERT INTO [Point] ([BhId], [PointTypeId], [Depth], [Value]) SELECT :b, [PointTypeId], 5, 1 FROM "
             "[PointType] WHERE [Name] = 'Undefined'",
             {{"b", TDbValue::Integer(sample.B1)}});
  dmLoad->ClearUndefinedTypes();
  EXPECT_EQ(Rows("SELECT Count(*) FROM [IntervalType] WHERE [Name] = 'Undefined'"), std::vector<std::string>{"0"});
  EXPECT_EQ(Rows("SELECT Count(*) FROM [LithType]"), std::vector<std::string>{"0"});
  EXPECT_EQ(Rows("SELECT Count(*) FROM [PointType] WHERE [Name] = 'Undefined'"), std::vector<std::string>{"1"});
  // Copper and Gold are left, so removal goes by the name as well as by use.
  EXPECT_EQ(Rows("SELECT Count(*) FROM [IntervalType]"), std::vector<std::string>{"2"});
}

TEST_P(LoaderModule, ANewLocationTakesItsDefaultsAndGivesItsId) {
  const int id = dmLoad->InsertLocation("  N-1  ", true, 10, 20, 30, 0, 40, 0, -5);
  EXPECT_EQ(Id_Of("  N-1  "), std::to_string(id)) << "stored as given";
  // Unlike the first location, this one has its own collar elevation, symbol and colour, and it is
  // not enabled.
  const int other = dmLoad->InsertLocation("N-2", false, 1, 2, 3, 4.5, 5, 7, 255);
  EXPECT_EQ(Rows("SELECT [Name], [Easting], [Northing], [Elevation], [CollarElevation], [TotalDepth], "
                 "[SymbolTypeId], [Color], [Orientation] FROM [Location] WHERE [BhId] IN (:a, :b) ORDER BY [BhId]",
                 {{"a", TDbValue::Integer(other)}, {"b", TDbValue::Integer(id)}})
                .size(),
            2u);
  // The first three values come back as passed. Orientation 1 was not passed; the insert supplies
  // it.
  EXPECT_EQ(Rows("SELECT [CollarElevation], [SymbolTypeId], [Color], [Orientation] FROM [Location] WHERE [BhId] = :b",
                 {{"b", TDbValue::Integer(other)}}),
            std::vector<std::string>{"4.5|7|255|1"});
  // The flag is no parameter of the call either: a new location is marked for having its positions
  // computed.
  EXPECT_TRUE(Flag(Rows("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(other)}})[0]));
  EXPECT_FALSE(Flag(Rows("SELECT [Enabled] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(other)}})[0]));

  dmLoad->UpdateBhComment(other, "dry hole");
  EXPECT_EQ(Rows("SELECT [Comments] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(other)}}),
            std::vector<std::string>{"dry hole"});
}

TEST_P(LoaderModule, AnInvalidOverwriteOptionIsReported) {
  EXPECT_EQ(TdmLoad::To_OverWrite_Option(2), owoReplace);
  // To_OverWrite_Option is static and reports through this global object. The file mode keeps a
  // dialog from coming up during the test.
  ErrorObj = std::make_unique<TErrorObj>((project / "ImportError.log").string());
  ErrorObj->SetMode(elmFile);
  EXPECT_EQ(TdmLoad::To_OverWrite_Option(4), owoError);
  EXPECT_EQ(ErrorObj->ErrorCount, 1);
  // Freed before the log is read, so that the file is complete, and so that later tests do not
  // find this reporter.
  ErrorObj.reset();
  EXPECT_NE(read_file(project / "ImportError.log").find("Error - Invalid Option: "), std::string::npos);
}

// A TEST_P body does not run until its suite is instantiated with parameters, which happens here.
OV_DB_PROVIDERS(LoaderModule);

}  // namespace
}  // namespace ov_test

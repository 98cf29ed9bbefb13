/*
 * Runs the project database's consistency checks and repairs against rows planted by SQL, on both
 * providers. Each test opens the sample project, adds faulty or incomplete rows through the
 * connection, calls a check on the data module and compares the report lines, and often the table
 * contents, with exact expectations. The report grows in one shared list from call to call, so
 * tests look at its end or start a new list before checking again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/html_message.h"
#include "database/project_db_fixture.h"

namespace {

using ov_test::ProjectDbTest;

// Open must come first in a test: it fills p with the ids of the sample's boreholes and types, and
// points the list at the plain-text lines.
class DatabaseChecks : public ProjectDbTest {
 protected:
  ov_test::TSampleProject p;
  std::vector<std::string> plain;
  TLst list;

  void Open() {
    p = Open_Sample();
    list.Lst = &plain;
  }

  // Returns the id of the new row as the highest id in the table, which holds as long as ids grow
  // with each insert and nobody else writes. A table other than StratType is taken to have
  // LithTypeId as its key.
  TDbValue Type(const std::string& table, const std::string& name, double g) {
    db.Execute("INSERT INTO [" + table + "] ([Name], [GValue]) VALUES (:n, :g)",
               {{"n", TDbValue::Text(name)}, {"g", TDbValue::Real(g)}});
    return Scalar("SELECT Max([" + std::string(table == "StratType" ? "StratTypeId" : "LithTypeId") + "]) FROM [" +
                  table + "]");
  }
  // Writes the depths as given, so a test can also plant a layer whose top lies below its base.
  void Layer(const std::string& table, int bh, const TDbValue& type, double d1, double d2) {
    const std::string key = table == "Stratigraphy" ? "StratTypeId" : "LithTypeId";
    db.Execute("INSERT INTO [" + table + "] ([BhId], [" + key + "], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(bh)}, {"t", type}, {"d1", TDbValue::Real(d1)}, {"d2", TDbValue::Real(d2)}});
  }
};

TEST_P(DatabaseChecks, stratigraphy_out_of_order_is_reported_per_borehole) {
  Open();
  dm->CheckStratigraphy(list);
  EXPECT_EQ(list.View.back(), "<p>Stratigraphy is consistent with the current stratigraphic order.</p>");

  // A has the lower G value and counts as the younger, overlying unit. In B-1 it reaches down to
  // 10 while B already starts at 5, so B is reported. C-3 has a single layer from 10 to 5, wrong
  // in itself.
  const TDbValue a = Type("StratType", "A", 1), b = Type("StratType", "B", 2);
  Layer("Stratigraphy", p.B1, a, 0, 10);
  Layer("Stratigraphy", p.B1, b, 5, 20);
  // One layer upside down in C-3.
  Layer("Stratigraphy", p.C3, a, 10, 5);
  // A fresh list has lost its link to the plain lines, so Lst has to be set again.
  list = TLst();
  plain.clear();
  list.Lst = &plain;
  dm->CheckStratigraphy(list);
  const std::vector<std::string> expected = {
      "",
      "<p><u>Stratigraphic Consistency</u></p>",
      "Borehole: <i>B-1</i><br>",
      "&#160;&#160;The Stratigraphy \"<i>B</i>\" Depth-to-top (5.00) is lower than the overlying (younger) "
      "Stratigraphy \"A\" (10.00).<br>",
      "Borehole: <i>C-3</i><br>",
      "&#160;&#160;The Stratigraphy \"<i>A</i>\" Depth-to-top (10.00) is lower than Depth-to-base (5.00).<br>",
  };
  EXPECT_EQ(list.View, expected);
  ASSERT_FALSE(plain.empty());
  // The plain line carries the same message with the tags removed and ordinary spaces in place of
  // the &#160; entities.
  EXPECT_EQ(plain.back(), "  The Stratigraphy \"A\" Depth-to-top (10.00) is lower than Depth-to-base (5.00).");
}

TEST_P(DatabaseChecks, lithology_gaps_and_overlaps) {
  Open();
  const TDbValue sand = Type("LithType", "Sand", 1), clay = Type("LithType", "Clay", 2);
  // B-1 has a gap, C-3 an overlap, A-2 touching intervals only.
  Layer("Lithology", p.B1, sand, 0, 10);
  Layer("Lithology", p.B1, clay, 12, 20);
  // In B-1 clay starts at 12 under a base of 10, which is a gap; here it starts at 8, an overlap.
  // The equal depths of A-2 must give no line, not even a borehole heading.
  Layer("Lithology", p.C3, sand, 0, 10);
  Layer("Lithology", p.C3, clay, 8, 20);
  Layer("Lithology", p.A2, sand, 0, 10);
  Layer("Lithology", p.A2, clay, 10, 20);
  dm->CheckLithology(list);
  const std::vector<std::string> expected = {
      "",
      "<p><u>Lithology Consistency</u></p>",
      "Borehole: <i>B-1</i><br>",
      "&#160;&#160;Gap: The Lithology \"<i>Clay</i>\" Depth-to-top (12.00) is greater than the Depth-to-base of "
      "Lithology \"Sand\" (10.00).<br>",
      "Borehole: <i>C-3</i><br>",
      "&#160;&#160;Overlap: The the start of Lithology \"<i>Clay</i>\" Depth-to-top (8.00) is less than the "
      "Depth-to-base of Lithology \"Sand\" (10.00).<br>",
  };
  EXPECT_EQ(list.View, expected);
}

// A layer upside down meets the base above with its top, so the gap test
// alone would pass it; the check names it and changes no row.
TEST_P(DatabaseChecks, lithology_upside_down_is_reported_and_kept) {
  Open();
  const TDbValue sand = Type("LithType", "Sand", 1), clay = Type("LithType", "Clay", 2);
  Layer("Lithology", p.B1, sand, 0, 10);
  Layer("Lithology", p.B1, clay, 10, 4);
  // This layer starts at 10 and the inverted clay ends at 4, yet no gap of 6 may be reported: the
  // clay's single Inverted line is all that B-1 gets.
  Layer("Lithology", p.B1, sand, 10, 30);
  Layer("Lithology", p.C3, clay, 8, 2);
  // Sorting by borehole and both depths keeps the comparison independent of the order in which the
  // database returns rows.
  const auto before = Rows("SELECT [BhId], [LithTypeId], [Depth1], [Depth2] FROM [Lithology] ORDER BY 1, 3, 4");
  dm->CheckLithology(list);
  const std::vector<std::string> expected = {
      "",
      "<p><u>Lithology Consistency</u></p>",
      "Borehole: <i>B-1</i><br>",
      "&#160;&#160;Inverted: The Lithology \"<i>Clay</i>\" Depth-to-top (10.00) is greater than its Depth-to-base "
      "(4.00).<br>",
      "Borehole: <i>C-3</i><br>",
      "&#160;&#160;Inverted: The Lithology \"<i>Clay</i>\" Depth-to-top (8.00) is greater than its Depth-to-base "
      "(2.00).<br>",
  };
  EXPECT_EQ(list.View, expected);
  EXPECT_EQ(Rows("SELECT [BhId], [LithTypeId], [Depth1], [Depth2] FROM [Lithology] ORDER BY 1, 3, 4"), before);
}

TEST_P(DatabaseChecks, duplicates_are_listed_and_removed_keeping_one) {
  Open();
  // Three temperatures of B-1 at depth 1 (one was there), two tags at 4.
  dm->InsertPValue(p.Temperature, p.B1, 1, 11);
  dm->InsertPValue(p.Temperature, p.B1, 1, 12);
  dm->InsertPTValue(p.Tag, p.B1, 4, "again");
  dm->CheckDupIData(list, false);
  EXPECT_EQ(list.View.back(), "<p><u>No I-Data Duplicates</u></p>");

  dm->CheckDupPData(list, false);
  // Lines are counted from the end because the list still holds the report of the I-Data check.
  EXPECT_EQ(list.View[list.View.size() - 3], "<p><u>P-Data</u></p>");
  EXPECT_EQ(list.View[list.View.size() - 2],
            "<p>Borehole: <i>B-1</i> has 2 duplicate values for P-Data: <i>Temperature</i> (at 1.00 )");
  EXPECT_EQ(list.View.back(), "</p>");
  // Called with false, the check only reports, so all three rows are still there; the later call
  // with true leaves one.
  EXPECT_EQ(Count("Point", "[BhId] = :b AND [Depth] = 1", {{"b", TDbValue::Integer(p.B1)}}), 3);

  dm->CheckDupPData(list, true);
  EXPECT_EQ(list.View.back(), "  Duplicates removed.</p>");
  EXPECT_EQ(Count("Point", "[BhId] = :b AND [Depth] = 1", {{"b", TDbValue::Integer(p.B1)}}), 1);
  dm->CheckDupPTData(list, true);
  EXPECT_EQ(list.View[list.View.size() - 2],
            "<p>Borehole: <i>B-1</i> has a duplicate value for P-Text: <i>Tag</i> (at 4.00 )");
  EXPECT_EQ(Count("PText", "[BhId] = :b", {{"b", TDbValue::Integer(p.B1)}}), 1);
  // Nothing else was touched.
  EXPECT_EQ(Count("Point"), 3);

  // The dated kind: the same depths on the same date.
  db.Execute(
      "INSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [SampleDate], [Value]) "
      "SELECT [BhId], [TmIntervalTypeId], [Depth1], [Depth2], [SampleDate], 9 FROM [TmInterval] WHERE [Value] = 3");
  // The copied row differs from its source in Value alone, so borehole, type, depths and date
  // decide what a duplicate is, not the measured number.
  dm->CheckDupTData(list, true);
  EXPECT_EQ(list.View[list.View.size() - 2],
            "<p>Borehole: <i>B-1</i> has a duplicate value for T-Data: <i>Level</i> (at 0.00 to 1.00 for 1/1/2020)");
  EXPECT_EQ(Count("TmInterval"), 2);
}

// A group of undated time-interval values is removed like any other, not
// only reported as removed.
TEST_P(DatabaseChecks, undated_duplicates_are_removed) {
  Open();
  // SampleDate is left out and stays NULL. In SQL NULL = NULL is not true, so a delete that
  // matched dates with a plain equals sign would find none of these three rows.
  for (int i = 0; i < 3; ++i)
    db.Execute("INSERT INTO [TmInterval] ([BhId], [TmIntervalTypeId], [Depth1], [Depth2], [Value]) VALUES (:b, :t, "
               "4, 6, :v)",
               {{"b", TDbValue::Integer(p.C3)}, {"t", TDbValue::Integer(p.Level)}, {"v", TDbValue::Real(i)}});
  const int others = Count("TmInterval") - 3;
  dm->CheckDupTData(list, true);
  EXPECT_EQ(list.View.back(), "  Duplicates removed.</p>");
  EXPECT_EQ(Count("TmInterval", "[BhId] = :b", {{"b", TDbValue::Integer(p.C3)}}), 1);
  EXPECT_EQ(Count("TmInterval"), others + 1);
}

TEST_P(DatabaseChecks, location_symbols_and_type_tables_are_repaired) {
  Open();
  db.Execute("UPDATE [Location] SET [Orientation] = 0 WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}});
  db.Execute("UPDATE [Location] SET [SymbolTypeId] = NULL, [Color] = NULL, [Orientation] = 1 WHERE [BhId] = :b",
             {{"b", TDbValue::Integer(p.B1)}});
  dm->CheckLocationSymbol(list);
  EXPECT_EQ(list.View, (std::vector<std::string>{"<p>Symbol adjusted for <i>A-2</i></p>",
                                                 "<p>Symbol adjusted for <i>B-1</i></p>"}));
  // Index 1 is B-1, as the rows are sorted by name and A-2 comes first. The missing symbol and
  // colour become 14 and 0.
  EXPECT_EQ(Rows("SELECT [Name], [SymbolTypeId], [Color], [Orientation] FROM [Location] ORDER BY [Name]")[1],
            "B-1|14|0|1");
  EXPECT_EQ(Scalar("SELECT [Orientation] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}})
                .AsInteger(),
            1);
  EXPECT_TRUE(Scalar("SELECT [NeedXYZCalc] FROM [Location] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}})
                  .AsBoolean());
  // A second run finds nothing.
  list = TLst();
  dm->CheckLocationSymbol(list);
  EXPECT_TRUE(list.View.empty());

  // StratType is empty; two lithology types lack their order.
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Clay')");
  dm->CheckTypeTables(list);
  EXPECT_EQ(Rows("SELECT [Name], [GValue] FROM [LithType] ORDER BY [LithTypeId]"),
            (std::vector<std::string>{"Sand|1", "Clay|2"}));
  EXPECT_EQ(Count("StratType"), 1);
  EXPECT_EQ(Scalar("SELECT [Name] FROM [StratType]").AsString(), "Undefined");
  EXPECT_EQ(Scalar("SELECT [GValue] FROM [StratType]").AsFloat(), 1);
  // Searches the whole report, because the check also writes lines that this test does not list.
  const auto has = [&](const std::string& line) {
    return std::find(list.View.begin(), list.View.end(), line) != list.View.end();
  };
  EXPECT_TRUE(has("<p>   <i>LithType.GValue</i> set to 2 for \"<i>Clay</i>\"</p>"));
  EXPECT_TRUE(has("<p>   <i>StratType.Density</i> set to 1 for \"<i>Undefined</i>\"</p>"));
  // A second run has nothing left to fill.
  list = TLst();
  dm->CheckTypeTables(list);
  EXPECT_TRUE(list.View.empty());
}

// Types added without an order (by SQL, or by an import that sets the name
// only) are numbered past the G values the other types hold, so no two types
// end up as one unit in the models.
TEST_P(DatabaseChecks, type_rows_without_order_get_g_values_no_other_type_holds) {
  Open();
  Type("StratType", "Upper", 1);
  Type("StratType", "Middle", 3);
  // 1 and 3 are taken, so Lower gets the free 2, and Base has to step over 3 and gets 4.
  db.Execute("INSERT INTO [StratType] ([Name]) VALUES ('Lower')");
  db.Execute("INSERT INTO [StratType] ([Name]) VALUES ('Base')");
  dm->CheckTypeTables(list);
  EXPECT_EQ(Rows("SELECT [Name], [GValue] FROM [StratType] ORDER BY [StratTypeId]"),
            (std::vector<std::string>{"Upper|1", "Middle|3", "Lower|2", "Base|4"}));
}

TEST_P(DatabaseChecks, project_description_gets_its_row) {
  Open();
  db.Execute("DELETE FROM [ProjectDesc]");
  // The query is closed after the delete so that a row it may still hold cannot pass for one in
  // the table.
  dm->qProjectDesc.Close();
  dm->CheckDbForProjectDesc();
  EXPECT_EQ(Count("ProjectDesc"), 1);
  // The second call finds the row in place and must not add another.
  dm->CheckDbForProjectDesc();
  EXPECT_EQ(Count("ProjectDesc"), 1);
}

INSTANTIATE_TEST_SUITE_P(Providers, DatabaseChecks, ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL),
                         ::ov_test::Provider_Test_Name);

}  // namespace

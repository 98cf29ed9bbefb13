/*
 * Checks how track values stored one per record are shown as wide rows, one per depth key with a
 * value and an id column for each visible track, and how edits to those rows reach the database.
 * Tests open a project through the fixture's dm, load a table for the current borehole, edit the
 * dataset it returns and then read the tables through SQL. The type tables decide the columns, so
 * a name query is closed after its types are changed by SQL and the table is loaded again. Later
 * tests cover the type names themselves, deleting types with their values, and the layer units.
 */
#include <gtest/gtest.h>

#include "database/project_db_fixture.h"
#include "core/db/db_error.h"

namespace {

using ov_test::ProjectDbTest;

class TrackTables : public ProjectDbTest {
 protected:
  // Ids of the sample rows, filled by Open_B1() or from Open_Sample(). Tests that open an empty
  // database do not fill it and must not use it.
  ov_test::TSampleProject p;

  // The sample project on borehole B-1, whose coordinates are left to its
  // next full computation.
  void Open_B1() {
    // The rows are written and the borehole is flagged before dm opens the database, and qLocNames
    // is open before GoToBorehole() makes B-1 the current borehole that the table loads depend on.
    p = ov_test::Build_Sample_Project(db);
    db.Execute("UPDATE [Location] SET [NeedXYZCalc] = :t WHERE [BhId] = :b",
               {{"t", TDbValue::Boolean(true)}, {"b", TDbValue::Integer(p.B1)}});
    dm->OpenDatabase();
    dm->qLocNames.Open();
    dm->GoToBorehole(p.B1);
  }
  TClientDataSet& Load(const char* table) { return dm->ReLoadTable(table); }
  static bool Locate(TClientDataSet& data, const std::string& fields, const std::vector<TDbValue>& key) {
    return data.Locate(fields, key);
  }
  // Reads the stored records and not the client dataset, so a post that changed just the dataset
  // would show up here. The column list also serves as the sort order: with [IntervalTypeId]
  // first, Gold's rows come before Copper's and those of later types, whatever their depths.
  std::vector<std::string> Stored(const std::string& table, const std::string& columns) {
    return Rows("SELECT " + columns + " FROM [" + table + "] WHERE [BhId] = :b ORDER BY " + columns,
                {{"b", TDbValue::Integer(p.B1)}});
  }
};

// Each track adds two fields after the fixed ones, its value and the id of the stored record. For
// Interval that makes 9 + 4 = 13 fields, with Gold at 9, GoldId at 10, Copper at 11 and CopperId
// at 12.
TEST_P(TrackTables, each_kind_loads_one_row_per_depth_key_and_one_column_per_visible_track) {
  Open_B1();
  const struct {
    const char* table;
    int fixed;
    std::vector<std::string> columns;  // the track columns after the fixed ones
    std::vector<std::string> captions;
    std::vector<std::string> shown;  // fields read for the rows
    // Fields are joined by "|" and a null is left blank: "5|10|2.5||-10" has Gold 2.5, no Copper
    // and Z2 at -10.
    std::vector<std::string> rows;
  } cases[] = {
      {"Interval",
       9,
       {"Gold", "GoldId", "Copper", "CopperId"},
       {"Gold (ppm)", "GoldId", "Copper", "CopperId"},
       {"Depth1", "Depth2", "Gold", "Copper", "Z2"},
       {"0|5|1.5|0.25|-5", "5|10|2.5||-10"}},
      {"TmInterval",
       10,
       {"Level", "LevelId"},
       {"Level (m)", "LevelId"},
       {"Depth1", "Depth2", "SampleDate", "Level"},
       {"0|1|2020-01-01 00:00:00|3", "0|1|2020-02-01 00:00:00|5"}},
      {"IText", 9, {"Note", "NoteId"}, {"Note", "NoteId"}, {"Depth1", "Depth2", "Note"}, {"0|5|sand"}},
      {"Point",
       5,
       {"Temperature", "TemperatureId"},
       {"Temperature (C)", "TemperatureId"},
       {"Depth", "Temperature", "Z"},
       {"1|10|-1", "2|12|-2"}},
      {"PText", 5, {"Tag", "TagId"}, {"Tag", "TagId"}, {"Depth", "Tag"}, {"4|top"}},
  };
  for (const auto& c : cases) {
    TClientDataSet& data = Load(c.table);
    ASSERT_EQ(data.FieldCount(), c.fixed + static_cast<int>(c.columns.size())) << c.table;
    EXPECT_EQ(data.Fields(0).FieldName(), "BhId");
    EXPECT_FALSE(data.Fields(0).Visible);
    EXPECT_EQ(data.Fields(1).DisplayLabel, c.fixed == 5 ? "Depth" : "Depth to Top") << c.table;
    EXPECT_TRUE(data.Fields(c.fixed - 1).ReadOnly) << c.table;  // a coordinate
    for (size_t i = 0; i < c.columns.size(); ++i) {
      const TField& field = data.Fields(c.fixed + static_cast<int>(i));
      EXPECT_EQ(field.FieldName(), c.columns[i]) << c.table;
      EXPECT_EQ(field.DisplayLabel, c.captions[i]) << c.table;
      // Odd offsets are the id columns, told apart from the values by Tag 1.
      EXPECT_EQ(field.Tag, i % 2 ? 1 : 0) << c.table;
    }
    EXPECT_EQ(Rows(data, c.shown), c.rows) << c.table;
    EXPECT_EQ(data.ChangeCount(), 0) << c.table;
  }

  // Another borehole: A-2 has one interval and nothing of the text kinds.
  dm->GoToBorehole(p.A2);
  EXPECT_EQ(Rows(Load("Interval"), {"Depth1", "Gold", "Copper"}), (std::vector<std::string>{"0|4|"}));
  TClientDataSet& texts = Load("IText");
  EXPECT_TRUE(texts.IsEmpty());
  // The columns come from the types, not from the rows: 9 fixed plus Note and NoteId, even when
  // the borehole has no text.
  EXPECT_EQ(texts.FieldCount(), 11);
  EXPECT_THROW(dm->ReLoadTable("Lithology"), EDbError);
}

TEST_P(TrackTables, posts_and_deletes_of_wide_rows_are_written_to_the_value_table_at_once) {
  Open_B1();
  // A hidden track with a value at 5-10: moved and deleted with its row.
  db.Execute("INSERT INTO [IntervalType] ([Name], [SortOrder], [Visible]) VALUES ('Hidden', 0, :f)",
             {{"f", TDbValue::Boolean(false)}});
  // The type just inserted has the largest id. The lists below rely on that as well, since they
  // expect the hidden track after Gold and Copper.
  const int hidden = static_cast<int>(Scalar("SELECT Max([IntervalTypeId]) FROM [IntervalType]").AsInteger());
  dm->InsertIValue(hidden, p.B1, 5, 10, 77);
  dm->qIntervalNames.Close();  // the types changed: the columns are built again
  TClientDataSet& data = Load("Interval");
  const std::string values = "[IntervalTypeId], [Depth1], [Depth2], [Value]";
  // Returns nothing because ASSERT_TRUE can only be used in a void function. Both depths are
  // needed to pick out one row by its key.
  auto row = [&](double d1, double d2) {
    ASSERT_TRUE(Locate(data, "Depth1;Depth2", {TDbValue::Real(d1), TDbValue::Real(d2)}));
  };

  row(0, 5);
  data.Edit();
  data.FieldByName("Gold").SetAsFloat(1.75);  // updated by its id
  data.FieldByName("Copper").Clear();         // deleted by its id
  data.Post();
  EXPECT_EQ(Stored("Interval", values),
            (std::vector<std::string>{std::to_string(p.Gold) + "|0|5|1.75", std::to_string(p.Gold) + "|5|10|2.5",
                                      std::to_string(hidden) + "|5|10|77"}));
  EXPECT_EQ(data.ChangeCount(), 0);

  row(5, 10);
  data.Edit();
  data.FieldByName("Copper").SetAsFloat(0.5);  // added, and its id taken into the row
  data.Post();
  EXPECT_FALSE(data.FieldByName("CopperId").IsNull());
  data.Edit();
  data.FieldByName("Copper").SetAsFloat(0.75);  // the added row, by that id
  data.FieldByName("Depth2").SetAsFloat(11);    // every value at the key moves, the hidden one too
  data.Post();
  // One post both changed a value and moved the key from 5-10 to 5-11, so three records end at 11,
  // including the 77 which has no column in the row.
  EXPECT_EQ(Stored("Interval", values),
            (std::vector<std::string>{std::to_string(p.Gold) + "|0|5|1.75", std::to_string(p.Gold) + "|5|11|2.5",
                                      std::to_string(p.Copper) + "|5|11|0.75", std::to_string(hidden) + "|5|11|77"}));

  data.Append();
  data.FieldByName("Depth1").SetAsFloat(20);
  data.FieldByName("Depth2").SetAsFloat(22);
  data.FieldByName("Gold").SetAsFloat(3);
  data.Post();
  EXPECT_EQ(Count("Interval", "[Depth1] = 20 AND [Value] = 3 AND [BhId] = :b", {{"b", TDbValue::Integer(p.B1)}}), 1);

  data.Append();  // no key at all: dropped without a word
  data.FieldByName("Gold").SetAsFloat(9);
  // This post gives up the new row itself and is back in browse state, while the half-filled key
  // below raises an error and the test cancels the row.
  EXPECT_THROW(data.Post(), EZardozAbort);
  EXPECT_EQ(data.State(), TDataSetState::dsBrowse);
  data.Append();  // part of a key: refused by the required check
  data.FieldByName("Depth1").SetAsFloat(30);
  EXPECT_THROW(data.Post(), EDbError);
  data.Cancel();

  row(5, 11);
  data.Delete();  // every value at the key, hidden ones too
  EXPECT_EQ(Stored("Interval", values),
            (std::vector<std::string>{std::to_string(p.Gold) + "|0|5|1.75", std::to_string(p.Gold) + "|20|22|3"}));

  // Moving one date's row of a time-interval pair leaves the other date alone.
  TClientDataSet& dated = Load("TmInterval");
  // A date is a count of days, here 43831 for 2020-01-01. The two rows share the depths 0-1, so
  // only the date tells them apart.
  ASSERT_TRUE(dated.Locate("SampleDate", {TDbValue::DateTime(43831)}));
  dated.Edit();
  dated.FieldByName("Depth2").SetAsFloat(2);
  dated.Post();
  EXPECT_EQ(Stored("TmInterval", "[SampleDate], [Depth2], [Value]"),
            (std::vector<std::string>{"2020-01-01 00:00:00|2|3", "2020-02-01 00:00:00|1|5"}));

  TClientDataSet& notes = Load("IText");
  notes.Edit();
  notes.FieldByName("Note").SetAsString("clay");
  notes.Post();
  EXPECT_EQ(Stored("IText", "[Value]"), (std::vector<std::string>{"clay"}));

  TClientDataSet& points = Load("Point");
  points.Append();
  points.FieldByName("Depth").SetAsFloat(5);
  points.FieldByName("Temperature").SetAsFloat(7);
  points.Post();
  EXPECT_EQ(Stored("Point", "[Depth], [Value]"), (std::vector<std::string>{"1|10", "2|12", "5|7"}));
  EXPECT_EQ(Rows(Load("Point"), {"Depth", "Temperature"}), (std::vector<std::string>{"1|10", "2|12", "5|7"}));
}

TEST_P(TrackTables, written_samples_of_a_borehole_with_current_coordinates_are_placed_at_once) {
  // Open_B1() is not used here, as it flags the borehole for a later computation and the written
  // samples would then wait for it.
  p = Open_Sample();
  dm->qLocNames.Open();
  dm->GoToBorehole(p.B1);
  TClientDataSet& data = Load("Interval");
  data.Append();
  data.FieldByName("Depth1").SetAsFloat(12);
  data.FieldByName("Depth2").SetAsFloat(14);
  data.FieldByName("Gold").SetAsFloat(3);
  data.Post();
  ASSERT_TRUE(data.Locate("Depth1", {TDbValue::Real(0)}));
  data.Edit();
  data.FieldByName("Depth1").SetAsFloat(1);  // both values at the key move, and are placed again
  data.Post();
  // The first two lines are Gold and Copper at the same key. Their top moved from 0 to 1, so Z1 is
  // now -1 while Z2 stays -5; the new sample at 12-14 got -12 and -14 with its post.
  EXPECT_EQ(Stored("Interval", "[Depth1], [Z1], [Z2]"),
            (std::vector<std::string>{"1|-1|-5", "1|-1|-5", "5|-5|-10", "12|-12|-14"}));
  // The wide row shows its stored coordinates from the next load on.
  EXPECT_EQ(data.FieldByName("Z1").AsFloat(), 0);
  EXPECT_EQ(Rows(Load("Interval"), {"Depth1", "Z1"}), (std::vector<std::string>{"1|-1", "5|-5", "12|-12"}));
}

TEST_P(TrackTables, a_wide_row_needs_a_current_borehole) {
  dm->OpenDatabase();
  TClientDataSet& data = Load("Point");
  EXPECT_TRUE(data.IsEmpty());
  // The refusal comes at Append, before a field can be filled: the user sees the message, and the
  // exception stops the action with the dataset still in browse state.
  EXPECT_THROW(data.Append(), EZardozAbort);
  EXPECT_EQ(message_texts(), (std::vector<std::string>{"You must first create a Borehole."}));
  EXPECT_EQ(data.State(), TDataSetState::dsBrowse);
}

TEST_P(TrackTables, type_names_are_checked_and_clashing_column_names_are_numbered) {
  dm->OpenDatabase();
  // An empty type table gets its row "Undefined"; new rows sort last.
  dm->qPointNames.Open();
  EXPECT_EQ(Rows("SELECT [Name], [Visible], [SortOrder], [Page] FROM [PointType]"),
            (std::vector<std::string>{"Undefined|True|1|1"}));
  TDbQuery& names = dm->qIntervalNames;
  names.Open();
  // The three get orders 2 to 4 after "Undefined". Posting does not refuse "cu" although it
  // differs from "Cu" in case only; the clash is settled when the columns are built.
  for (const char* name : {"Cu", "cu", "Zn"}) {
    names.Append();
    names.FieldByName("Name").SetAsString(name);
    names.Post();
  }
  EXPECT_EQ(Scalar("SELECT [SortOrder] FROM [IntervalType] WHERE [Name] = 'Zn'").AsFloat(), 4);

  db.Execute(
      "INSERT INTO [Location] ([Name], [Easting], [Northing], [Elevation], [TotalDepth], [NeedXYZCalc]) "
      "VALUES ('B', 0, 0, 0, 10, :t)",
      {{"t", TDbValue::Boolean(true)}});
  dm->qLocNames.Open();
  names.Close();
  TClientDataSet& data = Load("Interval");
  std::vector<std::string> columns;
  for (int i = 9; i < data.FieldCount(); i += 2) columns.push_back(data.Fields(i).FieldName());
  EXPECT_EQ(columns, (std::vector<std::string>{"Undefined", "Cu", "cu_00", "Zn"}));
  // The new name is written back to the type table, so the column and its type keep the same name.
  EXPECT_EQ(Count("IntervalType", "[Name] = 'cu_00'"), 1);

  // Names of fixed columns are refused while a borehole is loaded.
  const struct {
    TDbQuery* names;
    const char* name;
    // Empty when the post must succeed.
    const char* error;
  } posts[] = {
      {&dm->qIntervalNames, "Z2", "\"Z2\" is an invalid name."},
      {&dm->qIntervalNames, "Depth 1", "\"Depth 1\" is an invalid name."},  // reduced, it is Depth1
      {&dm->qIntervalNames, "Gold", ""},
      {&dm->qPTextNames, "",
       "The Point Text Column Name must have a value.\r\nPress Ctrl-Del to delete a Point Text entry."},
  };
  dm->LoadPTextTable();
  for (const auto& c : posts) {
    c.names->Open();
    c.names->Append();
    c.names->FieldByName("Name").SetAsString(c.name);
    try {
      c.names->Post();
      EXPECT_EQ(c.error, std::string()) << c.name;
    } catch (const EDbError& error) {
      EXPECT_EQ(error.what(), std::string(c.error)) << c.name;
      c.names->Cancel();
    }
  }
  dm->LoadPointTable();
  dm->qPointNames.Append();
  dm->qPointNames.FieldByName("Name").SetAsString("Z2");  // not a fixed column of the point kind
  dm->qPointNames.Post();

  // The first visible type in SortOrder order takes the first value column.
  db.Execute("UPDATE [IntervalType] SET [Visible] = :f WHERE [Name] = 'Undefined'", {{"f", TDbValue::Boolean(false)}});
  // Closing makes the next load read the types again and leave out the hidden column, which moves
  // Cu from field 11 to field 9.
  names.Close();
  TClientDataSet& again = Load("Interval");
  EXPECT_EQ(again.Fields(9).FieldName(), "Cu");
  again.Append();
  again.FieldByName("Depth1").SetAsFloat(0);
  again.FieldByName("Depth2").SetAsFloat(1);
  // Written by position, then looked up by type name, to show that field 9 is tied to Cu and not
  // to the first record of the type table.
  again.Fields(9).SetAsFloat(4);
  again.Post();
  EXPECT_EQ(Rows("SELECT T.[Name], I.[Value] FROM [Interval] I INNER JOIN [IntervalType] T ON "
                 "I.[IntervalTypeId] = T.[IntervalTypeId]"),
            (std::vector<std::string>{"Cu|4"}));
}

TEST_P(TrackTables, the_hundredth_clash_of_a_name_is_refused) {
  dm->OpenDatabase();
  db.BeginTrans();
  // 102 equal names are the fewest that fail: the first stays T, the next hundred become T_00 to
  // T_99, and the last finds no number left.
  for (int i = 0; i < 102; ++i)
    db.Execute("INSERT INTO [PointType] ([Name], [SortOrder], [Visible]) VALUES ('T', " + std::to_string(i) + ", :t)",
               {{"t", TDbValue::Boolean(true)}});
  db.CommitTrans();
  // One transaction for the hundred renamings, so that the test stays quick.
  dm->ADOConnection1.BeginTrans();
  try {
    dm->LoadPointTable();
    // Not FAIL(), which would leave the test before the transaction is committed.
    ADD_FAILURE() << "no error";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()), "Way too many similar names (T) for the dataset qPointNames.");
  }
  // The renamings made before the error are kept by this commit, so T_99 can be found afterwards.
  dm->ADOConnection1.CommitTrans();
  EXPECT_EQ(Count("PointType", "[Name] = 'T_99'"), 1);
}

TEST_P(TrackTables, type_rows_go_with_their_values_and_single_tracks_are_rewritten) {
  Open_B1();
  EXPECT_EQ(dm->Track_Title(dttIData, p.Copper), "Copper");
  EXPECT_EQ(dm->qIntervalNames.Fields(0).AsInteger(), p.Copper);  // left on the row
  EXPECT_EQ(dm->Track_Title(dttIData, 9999), "");
  EXPECT_EQ(dm->Track_Title(dttUnknown, p.Copper), "");
  EXPECT_EQ(dm->TrackNames(dttPText), &dm->qPTextNames);
  EXPECT_EQ(dm->TrackNames(dttUnknown), nullptr);

  // A type with values goes only when the user agrees, and takes its values.
  TDbQuery& names = dm->qIntervalNames;
  ASSERT_TRUE(names.Locate("Name", {TDbValue::Text("Gold")}));
  messages.answers = {TMessageAnswer::Cancel};
  EXPECT_THROW(names.Delete(), EZardozAbort);
  // The count covers every borehole: B-1 has only two of these 4 Gold values.
  EXPECT_EQ(messages.seen.back().text,
            "Deleting the column 'Gold' will delete all of the 4 values.\r\nAre sure you want to do this?");
  EXPECT_EQ(Count("Interval", "[IntervalTypeId] = :t", {{"t", TDbValue::Integer(p.Gold)}}), 4);
  messages.answers = {TMessageAnswer::Ok};
  names.Delete();
  EXPECT_EQ(Count("Interval", "[IntervalTypeId] = :t", {{"t", TDbValue::Integer(p.Gold)}}), 0);
  EXPECT_EQ(Count("IntervalType", "[Name] = 'Gold'"), 0);
  const size_t questions = messages.seen.size();
  names.Append();
  names.FieldByName("Name").SetAsString("Empty");
  names.Post();
  names.Delete();  // no values: no question
  EXPECT_EQ(messages.seen.size(), questions);

  // One point track of one borehole rewritten; the others untouched.
  dm->DeletePBhColumn(p.B1, p.Temperature);
  // InsertPValue() takes the track before the borehole, the reverse of DeletePBhColumn() above.
  dm->InsertPValue(p.Temperature, p.B1, 7, 70);
  EXPECT_EQ(Rows("SELECT [BhId], [Depth], [Value] FROM [Point] ORDER BY [BhId], [Depth]"),
            (std::vector<std::string>{std::to_string(p.B1) + "|7|70", std::to_string(p.A2) + "|3|-1"}));
  // The half day in 43900.5 is noon, so the stored date reads 2020-03-10 12:00:00.
  dm->InsertTValue(p.Level, p.A2, 0, 2, 43900.5, 8);
  EXPECT_EQ(Rows("SELECT [SampleDate], [Value] FROM [TmInterval] WHERE [BhId] = :b", {{"b", TDbValue::Integer(p.A2)}}),
            (std::vector<std::string>{"2020-03-10 12:00:00|8"}));
  // No borehole is given, so the track's values go from B-1 and A-2 alike.
  dm->DeleteTColumn(p.Level);
  EXPECT_EQ(Count("TmInterval"), 0);

  // The "Undefined" row goes only while nothing uses it.
  db.Execute("INSERT INTO [ITextType] ([Name]) VALUES ('Undefined')");
  dm->InsertITValue(static_cast<int>(Scalar("SELECT Max([ITextTypeId]) FROM [ITextType]").AsInteger()), p.B1, 0, 1,
                    "x");
  db.Execute("INSERT INTO [PTextType] ([Name]) VALUES ('Undefined')");
  dm->ClearUndefinedTrack(dttIText);
  dm->ClearUndefinedTrack(dttPText);
  EXPECT_EQ(Count("ITextType", "[Name] = 'Undefined'"), 1);
  EXPECT_EQ(Count("PTextType", "[Name] = 'Undefined'"), 0);
}

// Reading the units writes nothing: an empty table gives none and stays empty.
TEST_P(TrackTables, layer_units_are_read_in_legend_and_name_order) {
  dm->OpenDatabase();
  // The flag asks for units outside the legend too; with false, only those with ShowInLegend set
  // are returned.
  auto empty = dm->GetStratUnits(true);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(Count("StratType"), 0);
  db.Execute("INSERT INTO [StratType] ([Name], [ShowInLegend], [GValue]) VALUES ('Sand', :t, 3)",
             {{"t", TDbValue::Boolean(true)}});
  db.Execute("INSERT INTO [StratType] ([Name], [ShowInLegend], [GValue]) VALUES ('Clay', :f, 2)",
             {{"f", TDbValue::Boolean(false)}});
  auto legend = dm->GetStratUnits(false);
  EXPECT_EQ(Rows(*legend, {"Name"}), (std::vector<std::string>{"Sand"}));
  auto by_order = dm->GetUnits(lttStrat, true, "GValue");
  EXPECT_EQ(Rows(*by_order, {"Name"}), (std::vector<std::string>{"Clay", "Sand"}));
  EXPECT_THROW(dm->GetUnits(lttUnknown, true, ""), EOvError);
  EXPECT_THROW(dm->GetUnits("StratType] --", true, ""), EOvError);
  // Units all left out of the legend are no empty table.
  db.Execute("INSERT INTO [HydroStratType] ([Name], [ShowInLegend]) VALUES ('Aquitard', :f)",
             {{"f", TDbValue::Boolean(false)}});
  EXPECT_TRUE(dm->GetHydroStratUnits(false)->IsEmpty());
  EXPECT_EQ(Count("HydroStratType"), 1);
  EXPECT_TRUE(dm->GetLithUnits(false)->IsEmpty());
  EXPECT_EQ(Count("LithType"), 0);

  // The name is matched without regard to case, and a hit leaves qStratTypeValues on the row
  // found, from which the next line reads.
  EXPECT_TRUE(dm->load_strat_unit("sand"));
  EXPECT_EQ(dm->qStratTypeValues.FieldByName("GValue").AsFloat(), 3);
  EXPECT_FALSE(dm->load_strat_unit("Gravel"));
  EXPECT_FALSE(dm->load_lith_unit(9999));
}

OV_DB_PROVIDERS(TrackTables);

}  // namespace

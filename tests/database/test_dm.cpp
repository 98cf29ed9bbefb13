/*
 * Runs the data module dm against real databases, once for each provider that the closing macro
 * names. A test opens the project through dm, changes rows through the module's datasets, its
 * statement runner or the fixture's db, and reads them back with Count, Scalar or Rows. The
 * borehole list qLocNames is the shared state: its current row decides which borehole other calls
 * work on, so Add_Borehole reopens and positions it. Messages to the user are collected in
 * messages.seen, and aborted actions show up as exceptions.
 */
#include <gtest/gtest.h>

#include <map>

#include "database/dm_fixture.h"
#include "core/db/db_error.h"

namespace {

using ov_test::DmTest;

class Dm : public DmTest {
 protected:
  // A borehole stored in the Location table, with the borehole list open on
  // it; its BhId.
  int Add_Borehole(const std::string& name, bool enabled) {
    db.Execute("INSERT INTO [Location] ([Name], [Enabled]) VALUES (:n, :e)",
               {{"n", TDbValue::Text(name)}, {"e", TDbValue::Boolean(enabled)}});
    // The highest key is taken for the new row, which holds because keys ascend and nothing else
    // inserts boreholes in between.
    const int bhid = static_cast<int>(Scalar("SELECT Max([BhId]) FROM [Location]").AsInteger());
    // An open list does not show a row inserted behind its back, so it is read again. Locating the
    // row makes it the current borehole, which DataSetAfterInsert later copies into new rows.
    dm->qLocNames.Close();
    dm->qLocNames.Open();
    dm->qLocNames.Locate("BhId", {TDbValue::Integer(bhid)});
    return bhid;
  }
  // A failing ASSERT leaves only this helper, not the calling test, so the message carries the
  // statement to show where things went wrong.
  void Sql(const std::string& statement) {
    std::string message;
    ASSERT_TRUE(dm->process_sql_statement(statement, message)) << message << "\n" << statement;
  }
  void Insert_Interval(int bhid, int type, double depth1, double depth2, double value) {
    TDbQuery& q = dm->qInsertIValue;
    // The same prepared query serves each insert, so all five parameters are set every time; one
    // left out would keep the value of the previous row.
    q.ParamByName("BhId").Value = TDbValue::Integer(bhid);
    q.ParamByName("IntervalTypeId").Value = TDbValue::Integer(type);
    q.ParamByName("Depth1").Value = TDbValue::Real(depth1);
    q.ParamByName("Depth2").Value = TDbValue::Real(depth2);
    q.ParamByName("Value").Value = TDbValue::Real(value);
    q.ExecSQL();
  }
  // Every row of a query as one text, rows in order.
  static std::vector<std::string> Rows(TDbQuery& query) {
    std::vector<std::string> rows;
    if (!query.Active()) query.Open();
    // Only a static cursor can be sent back to its first row. Other cursors are read from where
    // they stand, which is the start if the query was opened here.
    if (query.CursorType() == TDbCursorType::Static) query.First();
    for (; !query.Eof(); query.Next()) {
      std::string row;
      for (int i = 0; i < query.FieldCount(); ++i) row += (i ? "|" : "") + query.Fields(i).AsString();
      rows.push_back(row);
    }
    // Closing makes the next call run the query again, so a later snapshot reads the database and
    // not rows held in memory.
    query.Close();
    return rows;
  }
  std::vector<std::string> Borehole_Rows(TDbQuery& query, int bhid) {
    // The parameter takes effect when the query is opened, so the query should be closed at this
    // point; Rows leaves it that way.
    query.ParamByName("BhId").Value = TDbValue::Integer(bhid);
    return Rows(query);
  }
};

TEST_P(Dm, first_connection_seeds_the_project_rows_once_and_observers_follow_the_connection) {
  auto observer = std::make_shared<ov_test::TRecordingObserver>();
  dm->Attach(observer);
  dm->OpenDatabase();
  EXPECT_EQ(dm->Version(), 1);
  EXPECT_EQ(Stored("General", "Version").AsString(), "1");
  EXPECT_EQ(Count("ProjectInfo", "[Category] = 'DBUnits'"), 7);
  EXPECT_EQ(Count("ProjectInfo", "[Category] = 'Units'"), 4);
  EXPECT_EQ(Count("ProjectDesc"), 1);
  // Counted after the first connection as the base for showing that later connections add no
  // second set of these rows.
  const std::int64_t info_rows = Count("ProjectInfo");

  dm->OpenDatabase();  // open again while connected: closes first
  // The first opening gives one entry. The second gives three, since it has to disconnect before
  // it connects.
  EXPECT_EQ(observer->operations,
            (std::vector<TConnectionOperation>{coConnected, coDisconnecting, coDisconnected, coConnected}));
  dm->CloseDatabase();
  // The first close brings the list from four entries to six. The second adds none, and the
  // opening below comes after Detach, so six is also the final size.
  dm->CloseDatabase();  // closed already: nothing more to tell
  dm->Detach(observer);
  dm->OpenDatabase();
  EXPECT_EQ(observer->operations.size(), 6u);
  // The project dimensions saved themselves on each close: only their rows are new.
  EXPECT_EQ(Count("ProjectInfo", "[Category] <> 'Dimensions'"), info_rows);
  EXPECT_EQ(Count("ProjectDesc"), 1);
  EXPECT_EQ(dm->ConnectionString(), ConnectionString());
}

TEST_P(Dm, data_filled_through_the_module_reads_the_same_after_reopening) {
  dm->OpenDatabase();
  const int a = Add_Borehole("A-1", true);
  const int b = Add_Borehole("B-1", false);
  // The interval types get their keys in the order of insertion, so Gold is 1 and Copper 2 in the
  // calls of Insert_Interval below.
  dm->qIntervalNames.Open();
  for (const char* name : {"Gold", "Copper"}) {
    dm->qIntervalNames.Append();
    dm->qIntervalNames.FieldByName("Name").SetAsString(name);
    dm->qIntervalNames.Post();
  }
  dm->qIntervalNames.Close();
  Insert_Interval(a, 1, 0, 5, 1.25);
  Insert_Interval(a, 2, 0, 5, 0.5);  // same depths, second track
  Insert_Interval(a, 1, 5, 10, 2.5);
  Sql("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Upper', 1)");
  Sql("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Lower', 2)");
  // The three layers go in neither by type nor by depth: Lower at 0, Upper at 8, Upper at 4. Only
  // a query that sorts by GValue and then by depth returns Upper 4, Upper 8, Lower 0.
  Sql("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (" + std::to_string(a) +
      ", 2, 0, 4)");
  Sql("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (" + std::to_string(a) +
      ", 1, 8, 9)");
  Sql("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (" + std::to_string(a) +
      ", 1, 4, 8)");
  Sql("INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) VALUES (" + std::to_string(b) +
      ", 0, 90, -60)");
  dm->qSection.Open();
  // The X values are unsorted so that the order of insertion can be told from an order by value;
  // the first row read back must still be 30.
  for (double x : {30.0, 10.0, 20.0}) {
    dm->qSection.Append();
    dm->qSection.FieldByName("X").SetAsFloat(x);
    dm->qSection.FieldByName("Y").SetAsFloat(-x);
    dm->qSection.Post();
  }
  dm->qSection.Close();
  dm->SetString("General", "Location_Sort_Fields", "Name");

  // Gathers everything the test compares, once before and once after the reconnection. Each list
  // is closed after reading, so the second snapshot cannot reuse rows of the first.
  auto snapshot = [&] {
    std::map<std::string, std::vector<std::string>> s;
    s["names"] = Rows(dm->qLocNames);
    s["depths"] = Borehole_Rows(dm->qGetIntervalDepths, a);
    s["values"] = Borehole_Rows(dm->qGetIValues, a);
    s["strat"] = Borehole_Rows(dm->qStratValues, a);
    s["section"] = Rows(dm->qSection);
    s["counts"] = {std::to_string(dm->total_logs()), std::to_string(dm->enabled_logs()),
                   std::to_string(dm->GetOrientation(a)), std::to_string(dm->GetOrientation(b)),
                   dm->GetString("General", "Location_Sort_Fields", "")};
    return s;
  };
  // The borehole list read afresh: the samples' inserts marked their
  // boreholes after the list was read.
  dm->qLocNames.Close();
  dm->qLocNames.Open();
  const auto before = snapshot();
  dm->CloseDatabase();
  dm->OpenDatabase();
  const auto after = snapshot();
  EXPECT_EQ(before, after);

  EXPECT_EQ(after.at("names").size(), 2u);
  // Three intervals were stored but two of them share the depths 0 to 5, which leaves the pairs
  // 0-5 and 5-10.
  EXPECT_EQ(after.at("depths").size(), 2u);  // each depth pair once, whatever the tracks
  EXPECT_EQ(after.at("values").size(), 3u);
  ASSERT_EQ(after.at("strat").size(), 3u);  // by GValue first, then by top depth
  std::vector<std::string> strat_order;
  // Read a second time by field name, because a joined row from the snapshot does not tell which
  // part is the name and which the depth.
  dm->qStratValues.ParamByName("BhId").Value = TDbValue::Integer(a);
  dm->qStratValues.Open();
  for (; !dm->qStratValues.Eof(); dm->qStratValues.Next())
    strat_order.push_back(dm->qStratValues.FieldByName("Name").AsString() + " " +
                          dm->qStratValues.FieldByName("Depth1").AsString());
  dm->qStratValues.Close();
  EXPECT_EQ(strat_order, (std::vector<std::string>{"Upper 4", "Upper 8", "Lower 0"}));
  // Drops the text up to the first separator, so the comparison does not depend on the value in
  // the leading column and sees only X and Y.
  EXPECT_EQ(after.at("section").front().substr(after.at("section").front().find('|') + 1), "30|-30");
  // In order: two boreholes, one of them enabled, orientation 1 for the borehole without an
  // orientation row and 2 for the one that has a row, and the stored sort field.
  EXPECT_EQ(after.at("counts"), (std::vector<std::string>{"2", "1", "1", "2", "Name"}));
  EXPECT_EQ(dm->current_log(), a);  // the list is ordered by name
}

TEST_P(Dm, counts_of_an_empty_project_and_a_project_without_enabled_boreholes) {
  dm->OpenDatabase();
  EXPECT_EQ(dm->total_logs(), 0);
  // With no borehole to stand on, the current key reads as 0 and not as an error.
  EXPECT_EQ(dm->current_log(), 0);
  EXPECT_EQ(dm->enabled_logs(), 0);
  Add_Borehole("A", false);
  // The project now has a borehole, so this zero comes from the Enabled flag and not from an empty
  // table.
  EXPECT_EQ(dm->enabled_logs(), 0);
  EXPECT_FALSE(dm->MiscTableExists("Colors", "Color"));
  // Only a row in ProjectTables is added and no table named Colors is created, so the answer comes
  // from this register. Name and type must both match, which is why the same name as a Symbol is
  // not found.
  Sql("INSERT INTO [ProjectTables] ([TableName], [TableType]) VALUES ('Colors', 'Color')");
  EXPECT_TRUE(dm->MiscTableExists("Colors", "Color"));
  EXPECT_FALSE(dm->MiscTableExists("Colors", "Symbol"));
}

TEST_P(Dm, single_statements_report_the_records_they_affected) {
  dm->OpenDatabase();
  Add_Borehole("A", true);
  Add_Borehole("B", true);
  // The wording depends on the count: the singular is used for one record, the plural for two and
  // also for none. The second case relies on exactly two boreholes being stored.
  const std::pair<const char*, const char*> cases[] = {
      {"UPDATE [Location] SET [Easting] = 1 WHERE [Name] = 'A'", "1 Record Affected"},
      {"UPDATE [Location] SET [Easting] = 2", "2 Records Affected"},
      {"DELETE FROM [Location] WHERE [Name] = 'none'", "0 Records Affected"},
  };
  for (const auto& [statement, expected] : cases) {
    std::string message;
    EXPECT_TRUE(dm->process_sql_statement(statement, message)) << statement;
    EXPECT_EQ(message, expected) << statement;
  }
  std::string message;
  // A statement the database rejects is reported by the return value and the message text, not by
  // an exception.
  EXPECT_FALSE(dm->process_sql_statement("UPDATE [NoSuchTable] SET [X] = 1", message));
  EXPECT_FALSE(message.empty());
}

TEST_P(Dm, deleting_a_borehole_removes_its_rows_of_every_table_in_one_transaction) {
  dm->OpenDatabase();
  const int a = Add_Borehole("A", true);
  const int b = Add_Borehole("B", true);
  std::vector<std::string> tables = ov_test::Borehole_Tables();
  // Rows of RockColor are removed by DeleteColors and not by the loop over Borehole_Tables, so the
  // table is added here to be filled and counted with the others.
  tables.push_back("RockColor");
  dm->ADOConnection1.BeginTrans();  // one commit to wait for
  // Each table gets one row for each borehole, so rows_of gives the number of tables for a
  // borehole that is untouched and 0 for one that is fully deleted.
  for (const std::string& table : tables)
    for (int id : {a, b}) Sql("INSERT INTO [" + table + "] ([BhId]) VALUES (" + std::to_string(id) + ")");
  dm->ADOConnection1.CommitTrans();
  auto rows_of = [&](int id) {
    std::int64_t n = 0;
    for (const std::string& table : tables) n += Count(table, "[BhId] = :id", {{"id", TDbValue::Integer(id)}});
    return n;
  };
  const auto count = static_cast<std::int64_t>(tables.size());

  // A failure part way leaves every row in place.
  dm->ADOConnection1.BeginTrans();
  // This deletion succeeds, so the transaction has real work to undo. Without it the count after
  // the rollback would prove nothing.
  dm->Delete_From_Table("Orientation", a);
  // The two failures differ in kind: a table the database does not know raises EDbError, while a
  // name containing a closing bracket and more SQL raises EOvError.
  EXPECT_THROW(dm->Delete_From_Table("NoSuchTable", a), EDbError);
  EXPECT_THROW(dm->Delete_From_Table("Point] WHERE 1=1 --", a), EOvError);
  dm->ADOConnection1.RollbackTrans();
  EXPECT_EQ(rows_of(a), count);

  dm->ADOConnection1.BeginTrans();
  for (const std::string& table : ov_test::Borehole_Tables()) dm->Delete_From_Table(table, a);
  dm->DeleteColors(a);
  dm->ADOConnection1.CommitTrans();
  EXPECT_EQ(rows_of(a), 0);
  // The second borehole has a row in each of the same tables, so a deletion that ignored the key
  // would be noticed here.
  EXPECT_EQ(rows_of(b), count);

  Sql("INSERT INTO [Fence] ([X1]) VALUES (1)");
  // The dataset is opened first to show that DeleteFence also closes it, so it does not go on
  // showing rows that are gone.
  dm->qFence.Open();
  dm->DeleteFence();
  EXPECT_FALSE(dm->qFence.Active());
  EXPECT_EQ(Count("Fence"), 0);
  Sql("INSERT INTO [Section] ([X]) VALUES (1)");
  dm->DeleteSection();
  EXPECT_EQ(Count("Section"), 0);
}

TEST_P(Dm, an_edit_of_a_row_changed_meanwhile_becomes_a_warning_and_a_cancelled_edit) {
  dm->OpenDatabase();
  const int a = Add_Borehole("A", true);
  dm->qLocNames.Edit();
  dm->qLocNames.FieldByName("Name").SetAsString("Mine");
  // The row changes in the database after the edit has begun, so the values the dataset read are
  // out of date when it posts.
  db.Execute("UPDATE [Location] SET [Name] = 'Theirs' WHERE [BhId] = :id", {{"id", TDbValue::Integer(a)}});
  // The conflict is turned into a warning for the user, and the abort exception then stops the
  // caller. The edit is already cancelled by then, as the browse state below shows, and the other
  // value stays stored.
  EXPECT_THROW(dm->PostDataSet(dm->qLocNames), EZardozAbort);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].kind, TMessageKind::Warning);
  EXPECT_EQ(messages.seen[0].text,
            "Someone else has changed the record. Your edit was canceled. Please refresh your data and then retry "
            "your edit.");
  EXPECT_EQ(dm->qLocNames.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Scalar("SELECT [Name] FROM [Location]").AsString(), "Theirs");

  // Any other error of a post goes through unchanged, without a warning
  // (the list's own check of the name is left out to reach the database's).
  dm->qLocNames.BeforePost = nullptr;
  // Reads the row again so that the next edit starts from the stored value. Otherwise the post
  // could fail as another conflict and not because of the missing name.
  dm->qLocNames.Close();
  dm->qLocNames.Open();
  dm->qLocNames.Edit();
  dm->qLocNames.FieldByName("Name").Clear();
  // The message count stays at one, so this error reached the caller without a warning. The
  // dataset is not cancelled for the caller here, which is why the test does it at the end.
  EXPECT_THROW(dm->PostDataSet(dm->qLocNames), EDbError);
  EXPECT_EQ(messages.seen.size(), 1u);
  dm->qLocNames.Cancel();
}

TEST_P(Dm, dataset_handlers_fill_new_rows) {
  dm->OpenDatabase();
  TDbQuery orientation(dm->ADOConnection1);
  orientation.SetSQL("SELECT * FROM [Orientation]");
  orientation.AfterInsert = [](TDbQuery& q) { dm->DataSetAfterInsert(q); };
  orientation.Open();
  // The handler finds no current borehole, tells the user and aborts; the half-made row must be
  // gone, so the dataset is back in browse state.
  EXPECT_THROW(orientation.Append(), EZardozAbort);  // no borehole yet
  EXPECT_EQ(message_texts(), (std::vector<std::string>{"You must first create a Borehole."}));
  EXPECT_EQ(orientation.State(), TDataSetState::dsBrowse);

  const int a = Add_Borehole("A", true);
  // The default is an expression in text form and is evaluated when a row is added, so it has to
  // be set before Append. The key comes from the borehole that Add_Borehole made current.
  orientation.FieldByName("Azimuth").DefaultExpression = "90";
  orientation.Append();
  EXPECT_EQ(orientation.FieldByName("BhId").AsInteger(), a);
  EXPECT_EQ(orientation.FieldByName("Azimuth").AsFloat(), 90);
  orientation.Post();

  // A type table: an empty one gets "Undefined"; a new row's GValue follows the count.
  TDbQuery types(dm->ADOConnection1);
  types.SetSQL("SELECT * FROM [LithType]");
  types.Open();
  dm->fkAfterOpen(types);
  ASSERT_EQ(types.RecordCount(), 1);
  EXPECT_EQ(types.FieldByName("Name").AsString(), "Undefined");
  EXPECT_EQ(types.FieldByName("GValue").AsFloat(), 1);
  // A second call finds the row from the first and adds nothing, so opening a type table
  // repeatedly does not pile up "Undefined" rows.
  dm->fkAfterOpen(types);
  EXPECT_EQ(Count("LithType"), 1);
  types.OnNewRecord = [](TDbQuery& q) { dm->SetDefaults(q); };
  // The table holds one row already. The two posted here make three, so the row begun next is
  // numbered 4; it is only looked at and then cancelled.
  for (int i = 0; i < 2; ++i) {
    types.Append();
    types.Post();
  }
  types.Append();
  EXPECT_EQ(types.FieldByName("GValue").AsFloat(), 4);
  types.Cancel();

  EXPECT_EQ(dm->GetDataSet("NoSuchTable"), nullptr);
  // The table name is matched without regard to case, and the dataset is handed over closed, so
  // the caller has to open it.
  auto first = dm->GetDataSet("location");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->Active());
  first->Open();
  EXPECT_EQ(first->RecordCount(), 1);

  // A dataset that cannot open is reported, and stays closed.
  TDbQuery broken(dm->ADOConnection1);
  broken.SetSQL("SELECT * FROM [NoSuchTable] WHERE [BhId] = :BhId");
  messages.seen.clear();
  dm->RefreshDataset(broken, 7);
  ASSERT_EQ(messages.seen.size(), 1u);
  // Only the beginning is compared, with the key 7 in brackets, because the text after the line
  // break may differ between providers.
  EXPECT_EQ(messages.seen[0].text.rfind("Could not open dataset:  (7)\r\n", 0), 0u) << messages.seen[0].text;
  EXPECT_FALSE(broken.Active());
  dm->RefreshDataset(dm->qLocData, a);
  EXPECT_EQ(dm->qLocData.FieldByName("Name").AsString(), "A");
}

// A new type row is numbered after the rows it joins, but never takes a G value
// another type holds: once a type is deleted the count can point at a taken one.
TEST_P(Dm, a_new_type_row_gets_a_g_value_no_other_type_holds) {
  struct TCase {
    std::vector<double> held;
    double expected;
  };
  // The first candidate is the number of rows plus one, and if that is taken the value is the
  // largest plus one. For 2 and 3 the candidate 3 is taken, giving 4; for 10 and 20 the candidate
  // 3 is free and is used; for 1.5 and 3 the candidate 3 is taken, giving 4.
  const TCase cases[] = {
      {{1, 2, 3}, 4},    // the count follows on
      {{2, 3}, 4},       // "1" deleted: the count (3) is taken, so after the largest
      {{1, 3}, 4},       // "2" deleted: the same
      {{10, 20}, 3},     // a spaced numbering keeps the count where it is free
      {{1.5, 3}, 4},     // after the largest, whatever its fraction
  };
  dm->OpenDatabase();
  for (const TCase& c : cases) {
    // Each case starts from an empty table, since rows left from the case before would change both
    // the count and the largest value.
    Sql("DELETE FROM [LithType]");
    for (double g : c.held) Sql("INSERT INTO [LithType] ([Name], [GValue]) VALUES ('T" + std::to_string(g) + "', " +
                                std::to_string(g) + ")");
    // A new query for each case reads just the rows inserted for it, and its handler is set before
    // Append, which is when the number is given.
    TDbQuery types(dm->ADOConnection1);
    types.SetSQL("SELECT * FROM [LithType]");
    types.OnNewRecord = [](TDbQuery& q) { dm->SetDefaults(q); };
    types.Open();
    types.Append();
    EXPECT_EQ(types.FieldByName("GValue").AsFloat(), c.expected) << ::testing::PrintToString(c.held);
    types.FieldByName("Name").SetAsString("New");
    types.Post();
    // Checked in the table after posting: exactly one row has the value, so it was stored and no
    // other type shares it.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM [LithType] WHERE [GValue] = " + std::to_string(c.expected)).AsInteger(),
              1);
  }
}

TEST_P(Dm, every_fixed_dataset_runs_on_the_provider) {
  dm->OpenDatabase();
  ASSERT_EQ(dm->Components().size(), 84u);
  // Components are found by name without regard to case, while ComponentName returns the spelling
  // they were registered with.
  EXPECT_EQ(dm->FindComponent("qlocnames"), &dm->qLocNames);
  EXPECT_EQ(dm->ComponentName(dm->qGetPTValues), "qGetPTValues");
  // Parameters by name: texts, dates and Booleans where the columns hold them.
  auto value_for = [&](const std::string& component, const std::string& name) {
    static const std::map<std::string, TDbValue> by_name = {{"Item", TDbValue::Text("i")},
                                                            {"Category", TDbValue::Text("c")},
                                                            {"Name", TDbValue::Text("n")},
                                                            {"Type", TDbValue::Text("t")},
                                                            {"TableName", TDbValue::Text("t")},
                                                            {"FieldName", TDbValue::Text("f")},
                                                            {"ListValue", TDbValue::Text("v")},
                                                            {"tblname", TDbValue::Text("t")},
                                                            {"fldname", TDbValue::Text("f")},
                                                            {"val", TDbValue::Boolean(true)},
                                                            {"Vald", TDbValue::Boolean(true)},
                                                            {"var", TDbValue::Boolean(true)},
                                                            {"SampleDate", TDbValue::DateTime(42000)},
                                                            {"nDate", TDbValue::DateTime(42000)},
                                                            {"oDate", TDbValue::DateTime(42000)}};
    // This name is used for columns of different types, so the component decides: names containing
    // IT or PT and qInsertProjectInfoVal take text, the others a number.
    if (name == "Value")
      return component.find("IT") != std::string::npos || component.find("PT") != std::string::npos ||
                     component == "qInsertProjectInfoVal"
                 ? TDbValue::Text("v")
                 : TDbValue::Real(1.5);
    const auto found = by_name.find(name);
    return found != by_name.end() ? found->second : TDbValue::Integer(1);
  };
  // The deletes, updates and inserts really run, so they are kept in one transaction that is
  // rolled back at the end.
  dm->ADOConnection1.BeginTrans();
  for (const auto& [name, query] : dm->Components()) {
    for (TDbParameter& parameter : query->Parameters()) parameter.Value = value_for(name, parameter.Name);
    // The kind is read from the beginning of the name: these prefixes mark statements without a
    // result, which are executed, and the rest are opened as queries.
    const bool statement = name.rfind("qDelete", 0) == 0 || name.rfind("qUpdate", 0) == 0 ||
                           name.rfind("qInsert", 0) == 0 || name.rfind("qUp", 0) == 0;
    try {
      if (statement) {
        query->ExecSQL();
      } else {
        query->Open();
        query->Close();
      }
    } catch (const std::exception& error) {
      // Records the failure and lets the loop go on, so one run lists each dataset that fails,
      // together with its SQL.
      ADD_FAILURE() << name << ": " << error.what() << "\n" << query->SQL();
    }
  }
  dm->ADOConnection1.RollbackTrans();
}

// The hooks are plain functions that cannot capture anything, so their answer and what they were
// called with are kept in variables here. The test resets them before use.
bool login_answer = false;
std::vector<std::string> login_users;
bool Test_Login(std::string& user, std::string& password) {
  login_users.push_back(user);
  user = "reader";
  password = "not stored";
  return login_answer;
}

TDatabaseFileRequest last_file_request;
bool Test_File_Prompt(TDatabaseFileRequest& request) {
  // Copied before the file name is filled in, so the test sees the request as the module made it.
  last_file_request = request;
  request.FileName = "/data/Picked.sqlite";
  return true;
}

TEST_P(Dm, hooks_of_the_window_side_are_used_when_installed) {
  dm->LoginPrompt = true;
  dm->OpenDatabase();  // no login prompt installed: connects without one and says so
  EXPECT_NE(ov_test::read_file(environment->root() / "run.log").find("login prompt is not available yet"),
            std::string::npos);
  Set_Database_Login_Prompt(&Test_Login);
  login_users.clear();
  login_answer = false;
  // A prompt answered with false counts as a refused login: opening raises an error and leaves the
  // module disconnected.
  EXPECT_THROW(dm->OpenDatabase(), EDbError);
  EXPECT_FALSE(dm->Connected());
  login_answer = true;
  if (Server()) {
    // The server has no such user; the user typed reaches the server.
    EXPECT_THROW(dm->OpenDatabase(), EDbError);
  } else {
    dm->OpenDatabase();
    EXPECT_TRUE(dm->Connected());
  }
  // One entry for the refused and one for the accepted attempt, so each opening asks once.
  EXPECT_EQ(login_users.size(), 2u);
  // The typed password must not reach the log, whether or not the connection succeeded.
  EXPECT_EQ(ov_test::read_file(environment->root() / "run.log").find("not stored"), std::string::npos);
  // The hook is not part of the module object and would still be in place for later tests, so it
  // is removed as soon as it has served. The file prompt below is removed for the same reason.
  Set_Database_Login_Prompt(nullptr);
  dm->LoginPrompt = false;
  EXPECT_EQ(dm->ConnectionString(), ConnectionString());

  dm->OpenDatabase();
  // Cleared after opening, so that only what the refresh shows is compared.
  face.lines.clear();
  dm->RefreshDatabase();
  EXPECT_EQ(face.lines, (std::vector<std::string>{"Refreshing Project: Site"}));

  // Without a file dialog the result is an empty name and one message to the user.
  EXPECT_EQ(dm->SelectDatabase(), "");  // no file dialog installed
  EXPECT_EQ(messages.seen.size(), 1u);
  Set_Database_File_Prompt(&Test_File_Prompt);
  EXPECT_EQ(dm->SelectDatabase(), "/data/Picked.sqlite");
  EXPECT_EQ(last_file_request.Title, "Choose Database to Open");
  EXPECT_EQ(last_file_request.InitialFolder, project.string());
  EXPECT_EQ(last_file_request.Filter, "SQLite Database (*.sqlite)|*.sqlite|All Files (*.*)|*.*");
  Set_Database_File_Prompt(nullptr);

  int redraws = 0;
  // Counts a call only if the module passes itself as the sender. Of the three calls below, the
  // one between Disable and Enable is suppressed, which leaves two.
  dm->SetScreenCallback([&](Tdm& sender) { redraws += &sender == dm.get(); });
  dm->DoScreenCallback();
  dm->DisableLocDataControls();
  dm->DoScreenCallback();
  dm->EnableLocDataControls();
  dm->DoScreenCallback();
  EXPECT_EQ(redraws, 2);

  // Pending edits of the fixed datasets are posted; a reopened dataset reads them.
  dm->qSection.Open();
  // The row is deliberately not posted here, so the count of 1 can only come from PostConnection.
  dm->qSection.Append();
  dm->qSection.FieldByName("X").SetAsFloat(1);
  dm->PostConnection();
  EXPECT_EQ(Count("Section"), 1);
  dm->RefreshCodeDataset("qSection");
  EXPECT_EQ(dm->qSection.RecordCount(), 1);
  // An unknown name is passed over: the test would fail if this call threw.
  dm->RefreshCodeDataset("qNoSuchDataset");
}

// The TEST_P bodies above are only templates; this supplies the providers they are run with.
OV_DB_PROVIDERS(Dm);

}  // namespace

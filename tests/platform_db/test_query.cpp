/*
 * Drives TDbQuery against a database: the cases open a dataset, move or edit in it, and compare
 * what it shows with what the tables hold. The fixture fills the tables before a case starts, and
 * OV_DB_PROVIDERS at the end supplies the providers to run on. Scalar reads a value by a select of
 * its own, so a check on stored data does not depend on the row the query has buffered. Handlers
 * are callbacks on the query and must be set before the call that should fire them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "platform_db/db_fixture.h"
#include "platform_db/project_schema.h"

using ov_test::DbProviderTest;

namespace {

// The cases count on three boreholes, A, B and C in name order, with A at easting 100.5 and two
// points on A. Changing these rows changes the expected counts and positions below.
class DbQueryTest : public DbProviderTest {
 protected:
  void SetUp() override {
    DbProviderTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be tested here before
    // the connection is used.
    if (IsSkipped()) return;
    ov_test::Create_Project_Tables(db);
    ov_test::Add_Boreholes(db);
    // C sorts last by name, and its easting of 300 puts it above the limit of 150 used in the
    // ExecSQL case.
    db.Execute("INSERT INTO [Location] ([Name], [Easting]) VALUES ('C', 300)");
  }
};

TEST_P(DbQueryTest, moves_as_datasets_do) {
  TDbQuery query(db);
  query.SetSQL("SELECT [Name] FROM [Location] ORDER BY [Name]");
  int scrolls = 0;
  // Hooked up before Open because opening counts as the first scroll.
  query.AfterScroll = [&](TDbQuery&) { ++scrolls; };
  query.Open();
  EXPECT_TRUE(query.Bof());
  EXPECT_FALSE(query.Eof());
  EXPECT_EQ(query.RecordCount(), 3);
  EXPECT_EQ(query.RecNo(), 1);
  query.Next();
  EXPECT_EQ(query.RecNo(), 2);
  EXPECT_FALSE(query.Bof());
  query.Next();
  query.Next();  // past the last row: Eof, still on "C"
  EXPECT_TRUE(query.Eof());
  EXPECT_EQ(query.Fields(0).AsString(), "C");
  // Eof is a flag and not a position behind the last row: the cursor still stood on C, so one step
  // back gives B.
  query.Prior();
  EXPECT_EQ(query.Fields(0).AsString(), "B");
  EXPECT_FALSE(query.Eof());
  // Last sets Eof at once, unlike two calls of Next from the first row, which reach C with Eof
  // still unset.
  query.Last();
  EXPECT_TRUE(query.Eof());
  EXPECT_EQ(query.RecNo(), 3);
  query.First();
  EXPECT_TRUE(query.Bof());
  EXPECT_EQ(query.Fields(0).AsString(), "A");
  // Seven moves were made but six are counted: the third Next found no further row and so fired
  // nothing.
  EXPECT_EQ(scrolls, 6);  // open, next, next, prior, last, first

  // The first option makes the comparison ignore case, so "b" finds B. Without options the same
  // search fails, and a failed search leaves the cursor on row 2.
  EXPECT_TRUE(query.Locate("Name", {TDbValue::Text("b")}, {true, false}));
  EXPECT_EQ(query.RecNo(), 2);
  EXPECT_FALSE(query.Locate("Name", {TDbValue::Text("b")}));
  EXPECT_EQ(query.RecNo(), 2);

  query.SetSQL("SELECT * FROM [Location] WHERE [BhId] = :BhId");
  // The parameters come from the SQL text, so SetSQL has to come first; their names ignore case. A
  // name that is not in the text throws, as checked below.
  query.ParamByName("bhid").Value = TDbValue::Integer(99);
  query.Open();
  // An empty result is at both ends at once and has record number 0. Its fields still exist and
  // read as Null, so callers need no special case to look at them.
  EXPECT_TRUE(query.Eof() && query.Bof() && query.IsEmpty());
  EXPECT_EQ(query.RecNo(), 0);
  EXPECT_TRUE(query.FieldByName("Name").IsNull());
  EXPECT_THROW(query.ParamByName("Other"), EDbError);
}

TEST_P(DbQueryTest, fields_are_titled_as_the_sql_spells_them) {
  TDbQuery query(db);
  // Grouping by the borehole's own columns keeps one row per borehole, so the first row is A.
  // Easting stands without brackets to show that its title keeps the capital as well.
  query.SetSQL(
      "SELECT [BhId], [Name] AS [Bore Name], Easting, Count(*) AS [Row Count] FROM [Location] "
      "GROUP BY [BhId], [Name], [Easting] ORDER BY [Bore Name]");
  query.Open();
  ASSERT_EQ(query.FieldCount(), 4);
  EXPECT_EQ(query.Fields(0).FieldName(), "BhId");
  EXPECT_EQ(query.Fields(1).FieldName(), "Bore Name");
  EXPECT_EQ(query.Fields(2).FieldName(), "Easting");
  EXPECT_EQ(query.Fields(3).FieldName(), "Row Count");
  EXPECT_EQ(query.FieldByName("bore NAME").AsString(), "A");
  EXPECT_EQ(query.FieldByName("EASTING").AsFloat(), 100.5);
  // FindField answers an unknown name with a null pointer, FieldByName with an exception; use the
  // first where a column may be absent.
  EXPECT_EQ(query.FindField("Nothing"), nullptr);
  EXPECT_THROW(query.FieldByName("Nothing"), EDbError);
  // Grouped rows cannot be traced back to single stored rows, so the result is read-only and Edit
  // refuses.
  EXPECT_FALSE(query.CanModify());
  EXPECT_THROW(query.Edit(), EDbError);
}

TEST_P(DbQueryTest, edits_append_and_delete_reach_the_table) {
  TDbQuery query(db);
  query.SetSQL("SELECT [BhId], [Name], [Enabled], [Easting], [Drilled] FROM [Location] ORDER BY [Name]");
  std::vector<std::string> events;
  // Runs after BeforeInsert and before AfterInsert, with the new row already open for editing, so
  // defaults can be set here.
  query.OnNewRecord = [&](TDbQuery& q) {
    events.push_back("new");
    q.FieldByName("Name").SetAsString("Z-new");
  };
  query.AfterInsert = [&](TDbQuery&) { events.push_back("inserted"); };
  query.BeforePost = [&](TDbQuery& q) {
    events.push_back("before post");
    // An exception from BeforePost stops the post before anything is written and leaves the query
    // in its insert state, so the value can be corrected and posted again.
    if (q.FieldByName("Easting").AsFloat() < 0) throw EDbError("negative easting");
  };
  query.AfterPost = [&](TDbQuery&) { events.push_back("posted"); };
  query.BeforeDelete = [&](TDbQuery&) { events.push_back("before delete"); };
  query.AfterOpen = [&](TDbQuery&) { events.push_back("opened"); };
  query.BeforeOpen = [&](TDbQuery&) { events.push_back("before open"); };
  query.BeforeInsert = [&](TDbQuery&) { events.push_back("before insert"); };
  query.AfterCancel = [&](TDbQuery&) { events.push_back("cancelled"); };
  query.AfterDelete = [&](TDbQuery&) { events.push_back("deleted"); };
  query.Open();
  ASSERT_TRUE(query.CanModify());

  query.Append();
  EXPECT_EQ(query.State(), TDataSetState::dsInsert);
  EXPECT_EQ(query.RecordCount(), 3);  // the new row counts once posted
  query.FieldByName("Easting").SetAsFloat(-1);
  EXPECT_THROW(query.Post(), EDbError);  // the handler refused: nothing written
  EXPECT_EQ(query.State(), TDataSetState::dsInsert);
  query.FieldByName("Easting").SetAsFloat(400);
  // The fraction carries the time of day and has to survive the round trip, as the select below
  // checks.
  query.FieldByName("Drilled").SetAsDateTime(42065.5);
  query.Post();
  EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
  // The key and the default were never set here: Post has to bring back the values the database
  // filled in.
  EXPECT_EQ(query.FieldByName("BhId").AsInteger(), 4);                       // numbered by the database
  EXPECT_EQ(query.FieldByName("Enabled").Value(), TDbValue::Boolean(true));  // its default
  EXPECT_EQ(query.RecordCount(), 4);
  // Finding Z-new as 'z-NEW' shows that text in the tables compares without regard to case.
  EXPECT_EQ(Scalar("SELECT [Drilled] FROM [Location] WHERE [Name] = 'z-NEW'").AsDateTime(), 42065.5);

  ASSERT_TRUE(query.Locate("Name", {TDbValue::Text("B")}));
  query.Edit();
  query.FieldByName("Easting").SetAsFloat(222);
  query.FieldByName("Enabled").SetAsInteger(-1);  // stored as the Boolean True
  query.Post();
  EXPECT_EQ(Scalar("SELECT [Easting] FROM [Location] WHERE [Enabled] = -1 AND [Name] = 'B'").AsFloat(), 222.0);

  query.Edit();
  query.FieldByName("Easting").SetAsFloat(1);
  query.Cancel();
  EXPECT_EQ(query.FieldByName("Easting").AsFloat(), 222.0);

  // The order is now A, B, C, Z-new. Next goes from B to C, and the inserted row takes C's
  // position, 3, until it is cancelled.
  query.Next();
  query.Insert();
  EXPECT_EQ(query.RecNo(), 3);
  int scrolls = 0;
  // Set only now, so the count covers the Cancel and none of the moves before it.
  query.AfterScroll = [&](TDbQuery&) { ++scrolls; };
  query.Cancel();
  EXPECT_EQ(scrolls, 1);  // the cursor is back on a stored row
  EXPECT_EQ(query.RecordCount(), 4);
  EXPECT_EQ(query.FieldByName("Name").AsString(), "C");

  // The cursor was on C; after the delete it stands on the row that followed, Z-new, now the last
  // of three.
  query.Delete();
  EXPECT_EQ(query.RecordCount(), 3);
  EXPECT_EQ(query.FieldByName("Name").AsString(), "Z-new");
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [Location]").AsInteger(), 3);
  EXPECT_THROW(query.FieldByName("Name").SetAsString("x"), EDbError);  // not editing

  // "before post" comes twice in a row because the first attempt was refused. The update of B adds
  // one more pair of post events, the dropped edit just "cancelled", and the dropped insert its
  // three insert events and "cancelled".
  const std::vector<std::string> expected = {
      "before open", "opened",   "before insert", "new",           "inserted",  "before post",
      "before post", "posted",   "before post",   "posted",        "cancelled", "before insert",
      "new",         "inserted", "cancelled",     "before delete", "deleted"};
  EXPECT_EQ(events, expected);
}

TEST_P(DbQueryTest, a_row_changed_by_someone_else_is_not_overwritten) {
  TDbQuery query(db);
  query.SetSQL("SELECT * FROM [Location] WHERE [Name] = 'C'");
  query.Open();
  query.Edit();
  // The row was read with easting 300. The statement below changes the stored value to 5, so the
  // value this edit started from no longer matches and Post must not write 1.5.
  query.FieldByName("Easting").SetAsFloat(1.5);
  db.Execute("UPDATE [Location] SET [Easting] = 5 WHERE [Name] = 'C'");  // another user
  EXPECT_THROW(query.Post(), EDbRowNotLocated);
  // A failed post keeps the edit open with its values; the caller has to cancel it before reading
  // the row again.
  EXPECT_EQ(query.State(), TDataSetState::dsEdit);
  query.Cancel();
  EXPECT_EQ(Scalar("SELECT [Easting] FROM [Location] WHERE [Name] = 'C'").AsFloat(), 5.0);

  // A change to a column this edit leaves alone is no conflict.
  query.Open();
  query.Edit();
  query.FieldByName("Easting").SetAsFloat(6);
  db.Execute("UPDATE [Location] SET [Orientation] = 3 WHERE [Name] = 'C'");
  query.Post();
  // The product 6 * 3 = 18 comes out only if both writes survived: the posted easting and the
  // orientation set in between.
  EXPECT_EQ(Scalar("SELECT [Easting] * [Orientation] FROM [Location] WHERE [Name] = 'C'").AsFloat(), 18.0);

  db.Execute("DELETE FROM [Location] WHERE [Name] = 'C'");
  EXPECT_THROW(query.Delete(), EDbRowNotLocated);
  // Written as try and catch because the wording of the message matters here, not just the type of
  // the exception.
  try {
    query.Edit();
    query.FieldByName("Easting").SetAsFloat(7);
    query.Post();
    FAIL() << "the update of a deleted row went through";
  } catch (const EDbError& error) {
    EXPECT_NE(std::string(error.what()).find("Row cannot be located"), std::string::npos);
  }
}

// A table joined to another only to filter and order its rows (the way the
// borehole pages read a layer table in the order of its types) is edited as
// the one table its columns come from; a select that reads a column of the
// joined table, or leaves one unqualified, stays read-only.
TEST_P(DbQueryTest, a_table_joined_to_order_its_rows_is_edited_as_that_table) {
  // A third point, on C, which the filter on A must leave out: the query below still finds two
  // rows.
  db.Execute(
      "INSERT INTO [Point] ([BhId], [Depth], [PointTypeId]) SELECT [BhId], 5, 1 FROM [Location] WHERE [Name] = 'C'");
  // Only the selected columns need their table name for the result to be editable; Name in the
  // filter stands without one.
  const std::string joined =
      "SELECT [Point].[PointId], [Point].[BhId], [Point].[Depth], [Point].[Value] FROM [Point] "
      "INNER JOIN [Location] ON [Point].[BhId]=[Location].[BhId] WHERE ([Name] = :Name) ORDER BY [Location].[Easting], "
      "[Point].[Depth]";
  TDbQuery query(db);
  query.SetSQL(joined);
  query.ParamByName("Name").Value = TDbValue::Text("A");
  query.Open();
  ASSERT_TRUE(query.CanModify());
  EXPECT_EQ(query.FieldCount(), 4);  // the key stays hidden
  ASSERT_EQ(query.RecordCount(), 2);
  const std::int64_t borehole = query.FieldByName("BhId").AsInteger();

  query.Edit();
  query.FieldByName("Value").SetAsFloat(7.5);
  query.Post();
  // The appended row must go into Point alone, although the select reads through a join.
  query.Append();
  query.FieldByName("BhId").SetAsInteger(borehole);
  query.FieldByName("Depth").SetAsFloat(9);
  query.Post();
  EXPECT_GT(query.FieldByName("PointId").AsInteger(), 0);  // numbered by the database
  EXPECT_EQ(Scalar("SELECT Sum([Value]) FROM [Point]").AsFloat(), 7.5);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [Point] WHERE [Depth] = 9").AsInteger(), 1);
  // The cursor is still on the row just appended at depth 9, so borehole A is back to its two
  // points.
  query.Delete();
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [Point] WHERE [BhId] = :b", {{"b", TDbValue::Integer(borehole)}}).AsInteger(),
            2);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [Location]").AsInteger(), 3);  // the joined table untouched

  // One reason for each select to stay read-only: a column of the joined table, a column without
  // its table, a calculated value, and an outer join.
  for (const char* read_only :
       {"SELECT [Point].[Depth], [Location].[Name] FROM [Point] INNER JOIN [Location] ON "
        "[Point].[BhId]=[Location].[BhId]",
        "SELECT [Depth] FROM [Point] INNER JOIN [Location] ON [Point].[BhId]=[Location].[BhId]",
        "SELECT [Point].[Depth] * 2 FROM [Point] INNER JOIN [Location] ON [Point].[BhId]=[Location].[BhId]",
        "SELECT [Point].[Depth] FROM [Point] LEFT JOIN [Location] ON [Point].[BhId]=[Location].[BhId]"}) {
    query.SetSQL(read_only);
    query.Open();
    EXPECT_FALSE(query.CanModify()) << read_only;
  }
}

TEST_P(DbQueryTest, tables_without_a_key_are_edited_by_row_id_on_the_embedded_database_only) {
  // No primary key is declared, so an edited row can only be identified by something the database
  // itself provides.
  db.Execute("CREATE TABLE [Loose] ([A] LONG, [B] TEXT(10))");
  db.Execute("INSERT INTO [Loose] ([A], [B]) VALUES (1, 'one')");
  db.Execute("CREATE VIEW [LooseView] AS SELECT [A], [B] FROM [Loose]");
  TDbQuery query(db);
  query.SetSQL("SELECT * FROM [LooseView]");
  query.Open();
  EXPECT_FALSE(query.CanModify());  // a view has no key and no row id
  query.SetSQL("SELECT [B] FROM [Loose] l WHERE l.[A] = 1");
  query.Open();
  // The server offers no row id for this, so the table stays read-only there and the editing part
  // below does not apply.
  if (Server()) {
    EXPECT_FALSE(query.CanModify());
    return;
  }
  ASSERT_TRUE(query.CanModify());
  EXPECT_EQ(query.FieldCount(), 1);  // the row id stays hidden
  query.Edit();
  query.FieldByName("B").SetAsString("uno");
  query.Post();
  EXPECT_EQ(Scalar("SELECT [B] FROM [Loose]").AsString(), "uno");
}

// Resident memory of this process, in bytes.
long Resident_Bytes() {
  // The file gives sizes counted in pages, the resident part second. With 4096 bytes a page, 2560
  // pages make 10485760 bytes. If the file cannot be read, the result is 0.
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

TEST_P(DbQueryTest, forward_only_streams_a_million_rows) {
  constexpr int kRows = 1000000;
  db.Execute("CREATE TABLE [Big] ([N] LONG, [T] TEXT(40))");
  // The recursive select makes the rows inside the database, so filling the table needs one
  // statement and no million separate inserts.
  db.Execute("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " + std::to_string(kRows) +
             ") INSERT INTO [Big] ([N], [T]) SELECT n, 'row number ' || n FROM c");
  const auto start = std::chrono::steady_clock::now();
  TDbQuery query(db);
  query.SetCursorType(TDbCursorType::ForwardOnly);
  query.SetSQL("SELECT [N], [T] FROM [Big]");
  query.Open();
  // The number of rows is unknown while they are streamed, and -1 says so; counting them would
  // mean fetching them first.
  EXPECT_EQ(query.RecordCount(), -1);
  const long resident_at_start = Resident_Bytes();
  long resident_late = 0;
  std::int64_t rows = 0, sum = 0;
  // The field is looked up once and read after each Next: the reference stays valid and follows
  // the cursor.
  TDbField& n = query.FieldByName("N");
  for (; !query.Eof(); query.Next()) {
    ++rows;
    sum += n.AsInteger();
    // Measured ten rows before the end, while the stream is still open, so memory kept for the
    // rows would show up.
    if (rows == kRows - 10) resident_late = Resident_Bytes();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(rows, kRows);
  // The sum of 1 to n is n * (n + 1) / 2, here 500000500000. That does not fit in 32 bits, hence
  // the 64-bit factor. A row lost or read twice would change it.
  EXPECT_EQ(sum, std::int64_t{kRows} * (kRows + 1) / 2);
  EXPECT_EQ(query.RecNo(), kRows);
  // Holding the rows would take well over 100 MB.
  EXPECT_LT(resident_late - resident_at_start, 32L << 20);
  EXPECT_LT(seconds, 20.0);
  // Earlier rows are not kept, so a forward-only query can neither step back nor edit.
  EXPECT_THROW(query.Prior(), EDbError);
  EXPECT_THROW(query.Edit(), EDbError);
}

TEST_P(DbQueryTest, exec_sql_binds_parameters_and_counts_rows) {
  TDbQuery command(db);
  command.SetSQL("UPDATE [Location] SET [NeedXYZCalc] = :Vald WHERE [Easting] > :min");
  command.ParamByName("Vald").Value = TDbValue::Boolean(true);
  command.ParamByName("min").Value = TDbValue::Real(150);
  // The two boreholes above 150 are B and C; the result is the number of rows changed, not the
  // number matched by a later select.
  EXPECT_EQ(command.ExecSQL(), 2);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Location where NeedXYZCalc=:val Group by NeedXYZCalc",
                   {{"val", TDbValue::Boolean(true)}})
                .AsInteger(),
            2);
}

// A bracketed name is a column, never text: a field that is not in the
// table is an error on every provider, not a column of its own name.
TEST_P(DbQueryTest, a_missing_field_is_an_error_not_its_name) {
  TDbQuery query(db);
  // Brackets are translated to double quotes, and SQLite by default reads an unknown double-quoted
  // name as text. Unchecked, the first select would give the word NoSuchField for each row and the
  // second would compare two texts.
  for (const char* sql : {"SELECT [NoSuchField] FROM [Location]", "SELECT [Name] FROM [Location] WHERE [Nope] = 1"}) {
    query.SetSQL(sql);
    EXPECT_THROW(query.Open(), EDbError) << sql;
  }
  query.SetSQL("UPDATE [Location] SET [Easting] = 1 WHERE [Nope] = 'x'");
  EXPECT_THROW(query.ExecSQL(), EDbError);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [Location] WHERE [Easting] = 1", {}).AsInteger(), 0);
  // Double-quoted text is still text, as the dialect has it.
  query.SetSQL("SELECT [Name] FROM [Location] WHERE [Name] = \"B\"");
  query.Open();
  EXPECT_EQ(query.RecordCount(), 1);
}

TEST_P(DbQueryTest, closing_the_connection_closes_its_datasets) {
  // Held by pointer so that it can be destroyed after the connection is closed but before the case
  // ends.
  auto stream = std::make_unique<TDbQuery>(db);
  stream->SetCursorType(TDbCursorType::ForwardOnly);
  stream->SetSQL("SELECT * FROM [Location]");
  stream->Open();
  TDbQuery table(db);
  table.SetSQL("SELECT * FROM [Point]");
  table.Open();
  // Closing has to end the half-read stream as well as the dataset that is simply open.
  db.Close();
  EXPECT_FALSE(stream->Active());
  EXPECT_FALSE(table.Active());
  // Destroying a query after its connection has closed must do no further work on that connection.
  stream.reset();
  EXPECT_THROW(table.Open(), EDbError);
}

// Supplies the provider parameters; without it the TEST_P cases above have nothing to run with.
OV_DB_PROVIDERS(DbQueryTest);

}  // namespace

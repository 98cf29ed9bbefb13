#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"
#include "platform_db/db_fixture.h"
#include "platform_db/project_schema.h"

using ov_test::DbProviderTest;

namespace {

class DbConnectionTest : public DbProviderTest {
 protected:
  void SetUp() override {
    DbProviderTest::SetUp();
    if (IsSkipped()) return;
    ov_test::Create_Project_Tables(db);
  }
  std::int64_t Count(const std::string& where, const TDbParams& parameters = {}) {
    return Scalar("SELECT Count(*) FROM [Location] WHERE " + where, parameters).AsInteger();
  }
};

TEST_P(DbConnectionTest, parameter_values_never_become_sql) {
  const std::string hostile = "O'Brien\"); DROP TABLE [Location]; -- :name #01/01/2000#";
  EXPECT_EQ(db.Execute("INSERT INTO [Location] ([Name]) VALUES (:name)", {{"Name", TDbValue::Text(hostile)}}), 1);
  EXPECT_TRUE(db.TableExists("location"));
  EXPECT_EQ(Count("[Name] = :n", {{"n", TDbValue::Text(hostile)}}), 1);
  EXPECT_EQ(Scalar("SELECT [Name] FROM [Location]").AsString(), hostile);
  EXPECT_THROW(db.Execute("INSERT INTO [Location] ([Name]) VALUES (:missing)"), EDbError);
}

TEST_P(DbConnectionTest, typed_values_round_trip) {
  const std::string bytes("\x00\x01\xff\xfe'\\x", 7);
  const double drilled = 42065.4375;  // 2 March 2015, 10:30
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [Easting], [Orientation], [Drilled], [Log], [Notes]) "
      "VALUES (:name, :enabled, :easting, :orientation, :drilled, :log, :notes)",
      {{"name", TDbValue::Text("Tête de forage ✓")},
       {"enabled", TDbValue::Boolean(false)},
       {"easting", TDbValue::Real(0.1)},
       {"orientation", TDbValue::Integer(2147483647)},
       {"drilled", TDbValue::DateTime(drilled)},
       {"log", TDbValue::Blob(bytes)},
       {"notes", TDbValue::Null()}});
  TDbQuery query(db);
  query.SetSQL("SELECT * FROM [Location]");
  query.Open();
  EXPECT_EQ(query.FieldByName("Name").AsString(), "Tête de forage ✓");
  EXPECT_EQ(query.FieldByName("Enabled").Value(), TDbValue::Boolean(false));
  EXPECT_EQ(query.FieldByName("NeedXYZCalc").Value(), TDbValue::Boolean(false));  // the column default
  EXPECT_EQ(query.FieldByName("Easting").Value(), TDbValue::Real(0.1));
  EXPECT_EQ(query.FieldByName("Orientation").Value(), TDbValue::Integer(2147483647));
  EXPECT_EQ(query.FieldByName("Drilled").Value(), TDbValue::DateTime(drilled));
  EXPECT_EQ(query.FieldByName("Log").Value(), TDbValue::Blob(bytes));
  EXPECT_TRUE(query.FieldByName("Notes").IsNull());
  EXPECT_EQ(query.FieldByName("Enabled").DataType(), TDbFieldType::ftBoolean);
  EXPECT_EQ(query.FieldByName("Drilled").DataType(), TDbFieldType::ftDateTime);
  EXPECT_EQ(query.FieldByName("Name").DataType(), TDbFieldType::ftString);
  EXPECT_EQ(query.FieldByName("Name").Size(), 80);

  // Literals of the dialect meet the stored values.
  EXPECT_EQ(Count("[Drilled] = #03/02/2015 10:30:00#"), 1);
  EXPECT_EQ(Count("[Drilled] BETWEEN #03/01/2015# AND #03/03/2015#"), 1);
  EXPECT_EQ(Count("[Enabled] = 0"), 1);
  EXPECT_EQ(Count("[Enabled] = False"), 1);
  EXPECT_EQ(Count("[Enabled] = -1"), 0);
  EXPECT_EQ(Count("[Enabled] = :on", {{"on", TDbValue::Boolean(false)}}), 1);
  EXPECT_EQ(Count("[Drilled] = :when", {{"when", TDbValue::DateTime(drilled)}}), 1);
}

TEST_P(DbConnectionTest, text_comparison_ignores_case) {
  for (const char* name : {"beta", "Alpha", "GAMMA"})
    db.Execute("INSERT INTO [Location] ([Name]) VALUES (:n)", {{"n", TDbValue::Text(name)}});
  EXPECT_EQ(Count("[Name] = 'ALPHA'"), 1);
  EXPECT_EQ(Count("[Name] = :n", {{"n", TDbValue::Text("gamma")}}), 1);
  EXPECT_EQ(Count("[Name] LIKE 'AL%'"), 1);
  EXPECT_EQ(Count("[Name] NOT LIKE 'al%'"), 2);
  TDbQuery query(db);
  query.SetSQL("SELECT [Name] FROM [Location] ORDER BY [Name]");
  query.Open();
  std::vector<std::string> order;
  for (; !query.Eof(); query.Next()) order.push_back(query.Fields(0).AsString());
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "beta", "GAMMA"}));
  // The unique index sees "alpha" as the name already there.
  EXPECT_THROW(db.Execute("INSERT INTO [Location] ([Name]) VALUES ('alpha')"), EDbError);
}

TEST_P(DbConnectionTest, dialect_forms_run_on_the_provider) {
  ov_test::Add_Boreholes(db);
  // Access's joined update changes only the joined rows of the table that holds the column.
  EXPECT_EQ(db.Execute("UPDATE [Location] INNER JOIN [Point] ON Location.BhId = Point.BhId SET [Depth] = [Depth] * 10 "
                       "WHERE [Location].[Enabled] = -1"),
            2);
  // The other server form names Point again in FROM; joining Point to itself would update all rows.
  EXPECT_EQ(db.Execute("UPDATE [Point] SET [Value] = 7 FROM Point INNER JOIN [Location] ON Point.BhId = Location.BhId "
                       "WHERE [Location].[Name] = 'B'"),
            1);
  EXPECT_EQ(Scalar("SELECT Sum([Depth]) FROM [Point]").AsFloat(), 33.0);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [Point] WHERE [Value] = 7").AsInteger(), 1);

  EXPECT_EQ(Scalar("SELECT TOP 1 [Depth] FROM [Point] ORDER BY [Depth] DESC").AsFloat(), 20.0);
  EXPECT_EQ(Scalar("SELECT [Name] & '-' & [Notes] & [Orientation] FROM [Location] WHERE [Name] = 'A'").AsString(),
            "A-1");
  EXPECT_EQ(Scalar("SELECT [Depth]^2 FROM [Point] WHERE [Depth] = 3").AsFloat(), 9.0);
  EXPECT_EQ(Scalar("SELECT IIF([Enabled], 'on', 'off') FROM [Location] WHERE [Name] = 'B'").AsString(), "off");
  EXPECT_EQ(Count("Not IsNull([Notes])"), 0);
  EXPECT_EQ(Count("IsNull([Notes]) AND [Easting] > 100"), 2);
  EXPECT_DOUBLE_EQ(Scalar("SELECT ROUND([Easting] / 3, 2) FROM [Location] WHERE [Name] = 'A'").AsFloat(), 33.5);
  EXPECT_EQ(
      Scalar("SELECT Count(*) FROM [Location] WHERE [BhId] IN (SELECT TOP 1 [BhId] FROM [Point] ORDER BY [Depth])")
          .AsInteger(),
      1);
}

TEST_P(DbConnectionTest, affected_rows_are_counted) {
  ov_test::Add_Boreholes(db);
  EXPECT_EQ(db.Execute("UPDATE [Location] SET [NeedXYZCalc] = True"), 2);
  EXPECT_EQ(db.Execute("UPDATE [Location] SET [NeedXYZCalc] = 0 WHERE [Name] = 'A'"), 1);
  EXPECT_EQ(db.Execute("DELETE FROM [Point] WHERE [Depth] > 100"), 0);
  EXPECT_EQ(db.Execute("DELETE FROM [Point] WHERE [BhId] = (SELECT [BhId] FROM [Location] WHERE [Name] = 'A')"), 2);
}

// Rows copied in with their numbers (imports, project copies, type tables
// brought over) must not leave the server's numbering behind: the next row
// numbered by the database takes a number after the highest stored, whether
// the numbered rows came through a statement, a prepared command or a
// dataset. Numbers already handed out are never handed out again.
TEST_P(DbConnectionTest, rows_numbered_by_hand_keep_the_numbering_ahead) {
  db.Execute("INSERT INTO [Location] ([BhId], [Name]) VALUES (:id, 'By hand')", {{"id", TDbValue::Integer(7)}});
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('Numbered')");
  EXPECT_EQ(Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = 'Numbered'").AsInteger(), 8);

  TDbCommand insert(db, "INSERT INTO [Location] ([BhId], [Name]) VALUES (:id, :name)");
  insert.ParamByName("id").Value = TDbValue::Integer(20);
  insert.ParamByName("name").Value = TDbValue::Text("Prepared");
  insert.Execute();
  TDbQuery query(db);
  query.SetSQL("SELECT [BhId], [Name] FROM [Location]");
  query.Open();
  query.Append();
  query.FieldByName("Name").SetAsString("After prepared");
  query.Post();
  EXPECT_EQ(query.FieldByName("BhId").AsInteger(), 21);
  query.Append();
  query.FieldByName("BhId").SetAsInteger(30);
  query.FieldByName("Name").SetAsString("Dataset by hand");
  query.Post();

  // A copy of whole rows names no columns at all.
  db.Execute("CREATE TABLE [Copy] ([BhId] COUNTER, [Name] TEXT(80), CONSTRAINT [PrimaryKey] PRIMARY KEY ([BhId]))");
  db.Execute("INSERT INTO [Copy] SELECT [BhId], [Name] FROM [Location]");
  db.Execute("INSERT INTO [Copy] ([Name]) VALUES ('Copied after')");
  EXPECT_EQ(Scalar("SELECT [BhId] FROM [Copy] WHERE [Name] = 'Copied after'").AsInteger(), 31);

  // Lower numbers given later do not pull the numbering back.
  db.Execute("DELETE FROM [Location] WHERE [BhId] >= 20");
  db.Execute("INSERT INTO [Location] ([BhId], [Name]) VALUES (3, 'Low')");
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('Last')");
  EXPECT_GT(Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = 'Last'").AsInteger(), Server() ? 30 : 8);
}

TEST_P(DbConnectionTest, transactions_roll_back_and_nest) {
  EXPECT_EQ(db.BeginTrans(), 1);
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('gone')");
  EXPECT_TRUE(db.InTransaction());
  db.RollbackTrans();
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Count("1 = 1"), 0);

  db.BeginTrans();
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('kept')");
  EXPECT_EQ(db.BeginTrans(), 2);
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('inner')");
  db.RollbackTrans();
  db.CommitTrans();
  EXPECT_EQ(Scalar("SELECT [Name] FROM [Location]").AsString(), "kept");
  EXPECT_EQ(Count("1 = 1"), 1);
  EXPECT_THROW(db.CommitTrans(), EDbError);

  // A failed statement inside a transaction still rolls back cleanly.
  db.BeginTrans();
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('second')");
  EXPECT_THROW(db.Execute("INSERT INTO [Location] ([Name]) VALUES ('KEPT')"), EDbError);
  db.RollbackTrans();
  EXPECT_EQ(Count("1 = 1"), 1);
}

// A script's SQL block: every statement translated (a Jet Boolean -1 into a
// YESNO column fails untranslated on the server), one transaction, undone
// as a whole when a statement fails, and the connection clean for the next.
TEST_P(DbConnectionTest, a_block_of_statements_is_translated_and_runs_as_one_transaction) {
  EXPECT_EQ(db.Execute_Block("BEGIN;\r\nINSERT INTO [Location] ([Name], [Enabled]) VALUES ('A', -1);\r\n"
                             "INSERT INTO [Location] ([Name], [Enabled]) VALUES ('B; not a split', 0);\r\n"
                             "-- a comment; with a semicolon\r\nCOMMIT;"),
            2);
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Count("[Enabled] = True"), 1);
  EXPECT_EQ(Count("[Name] = 'b; NOT a split'"), 1);

  // The second insert breaks the unique name: the first is undone with it.
  try {
    db.Execute_Block("INSERT INTO [Location] ([Name]) VALUES ('C');\nINSERT INTO [Location] ([Name]) VALUES ('a')");
    ADD_FAILURE() << "the duplicate name was stored";
  } catch (const EDbError& failure) {
    EXPECT_NE(std::string(failure.what()).find("statement 2 of 2 failed; none of the block's changes were kept"),
              std::string::npos)
        << failure.what();
  }
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(Count("[Name] = 'C'"), 0);

  // A transaction ended inside the block would leave its tail outside it:
  // refused before anything runs.
  for (const char* inside : {"COMMIT", "ROLLBACK", "BEGIN TRANSACTION", "END"}) {
    SCOPED_TRACE(inside);
    EXPECT_THROW(db.Execute_Block(std::string("INSERT INTO [Location] ([Name]) VALUES ('D');") + inside +
                                  ";INSERT INTO [Location] ([Name]) VALUES ('E')"),
                 EDbError);
    EXPECT_EQ(Count("[Name] IN ('D', 'E')"), 0);
  }

  // The next block starts clean; savepoints stay the block's own business
  // (the count is of the rows each statement changed, the undone one too).
  EXPECT_EQ(db.Execute_Block("INSERT INTO [Location] ([Name]) VALUES ('F'); SAVEPOINT s1;\n"
                             "UPDATE [Location] SET [Enabled] = 0 WHERE [Name] = 'F';\nROLLBACK TO SAVEPOINT s1;\n"
                             "UPDATE [Location] SET [Easting] = 5 WHERE [Name] = 'F'"),
            3);
  EXPECT_EQ(Count("[Name] = 'F' AND [Enabled] = True AND [Easting] = 5"), 1);
  EXPECT_EQ(db.Execute_Block("BEGIN; COMMIT;"), 0);
  EXPECT_FALSE(db.InTransaction());
}

// A server function's body is a dollar-quoted text with semicolons of its
// own: the block runs it whole, and the trigger it makes works.
TEST_P(DbConnectionTest, a_block_keeps_dollar_quoted_bodies_whole) {
  if (!Server()) GTEST_SKIP() << "dollar-quoted bodies are the server's own SQL";
  EXPECT_EQ(db.Execute_Block("CREATE FUNCTION ov_mark() RETURNS trigger AS $$\r\n"
                             "BEGIN\r\n  NEW.easting := 7; -- it's set here; and here\r\n  RETURN NEW;\r\nEND;\r\n"
                             "$$ LANGUAGE plpgsql;\r\n"
                             "CREATE TRIGGER ov_mark_location BEFORE INSERT ON location FOR EACH ROW "
                             "EXECUTE FUNCTION ov_mark();\r\n"
                             "INSERT INTO [Location] ([Name]) VALUES ('Marked')"),
            1);
  EXPECT_EQ(Count("[Name] = 'Marked' AND [Easting] = 7"), 1);
}

// A server that ends the session (stopped, restarted, or the session
// terminated) is told apart from a failed statement.
TEST_P(DbConnectionTest, a_dropped_server_session_is_reported_as_a_lost_connection) {
  if (!Server()) GTEST_SKIP() << "an embedded database has no connection to lose";
  EXPECT_FALSE(db.Connection_Lost());
  EXPECT_THROW(db.Execute("SELECT no_such_function()"), EDbError);
  EXPECT_FALSE(db.Connection_Lost());
  try {
    db.Execute_Block("INSERT INTO [Location] ([Name]) VALUES ('G'); SELECT pg_terminate_backend(pg_backend_pid());"
                     "INSERT INTO [Location] ([Name]) VALUES ('H')");
    ADD_FAILURE() << "the block ran on a terminated session";
  } catch (const EDbConnectionLost& failure) {
    EXPECT_NE(std::string(failure.what()).find("The connection to the database server was lost"), std::string::npos)
        << failure.what();
  }
  EXPECT_TRUE(db.Connection_Lost());
  EXPECT_FALSE(db.InTransaction());
  EXPECT_THROW(db.Execute("INSERT INTO [Location] ([Name]) VALUES ('I')"), EDbConnectionLost);
  db.Open(ConnectionString());
  EXPECT_FALSE(db.Connection_Lost());
  EXPECT_EQ(Count("1 = 1"), 0);
}

std::string Lower(const std::string& text) { return Sql_Lower(text); }

TEST_P(DbConnectionTest, catalogue_answers_the_same_on_both_providers) {
  std::vector<std::string> tables;
  for (const std::string& name : db.TableNames()) tables.push_back(Lower(name));
  EXPECT_EQ(tables, (std::vector<std::string>{"location", "point"}));

  struct TExpectedColumn {
    const char* name;
    TDbFieldType type;
    int size;
    bool nullable, autoincrement, has_default;
    const char* value;
  };
  const TExpectedColumn expected[] = {
      {"bhid", TDbFieldType::ftInteger, 0, false, true, false, ""},
      {"name", TDbFieldType::ftString, 80, false, false, false, ""},
      {"enabled", TDbFieldType::ftBoolean, 0, true, false, true, "1"},
      {"needxyzcalc", TDbFieldType::ftBoolean, 0, true, false, true, "0"},
      {"easting", TDbFieldType::ftFloat, 0, true, false, false, ""},
      {"orientation", TDbFieldType::ftInteger, 0, true, false, true, "1"},
      {"drilled", TDbFieldType::ftDateTime, 0, true, false, false, ""},
      {"log", TDbFieldType::ftBlob, 0, true, false, false, ""},
      {"notes", TDbFieldType::ftWideMemo, 0, true, false, false, ""},
  };
  const std::vector<TDbColumnInfo> columns = db.Columns("LOCATION");
  ASSERT_EQ(columns.size(), std::size(expected));
  for (size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(columns[i].Name + " " + columns[i].DeclaredType);
    EXPECT_EQ(Lower(columns[i].Name), expected[i].name);
    EXPECT_EQ(columns[i].FieldType, expected[i].type);
    EXPECT_EQ(columns[i].Size, expected[i].size);
    EXPECT_EQ(columns[i].Nullable, expected[i].nullable);
    EXPECT_EQ(columns[i].AutoIncrement, expected[i].autoincrement);
    EXPECT_EQ(columns[i].HasDefault, expected[i].has_default);
    EXPECT_EQ(columns[i].Default, expected[i].value);
  }

  auto describe = [](const std::vector<TDbIndexInfo>& indexes) {
    std::string text;
    for (const TDbIndexInfo& index : indexes) {
      text += Lower(index.Name) + (index.Primary ? " primary" : "") + (index.Unique ? " unique" : "") + ":";
      for (const TDbIndexField& field : index.Fields)
        text += " " + Lower(field.Name) + (field.Descending ? " desc" : "");
      text += "; ";
    }
    return text;
  };
  EXPECT_EQ(describe(db.Indexes("Point")), "bhid: bhid depth desc; primarykey primary unique: pointid; ");
  EXPECT_EQ(describe(db.Indexes("Location")), "name unique: name; primarykey primary unique: bhid; ");
  const std::vector<TDbForeignKeyInfo> keys = db.ForeignKeys("Point");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(Lower(keys[0].Column), "bhid");
  EXPECT_EQ(Lower(keys[0].RelatedTable), "location");
  EXPECT_EQ(Lower(keys[0].RelatedColumn), "bhid");
  EXPECT_EQ(db.PrimaryKey("point").size(), 1u);
  EXPECT_TRUE(db.Columns("NoSuchTable").empty());
}

TEST_P(DbConnectionTest, altering_a_column_keeps_rows_indexes_and_keys) {
  ov_test::Add_Boreholes(db);
  db.Execute("INSERT INTO [Location] ([Name], [Notes]) VALUES ('C', 'long enough')");
  db.Execute("ALTER TABLE [Location] ALTER COLUMN [Name] TEXT(120)");
  const std::vector<TDbColumnInfo> columns = db.Columns("Location");
  EXPECT_EQ(columns[1].Size, 120);
  EXPECT_FALSE(columns[1].Nullable);  // NOT NULL stays when the new definition does not say
  EXPECT_EQ(Count("1 = 1"), 3);
  EXPECT_EQ(Scalar("SELECT [Notes] FROM [Location] WHERE [Name] = 'c'").AsString(), "long enough");
  EXPECT_EQ(db.Indexes("Location").size(), 2u);
  EXPECT_THROW(db.Execute("INSERT INTO [Location] ([Name]) VALUES ('a')"), EDbError);           // unique index again
  EXPECT_THROW(db.Execute("INSERT INTO [Point] ([BhId], [Depth]) VALUES (999, 1)"), EDbError);  // key to Location
  // New rows continue the numbering.
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('D')");
  EXPECT_GT(Scalar("SELECT [BhId] FROM [Location] WHERE [Name] = 'D'").AsInteger(), 3);

  db.Execute("ALTER TABLE [Location] ALTER COLUMN [Orientation] LONG NOT NULL");
  EXPECT_FALSE(db.Columns("Location")[5].Nullable);
}

TEST_P(DbConnectionTest, added_foreign_key_is_enforced_and_a_violating_one_changes_nothing) {
  ov_test::Add_Boreholes(db);
  db.Execute("CREATE TABLE [Note] ([NoteId] COUNTER PRIMARY KEY, [BhId] LONG, [Text] TEXT(20))");
  db.Execute("INSERT INTO [Note] ([BhId], [Text]) SELECT [BhId], 'n' FROM [Location]");
  db.Execute("ALTER TABLE [Note] ADD CONSTRAINT [fk_LocationNote] FOREIGN KEY ([BhId]) REFERENCES [Location] ([BhId])");
  ASSERT_EQ(db.ForeignKeys("Note").size(), 1u);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [Note]").AsInteger(), 2);
  EXPECT_THROW(db.Execute("INSERT INTO [Note] ([BhId]) VALUES (999)"), EDbError);

  db.Execute("CREATE TABLE [Stray] ([StrayId] COUNTER PRIMARY KEY, [BhId] LONG)");
  db.Execute("INSERT INTO [Stray] ([BhId]) VALUES (999)");
  EXPECT_THROW(
      db.Execute(
          "ALTER TABLE [Stray] ADD CONSTRAINT [fk_LocationStray] FOREIGN KEY ([BhId]) REFERENCES [Location] ([BhId])"),
      EDbError);
  EXPECT_TRUE(db.ForeignKeys("Stray").empty());
  EXPECT_EQ(Scalar("SELECT Count(*) FROM [Stray]").AsInteger(), 1);
}

TEST_P(DbConnectionTest, creates_and_drops_a_database) {
  if (!Server()) {
    // The embedded database is a file: the fixture's was created empty.
    EXPECT_TRUE(db.TableExists("Point"));
    return;
  }
  const std::string other =
      "Provider=PostgreSQL;Database=Ov_Second_" + std::to_string(::getpid()) + ";Integrated Security=SSPI";
  TDbConnection::Create_Database(other);
  TDbConnection second;
  second.Open(other);
  EXPECT_TRUE(second.TableNames().empty());
  second.Close();
  TDbConnection::Drop_Database(other);
  EXPECT_THROW(second.Open(other), EDbError);
}

TEST_P(DbConnectionTest, server_notices_reach_the_info_message_handler) {
  std::vector<std::string> messages;
  db.OnInfoMessage = [&](const std::string& message) { messages.push_back(message); };
  db.Execute("DROP TABLE IF EXISTS [Nothing]");
  if (Server()) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("does not exist"), std::string::npos) << messages[0];
  } else {
    EXPECT_TRUE(messages.empty());  // the embedded database sends none
  }
}

OV_DB_PROVIDERS(DbConnectionTest);

TEST(db_connection, opening_needs_an_existing_file_and_keeps_no_password) {
  ov_test::TempFolder folder;
  const std::string file = (folder / "p.sqlite").string();
  TDbConnection db;
  EXPECT_THROW(db.Open(file), EDbError);
  EXPECT_FALSE(db.Connected());
  TDbConnection::Create_Database(file);
  db.Open("Provider=SQLite;Data Source=" + file + ";Password=hunter2");
  EXPECT_TRUE(db.Connected());
  EXPECT_EQ(db.ConnectionString(), "Provider=SQLite;Data Source=" + file);
  ov_test::write_file(folder / "text.sqlite", "not a database at all, just some text");
  EXPECT_THROW(db.Open((folder / "text.sqlite").string()), EDbError);
}

// A file built under a name of its own and flushed by its builder before it
// is renamed into place: its commits neither wait for the disk nor leave a
// journal file beside it, a rollback still undoes its work, and nothing of
// this stays in the file for the next connection.
TEST(db_connection, a_file_being_built_commits_without_waiting_for_the_disk) {
  ov_test::TempFolder folder;
  const std::string file = (folder / "p.sqlite.partial").string();
  const std::string journal = file + "-journal";
  const auto pragma = [](TDbConnection& db, const std::string& name) {
    TDbQuery query(db);
    query.SetSQL("PRAGMA " + name);
    query.Open();
    return query.Fields(0).Value().AsString();
  };
  TDbConnection::Create_Database(file);
  TDbConnection db;
  db.Open("Provider=SQLite;Data Source=" + file + ";Synchronous=Off;");
  EXPECT_EQ(pragma(db, "synchronous"), "0");
  EXPECT_EQ(pragma(db, "journal_mode"), "memory");
  db.Execute("CREATE TABLE [Location] ([Name] TEXT)");
  db.BeginTrans();
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('gone')");
  EXPECT_FALSE(std::filesystem::exists(journal));
  db.RollbackTrans();
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('kept')");
  db.Close();

  db.Open("Provider=SQLite;Data Source=" + file + ";Synchronous=Full");
  // EXTRA: with a rollback journal, FULL alone leaves the folder unflushed
  // after the journal's removal, which is the commit.
  EXPECT_EQ(pragma(db, "synchronous"), "3");
  EXPECT_EQ(pragma(db, "journal_mode"), "delete");
  TDbQuery rows(db);
  rows.SetSQL("SELECT [Name] FROM [Location]");
  rows.Open();
  ASSERT_FALSE(rows.Eof());
  EXPECT_EQ(rows.Fields(0).Value().AsString(), "kept");
  rows.Next();
  EXPECT_TRUE(rows.Eof());
  rows.Close();
  // An ordinary connection keeps its journal on the disk while it writes.
  db.BeginTrans();
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('journalled')");
  EXPECT_TRUE(std::filesystem::exists(journal));
  db.CommitTrans();
}

}  // namespace

// A project file keeps its last commit through a power loss: with a rollback
// journal that takes EXTRA (the folder is flushed once the journal is gone),
// with a write-ahead log FULL. The journal mode stays what the file has.
TEST(db_connection, a_project_file_is_opened_at_the_level_that_survives_a_power_loss) {
  ov_test::TempFolder folder;
  const auto level = [](TDbConnection& db, const std::string& pragma) {
    TDbQuery query(db);
    query.SetSQL("PRAGMA " + pragma);
    query.Open();
    return query.Fields(0).Value().AsString();
  };
  for (const auto& [mode, expected] : std::vector<std::pair<std::string, std::string>>{{"delete", "3"}, {"wal", "2"}}) {
    const std::string file = (folder / ("p_" + mode + ".sqlite")).string();
    TDbConnection::Create_Database(file);
    TDbConnection db;
    db.Open("Provider=SQLite;Data Source=" + file);
    db.Execute("PRAGMA journal_mode = " + mode);
    db.Close();
    db.Open("Provider=SQLite;Data Source=" + file);
    EXPECT_EQ(level(db, "journal_mode"), mode);
    EXPECT_EQ(level(db, "synchronous"), expected) << mode;
  }
}

// A block that reads the schema before it writes (a comparison with 0 or 1
// asks whether the column is a Yes/No one) waits
// for another program's write lock as a single statement does, instead of
// failing at once with "database is locked"; and it then sees the other
// program's rows.
TEST(db_connection, a_block_waits_for_another_programs_write_lock) {
  ov_test::TempFolder folder;
  const std::string file = (folder / "p.sqlite").string();
  TDbConnection::Create_Database(file);
  TDbConnection other, ours;
  other.Open("Provider=SQLite;Data Source=" + file);
  other.Execute("CREATE TABLE [Location] ([BhId] INTEGER PRIMARY KEY, [Name] TEXT)");
  ours.Open("Provider=SQLite;Data Source=" + file);
  other.BeginTrans();
  other.Execute("INSERT INTO [Location] ([Name]) VALUES ('theirs')");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    other.CommitTrans();
  });
  const auto start = std::chrono::steady_clock::now();
  std::string failure;
  try {
    ours.Execute_Block(
        "UPDATE [Location] SET [Name] = [Name] || '!' WHERE [BhId] = 1;\n"
        "INSERT INTO [Location] ([Name]) SELECT 'ours ' || count(*) FROM [Location];");
  } catch (const std::exception& error) {
    failure = error.what();
  }
  release.join();
  EXPECT_EQ(failure, "");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  TDbQuery rows(ours);
  rows.SetSQL("SELECT [Name] FROM [Location] ORDER BY [BhId]");
  std::vector<std::string> names;
  for (rows.Open(); !rows.Eof(); rows.Next()) names.push_back(rows.Fields(0).Value().AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"theirs!", "ours 1"}));
}

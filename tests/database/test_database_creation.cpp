/*
 * Builds databases from the master dictionary and checks the result at three levels: the finished
 * catalogue, the text of the DDL script and the way a script is run, reported and saved. The
 * dictionary is either the full project one or a small schema written to the test's system folder.
 * On SQLite the dictionary makes the file itself, while on PostgreSQL it produces a script that is
 * then executed, and both results go through the same catalogue comparison. Messages, progress
 * boxes and the run log are captured, so failures and questions can be checked without a user.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "core/dialog_types.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/master_dictionary/master_dictionary.h"
#include "dict_fixture.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"
#include "platform_db/db_fixture.h"

namespace {

namespace fs = std::filesystem;
using ov_test::read_file;
using ov_test::write_file;

// Two tables whose script shows every rule of the DDL text: an auto-number
// key, a required text with a default, List and Memo defaults, a Boolean
// without a default, a unique index with a descending column, and a table
// with two foreign keys to the same table.
const char* const kSmallSchema = R"(version 3
type Boolean length=2   datatype=ftBoolean    fixed sql=BIT      jet=YESNO xsd=xsd:boolean
type Integer length=4   datatype=ftInteger    fixed sql=INT      jet=LONG  xsd=xsd:int
type Float   length=8   datatype=ftFloat      fixed sql=FLOAT    jet=DOUBLE xsd=xsd:double
type Memo    length=0   datatype=ftWideMemo   fixed sql=NTEXT    jet=MEMO  xsd=xsd:string
type String  length=255 datatype=ftWideString sql=NVARCHAR jet=TEXT xsd=xsd:string
type List    length=255 datatype=ftWideString sql=NVARCHAR jet=TEXT xsd=xsd:string
table Person "People"
  field PersonId Integer key auto
  field Name     String(40) required default=Nobody
  field Nick     List(20) default=7
  field Notes    Memo default=12
  field Active   Boolean
  index PrimaryKey primary on PersonId
  index Name unique on Name PersonId:desc
table Link "Links"
  field LinkId Integer key auto
  field FromId Integer required fk=Person.PersonId>Name
  field ToId   Integer fk=Person.PersonId>Name
  field Weight Float default=1.5
)";

// A progress face that remembers its boxes and answers Continue.
class TRecordingZardoz : public IZardozFace {
 public:
  // Filled by Show_Box in call order, so the last entry is the latest message.
  std::vector<TZardozBox> boxes;
  void Show_Line(const std::string&) override {}
  void Progress(int, const std::string&) override {}
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox& box) override {
    boxes.push_back(box);
    return mrOk;
  }
  int Confirm_Halt(const std::string&) override { return mrCancel; }
};

// Gives each test a dictionary, a run log in its own folder and the recording face, so that what a
// script run reports can be read from zardoz.boxes and Run_Log.
class CreationTest : public ov_test::DictTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the log path below is built from its folder.
    ov_test::DictTest::SetUp();
    environment = std::make_unique<ov_test::ScopedEnvironment>();
    Zardoz_Create("", (folder / "run.log").string());
    Set_Zardoz_Face(&zardoz);
  }
  void TearDown() override {
    ov_test::DictTest::TearDown();
    // The face is a member of this fixture, so it is taken out before the fixture dies; otherwise
    // a pointer to a destroyed object would remain behind.
    Set_Zardoz_Face(nullptr);
    Zardoz_Destroy();
    environment.reset();
  }
  // Goes through a written dictionary file instead of filling the data sets by hand, so the schema
  // text is read back just as a real master would be.
  void Open_Small_Dictionary() {
    Write_Master_Dictionary(kSmallSchema, system.string());
    dict->OpenDictionary(system.string());
  }
  std::string Sqlite_Connection_String() const {
    return "Provider=SQLite;Data Source=" + (folder / "Project" / "Project.sqlite").string() +
           ";Persist Security Info=False;";
  }
  std::string Run_Log() const { return read_file(Zardoz_Get_Log_File_Path()); }

  std::unique_ptr<ov_test::ScopedEnvironment> environment;
  TRecordingZardoz zardoz;
};

// ---------------------------------------------------------------- the catalogue against the dictionary

void Expect_Catalogue_Matches_Dictionary(TdmDict& dict, TDbConnection& db, bool server) {
  // Walks tables, their fields and their indexes in the dictionary and looks up each one in the
  // live catalogue. The detail data sets follow the current master row and must be refreshed after
  // each move. Comparing the counts as well catches extra tables, columns, keys and indexes that
  // the lookups alone would miss. The server flag covers the one rule that differs: Boolean
  // columns there are NOT NULL.
  dict.RefreshTable(dict.cdTable);
  EXPECT_EQ(db.TableNames().size(), static_cast<size_t>(dict.cdTable.RecordCount()));
  for (dict.cdTable.First(); !dict.cdTable.Eof(); dict.cdTable.Next()) {
    const std::string table = dict.cdTable.FieldByName("TableName").AsString();
    SCOPED_TRACE(table);
    ASSERT_TRUE(db.TableExists(table));
    const std::vector<TDbColumnInfo> columns = db.Columns(table);
    dict.RefreshTable(dict.cdField);
    // Must be an ASSERT: the loop below uses the record number as an index into columns.
    ASSERT_EQ(columns.size(), static_cast<size_t>(dict.cdField.RecordCount()));
    std::vector<std::string> key;
    size_t foreign_keys = 0;
    const std::vector<TDbForeignKeyInfo> keys = db.ForeignKeys(table);
    for (dict.cdField.First(); !dict.cdField.Eof(); dict.cdField.Next()) {
      TClientDataSet& f = dict.cdField;
      // RecNo counts from 1 and the vector from 0. Pairing by position also requires that the
      // columns were created in the dictionary's order.
      const TDbColumnInfo& column = columns[static_cast<size_t>(f.RecNo() - 1)];
      const std::string name = f.FieldByName("FieldName").AsString();
      const std::string type = f.FieldByName("ColType").AsString();
      const std::string default_value = f.FieldByName("DefaultValue").AsString();
      SCOPED_TRACE(name);
      EXPECT_TRUE(Sql_Same_Name(column.Name, name)) << column.Name;
      EXPECT_EQ(column.FieldType, TdmDict::ColTypeFt(type));
      if (column.FieldType == TDbFieldType::ftString) {
        EXPECT_EQ(column.Size, f.FieldByName("Size").AsInteger());
      }
      // Key columns are expected to be NOT NULL even where the dictionary does not mark them as
      // required.
      const bool required = f.FieldByName("IsRequired").AsBoolean() || f.FieldByName("IsPrimaryKey").AsBoolean() ||
                            (server && type == "Boolean");
      EXPECT_EQ(column.Nullable, !required);
      EXPECT_EQ(column.AutoIncrement, f.FieldByName("IsAutoInc").AsBoolean());
      // A Boolean gets a default even if the dictionary gives none: Active in the small schema has
      // no default text, which does not read as true, so "0" is expected.
      if (type == "Boolean") {
        EXPECT_TRUE(column.HasDefault);
        EXPECT_EQ(column.Default, Text_Is_True(default_value) ? "1" : "0");
      } else if (!default_value.empty()) {
        EXPECT_TRUE(column.HasDefault);
        EXPECT_EQ(column.Default, default_value);
      } else {
        EXPECT_FALSE(column.HasDefault) << column.Default;
      }
      if (f.FieldByName("IsPrimaryKey").AsBoolean()) key.push_back(name);
      if (f.FieldByName("IsForeignKey").AsBoolean()) {
        ++foreign_keys;
        // The field stores only the id of the table it refers to, so the lookup data set is moved
        // there to get the name.
        ASSERT_TRUE(TdmDict::PositionDataSet(dict.cdForeignTable, f.FieldByName("ForeignTableId").AsInteger()));
        const std::string related = dict.cdForeignTable.FieldByName("TableName").AsString();
        bool found = false;
        // Keys are matched by column and related table, not by constraint name, because the
        // providers name them differently: fk_PersonLink in one case, Link_FK00 in the other.
        for (const TDbForeignKeyInfo& k : keys)
          found = found || (Sql_Same_Name(k.Column, name) && Sql_Same_Name(k.RelatedTable, related));
        EXPECT_TRUE(found) << "no foreign key to " << related;
      }
    }
    EXPECT_EQ(keys.size(), foreign_keys);
    const std::vector<std::string> primary = db.PrimaryKey(table);
    ASSERT_EQ(primary.size(), key.size());
    for (size_t i = 0; i < key.size(); ++i) EXPECT_TRUE(Sql_Same_Name(primary[i], key[i]));

    const std::vector<TDbIndexInfo> indexes = db.Indexes(table);
    dict.RefreshTable(dict.cdIndex);
    // Starts at 1 for the index behind the primary key, which the loop skips. Person, with its key
    // and the index Name, therefore comes to 2.
    size_t expected_indexes = key.empty() ? 0 : 1;
    for (dict.cdIndex.First(); !dict.cdIndex.Eof(); dict.cdIndex.Next()) {
      if (dict.cdIndex.FieldByName("IsPrimary").AsBoolean()) continue;
      ++expected_indexes;
      const std::string name = dict.cdIndex.FieldByName("IndexName").AsString();
      const TDbIndexInfo* index = nullptr;
      for (const TDbIndexInfo& i : indexes)
        if (Sql_Same_Name(i.Name, name)) index = &i;
      ASSERT_NE(index, nullptr) << "no index " << name;
      EXPECT_EQ(index->Unique, dict.cdIndex.FieldByName("IsUnique").AsBoolean()) << name;
      dict.RefreshTable(dict.cdIndexField);
      ASSERT_EQ(index->Fields.size(), static_cast<size_t>(dict.cdIndexField.RecordCount())) << name;
      for (dict.cdIndexField.First(); !dict.cdIndexField.Eof(); dict.cdIndexField.Next()) {
        const TDbIndexField& field = index->Fields[static_cast<size_t>(dict.cdIndexField.RecNo() - 1)];
        EXPECT_TRUE(Sql_Same_Name(field.Name, dict.cdIndexField.FieldByName("Field").AsString())) << name;
        // The dictionary stores the ascending flag and the catalogue the descending one, hence the
        // negation.
        EXPECT_EQ(field.Descending, !dict.cdIndexField.FieldByName("IsAscending").AsBoolean()) << name;
      }
    }
    EXPECT_EQ(indexes.size(), expected_indexes);
  }
}

// ---------------------------------------------------------------- both providers

class CreationProviderTest : public CreationTest, public ::testing::WithParamInterface<TDbProvider> {
 protected:
  void SetUp() override {
    // A skip leaves SetUp before the base part has run, but GoogleTest still calls TearDown. That
    // is why TearDown repeats the condition before it undoes the base set-up.
    if (GetParam() == TDbProvider::PostgreSQL && !ov_test::Server_Tests_Enabled())
      GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv (./test.sh does so)";
    CreationTest::SetUp();
  }
  void TearDown() override {
    // PostgreSQL refuses to drop a database that still has connections, so this one is closed
    // first. The name stays empty on SQLite, and nothing is dropped there.
    db.Close();
    if (!database.empty()) TDbConnection::Drop_Database(Server_String() + ";Database=" + database);
    if (GetParam() == TDbProvider::SQLite || ov_test::Server_Tests_Enabled()) CreationTest::TearDown();
  }
  static std::string Server_String() { return "Provider=PostgreSQL;Integrated Security=SSPI"; }

  // Builds the open dictionary's database on the provider and connects to it.
  void Create_Database() {
    if (GetParam() == TDbProvider::SQLite) {
      dict->CreateNewJetDatabase(Sqlite_Connection_String());
      db.Open(Sqlite_Connection_String());
      return;
    }
    // Process id and counter together keep the names apart, both between test processes running
    // side by side and between the tests of one process: the first is ov_dict_<pid>_1.
    static std::atomic<int> counter{0};
    // Stored before the script runs, so TearDown knows what to drop even if the script stops
    // halfway.
    database = "ov_dict_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    std::string script;
    dict->CreateNewSQLDatabase(database, ptSqlServer, script);
    // The connection string names no database, since the script itself creates the new one and
    // switches to it. On failure the first line of the last recorded box is shown, if there is
    // one.
    ASSERT_TRUE(dict->ExecuteDDLScript(Server_String(), script, false))
        << (zardoz.boxes.empty() || zardoz.boxes.back().lines.empty() ? "" : zardoz.boxes.back().lines.front());
    db.Open(Server_String() + ";Database=" + database);
  }

  TDbConnection db;
  std::string database;
};

TEST_P(CreationProviderTest, a_new_project_database_has_every_table_column_index_and_key_of_the_master) {
  Open_Project_Dictionary();
  Create_Database();
  Expect_Catalogue_Matches_Dictionary(*dict, db, GetParam() == TDbProvider::PostgreSQL);

  // The database takes borehole data as the schema says.
  db.Execute("INSERT INTO [Location] ([Name], [Easting]) VALUES ('B-1', 10)");
  TDbQuery query(db);
  // None of these columns was given a value, so what comes back is the automatic key and the
  // defaults of the schema.
  query.SetSQL("SELECT [BhId], [Enabled], [NeedXYZCalc], [spc_zone], [Orientation] FROM [Location]");
  query.Open();
  const std::int64_t bhid = query.FieldByName("BhId").AsInteger();
  EXPECT_GT(bhid, 0);
  EXPECT_TRUE(query.FieldByName("Enabled").AsBoolean());
  EXPECT_EQ(query.FieldByName("spc_zone").AsInteger(), 502);
  EXPECT_EQ(query.FieldByName("Orientation").AsInteger(), 1);
  query.Close();
  db.Execute("INSERT INTO [StratType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) SELECT " + std::to_string(bhid) +
             ", [StratTypeId], 0, 5 FROM [StratType]");
  // Shows that the foreign key is enforced and not just declared; SQLite ignores such keys unless
  // the connection switches them on.
  EXPECT_THROW(db.Execute("INSERT INTO [Stratigraphy] ([BhId], [StratTypeId], [Depth1], [Depth2]) VALUES (999, 1, 0, 1)"),
               EDbError);  // no such borehole
}

TEST_P(CreationProviderTest, two_keys_to_one_table_get_distinct_names_and_the_small_dictionary_builds) {
  Open_Small_Dictionary();
  Create_Database();
  Expect_Catalogue_Matches_Dictionary(*dict, db, GetParam() == TDbProvider::PostgreSQL);
  // SQLite keeps the text of CREATE TABLE in sqlite_master, so the constraint names can be read
  // there. FromId and ToId both lead to Person and would both be called fk_PersonLink; the second
  // gets a 1 appended, and the log mentions it.
  if (GetParam() == TDbProvider::SQLite) {
    TDbQuery query(db);
    query.SetSQL("SELECT [sql] FROM [sqlite_master] WHERE [name] = 'Link'");
    query.Open();
    const std::string sql = query.Fields(0).AsString();
    EXPECT_NE(sql.find("\"fk_PersonLink\" FOREIGN KEY (\"FromId\")"), std::string::npos) << sql;
    EXPECT_NE(sql.find("\"fk_PersonLink1\" FOREIGN KEY (\"ToId\")"), std::string::npos) << sql;
    EXPECT_NE(Run_Log().find("The foreign key fk_PersonLink of Link.ToId is named fk_PersonLink1"), std::string::npos);
  }
}

OV_DB_PROVIDERS(CreationProviderTest);

// ---------------------------------------------------------------- the script text

TEST_F(CreationTest, the_server_script_writes_keys_defaults_indexes_and_foreign_keys_as_the_rules_say) {
  Open_Small_Dictionary();
  std::string script;
  dict->CreateNewSQLDatabase("Demo", ptSqlServer, script);
  // Statements are separated by "|". Link comes before Person although it refers to it, which
  // works because foreign keys are added by ALTER TABLE once all tables exist. The String default
  // Nobody is quoted, while the List and Memo defaults 7 and 12 stand bare. Active is NOT NULL
  // with default 0 although the schema asks for neither.
  EXPECT_EQ(script,
            "USE MASTER |CREATE DATABASE [Demo]|USE [Demo]|"
            "CREATE TABLE [Link] ( \r\n  [LinkId] INT IDENTITY NOT NULL, \r\n"
            "  [FromId] INT NOT NULL, \r\n  [ToId] INT NULL, \r\n  [Weight] FLOAT NULL DEFAULT (1.5),\r\n"
            "  CONSTRAINT [Link_PK] PRIMARY KEY ( [LinkId] ))| "
            "CREATE TABLE [Person] ( \r\n  [PersonId] INT IDENTITY NOT NULL, \r\n"
            "  [Name] NVARCHAR(40) NOT NULL DEFAULT ('Nobody'), \r\n  [Nick] NVARCHAR(20) NULL DEFAULT (7), \r\n"
            "  [Notes] NTEXT NULL DEFAULT (12), \r\n  [Active] BIT NOT NULL DEFAULT (0),\r\n"
            "  CONSTRAINT [Person_PK] PRIMARY KEY ( [PersonId] ))| "
            "CREATE UNIQUE INDEX [Name] ON [Person] ([Name]  ASC,[PersonId]  DESC)| "
            "ALTER TABLE [Link] ADD CONSTRAINT [Link_FK00] FOREIGN KEY( [FromId] ) REFERENCES [Person] ( [PersonId] ) |"
            "ALTER TABLE [Link] ADD CONSTRAINT [Link_FK01] FOREIGN KEY( [ToId] ) REFERENCES [Person] ( [PersonId] ) |");
  EXPECT_EQ(dict->PvrSupp, nullptr);

  // Without a type column the fixed type texts are used, names stay bare and
  // Booleans read True/False.
  dict->CreateNewSQLDatabase("Demo", ptUnknown, script);
  // Here the script opens with USE Demo, without the statement that creates the database.
  EXPECT_EQ(script.rfind("USE Demo|CREATE TABLE Link ( \r\n  LinkId INT IDENTITY NOT NULL", 0), 0u) << script;
  EXPECT_NE(script.find("  Nick NVARCHAR(20) NULL DEFAULT (7), \r\n  Notes NTEXT NULL DEFAULT (12), \r\n"
                        "  Active BIT NOT NULL DEFAULT (False),"),
            std::string::npos)
      << script;

  // A field of a type the provider cannot name stops the script.
  dict->cdTable.Locate("TableName", {TDbValue::Text("Person")});
  // Loads the fields of Person, the row just located; without it Notes would be sought among
  // another table's fields.
  dict->RefreshTable(dict->cdField);
  dict->cdField.Locate("FieldName", {TDbValue::Text("Notes")});
  // The editing rules refuse an unknown type; a damaged file can hold one.
  dict->cdField.FieldByName("ColTypeId").OnChange = nullptr;
  dict->cdField.BeforePost = nullptr;
  dict->cdField.Edit();
  // The small schema has six types and none with the id 99, so the lookup of the type finds
  // nothing.
  dict->cdField.FieldByName("ColTypeId").SetAsInteger(99);
  dict->cdField.Post();
  try {
    dict->CreateNewSQLDatabase("Demo", ptSqlServer, script);
    FAIL() << "a field without a type was scripted";
  } catch (const EDbError& e) {
    // The parentheses hold the type's name, which is empty because the id leads to no type.
    EXPECT_STREQ(e.what(), "Unknown field type requested for the field Notes ()");
  }
  // The provider support must be released when an exception ends the script, too, not only after a
  // normal finish.
  EXPECT_EQ(dict->PvrSupp, nullptr);
}

TEST_F(CreationTest, a_script_runs_in_one_transaction_and_stops_at_the_first_failure) {
  TDbConnection db;
  const std::string connection = "Provider=SQLite;Data Source=" + (folder / "s.sqlite").string();
  TDbConnection::Create_Database(connection);
  db.Open(connection);
  // Opens a new query on each call, so the number comes from the table as it stands at that
  // moment.
  auto count = [&]() {
    TDbQuery query(db);
    query.SetSQL("SELECT Count(*) FROM [A]");
    query.Open();
    return query.Fields(0).AsInteger();
  };
  EXPECT_TRUE(dict->ExecuteDDLScript(db, "CREATE TABLE [A] ([x] LONG)"));  // no "|": one statement
  // The text after the last "|" is a single space and must not be run as a statement.
  EXPECT_TRUE(dict->ExecuteDDLScript(db, "INSERT INTO [A] ([x]) VALUES (1)|INSERT INTO [A] ([x]) VALUES (2)| "));
  EXPECT_EQ(count(), 2);
  EXPECT_TRUE(dict->ExecuteDDLScript(db, " "));  // a single character runs nothing
  EXPECT_TRUE(dict->ExecuteDDLScript(db, ""));
  EXPECT_FALSE(db.InTransaction());

  // The insert of 3 succeeds before the missing table stops the script. A count of 3 afterwards
  // would mean that it was not rolled back, and a 5 in the table that the run had gone on.
  EXPECT_FALSE(dict->ExecuteDDLScript(
      db, "INSERT INTO [A] ([x]) VALUES (3)|INSERT INTO [Missing] ([x]) VALUES (4)|INSERT INTO [A] ([x]) VALUES (5)"));
  EXPECT_EQ(count(), 2);  // rolled back, and nothing after the failure ran
  ASSERT_EQ(zardoz.boxes.size(), 1u);
  std::string text;
  for (const std::string& line : zardoz.boxes[0].lines) text += line + "\n";
  EXPECT_EQ(text.rfind("Command failed: ", 0), 0u) << text;
  // The leading line break checks that the failed statement starts a line of its own below the
  // error text.
  EXPECT_NE(text.find("\nINSERT INTO [Missing] ([x]) VALUES (4)"), std::string::npos) << text;
  const std::string log = Run_Log();
  // This entry comes from the earlier script that succeeded; the log collects the runs of the
  // whole test.
  EXPECT_NE(log.find("INSERT INTO [A] ([x]) VALUES (1)"), std::string::npos);
  EXPECT_NE(log.find("1 records affected."), std::string::npos);
}

TEST_F(CreationTest, a_reported_script_is_saved_with_go_lines_and_reads_back_to_the_same_statements) {
  Open_Small_Dictionary();
  std::string script;
  dict->CreateNewSQLDatabase("Demo", ptSqlServer, script);

  dict->ReportScript(script);  // no save dialog installed
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_NE(messages.requests[0].text.find("not available yet"), std::string::npos);

  // The prompt below captures nothing, so it can reach only variables with static storage. The
  // target path is set anew before each use for the same reason.
  static TSaveScriptDialog asked;
  static std::string target;
  target = (folder / "Demo.sql").string();
  Set_Save_Script_Prompt([](const TSaveScriptDialog& dialog, std::string& file_name) {
    asked = dialog;
    file_name = target;
    return true;
  });
  dict->ReportScript(script);
  // The prompt is global, so it is removed at once and cannot answer for a later test.
  Set_Save_Script_Prompt(nullptr);
  EXPECT_EQ(asked.Title, "Save SQL Script As");
  EXPECT_EQ(asked.InitialFolder, system.string() + "/");
  EXPECT_EQ(asked.DefaultExtension, "sql");
  EXPECT_EQ(asked.Filter, "SQL Script Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All files (*.*)|*.*");

  // Each statement, trimmed, then a line "GO"; a statement may run over several lines.
  const std::string text = read_file(target);
  std::vector<std::string> statements;
  size_t start = 0;
  // Cuts the text at each GO line. The separator "\nGO\n" has four characters, so the next
  // statement starts at go + 4.
  for (size_t go = text.find("\nGO\n"); go != std::string::npos; go = text.find("\nGO\n", start)) {
    statements.push_back(text.substr(start, go - start));
    start = go + 4;
  }
  // The file has to end with a GO line, with no text left after it.
  EXPECT_EQ(start, text.size());
  // Eight statements: three for creating and entering the database, two tables, one index and two
  // foreign keys.
  ASSERT_EQ(statements.size(), 8u);
  EXPECT_EQ(statements[0], "USE MASTER");
  EXPECT_EQ(statements[3].rfind("CREATE TABLE [Link] ( \r\n  [LinkId] INT IDENTITY NOT NULL, \r\n", 0), 0u);
  // Joined again with "|" they are the script's statements.
  std::string joined, expected;
  for (const std::string& statement : statements) joined += statement + "|";
  const std::vector<std::string> lines = TdmDict::Script_Lines(script);
  // Script_Lines puts the statements at even positions, so the loop takes every second entry and
  // passes over what stands between them.
  for (size_t i = 0; i < lines.size(); i += 2) expected += lines[i] + "|";
  EXPECT_EQ(joined, expected);
}

TEST_F(CreationTest, an_embedded_database_is_made_only_from_its_own_provider_and_an_existing_file_only_when_agreed) {
  Open_Small_Dictionary();
  // A connection string for another provider is refused with one message, before the question
  // about an existing file can come up.
  dict->CreateNewJetDatabase("Provider=PostgreSQL;Data Source=x");
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Database must be Access (Jet).");
  EXPECT_EQ(messages.requests[0].kind, TMessageKind::Error);

  const fs::path file = folder / "Project" / "Project.sqlite";
  // The file is no database at all; its text only serves to show whether it was touched.
  write_file(file, "kept");
  messages.answer = TMessageAnswer::No;
  dict->CreateNewJetDatabase(Sqlite_Connection_String());
  ASSERT_EQ(messages.requests.size(), 2u);
  EXPECT_EQ(messages.requests[1].text, "The database: " + file.string() + " already exists. Delete it?");
  EXPECT_EQ(read_file(file), "kept");

  // Without the window nobody can agree: the question is shown and its
  // default No stands, whatever the console answers.
  messages.answer = TMessageAnswer::Yes;
  dict->CreateNewJetDatabase(Sqlite_Connection_String());
  ASSERT_EQ(messages.requests.size(), 3u);
  EXPECT_EQ(messages.requests[2].default_answer, TMessageAnswer::No);
  EXPECT_EQ(read_file(file), "kept");

  // With the window's questions in place the prepared Yes counts, and the old file is replaced.
  const ov_test::TWindowProjectQuestions window;
  dict->CreateNewJetDatabase(Sqlite_Connection_String());
  ASSERT_EQ(messages.requests.size(), 4u);
  EXPECT_EQ(messages.requests[3].title, "Warning");
  EXPECT_TRUE(messages.requests[3].yes_no);
  TDbConnection db;
  db.Open(Sqlite_Connection_String());
  // The file that held plain text now opens as a database with the tables of the small schema, so
  // it was really deleted and built anew.
  EXPECT_EQ(db.TableNames(), (std::vector<std::string>{"Link", "Person"}));
}

}  // namespace

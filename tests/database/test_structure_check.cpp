/*
 * Each test builds a database from a dictionary text that was altered first, fills it with a few
 * rows, opens the current dictionary and runs CheckDb over the same open connection. The report,
 * the catalogue and the stored values then show what was repaired and what was kept. The order
 * matters: Create_Database leaves the old dictionary open in dict, so without
 * Open_Small_Dictionary or Open_Project_Dictionary after it, the check would compare the database
 * with its own source. Messages end up in zardoz.boxes and questions in messages.requests. The
 * tests cover an embedded SQLite file and a PostgreSQL server, whose wording and handling of
 * failures differ.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>

#include "core/dialog_types.h"
#include "core/html_message.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"
#include "platform/mem_ini_file.h"
#include "platform_db/db_fixture.h"
#include "small_dictionary.h"

namespace {

// Replaces the first occurrence only. A pattern that is not found is recorded as a failure and the
// text comes back unchanged, so a reworded small dictionary cannot quietly turn a test into a
// comparison of two equal schemas.
std::string Replaced_structure_check(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The dictionary an older program built the database from: Location.Name
// shorter, no Easting, Depth2 a text, no index Depths and no table Section.
std::string Older_Dictionary_Text() {
  std::string text = ov_test::Small_Dictionary_Text(2);
  // The patterns have to match the small dictionary to the blank, as the fields are aligned in
  // columns.
  text = Replaced_structure_check(text, "field Name    String(40) required", "field Name    String(20) required");
  text = Replaced_structure_check(text, "  field Easting Float \"Easting\"\n", "");
  text = Replaced_structure_check(text, "field Depth2     Float \"To\"", "field Depth2     String(20) \"To\"");
  text = Replaced_structure_check(text, "  index Depths preferred on BhId Depth1:desc\n", "");
  // The tab's column entry goes together with the field, so that the older text does not name an
  // Easting it no longer declares.
  text = Replaced_structure_check(text, "  column Easting 80\n", "");
  // Cuts out everything from "table Section" up to "tab Location". Both markers must be present in
  // this order: without the second one, substr gets npos and throws std::out_of_range.
  return text.substr(0, text.find("table Section")) + text.substr(text.find("tab Location"));
}

// Answers each question at once so that no test waits for a user, drops progress output, and keeps
// the boxes for the tests to look at. An empty list after a check means that no box was shown.
class TQuietZardoz : public IZardozFace {
 public:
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

// Holds one database per test and the program-wide objects the check works with. Server() decides
// between the two providers, both here and in the expectations.
class CheckTest : public ov_test::SmallDictTest, public ::testing::WithParamInterface<TDbProvider> {
 protected:
  void SetUp() override {
    // This has to precede the base set-up, as GTEST_SKIP returns from SetUp and leaves nothing
    // prepared. TearDown tests the same condition, so the two must be changed together.
    if (Server() && !ov_test::Server_Tests_Enabled())
      GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv (./test.sh does so)";
    SmallDictTest::SetUp();
    environment = std::make_unique<ov_test::ScopedEnvironment>();
    Zardoz_Create("", (folder / "run.log").string());
    // The program keeps a pointer to this member, as it does to variables below. TearDown sets
    // both back to null before the fixture is destroyed.
    Set_Zardoz_Face(&zardoz);
    Project_INI = std::make_unique<platform::TMemIniFile>(folder / "Menus.ini");
    Set_Variable_Table(&variables);
  }
  void TearDown() override {
    // googletest calls TearDown after a skipped SetUp too. Returning here avoids undoing what was
    // never set up.
    if (Server() && !ov_test::Server_Tests_Enabled()) return;
    // Closing comes before dropping, as PostgreSQL refuses to drop a database that still has
    // connections.
    db.Close();
    // The name stays empty on SQLite and in a server test that skips before it builds a database,
    // so nothing is dropped then.
    if (!database.empty()) TDbConnection::Drop_Database(Server_String() + ";Database=" + database);
    Project_INI.reset();
    Set_Variable_Table(nullptr);
    Set_Zardoz_Face(nullptr);
    Zardoz_Destroy();
    SmallDictTest::TearDown();
    // Released last, so that it also spans the base tear-down.
    environment.reset();
  }
  bool Server() const { return GetParam() == TDbProvider::PostgreSQL; }
  // Names no database. It serves as it is to create one, and callers append ";Database=" and a
  // name to open or drop one.
  static std::string Server_String() { return "Provider=PostgreSQL;Integrated Security=SSPI"; }

  // The database of a dictionary text, built as a new project's is.
  void Create_Database(const std::string& dictionary_text) {
    const std::filesystem::path old_system = folder / "Old" / "System";
    // Building starts from a dictionary folder, so the text is written out as one first.
    Write_Master_Dictionary(dictionary_text, old_system.string());
    Create_Database_From(old_system);
  }
  // Builds the database from the dictionary in that folder and leaves db open on it. The ASSERT
  // inside ends only this helper, not the calling test.
  void Create_Database_From(const std::filesystem::path& old_system) {
    dict->OpenDictionary(old_system.string());
    if (!Server()) {
      const std::string connection = "Provider=SQLite;Data Source=" + (folder / "Project.sqlite").string();
      dict->CreateNewJetDatabase(connection);
      db.Open(connection);
      return;
    }
    static std::atomic<int> counter{0};
    // The process id keeps parallel test programs on one server apart, and the counter keeps apart
    // the tests within one. Process 4711 would get ov_check_4711_1 first and ov_check_4711_2 next.
    // The member is set before the script runs, so TearDown knows the name even if the script
    // fails.
    database = "ov_check_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    std::string script;
    dict->CreateNewSQLDatabase(database, ptSqlServer, script);
    // The script runs on the connection without a database name; only after it has succeeded can
    // db open the new database by name.
    ASSERT_TRUE(dict->ExecuteDDLScript(Server_String(), script, false));
    db.Open(Server_String() + ";Database=" + database);
  }

  // Runs the check with the current small dictionary; the plain report.
  std::string Check() {
    // CheckDb writes its lines through the pointer in list, so plain must live until it returns.
    // The lines are joined with line breaks, and tests search the result for fragments that lie
    // within one line.
    std::vector<std::string> plain;
    TLst list;
    list.Lst = &plain;
    dict->CheckDb(db, &list);
    // Reached only when CheckDb returns normally; an error it raises passes straight through to
    // the test.
    EXPECT_EQ(dict->PvrSupp, nullptr);
    std::string text;
    for (const std::string& line : plain) text += line + "\n";
    return text;
  }

  // The column as the catalogue reports it (the server folds names).
  TDbColumnInfo Column(const std::string& table, const std::string& name) {
    for (const TDbColumnInfo& column : db.Columns(table))
      if (Sql_Same_Name(column.Name, name)) return column;
    // Not fatal: the test goes on with a value-initialized column, so the caller's own comparison
    // may fail as well.
    ADD_FAILURE() << "no column " << table << "." << name;
    return {};
  }

  // Returns the first column of each row as text, with "-" for null, so a stored "-" would look
  // the same. Rows come in query order; a query for several rows needs an ORDER BY to be
  // comparable on both providers.
  std::vector<std::string> Values(const std::string& sql) {
    TDbQuery query(db);
    query.SetSQL(sql);
    query.Open();
    std::vector<std::string> values;
    for (; !query.Eof(); query.Next()) values.push_back(query.Fields(0).IsNull() ? "-" : query.Fields(0).AsString());
    return values;
  }

  // A pointer, so that its life can begin in SetUp and end at a chosen point of TearDown.
  std::unique_ptr<ov_test::ScopedEnvironment> environment;
  TQuietZardoz zardoz;
  ov_test::TEmptyVariableTable variables;
  TDbConnection db;
  // The server database to drop at the end; empty on SQLite.
  std::string database;
};

TEST_P(CheckTest, an_older_database_is_reported_and_repaired_in_place_and_keeps_its_data) {
  Create_Database(Older_Dictionary_Text());
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-2')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  // Depth2 is still a text here, hence the quotes. The three rows give the conversion a fraction,
  // a null and a whole number. BhId 1 and 2 are the numbers that the two Location rows received on
  // insertion.
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (1, 1, 0, '5.5')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (1, 1, 5.5, NULL)");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (2, 1, 0, '7')");

  Open_Small_Dictionary();
  const std::string report = Check();
  EXPECT_TRUE(zardoz.boxes.empty()) << (zardoz.boxes.empty() ? "" : zardoz.boxes[0].lines[0]);
  // The two providers word their findings differently, and the texts are matched literally. For
  // Easting the server's line only states the lack, while the embedded one already says that the
  // column was added.
  const std::vector<std::string> expected =
      Server()
          ? std::vector<std::string>{"* column 'Name' is the wrong size, field length should be 40 (20).",
                                     "* column 'Easting' is the missing.",
                                     "* column 'Depth2' is the wrong type, field should be ftFloat (ftString).",
                                     "index 'Depths' added to table 'Lithology'", "Section - added"}
          : std::vector<std::string>{"* column 'Name' is the wrong size, field length should be 40, instead it is 20",
                                     "column 'Easting' added to table 'Location'",
                                     "* column 'Depth2' is the wrong type, field should be Float",
                                     "index 'Depths' added to table 'Lithology'", "Section - added"};
  for (const std::string& line : expected) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  EXPECT_NE(report.find("Lithology has differences"), std::string::npos) << report;
  EXPECT_NE(report.find("LithType - verified"), std::string::npos) << report;

  // Repaired, with every row and value kept.
  EXPECT_EQ(Values("SELECT [Name] FROM [Location] ORDER BY [BhId]"), (std::vector<std::string>{"B-1", "B-2"}));
  // '5.5' and '7' are now numbers, and the null has stayed null instead of becoming 0.
  EXPECT_EQ(Values("SELECT [Depth2] FROM [Lithology] ORDER BY [LithId]"), (std::vector<std::string>{"5.5", "-", "7"}));
  EXPECT_EQ(Column("Lithology", "Depth2").FieldType, TDbFieldType::ftFloat);
  EXPECT_EQ(Column("Location", "Name").Size, 40);
  db.Execute("UPDATE [Location] SET [Easting] = 12.5 WHERE [BhId] = 1");
  // B-1 takes the new value and B-2 shows "-", so the added column is writable and starts as null
  // in rows that existed before.
  EXPECT_EQ(Values("SELECT [Easting] FROM [Location] ORDER BY [BhId]"), (std::vector<std::string>{"12.5", "-"}));
  bool indexed = false;
  for (const TDbIndexInfo& index : db.Indexes("Lithology")) indexed = indexed || Sql_Same_Name(index.Name, "Depths");
  EXPECT_TRUE(indexed);
  EXPECT_TRUE(db.TableExists("Section"));
  // There is no borehole 9, only 1 and 2. The refusal shows that the foreign key on BhId is in
  // force after the column repair.
  EXPECT_THROW(db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (9, 1, 0)"), EOvError);

  // Checked again, nothing differs.
  const std::string again = Check();
  EXPECT_EQ(again.find("differences"), std::string::npos) << again;
  size_t verified = 0;
  // Each search starts one character past the last hit; starting at the hit itself would find it
  // again for ever.
  for (size_t at = again.find("- verified"); at != std::string::npos; at = again.find("- verified", at + 1)) ++verified;
  // One line each for Location, LithType, Lithology and the Section table that the first check
  // added.
  EXPECT_EQ(verified, 4u) << again;
}

// A text that is no number cannot become one: the embedded database keeps
// it in the rebuilt column as it is, the server refuses the whole repair.
// Either way no row and no value is lost.
TEST_P(CheckTest, a_value_that_does_not_convert_to_the_new_type_is_never_lost) {
  Create_Database(Older_Dictionary_Text());
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (1, 1, 0, '2.5')");
  // 'n/a' is the value that has no number to become; '2.5' beside it shows that a convertible
  // neighbour is not lost either.
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (1, 1, 2.5, 'n/a')");

  Open_Small_Dictionary();
  const std::string report = Check();
  EXPECT_NE(report.find("* column 'Depth2' is the wrong type"), std::string::npos) << report;
  EXPECT_EQ(Values("SELECT [Depth2] FROM [Lithology] ORDER BY [LithId]"), (std::vector<std::string>{"2.5", "n/a"}));
  if (Server()) {
    // Fatal on purpose, as the next line indexes the first box.
    ASSERT_EQ(zardoz.boxes.size(), 1u);
    // rfind with position 0 tries only the start of the text, so this tests for a prefix.
    EXPECT_EQ(zardoz.boxes[0].lines[0].rfind("Command failed: ", 0), 0u) << zardoz.boxes[0].lines[0];
    // The script is one transaction: the other repairs wait with it.
    EXPECT_EQ(Column("Lithology", "Depth2").FieldType, TDbFieldType::ftString);
    EXPECT_FALSE(db.TableExists("Section"));
  } else {
    EXPECT_TRUE(zardoz.boxes.empty());
    // The declared type has changed although 'n/a' is still stored: SQLite column types are
    // affinities and let a text stay in a numeric column.
    EXPECT_EQ(Column("Lithology", "Depth2").FieldType, TDbFieldType::ftFloat);
    EXPECT_TRUE(db.TableExists("Section"));
  }
}

TEST_P(CheckTest, a_required_column_that_allows_nulls_takes_the_default_and_shrinking_is_asked_first) {
  std::string older = ov_test::Small_Dictionary_Text(2);
  // The older Title is longer than the current one, which makes the repair a shrinking one, and
  // the older Depth1 accepts nulls.
  older = Replaced_structure_check(older, "field Title     String(50) \"Title\"", "field Title     String(80) \"Title\"");
  older = Replaced_structure_check(older, "field Depth1     Float required \"From\"", "field Depth1     Float \"From\"");
  Create_Database(older);
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (1, 1, NULL)");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (1, 1, 4)");
  db.Execute("INSERT INTO [Section] ([Title]) VALUES ('A long section title that the shorter column still keeps')");

  Open_Small_Dictionary();
  messages.answer = TMessageAnswer::No;
  const std::string report = Check();
  // Exactly one question: only the loss of length is asked about, while Depth1 is made required
  // without asking.
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text.rfind("Reducing the size of the field Title from 80 to 50", 0), 0u);
  EXPECT_NE(report.find(Server() ? "* column 'Depth1' should be marked as required."
                                 : "* column 'Depth1' attribute: 'Required' is incorrectly set to [False]"),
            std::string::npos)
      << report;
  // The null became 0 and the 4 was left alone.
  EXPECT_EQ(Values("SELECT [Depth1] FROM [Lithology] ORDER BY [LithId]"), (std::vector<std::string>{"0", "4"}));
  EXPECT_THROW(db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId]) VALUES (1, 1)"), EOvError);
  EXPECT_EQ(Column("Section", "Title").Size, 80);

  // Agreed, the column shrinks; the title stays whole where the database
  // does not cut texts, and is cut to the new size where it does.
  // Without the window the shrinking is not agreed, whatever the console
  // answers: the question's default No stands.
  messages.answer = TMessageAnswer::Yes;
  Check();
  // The second request proves that the question was put again; the unchanged 80 below shows that
  // its Yes did not count.
  EXPECT_EQ(messages.requests.size(), 2u);
  EXPECT_EQ(Column("Section", "Title").Size, 80);

  // Must stay in scope during the next check, as it is what makes the Yes set above count.
  const ov_test::TWindowProjectQuestions window;
  Check();
  EXPECT_EQ(Column("Section", "Title").Size, 50);
  // The title has 56 characters: it fits into 80 but not into 50. The server keeps the first 50,
  // up to and including "still"; SQLite does not enforce declared text lengths and keeps them all.
  EXPECT_EQ(Values("SELECT [Title] FROM [Section]").front(),
            Server() ? std::string("A long section title that the shorter column still keeps").substr(0, 50)
                     : "A long section title that the shorter column still keeps");
}

TEST_P(CheckTest, a_new_database_of_the_master_dictionary_is_verified_table_by_table) {
  ov_test::Copy_Dictionary(master, folder / "Old" / "System");
  Create_Database_From(folder / "Old" / "System");
  Open_Project_Dictionary();
  const std::string report = Check();
  EXPECT_EQ(report.find("differences"), std::string::npos) << report;
  EXPECT_EQ(report.find("added"), std::string::npos) << report;
  // Refreshed so that RecordCount below is taken from the current list of tables; the report must
  // hold one verified line for each.
  dict->RefreshTable(dict->cdTable);
  size_t verified = 0;
  for (size_t at = report.find("- verified"); at != std::string::npos; at = report.find("- verified", at + 1))
    ++verified;
  EXPECT_EQ(verified, static_cast<size_t>(dict->cdTable.RecordCount()));
}

// The embedded database's catalogue also compares defaults, the primary key
// and unnamed foreign keys.
TEST_P(CheckTest, embedded_defaults_primary_keys_and_foreign_keys_are_repaired) {
  if (Server()) GTEST_SKIP() << "the server's check compares neither defaults nor key columns";
  std::string older = ov_test::Small_Dictionary_Text(2);
  // Each edit damages something else: a default, then a foreign key, then the primary key of
  // Section. The last takes three edits, as the key is moved from SectionId to Title in both
  // fields and in the index.
  older = Replaced_structure_check(older, "field Enabled Boolean required default=True", "field Enabled Boolean required default=No");
  older = Replaced_structure_check(older, "field LithTypeId Integer required fk=LithType.LithTypeId>Name",
                   "field LithTypeId Integer required");
  older = Replaced_structure_check(older, "field SectionId Integer key auto hidden", "field SectionId Integer hidden");
  older = Replaced_structure_check(older, "field Title     String(50) \"Title\"", "field Title     String(50) key \"Title\"");
  older = Replaced_structure_check(older, "index PrimaryKey primary on SectionId", "index PrimaryKey primary on Title");
  Create_Database(older);
  // SectionId is given by hand because the older column does not number itself. The 7 must survive
  // the change of the primary key.
  db.Execute("INSERT INTO [Section] ([SectionId], [Title]) VALUES (7, 'North')");

  Open_Small_Dictionary();
  const std::string report = Check();
  // Lithology is expected as verified although its key to LithType was left out of the older text;
  // that this key gets added is seen only in the catalogue, further down.
  for (const char* line :
       {"* column 'Enabled' property: 'Default' is incorrectly set to [0]",
        "* column 'SectionId' property: 'AutoIncrement' is incorrectly set to [False]",
        "**column 'SectionId' should be the Primary Key for table 'Section', instead it is 'Title'**",
        "Lithology - verified"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  EXPECT_EQ(db.PrimaryKey("Section"), std::vector<std::string>{"SectionId"});
  EXPECT_EQ(Values("SELECT [Title] FROM [Section] WHERE [SectionId] = 7"), std::vector<std::string>{"North"});
  bool keyed = false;
  for (const TDbForeignKeyInfo& key : db.ForeignKeys("Lithology"))
    keyed = keyed || (key.Column == "LithTypeId" && key.RelatedTable == "LithType");
  EXPECT_TRUE(keyed);
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  // The row was inserted without Enabled, so True comes from the repaired default; the older one
  // would have given False.
  EXPECT_EQ(Values("SELECT [Enabled] FROM [Location]"), std::vector<std::string>{"True"});
}

// The TEST_P cases below this line belong to the same suite and run too: googletest combines cases
// and providers when the run starts, not in the order of the file.
OV_DB_PROVIDERS(CheckTest);

}  // namespace

namespace {

// What the user added to a database of an older program survives its
// repair: a column and an index of their own on a table whose column is
// repaired and a table of their own, with quotes and letters beyond ASCII in their names.
// A column the repair adds gives the existing rows its default.
TEST_P(CheckTest, the_users_own_columns_indexes_and_tables_survive_a_rebuild) {
  std::string older = Older_Dictionary_Text();
  older = Replaced_structure_check(older, "  field Enabled Boolean required default=True \"Enabled\"\n", "");
  Create_Database(older);
  // The brackets are part of the constant, so it is put into the statements as it stands.
  const std::string note = "[Owner's note \xC3\xA9]";
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-2')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("ALTER TABLE [Lithology] ADD COLUMN " + note + " TEXT DEFAULT 'x'");
  db.Execute("CREATE INDEX [user's idx] ON [Lithology] (" + note + ")");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (1, 1, 0, '5.5')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (2, 1, 0, '7')");
  // Gives each row a text of its own, n1 and n2 with the same ending, so that values swapped
  // between rows would show. It also replaces the default 'x' in these rows.
  db.Execute("UPDATE [Lithology] SET " + note + " = 'n' || [LithId] || ' \xC3\xBC'");
  db.Execute("CREATE TABLE [User's table \xC3\x9F] ([id] INTEGER PRIMARY KEY, [value] TEXT)");
  db.Execute("INSERT INTO [User's table \xC3\x9F] VALUES (1, 'a'), (2, NULL)");

  Open_Small_Dictionary();
  const std::string report = Check();
  EXPECT_NE(report.find("* column 'Depth2' is the wrong type"), std::string::npos) << report;
  EXPECT_EQ(Values("SELECT " + note + " FROM [Lithology] ORDER BY [LithId]"),
            (std::vector<std::string>{"n1 \xC3\xBC", "n2 \xC3\xBC"}));
  EXPECT_EQ(Values("SELECT [Depth2] FROM [Lithology] ORDER BY [LithId]"), (std::vector<std::string>{"5.5", "7"}));
  bool indexed = false;
  // The name only has to contain the user's, but the index must still cover exactly one column.
  for (const TDbIndexInfo& index : db.Indexes("Lithology"))
    indexed = indexed || (index.Name.find("user's idx") != std::string::npos && index.Fields.size() == 1);
  EXPECT_TRUE(indexed);
  EXPECT_EQ(Values("SELECT [value] FROM [User's table \xC3\x9F] ORDER BY [id]"), (std::vector<std::string>{"a", "-"}));
  // Enabled is required and was missing, so both existing rows had to be filled with its default.
  EXPECT_EQ(Values("SELECT [Enabled] FROM [Location] ORDER BY [BhId]"), (std::vector<std::string>{"True", "True"}));
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1]) VALUES (1, 1, 9)");
  // This row leaves the user's column out, so the 'x' shows that the default was carried over
  // along with the column and its values.
  EXPECT_EQ(Values("SELECT " + note + " FROM [Lithology] WHERE [Depth1] = 9"), std::vector<std::string>{"x"});
}

// A repair that the database refuses (the default that would fill a
// required key column points at no borehole) leaves the column and its
// values as they were, and says so.
TEST_P(CheckTest, a_refused_repair_leaves_the_column_and_its_values_as_they_were) {
  std::string older = ov_test::Small_Dictionary_Text(2);
  older = Replaced_structure_check(older, "field BhId       Integer required hidden fk=Location.BhId>Name",
                                   "field BhId       Integer hidden fk=Location.BhId>Name");
  Create_Database(older);
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  db.Execute("INSERT INTO [LithType] ([Name]) VALUES ('Sand')");
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (1, 1, 0, 5)");
  // The null BhId is what the repair cannot settle: a required column needs a value, and a foreign
  // key needs one that exists in Location.
  db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (NULL, 1, 5, 6)");

  Open_Small_Dictionary();
  const std::string report = Check();
  // The server shows the refusal in a box, while the embedded check writes it into its report and
  // goes on.
  if (Server()) {
    ASSERT_EQ(zardoz.boxes.size(), 1u);
    EXPECT_EQ(zardoz.boxes[0].lines[0].rfind("Command failed: ", 0), 0u) << zardoz.boxes[0].lines[0];
  } else {
    EXPECT_NE(report.find("** Error with Lithology"), std::string::npos) << report;
  }
  EXPECT_EQ(Values("SELECT [BhId] FROM [Lithology] ORDER BY [LithId]"), (std::vector<std::string>{"1", "-"}));
  // Still nullable, so the refused repair has not changed the column's definition either.
  EXPECT_TRUE(Column("Lithology", "BhId").Nullable);
}

}  // namespace

namespace {

// Table names come from the dictionary, which the user extends: a name that
// holds a bracket would end its identifier early and make the rest of the
// name SQL, so it is refused before a statement is built from it, and the
// check goes on with the other tables. Quotes and letters beyond ASCII are
// names like any other.
TEST_P(CheckTest, a_table_name_that_would_end_its_identifier_never_reaches_sql) {
  Create_Database(ov_test::Small_Dictionary_Text(3));
  db.Execute("INSERT INTO [Section] ([Title]) VALUES ('North')");
  Open_Small_Dictionary();
  const std::string odd = "Bob's D\xC3\xA9p\xC3\xB4t";
  // Put between brackets, this name would end at "X]" and go on as a column list, a DROP of
  // Section and the start of a table Y. The expectations at the end therefore look at X, Y and the
  // row in Section.
  const std::string evil = "X]([a]INT);DROP TABLE[Section];CREATE TABLE[Y";
  dict->AddATable("Lithology", odd, "Odd", "Odd", false);
  dict->AddATable("Lithology", evil, "Evil", "Evil", false);

  // The embedded check reports the table and goes on; the server's check
  // ends its walk, runs what it collected and passes the error on.
  std::string report;
  // Check returns no text when it raises, so the error message takes the place of the report. The
  // "raised: " in front records which way it ended.
  try {
    report = Check();
  } catch (const EOvError& error) {
    report = std::string("raised: ") + error.what();
  }
  EXPECT_NE(report.find("Invalid table, column or index name \"" + evil + "\""), std::string::npos) << report;
  // Compares two truths: the error must come through on the server and must not on the embedded
  // database.
  EXPECT_EQ(report.rfind("raised: ", 0) == 0, Server()) << report;
  EXPECT_TRUE(db.TableExists(odd));
  EXPECT_TRUE(db.TableExists("Section"));
  // The row is still there, so Section was not dropped and created anew under the same name.
  EXPECT_EQ(Values("SELECT [Title] FROM [Section]"), std::vector<std::string>{"North"});
  EXPECT_FALSE(db.TableExists("X"));
  EXPECT_FALSE(db.TableExists("Y"));
}

// A table of the user's whose name holds a blank and a quote gets its
// missing foreign keys like any other: the statements quote
// every name, so they do not break the one script of the server's check.
TEST_P(CheckTest, missing_keys_of_a_table_named_with_blanks_and_quotes_are_added) {
  if (!Server()) GTEST_SKIP() << "the embedded database names no key constraints";
  Create_Database(ov_test::Small_Dictionary_Text(3));
  Open_Small_Dictionary();
  const std::string odd = "Bob's Data";
  dict->AddATable("Lithology", odd, "Odd", "Odd", false);
  // The first check creates the table with its keys, which are then dropped by their catalogue
  // names to produce the gap that the second check has to fill.
  Check();
  ASSERT_TRUE(db.TableExists(odd));
  for (const TDbForeignKeyInfo& key : db.ForeignKeys(odd))
    db.Execute("ALTER TABLE [" + odd + "] DROP CONSTRAINT [" + key.Name + "]");
  // Without this the test could pass on keys that had never been removed.
  ASSERT_TRUE(db.ForeignKeys(odd).empty());

  const std::string report = Check();
  EXPECT_TRUE(zardoz.boxes.empty()) << (zardoz.boxes.empty() ? "" : zardoz.boxes[0].lines[0]);
  EXPECT_NE(report.find("Foreign Key constraint on table '" + odd + "' is missing"), std::string::npos) << report;
  // Two, as in Lithology, on which the table is based: one key to Location and one to LithType.
  EXPECT_EQ(db.ForeignKeys(odd).size(), 2u);
}

}  // namespace

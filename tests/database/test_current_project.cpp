/*
 * Drives project opening, switching and upgrading through the global modules, then checks that the
 * current folder, database connection, dictionary, settings and history agree. The first group of
 * tests lets the program create its own SQLite project under a temporary root, while the second
 * runs on each provider with a database that the project settings name. Both go through
 * Set_project_folder, so a project must be open before the code touches dm, dmDict or Project_INI.
 * Version tests first age an open project and then call CheckDatabaseVersion. Batch mode decides
 * whether a folder without a database gets one, so tests set it before opening.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <algorithm>

#include "core/location_fields.h"
#include "core/text_file_reader.h"
#include "database/data_modules.h"
#include "database/global_obj.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform_db/db_fixture.h"
#include "project_fixture.h"
#include "project_tables.h"

namespace {

namespace fs = std::filesystem;

// Reads the settings back from disk, so a check on the result proves that they were written and
// not just held in memory.
std::string settings_of(const fs::path& folder) { return ov_test::read_file(folder / "System" / "Menus.Ini"); }

class CurrentProjectTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so each one starts with newly
  // constructed modules and its own project folders.
  ov_test::TProgramModules program;
};

TEST_F(CurrentProjectTest, a_script_opening_a_folder_without_a_database_creates_and_opens_one) {
  DNA->Set_Batch_Mode(true);
  // The two rows differ in whether the test makes the folder beforehand. In the second, opening
  // has to create the nested path itself.
  struct TCase {
    const char* folder;  // under the test's root
    bool exists;
  };
  for (const TCase& c : {TCase{"Site", true}, TCase{"Work/New Site", false}}) {
    SCOPED_TRACE(c.folder);
    const fs::path folder = program.root() / c.folder;
    if (c.exists) fs::create_directories(folder);
    // The path is given with a trailing slash, yet project_folder() must return it without one.
    // The dictionary path checked below does end in a slash.
    ASSERT_TRUE(GlobalObj->Set_project_folder(folder.string() + "/")) << program.all_messages();

    const std::string name = folder.filename().string();
    EXPECT_EQ(GlobalObj->project_folder(), folder.string());
    EXPECT_EQ(GlobalObj->project(), name);
    // The database takes the folder's last name: "Work/New Site" gives "Work/New Site/New
    // Site.sqlite".
    EXPECT_EQ(GlobalObj->ProjectDB(), (folder / (name + ".sqlite")).string());
    EXPECT_TRUE(fs::exists(folder / "System" / "Table.xml"));
    EXPECT_EQ(dmDict->CurrentPath(), (folder / "System").string() + "/");
    ASSERT_TRUE(dm->Connected());
    EXPECT_EQ(dm->Version(), Required_Data_Version);
    EXPECT_TRUE(dm->ADOConnection1.TableExists("Location"));
    // Opening a project also moves the working directory of the whole process, so relative paths
    // resolve inside the project afterwards.
    EXPECT_EQ(fs::current_path(), folder);

    EXPECT_EQ(Project_INI->FileName(), folder / "System" / "Menus.Ini");
    EXPECT_NE(settings_of(folder).find("DATA_SOURCE=Provider=SQLite;Data Source=" + GlobalObj->ProjectDB()),
              std::string::npos);
    EXPECT_EQ(GetVarString("SYS", "PROJECT_FOLDER", ""), folder.string());
    // The history is newest first: on the second pass the front line must be "Work/New Site",
    // ahead of "Site" from the first pass.
    EXPECT_EQ(Read_Text_File_Lines(DNA->Project_History_Path).front(), folder.string());
  }
}

TEST_F(CurrentProjectTest, writing_the_open_folder_again_reopens_it_and_keeps_the_login) {
  DNA->Set_Batch_Mode(true);
  const fs::path site = program.root() / "Site";
  fs::create_directories(site);
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));
  // This value lives in the project's database, so reading it after the reopen shows that the same
  // database was opened and not a new one.
  dm->SetProjInfoVal("Notes", "Kept", "yes");
  GlobalObj->UserId = "surveyor";
  GlobalObj->Password = "secret";
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));
  EXPECT_EQ(GlobalObj->UserId, "surveyor");
  EXPECT_EQ(dm->GetProjInfoVal("Notes", "Kept", ""), "yes");

  const fs::path other = program.root() / "Other";
  // Moving to a different folder must clear the login, because those credentials belong to the
  // project being left.
  ASSERT_TRUE(GlobalObj->Set_project_folder(other.string()));
  EXPECT_EQ(GlobalObj->UserId, "");
  EXPECT_EQ(GlobalObj->Password, "");
}

TEST_F(CurrentProjectTest, folders_that_cannot_be_projects_are_refused_without_closing_anything) {
  DNA->Set_Batch_Mode(true);
  const fs::path site = program.root() / "Site";
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));
  // Three kinds of refusal: the settings folder inside a project, its backup folder, and the root
  // folder itself, since a project has to lie below that root.
  for (const fs::path& folder : {site / "System", site / "backup", fs::path(DNA->User_Root_Folder)}) {
    SCOPED_TRACE(folder.string());
    EXPECT_FALSE(GlobalObj->Set_project_folder(folder.string()));
    // A refusal has to come before the current project is closed, so the connection and the folder
    // are unchanged after each attempt.
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(GlobalObj->project_folder(), site.string());
  }
  // A script run shows no box: the refusal is in the run log, without its tags.
  EXPECT_NE(program.all_messages().find("The project folder cannot be the \"System\" folder."), std::string::npos);
  EXPECT_NE(program.all_messages().find("should be a sub-folder of the"), std::string::npos);
}

TEST_F(CurrentProjectTest, another_projects_database_is_opened_apart_from_the_current_one) {
  DNA->Set_Batch_Mode(true);
  const fs::path site = program.root() / "Site";
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));
  // Makes "Other" current, so that "Site" is opened below as a project that is not the current
  // one.
  ASSERT_TRUE(GlobalObj->Set_project_folder((program.root() / "Other").string()));

  std::string connection_string;
  // Returns a separate connection to the caller and fills in the connection string used for it.
  const auto connection = GlobalObj->OpenAProject(site.string(), true, &connection_string);
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(connection->Connected());
  EXPECT_NE(connection_string.find(GlobalObj->Folder_Name_Only(site.string()) + ".sqlite"), std::string::npos);

  const fs::path empty = program.root() / "Empty";
  fs::create_directories(empty);
  // Unlike Set_project_folder in batch mode, OpenAProject creates no database in an empty folder:
  // it reports the folder and returns null.
  EXPECT_EQ(GlobalObj->OpenAProject(empty.string(), true), nullptr);
  EXPECT_NE(program.all_messages().find("This is not a valid project folder."), std::string::npos);
}

TEST_F(CurrentProjectTest, the_open_dictionary_lists_the_location_fields_and_keeps_their_defaults) {
  DNA->Set_Batch_Mode(true);
  const fs::path site = program.root() / "Site";
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));
  std::vector<std::string> items, names;
  const TRealFieldFilter real;
  // The two lists run in parallel: items holds the captions and names the field names, so an index
  // found in one is valid in the other.
  Load_Location_Field_List(items, names, &real);
  const auto longitude = std::find(names.begin(), names.end(), "dd_lon");
  ASSERT_NE(longitude, names.end());
  EXPECT_EQ(items[static_cast<std::size_t>(longitude - names.begin())], "Longitude");
  // The filter leaves out the text field Name, while dd_lon, a real number, passes.
  EXPECT_EQ(std::find(names.begin(), names.end(), "Name"), names.end());

  EXPECT_TRUE(Write_Location_Field_Default("spc_zone", "3101"));
  // A field that the dictionary doesn't hold is reported by false and not by an exception.
  EXPECT_FALSE(Write_Location_Field_Default("no_such_field", "1"));
  // Reopening the project writes the dictionary and reads it again.
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));
  dmDict->RefreshTable(dmDict->cdTable);
  // The Location table is located before the field list is refreshed, as the search below goes by
  // field name alone.
  ASSERT_TRUE(dmDict->cdTable.Locate("TableName", {TDbValue::Text("Location")}));
  dmDict->RefreshTable(dmDict->cdField);
  ASSERT_TRUE(dmDict->cdField.Locate("FieldName", {TDbValue::Text("spc_zone")}));
  EXPECT_EQ(dmDict->cdField.FieldByName("DefaultValue").AsString(), "3101");
}

TEST_F(CurrentProjectTest, an_out_of_date_database_is_brought_up_to_the_dictionary_and_its_version) {
  DNA->Set_Batch_Mode(true);
  DNA->Set_Last_Installation_Date(45000);
  const fs::path site = program.root() / "Site";
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));
  TDbConnection& db = dm->ADOConnection1;
  std::string dropped;
  // Picks the first ordinary index. Primary and unique ones are passed over, and the empty check
  // keeps later matches from replacing the first.
  for (const TDbIndexInfo& index : db.Indexes("Location"))
    if (!index.Primary && !index.Unique && dropped.empty()) dropped = index.Name;
  // Without a name the DROP INDEX below would be malformed, so the test stops here.
  ASSERT_FALSE(dropped.empty());
  db.Execute("DROP INDEX [" + dropped + "] ON [Location]");
  // This row is the witness that the upgrade repairs the table without losing its contents.
  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  dm->SetVersion(20);

  GlobalObj->CheckDatabaseVersion();
  EXPECT_EQ(program.all_messages().find("not available"), std::string::npos) << program.all_messages();
  EXPECT_EQ(dm->Version(), Required_Data_Version);
  bool restored = false;
  // The index must come back under its old name, which shows that the upgrade compares the
  // database with the dictionary and does more than raise the version number.
  for (const TDbIndexInfo& index : db.Indexes("Location")) restored = restored || index.Name == dropped;
  EXPECT_TRUE(restored) << dropped;
  TDbQuery query(db);
  query.SetSQL("SELECT [Name] FROM [Location]");
  query.Open();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.Fields(0).AsString(), "B-1");
}

// Projects made while the stratigraphy depths were required keep columns
// that refuse an unknown top or base. Opening one with this program raises
// its dictionary and lets those columns take Nulls, keeping their rows.
TEST_F(CurrentProjectTest, the_upgrade_lets_the_stratigraphy_depths_of_an_older_project_be_unknown) {
  DNA->Set_Batch_Mode(true);
  DNA->Set_Last_Installation_Date(45000);
  const fs::path site = program.root() / "Site";
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string()));

  // The project as the older program left it: version 29, both depths
  // required by its dictionary and so by its database.
  dmDict->CloseDictionary();
  // The dictionary files are edited as text while the dictionary is closed; reopening it below
  // loads the edited rows.
  const fs::path fields = site / "System" / "Field.xml", tables = site / "System" / "Table.xml";
  std::string field_text = ov_test::read_file(fields);
  int required = 0;
  for (const char* name : {"FieldName=\"Depth1\"", "FieldName=\"Depth2\""}) {
    // The same field names occur in several tables, so each occurrence is visited and those
    // outside TableId 3 are skipped. Searching on from at + 1 stays valid after a replacement,
    // because the edit lies behind the start of the match.
    for (std::size_t at = field_text.find(name); at != std::string::npos; at = field_text.find(name, at + 1)) {
      const std::size_t end = field_text.find("/>", at);
      // The row is cut from the FieldName attribute to the end of the element, so TableId and
      // IsRequired are found only where they follow FieldName.
      std::string row = field_text.substr(at, end - at);
      if (row.find("TableId=\"3\"") == std::string::npos) continue;
      const std::size_t flag = row.find("IsRequired=\"FALSE\"");
      ASSERT_NE(flag, std::string::npos) << row;
      field_text.replace(at + flag, std::string_view("IsRequired=\"FALSE\"").size(), "IsRequired=\"TRUE\"");
      ++required;
    }
  }
  // Exactly one Depth1 and one Depth2 row must have changed; any other count means the older
  // project was not reproduced.
  ASSERT_EQ(required, 2);
  ov_test::write_file(fields, field_text);
  std::string table_text = ov_test::read_file(tables);
  // Confirms that the table number used to pick the field rows above really belongs to
  // Stratigraphy.
  ASSERT_NE(table_text.find("TableId=\"3\" TableName=\"Stratigraphy\""), std::string::npos);
  const std::string current = "SchemaVer=\"" + std::to_string(Required_Data_Version) + "\"";
  // Each replacement removes one match, so the loop ends when none is left. This relies on
  // Required_Data_Version being different from 29, or the new text would match again.
  for (std::size_t at; (at = table_text.find(current)) != std::string::npos;)
    table_text.replace(at, current.size(), "SchemaVer=\"29\"");
  ov_test::write_file(tables, table_text);
  dmDict->OpenDictionary((site / "System").string());
  ASSERT_EQ(dmDict->Version(), 29);
  TDbConnection& db = dm->ADOConnection1;
  // Applies the edited dictionary to the database, which makes the two depth columns refuse Nulls;
  // the insert expected to throw below proves it.
  dmDict->CheckDb(db, nullptr);
  // The database keeps a version apart from the dictionary's, so both have to say 29 before the
  // upgrade is tried.
  dm->SetVersion(29);

  db.Execute("INSERT INTO [Location] ([Name]) VALUES ('B-1')");
  db.Execute("INSERT INTO [StratType] ([Name], [GValue]) VALUES ('Sand', 1)");
  // Reads the first field of the first row without testing for an empty result, so it suits
  // aggregates such as MIN and COUNT, which return one row even for an empty table.
  const auto scalar = [&](const std::string& sql) {
    TDbQuery query(db);
    query.SetSQL(sql);
    query.Open();
    return query.Fields(0).AsInteger();
  };
  // The keys are read back, so the inserts below don't depend on how the database numbers its
  // rows.
  const std::string bh = std::to_string(scalar("SELECT MIN([BhId]) FROM [Location]"));
  const std::string unit = std::to_string(scalar("SELECT MIN([StratTypeId]) FROM [StratType]"));
  db.Execute("INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId]) VALUES (" + bh + ", 0, 10, " +
             unit + ")");
  // Depth2 is left out of the column list, so the row gets Null there. The same statement must
  // fail before the upgrade and succeed after it.
  const std::string base_unknown =
      "INSERT INTO [Stratigraphy] ([BhId], [Depth1], [StratTypeId]) VALUES (" + bh + ", 10, " + unit + ")";
  EXPECT_ANY_THROW(db.Execute(base_unknown)) << "the older project's column refuses an unknown base";

  GlobalObj->CheckDatabaseVersion();
  EXPECT_EQ(dm->Version(), Required_Data_Version);
  EXPECT_EQ(dmDict->Version(), Required_Data_Version);
  EXPECT_NO_THROW(db.Execute(base_unknown)) << program.all_messages();
  EXPECT_NO_THROW(db.Execute("INSERT INTO [Stratigraphy] ([BhId], [Depth2], [StratTypeId]) VALUES (" + bh + ", 30, " +
                             unit + ")"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Stratigraphy] WHERE [Depth1] = 0 AND [Depth2] = 10"), 1);
  // Three rows: 0 to 10 from before the upgrade, 10 to unknown, and unknown to 30. The insert that
  // threw earlier added none.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM [Stratigraphy]"), 3);
}

// --- On both providers ---------------------------------------------------------------------------

// A project "Site" whose settings name this test's database (with the
// project tables), kept where it is rather than moved into the folder.
class ProjectChangeTest : public ov_test::DbProviderTest {
 protected:
  // Held by pointer so that the modules can start after the provider's database is ready and go
  // away before it is torn down.
  std::unique_ptr<ov_test::TProgramModules> program;
  fs::path site;

  void SetUp() override {
    ov_test::DbProviderTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested here. The
    // program then stays null, and the reset in TearDown does nothing.
    if (IsSkipped()) return;
    program = std::make_unique<ov_test::TProgramModules>();
    ov_test::Create_Project_Database_Tables(db);
    site = program->root() / "Site";
    fs::create_directories(site / "System");
    // Only the settings file is written. The dictionary files are left for the opening itself to
    // supply, as the check for Field.xml shows.
    ov_test::write_file(site / "System" / "Menus.Ini", "[GENERAL]\r\nDATA_SOURCE=" + ConnectionString() +
                                                           "\r\nDATA_SOURCE_FIXED=0\r\nLOGIN_PROMPT=0\r\n");
  }
  void TearDown() override {
    // The modules go first, since dm may still hold a connection to the database that the base
    // class cleans up.
    program.reset();
    ov_test::DbProviderTest::TearDown();
  }

  // Compares each part of the global state that a project change touches, so a change undone only
  // halfway is noticed.
  void Expect_Site_Open() {
    EXPECT_EQ(GlobalObj->project_folder(), site.string());
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(dm->ConnectionString(), ConnectionString());
    EXPECT_EQ(dmDict->CurrentPath(), (site / "System").string() + "/");
    // Guards the dereference below. A fatal failure here leaves only this helper, and the calling
    // test goes on.
    ASSERT_TRUE(Project_INI);
    EXPECT_EQ(Project_INI->FileName(), site / "System" / "Menus.Ini");
    EXPECT_EQ(GetVarString("SYS", "PROJECT_FOLDER", ""), site.string());
  }
};

TEST_P(ProjectChangeTest, a_project_opens_the_database_its_settings_name) {
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string())) << program->all_messages();
  Expect_Site_Open();
  EXPECT_TRUE(fs::exists(site / "System" / "Field.xml"));
  // A named data source takes precedence over the default file, so no Site.sqlite may appear
  // beside it.
  EXPECT_FALSE(fs::exists(site / "Site.sqlite"));
  EXPECT_EQ(GetVarString("GENERAL", "DATA_SOURCE", ""), ConnectionString());
}

TEST_P(ProjectChangeTest, a_failed_change_puts_the_previous_project_back) {
  ASSERT_TRUE(GlobalObj->Set_project_folder(site.string())) << program->all_messages();
  dm->SetProjInfoVal("Notes", "Before", "kept");

  // A folder whose database file is no database.
  const fs::path broken = program->root() / "Broken";
  fs::create_directories(broken / "System");
  // The file is named after its folder, so it is the one taken as the project's database; its
  // contents lack the SQLite header, so opening it fails.
  ov_test::write_file(broken / "Broken.sqlite", std::string(4096, 'x'));

  struct TCase {
    std::string folder;
    bool batch;
    const char* message;
  };
  const TCase cases[] = {
      {broken.string(), true, "Could not open the database.  "},
      {"prompt for SOURCE", false,
       "The New Project wizard is not available yet in this build.\r\nProject was not changed."},
      {(program->root() / "Fresh").string(), false, "Project was not changed."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.folder);
    DNA->Set_Batch_Mode(c.batch);
    EXPECT_FALSE(GlobalObj->Set_project_folder(c.folder));
    EXPECT_NE(program->all_messages().find(c.message), std::string::npos) << program->all_messages();
    // Checked after each failure, so every case also starts from the restored project.
    Expect_Site_Open();
    EXPECT_EQ(dm->GetProjInfoVal("Notes", "Before", ""), "kept");
  }
  // Outside batch mode a folder without a database is refused, and the refusal must not leave a
  // half-made project behind.
  EXPECT_FALSE(fs::exists(program->root() / "Fresh" / "System"));
}

OV_DB_PROVIDERS(ProjectChangeTest);

}  // namespace

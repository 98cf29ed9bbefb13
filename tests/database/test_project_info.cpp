/*
 * Checks how project settings live as text rows of the ProjectInfo table, found by category and
 * item, and how they come back as integers, reals and strings. The provider cases reach that table
 * through the module dm, through a TDBData store made from a connection or a folder, and through
 * direct SQL, so that a value written one way is read another way. Rows a store has to find are
 * inserted before it is built. The plain tests cover the text form of reals and stores on folders
 * that need no provider.
 */
#include <gtest/gtest.h>

#include "platform/errors/ov_error.h"
#include "database/db_base_data.h"
#include "database/dm_fixture.h"
#include "database/project_info_values.h"
#include "core/db/db_query.h"

namespace {

using ov_test::DmTest;

// The suite needs a type of its own, because the provider list at the end is attached to it by
// name.
class ProjectInfo : public DmTest {};

TEST(project_info_values, reals_are_23_characters_with_a_sign_place) {
  // The width is fixed: a sign or blank, one digit, the point, 14 decimals, E, the exponent's sign
  // and four exponent digits make 23. So 12345.678 becomes 1.2345678 padded with zeros, times ten
  // to the power 4. With at most 15 significant digits, each of these values comes back exactly
  // equal.
  const std::pair<double, const char*> cases[] = {{1.5, " 1.50000000000000E+0000"},
                                                  {-0.25, "-2.50000000000000E-0001"},
                                                  {0, " 0.00000000000000E+0000"},
                                                  {12345.678, " 1.23456780000000E+0004"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Real_To_Info_Text(value), text);
    double back = 0;
    EXPECT_TRUE(Info_Text_To_Real(text, back));
    EXPECT_EQ(back, value);
  }
  double value = 0;
  // The whole text has to be a number with a decimal point: a trailing letter, a decimal comma and
  // an empty text are all refused. Blanks around the number are accepted, which the leading blank
  // of values that are not negative relies on.
  for (const char* text : {"abc", "", "1,5", "1.5x"}) EXPECT_FALSE(Info_Text_To_Real(text, value)) << text;
  EXPECT_TRUE(Info_Text_To_Real(" 2.5 ", value));
}

TEST_P(ProjectInfo, values_round_trip_as_texts) {
  dm->OpenDatabase();
  dm->SetInt("Test", "Count", 42);
  dm->SetFloat("Test", "Ratio", -0.25);
  dm->SetString("Test", "Label", "Grès à 12°");
  EXPECT_EQ(Stored("Test", "Count").AsString(), "42");
  EXPECT_EQ(Stored("Test", "Ratio").AsString(), "-2.50000000000000E-0001");
  // The key is noted before the value changes. Finding the same key after -7 is written shows that
  // the row was updated in place, not deleted and inserted again.
  const std::int64_t id = Scalar("SELECT [ProjectInfoId] FROM [ProjectInfo] WHERE [Item] = 'Count'").AsInteger();
  dm->SetInt("Test", "Count", 42);  // the same value: nothing written
  EXPECT_EQ(Count("ProjectInfo", "[Category] = 'Test'"), 3);
  dm->SetInt("Test", "Count", -7);
  EXPECT_EQ(Scalar("SELECT [ProjectInfoId] FROM [ProjectInfo] WHERE [Item] = 'Count'").AsInteger(), id);

  dm->SetString("Test", "Bad", "abc");
  dm->SetString("Test", "Empty", "");
  // Reopening puts a new connection between the writes and the reads, so the values must have
  // reached the database.
  dm->CloseDatabase();
  dm->OpenDatabase();
  EXPECT_EQ(dm->GetInt("Test", "Count", 0), -7);
  EXPECT_EQ(dm->GetFloat("Test", "Ratio", 0), -0.25);
  EXPECT_EQ(dm->GetString("Test", "Label", ""), "Grès à 12°");
  // GetFloat answers the default in three cases: text that is no number, an empty text and a
  // missing item.
  EXPECT_EQ(dm->GetFloat("Test", "Bad", 9.5), 9.5);
  EXPECT_EQ(dm->GetFloat("Test", "Empty", 9.5), 9.5);
  EXPECT_EQ(dm->GetFloat("Test", "Missing", 9.5), 9.5);
  EXPECT_EQ(dm->GetInt("Test", "Empty", 3), 3);
  EXPECT_EQ(dm->GetInt("Test", "Missing", 3), 3);
  // GetInt is stricter than GetFloat: an empty or missing item gives the default, but text that is
  // no integer throws.
  EXPECT_THROW(dm->GetInt("Test", "Bad", 3), EConvertError);
  // Count, Ratio, Label, Bad and Empty. Asking for Missing with a default added no row.
  EXPECT_EQ(dm->GetProjInfoCategory("Test").size(), 5u);
  EXPECT_TRUE(dm->GetProjInfoCategory("Nothing").empty());
  EXPECT_TRUE(dm->GetProjInfoCategory("x') OR ('1' = '1").empty());  // a value, never SQL

  dm->SetVersion(29);
  EXPECT_EQ(dm->Version(), 29);
  EXPECT_EQ(Stored("General", "Version").AsString(), "29");
}

TEST_P(ProjectInfo, writing_to_a_closed_module_connects_it) {
  dm->SetInt("Test", "Count", 5);
  EXPECT_TRUE(dm->Connected());
  EXPECT_EQ(dm->Version(), 1);  // the connection ran its first-connection work
  EXPECT_EQ(dm->GetInt("Test", "Count", 0), 5);
}

// Values written as one transaction are all kept when the work ends, and
// none when it fails; the failure reaches the caller and the module stays
// usable. A closed module is connected first.
TEST_P(ProjectInfo, values_written_in_one_transaction_are_kept_or_dropped_together) {
  dm->Run_In_Transaction([&] {
    dm->SetInt("Batch", "A", 1);
    dm->SetInt("Batch", "B", 2);
  });
  EXPECT_TRUE(dm->Connected());
  // Level 0 means that the outermost transaction has ended; a level left open would take in later
  // writes.
  EXPECT_EQ(dm->ADOConnection1.TransactionLevel(), 0);
  EXPECT_EQ(Count("ProjectInfo", "[Category] = 'Batch'"), 2);
  // The failing batch changes an existing row and adds a new one, so the rollback has to undo both
  // an update and an insert.
  EXPECT_THROW(dm->Run_In_Transaction([&] {
    dm->SetInt("Batch", "A", 10);
    dm->SetInt("Batch", "C", 3);
    throw EOvError("stopped halfway");
  }),
               EOvError);
  EXPECT_EQ(dm->ADOConnection1.TransactionLevel(), 0);
  EXPECT_EQ(Count("ProjectInfo", "[Category] = 'Batch'"), 2);
  // Read through the module and not by SQL, so its own view of A must also be back from 10 to 1.
  EXPECT_EQ(dm->GetInt("Batch", "A", 0), 1);
  dm->SetInt("Batch", "C", 3);
  EXPECT_EQ(dm->GetInt("Batch", "C", 0), 3);
}

TEST_P(ProjectInfo, a_store_on_a_given_connection_reads_and_writes_the_same_table) {
  TProviderSupp provider;
  provider.SetProvider(Server() ? "PostgreSQL" : "SQLite");
  db.Execute("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('General', 'Version', '28')");
  // The trailing slash is dropped from the folder, as the next check shows.
  TDBData store(db, provider, project.string() + "/");
  EXPECT_EQ(store.Folder(), project.string());
  EXPECT_EQ(store.Version(), 28);
  store.SetZUnits(Linear_Feet);
  store.SetZUnits(Linear_Inches);  // not a Z unit of a project: ignored
  // The second call replaces the first, so the coordinate type takes one row and the Z unit
  // another, two in all.
  store.SetCoordType(XY_DD);
  store.SetCoordType(XY_UTM_Meters);
  EXPECT_EQ(store.ZUnits(), Linear_Feet);
  EXPECT_EQ(store.CoordType(), XY_UTM_Meters);
  EXPECT_EQ(Count("ProjectInfo", "[Category] = 'DBUnits'"), 2);
  // Writing by item name hits the row that SetZUnits made, so the count stays at 2. The module
  // later reads this text back as Linear_Feet.
  store.SetProjInfoVal("DBUnits", "Z Units", "Linear_Feet");
  EXPECT_EQ(Count("ProjectInfo", "[Category] = 'DBUnits'"), 2);

  dm->OpenDatabase();  // the module sees what the store wrote
  EXPECT_EQ(dm->ZUnits(), Linear_Feet);
  EXPECT_EQ(dm->CoordType(), XY_UTM_Meters);
}

// The settings of a project folder name a database elsewhere: the user is
// asked once whether to browse for it; No keeps the database named.
TEST_P(ProjectInfo, a_store_on_a_folder_opens_the_database_its_settings_name) {
  const std::filesystem::path other = environment->root() / "Other";
  std::filesystem::create_directories(other / "System");
  {
    platform::TMemIniFile settings(Project_Settings_File_Name(other.string(), ""));
    settings.WriteString("GENERAL", "DATA_SOURCE", ConnectionString());
    // TMemIniFile keeps its values in memory, so they must be put on disk before the store reads
    // the file.
    settings.UpdateFile();
  }
  db.Execute("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('General', 'Version', '29')");
  // The constructor itself asks the question, so the answer has to be waiting before the store is
  // built.
  messages.answers = {TMessageAnswer::No};
  TDBData store(other.string());
  const std::size_t questions = Server() ? 0 : 1;  // a server database lies in no folder
  ASSERT_EQ(messages.seen.size(), questions);
  if (questions) {
    EXPECT_EQ(messages.seen[0].text,
              "The database for this project is not in the project directory. Do you want to browse for the "
              "database?");
  }
  EXPECT_EQ(store.ConnectionString(), ConnectionString());
  EXPECT_EQ(store.Version(), 29);
  // Written through the store and read through the fixture, which shows that both are on the same
  // database.
  store.SetProjInfoVal("General", "OrientationOffset", "90");
  EXPECT_EQ(Stored("General", "OrientationOffset").AsString(), "90");
}

TEST(project_info_store, a_folder_without_a_database_is_no_project) {
  ov_test::ScopedEnvironment environment;
  const std::filesystem::path folder = environment.root() / "Empty";
  std::filesystem::create_directories(folder / "System");
  try {
    TDBData store(folder.string());
    // Reached only if the constructor did not throw; a System folder alone does not make a
    // project.
    FAIL() << "no error";
  } catch (const EOvError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The folder: " + folder.string() + "\r\n is not a valid Orvane project folder");
  }
}

// With no DATA_SOURCE, the project's database is the embedded file named
// after the folder, inside it; no question is asked.
TEST(project_info_store, a_folder_without_settings_uses_its_own_embedded_database) {
  ov_test::ScopedEnvironment environment;
  ov_test::TRecordingMessageFace messages;
  Set_Message_Face(&messages);
  const std::filesystem::path folder = environment.root() / "Mine";
  std::filesystem::create_directories(folder / "System");
  const std::string file = (folder / "Mine.sqlite").string();
  {
    // The file is made and filled in a block of its own, so this connection is gone before the
    // store opens the same file.
    TDbConnection::Create_Database(file);
    TDbConnection db;
    db.Open(file);
    db.Execute(
        "CREATE TABLE [ProjectInfo] ([ProjectInfoId] COUNTER, [Item] TEXT(255), [Category] TEXT(255), "
        "[Value] TEXT(255), CONSTRAINT [PrimaryKey] PRIMARY KEY ([ProjectInfoId]))");
  }
  TDBData store(folder.string() + "/");
  EXPECT_EQ(store.ConnectionString(), "Provider=SQLite;Data Source=" + file);
  // A table without a version row gives -1, which tells it apart from any version stored here.
  EXPECT_EQ(store.Version(), -1);
  store.SetProjInfoVal("General", "Version", "29");
  EXPECT_EQ(store.GetProjInfoVal("General", "Version", ""), "29");
  EXPECT_TRUE(messages.seen.empty());
  // The face set above points to a local object, so it must be taken away before that object is
  // destroyed.
  Set_Message_Face(nullptr);
}

OV_DB_PROVIDERS(ProjectInfo);

}  // namespace

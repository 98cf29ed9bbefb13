/*
 * Tests the connection editor: testing a string, editing it by hand, reading and writing settings,
 * borrowing another project's connection, and exporting the structure. Message boxes are replaced
 * by an IMessageFace that records each request and answers at once, so no test waits for a user.
 * The simpler tests need just a temporary folder, while the last two open a real project through
 * the program modules. Each fixture installs its face in SetUp and removes it in TearDown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "database/global_obj.h"
#include "database/dm.h"
#include "database/project_fixture.h"
#include "database_tools/ui/edit_connection_dialog.h"
#include "core/db/db_connection.h"
#include "platform/mem_ini_file.h"
#include "support/test_environment.h"

namespace {

// Answers with the default of each request, so the code under test goes on as if the user had
// accepted the suggested button.
class TRecordingFace : public IMessageFace {
 public:
  std::vector<TMessageRequest> seen;
  TMessageAnswer Show(const TMessageRequest& request) override {
    seen.push_back(request);
    return request.default_answer;
  }
};

class EditConnectionDialog : public ::testing::Test {
 protected:
  ov_test::TempFolder folder;
  TRecordingFace face;
  void SetUp() override { Set_Message_Face(&face); }
  // The face is a member of the fixture and is registered by pointer, so it has to be unregistered
  // before the fixture is destroyed.
  void TearDown() override { Set_Message_Face(nullptr); }
};

TEST_F(EditConnectionDialog, the_fixed_folder_option_belongs_to_embedded_databases) {
  TdlgEditConnection dialog;
  struct {
    const char* text;
    bool shown;
  } cases[] = {
      {"", true},
      {"Provider=SQLite;Data Source=/tmp/a.sqlite", true},
      {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=a.mdb", true},
      {"Provider=PostgreSQL;Server=h;Port=5432;Database=d;User ID=u;Integrated Security=SSPI", false},
      {"Provider=SQLOLEDB;Data Source=h;Initial Catalog=d", false},
  };
  for (const auto& c : cases) {
    dialog.SetConnString(c.text);
    // The dialog is never shown, so isVisible() would be false for every case. isVisibleTo() tells
    // whether the box would appear if the dialog were.
    EXPECT_EQ(dialog.chkDataSourceFixed->isVisibleTo(&dialog), c.shown) << c.text;
  }
}

TEST_F(EditConnectionDialog, a_connection_is_tested_before_it_is_kept) {
  TdlgEditConnection dialog;
  const std::string existing = "Provider=SQLite;Data Source=" + (folder / "project.sqlite").string();
  // The file is created beforehand, so the first test connects to an existing database.
  TDbConnection::Create_Database(existing);
  dialog.SetConnString(existing);
  EXPECT_TRUE(dialog.TestConnection());
  // An ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(face.seen.size(), 1u);
  EXPECT_EQ(face.seen[0].text, "Test connection succeed.");

  // The folders "no/such" do not exist, and SQLite does not create folders, so the file cannot be
  // opened.
  dialog.SetConnString("Provider=SQLite;Data Source=" + (folder / "no" / "such" / "x.sqlite").string());
  EXPECT_FALSE(dialog.TestConnection());
  ASSERT_EQ(face.seen.size(), 2u);
  EXPECT_EQ(face.seen[1].kind, TMessageKind::Error);
  // Just the beginning is compared, since the text after the carriage return is the detail of the
  // failure.
  EXPECT_EQ(face.seen[1].text.rfind("Test connection failed.\r", 0), 0u) << face.seen[1].text;
}

// One button both starts the editing and saves it, and its caption changes to match. While
// editing, Cancel drops the typed text and leaves the dialog open, and OK stays disabled so that
// unsaved text cannot be accepted.
TEST_F(EditConnectionDialog, hand_editing_is_kept_or_cancelled) {
  TdlgEditConnection dialog;
  dialog.SetConnString("first");
  dialog.btnEditConnStr->click();
  EXPECT_TRUE(dialog.HandEditing());
  EXPECT_FALSE(dialog.memImportConnectionString->isReadOnly());
  EXPECT_FALSE(dialog.btnOk->isEnabled());
  EXPECT_EQ(dialog.btnEditConnStr->text(), "Save Connection String");
  dialog.memImportConnectionString->setPlainText("typed");
  dialog.btnCancel->click();  // cancels the editing only
  EXPECT_FALSE(dialog.HandEditing());
  EXPECT_EQ(dialog.ConnString(), "first");
  EXPECT_EQ(dialog.result(), 0);

  dialog.btnEditConnStr->click();
  dialog.memImportConnectionString->setPlainText("typed");
  // The second click on the same button keeps the text, so "typed" replaces "first" and the box is
  // read-only again.
  dialog.btnEditConnStr->click();
  EXPECT_EQ(dialog.ConnString(), "typed");
  EXPECT_TRUE(dialog.btnOk->isEnabled());
  EXPECT_TRUE(dialog.memImportConnectionString->isReadOnly());
}

TEST_F(EditConnectionDialog, settings_keys_are_read_and_written_without_a_password) {
  platform::TMemIniFile ini(folder / "project.ini");
  TdlgEditConnection dialog;
  // The file has no keys yet, so this shows the defaults: scripts off, fixed folder on.
  dialog.ReadFromIni(ini);
  EXPECT_FALSE(dialog.ExecuteScripts());  // a missing key reads false here
  EXPECT_TRUE(dialog.DataSourceFixed());
  dialog.SetConnString("Provider=PostgreSQL;Server=h;Database=d;User ID=u;Password=secret");
  dialog.SetLoginPrompt(true);
  dialog.SetExecuteScripts(true);
  dialog.WriteToIni();  // no file given and none set: nothing happens
  EXPECT_EQ(ini.ReadString("GENERAL", "DATA_SOURCE", "none"), "none");
  dialog.IniFile = &ini;
  dialog.WriteToIni();
  // A second object reads the file from disk, which proves that the values were really saved and
  // not just held in the first object's memory.
  platform::TMemIniFile saved(folder / "project.ini");
  const std::string source = saved.ReadString("GENERAL", "DATA_SOURCE", "");
  EXPECT_EQ(source.find("secret"), std::string::npos);
  EXPECT_NE(source.find("Server=h"), std::string::npos);
  EXPECT_TRUE(saved.ReadBool("GENERAL", "LOGIN_PROMPT", false));
  EXPECT_TRUE(saved.ReadBool("GENERAL", "EXECUTE_SCRIPTS", false));
  // Still true from the earlier read, although a PostgreSQL string hides the box for it.
  EXPECT_TRUE(saved.ReadBool("GENERAL", "DATA_SOURCE_FIXED", false));
}

TEST_F(EditConnectionDialog, another_projects_connection_is_loaded_only_when_it_has_one) {
  const std::filesystem::path other = folder / "Other";
  std::filesystem::create_directories(other / "System");
  const std::string settings = Project_Settings_File_Name(other.string(), "_");
  // The value "Undefined" counts as no connection. The temporary stream closes at the end of the
  // statement, so the file is complete before the dialog reads it.
  std::ofstream(settings) << "[GENERAL]\nDATA_SOURCE=Undefined\n";
  TdlgEditConnection dialog;
  dialog.WorkingFolder = "/projects/Wells";
  dialog.SetConnString("Provider=SQLite;Data Source=/projects/Wells/Wells.sqlite");
  EXPECT_FALSE(dialog.OpenProjectConnection(other.string() + "/"));
  ASSERT_EQ(face.seen.size(), 1u);
  EXPECT_EQ(face.seen[0].text, "No Database Connection String is available.");
  // A refused project leaves the working folder as it was.
  EXPECT_EQ(dialog.WorkingFolder, "/projects/Wells");

  // Opening the stream again truncates the file, so the new settings replace the old ones
  // completely.
  std::ofstream(settings) << "[GENERAL]\nDATA_SOURCE=Provider=PostgreSQL;Server=h;Database=other\nLOGIN_PROMPT=1\n";
  // Through the File menu, with the folder dialog answering.
  static std::string picked;
  picked = other.string() + "/";
  // The lambda can use picked without a capture because it is static. It returns true to say that
  // a folder was chosen.
  Set_Browse_For_Folder([](const std::string&, bool, std::string& chosen) {
    chosen = picked;
    return true;
  });
  dialog.mmiOpen->trigger();
  Set_Browse_For_Folder(nullptr);
  // The folder was picked with a trailing slash, and it is kept without one.
  EXPECT_EQ(dialog.WorkingFolder, other.string());
  EXPECT_EQ(dialog.ConnString(), "Provider=PostgreSQL;Server=h;Database=other");
  EXPECT_TRUE(dialog.LoginPrompt());
  EXPECT_FALSE(dialog.chkDataSourceFixed->isVisibleTo(&dialog));
}

class EditProjectConnection : public ::testing::Test {
 protected:
  ov_test::TProgramModules program;
  TRecordingFace face;
  void SetUp() override {
    // Batch mode is on just while the project opens. The recording face is installed afterwards,
    // so its list starts empty for the test.
    DNA->Set_Batch_Mode(true);
    ASSERT_TRUE(GlobalObj->Set_project_folder((program.root() / "Wells").string())) << program.all_messages();
    DNA->Set_Batch_Mode(false);
    Set_Message_Face(&face);
  }
  void TearDown() override { Set_Message_Face(nullptr); }
};

TEST_F(EditProjectConnection, the_structure_is_exported_as_xml_and_schema) {
  TdlgEditConnection dialog;
  dialog.SetConnString(dm->ConnectionString());
  const std::filesystem::path result = program.root() / "result";
  // The path has no extension; the export adds .xml and .xsd itself.
  ASSERT_TRUE(dialog.ExportStructure(result.string()));
  EXPECT_TRUE(std::filesystem::exists(program.root() / "result.xml"));
  EXPECT_TRUE(std::filesystem::exists(program.root() / "result.xsd"));
  EXPECT_TRUE(face.seen.empty());
  // Kept to show further down that a declined export did not touch the schema.
  const auto written = std::filesystem::last_write_time(program.root() / "result.xsd");

  // Declining to delete the schema exports nothing, though the XML file
  // was deleted already.
  struct TDecline : IMessageFace {
    std::vector<std::string> asked;
    TMessageAnswer Show(const TMessageRequest& request) override {
      asked.push_back(request.text);
      // The first question, about the XML file, gets Ok and any later one Cancel.
      return asked.size() == 1 ? TMessageAnswer::Ok : TMessageAnswer::Cancel;
    }
  } decline;
  Set_Message_Face(&decline);
  // The .txt extension is replaced, so this path leads to the same two files as before and both
  // questions are asked.
  EXPECT_FALSE(dialog.ExportStructure((program.root() / "result.txt").string()));
  ASSERT_EQ(decline.asked.size(), 2u);
  EXPECT_EQ(decline.asked[0], "The XML file '" + (program.root() / "result.xml").string() + "' exists, delete it?");
  EXPECT_EQ(decline.asked[1], "The XSD file '" + (program.root() / "result.xsd").string() + "' exists, delete it?");
  EXPECT_FALSE(std::filesystem::exists(program.root() / "result.xml"));
  EXPECT_EQ(std::filesystem::last_write_time(program.root() / "result.xsd"), written);
}

// The edited string belongs to the other project, so OK must write it to that project's settings
// and leave the connection of the open project alone.
TEST_F(EditProjectConnection, a_loaded_connection_goes_back_to_its_own_project_only) {
  const std::filesystem::path other = program.root() / "Other";
  std::filesystem::create_directories(other / "System");
  const std::string settings = Project_Settings_File_Name(other.string(), "_");
  std::ofstream(settings) << "[GENERAL]\nDATA_SOURCE=Provider=SQLite;Data Source=/elsewhere/Other.sqlite\n";
  const std::string own = dm->ConnectionString();
  struct TYes : IMessageFace {
    std::vector<std::string> asked;
    TMessageAnswer Show(const TMessageRequest& request) override {
      asked.push_back(request.text);
      return TMessageAnswer::Yes;
    }
  } yes;
  Set_Message_Face(&yes);
  // Queued before the call below, which blocks in the dialog's event loop; the timer fires inside
  // that loop, when the dialog is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TdlgEditConnection*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->OpenProjectConnection(other.string()));
    dialog->chkLogin->setChecked(true);
    dialog->btnOk->click();
  });
  Edit_Database_Connection(Current_Project_Folder(), *Project_INI);
  EXPECT_EQ(dm->ConnectionString(), own);
  EXPECT_TRUE(dm->Connected());
  // Comparing the whole list also proves that no other question was asked.
  EXPECT_EQ(yes.asked, (std::vector<std::string>{"Do you want to write the Database Connection String back to the project?"}));
  platform::TMemIniFile written(settings);
  // The other project's file had no LOGIN_PROMPT key, so a true value here can only come from the
  // box ticked in the dialog.
  EXPECT_TRUE(written.ReadBool("GENERAL", "LOGIN_PROMPT", false));
  EXPECT_EQ(written.ReadString("GENERAL", "DATA_SOURCE", ""), "Provider=SQLite;Data Source=/elsewhere/Other.sqlite");
}

}  // namespace

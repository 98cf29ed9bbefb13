/*
 * Checks exporting, importing and resetting menu settings against real INI files in the test's own
 * folders. A test writes values into the global or project file, picks scope and file names
 * through MENU_EXPORT, MENU_IMPORT or MENU_RESET variables, makes the call, and then reads both
 * the open settings and the files on disk. Questions, shown files, the global reset and the
 * database connection are reached through process-wide hooks. The test class therefore installs or
 * clears them around each test, and the recorders at namespace scope start empty.
 */
#include <gtest/gtest.h>

#include "core/menu_settings.h"
#include "core/message_boxes.h"
#include "core/script_data_services.h"
#include "core/text_file_reader.h"
#include "settings_fixture.h"

using ov_test::SettingsTest;
using Lines = std::vector<std::string>;

namespace {

// Records each request and returns whatever answer holds at that moment, so one test can refuse
// first and agree later. The initial answer is Yes: a test that expects a refusal has to set No or
// depend on another rule.
class TAnsweringFace : public IMessageFace {
 public:
  TMessageAnswer answer = TMessageAnswer::Yes;
  std::vector<TMessageRequest> requests;
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    return answer;
  }
};

// Only the connection carries data; its source text differs from the one stored by the reset test,
// so the two origins can be told apart.
class TConnectionServices : public IScriptDataServices {
 public:
  std::vector<std::pair<int, std::string>> Track_Names(int) override { return {}; }
  bool Misc_Table_Exists(const std::string&, TScriptTableKind) override { return false; }
  void Store_Table_From_File(TScriptTableKind, const std::string&) override {}
  void Store_Table_From_Project(TScriptTableKind, const std::string&) override {}
  TProjectConnectionSettings Project_Connection() override { return {"Provider=SQLite;Data Source=/p/x", true, true}; }
};

// The recorder is a free function with no test object to write to, so its list outlives a single
// test and must be cleared in SetUp.
std::vector<std::string> shown_files;
void record_shown_file(const std::string& file_name) { shown_files.push_back(file_name); }

// The question as the window asks it: the message box of its request.
TMessageAnswer window_question(const TMessageRequest& question) { return Show_Message_Request(question); }

int global_resets = 0;
void count_global_reset(TDNA&) { ++global_resets; }

class MenuSettingsTest : public SettingsTest {
 protected:
  TAnsweringFace messages;
  void SetUp() override {
    SettingsTest::SetUp();
    Set_Message_Face(&messages);
    Set_Show_Text_File(&record_shown_file);
    shown_files.clear();
    global_resets = 0;
  }
  // The message face points into this test object, which is destroyed after TearDown, so the
  // pointer must be withdrawn here. The last two hooks are set by single tests only; clearing them
  // for every test keeps one test's reset function or services from reaching the next.
  void TearDown() override {
    Set_Message_Face(nullptr);
    Set_Show_Text_File(nullptr);
    Set_Global_INI_Reset(nullptr);
    Set_Script_Data_Services(nullptr);
    SettingsTest::TearDown();
  }
};

}  // namespace

TEST_F(MenuSettingsTest, export_flushes_both_files_and_copies_them) {
  global().WriteString("SYS", "DECIMALS", "4");
  project_file().WriteString("GRIDDING", "METHOD", "2");
  const auto out = environment.root() / "global copy.ini";
  SetVarBool("MENU_EXPORT", "GLOBAL", true);
  SetVarString("MENU_EXPORT", "FILE_NAME", out.string());
  SetVarBool("MENU_EXPORT", "PROJECT", true);
  SetVarString("MENU_EXPORT", "PROJ_FILE_NAME", "project copy.ini");  // a bare name lies in the project folder

  EXPECT_FALSE(Export_Menu_Settings());
  EXPECT_EQ(platform::TMemIniFile(out).ReadString("SYS", "DECIMALS", ""), "4");
  // Comparing with the source on disk, not only looking for the value in the copy, shows that the
  // source itself was written out too.
  EXPECT_EQ(ov_test::read_file(out), ov_test::read_file(DNA->Global_INI_Path));
  const auto project_copy = project / "project copy.ini";
  EXPECT_EQ(platform::TMemIniFile(project_copy).ReadString("GRIDDING", "METHOD", ""), "2");
  EXPECT_EQ(ov_test::read_file(project_copy), ov_test::read_file(project / "System" / "Menus.Ini"));
}

TEST_F(MenuSettingsTest, import_takes_known_names_and_reports_the_others) {
  global().WriteString("SYS", "DECIMALS", "3");
  global().WriteString("COLORSYSTEM", "1", "Vantorel Default Colors");
  const auto file = environment.root() / "older.ini";
  // The byte order mark precedes the first section header and the lines end in CR LF. If the mark
  // stayed attached to [SYS], that section would not be recognized and DECIMALS would not change
  // from 3 to 6.
  ov_test::write_file(
      file, "\xEF\xBB\xBF[SYS]\r\nDECIMALS=6\r\nOLD_NAME=1\r\n\r\n[COLORSYSTEM]\r\n1=Mine\r\n[GONE]\r\nX=2\r\n");
  SetVarBool("MENU_IMPORT", "GLOBAL", true);
  SetVarString("MENU_IMPORT", "FILE_NAME", file.string());
  SetVarBool("MENU_IMPORT", "PROJECT", false);

  EXPECT_FALSE(Import_Menu_Settings());
  EXPECT_EQ(global().ReadString("SYS", "DECIMALS", ""), "6");
  EXPECT_EQ(global().ReadString("COLORSYSTEM", "1", ""), "Mine");
  EXPECT_FALSE(global().ValueExists("SYS", "OLD_NAME"));
  // With PROJECT off, a section imported into the global file must not appear in the project file.
  EXPECT_FALSE(project_file().SectionExists("COLORSYSTEM"));
  EXPECT_EQ(platform::TMemIniFile(DNA->Global_INI_Path).ReadString("SYS", "DECIMALS", ""), "6");  // flushed

  const std::string report = DNA->Orvane_Config_Folder + "/Menu_Import_Errors.txt";
  EXPECT_EQ(shown_files, Lines{report});
  // The report is a fixed heading, an empty line, and then one SECTION,NAME pair for each refused
  // value in the order of the imported file. The value itself is not listed.
  EXPECT_EQ(Read_Text_File_Lines(report),
            (Lines{"The following variables were not imported because they were",
                   "generated from an earlier version of the program. ",
                   "Do not be alarmed: the program will simply use the ",
                   "default values if the settings have been renamed.", "", "SYS,OLD_NAME", "GONE,X"}));

  // A file that cannot be found raises an exception instead of giving a result or a report.
  SetVarString("MENU_IMPORT", "FILE_NAME", (environment.root() / "absent.ini").string());
  EXPECT_THROW(Import_Menu_Settings(), EOsError);
}

TEST_F(MenuSettingsTest, resetting_project_settings_keeps_the_database_connection) {
  project_file().WriteString("GENERAL", "DATA_SOURCE", "Provider=SQLite;Data Source=/p/Site.sqlite");
  project_file().WriteString("GENERAL", "LOGIN_PROMPT", "1");
  project_file().WriteString("GRIDDING", "METHOD", "1");
  project_file().WriteString("STALE", "VALUE", "x");
  SetVarBool("MENU_RESET", "PROJECT", true);
  SetVarBool("MENU_RESET", "GLOBAL", false);

  messages.answer = TMessageAnswer::No;
  EXPECT_FALSE(Reset_Menu_Settings(&window_question));
  // Answering No leaves the written 1 in place, although the question was shown once.
  EXPECT_EQ(project_file().ReadString("GRIDDING", "METHOD", ""), "1");
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].title, "Project Restoration Confirmation");
  EXPECT_EQ(messages.requests[0].text,
            "Are you sure that you want to reset all of the Project  program settings to their original default "
            "values?\nNote:\n   - All data that has not been stored will be lost.");
  EXPECT_EQ(messages.requests[0].kind, TMessageKind::Error);

  messages.answer = TMessageAnswer::Yes;
  EXPECT_FALSE(Reset_Menu_Settings(&window_question));  // the program goes on
  // Opened after the reset, this reads what reached the disk. METHOD went from 1 to its default 5
  // and the unknown section STALE is gone, so defaults replace the file's content; only the
  // connection values are carried across.
  const platform::TMemIniFile on_disk(project / "System" / "Menus.Ini");
  EXPECT_EQ(on_disk.ReadString("GRIDDING", "METHOD", ""), "5");
  EXPECT_FALSE(on_disk.SectionExists("STALE"));
  EXPECT_EQ(on_disk.ReadString("GENERAL", "DATA_SOURCE", ""), "Provider=SQLite;Data Source=/p/Site.sqlite");
  EXPECT_EQ(on_disk.ReadString("GENERAL", "LOGIN_PROMPT", ""), "1");
  EXPECT_EQ(on_disk.ReadString("GENERAL", "EXECUTE_SCRIPTS", ""), "0");

  // With the database module registered, the open connection is written back.
  TConnectionServices services;
  Set_Script_Data_Services(&services);
  SetVarBool("MENU_RESET", "PROJECT", true);
  EXPECT_FALSE(Reset_Menu_Settings(&window_question));
  // The source reported by the services wins over the stored Site.sqlite text, and EXECUTE_SCRIPTS
  // is now 1 where the reset without services left 0.
  EXPECT_EQ(project_file().ReadString("GENERAL", "DATA_SOURCE", ""), "Provider=SQLite;Data Source=/p/x");
  EXPECT_EQ(project_file().ReadString("GENERAL", "EXECUTE_SCRIPTS", ""), "1");
}

// Without a question handed in nobody can answer: the question is still
// shown (a script's console line) but its default No stands.
TEST_F(MenuSettingsTest, without_a_question_nothing_is_reset) {
  project_file().WriteString("GRIDDING", "METHOD", "1");
  SetVarBool("MENU_RESET", "PROJECT", true);
  SetVarBool("MENU_RESET", "GLOBAL", true);
  Set_Global_INI_Reset(&count_global_reset);
  // The face would agree, so the unchanged METHOD and the zero count show that its answer is
  // ignored when no question function is given.
  messages.answer = TMessageAnswer::Yes;
  EXPECT_FALSE(Reset_Menu_Settings({}));
  EXPECT_EQ(project_file().ReadString("GRIDDING", "METHOD", ""), "1");
  EXPECT_EQ(global_resets, 0);
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].title, "Settings Restoration Confirmation");
  EXPECT_EQ(messages.requests[0].default_answer, TMessageAnswer::No);
}

TEST_F(MenuSettingsTest, resetting_global_settings_ends_the_program_only_when_the_reset_ran) {
  SetVarBool("MENU_RESET", "GLOBAL", false);
  SetVarBool("MENU_RESET", "PROJECT", false);
  // With neither scope chosen there is nothing to confirm, so no question may appear.
  EXPECT_FALSE(Reset_Menu_Settings(&window_question));
  EXPECT_TRUE(messages.requests.empty());

  SetVarBool("MENU_RESET", "GLOBAL", true);
  // No global reset function is installed yet. The user is still asked and agrees, but the call
  // reports that it cannot restore and returns false, so the program does not end without a reset
  // having run.
  EXPECT_FALSE(Reset_Menu_Settings(&window_question));
  EXPECT_EQ(box_messages(), Lines{"Restoring the global default settings is not available yet."});
  EXPECT_EQ(messages.requests.back().title, "Global Restoration Confirmation");
  EXPECT_NE(messages.requests.back().text.find("all of the Global  program settings"), std::string::npos);
  EXPECT_NE(messages.requests.back().text.find(
                "\n   - The program will terminate after restoring the default values.\n   - You will need to "
                "restart the program."),
            std::string::npos);

  Set_Global_INI_Reset(&count_global_reset);
  SetVarBool("MENU_RESET", "PROJECT", true);
  // Both scopes share one question and the reset function runs once; true tells the caller to end
  // the program.
  EXPECT_TRUE(Reset_Menu_Settings(&window_question));
  EXPECT_EQ(global_resets, 1);
  EXPECT_EQ(messages.requests.back().title, "Settings Restoration Confirmation");
  // With both scopes the text names neither Global nor Project, which leaves two spaces before
  // "program"; they belong to the expected text.
  EXPECT_NE(messages.requests.back().text.find("all of the  program settings"), std::string::npos);
}

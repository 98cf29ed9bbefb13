/*
 * Starts the program environment in a temporary home and checks what the start-up checks leave
 * behind: folders, run log, global settings and system database. The fixture's start() tears down
 * the previous run and builds DNA again, so calling it twice in one test shows what survives on
 * disk. The globals DNA and dmSys and the installed faces are shared by the whole process, which
 * is why TearDown has to release them. The last test stands apart and checks a pure text
 * conversion.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/menu_variables.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/run_log.h"
#include "core/start_up_checks.h"
#include "core/variable_table.h"
#include "core/zardoz.h"
#include "graphics_fixture.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/ui/table_file_prompt.h"
#include "platform/mem_ini_file.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

// A fresh home with an installation under <root>/install and the shipped
// tables; each start makes DNA anew, as the program does, and runs the
// start-up checks.
class StartUpTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  ov_test::TRecordingZardozFace face;
  ov_test::TDefaultAnsweringFace messages;
  fs::path program = environment.root() / "install" / "bin" / "orvane16";

  void SetUp() override {
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    environment.set("OV_TABLES", ov_test::tables_folder().string());
    fs::create_directories(program.parent_path());
    ov_test::write_file(program, "");
    Set_Zardoz_Face(&face);
    Set_Message_Face(&messages);
    Install_System_Database_Steps();
  }
  // Undoes SetUp and start() step by step. The faces are members of this fixture, so the global
  // pointers to them must be cleared before the fixture dies, and that comes after the calls that
  // might still report through them.
  void TearDown() override {
    Free_System_Data_Module();
    Set_Variable_Table(nullptr);
    DNA.reset();
    Zardoz_Destroy();
    Set_Message_Face(nullptr);
    Set_Zardoz_Face(nullptr);
    Set_System_Database_Steps({});
  }
  void start() {
    // Runs before there is any module on the first start, and again after a test has already freed
    // it, so it must tolerate having nothing to free.
    Free_System_Data_Module();
    Zardoz_Destroy();
    // The new TDNA is constructed before the assignment destroys the old one, so on a second start
    // both exist for a moment.
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, program);
    Register_Menu_Variable_Table();
    Run_Start_Up_Checks();
  }
  // A missing key reads as "<absent>", which cannot be mistaken for a stored setting.
  std::string sys(const std::string& name) const { return DNA->Global_INI->ReadString("SYS", name, "<absent>"); }
};

}  // namespace

TEST_F(StartUpTest, first_start_creates_the_settings_log_and_system_database_and_a_second_start_reuses_them) {
  start();
  const std::string config = DNA->Orvane_Config_Folder;
  const fs::path database = fs::path(DNA->Orvane_SystemDb_Folder) / "ov_system.sqlite";
  const fs::path log = fs::path(config) / "Orvane_Log.txt";
  const fs::path pattern_file = fs::path(DNA->Vantorel_PrgData_Folder) / "Toolvane.OvPat";

  EXPECT_TRUE(fs::is_directory(config));
  EXPECT_EQ(Zardoz_Get_Log_File_Path(), log.string());
  Zardoz_Show_Line("checks done");
  const auto lines = Split_Message_Lines(ov_test::read_file(log));
  // Five heading lines, the last of them the dashes, and then the line just written.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[0].find(": log created for: "), std::string::npos);
  EXPECT_EQ(lines[4], std::string(58, '-'));
  // The message begins at column 24, after the prefix of the log line. A line shorter than that
  // would make substr throw.
  EXPECT_EQ(lines[5].substr(24), "checks done");

  // The Global INI holds every SYS default of the menu table, the table
  // files of the installation and the colour-system names, and is on disk.
  platform::TMemIniFile saved(DNA->Global_INI_Path);
  EXPECT_EQ(saved.ReadString("SYS", "DECIMALS", ""), "7");
  EXPECT_TRUE(saved.ValueExists("SYS", "USE_IMPORTED_LANDGRID"));
  EXPECT_EQ(saved.ReadString("SYS", "PROJECT_FOLDER", "<absent>"), "");
  EXPECT_EQ(saved.ReadString("SYS", "PATTERN_TABLE", ""), pattern_file.string());
  EXPECT_EQ(saved.ReadString("SYS", "SYMBOL_TABLE", ""),
            (fs::path(DNA->Vantorel_PrgData_Folder) / "ov_sym.sym").string());
  EXPECT_EQ(saved.ReadSectionValues("COLORSYSTEM"),
            std::vector<std::string>({"1=Vantorel Default Colors", "2=Munsell Colors"}));
  EXPECT_TRUE(fs::is_regular_file(pattern_file));
  EXPECT_GE(std::stoi(sys("NUMBER_PROCESSORS")), 1);
  EXPECT_EQ(DNA->NumberOfProcessors, std::stoi(sys("NUMBER_PROCESSORS")));

  // The system database was built from the shipped tables and serves the
  // colour texts of the program.
  ASSERT_TRUE(fs::is_regular_file(database));
  TColor color = 0;
  EXPECT_TRUE(dmSys->String2Color("Navy", color, 0));
  // A TColor holds blue in its high byte, so navy (red 0, green 0, blue 128) is 0x800000.
  EXPECT_EQ(color, 0x800000);
  for (const std::string& folder :
       {DNA->Temp_Folder, DNA->Raster_Symbols_Folder, DNA->OvLandgrid, DNA->User_Root_Folder})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_EQ(DNA->Last_Installation_Date(), DNA->Orvane_Exe_Date);
  EXPECT_TRUE(face.boxes.empty());
  EXPECT_TRUE(messages.requests.empty());

  // A second start keeps what the user changed and the database it built.
  DNA->Global_INI->WriteString("SYS", "DECIMALS", "3");
  DNA->Global_INI->WriteString("SYS", "NUMBER_PROCESSORS", "64");
  DNA->Global_INI->WriteString("COLORSYSTEM", "2", "Munsell");
  // The three changes are in memory until this call writes them. start() replaces DNA, and the new
  // one can learn of them from the file alone.
  DNA->Global_INI->UpdateFile();
  // An unchanged write time after the second start shows that the database was neither rebuilt nor
  // written to.
  const auto built = fs::last_write_time(database);
  start();
  EXPECT_EQ(sys("DECIMALS"), "3");
  EXPECT_EQ(DNA->NumberOfProcessors, 64);
  EXPECT_EQ(DNA->Global_INI->ReadString("COLORSYSTEM", "2", ""), "Munsell");
  EXPECT_EQ(fs::last_write_time(database), built);
  EXPECT_TRUE(DNA->System_Files_Are_Current);
  // The run log starts anew with each start.
  EXPECT_EQ(Split_Message_Lines(ov_test::read_file(log)).size(), 5u);
}

TEST_F(StartUpTest, a_reset_of_the_global_settings_runs_through_the_program_environment) {
  start();
  // Has to exist before the reset, which is expected to enter this folder as PROJECT_FOLDER.
  fs::create_directories(fs::path(DNA->User_Root_Folder) / "Samples");
  DNA->Global_INI->WriteString("SYS", "DECIMALS", "2");
  DNA->Global_INI->WriteString("SYS", "OLD_SETTING", "x");
  ASSERT_TRUE(DNA->Reset_Global_INI());
  platform::TMemIniFile saved(DNA->Global_INI_Path);
  EXPECT_EQ(saved.ReadString("SYS", "DECIMALS", ""), "7");
  EXPECT_FALSE(saved.ValueExists("SYS", "OLD_SETTING"));
  EXPECT_EQ(saved.ReadString("SYS", "PROJECT_FOLDER", ""), DNA->User_Root_Folder + "/Samples");
}

TEST_F(StartUpTest, a_missing_system_database_is_built_again_at_the_next_start) {
  start();
  const fs::path database = fs::path(DNA->Orvane_SystemDb_Folder) / "ov_system.sqlite";
  // Lets go of the database before its file is deleted.
  Free_System_Data_Module();
  fs::remove(database);
  start();
  EXPECT_TRUE(fs::is_regular_file(database));
  std::string status;
  // A lookup with a known answer shows that the new database was filled from the tables and is
  // more than an existing file.
  EXPECT_EQ(dmSys->WellStatusToSymbol("Gas", status, true).Number, 21);
}

TEST_F(StartUpTest, registering_only_creates_the_run_log) {
  // Built by hand because start() passes no arguments. With this switch the checks must leave
  // Global_INI and dmSys unset, although the path of the INI file is already known.
  DNA = std::make_unique<TDNA>(std::vector<std::string>{"-Regserver"}, program);
  Register_Menu_Variable_Table();
  Run_Start_Up_Checks();
  EXPECT_TRUE(fs::is_regular_file(fs::path(DNA->Orvane_Config_Folder) / "Orvane_Log.txt"));
  EXPECT_FALSE(DNA->Global_INI);
  EXPECT_FALSE(dmSys);
  EXPECT_FALSE(fs::exists(DNA->Global_INI_Path));
}

TEST(table_file_prompt, filters_become_the_dialog_name_filters) {
  // The text and mask of each pair are joined by "|". A text that already ends in its mask is kept
  // as it is, and ";;" separates the filters for Qt.
  EXPECT_EQ(Qt_Name_Filters("Pattern File (*.OvPat)|*.OvPat|All Files (*.*)|*.*"),
            "Pattern File (*.OvPat);;All Files (*.*)");
  // This text has no mask of its own, so the mask is added in brackets, with blanks in place of
  // the semicolons.
  EXPECT_EQ(Qt_Name_Filters("Pictures|*.jpg;*.bmp"), "Pictures (*.jpg *.bmp)");
}

/*
 * Gives settings and menu tests a small program of their own: a menu table written to disk, a
 * Global INI, a project INI and a source for the project folder. SetUp builds them in the order in
 * which they depend on each other and ends by registering the table, after which variables and
 * menus can be read. These are globals shared with the code under test, so TearDown takes them out
 * again before the next test.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "commands/menu_variables.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/variable_table.h"
#include "core/zardoz_fixture.h"
#include "platform/mem_ini_file.h"

namespace ov_test {

// A small menu and variable table: one variable of most kinds.
inline const char* const Test_Menu_Table = R"(: test table
[TEST_MENU] Test Menu, test.htm
UINT, 0, No, Decimals, SYS, DECIMALS, 3
DATE, 0, No, Start, SYS, START_DATE, 3/5/2016
INTEGER, 0, No, Grid_Method, GRIDDING, METHOD, kriging_method, 0, 0
REAL, 0, No, Spacing, GRIDDING, SPACING, 1.5, 0, 0
UINT, 0, No, Mixed_Case, Gridding, Smoothing, 5
BOOL, 0, Yes, Plot_Contours, GRIDMAP, PLOT_CONTOURS, T
BCHOICE, 0, No, Logarithmic, GRIDMAP, LOG_SCALE, T, F
BCHOICE, 0, No, Linear, GRIDMAP, LOG_SCALE, F, F
CHOICE, 0, No, Left, GRIDMAP, SIDE, 1, 2
CHOICE, 0, No, Right, GRIDMAP, SIDE, 2, 2
COLOR, 0, No, Line_Color, GRIDMAP, LINE_COLOR, 255
STRING, 0, No, Title, GRIDMAP, TITLE, Contour Map
LTYPE, 0, No, Line, GRIDMAP, LINE_TYPE, ,
INPUT, 0, No, Grid_File, GRIDMAP, GRID, GRID, Wells.OvGrd
IDATA_TRACK, 0, No, Track, GRIDMAP, TRACK, 4
TABLE, 0, No, XY_Points, PROFILE, XY_TABLE, , XY
INCOL, X_Column, GRIDMAP, X_COLUMN, 2
END
[SECOND] Second, second.htm
UINT, 0, No, Grid_Method, GRIDDING, METHOD, 9
END
)";

// Kept outside the fixture because the folder source is set as a plain function pointer, which
// cannot carry a fixture object. As an inline variable it is one object however many test sources
// include this header.
inline std::string fixture_project_folder;
inline std::string read_fixture_project_folder() { return fixture_project_folder; }

// A program environment in a private home with its Global INI open, a project
// "Site" with its settings file open, the progress procedures recording, and
// the menu table of the test (written to the tables folder) registered.
class SettingsTest : public ZardozTest {
 protected:
  // Both paths come from the environment of the base class, which is constructed before these
  // members.
  std::filesystem::path tables = environment.root() / "tables";
  std::filesystem::path project = environment.root() / "Site";

  void SetUp() override {
    ZardozTest::SetUp();
    std::filesystem::create_directories(tables);
    std::filesystem::create_directories(project / "System");
    write_table(Test_Menu_Table);
    environment.set("OV_TABLES", tables.string());
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    const auto program = environment.root() / "install" / "bin" / "orvane16";
    // The program path lies in the private root. The configuration folder is known only from this
    // object, so it is created after it.
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, program);
    std::filesystem::create_directories(DNA->Orvane_Config_Folder);
    DNA->Global_INI = std::make_unique<platform::TMemIniFile>(DNA->Global_INI_Path);
    Project_INI = std::make_unique<platform::TMemIniFile>(Project_Settings_File_Name(project.string(), ""));
    // Filled in before the reader is handed over, so that the reader cannot return the folder of
    // an earlier test.
    fixture_project_folder = project.string();
    Set_Project_Folder_Source(&read_fixture_project_folder);
    // Comes last, when the table file, OV_TABLES and both INI files are in place.
    Register_Menu_Variable_Table();
  }
  // Undoes SetUp from the end: the variable table and the folder source go first, then the
  // settings files, and the base class last.
  void TearDown() override {
    Set_Variable_Table(nullptr);
    Set_Project_Folder_Source(nullptr);
    Project_INI.reset();
    DNA.reset();
    ZardozTest::TearDown();
  }
  // Replaces the whole file. A test that wants more menus has to write the old text together with
  // the new.
  void write_table(const std::string& text) { write_file(tables / "menus.txt", text); }
  // This reference and the next are good only between SetUp and TearDown, while the globals own
  // their files.
  platform::TMemIniFile& global() { return *DNA->Global_INI; }
  platform::TMemIniFile& project_file() { return *Project_INI; }
  // The first line of every box shown so far.
  std::vector<std::string> box_messages() const {
    std::vector<std::string> texts;
    // A box without lines adds an empty text, so positions here match those in face.boxes.
    for (const auto& box : face.boxes) texts.push_back(box.lines.empty() ? std::string() : box.lines.front());
    return texts;
  }
};

}  // namespace ov_test

// The datasheet tools that build 3D scenes and models run from the
// Utilities menus as a user runs them: the options form, Execute, and the
// scene in the form's 3D tab or the model in its file.

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <string>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "datasheet/super_grid.h"
#include "datasheet/ui/super_grid_frame.h"
#include "modeling/block/solid.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

namespace fs = std::filesystem;

TEST_F(ProgramTest, datasheet_scene_tools_run_from_the_utilities_menus) {
  TOV& window = open_window();
  Use_Local_Metres();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(12, 10);
  sheet.Define_Column(2, "Name");
  sheet.Define_Column(3, "Color", ctColor, Units_Undefined);
  for (int c = 4; c <= 9; ++c) sheet.Define_Column(c, c % 3 == 0 ? "Z" : "XY", c % 3 == 0 ? ctZValue : ctXY,
                                                   c % 3 == 0 ? Linear_Meters : XY_LCS_Meters);
  sheet.Define_Column(10, "Radius", ctZValue, Linear_Meters);
  const char* row[] = {"Pipe", "255", "10", "10", "0", "20", "20", "5", "1"};
  for (int c = 0; c < 9; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(1), row[c]);

  const char* keys[] = {"ID_COLUMN", "COLOR_COLUMN", "X1_COLUMN", "Y1_COLUMN", "Z1_COLUMN",
                        "X2_COLUMN", "Y2_COLUMN", "Z2_COLUMN", "RADIUS_COLUMN"};
  for (int k = 0; k < 9; ++k) SetVarInt("TUBES", keys[k], k + 2);
  TSuperMenuForm* tubes = run_from_menu(tubes_command);
  ASSERT_NE(tubes, nullptr);
  EXPECT_TRUE(tubes->Tab_Shown(tubes->Scenaro3DSheet1));
  tubes->close();

  // A polygon file in the project folder painted into a model, which is
  // written to its file and not shown.
  const fs::path folder = Current_Project_Folder();
  {
    TSuperGrid outline(Generic_Personality);
    outline.Clear(6, 8);
    outline.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    outline.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    const double corners[4][2] = {{-1E6, -1E6}, {1E6, -1E6}, {1E6, 1E6}, {-1E6, 1E6}};
    for (int k = 0; k < 4; ++k) {
      outline.Add(2, outline.Grid_Row_Of(k + 1), corners[k][0], 1);
      outline.Add(3, outline.Grid_Row_Of(k + 1), corners[k][1], 1);
    }
    outline.XML_Save((folder / "Everywhere.ovDat").string(), false);
  }
  sheet.Clear(6, 6);
  sheet.Define_Column(2, "File");
  sheet.Define_Column(3, "Elevation", ctZValue, Linear_Meters);
  sheet.Define_Column(4, "Lithology");
  sheet.Set_Cells(2, sheet.Grid_Row_Of(1), "Everywhere.ovDat");
  sheet.Set_Cells(3, sheet.Grid_Row_Of(1), "-1E9");
  sheet.Set_Cells(4, sheet.Grid_Row_Of(1), "7");
  SetVarInt("POLYBLOCK", "FILE_COLUMN", 2);
  SetVarInt("POLYBLOCK", "ELEVATION_COLUMN", 3);
  SetVarInt("POLYBLOCK", "LITHOTYPE_COLUMN", 4);
  SetVarString("POLYBLOCK", "SOLID_NAME", "Painted.OvMod");
  SetVarFloat("POLYBLOCK", "CUTOFF_DISTANCE", 0);
  SetVarBool("PROJECT", "CONFIRM_DIMENSIONS", false);
  TSuperMenuForm* polyblock = run_from_menu(polyblock_command);
  ASSERT_NE(polyblock, nullptr);
  TSolid model;
  std::string name = (folder / "Painted.OvMod").string();
  ASSERT_TRUE(model.Load_Model(name, true));
  // The lowest level is painted whole, the others are left empty.
  EXPECT_EQ(model.model[0][0][0], 7.0f);
  EXPECT_EQ(model.model[model.X_Nodes - 1][model.Y_Nodes - 1][0], 7.0f);
  ASSERT_GT(model.Z_Nodes, 1);
  EXPECT_LE(model.model[0][0][1], -9.99999E26f);
  polyblock->close();
  dialogs.click("Do you want to save changes to the datasheet", "No");
}

}  // namespace
}  // namespace ov_program

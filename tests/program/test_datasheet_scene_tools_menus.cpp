// The datasheet tools that build 3D scenes and models run from the
// Utilities menus as a user runs them: the options form, Execute, and the
// scene in the form's 3D tab or the model in its file.

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "modeling/block/solid.h"
#include "program/program_harness.h"
#include "scene3d_output/writer/s3d_object.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

namespace fs = std::filesystem;

// Each test fills datasheets or files, stores the matching column numbers and options with the
// SetVar functions, and then runs commands through run_from_menu, which hands back the options
// form to inspect. The settings have to be stored before the command runs, because the test does
// not touch the form's fields itself. Results are read from the tab the form shows, from cells
// written back into the Utilities sheet, or from a model file loaded again from the project
// folder. The first and third tests reuse one sheet for several tools, so each stage clears it and
// defines its columns anew.
TEST_F(ProgramTest, datasheet_scene_tools_run_from_the_utilities_menus) {
  TOV& window = open_window();
  Use_Local_Metres();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(12, 10);
  sheet.Define_Column(2, "Name");
  sheet.Define_Column(3, "Color", ctColor, Units_Undefined);
  // Multiples of three become elevations: columns 6 and 9 are Z, while 4, 5, 7 and 8 are
  // coordinates. That gives X, Y, Z for the start of the tube in 4 to 6 and for its end in 7 to 9.
  for (int c = 4; c <= 9; ++c) sheet.Define_Column(c, c % 3 == 0 ? "Z" : "XY", c % 3 == 0 ? ctZValue : ctXY,
                                                   c % 3 == 0 ? Linear_Meters : XY_LCS_Meters);
  sheet.Define_Column(10, "Radius", ctZValue, Linear_Meters);
  const char* row[] = {"Pipe", "255", "10", "10", "0", "20", "20", "5", "1"};
  for (int c = 0; c < 9; ++c) sheet.Set_Cells(c + 2, sheet.Grid_Row_Of(1), row[c]);

  // The order here must follow the sheet's columns, since the loop derives the column from the
  // position: ID_COLUMN gets 2, X1_COLUMN gets 4 and RADIUS_COLUMN gets 10.
  const char* keys[] = {"ID_COLUMN", "COLOR_COLUMN", "X1_COLUMN", "Y1_COLUMN", "Z1_COLUMN",
                        "X2_COLUMN", "Y2_COLUMN", "Z2_COLUMN", "RADIUS_COLUMN"};
  for (int k = 0; k < 9; ++k) SetVarInt("TUBES", keys[k], k + 2);
  TSuperMenuForm* tubes = run_from_menu(tubes_command);
  ASSERT_NE(tubes, nullptr);
  EXPECT_TRUE(tubes->Tab_Shown(tubes->Scenaro3DSheet1));
  close_form(tubes);

  // A polygon file in the project folder painted into a model, which is
  // written to its file and not shown.
  const fs::path folder = Current_Project_Folder();
  {
    TSuperGrid outline(Generic_Personality);
    outline.Clear(6, 8);
    outline.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    outline.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    // A square 2,000,000 m wide centred on the origin. The checks on two opposite corners of the
    // model hold only if the polygon encloses the whole lattice.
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
  // The name is given without a folder, so the run depends on the outline having been saved in the
  // project folder first.
  sheet.Set_Cells(2, sheet.Grid_Row_Of(1), "Everywhere.ovDat");
  // With the polygon this far down, the checks below expect the value 7 at level index 0 and
  // nothing at index 1.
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
  // A failed load must end the test here, because the lines below index straight into the node
  // array.
  ASSERT_TRUE(model.Load_Model(name, true));
  // The lowest level is painted whole, the others are left empty.
  EXPECT_EQ(model.model[0][0][0], 7.0f);
  EXPECT_EQ(model.model[model.X_Nodes - 1][model.Y_Nodes - 1][0], 7.0f);
  // Index 1 exists only when there are at least two levels, so this stops the test before the next
  // line could read past the array.
  ASSERT_GT(model.Z_Nodes, 1);
  // An upper bound rather than an equality, so the check does not depend on the exact float stored
  // in an empty node.
  EXPECT_LE(model.model[0][0][1], -9.99999E26f);
  close_form(polyblock);
  dialogs.click("Do you want to save changes to the datasheet", "No");
}


// The geosteering profile and 3D comparison from the Survey menus, on survey
// and log files in the project folder.
TEST_F(ProgramTest, the_geosteering_profile_and_comparison_run_from_their_menus) {
  open_window();
  Use_Local_Metres();
  const fs::path folder = Current_Project_Folder();
  auto write_sheet = [&folder](const char* name, const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid table(Generic_Personality);
    // Columns come first, then rows. The row count leaves four spare beyond the data, so the four
    // log rows make a table of 8.
    table.Clear(6, static_cast<std::int32_t>(rows.size()) + 4);
    table.Define_Column(2, "MD", ctZValue, Linear_Meters);
    table.Define_Column(3, "A");
    table.Define_Column(4, "B");
    // Both indexes shift from zero-based data to sheet positions: rows[0][0] lands in column 2 of
    // data row 1. A row may hold at most three values to stay within the defined columns.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        table.Set_Cells(static_cast<std::int32_t>(c) + 2, table.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                        rows[r][c]);
    table.XML_Save((folder / name).string(), false);
  };
  write_sheet("Planned.ovDat", {{"0", "0", "-90"}, {"500", "0", "-90"}});
  write_sheet("Actual.ovDat", {{"0", "90", "-80"}, {"500", "90", "-80"}});
  write_sheet("Logs.ovDat", {{"100", "40", "3"}, {"150", "60", "5"}, {"200", "50", "4"}, {"250", "70", "6"}});
  SetVarBool("WORM", "AUTOMATIC", false);
  SetVarFloat("WORM", "MANUAL_SPACING", 1);
  // The two commands have separate groups of settings, so the shared surveys and depths are
  // written to both. The log tables and the depth range go to the first group alone.
  for (const char* s : {"GEOSTEER_1", "GEOSTEER_2"}) {
    SetVarString(s, "SURVEY_1_TABLE", "Planned.ovDat");
    SetVarString(s, "SURVEY_2_TABLE", "Actual.ovDat");
    SetVarFloat(s, "Z_INITIAL", 500);
    SetVarFloat(s, "PLANNED_DEPTH", 500);
    SetVarFloat(s, "CURRENT_DEPTH", 400);
  }
  SetVarString("GEOSTEER_1", "GEOPHYSICS_1_TABLE", "Logs.ovDat");
  SetVarString("GEOSTEER_1", "GAS_1_TABLE", "Logs.ovDat");
  // The range 100 to 300 takes in all four log rows, which run from 100 to 250.
  SetVarFloat("GEOSTEER_1", "MIN_DEPTH", 100);
  SetVarFloat("GEOSTEER_1", "MAX_DEPTH", 300);
  TSuperMenuForm* profile = run_from_menu(geosteer_1_command);
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(profile->Tab_Shown(profile->Scenaro2DSheet1));
  // The answer is registered before the form is closed, since closing is what raises the question.
  // The wait below then proves that it was asked and answered.
  dialogs.click("Do you want to save changes to the GeoSteering Profile", "No");
  close_form(profile);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  TSuperMenuForm* comparison = run_from_menu(geosteer_2_command);
  ASSERT_NE(comparison, nullptr);
  EXPECT_TRUE(comparison->Tab_Shown(comparison->Scenaro3DSheet1));
  close_form(comparison);
  // The result is ignored, so an expectation still pending when the wait ends does not fail the
  // test here.
  Wait_Until([this] { return !dialogs.pending(); }, 1000);
}


// Sightings, movements, a montage and a morph run from their menus on the
// Utilities datasheet.
TEST_F(ProgramTest, survey_points_movements_montage_and_morph_run_from_their_menus) {
  TOV& window = open_window();
  Use_Local_Metres();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  auto fill = [&sheet](const std::vector<std::pair<const char*, TOV_Units>>& columns,
                       const std::vector<std::vector<std::string>>& rows) {
    sheet.Clear(20, 10);
    // The column type follows from the unit: XY_LCS_Meters gives ctXY, Linear_Meters gives
    // ctZValue, and anything else becomes text, including the azimuths, inclinations and dates
    // below.
    for (std::size_t c = 0; c < columns.size(); ++c)
      sheet.Define_Column(static_cast<std::int32_t>(c) + 2, columns[c].first,
                          columns[c].second == XY_LCS_Meters ? ctXY
                          : columns[c].second == Linear_Meters ? ctZValue
                                                               : ctText,
                          columns[c].second);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                        rows[r][c]);
  };
  // Point 3 has blank coordinates and is fixed by two level sightings. Point 1 at (100, 0, 50) is
  // seen due east, so Y is 0; point 2 at (0, 100, 50) is seen due north, so X is 0; zero
  // inclination keeps Z at 50.
  fill({{"Point", Units_Undefined}, {"X", XY_LCS_Meters}, {"Y", XY_LCS_Meters}, {"Z", Linear_Meters},
        {"From", Units_Undefined}, {"To", Units_Undefined}, {"Azimuth", Units_Undefined},
        {"Inclination", Units_Undefined}},
       {{"1", "100", "0", "50"}, {"2", "0", "100", "50"}, {"3", "", "", "", "3", "1", "90", "0"},
        {"", "", "", "", "3", "2", "0", "0"}});
  const char* trisurv_keys[] = {"POINT_COLUMN", "X_COLUMN", "Y_COLUMN", "Z_COLUMN", "START_COLUMN",
                                "STOP_COLUMN", "AZIMUTH_COLUMN", "INCLINATION_COLUMN"};
  for (int k = 0; k < 8; ++k) SetVarInt("TRISURV", trisurv_keys[k], k + 2);
  TSuperMenuForm* trisurv = run_from_menu(trisurv_command);
  ASSERT_NE(trisurv, nullptr);
  // The solved position is written into the blank cells of the point's own row, X in column 3 and
  // Z in column 5. The comparison is on text, so the single decimal matters too.
  EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(3)), "0.0");
  EXPECT_EQ(sheet.Cells(5, sheet.Grid_Row_Of(3)), "50.0");
  close_form(trisurv);

  // The move of 3 by 4 is 5 m long and takes 12 hours, half a day, which makes 10 m per day.
  fill({{"X1", XY_LCS_Meters}, {"Y1", XY_LCS_Meters}, {"Z1", Linear_Meters}, {"Date1", Units_Undefined},
        {"X2", XY_LCS_Meters}, {"Y2", XY_LCS_Meters}, {"Z2", Linear_Meters}, {"Date2", Units_Undefined}},
       {{"0", "0", "0", "1/1/2024 0:00", "3", "4", "0", "1/1/2024 12:00"}});
  const char* movement_keys[] = {"X1_COLUMN", "Y1_COLUMN", "Z1_COLUMN", "DATE_1_COLUMN",
                                 "X2_COLUMN", "Y2_COLUMN", "Z2_COLUMN", "DATE_2_COLUMN",
                                 "DIRECTION_COLUMN", "INCLINATION_COLUMN", "DISTANCE_COLUMN", "VELOCITY_COLUMN"};
  // Twelve keys fill columns 2 to 13, although fill defined just 2 to 9. The last four receive
  // results, with distance in 12 and velocity in 13, and fit because the sheet was cleared to 20
  // columns.
  for (int k = 0; k < 12; ++k) SetVarInt("MOVEMENT", movement_keys[k], k + 2);
  TSuperMenuForm* movement = run_from_menu(movement_analysis_command);
  ASSERT_NE(movement, nullptr);
  EXPECT_EQ(sheet.Cells(12, sheet.Grid_Row_Of(1)), "5.0");
  EXPECT_EQ(sheet.Cells(13, sheet.Grid_Row_Of(1)), "10.0");
  close_form(movement);

  // Two block models of one lattice morphed, and a scene combined with itself.
  const fs::path folder = Current_Project_Folder();
  for (const char* name : {"M1.OvMod", "M2.OvMod"}) {
    TSolid model;
    // Node count, spacing and maximum must agree: two nodes 10 apart span 10 along each axis. The
    // minimum is left as the model sets it.
    model.X_Nodes = model.Y_Nodes = model.Z_Nodes = 2;
    model.x_max = model.y_max = model.z_max = 10;
    model.x_spacing = model.y_spacing = model.z_spacing = 10;
    // The second character of the name picks the fill value, so M1 holds 1 throughout and M2 holds
    // 3.
    model.Initialize(name[1] == '1' ? 1 : 3);
    ASSERT_TRUE(model.save_model((folder / name).string()));
  }
  fill({{"Model", Units_Undefined}}, {{"M1.OvMod"}, {"M2.OvMod"}});
  SetVarInt("MORPH_SOLIDS", "FILE_COLUMN", 2);
  SetVarInt("MORPH_SOLIDS", "INCREMENTS", 3);
  TSuperMenuForm* morph = run_from_menu(morph_solids_command);
  ASSERT_NE(morph, nullptr);
  EXPECT_TRUE(morph->Tab_Shown(morph->Scenaro3DSheet1));
  close_form(morph);
  Wait_Until([this] { return !dialogs.pending(); }, 1000);

  {
    // The scene lives in its own block and is gone before the montage runs, so the tool has to
    // work from the saved file.
    s3d_object scene("", true);
    scene.line(scene.group(scene.DataNode, "Pipe"), "Pipe", 255, 1, 0, {0, 0, 0}, {10, 10, 10});
    scene.Save_To_File((folder / "Pipe.Du3Z").string());
  }
  // Listing one file twice gives the montage two inputs without a second scene. The check covers
  // the 3D tab being shown, not the combined contents.
  fill({{"Scene", Units_Undefined}}, {{"Pipe.Du3Z"}, {"Pipe.Du3Z"}});
  SetVarInt("MONTAGE_3D", "FILE_COLUMN", 2);
  TSuperMenuForm* montage = run_from_menu(montage_3d_command);
  ASSERT_NE(montage, nullptr);
  EXPECT_TRUE(montage->Tab_Shown(montage->Scenaro3DSheet1));
  close_form(montage);
  Wait_Until([this] { return !dialogs.pending(); }, 1000);
}

}  // namespace
}  // namespace ov_program

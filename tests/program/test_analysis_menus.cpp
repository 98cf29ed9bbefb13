// The analysis commands run from the program's menus as a user runs them:
// the options form, Execute, and the result in the Utilities datasheet, in
// the form's report and 2D tabs, or in the usage history report.

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/menu_node.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "modeling/grid/grd.h"
#include "core/db/db_query.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyline.h"
#include "program/program_harness.h"
#include "shell/automation_server.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

// The lines of a colour in the form's first 2D tab.
int lines_of_color(TSuperMenuForm& form, TColor color) {
  auto* viewer = dynamic_cast<TSC2DFrame*>(form.SC2DFrame1);
  if (!viewer || !viewer->OrvList) return -1;
  int lines = 0;
  for (TSCBase* item : viewer->OrvList->Items())
    if (item->Kind() == TSCKind::Line && static_cast<TSCLine*>(item)->fLineStyle.color == color) ++lines;
  return lines;
}

TEST_F(ProgramTest, analysis_commands_run_from_their_menus) {
  TOV& window = open_window();
  Use_Local_Metres();
  window.Change_Page(Utilities_Page_Index);
  TSuperGrid& sheet = window.RU->SuperGrid();
  sheet.Clear(12, 10);

  // The XY lattice fills the datasheet: 2 x 2 nodes, x outside.
  SetVarInt("XY_SETUP", "ORDER", 1);
  SetVarFloat("XY_SETUP", "X_MINIMUM", 0);
  SetVarFloat("XY_SETUP", "X_MAXIMUM", 10);
  SetVarFloat("XY_SETUP", "X_SPACING", 10);
  SetVarFloat("XY_SETUP", "Y_MINIMUM", 5);
  SetVarFloat("XY_SETUP", "Y_MAXIMUM", 15);
  SetVarFloat("XY_SETUP", "Y_SPACING", 10);
  SetVarInt("XY_SETUP", "ROW", 1);
  TSuperMenuForm* lattice = run_from_menu(xy_setup_command);
  ASSERT_NE(lattice, nullptr);
  EXPECT_EQ(sheet.Cells(3, sheet.Grid_Row_Of(2)), "15.0");
  EXPECT_EQ(sheet.Cells(2, sheet.Grid_Row_Of(3)), "10.0");
  EXPECT_EQ(sheet.Cells(4, sheet.Grid_Row_Of(4)), "4");
  lattice->close();

  // The three-point problem shows its solution in a 2D tab: levels 125 and
  // 175 plain, 150 labelled.
  SetVarFloat("3POINT_CONTOUR", "CONTOUR_INTERVAL", 25);
  SetVarFloat("3POINT_CONTOUR", "LABEL_INTERVAL", 50);
  SetVarLineType("3POINT_CONTOUR", "CONTOUR_STYLE", LType{psSolid, 1, 701});
  SetVarLineType("3POINT_CONTOUR", "LABELED_CONTOUR_STYLE", LType{psSolid, 2, 702});
  TSuperMenuForm* three = run_from_menu(contour_3_points_command);
  ASSERT_NE(three, nullptr);
  ASSERT_TRUE(three->Tab_Shown(three->Scenaro2DSheet1));
  EXPECT_EQ(lines_of_color(*three, 701), 2);
  EXPECT_EQ(lines_of_color(*three, 702), 1);
  dialogs.click("Do you want to save changes", "No");
  three->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // The sieve analysis shows its report and its diagram.
  sheet.Clear(12, 6);
  sheet.Define_Column(2, "Sample");
  sheet.Define_Column(6, "No.10 (2.0)");
  sheet.Define_Column(7, "No.200 (0.075)");
  const std::vector<std::string> row = {"A", "14/0", "SOLID/1/0", "100", "40", "50", "10"};
  for (std::size_t c = 0; c < row.size(); ++c)
    sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(1), row[c]);
  SetVarInt("SIEVE", "FIRST_SIEVE_COLUMN", 6);
  SetVarInt("SIEVE", "LAST_SIEVE_COLUMN", 7);
  SetVarInt("SIEVE", "REMAINDER_COLUMN", 8);
  TSuperMenuForm* sieve = run_from_menu(sieve_command);
  ASSERT_NE(sieve, nullptr);
  EXPECT_TRUE(sieve->Tab_Shown(sieve->ReportSheet1));
  ASSERT_TRUE(sieve->Tab_Shown(sieve->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(sieve->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  // The sample's curve through its two sieves on the chart (grain size
  // growing to the left, x = -10 ln(size) up to the right edge at 0.001 mm),
  // and its stretch in the key beside the chart.
  int curves = 0, key_stretches = 0;
  for (TSCBase* item : viewer->OrvList->Items())
    if (item->Kind() == TSCKind::Polyline && item->Count() == 2)
      ++(item->GetVertex(0).x <= -10 * std::log(0.001) ? curves : key_stretches);
  EXPECT_EQ(curves, 1);
  EXPECT_EQ(key_stretches, 1);
  dialogs.click("Do you want to save changes", "No");
  sieve->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // Execution History writes the usage report of the commands run so far.
  std::filesystem::remove(DNA->History_Report_Path);
  QAction* history = command_action(history_command);
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(history->isEnabled());
  history->trigger();
  EXPECT_TRUE(Wait_Until([] { return std::filesystem::exists(DNA->History_Report_Path); }));
  QApplication::processEvents();
}

// The borehole analyses from their menus: the point track standardized into
// a track of its own, the model of a point track mapped where it meets the
// ground, and the collars moved onto a surface grid.
TEST_F(ProgramTest, borehole_analyses_run_from_their_menus) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  db.Execute("INSERT INTO [PointType] ([Name], [SortOrder], [Page], [Visible]) VALUES ('Temperature', 1, 1, 1)");
  db.Execute("INSERT INTO [PointType] ([Name], [SortOrder], [Page], [Visible]) VALUES ('Standard', 2, 1, 1)");
  const double corners[4][2] = {{0, 0}, {100, 0}, {0, 80}, {100, 80}};
  for (int h = 0; h < 4; ++h) {
    const std::string name = "T-" + std::to_string(h + 1);
    Insert_Vertical_Hole(name, corners[h][0], corners[h][1], 100, 101, 40);
    for (const double depth : {5.0, 15.0}) Insert_Point_Sample(name, "Temperature", depth, depth);
  }
  dm->OpenDatabase();
  // The form of the command's menu item with the track options typed as a
  // user types them, then Execute.
  auto run_with_tracks = [&](TOvCommandType command,
                             const std::vector<std::pair<std::string, std::string>>& tracks) -> TSuperMenuForm* {
    QAction* item = command_action(command);
    EXPECT_NE(item, nullptr) << command;
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
    EXPECT_NE(form, nullptr) << command;
    if (!form) return nullptr;
    for (const auto& [key, text] : tracks) {
      TMenuNode* track = nullptr;
      for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
        if (node->Section + " " + node->Key == key) track = node;
      EXPECT_NE(track, nullptr) << key;
      if (track) EXPECT_TRUE(track->Accept_Edit(text)) << track->ErrMsg;
    }
    form->process_action_Execute();
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    return form;
  };
  auto scalar = [&db](const std::string& sql) {
    TDbQuery q(db);
    q.SetSQL(sql);
    q.Open();
    return q.Eof() ? -1.0 : q.Fields(0).AsFloat();
  };
  const int standard = static_cast<int>(scalar("SELECT [PointTypeId] FROM [PointType] WHERE [Name] = 'Standard'"));

  // Each hole's 5 and 15: mean 10, deviation 5, standardized -1 and 1.
  SetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", 3);
  SetVarInt("STATOMATIC", "MID_LINE_CHOICE", 1);
  TSuperMenuForm* statomatic = run_with_tracks(
      statomatic_command, {{"STATOMATIC INPUT_TRACK", "temperature"}, {"STATOMATIC OUTPUT_TRACK", "standard"}});
  ASSERT_NE(statomatic, nullptr);
  EXPECT_EQ(scalar("SELECT Count(*) FROM [Point] WHERE [PointTypeId] = " + std::to_string(standard)), 8);
  EXPECT_EQ(scalar("SELECT Min([Value]) FROM [Point] WHERE [PointTypeId] = " + std::to_string(standard)), -1);
  EXPECT_EQ(scalar("SELECT Max([Value]) FROM [Point] WHERE [PointTypeId] = " + std::to_string(standard)), 1);
  statomatic->close();

  // A ground surface on the project's lattice at 90 everywhere.
  const std::filesystem::path folder = Current_Project_Folder();
  TGrd ground;
  ground.AllocateNewGrid(blok_type{0, 100, 10, 11, 0, 80, 10, 9});
  ground.Initialize(90);
  ASSERT_TRUE(ground.Save((folder / "Ground.OvGrd").string()));
  SetVarString("PDATA_SURFACE", "SURFACE_GRID", (folder / "Ground.OvGrd").string());
  SetVarString("PDATA_SURFACE", "GRID_NAME", (folder / "PData_Surface.OvGrd").string());
  TSuperMenuForm* surface = run_with_tracks(pdata_surface_command, {{"PDATA_SOLID TRACK", "temperature"}});
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->Tab_Shown(surface->Scenaro2DSheet1));
  EXPECT_TRUE(std::filesystem::exists(folder / "PData_Surface.OvGrd"));
  dialogs.click("Do you want to save changes", "No");
  surface->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // The collars move onto the ground at 90 and keep their stick-up of 1.
  SetVarString("SHIFT_COLLARS", "GRID_NAME", (folder / "Ground.OvGrd").string());
  SetVarBool("SHIFT_COLLARS", "FEET", false);
  TSuperMenuForm* collars = run_from_menu(shift_collars_command);
  ASSERT_NE(collars, nullptr);
  EXPECT_TRUE(collars->Tab_Shown(collars->ReportSheet1));
  EXPECT_EQ(scalar("SELECT Max([Elevation]) FROM [Location]"), 90);
  EXPECT_EQ(scalar("SELECT Min([CollarElevation]) FROM [Location]"), 91);
  collars->close();
}

// The report commands that work on the Borehole Manager's page run from a
// script as an automation client runs it while the window is open: total
// depths raised to the deepest sample, with their report, and the status
// symbols taken from a Location field.
TEST_F(ProgramTest, the_borehole_manager_report_commands_run_from_an_automation_script) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  db.Execute("INSERT INTO [PointType] ([Name], [SortOrder], [Page], [Visible]) VALUES ('Temperature', 1, 1, 1)");
  Insert_Vertical_Hole("W-1", 0, 0, 100, 100, 10);
  Insert_Vertical_Hole("W-2", 50, 0, 100, 100, 40);
  Insert_Point_Sample("W-1", "Temperature", 30, 12);
  db.Execute("UPDATE [Location] SET [pls_description] = 'Water'");
  dm->OpenDatabase();
  const std::filesystem::path folder = GlobalObj->project_folder();
  const std::filesystem::path script = folder / "Wells.ocl";
  std::ofstream(script, std::ios::binary)
      << "DEFINE: GENERAL REPORT_OUTPUT " << (folder / "Depths.txt").string() << "\r\n"
      << "DEFINE: DATA_INTEGRITY FIXTDD 1\r\nEXECUTE: adjust_total_depths\r\n"
         "DEFINE: WELLSTATUS IN_FIELD_NAME pls_description\r\nDEFINE: WELLSTATUS ALL_LOGS 0\r\n"
         "DEFINE: WELLSTATUS NOT_FOUND No\r\nEXECUTE: update_wellstatus\r\n";
  TOV_OCL automation;
  EXPECT_TRUE(automation.Run_Ocl(script.string(), false)) << run_log();
  const auto scalar = [&](const std::string& sql) {
    TDbQuery q(db);
    q.SetSQL(sql);
    q.Open();
    return q.Fields(0).AsFloat();
  };
  EXPECT_EQ(scalar("SELECT [TotalDepth] FROM [Location] WHERE [Name] = 'W-1'"), 30);
  EXPECT_EQ(scalar("SELECT [TotalDepth] FROM [Location] WHERE [Name] = 'W-2'"), 40);
  EXPECT_NE(ov_test::read_file(folder / "Depths.txt").find("W-1"), std::string::npos);
  EXPECT_EQ(scalar("SELECT Count(*) FROM [Location] WHERE [SymbolTypeId] = 12"), 2);
}

}  // namespace
}  // namespace ov_program

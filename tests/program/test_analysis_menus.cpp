// The analysis commands run from the program's menus as a user runs them:
// the options form, Execute, and the result in the Utilities datasheet, in
// the form's report and 2D tabs, or in the usage history report.

#include <QApplication>

#include <filesystem>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_environment.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "datasheet/ui/super_grid_frame.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyline.h"
#include "program/program_harness.h"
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
  int curves = 0;
  for (TSCBase* item : viewer->OrvList->Items())
    if (item->Kind() == TSCKind::Polyline && item->Count() == 2) ++curves;
  EXPECT_EQ(curves, 1);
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

}  // namespace
}  // namespace ov_program

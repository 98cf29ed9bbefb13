// The survey of a deviated borehole drawn from the main window's menu as a
// user draws it: the borehole named in the options form, Execute, the plan
// view and the profiles in the form's two 2D tabs.

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/command_execution.h"
#include "commands/menu_node.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/report_grid_frame.h"
#include "database/dm.h"
#include "plot2d/sc_base.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

QAction* find_survey_item(QMenu* menu, TOvCommandType command) {
  for (QAction* action : menu->actions()) {
    if (Menu_Item_Command(action) == command) return action;
    if (action->menu())
      if (QAction* found = find_survey_item(action->menu(), command)) return found;
  }
  return nullptr;
}

// DH-4 runs north-east at 60 degrees below the horizon for 40 m; its survey
// is asked for from the main window's menu with the borehole named in the
// options form, and the form is returned once Execute has run.
TSuperMenuForm* run_survey_of_dh4(TOV& main) {
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], "
      "[pls_fsl]) VALUES ('DH-4', 1, 0, 500, 800, 120, 120, 40, 2, 1, 0, 0, 0, 0)");
  db.Execute(
      "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 45, -60 FROM "
      "[Location] WHERE [Name] = 'DH-4'");
  dm->OpenDatabase();
  SetVarFloat("BOREHOLE_SURVEY", "INCREMENT", 10);
  QAction* item = nullptr;
  for (const auto& [name, pulldown] : main.Pulldowns)
    if (!item) item = find_survey_item(pulldown, bore_survey_command);
  EXPECT_NE(item, nullptr);
  if (!item || !item->isEnabled()) return nullptr;
  item->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<TSuperMenuForm*>(widget); found && found->isVisible()) form = found;
  if (!form) return nullptr;
  TMenuNode* name = nullptr;
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Section == "GENERAL" && node->Key == "BOREHOLE_NAME") name = node;
  if (!name || !name->Accept_Edit("DH-4")) return nullptr;
  form->process_action_Execute();
  return form;
}

TEST_F(ProgramTest, a_borehole_survey_from_the_menu_shows_the_path_in_plan_and_in_profile) {
  TOV& main = open_window();
  // The listing and the scene have tabs of their own; this run looks at the drawings.
  SetVarBool("BOREHOLE_SURVEY", "XYZ_LISTING", false);
  SetVarBool("BOREHOLE_SURVEY", "MAKE_3D_DIAGRAM", false);
  TSuperMenuForm* form = run_survey_of_dh4(main);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // Plan: the path's last point 40 m down lies 20 m out along the bearing.
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  auto* plan = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(plan, nullptr);
  ASSERT_NE(plan->OrvList, nullptr);
  const std::int64_t layer = plan->OrvList->Layer_Number("Deviated-Survey");
  double far_x = -1E300, far_y = -1E300;
  int segments = 0;
  for (TSCBase* drawn : plan->OrvList->Items()) {
    if (drawn->fLayer != layer || drawn->Kind() != TSCKind::Line) continue;
    ++segments;
    for (int k = 0; k < drawn->Count(); ++k) {
      far_x = std::max(far_x, drawn->GetVertex(k).x);
      far_y = std::max(far_y, drawn->GetVertex(k).y);
    }
  }
  EXPECT_EQ(segments, 4);
  const double out = 20 * std::sqrt(0.5);
  EXPECT_NEAR(far_x, 500 + out, 1E-6);
  EXPECT_NEAR(far_y, 800 + out, 1E-6);

  // Profiles: both views, each framed by four scale bars.
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet2));
  auto* profiles = dynamic_cast<TSC2DFrame*>(form->SC2DFrame2);
  ASSERT_NE(profiles, nullptr);
  ASSERT_NE(profiles->OrvList, nullptr);
  int bars = 0;
  for (TSCBase* drawn : profiles->OrvList->Items())
    if (drawn->Kind() == TSCKind::Scalebar) ++bars;
  EXPECT_EQ(bars, 8);
  dialogs.click("Do you want to save changes", "No");
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

// The XYZ listing of the survey is a table on the form's grid page, one
// row every 10 m down the path, which the user reads and saves as a
// datasheet.
TEST_F(ProgramTest, a_borehole_survey_lists_the_path_on_the_forms_grid_page) {
  TOV& main = open_window();
  SetVarBool("BOREHOLE_SURVEY", "XYZ_LISTING", true);
  SetVarBool("BOREHOLE_SURVEY", "MAKE_2D_PLAN_MAP", false);
  SetVarBool("BOREHOLE_SURVEY", "MAKE_PROFILE", false);
  SetVarBool("BOREHOLE_SURVEY", "MAKE_3D_DIAGRAM", false);
  TSuperMenuForm* form = run_survey_of_dh4(main);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(form->Tab_Shown(form->GridSheet));
  auto* frame = dynamic_cast<TReportGridFrame*>(form->ReportGridFrame);
  ASSERT_NE(frame, nullptr);
  const TSuperGrid& sheet = frame->SuperGrid();
  EXPECT_EQ(sheet.Column_Name(2), "Depth");
  EXPECT_EQ(sheet.Column_Name(5), "Z");
  std::vector<double> depths, elevations;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
    double depth = 0, z = 0;
    if (!Try_Text_To_Real_Settings(sheet.Cells(2, row), sheet.NumericFormat, depth)) continue;
    ASSERT_TRUE(Try_Text_To_Real_Settings(sheet.Cells(5, row), sheet.NumericFormat, z));
    depths.push_back(depth);
    elevations.push_back(z);
  }
  EXPECT_EQ(depths, (std::vector<double>{0, 10, 20, 30, 40}));
  ASSERT_EQ(elevations.size(), 5u);
  // 60 degrees below the horizon: sin 60 of each 10 m is lost in height.
  EXPECT_NEAR(elevations.back(), 120 - 40 * std::sqrt(0.75), 0.01);
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

TEST_F(ProgramTest, the_borehole_summary_opens_in_a_text_window_of_its_own) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) VALUES "
      "('MW-9', 1, 0, 10, 20, 100, 101, 12, 1, 0, 0, 0, 0)");
  dm->OpenDatabase();
  ASSERT_TRUE(ExecuteCommand(bh_summary_command, nullptr, false));
  TEditTextDialog* window = nullptr;
  ASSERT_TRUE(Wait_Until([&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<TEditTextDialog*>(widget); found && found->isVisible()) window = found;
    return window != nullptr;
  }));
  EXPECT_TRUE(window->windowTitle().contains("Borehole Summary Report"));
  const QString text = Describe_Dialog(window).text;
  EXPECT_TRUE(text.contains("Well Name ................... MW-9")) << text.toStdString();
  EXPECT_TRUE(text.contains("   Collar Elevation .........     101.000000")) << text.toStdString();
  window->close();
}

}  // namespace
}  // namespace ov_program

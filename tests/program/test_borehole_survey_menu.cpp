// The survey of a deviated borehole drawn from the main window's menu as a
// user draws it: the borehole named in the options form, Execute, the plan
// view and the profiles in the form's two 2D tabs.

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/command_execution.h"
#include "commands/menu_node.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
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

TEST_F(ProgramTest, a_borehole_survey_from_the_menu_shows_the_path_in_plan_and_in_profile) {
  TOV& main = open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  // DH-4 runs north-east at 60 degrees below the horizon for 40 m.
  db.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [Orientation], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], "
      "[pls_fsl]) VALUES ('DH-4', 1, 0, 500, 800, 120, 120, 40, 2, 1, 0, 0, 0, 0)");
  db.Execute(
      "INSERT INTO [Orientation] ([BhId], [Depth], [Azimuth], [Inclination]) SELECT [BhId], 0, 45, -60 FROM "
      "[Location] WHERE [Name] = 'DH-4'");
  dm->OpenDatabase();
  // The listing and the scene have tabs of their own; this run looks at the drawings.
  SetVarBool("BOREHOLE_SURVEY", "XYZ_LISTING", false);
  SetVarBool("BOREHOLE_SURVEY", "MAKE_3D_DIAGRAM", false);
  SetVarFloat("BOREHOLE_SURVEY", "INCREMENT", 10);

  QAction* item = nullptr;
  for (const auto& [name, pulldown] : main.Pulldowns)
    if (!item) item = find_survey_item(pulldown, bore_survey_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<TSuperMenuForm*>(widget); found && found->isVisible()) form = found;
  ASSERT_NE(form, nullptr);
  TMenuNode* name = nullptr;
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Section == "GENERAL" && node->Key == "BOREHOLE_NAME") name = node;
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(name->Accept_Edit("DH-4")) << name->ErrMsg;
  form->process_action_Execute();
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

// A strip-log profile drawn from its menu item as a user draws it: the
// traverse clicked on the form's map with its swath, Execute, and the page
// in the form's 2D tab with the log of the borehole in the swath and the
// strip map above it.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <map>
#include <string>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "modeling/building/ui/profile_location_frame.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_text.h"
#include "program/program_harness.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "shell/ui/main_window.h"

namespace ov_program {
namespace {

TEST_F(ProgramTest, a_strip_log_profile_from_its_menu_hangs_the_logs_of_the_clicked_swath_under_a_strip_map) {
  open_window();
  TDbConnection& db = dm->ADOConnection1;
  Use_Local_Metres();
  // MW-1 stands 5 south of the traverse clicked below, MW-2 40 north of it.
  for (const char* row : {"('MW-1', 1, 0, 50, 45, 100, 100, 12, 1, 0, 0, 0, 0)",
                          "('MW-2', 1, 0, 30, 90, 100, 100, 12, 1, 0, 0, 0, 0)"})
    db.Execute(std::string("INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], "
                           "[Elevation], [CollarElevation], [TotalDepth], [SymbolTypeId], [Color], "
                           "[pls_offset_based], [pls_fwl], [pls_fsl]) VALUES ") +
               row);
  dm->OpenDatabase();
  SetVarBool("STRIPMAP", "PLOT_STRIPMAP", true);
  SetVarBool("STRIPMAP", "INCLUDE_LOG_IDS", true);
  SetVarFloat("STRIPMAP", "LOG_ID_X_OFFSET", 0);
  SetVarBool("PROFILE_MAP", "INCLUDE", false);

  QAction* action = command_action(log_profile_command);
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->PageControl->tabText(form->PageControl->indexOf(form->LocationSheet)).toStdString(),
            "Profile Selection Map");
  auto* frame = form->LocationSheet->findChild<TProfileLocationFrame*>();
  ASSERT_NE(frame, nullptr);
  form->PageControl->setCurrentWidget(form->LocationSheet);
  QApplication::processEvents();
  frame->SnapCb->setChecked(false);
  frame->Swath->setValue(10);
  // A new project spans 0 to 100: west to east along y = 50.
  for (const double x : {10.0, 90.0})
    QTest::mouseClick(frame->MapImage, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::lround(frame->x_local(x))),
                             static_cast<int>(std::lround(frame->y_local(50)))));
  const double pixel = frame->scale / frame->ppi();
  ASSERT_NEAR(frame->panel.x1, 10, pixel);
  ASSERT_NEAR(frame->panel.x2, 90, pixel);

  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1)) << run_log();
  auto* viewer = dynamic_cast<TSC2DFrame*>(form->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  // Only MW-1 is hung, its axis and its ID on the strip map at its distance
  // along the traverse.
  const double station = 50 - frame->panel.x1;
  std::map<std::string, int> layers;
  for (TSCBase* drawn : viewer->OrvList->Items()) {
    if (drawn->fLayer == viewer->OrvList->Layer_Number("Log.MW-1") && drawn->Kind() == TSCKind::Polyline &&
        drawn->Count() >= 2 && drawn->GetVertex(0).x == drawn->GetVertex(drawn->Count() - 1).x &&
        std::fabs(drawn->GetVertex(0).x - station) < 1e-6)
      ++layers["axis"];
    if (drawn->fLayer == viewer->OrvList->Layer_Number("Strip Map") && drawn->Kind() == TSCKind::Text) {
      EXPECT_EQ(static_cast<TScText*>(drawn)->fText, "MW-1");
      EXPECT_NEAR(drawn->GetVertex(0).x, station, 1e-6);
      ++layers["id"];
    }
  }
  EXPECT_EQ(layers, (std::map<std::string, int>{{"axis", 1}, {"id", 1}}));
  EXPECT_EQ(viewer->OrvList->Header().FindLayer("Log.MW-2"), nullptr) << "MW-2 lies outside the swath";
  dialogs.click("Do you want to save changes", "No");
  form->close();
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
}

}  // namespace
}  // namespace ov_program

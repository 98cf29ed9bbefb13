// A strip-log profile drawn from its menu item as a user draws it: the
// traverse clicked on the form's map with its swath, Execute, and the page
// in the form's 2D tab with the log of the borehole in the swath and the
// strip map above it.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QDoubleSpinBox>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <map>
#include <string>

#include "commands/ui/option_tree_delegate.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "options/ui/polyline_frame.h"
#include "options/ui/surface_profile_form.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "model_building/ui/profile_location_frame.h"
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

// The ground-surface profile's look is edited in its own dialog, opened
// from the node under the profile's option tree: what OK stores is what the
// profile's script lines then carry.
TEST_F(ProgramTest, the_surface_profile_node_opens_its_options_dialog) {
  open_window();
  QAction* action = command_action(log_profile_command);
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  ASSERT_NE(form, nullptr);
  TMenuNode* options = nullptr;
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Caption == "Surface Profile Options") options = node;
  ASSERT_NE(options, nullptr);
  bool answered = false;
  dialogs.expect([&answered](QWidget* window) {
    auto* dialog = qobject_cast<TSurfaceProfileOptionsForm*>(window);
    if (!dialog || !dialog->Attributes) return false;
    dialog->Attributes->Add_Labels->setChecked(true);
    dialog->Attributes->Label_Caption->setText(QStringLiteral("Ground"));
    dialog->Attributes->Add_Symbols->setChecked(true);
    dialog->Attributes->Triangles->click();
    dialog->OkButton->click();
    answered = true;
    return true;
  });
  auto* delegate = form->TreeFrame->findChild<TOptionTreeDelegate*>();
  ASSERT_NE(delegate, nullptr);
  emit delegate->Cell_Button_Clicked(form->TreeFrame->Model->Index_Of(options, 1));
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(answered);
  EXPECT_TRUE(GetVarBool("SURFACE_PROFILE", "ADD_LABELS", false));
  EXPECT_EQ(GetVarString("SURFACE_PROFILE", "LABEL_CAPTION", ""), "Ground");
  EXPECT_EQ(GetVarInt("SURFACE_PROFILE", "SYMBOL_TYPE", 0), 4);
  const std::string lines = options->OCL_Command();
  EXPECT_NE(lines.find("DEFINE: SURFACE_PROFILE  SYMBOL_TYPE                4\r\n"), std::string::npos) << lines;
  QPointer<TSuperMenuForm> closing(form);
  form->close();
  EXPECT_TRUE(Wait_Until([closing] { return !closing || !closing->isVisible(); }));
  EXPECT_TRUE(dialogs.unexpected().empty());
}

}  // namespace
}  // namespace ov_program

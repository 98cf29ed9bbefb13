// The page-layout editor in the running program: opened from Window >
// Folivane, a page drawn with its tools, saved, reopened and printed; the
// command in a script that a client runs through automation while the
// window is up, and in a batch run, which has no window to open.

#include <QAction>
#include <QApplication>
#include <QPageLayout>
#include <QPrinter>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/viewer_window_services.h"
#include "page_editor/page_scenaro.h"
#include "page_editor/ui/page_editor_window.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"
#include "program/program_harness.h"
#include "shell/automation_server.h"
#include "shell/ui/main_window.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

std::vector<page_editor::TOVReportFrm*> editor_windows() {
  std::vector<page_editor::TOVReportFrm*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<page_editor::TOVReportFrm*>(widget); window && window->isVisible())
      found.push_back(window);
  return found;
}

void drag(page_editor::TOVReportFrm& editor, QPoint from, QPoint to) {
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  editor.Surface_Press(from, Qt::LeftButton, Qt::NoModifier);
  editor.Surface_Move((from + to) / 2, Qt::LeftButton, Qt::NoModifier);
  editor.Surface_Move(to, Qt::LeftButton, Qt::NoModifier);
  editor.Surface_Release(to, Qt::NoModifier);
}

}  // namespace

TEST_F(ProgramTest, the_page_editor_opens_from_its_menu_and_keeps_its_page) {
  open_window();
  QApplication::setDoubleClickInterval(1);
  QAction* item = command_action(folivane_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([] { return editor_windows().size() == 1; }));
  page_editor::TOVReportFrm& editor = *editor_windows().front();
  EXPECT_EQ(editor.windowTitle().toStdString(), "Folivane");
  // The file dialogs start in the project.
  EXPECT_EQ(fs::path(editor.StartFolder), fs::path(Current_Project_Folder()));

  editor.ActionClick(page_editor::maDrawRectStart);
  drag(editor, {96, 96}, {288, 192});
  editor.ActionClick(page_editor::maDrawLineStart);
  drag(editor, {96, 288}, {288, 288});
  ASSERT_EQ(editor.Page->GObjects.Count(), 2);
  const fs::path page_file = fs::path(Current_Project_Folder()) / "Poster.OvRpt";
  ASSERT_TRUE(editor.Save_To(page_file.string()));
  editor.close();
  ASSERT_TRUE(Wait_Until([] { return editor_windows().empty(); }));
  // The editor's settings file is written when it closes.
  EXPECT_TRUE(fs::exists(account.config_folder() / "Folivane16.ini"));

  // The Project Manager's route: the page file opens in a new editor.
  Open_Page_Layout_Editor(page_file.string());
  ASSERT_TRUE(Wait_Until([] { return editor_windows().size() == 1; }));
  page_editor::TOVReportFrm& reopened = *editor_windows().front();
  EXPECT_EQ(reopened.windowTitle().toStdString(), "Folivane - Poster.OvRpt");
  ASSERT_EQ(reopened.Page->GObjects.Count(), 2);
  EXPECT_EQ(reopened.Page->GObjects[0]->FBoundRect.Right, 300);

  reopened.close();
}

TEST_F(ProgramTest, the_page_editor_command_in_a_script_says_it_needs_the_window) {
  const fs::path script = account.root() / "Folivane.ocl";
  ov_test::write_file(script, "EXECUTE: folivane\r\n");
  QString errors;
  run_program_process({QString::fromStdString(script.string())}, &errors);
  EXPECT_TRUE(errors.contains(
      QStringLiteral("\"folivane\" works in the program's window only; it cannot run in batch mode")))
      << errors.toStdString();
}

TEST_F(ProgramTest, a_script_run_through_automation_opens_the_page_editor_in_the_window) {
  open_window();
  const fs::path script = account.root() / "Layout.ocl";
  ov_test::write_file(script, "EXECUTE: folivane\r\n");
  // The member a client calls over the session bus.
  TOV_OCL automation;
  EXPECT_TRUE(automation.Run_Ocl(script.string(), false)) << run_log();
  ASSERT_TRUE(Wait_Until([] { return editor_windows().size() == 1; }));
  page_editor::TOVReportFrm& editor = *editor_windows().front();
  EXPECT_EQ(editor.windowTitle().toStdString(), "Folivane");
  EXPECT_EQ(fs::path(editor.StartFolder), fs::path(Current_Project_Folder()));
  editor.close();
}

TEST_F(ProgramTest, the_2d_viewers_folivane_export_places_its_plot_on_a_page) {
  open_window();
  QApplication::setDoubleClickInterval(1);
  const fs::path plot_file = fs::path(Current_Project_Folder()) / "Plan.Ov2D";
  {
    auto plot = Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
    plot->save_layer("Default", true, false, 0);
    for (const xy_type& p : {xy_type{0, 0}, xy_type{300, 0}, xy_type{300, 200}, xy_type{0, 200}}) plot->XyList.Add(p);
    plot->save_polyfill(0, true, 0x0000FF, false, LType{}, false, 1, LType{}, 1, 100, true);
    plot->Update_Header();
    ASSERT_TRUE(plot->SaveToFile(plot_file.string(), false));
  }
  auto* viewer = qobject_cast<TSC2DFrm*>(Open_2D_Viewer_With_File(plot_file.string(), 1, 0.8, 0.8));
  ASSERT_NE(viewer, nullptr);
  viewer->SCFrame->Export_Page_Editor();
  ASSERT_TRUE(Wait_Until([] { return editor_windows().size() == 1; }));
  page_editor::TOVReportFrm& editor = *editor_windows().front();
  // The plot embedded over (1, 1) to (7, 7) inches, selected, its extent read.
  ASSERT_EQ(editor.Page->GObjects.Count(), 1);
  auto* placed = dynamic_cast<page_editor::TOVScenaro*>(editor.Page->GObjects[0]);
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->FEmbedded);
  EXPECT_TRUE(placed->FSelected);
  EXPECT_EQ(placed->FBoundRect.Left, 100);
  EXPECT_EQ(placed->FBoundRect.Bottom, 700);
  EXPECT_DOUBLE_EQ(placed->FOrvHeader.X_Max - placed->FOrvHeader.X_Min, 300);
  editor.close();
  viewer->close();
}

}  // namespace ov_program

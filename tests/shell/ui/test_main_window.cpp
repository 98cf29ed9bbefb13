#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "commands/command_services.h"
#include "commands/command_run.h"
#include "commands/command_execution.h"
#include "commands/ui/menu_maker.h"
#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/program_information.h"
#include "core/program_variables.h"
#include "core/ui/viewer_window_services.h"
#include "shell/main_menus.h"
#include "shell/ui/main_window.h"
#include "shell/ui/project_manager.h"
#include "shell/ui/program_fixture.h"

namespace {

using ov_test::TProgramEnvironment;

struct TCall {
  TOvCommandType command;
  bool modal;
};

// Every item under a menu that carries a command, sub-menus included.
void command_items(QMenu* menu, std::vector<QAction*>& items) {
  for (QAction* item : menu->actions()) {
    if (item->menu()) command_items(item->menu(), items);
    const int command = Menu_Item_Command(item);
    if (command >= 0 && command != undefined_command) items.push_back(item);
  }
}

class MainWindowTest : public ::testing::Test {
 protected:
  std::vector<TCall> calls;

  void SetUp() override {
    TProgramEnvironment::Face->requests.clear();
    TProgramEnvironment::Boxes->boxes.clear();
    // Every pull-down is built: all SYS switches on and the experimental mode.
    for (const TPageBar& bar : Main_Page_Bars())
      for (const TPageButton& button : bar.Buttons)
        if (button.Condition == TPulldownCondition::Sys_Switch) SetVarBool("SYS", button.Switch, true);
    for (const char* page : {"SHOW_WELCOME", "SHOW_GLOBRIX", "SHOW_UTILITIES", "SHOW_BOREHOLE_MANAGER"})
      SetVarBool("SYS", page, true);
    DNA->Geek_Mode = true;
  }
  void TearDown() override {
    DNA->Geek_Mode = false;
    ov_test::close_windows();
  }
  std::unique_ptr<TOV> make_window(bool record = true) {
    auto window = std::make_unique<TOV>();
    if (record)
      window->Command_Entry = [this](TOvCommandType command, TSuperGrid*, bool modal) {
        calls.push_back({command, modal});
        return true;
      };
    return window;
  }
};

TEST_F(MainWindowTest, the_window_shows_its_four_pages_panels_and_status_line) {
  auto window = make_window();
  window->show();
  ASSERT_TRUE(window->FormShow());
  EXPECT_TRUE(TProgramEnvironment::Boxes->boxes.empty());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvane16"));
  ASSERT_EQ(window->Primary_Page_Control->count(), 4);
  EXPECT_EQ(window->Primary_Page_Control->tabText(0), QStringLiteral("Welcome"));
  EXPECT_EQ(window->Primary_Page_Control->tabText(3), QStringLiteral("Borehole Manager"));
  EXPECT_NE(window->Copyright_Panel->text().indexOf(QStringLiteral(" - ")), -1);
  EXPECT_NE(window->PM, nullptr);
  EXPECT_NE(window->RU, nullptr);
  EXPECT_NE(window->Home_Frame, nullptr);
  EXPECT_TRUE(window->MemoryPanel->text().endsWith('%'));
  // The program-information report knows the display while the window exists.
  EXPECT_NE(Diagnostics_Report_Text("").find("display mode     : "), std::string::npos);
  // The project folder of the command line became the project.
  EXPECT_EQ(std::filesystem::path(GlobalObj->project_folder()), TProgramEnvironment::Project);

  // A screenshot for the documentation when asked for (under Xvfb).
  if (const char* path = std::getenv("OV_MAIN_WINDOW_SCREENSHOT")) {
    window->Show_Project_Manager->setChecked(true);
    window->Show_Project_Manager->clicked(true);
    window->Show_Project_Buttons->setChecked(true);
    window->Show_Project_Buttons->clicked(true);
    window->resize(1280, 800);
    window->Change_Page(Welcome_Page_Index);
    QCoreApplication::processEvents();  // lets the layouts settle before the picture
    EXPECT_TRUE(window->grab().save(QString::fromUtf8(path)));
  }

  // Each page shows its own bar and data page.
  window->Change_Page(Utilities_Page_Index);
  EXPECT_TRUE(window->Utilities_Bar->isVisible());
  EXPECT_FALSE(window->Globrix_Bar->isVisible());
  EXPECT_EQ(window->Data_Page_Control->currentWidget(), window->DS_Page);
  // A bar short of room keeps every caption it shows whole; the rest wait
  // behind its extension arrow.
  window->resize(900, 700);
  QCoreApplication::processEvents();
  int shown = 0;
  for (QToolButton* button : window->Utilities_Bar->findChildren<QToolButton*>()) {
    if (!button->isVisible() || button->objectName() == QStringLiteral("qt_toolbar_ext_button")) continue;
    ++shown;
    const int caption = button->fontMetrics().horizontalAdvance(button->text());
    EXPECT_GE(button->width(), std::max(52, caption)) << button->text().toStdString();
  }
  EXPECT_GT(shown, 3);
  window->Change_Page(BM_Page_Index);
  EXPECT_EQ(window->Data_Page_Control->currentWidget(), window->BM_Page);
  EXPECT_TRUE(window->BM_Bar->isVisible());
  window->Change_Page(Welcome_Page_Index);
  EXPECT_EQ(window->Data_Page_Control->currentWidget(), window->Welcome_Page);
  // A hidden page is not chosen: the Welcome page stands in.
  SetVarBool("SYS", "SHOW_GLOBRIX", false);
  window->Change_Page(Globrix_Page_Index);
  EXPECT_EQ(window->Active_Page(), Welcome_Page_Index);
  EXPECT_FALSE(window->Primary_Page_Control->isTabVisible(Globrix_Page_Index));

}

TEST_F(MainWindowTest, every_menu_item_and_tool_button_hands_its_command_to_the_command_layer) {
  auto window = make_window();
  window->show();
  ASSERT_TRUE(window->FormShow());

  std::vector<QAction*> items;
  for (QMenu* popup : {window->Preferences_Popup, window->Window_Popup, window->Help_Popup})
    command_items(popup, items);
  std::size_t pulldowns = 0;
  for (const TPageBar& bar : Main_Page_Bars())
    for (const TPageButton& button : bar.Buttons) {
      if (button.Pulldown.empty()) continue;
      ASSERT_TRUE(window->Pulldowns.count(button.Pulldown)) << button.Pulldown;
      QMenu* pulldown = window->Pulldowns[button.Pulldown];
      // The button drops its pull-down.
      EXPECT_EQ(window->Page_Buttons[button.Name]->menu(), pulldown) << button.Name;
      const std::size_t before = items.size();
      command_items(pulldown, items);
      EXPECT_GT(items.size(), before) << button.Pulldown << " has no command";
      ++pulldowns;
    }
  EXPECT_EQ(pulldowns, 39u);
  for (QAction* button : window->Project_Bar->actions()) items.push_back(button);
  ASSERT_EQ(window->Project_Bar->actions().size(), 18);

  // Commands the main window runs itself, not through the command layer.
  const std::set<int> own = {folivane_command, scenaro_2d_command, scenaro_3d_command};
  std::size_t walked = 0, not_built = 0;
  for (QAction* item : items) {
    const int command = Menu_Item_Command(item);
    calls.clear();
    item->trigger();
    if (!item->isEnabled()) {
      // Not in this build: the item stays in place, says so and runs nothing.
      EXPECT_TRUE(item->toolTip().contains(QString::fromLatin1(Not_Built_Tip))) << item->text().toStdString();
      EXPECT_TRUE(calls.empty()) << item->text().toStdString();
      ++not_built;
      continue;
    }
    if (own.count(command)) {
      EXPECT_TRUE(calls.empty()) << item->text().toStdString();
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << item->text().toStdString();
    EXPECT_EQ(calls[0].command, command) << item->text().toStdString();
    EXPECT_EQ(calls[0].modal, command == picshow_command);
    ++walked;
  }
  EXPECT_GT(walked, 0u);
  EXPECT_GT(walked + not_built, 300u);
  // The 3D viewer and the page editor are not part of this build yet: their
  // project buttons are disabled too.
  for (const char* name : {"Scenaro3D_Action_", "Folivane_Action_"}) {
    EXPECT_FALSE(window->Project_Actions.at(name)->isEnabled()) << name;
    EXPECT_EQ(window->Project_Actions.at(name)->toolTip().toStdString(), Not_Built_Tip) << name;
  }
}

TEST_F(MainWindowTest, project_actions_and_action_buttons_run_their_commands) {
  auto window = make_window();
  const std::pair<const char*, TOvCommandType> cases[] = {
      {"New_Project_Action_", new_project_command},     {"Open_Project_Action_", open_project_command},
      {"Recent_Project_Action_", recent_projects_command}, {"Move_Project_Action_", move_project_command},
      {"Rename_Project_Action_", rename_project_command}, {"Project_Notes_Action_", project_notes_command},
      {"Project_Users_Action_", show_users_command},    {"Database_Settings_Action_", edit_db_settings_command},
      {"OCL_Action_", ocl_command}};
  for (const auto& [name, command] : cases) {
    calls.clear();
    window->Project_Actions[name]->trigger();
    ASSERT_EQ(calls.size(), 1u) << name;
    EXPECT_EQ(calls[0].command, command) << name;
  }
  // The Compile OCL button of the Welcome bar runs the same action.
  calls.clear();
  window->Page_Buttons["wCompileOCL"]->click();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].command, ocl_command);
  // The project folder pull-down holds the designed actions.
  EXPECT_EQ(window->Project_Folder_Button->menu(), window->Project_Folder_Pulldown);
  EXPECT_TRUE(window->Project_Folder_Pulldown->actions().contains(window->Project_Actions["Move_Project_Action_"]));
}

TEST_F(MainWindowTest, a_switched_off_pulldown_is_not_built_and_its_button_is_hidden) {
  SetVarBool("SYS", "SHOW_GQ_POINTS", false);
  DNA->Geek_Mode = false;
  auto window = make_window();
  EXPECT_FALSE(window->Pulldowns.count("gPoints"));
  EXPECT_FALSE(window->Page_Button_Actions["gPointsButton"]->isVisible());
  EXPECT_FALSE(window->Pulldowns.count("wGeekStuff"));
  EXPECT_TRUE(window->Pulldowns.count("gLines"));
}

TEST_F(MainWindowTest, the_default_entry_is_the_command_layer) {
  auto window = make_window(false);
  using TEntry = bool (*)(TOvCommandType, TSuperGrid*, bool);
  ASSERT_NE(window->Command_Entry.target<TEntry>(), nullptr);
  EXPECT_EQ(*window->Command_Entry.target<TEntry>(), &ExecuteCommand);
  window->show();
  ASSERT_TRUE(window->FormShow());
  // The Utilities item of the command layer switches the page of this window.
  window->Change_Page(Welcome_Page_Index);
  ASSERT_TRUE(ExecuteCommand(utilities_command, window->Datasheet(), false));
  EXPECT_EQ(window->Active_Page(), Utilities_Page_Index);
  // "Close" of the project bar goes through the command layer and closes the window.
  QAction* close_button = nullptr;
  for (QAction* button : window->Project_Bar->actions())
    if (Menu_Item_Command(button) == close_command) close_button = button;
  ASSERT_NE(close_button, nullptr);
  close_button->trigger();
  EXPECT_TRUE(ov_test::wait_until([&] { return !window->isVisible(); }, 2000));
}

// The page, project-manager and window-arranging commands act on this
// window and on the windows its Window pull-down lists.
TEST_F(MainWindowTest, page_and_window_commands_arrange_the_window_and_its_listed_windows) {
  auto window = make_window(false);
  window->show();
  ASSERT_TRUE(window->FormShow());
  const std::pair<TOvCommandType, int> pages[] = {{globrix_command, Globrix_Page_Index},
                                                  {welcome_command, Welcome_Page_Index}};
  for (const auto& [command, page] : pages) {
    ASSERT_TRUE(ExecuteCommand(command, window->Datasheet(), false)) << command;
    EXPECT_EQ(window->Active_Page(), page) << command;
  }
  window->Show_Project_Manager->click();
  ASSERT_FALSE(window->Show_Project_Manager->isChecked());
  ASSERT_TRUE(ExecuteCommand(project_manager_command, window->Datasheet(), false));
  EXPECT_TRUE(window->Show_Project_Manager->isChecked());
  EXPECT_TRUE(window->PM->isVisible());
  EXPECT_TRUE(GetVarBool("SYS", "DISPLAY_PROJECT_MANAGER", false));

  // Two viewers and a window the pull-down does not list.
  QWidget first, second, other;
  first.setProperty(Window_Kind_Property, "2D");
  second.setProperty(Window_Kind_Property, "3D");
  for (QWidget* shown : {&first, &second, &other}) {
    shown->setGeometry(5, 5, 100, 80);
    shown->show();
  }
  ASSERT_TRUE(ExecuteCommand(cascade_command, window->Datasheet(), false));
  const QRect area = window->screen()->availableGeometry();
  EXPECT_EQ(first.size(), QSize(area.width() * 2 / 3, area.height() * 2 / 3));
  EXPECT_EQ(second.size(), first.size());
  // One title bar apart, in the order the pull-down lists them.
  const QPoint apart = second.pos() - first.pos();
  EXPECT_TRUE(apart == QPoint(30, 30) || apart == QPoint(-30, -30)) << apart.x() << ", " << apart.y();
  EXPECT_EQ(other.geometry(), QRect(5, 5, 100, 80));
  ASSERT_TRUE(ExecuteCommand(tile_command, window->Datasheet(), false));
  // Two windows side by side, each half the work area.
  const QRect left(area.x(), area.y(), area.width() / 2, area.height());
  const QRect right = left.translated(area.width() / 2, 0);
  EXPECT_TRUE((first.geometry() == left && second.geometry() == right) ||
              (first.geometry() == right && second.geometry() == left))
      << first.geometry().x() << " " << second.geometry().x();
  EXPECT_EQ(other.geometry(), QRect(5, 5, 100, 80));

  // The Window pull-down opens with the two listed at its end.
  first.setWindowTitle("Plan");
  second.setWindowTitle("Scene");
  ASSERT_TRUE(ExecuteCommand(window_command, window->Datasheet(), false));
  auto* pulldown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(pulldown, nullptr);
  QStringList listed;
  for (QAction* item : pulldown->actions())
    if (item->text().endsWith("Plan") || item->text().endsWith("Scene")) listed << item->text().mid(4);
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"Plan", "Scene"}));
  pulldown->close();
}

TEST_F(MainWindowTest, an_aborted_command_reports_nothing_more_and_a_failed_one_its_error) {
  auto window = make_window(false);
  bool abort = true;
  window->Command_Entry = [&abort](TOvCommandType, TSuperGrid*, bool) -> bool {
    if (abort) throw EZardozAbort();
    throw EOvError("The grid could not be read.");
  };
  QAction* item = nullptr;
  for (QAction* button : window->Project_Bar->actions())
    if (Menu_Item_Command(button) >= 0 && Menu_Item_Command(button) != close_command) item = button;
  ASSERT_NE(item, nullptr);
  // A menu item, and a project action.
  for (QAction* action : {item, window->Project_Actions["OCL_Action_"]}) {
    TProgramEnvironment::Boxes->boxes.clear();
    abort = true;
    action->trigger();
    EXPECT_TRUE(TProgramEnvironment::Boxes->boxes.empty()) << action->text().toStdString();
    abort = false;
    action->trigger();
    EXPECT_TRUE(TProgramEnvironment::Boxes->saw("The grid could not be read.")) << action->text().toStdString();
  }
}

// Whether an export may replace its output file is the window's question;
// without the window (a script) the command layer has no one to ask.
TEST_F(MainWindowTest, the_window_asks_before_an_output_file_is_replaced) {
  {
    auto window = make_window();
    const auto& confirm = Command_Services().Confirm_Replace_Output;
    ASSERT_TRUE(confirm);
    TProgramEnvironment::Face->answers = {TMessageAnswer::No, TMessageAnswer::Yes};
    EXPECT_FALSE(confirm("/data/Wide.txt"));
    EXPECT_TRUE(confirm("/data/Wide.txt"));
    const auto& asked = TProgramEnvironment::Face->requests;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Overwrite?");
    EXPECT_EQ(asked[0].text, "The file \"/data/Wide.txt\" exists, delete it?");
    EXPECT_EQ(asked[0].default_answer, TMessageAnswer::Yes);
  }
  EXPECT_FALSE(Command_Services().Confirm_Replace_Output);
}

TEST_F(MainWindowTest, files_open_by_extension_and_others_are_refused) {
  auto window = make_window();
  window->show();
  ASSERT_TRUE(window->FormShow());
  // Beside the project, so its file lists stay as the other tests expect.
  const std::filesystem::path folder = TProgramEnvironment::Project.parent_path() / "Loads";
  std::filesystem::create_directories(folder);
  for (const char* name : {"picture.xyz", "script.OCL", "plot.ov2d"}) std::ofstream(folder / name) << "";
  window->LoadFile((folder / "picture.xyz").string());
  EXPECT_TRUE(TProgramEnvironment::Boxes->saw("Unable to load files with extension .xyz."));
  TProgramEnvironment::Face->requests.clear();
  window->LoadFile((folder / "script.OCL").string());
  EXPECT_TRUE(TProgramEnvironment::Face->requests.empty());
  window->LoadFile((folder / "plot.ov2d").string());
  EXPECT_TRUE(TProgramEnvironment::Face->saw("The 2D viewer is not available yet"));
  // A mistyped name opens nothing and says so.
  TProgramEnvironment::Face->requests.clear();
  window->LoadFile((folder / "missing.ov2d").string());
  EXPECT_TRUE(TProgramEnvironment::Boxes->saw("The file " + (folder / "missing.ov2d").string() + " does not exist."));
  EXPECT_FALSE(TProgramEnvironment::Face->saw("The 2D viewer is not available yet"));
}

}  // namespace

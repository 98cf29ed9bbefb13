#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QMetaObject>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "commands/command_run.h"
#include "commands/command_table.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/ui/viewer_window_services.h"
#include "core/ui/zardoz_window.h"
#include "database/global_obj.h"
#include "database_tools/ui/new_project_wizard_dialog.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"
#include "shell/program/program_main.h"
#include "shell/ui/main_window.h"
#include "shell/ui/project_manager.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n  " + name;
  return text;
}

std::vector<std::string> visible_tabs(const TOV& window) {
  std::vector<std::string> tabs;
  for (int tab = 0; tab < window.Primary_Page_Control->count(); ++tab)
    if (window.Primary_Page_Control->isTabVisible(tab))
      tabs.push_back(window.Primary_Page_Control->tabText(tab).toStdString());
  return tabs;
}

const std::vector<std::string> all_pages{"Welcome", "Globrix", "Utilities", "Borehole Manager"};

// A new user starts the program with nothing: no settings, no project, no
// history. The window opens on the Welcome page with every page shown, in
// the default project folder the program made in the user's root.
TEST_F(ProgramTest, a_first_start_opens_the_window_on_the_welcome_page_in_a_default_project) {
  TOV& window = open_window();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Active_Page(), Welcome_Page_Index);
  EXPECT_EQ(visible_tabs(window), all_pages);

  const fs::path samples = account.user_root() / "Samples";
  ASSERT_NE(GlobalObj, nullptr);
  EXPECT_EQ(GlobalObj->project_folder(), samples.string());
  EXPECT_TRUE(fs::is_directory(samples / "System"));
  EXPECT_EQ(GetVarString("SYS", "PROJECT_FOLDER", ""), samples.string());
  EXPECT_FALSE(dialogs.saw("History list is empty"));

  // The project manager lists the new project's files on the left, and the
  // progress of making the project is gone once it is made.
  ASSERT_TRUE(Wait_Until([&] { return window.PM->isVisible() && window.PM->width() > 0; }, 2000))
      << "the project manager is " << window.Project_Manager_Panel->width() << " pixels wide";
  EXPECT_TRUE(window.Show_Project_Manager->isChecked());
  EXPECT_GE(window.Project_Manager_Panel->width(), 200);
  QCoreApplication::processEvents();
  for (QWidget* shown : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<TZardoz*>(shown) && shown->isVisible())
        << "a progress window is left open: " << shown->windowTitle().toStdString();

  // Hidden, the panel keeps a strip with its check box, so that the user
  // can show it again.
  window.Show_Project_Manager->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.PM->isVisible());
  EXPECT_GT(window.Project_Manager_Panel->width(), 0);
  EXPECT_TRUE(window.Show_Project_Manager->isVisible());
  EXPECT_GT(window.Show_Project_Manager->width(), 0);
  window.Show_Project_Manager->click();
  QCoreApplication::processEvents();
  EXPECT_GE(window.Project_Manager_Panel->width(), 200);
}

// The README's order: the demo script runs on a fresh account, then the
// program is opened. The script run makes the settings; the window must
// still show its pages.
TEST_F(ProgramTest, a_script_run_on_a_fresh_account_writes_its_outputs_and_the_window_then_shows_every_page) {
  const fs::path demo = account.root() / "demo";
  fs::create_directories(demo);
  for (const char* file : {"demo.ocl", "Survey.ovDat"}) fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / file, demo / file);

  QString errors;
  ASSERT_EQ(run_program_process({QString::fromStdString((demo / "demo.ocl").string())}, &errors), 0)
      << errors.toStdString();
  for (const char* output : {"Demo_Elevation.OvGrd", "Demo_Map.Ov2D", "Demo_Map.png"})
    EXPECT_GT(fs::file_size(demo / output), 1000u) << output;
  ASSERT_TRUE(fs::exists(account.global_ini()));

  TOV& window = open_window();
  EXPECT_EQ(visible_tabs(window), all_pages);
  EXPECT_EQ(window.Active_Page(), Welcome_Page_Index);
  EXPECT_EQ(GlobalObj->project_folder(), demo.string());
}

template <typename Window>
std::vector<Window*> shown_windows() {
  std::vector<Window*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) found.push_back(window);
  return found;
}

// A second start while the window is open hands its file to the running
// copy and ends: the running copy opens it as a first start with that
// argument would, by its full name (the second start's folder is not the
// running copy's), and reports a file it cannot open. A script is not
// handed over: it runs on its own, beside the open window.
TEST_F(ProgramTest, a_second_start_has_the_running_copy_open_its_file_and_a_script_runs_on_its_own) {
  TOV& window = open_window();
  const fs::path demo = account.home() / "demo";
  fs::create_directories(demo);
  for (const char* file : {"demo.ocl", "Survey.ovDat"}) fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / file, demo / file);
  QString errors;
  ASSERT_EQ(run_program_process({QStringLiteral("demo/demo.ocl")}, &errors), 0) << errors.toStdString();
  EXPECT_GT(fs::file_size(demo / "Demo_Map.Ov2D"), 1000u);
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown_windows<TSC2DFrm>().empty());
  EXPECT_EQ(run_log().find("handed over"), std::string::npos);

  std::ofstream(demo / "one box.Du3Z")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<S3D><GROUP Enabled=\"y\"><NAME>Data</NAME>"
         "<CUBES Enabled=\"y\"><NAME>Box</NAME><CUBE><COLOR Red=\"255\" Green=\"0\" Blue=\"0\"/>"
         "<VERTEX_3D><X>0</X><Y>0</Y><Z>0</Z></VERTEX_3D><VERTEX_3D><X>10</X><Y>10</Y><Z>10</Z></VERTEX_3D>"
         "</CUBE></CUBES></GROUP></S3D>\n";
  ASSERT_EQ(run_program_process({QStringLiteral("demo/one box.Du3Z")}), 0);
  ASSERT_TRUE(Wait_Until([] { return shown_windows<TSC3DMainFrm>().size() == 1; }));
  EXPECT_EQ(shown_windows<TSC3DMainFrm>().front()->windowTitle(), "Scenaro3D - one box.Du3Z");

  // The second start says where its request went, once.
  QString said;
  ASSERT_EQ(run_program_process({QStringLiteral("demo/Demo_Map.Ov2D")}, nullptr, &said), 0);
  EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
  EXPECT_TRUE(said.contains("already running")) << said.toStdString();
  ASSERT_TRUE(Wait_Until([] { return shown_windows<TSC2DFrm>().size() == 1; }));
  EXPECT_EQ(shown_windows<TSC2DFrm>().front()->SCFrame->graphic_file_name, (demo / "Demo_Map.Ov2D").string());

  // With a project folder the running copy moves to it first, then opens
  // the datasheet there.
  ASSERT_NE(GlobalObj->project_folder(), demo.string());
  ASSERT_EQ(run_program_process({"-Project", "demo", "demo/Survey.ovDat"}), 0);
  ASSERT_TRUE(Wait_Until([&] { return window.RU->SuperGrid().File_Name == (demo / "Survey.ovDat").string(); }))
      << window.RU->SuperGrid().File_Name;
  EXPECT_EQ(GlobalObj->project_folder(), demo.string());
  EXPECT_GT(window.RU->SuperGrid().RowCount(), 1);

  // What a first start reports, the running copy reports too.
  const std::pair<QString, QString> reported[] = {
      {"demo/Demo_Elevation.OvGrd", "Unable to load files with extension .OvGrd."},
      {"demo/missing.Du3Z",
       "The file " + QString::fromStdString((demo / "missing.Du3Z").string()) + " does not exist."}};
  for (const auto& [name, report] : reported) {
    dialogs.click(report, "Continue");
    ASSERT_EQ(run_program_process({name}), 0) << name.toStdString();
    EXPECT_TRUE(Wait_Until([&] { return !dialogs.pending(); })) << report.toStdString();
  }
  EXPECT_EQ(shown_windows<TSC3DMainFrm>().size(), 1u);

  // A start without arguments only brings the open window to the front,
  // also out of its minimised state.
  window.showMinimized();
  ASSERT_TRUE(Wait_Until([&] { return window.isMinimized(); }));
  ASSERT_EQ(run_program_process({}, nullptr, &said), 0);
  EXPECT_TRUE(said.contains("already running")) << said.toStdString();
  EXPECT_TRUE(Wait_Until([&] { return !window.isMinimized(); }));
}

// A new user makes a project of their own: the New Project wizard from the
// project panel, an embedded database in a new folder of the user's root.
TEST_F(ProgramTest, a_new_project_is_made_through_the_wizard_and_opened) {
  TOV& window = open_window();
  const fs::path site = account.user_root() / "Quarry Site";
  dialogs.expect([&site](QWidget* dialog) {
    auto* wizard = qobject_cast<TdlgNewDB*>(dialog);
    if (!wizard) return false;
    wizard->edtName->setText(QString::fromStdString(site.string()));
    wizard->Finish();
    return true;
  });
  dialogs.click("Please confirm your choice of Units", "Yes");
  window.Project_Actions.at("New_Project_Action_")->trigger();
  ASSERT_TRUE(Wait_Until([&] { return GlobalObj && GlobalObj->project_folder() == site.string(); }))
      << "the project is " << (GlobalObj ? GlobalObj->project_folder() : std::string());
  EXPECT_FALSE(dialogs.pending());
  EXPECT_TRUE(fs::exists(site / "Quarry Site.sqlite"));
  EXPECT_TRUE(fs::is_directory(site / "System"));
  EXPECT_EQ(window.Project_Label->currentText().toStdString(), site.string());
}

// A window size and place saved on a larger screen: the window comes up
// inside this screen's work area, and closing it saves what it showed.
TEST_F(ProgramTest, a_window_saved_on_a_larger_screen_fits_this_one) {
  fs::create_directories(account.config_folder());
  ov_test::write_file(account.global_ini(),
                      "\xEF\xBB\xBF[SYS]\r\nMAIN_MENU_WIDTH=3000\r\nMAIN_MENU_HEIGHT=2000\r\n"
                      "MAIN_MENU_LEFT=2500\r\nMAIN_MENU_TOP=1500\r\n");
  TOV& window = open_window();
  ASSERT_TRUE(Wait_Until([&] { return window.isVisible(); }));
  QCoreApplication::processEvents();
  const QRect work = window.screen()->availableGeometry();
  EXPECT_TRUE(work.contains(window.frameGeometry()))
      << "frame " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
      << window.frameGeometry().width() << "x" << window.frameGeometry().height();
  const QRect shown = window.geometry();
  const QPoint frame_corner = window.frameGeometry().topLeft();
  ASSERT_EQ(end_program(), 0);
  const std::string ini = ov_test::read_file(account.global_ini());
  for (const auto& [name, value] :
       {std::pair{"MAIN_MENU_WIDTH", shown.width()}, std::pair{"MAIN_MENU_HEIGHT", shown.height()},
        std::pair{"MAIN_MENU_LEFT", frame_corner.x()}, std::pair{"MAIN_MENU_TOP", frame_corner.y()}})
    EXPECT_NE(ini.find(std::string(name) + "=" + std::to_string(value) + "\r\n"), std::string::npos) << name;
}

// Every hook a module leaves is filled by the program's own start-up; a
// hook whose provider is not built yet stays marked as awaiting it.
TEST_F(ProgramTest, the_window_start_up_fills_every_service_slot) {
  open_window();
  EXPECT_EQ(joined(Empty_Service_Slots(TServiceFace::Window)), "") << "empty service slots";
  EXPECT_EQ(joined(Filled_Awaiting_Slots()), "") << "filled slots still marked as awaiting a later part";
}

TEST_F(ProgramTest, the_script_start_up_fills_every_service_slot_of_a_run_without_windows) {
  const fs::path script = account.root() / "Empty.ocl";
  ov_test::write_file(script, ": nothing to do\r\n");
  program = std::make_unique<TProgramMain>(std::vector<std::string>{script.string()}, ORVANE16_PROGRAM);
  ASSERT_TRUE(program->Start());
  ASSERT_TRUE(program->Batch());
  ASSERT_TRUE(program->Assemble());
  EXPECT_EQ(joined(Empty_Service_Slots(TServiceFace::Batch)), "") << "empty service slots";
  EXPECT_EQ(program->Run_Script(), 0);
}

// A script run where there is a display shows the plot and the scene that
// GENERAL 2D_DISPLAY and 3D_DISPLAY ask for in viewer windows of their own;
// the program then waits until the user has closed them.
TEST_F(ProgramTest, a_script_run_with_a_display_shows_its_plot_and_scene_until_their_windows_are_closed) {
  const fs::path demo = account.root() / "shown";
  fs::create_directories(demo);
  fs::copy_file(fs::path(OV_SAMPLES_FOLDER) / "Survey.ovDat", demo / "Survey.ovDat");
  std::string script = ov_test::read_file(fs::path(OV_SAMPLES_FOLDER) / "demo.ocl");
  script.replace(script.find("DEFINE: GRIDMAP 3D No"), 21, "DEFINE: GRIDMAP 3D Yes");
  script.replace(script.find("EXECUTE: gridmap"), 16,
                 "DEFINE: GENERAL 2D_DISPLAY Yes\r\nDEFINE: GENERAL 3D_DISPLAY Yes\r\n"
                 "DEFINE: GENERAL 3D_OUTPUT Demo_Surface.Du3Z\r\nEXECUTE: gridmap");
  ov_test::write_file(demo / "shown.ocl", script);
  program = std::make_unique<TProgramMain>(std::vector<std::string>{(demo / "shown.ocl").string()}, ORVANE16_PROGRAM);
  ASSERT_TRUE(program->Start());
  ASSERT_TRUE(program->Batch());
  ASSERT_TRUE(program->Assemble());
  EXPECT_EQ(program->Run_Script(), 0) << run_log();

  const auto viewers = [](const char* kind) {
    std::vector<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window->property(Window_Kind_Property).toString() == QLatin1String(kind))
        found.push_back(window);
    return found;
  };
  const std::vector<QWidget*> plots = viewers("2D viewer"), scenes = viewers("3D viewer");
  ASSERT_EQ(plots.size(), 1u);
  ASSERT_EQ(scenes.size(), 1u);
  QString shown;
  QMetaObject::invokeMethod(plots.front(), Window_File_Method, Q_RETURN_ARG(QString, shown));
  EXPECT_EQ(fs::path(shown.toStdString()).filename(), "Demo_Map.Ov2D");
  QMetaObject::invokeMethod(scenes.front(), Window_File_Method, Q_RETURN_ARG(QString, shown));
  EXPECT_EQ(fs::path(shown.toStdString()).filename(), "Demo_Surface.Du3Z");

  // The user closes the windows one after the other; the wait ends with the last.
  QTimer::singleShot(0, plots.front(), [&] {
    plots.front()->close();
    QTimer::singleShot(0, scenes.front(), [&] { scenes.front()->close(); });
  });
  program->Wait_For_Viewer_Windows();
  EXPECT_TRUE(viewers("2D viewer").empty());
  EXPECT_TRUE(viewers("3D viewer").empty());
}

// The documented list of commands without an engine is what the program's
// window greys (an empty list now that every command has its engine): a
// command that gets its engine leaves the list, and none is missing from it. (A script run cannot run the few commands that need the
// window either, but those are not missing from the program.)
TEST_F(ProgramTest, the_commands_not_in_this_version_are_the_documented_ones) {
  open_window();
  std::set<std::string> unbuilt, documented;
  for (int number = 1; number < 1000; ++number) {
    const auto command = static_cast<TOvCommandType>(number);
    const std::string name = Command_Name_Of(command);
    if (!name.empty() && !Command_Built(command)) unbuilt.insert(name);
  }
  std::ifstream list(fs::path(OV_DOCS_FOLDER) / "commands_not_in_this_version.md");
  ASSERT_TRUE(list.good());
  for (std::string line; std::getline(list, line);)
    if (line.starts_with("- `") && line.ends_with("`")) documented.insert(line.substr(3, line.size() - 4));
  EXPECT_EQ(unbuilt, documented);
}

}  // namespace
}  // namespace ov_program

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <csignal>
#include <filesystem>
#include <string>

#include "commands/command_run.h"
#include "commands/command_table.h"
#include "commands/menu_table.h"
#include "commands/ui/menu_maker.h"
#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "core/db/db_error.h"
#include "program/program_harness.h"
#include "shell/ui/main_window.h"
#include "shell/ui/warning_dialogs.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// A menu item of a command this build cannot run sits in its place,
// disabled, with a tip that says so; every enabled command item is one the
// command switch can run.
TEST_F(ProgramTest, menu_items_of_commands_not_built_are_disabled_with_a_tip) {
  TOV& window = open_window();
  QAction* not_built = nullptr;
  for (QAction* item : window.findChildren<QAction*>()) {
    const int number = Menu_Item_Command(item);
    if (number < 0 || number == undefined_command || item->menu()) continue;
    const auto command = static_cast<TOvCommandType>(number);
    if (Command_Built(command)) {
      EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
      continue;
    }
    if (!not_built) not_built = item;
    EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(item->toolTip().contains(QString::fromLatin1(Not_Built_Tip))) << item->text().toStdString();
  }
  // A command that is built runs from its item.
  QAction* about = command_action(about_command);
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isEnabled());
  // Once every command the window offers is built there is no disabled item
  // left to look at.
  if (!not_built) return;

  // Triggering the item of a command that is not built opens nothing.
  EXPECT_FALSE(not_built->isEnabled());
  not_built->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs.seen().empty());

  // The tip shows where the user points: every menu that holds such an item
  // (the pages' menus, the datasheet's, the project button's) shows its
  // items' tips, which menus do not by default.
  QMenu* shown_in = nullptr;
  QAction* pointed = nullptr;
  for (QMenu* menu : window.findChildren<QMenu*>())
    for (QAction* item : menu->actions())
      if (!item->isEnabled() && item->toolTip().contains(QString::fromLatin1(Not_Built_Tip))) {
        EXPECT_TRUE(menu->toolTipsVisible()) << menu->objectName().toStdString() << " / " << item->text().toStdString();
        if (!shown_in && menu->title().isEmpty() == false) {
          shown_in = menu;
          pointed = item;
        }
      }
  ASSERT_NE(shown_in, nullptr);
  shown_in->popup(window.geometry().center());
  ASSERT_TRUE(Wait_Until([&] { return shown_in->isVisible(); }));
  const QPoint at = shown_in->actionGeometry(pointed).center();
  QHelpEvent help(QEvent::ToolTip, at, shown_in->mapToGlobal(at));
  QApplication::sendEvent(shown_in, &help);
  EXPECT_TRUE(QToolTip::text().contains(QString::fromLatin1(Not_Built_Tip))) << QToolTip::text().toStdString();
  shown_in->hide();
}

// Every command whose options form is shown before it runs finds its option
// tree in the shipped menu table: a missing one greets the user with "Unable
// to locate ... menu." each time the command is chosen.
TEST_F(ProgramTest, every_built_command_with_an_options_form_finds_its_menu) {
  open_window();
  const TMenuTable table = TMenuTable::Load(TMenuTable::Table_File_Name());
  std::vector<std::string> missing;
  for (int number = 0; number < Command_Count; ++number) {
    const auto command = static_cast<TOvCommandType>(number);
    if (!Attributes_Of(command).Has_Menu || Command_Has_No_Case(command) || !Command_Built(command)) continue;
    TMenuDefinition menu;
    if (!table.Read_Menu(Command_Name_Of(command), menu) || menu.Caption.empty())
      missing.push_back(Command_Name_Of(command));
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
}

// The numbered messages the program shows come from the message file that is
// installed beside the help pages: each has its own title and text, never
// the box that says the file is missing or the number undefined.
TEST_F(ProgramTest, numbered_messages_read_their_text_from_the_installed_message_file) {
  open_window();
  const std::string path = Zardoz_Get_Error_File_Path();
  ASSERT_TRUE(fs::exists(path)) << path;
  for (const int number : {1025, 1033, 1035, 1040, 1052, 1060, 1090, 1101, 1103, 1105, 1108, 1109, 1113, 1123}) {
    const TZardozBox box = Zardoz_Box(mtError, "", number, path);
    EXPECT_GT(box.caption.size(), std::string("Error: ").size()) << number;
    ASSERT_GE(box.lines.size(), 2u) << number;
    EXPECT_EQ(box.lines[0], "") << number;
    EXPECT_FALSE(box.lines[1].empty()) << number;
    for (const std::string& line : box.lines) {
      EXPECT_EQ(line.find("is not defined"), std::string::npos) << number;
      EXPECT_EQ(line.find("is missing"), std::string::npos) << number;
    }
  }
  EXPECT_EQ(Zardoz_Box(mtError, "", 1101, path).caption, "Error: Nothing To Do");
}

// The abort that ends an operation after its reason was shown (a borehole
// left without a name when the next command posts it, a declined question)
// reaches the event loop quietly: no unexpected-error dialog, no crash report.
TEST_F(ProgramTest, an_abort_that_leaves_a_slot_ends_its_operation_quietly) {
  TOV& window = open_window();
  QTimer::singleShot(0, &window, [] { throw EZardozAbort(); });
  QTest::qWait(200);
  ASSERT_TRUE(Wait_Until([&] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.seen().empty()) << dialogs.seen().front().text.toStdString();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(fs::exists(account.config_folder() / "Orvane_Crash_Report.txt"));
  EXPECT_EQ(run_log().find("Unexpected error"), std::string::npos);
}

// An exception that leaves a slot reaches the event loop: the user is shown
// the unexpected-error dialog and the program goes on with its data.
// "Ignore & Continue" ends there; "Report Error / Restart" writes the crash
// report and says where it is.
TEST_F(ProgramTest, an_exception_thrown_in_a_slot_is_shown_and_the_program_goes_on) {
  TOV& window = open_window();
  const std::string reason = "The dataset cannot be edited: it does not read one table with a key";
  const fs::path report = account.config_folder() / "Orvane_Crash_Report.txt";

  dialogs.click(QString::fromStdString(reason), "Ignore & Continue");
  QTimer::singleShot(0, &window, [&reason] { throw EDbError(reason); });
  ASSERT_TRUE(Wait_Until([&] { return !dialogs.pending(); }));
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(fs::exists(report));
  EXPECT_NE(run_log().find("Unexpected error: " + reason), std::string::npos);

  dialogs.click(QString::fromStdString(reason), "Report Error / Restart");
  dialogs.click("The error report was written", "OK");
  QTimer::singleShot(0, &window, [&reason] { throw EDbError(reason); });
  ASSERT_TRUE(Wait_Until([&] { return !dialogs.pending(); }));
  EXPECT_TRUE(window.isVisible());
  ASSERT_TRUE(fs::exists(report));
  const std::string text = ov_test::read_file(report);
  EXPECT_NE(text.find("reason: " + reason), std::string::npos) << text;
  EXPECT_NE(text.find("project: " + (account.user_root() / "Samples").string()), std::string::npos) << text;
  EXPECT_NE(text.find("version info: Version Info - Program"), std::string::npos) << text;
}

// What cannot be survived still leaves a report: the program, killed by a
// fatal signal while its window is open, writes the crash report first.
TEST_F(ProgramTest, a_fatal_signal_writes_the_crash_report) {
  const fs::path report = account.config_folder() / "Orvane_Crash_Report.txt";
  const fs::path database = account.user_root() / "Samples" / "Samples.sqlite";
  QProcess running;
  running.setEnvironment(account.process_environment());
  running.start(QStringLiteral(ORVANE16_PROGRAM), {});
  ASSERT_TRUE(running.waitForStarted());
  // The first start has opened its project once the database is there.
  ASSERT_TRUE(Wait_Until([&] { return fs::exists(database); }, 60000));
  ::kill(static_cast<pid_t>(running.processId()), SIGSEGV);
  ASSERT_TRUE(running.waitForFinished(30000));
  EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
  ASSERT_TRUE(fs::exists(report));
  const std::string text = ov_test::read_file(report);
  EXPECT_NE(text.find("reason: fatal signal SIGSEGV"), std::string::npos) << text;
  EXPECT_NE(text.find("version info: "), std::string::npos) << text;
  EXPECT_NE(text.find("backtrace:\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace ov_program

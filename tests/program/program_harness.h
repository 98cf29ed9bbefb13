#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/command_type.h"
#include "shell/program/program_main.h"
#include "support/test_environment.h"

class TSCScalebar;

class QAction;
class QWidget;
class TOV;
class TSuperMenuForm;

// The running program, driven as a user drives it. Each test is one run of
// the program in this process, on a fresh account: main()'s own steps
// (TProgramMain), the same assembly of services, the same main window,
// under an X server of the harness's own (see main.cpp). CTest starts every
// test in a process of its own, so each run starts the program from nothing.
namespace ov_program {

// A new user's account: HOME, the XDG folders, the temporary and runtime
// folders point into an empty folder; no machine-wide overrides; no session
// bus (the automation service is not started).
class TFreshAccount : public ov_test::ScopedEnvironment {
 public:
  TFreshAccount();
  std::filesystem::path documents() const { return home() / "Documents"; }
  // The root of the user's project folders.
  std::filesystem::path user_root() const { return documents() / "Orvane16 Data"; }
  // The per-user configuration folder: Global INI, run log, histories.
  std::filesystem::path config_folder() const { return home() / ".local/share/Vantorel/Orvane16"; }
  std::filesystem::path global_ini() const { return config_folder() / "Orvane_Menus.ini"; }
  // The environment of a program started as another process on this account.
  QStringList process_environment() const;
};

// What a modal window showed: its title, every text it held and the
// captions of its visible buttons (without ampersands).
struct TSeenDialog {
  QString title;
  QString text;
  QString class_name;
  QStringList buttons;
};

// Answers the modal windows the program opens, in order: each handler gets
// the window and returns true when it has dealt with it (clicked a button,
// filled a field). A window no handler takes is recorded and closed, so that
// a test never hangs on an unexpected question.
class TDialogAnswerer {
 public:
  TDialogAnswerer();
  ~TDialogAnswerer();
  using THandler = std::function<bool(QWidget* dialog)>;
  void expect(THandler handler);
  // Clicks the button whose text contains the caption (ampersands ignored)
  // in the next window whose text contains the part.
  void click(const QString& text_part, const QString& button_caption);
  // Answers the next file dialog with the file.
  void choose_file(const std::filesystem::path& file);
  const std::vector<TSeenDialog>& seen() const { return m_seen; }
  // The windows that no handler took.
  const std::vector<TSeenDialog>& unexpected() const { return m_unexpected; }
  bool saw(const QString& text_part) const;
  // Whether a handler is still waiting for its window or still at work.
  bool pending() const { return !m_handlers.empty() || m_running > 0; }

 private:
  void schedule();
  void poll();
  std::deque<THandler> m_handlers;
  std::vector<TSeenDialog> m_seen;
  std::vector<TSeenDialog> m_unexpected;
  std::unique_ptr<QObject> m_context;
  // The windows a handler is at work on, which later looks leave alone.
  QSet<QWidget*> m_answering;
  int m_running = 0;
};

// Every text a window holds: labels, text views, message boxes.
TSeenDialog Describe_Dialog(QWidget* dialog);
// Clicks the window's button whose text (without ampersands) contains the
// caption; false when there is none.
bool Click_Button(QWidget* dialog, const QString& caption);

// Shows a file dialog in the folder and closes it, as a user who browsed
// there: Qt's file dialogs that are given no folder then open in it.
void Visit_Folder_In_File_Dialog(const std::filesystem::path& folder);

// Lets events run until the condition holds or the time is up.
bool Wait_Until(const std::function<bool()>& condition, int milliseconds = 5000);

// The help window the windows and dialogs open: the class of the window it
// belongs to and the title of the page it shows; empty when no help window
// is open.
std::pair<std::string, std::string> Shown_Help_Page();

// How many of the numbers an axis (a scale bar) draws at its label interval
// lie within low to high: none when it draws no labels.
int Axis_Numbers_Within(const TSCScalebar& bar, double low, double high);

// Gives the open project local metres for its coordinates, depths and output,
// as the batch tests' scripts do (ov_test::Metres_Units_Script).
void Use_Local_Metres();

// A vertical borehole in the open project: enabled, its collar at (easting,
// northing) and the given elevations and total depth, its position already
// computed (NeedXYZCalc 0).
void Insert_Vertical_Hole(const std::string& name, double easting, double northing, double elevation,
                          double collar_elevation, double total_depth);
// A P-data sample of the named point type in the named hole, placed below
// the hole's ground elevation at its depth.
void Insert_Point_Sample(const std::string& hole, const std::string& point_type, double depth, double value);

class ProgramTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Runs main()'s steps with the arguments up to the shown main window;
  // fails the test when the program ends instead.
  TOV& open_window(const std::vector<std::string>& arguments = {});
  // Runs main()'s steps up to the end: false when the program ended before
  // its window was open (the exit code is then in exit_code).
  bool try_open_window(const std::vector<std::string>& arguments, int& exit_code);
  // Closes the window and ends the program as main() does; its exit code.
  int end_program();
  // Runs the built program as a separate process on this account (a script
  // run, for instance); its exit code, -1 when it did not end normally.
  // What it wrote to its standard output goes to output when one is given.
  int run_program_process(const QStringList& arguments, QString* errors = nullptr, QString* output = nullptr);

  // The main window's menu item or tool button that runs the command.
  QAction* command_action(TOvCommandType command) const;
  // Triggers the command's menu item, presses Execute on the options form it
  // opens and waits for the windows the run shows; the form, or null (with a
  // failure) when the item is missing, disabled or opens no form.
  TSuperMenuForm* run_from_menu(TOvCommandType command);
  // Closes an options form whose results were looked at: each unsaved scene
  // of its 3D pages is answered No when the form asks about it.
  void close_form(TSuperMenuForm* form);
  // The run log of this account.
  std::string run_log() const;

  TFreshAccount account;
  TDialogAnswerer dialogs;
  std::unique_ptr<TProgramMain> program;
};

// A test that starts at the shown main window: the window and the project
// folder it opened are at hand. A fixture with more set-up calls this
// SetUp first.
class OpenWindowTest : public ProgramTest {
 protected:
  void SetUp() override;

  TOV* main = nullptr;
  std::filesystem::path project;
};

}  // namespace ov_program

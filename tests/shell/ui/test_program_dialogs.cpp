/*
 * Drives the program's dialogs against the shared program variables and checks both what a dialog
 * returns and what it stores. The settings tests set the variables before they build the form,
 * then read its result from the variables and from the script lines it exports. One of them also
 * feeds that script to the real program in a separate process. Tests whose call blocks on a modal
 * dialog arm a timer first, which answers the dialog from inside its event loop. Because the
 * variables outlive a form, the settings tests put back values they changed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/program_variables.h"
#include "shell/ui/about_box.h"
#include "shell/ui/program_fixture.h"
#include "shell/ui/rtf_view.h"
#include "shell/ui/settings_form.h"
#include "shell/ui/warning_dialogs.h"
#include "support/test_environment.h"

namespace {

using ov_test::TProgramEnvironment;

// Runs the action on the first modal dialog of type T once it is up.
template <typename T>
void on_modal(std::function<void(T*)> action) {
  // The timer lives on the heap because this function returns before the dialog exists. Call it
  // ahead of the blocking call, whose event loop is what makes the timer tick.
  auto* timer = new QTimer();
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopped before the action runs, so an action that spins the event loop cannot be entered a
      // second time. The deletion is deferred because this code runs inside the timer's own
      // signal.
      timer->stop();
      timer->deleteLater();
      action(dialog);
    } else if (++*tries > 300) {
      // With a tick every 10 ms, the 301st miss gives up after about three seconds. That records a
      // failure but does not release a call that is still blocked.
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no dialog came up";
    }
  });
  timer->start(10);
}

bool has_line(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
  // The section is matched as a prefix at the start of the line, the key as a whole word with a
  // blank on both sides. So SHOW_OCL does not match a line that only holds a longer name such as
  // SHOW_OCL_X.
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.rfind("DEFINE: " + section, 0) == 0 && line.find(" " + key + " ") != std::string::npos;
  });
}

class ProgramDialogsTest : public ::testing::Test {
 protected:
  void TearDown() override { ov_test::close_windows(); }
};

TEST_F(ProgramDialogsTest, the_settings_dialog_stores_its_switches_and_exports_them_as_a_script) {
  SetVarBool("SYS", "SHOW_GLOBRIX", true);
  SetVarBool("SYS", "SHOW_OCL", false);
  {
    TSettingsForm form;
    auto* globrix = qobject_cast<QGroupBox*>(form.Control("SYS", "SHOW_GLOBRIX"));
    ASSERT_NE(globrix, nullptr);
    ASSERT_NE(form.Check("SHOW_OCL"), nullptr);
    EXPECT_TRUE(globrix->isChecked());
    globrix->setChecked(false);
    form.Check("SHOW_OCL")->setChecked(true);
    form.Save_Variables();
    EXPECT_FALSE(GetVarBool("SYS", "SHOW_GLOBRIX", true));
    EXPECT_TRUE(GetVarBool("SYS", "SHOW_OCL", false));
    // The Globrix pull-down switches follow their page's switch unless all are asked for.
    const std::vector<std::string> some = form.OCL_Commands(false);
    // The page's own switch is exported even though it is now off; only the switches that depend
    // on it drop out.
    EXPECT_TRUE(has_line(some, "SYS", "SHOW_GLOBRIX"));
    EXPECT_FALSE(has_line(some, "SYS", "SHOW_GQ_POINTS"));
    EXPECT_TRUE(has_line(form.OCL_Commands(true), "SYS", "SHOW_GQ_POINTS"));
  }
  SetVarBool("SYS", "SHOW_GLOBRIX", true);
}

// A manual proxy's address and user go into the exported script, its
// password never: scripts are shared as plain text.
TEST_F(ProgramDialogsTest, the_settings_script_leaves_the_proxy_password_out) {
  SetVarBool("SYS", "CHECK_VERSION", true);
  SetVarInt("SYS", "USE_PROXY", 2);
  SetVarString("SYS", "PROXY_USERNAME", "surveyor");
  SetVarString("SYS", "PROXY_PASSWORD", "s3cret-Pass");
  {
    TSettingsForm form;
    for (const bool all : {false, true}) {
      const std::vector<std::string> lines = form.OCL_Commands(all);
      // Finding the user name proves that the proxy lines were exported at all, so the missing
      // password below is not just a skipped block.
      EXPECT_TRUE(has_line(lines, "SYS", "PROXY_USERNAME")) << all;
      EXPECT_FALSE(has_line(lines, "SYS", "PROXY_PASSWORD")) << all;
      // Looks for the value itself, which would also catch the password under another key.
      for (const std::string& line : lines) EXPECT_EQ(line.find("s3cret-Pass"), std::string::npos) << line;
    }
  }
  SetVarString("SYS", "PROXY_PASSWORD", "");
  SetVarString("SYS", "PROXY_USERNAME", "");
  SetVarInt("SYS", "USE_PROXY", 1);
}

// The script the dialog writes, with every line it can write (the proxy
// lines too), runs again in a batch run of the program without one error.
TEST_F(ProgramDialogsTest, the_settings_script_runs_again_in_a_batch_run) {
  SetVarBool("SYS", "CHECK_VERSION", true);
  SetVarInt("SYS", "USE_PROXY", 2);
  SetVarString("SYS", "PROXY_ADDRESSES", "proxy.example:8080");
  SetVarBool("SYS", "SHOW_INSTRUCTIONS", true);
  std::string script;
  {
    TSettingsForm form;
    // As after OK: what the dialog stores is what its script carries.
    form.Save_Variables();
    for (const std::string& line : form.OCL_Commands(true)) script += line + "\r\n";
  }
  // The points per borehole stay a whole number, which their reader needs.
  EXPECT_EQ(GetVarInt("WORM", "AUTOMATIC_PPB", -1), 100);
  // Reset before the assertions below, since a failing ASSERT leaves the test at once and would
  // skip it.
  SetVarBool("SYS", "CHECK_VERSION", false);
  SetVarInt("SYS", "USE_PROXY", 1);
  SetVarString("SYS", "PROXY_ADDRESSES", "");
  SetVarBool("SYS", "SHOW_INSTRUCTIONS", false);
  for (const char* expected : {" PROJECT_PROMPT ", " PROXY_ADDRESSES ", " 2D_FONT_NAME ", " AUTOMATIC_PPB "})
    ASSERT_NE(script.find(expected), std::string::npos) << expected;

  // A folder and a home of its own, so that the run leaves this program's
  // settings alone.
  const ov_test::TempFolder folder;
  std::filesystem::create_directories(folder / "Site");
  std::filesystem::create_directories(folder / "home");
  const std::filesystem::path file = folder / "Site" / "Settings.ocl";
  // Binary mode keeps the "\r\n" line ends as they are. The temporary stream closes at the end of
  // this statement, so the file is complete before the program starts.
  std::ofstream(file, std::ios::binary) << script;
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  // Without these variables the child inherits no display or platform choice from the test's own
  // session.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
  const QString home = QString::fromStdString((folder / "home").string());
  variables.insert(QStringLiteral("HOME"), home);
  variables.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  variables.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  variables.insert(QStringLiteral("OV_COMMON_DATA"), home + QStringLiteral("/.local/share"));
  program.setProcessEnvironment(variables);
  program.start(ORVANE16_PROGRAM, {QString::fromStdString(file.string())});
  // False on a failed start as well as after 30 seconds.
  ASSERT_TRUE(program.waitForFinished(30000));
  const std::string errors = program.readAllStandardError().toStdString();
  EXPECT_EQ(program.exitCode(), 0) << errors << "\n" << script;
  // Checked apart from the exit code, so a run that prints this message yet exits with 0 still
  // fails.
  EXPECT_EQ(errors.find("Undefined variable"), std::string::npos) << errors;
}

TEST_F(ProgramDialogsTest, the_settings_dialog_leaves_its_help_panel_room_to_read) {
  TSettingsForm form;
  form.show();
  // The layout must be applied before the panel's width means anything.
  QCoreApplication::processEvents();
  QWidget* help = form.findChild<QWidget*>(QStringLiteral("Help_Panel"));
  ASSERT_NE(help, nullptr);
  EXPECT_GE(help->width(), 200);
  form.reject();
}

TEST_F(ProgramDialogsTest, the_about_box_switches_its_revision_line) {
  TProgInfoForm form;
  const QString revision = form.Revision->text();
  EXPECT_TRUE(revision.startsWith(QStringLiteral("Revision ")));
  EXPECT_FALSE(form.CopyrightNotice->text().isEmpty());
  form.Toggle_More();
  EXPECT_TRUE(form.More);
  EXPECT_NE(form.Revision->text(), revision);
  // The second toggle must bring back the exact first text, not merely another one.
  form.Toggle_More();
  EXPECT_EQ(form.Revision->text(), revision);
}

TEST_F(ProgramDialogsTest, low_memory_is_asked_only_below_the_cutoff_and_can_be_silenced) {
  SetVarBool("SYS", "WARN_ON_LOW_MEMORY", true);
  SetVarInt("SYS", "MEMORY_WARNING_CUTOFF_LEVEL", 20);
  // No answer is armed here, so a dialog at 21 would block the test.
  EXPECT_TRUE(Confirm_Low_Memory(21));  // no dialog

  on_modal<TWarningForm>([](TWarningForm* form) { form->reject(); });  // "Close Orvane"
  // The cutoff itself counts as low: with 20 set, 20 asks and 21 does not. Rejecting returns false
  // and leaves the warning switched on.
  EXPECT_FALSE(Confirm_Low_Memory(20));
  EXPECT_TRUE(GetVarBool("SYS", "WARN_ON_LOW_MEMORY", false));

  on_modal<TWarningForm>([](TWarningForm* form) {
    EXPECT_NE(form->Warning->text().indexOf(QStringLiteral("CUTOFF OF 20%")), -1);
    // Ticking this and accepting lets the program go on and turns the stored warning switch off.
    form->NoShow->setChecked(true);
    form->accept();
  });
  EXPECT_TRUE(Confirm_Low_Memory(5));
  EXPECT_FALSE(GetVarBool("SYS", "WARN_ON_LOW_MEMORY", true));
}

TEST_F(ProgramDialogsTest, the_exception_dialog_tells_whether_to_go_on) {
  on_modal<TExceptionFrm>([](TExceptionFrm* form) {
    EXPECT_NE(form->ErrorLbl->text().indexOf(QStringLiteral("disk full")), -1);
    form->reject();
  });
  EXPECT_FALSE(Show_Exception_Dialog("disk full"));
}

TEST_F(ProgramDialogsTest, rich_text_is_saved_and_read_back_and_plain_text_stays_plain) {
  ov_test::TempFolder folder;
  TfrmRtfView view;
  view.memRtf->setPlainText(QStringLiteral("Drill hole B-12"));
  view.memRtf->selectAll();
  // The style is applied to the selection, so the whole text has to be selected first.
  view.Toggle_Style(0);  // bold
  view.Save_File((folder / "notes.rtf").string());
  // The extension decides the format, and upper case counts too: the same bold document is written
  // here without RTF markup.
  view.Save_File((folder / "notes.TXT").string());
  EXPECT_EQ(ov_test::read_file(folder / "notes.TXT").find("{\\rtf"), std::string::npos);
  EXPECT_NE(ov_test::read_file(folder / "notes.TXT").find("Drill hole B-12"), std::string::npos);
  EXPECT_EQ(ov_test::read_file(folder / "notes.rtf").rfind("{\\rtf", 0), 0u);

  TfrmRtfView again;
  again.Open_File((folder / "notes.rtf").string());
  EXPECT_EQ(again.memRtf->toPlainText(), QStringLiteral("Drill hole B-12"));
  QTextCursor cursor(again.memRtf->document());
  // A cursor without a selection reports the format of the character before it, here the "i" of
  // "Drill". At position 0 there would be no such character.
  cursor.setPosition(3);
  EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
}

}  // namespace

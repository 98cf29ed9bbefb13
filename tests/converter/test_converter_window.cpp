// The converter's window off screen: the lists it fills from the old
// project, its ticks, the page button and the output folders it refuses
// before anything is written or the main program is looked for.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>

#include "converter/ui/converter_window.h"
#include "converter_test_support.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Sorted, so the comparisons below do not depend on the order in which the window lists the files.
QStringList items(QListWidget* list) {
  QStringList names;
  for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
  names.sort();
  return names;
}

// Each comparison adds 0 or 1; a partially checked item would count as 0.
int checked(QListWidget* list) {
  int count = 0;
  for (int row = 0; row < list->count(); ++row) count += list->item(row)->checkState() == Qt::Checked;
  return count;
}

// A missing button is reported under its object name. The check is EXPECT because gtest's ASSERT
// macros return without a value and cannot stand in a function that returns a pointer.
QPushButton* button(const TOV16Converter& window, const char* name) {
  auto* found = window.findChild<QPushButton*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

TEST(converter_window, lists_ticks_and_retick_on_a_new_folder) {
  const ov_test::TempFolder old_project;
  // Two grids differ in the case of their extension, so the match must ignore case; notes.txt must
  // not appear in the lists compared below.
  for (const char* name : {"Site A.grd", "NORTH.GRD", "Pit.mod", "Wells.atd", "Map.vq6", "Pit.s3dxml", "notes.txt"})
    ov_test::write_file(old_project / name, "x");
  TOV16Converter window;
  window.show();
  EXPECT_TRUE(window.windowTitle().startsWith("Orvane 15 to 16 File Converter - "));
  auto* pages = window.findChild<QTabWidget*>("FileTypePC");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->tabText(4), "Scenaro3D (s3dxml)");
  EXPECT_EQ(button(window, "PageBtn")->text(), "Convert Grids");
  // One button serves the pages, and its caption follows the current tab.
  pages->setCurrentIndex(2);
  EXPECT_EQ(button(window, "PageBtn")->text(), "Convert OvDat");

  // Setting the text is enough to fill the lists: no button is pressed and no event loop runs
  // before they are read.
  window.Input_Edit()->setText(QString::fromStdString(old_project.path().string()));
  EXPECT_EQ(items(window.Check_List(0)), (QStringList{"NORTH.GRD", "Site A.grd"}));
  EXPECT_EQ(items(window.Check_List(1)), QStringList{"Pit.mod"});
  EXPECT_EQ(items(window.Check_List(4)), QStringList{"Pit.s3dxml"});
  // A page without matching files passes as 0 == 0, so this holds for the empty lists too.
  for (int page = 0; page < Converter_Page_Count; ++page)
    EXPECT_EQ(checked(window.Check_List(page)), window.Check_List(page)->count()) << page;

  button(window, "GRDUnselectBtn")->click();
  button(window, "SC3DUnselectBtn")->click();
  EXPECT_EQ(checked(window.Check_List(0)), 0);
  EXPECT_EQ(checked(window.Check_List(4)), 0);
  button(window, "GRDSelectBtn")->click();
  EXPECT_EQ(checked(window.Check_List(0)), 2);

  // Another folder lists and ticks everything again; one that does not
  // exist empties the lists.
  window.Input_Edit()->setText(QString::fromStdString((old_project / "absent").string()));
  EXPECT_EQ(window.Check_List(0)->count(), 0);
  // Pit.s3dxml was unticked above, so the 1 that follows shows that a new listing does not carry
  // over earlier ticks.
  window.Input_Edit()->setText(QString::fromStdString(old_project.path().string()));
  EXPECT_EQ(checked(window.Check_List(4)), 1);
}

TEST(converter_window, refuses_an_output_folder_that_is_no_project) {
  const ov_test::TempFolder folders;
  fs::create_directories(folders / "old");
  ov_test::write_file(folders / "old" / "Site A.grd", "x");
  fs::create_directories(folders / "not a project");
  TOV16Converter window;
  window.show();
  // The input folder is valid and holds a grid, which leaves the output folder as the only reason
  // to refuse.
  window.Input_Edit()->setText(QString::fromStdString((folders / "old").string()));
  struct TCase {
    fs::path output;
    const char* box;
  };
  // An empty path and a folder that does not exist give the same message; a folder that exists but
  // holds no project gets its own.
  for (const TCase& c : {TCase{"", "No Output Directory Has Been Selected."},
                         TCase{folders / "absent", "No Output Directory Has Been Selected."},
                         TCase{folders / "not a project", "The Output Directory must contain a Orvane 16 Project."}}) {
    SCOPED_TRACE(c.output.string());
    window.Output_Edit()->setText(QString::fromStdString(c.output.string()));
    for (const char* name : {"BitBtn1", "PageBtn"}) {
      // A new answerer for each click, so Texts holds the boxes of that click alone. It has to
      // exist beforehand, because click() returns only after the handler has run.
      TBoxAnswerer answerer;
      button(window, name)->click();
      EXPECT_EQ(answerer.Texts, QStringList{c.box}) << name;
    }
  }
  // Nothing written, and the main program was not looked for.
  EXPECT_FALSE(fs::exists(folders / "not a project" / "convert_15_to_16.ocl"));
  EXPECT_FALSE(window.Link().Connected());
}

// When the main program cannot be reached the converter says why; the
// script stays in the project for the user to run from the main program.
TEST(converter_window, a_main_program_out_of_reach_leaves_the_script) {
  // A bus that is not there: this process has not used one before.
  const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  // Must be set before the click below, since Qt keeps its session bus connection for the life of
  // the process.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvane16-test-bus");
  const ov_test::TempFolder folders;
  fs::create_directories(folders / "old");
  ov_test::write_file(folders / "old" / "Wells.atd", "x");
  // The System subfolder is all that sets this folder apart from the refused "not a project"
  // above.
  fs::create_directories(folders / "new" / "System");
  TOV16Converter window;
  window.show();
  window.Input_Edit()->setText(QString::fromStdString((folders / "old").string()));
  window.Output_Edit()->setText(QString::fromStdString((folders / "new").string()));
  window.findChild<QTabWidget*>("FileTypePC")->setCurrentIndex(2);
  TBoxAnswerer answerer;
  button(window, "PageBtn")->click();
  ASSERT_EQ(answerer.Texts.size(), 1);
  EXPECT_TRUE(answerer.Texts.front().startsWith("The session bus cannot be reached")) << answerer.Texts.front().toStdString();
  EXPECT_FALSE(window.Link().Connected());
  // The window must be usable again after the failure.
  EXPECT_TRUE(window.isEnabled());
  const std::string in = (folders / "old").string() + "/";
  const std::string out = (folders / "new").string() + "/";
  // Compared byte for byte, CRLF line ends included: Wells.atd gives one input line, one output
  // line with the extension changed to OvDat, and one EXECUTE line.
  EXPECT_EQ(ov_test::read_file(folders / "new" / "convert_15_to_16.ocl"),
            ":Data Sheets\r\nDEFINE: CONVERT ATD_IN " + in + "Wells.atd\r\nDEFINE: CONVERT ATD_OUT " + out +
                "Wells.OvDat\r\nEXECUTE: ATD_TO_OVDAT\r\n");
  // A null array means the variable was unset, which differs from set but empty, so it is removed
  // again instead of being set to "".
  if (saved.isNull())
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  else
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

// The program itself opens its window and keeps running until closed.
TEST(converter_window, the_program_starts_with_its_window) {
  QProcess program;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  // Lets the child process open its window on a machine without a display.
  variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(variables);
  program.start(QStringLiteral(CONVERTER_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted());
  // waitForFinished returns false on a timeout, so false is the good result here: the program
  // still runs after 1.5 seconds.
  EXPECT_FALSE(program.waitForFinished(1500)) << program.readAllStandardError().toStdString();
  program.terminate();
  // A polite request first, with ten seconds to obey, then a forced end. The last wait keeps the
  // QProcess from being destroyed while its child still runs.
  if (!program.waitForFinished(10000)) program.kill();
  program.waitForFinished();
}

TEST(converter_window, help_shows_the_converters_page) {
  TOV16Converter window;
  window.show();
  QString shown;
  QTimer closer;
  closer.setInterval(20);
  // The click below blocks while the modal help dialog is open, so the timer must already be
  // running to read and close it from inside that dialog's event loop. Ticks that find no dialog
  // do nothing, and the next one tries again.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // The title is copied before reject(), while the browser surely still exists; without a
      // browser, shown stays empty and the final check fails.
      if (auto* browser = dialog->findChild<QTextBrowser*>()) shown = browser->documentTitle();
      dialog->reject();
    }
  });
  closer.start();
  button(window, "HelpBtn")->click();
  EXPECT_EQ(shown, "Orvane 15 to 16 File Converter");
}

}  // namespace

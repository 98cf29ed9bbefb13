/*
 * Carries out single steps of a user on the running main window, and measures the pictures and PDF
 * files that come out. A menu step finds an action, triggers it and then looks for the options
 * form that has become visible. Answers to dialogs are queued before the command that raises them,
 * and the step then waits until none is pending. PDF pages are read by the external programs
 * pdftoppm and pdftotext. Failures don't throw or end the test: they give a null, empty or
 * negative result or a recorded test failure, so a caller has to check what it gets back.
 */
#include "program/walk_steps.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_print.h"
#include "commands/menu_node.h"
#include "commands/ui/menu_maker.h"
#include "commands/ui/ov_menu_frame.h"
#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "options/ui/output_info_frame.h"
#include "options/ui/project_dimensions_form.h"
#include "program/program_harness.h"
#include "shell/ui/main_window.h"
#include "support/test_environment.h"

namespace ov_program {

// Does nothing unless OV_WALK_SCREENSHOTS is set. The folder it names must exist already, as
// saving doesn't create it, and a picture that can't be written fails the test.
void Save_Walk_Picture(QWidget& widget, const char* name) {
  const char* folder = std::getenv("OV_WALK_SCREENSHOTS");
  if (!folder) return;
  // Lets waiting layout and show events run, so that the picture has the widget's present state.
  QApplication::processEvents();
  EXPECT_TRUE(widget.grab().save(QString::fromStdString((std::filesystem::path(folder) / name).string()))) << name;
}

// Searches depth first in menu order, testing an item before its submenu, so the first match wins.
// Null means that neither this menu nor a submenu holds the command.
QAction* Find_Menu_Command(QMenu* menu, TOvCommandType command) {
  for (QAction* action : menu->actions()) {
    if (Menu_Item_Command(action) == command) return action;
    if (action->menu())
      if (QAction* found = Find_Menu_Command(action->menu(), command)) return found;
  }
  return nullptr;
}

QAction* Find_Pulldown_Command(TOV& main, TOvCommandType command) {
  for (const auto& [name, pulldown] : main.Pulldowns)
    if (QAction* found = Find_Menu_Command(pulldown, command)) return found;
  return nullptr;
}

// With several forms visible the last one listed wins, and Qt promises no order for that list, so
// close one form before opening the next.
TSuperMenuForm* Shown_Options_Form() {
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<TSuperMenuForm*>(widget); found && found->isVisible()) form = found;
  return form;
}

// A box with nothing selected still adds an empty string, which keeps one entry for each box.
std::vector<std::string> Proposed_Columns(TSuperMenuForm& form) {
  std::vector<std::string> titles;
  for (QComboBox* box : form.TreeFrame->InputColumnsPanel->findChildren<QComboBox*>())
    titles.push_back(box->currentText().toStdString());
  return titles;
}

// Leaves the form open and returns it, so the caller can look at the log and has to close the
// form. Failures are recorded with ADD_FAILURE and a null return because the ASSERT macros can't
// be used in a function that returns a value.
TSuperMenuForm* Draw_Single_Log(TOV& main, TDialogAnswerer& dialogs, const std::string& hole) {
  QAction* item = Find_Pulldown_Command(main, striplog_2d_command);
  if (!item) {
    ADD_FAILURE() << "no strip log item";
    return nullptr;
  }
  item->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = Shown_Options_Form();
  if (!form) {
    ADD_FAILURE() << "no strip log form";
    return nullptr;
  }
  for (TMenuNode* node : form->TreeFrame->Tree_Model().Nodes())
    if (node->Section == "GENERAL" && node->Key == "BOREHOLE_NAME") {
      EXPECT_TRUE(node->Accept_Edit(hole));
    }
  form->process_action_Execute();
  EXPECT_TRUE(Wait_Until([&dialogs] { return !dialogs.pending(); }));
  if (!form->Tab_Shown(form->Scenaro2DSheet1)) {
    ADD_FAILURE() << "the log is not shown";
    return nullptr;
  }
  return form;
}

// Finds the box around the yellow pixels and returns the share of dark pixels inside it, from 0 to
// 1, or -1 if there is no yellow area large enough to judge.
double Pattern_Share(const QImage& picture) {
  int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
  const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; };
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (yellow(picture.pixelColor(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Also catches a picture without yellow: at a width of 100, left stays 100 and right -1, a span
  // of -101.
  if (right - left < 12 || bottom - top < 12) return -1;
  int dark = 0, all = 0;
  // Four pixels are left out on every side to keep the area's edge out of the count. At the
  // smallest accepted span of 12, columns left + 4 to left + 8 remain, so at least 5 by 5 pixels
  // are counted.
  for (int y = top + 4; y <= bottom - 4; ++y)
    for (int x = left + 4; x <= right - 4; ++x) {
      const QColor c = picture.pixelColor(x, y);
      ++all;
      if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++dark;
    }
  return all ? static_cast<double>(dark) / all : -1;
}

// Builds the same 302 stations on every call, in rows of 18. The offsets, up to 10 east and 12
// north, are smaller than the spacing of 55 and 58, so no two stations coincide. Station k = 19 is
// in column 1 of row 1: east 500000 + 55 + 10 = 500065, north 4000000 + 58 + 6 = 4000064.
std::string Plain_Stations_Csv() {
  std::string csv = "Station,Easting,Northing,Elevation\r\n";
  for (int k = 0; k < 302; ++k) {
    const double east = 500000 + (k % 18) * 55 + (k * 37 % 11);
    const double north = 4000000 + (k / 18) * 58 + (k * 53 % 13);
    // The formula gives 400 to 482, so the first station's 391 and the last one's 493 are the
    // single lowest and highest elevations.
    const double z = k == 0 ? 391 : k == 301 ? 493 : 400 + (k * 29 % 83);
    csv += "S" + std::to_string(1000 + k) + "," + std::to_string(east) + "," + std::to_string(north) + "," +
           std::to_string(z) + "\r\n";
  }
  return csv;
}

// Returns the column titles that the scan's form proposed, not the imported data; the list is
// empty if the import form doesn't open. The units and settings made here stay in force
// afterwards.
std::vector<std::string> Import_Plain_Stations_Csv(TOV& main, TDialogAnswerer& dialogs,
                                                   const std::filesystem::path& file) {
  dm->SetCoordType(XY_UTM_Meters);
  dm->SetZUnits(Linear_Meters);
  dm->SetOutXYUnits(XY_UTM_Meters);
  ov_test::write_file(file, Plain_Stations_Csv());
  // Stored before the import form is opened, so that it can be executed without edits.
  SetVarString("ASCII2ATD", "INPUT_FILE", file.string());
  SetVarBool("ASCII2ATD", "INCLUDES_HEADER", true);
  SetVarBool("ASCII2ATD", "PROCESS_HEADER", true);
  SetVarBool("ASCII2ATD", "ONE_ROW", true);
  SetVarInt("SYS", "XY_METHOD", 0);
  SetVarFloat("SYS", "XY_MULTIPLIER", 1);
  SetVarInt("SYS", "Z_METHOD", 1);
  SetVarInt("SYS", "Z_NODES", 20);
  SetVarBool("SYS", "CLEAN_DATA", true);
  SetVarFloat("SYS", "H_MARGIN", 5);
  SetVarFloat("SYS", "V_MARGIN", 5);
  std::vector<std::string> scan_columns;
  // This answer and the next two follow the chain of windows: the question, the dimensions dialog,
  // then the scan's own options form.
  dialogs.click("update the project dimensions", "Yes");
  // The dimensions dialog the Yes opens: its Scan Datasheet, then OK.
  dialogs.expect([](QWidget* dialog) {
    auto* form = qobject_cast<TProjectDimensionsForm*>(dialog);
    if (!form) return false;
    EXPECT_TRUE(form->OutputInfoFrame->Scan_Datasheet_Button->isEnabled());
    form->OutputInfoFrame->Scan_Datasheet_Button->click();
    form->OkButton->click();
    return true;
  });
  dialogs.expect([&scan_columns](QWidget* dialog) {
    auto* scan = qobject_cast<TSuperMenuForm*>(dialog);
    if (!scan) return false;
    // Read before Execute, while the boxes still show the proposal.
    scan_columns = Proposed_Columns(*scan);
    scan->process_action_Execute();
    return true;
  });
  // The import's options form, as File, Import, CSV opens it.
  main.RU->Action("Import_CSV_")->trigger();
  QApplication::processEvents();
  TSuperMenuForm* import = Shown_Options_Form();
  if (!import) {
    ADD_FAILURE() << "no CSV import form";
    return {};
  }
  import->process_action_Execute();
  EXPECT_TRUE(Wait_Until([&dialogs] { return !dialogs.pending(); }, 60000));
  import->close();
  QApplication::processEvents();
  return scan_columns;
}

// Prints through the viewer's own command. dynamic_sizing may be null; otherwise it receives the
// state in which the options window opened, before anything is changed there.
void Print_Viewer_To_Pdf(TSC2DFrame& viewer, TDialogAnswerer& dialogs, const std::filesystem::path& pdf,
                         bool* dynamic_sizing) {
  dialogs.expect([dynamic_sizing](QWidget* window) {
    auto* options = qobject_cast<TPrinterScalingForm*>(window);
    if (!options) return false;
    if (dynamic_sizing) *dynamic_sizing = options->DynamicSizingRb->isChecked();
    // The printer has to be chosen before Print is clicked, as printing to a file is what brings
    // up the file dialog answered below.
    options->PrinterCmb->setCurrentText(QStringLiteral("Print to File (PDF)"));
    options->PrintBtn->click();
    return true;
  });
  dialogs.choose_file(pdf);
  viewer.Print_Command();
  EXPECT_TRUE(Wait_Until([&dialogs] { return !dialogs.pending(); }, 30000)) << pdf;
}

// Renders the first page only. The image is loaded before the temporary folder is deleted on
// return; -singlefile keeps the page number out of the file name, so the result is exactly
// page.png.
QImage Render_Pdf(const std::filesystem::path& pdf, int dots_per_inch) {
  QTemporaryDir folder;
  const QString stem = folder.filePath(QStringLiteral("page"));
  QProcess render;
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dots_per_inch),
                                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), QStringLiteral("-singlefile"),
                                            QStringLiteral("-png"), QString::fromStdString(pdf.string()), stem});
  // The wait also returns false when the program can't be started, so a machine without pdftoppm
  // yields a null image.
  if (!render.waitForFinished(120000) || render.exitCode() != 0) return {};
  return QImage(stem + QStringLiteral(".png"));
}

// Lists the first page's words with their boxes, in points from the page's top left corner. An
// empty list can mean a page without text or a failed run.
std::vector<TPdfWord> Pdf_Words(const std::filesystem::path& pdf) {
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1"),
                                             QString::fromStdString(pdf.string()), QStringLiteral("-")});
  std::vector<TPdfWord> words;
  if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return words;
  const QString page = QString::fromUtf8(reader.readAllStandardOutput());
  // The raw string needs its re delimiter because the pattern itself contains a bracket followed
  // by a quote, which would end a plain one.
  static const QRegularExpression word(QStringLiteral(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
  for (auto match = word.globalMatch(page); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    // Turns character entities back into text, such as &amp; into a plain ampersand.
    QTextDocument text;
    text.setHtml(m.captured(5));
    words.push_back({text.toPlainText(), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble()});
  }
  return words;
}

}  // namespace ov_program

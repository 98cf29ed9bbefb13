/*
 * Runs the program inside the test process and plays its user: triggers menu items, presses
 * Execute, answers modal windows and ends the run. The answers come from a repeating timer, so
 * they are given only while some event loop runs, be it a modal window's own or the one in
 * Wait_Until. A test therefore queues its answers before the step that opens the windows. A window
 * that no handler takes is closed at once, and TearDown later turns it into a failure. The SQL
 * helpers at the end write through the program's own database connection, so they need an open
 * project.
 */
#include "program/program_harness.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "commands/ui/menu_maker.h"
#include "core/ui/assist_frame.h"
#include "database/global_obj.h"
#include "commands/ui/super_menu_form.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "plot2d/sc_scalebar.h"
#include "shell/program/program_main.h"
#include "shell/ui/main_window.h"

namespace ov_program {

namespace {

// Drops both signs of an escaped ampersand too: "Save && Close" becomes "Save  Close", with two
// spaces.
QString without_ampersands(QString text) { return text.remove(QLatin1Char('&')); }

// The modal window on top, or a visible dialog when no window is modal yet
// (a dialog is shown a moment before it becomes modal).
QWidget* top_dialog() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // The isModal test leaves modeless dialogs out, so the answerer does not close them.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && qobject_cast<QDialog*>(window) && window->isModal()) return window;
  return nullptr;
}

}  // namespace

// --- Account -------------------------------------------------------------------------------

TFreshAccount::TFreshAccount() {
  // Registry overrides would come from a machine-wide file.
  set("OV_REGISTRY_FILE", (root() / "no-registry.conf").string());
  // The folder has to exist before its mode is set. The XDG rules want a runtime folder that its
  // owner alone can enter, hence 0700.
  std::filesystem::create_directories(root() / "run");
  ::chmod((root() / "run").c_str(), 0700);
  set("XDG_RUNTIME_DIR", (root() / "run").string());
  // The automation service finds no bus and is not started, so that runs
  // never meet one another or the developer's own session.
  set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root() / "no-bus").string());
}

// Read from this process at the time of the call, so variables changed since the account was made
// are included.
QStringList TFreshAccount::process_environment() const {
  return QProcessEnvironment::systemEnvironment().toStringList();
}

// --- Dialogs --------------------------------------------------------------------------------

TSeenDialog Describe_Dialog(QWidget* dialog) {
  TSeenDialog seen;
  seen.title = dialog->windowTitle();
  seen.class_name = QString::fromLatin1(dialog->metaObject()->className());
  QStringList texts;
  // The box's text also sits in a label inside it, so it can appear twice in the joined text;
  // searches for a part of it do not mind.
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) texts << box->text() << box->informativeText();
  for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
  for (QPlainTextEdit* edit : dialog->findChildren<QPlainTextEdit*>()) texts << edit->toPlainText();
  for (QTextEdit* edit : dialog->findChildren<QTextEdit*>()) texts << edit->toPlainText();
  seen.text = texts.join(QLatin1Char('\n'));
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible() && !button->text().isEmpty()) seen.buttons << without_ampersands(button->text());
  return seen;
}

// The first visible button that contains the caption wins, so a short caption can match too much:
// "No" is also found in "Do not save". The result says that a button was found, not that it did
// anything; a disabled one ignores the click.
bool Click_Button(QWidget* dialog, const QString& caption) {
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    if (button->isVisible() &&
        without_ampersands(button->text()).contains(without_ampersands(caption), Qt::CaseInsensitive)) {
      button->click();
      return true;
    }
  return false;
}

void Visit_Folder_In_File_Dialog(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  QFileDialog dialog(nullptr, QStringLiteral("Browse"), QString::fromStdString(folder.string()));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  // Queued before exec, which blocks: the timer fires in the dialog's own event loop and accepts
  // it there.
  QTimer::singleShot(0, &dialog, &QDialog::accept);
  dialog.exec();
}

// The condition is tested before the clock, so one that already holds succeeds without any event
// being run. The time limit is checked between rounds only; a handler that blocks in a round can
// overrun it.
bool Wait_Until(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents alone may leave objects given to deleteLater alive; sending these events lets
    // a condition wait for a window to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

std::pair<std::string, std::string> Shown_Help_Page() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowTitle() == "Orvane16 Help")
      if (auto* pane = widget->findChild<TAssistFrame*>())
        return {widget->parentWidget() ? widget->parentWidget()->metaObject()->className() : "",
                pane->Browser->documentTitle().toStdString()};
  return {};
}

TDialogAnswerer::TDialogAnswerer() : m_context(std::make_unique<QObject>()) { schedule(); }

TDialogAnswerer::~TDialogAnswerer() = default;

// Each look is a timer of its own, made before a handler runs: a handler
// that opens a window of the program (and waits in its event loop) still
// has the next window answered.
void TDialogAnswerer::schedule() {
  // The timer is tied to m_context, which dies with the answerer, so a look still due cannot call
  // poll on a destroyed object.
  QTimer::singleShot(20, m_context.get(), [this] { poll(); });
}

void TDialogAnswerer::expect(THandler handler) { m_handlers.push_back(std::move(handler)); }

void TDialogAnswerer::click(const QString& text_part, const QString& button_caption) {
  // The parts are captured by value because the handler runs long after this call. When the text
  // or the button does not match it returns false: that window is closed as unexpected, and the
  // handler stays first in line for the next one.
  expect([text_part, button_caption](QWidget* dialog) {
    const TSeenDialog seen = Describe_Dialog(dialog);
    if (!(seen.text + seen.title).contains(text_part, Qt::CaseInsensitive)) return false;
    return Click_Button(dialog, button_caption);
  });
}

void TDialogAnswerer::choose_file(const std::filesystem::path& file) {
  expect([file](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) return false;
    const QString name = QString::fromStdString(file.string());
    files->selectFile(name);
    // selectFile leaves the name field alone while that field has the
    // keyboard focus, which it gets once the window system activates the
    // dialog: sooner or later, as the machine is loaded. The name is then
    // typed into the field, as a user would.
    if (auto* field = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      if (files->fileMode() != QFileDialog::Directory && field->text() != QFileInfo(name).fileName())
        field->setText(QFileInfo(name).fileName());
    // QFileDialog declares accept as protected; through the QDialog pointer it is public, and the
    // virtual call still reaches the file dialog's version.
    static_cast<QDialog*>(files)->accept();
    return true;
  });
}

bool TDialogAnswerer::saw(const QString& text_part) const {
  for (const TSeenDialog& seen : m_seen)
    if ((seen.title + "\n" + seen.text).contains(text_part, Qt::CaseInsensitive)) return true;
  return false;
}

// A window still visible after its handler returned true counts as a new one at the next look, 20
// ms later: it is recorded again and offered to the next handler, or closed. A handler that
// returns true should therefore have closed its window or set that in motion.
void TDialogAnswerer::poll() {
  schedule();
  QWidget* dialog = top_dialog();
  if (!dialog || !dialog->isVisible() || m_answering.contains(dialog)) return;
  const TSeenDialog seen = Describe_Dialog(dialog);
  m_seen.push_back(seen);
  if (!m_handlers.empty()) {
    // Taken off the queue before it runs, so that a nested look finds the next handler in front
    // and the handler itself may queue more. Meanwhile m_running keeps pending() true: with a
    // single handler at work the queue is empty but the count is 1.
    THandler handler = std::move(m_handlers.front());
    m_handlers.pop_front();
    m_answering.insert(dialog);
    ++m_running;
    const bool taken = handler(dialog);
    --m_running;
    m_answering.remove(dialog);
    if (taken) return;
    // Refused, so it goes back to the front and the order is kept. A handler that returns false
    // must leave the window alive, as it is used again below.
    m_handlers.push_front(std::move(handler));
  }
  // Nobody waits for this window: close it so that the run goes on, and let
  // the test see that it came.
  m_unexpected.push_back(seen);
  // Code that opened a message box may ask which button was clicked, so the escape button is
  // preferred to a plain reject.
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    if (QAbstractButton* escape = box->escapeButton())
      escape->click();
    else
      box->reject();
  } else if (auto* plain = qobject_cast<QDialog*>(dialog)) {
    plain->reject();
  } else {
    dialog->close();
  }
}

// --- The program ----------------------------------------------------------------------------------

void ProgramTest::TearDown() {
  // Ended before the check, so that windows shown while the program ends are reported too. This
  // does nothing when the test has already ended it.
  end_program();
  for (const TSeenDialog& seen : dialogs.unexpected())
    ADD_FAILURE() << "An unexpected window came: \"" << seen.title.toStdString() << "\" ("
                  << seen.class_name.toStdString() << "): " << seen.text.toStdString();
}

void ProgramTest::close_form(TSuperMenuForm* form) {
  // The answers are queued before close(), which may wait inside the question. Two unsaved scenes
  // queue two answers.
  for (IViewer3DFrame* frame : {form->SC3DFrame1, form->SC3DFrame2})
    if (auto* scene = dynamic_cast<TS3DFrm*>(frame); scene && scene->Needs_Save_Question())
      dialogs.click("Do you want to save changes to the scene", "No");
  form->close();
  QCoreApplication::processEvents();
}

bool ProgramTest::try_open_window(const std::vector<std::string>& arguments, int& exit_code) {
  program = std::make_unique<TProgramMain>(arguments, ORVANE16_PROGRAM);
  exit_code = 0;
  // The steps run in this order and stop at the first that fails. A batch run also ends here, as
  // it opens no main window. The program object is kept on failure, so end_program can still end
  // it.
  if (!program->Start() || !program->Assemble() || program->Batch() || !program->Open_Main_Window()) {
    exit_code = program->Exit_Code();
    return false;
  }
  // The window has been shown; let it lay itself out.
  QCoreApplication::processEvents();
  return true;
}

void OpenWindowTest::SetUp() {
  main = &open_window();
  project = GlobalObj->project_folder();
}

TOV& ProgramTest::open_window(const std::vector<std::string>& arguments) {
  int exit_code = 0;
  const bool open = try_open_window(arguments, exit_code);
  if (!open) {
    std::string shown;
    for (const TSeenDialog& seen : dialogs.seen()) shown += "\n  " + seen.text.toStdString();
    ADD_FAILURE() << "The program ended with exit code " << exit_code
                  << " before its window opened; it showed:" << shown;
    // The function returns a reference and has no null to give; ADD_FAILURE only records. The
    // exception stops the test, also when it comes from SetUp.
    throw std::runtime_error("the main window did not open");
  }
  return *program->Main_Window();
}

// Returns 0 when nothing runs, so a second call is harmless. Afterwards command_action finds no
// window and returns null.
int ProgramTest::end_program() {
  if (!program) return 0;
  const int code = program->End(program->Exit_Code());
  program.reset();
  return code;
}

int ProgramTest::run_program_process(const QStringList& arguments, QString* errors, QString* output) {
  QProcess process;
  process.setEnvironment(account.process_environment());
  process.setWorkingDirectory(QString::fromStdString(account.home().string()));
  process.start(QStringLiteral(ORVANE16_PROGRAM), arguments);
  // This wait runs no event loop, so the dialog answerer rests meanwhile. A program that cannot
  // start or takes over two minutes gives -1 and leaves errors and output untouched; after a crash
  // they are filled although the result is -1.
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  if (errors) *errors = QString::fromUtf8(process.readAllStandardError());
  if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QAction* ProgramTest::command_action(TOvCommandType command) const {
  TOV* window = program ? program->Main_Window() : nullptr;
  if (!window) return nullptr;
  for (QAction* action : window->findChildren<QAction*>())
    if (Menu_Item_Command(action) == static_cast<int>(command)) return action;
  return nullptr;
}

TSuperMenuForm* ProgramTest::run_from_menu(TOvCommandType command) {
  QAction* item = command_action(command);
  EXPECT_NE(item, nullptr) << command;
  if (!item) return nullptr;
  EXPECT_TRUE(item->isEnabled()) << command;
  item->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  // With several forms visible the last one listed is taken, in an order Qt does not promise;
  // close an earlier form before running the next command.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  EXPECT_NE(form, nullptr) << command;
  if (!form) return nullptr;
  form->process_action_Execute();
  // Waits for the whole queue, so an answer whose window never comes fails the test after the
  // default five seconds.
  EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  return form;
}

std::string ProgramTest::run_log() const {
  const std::filesystem::path log = account.config_folder() / "Orvane_Log.txt";
  std::error_code error;
  // A missing log and an empty one both give an empty string.
  return std::filesystem::exists(log, error) ? ov_test::read_file(log) : std::string();
}

int Axis_Numbers_Within(const TSCScalebar& bar, double low, double high) {
  if (!bar.fPlotLabels || !(bar.fLabelInterval > 0)) return 0;
  const double step = bar.fLabelInterval;
  const double from = std::min(bar.fValue1, bar.fValue2), to = std::max(bar.fValue1, bar.fValue2);
  int numbers = 0;
  // Counts multiples of the interval, not steps from the axis end: for 2 to 21 at interval 5 the
  // numbers are 5, 10, 15 and 20, of which 10 to 20 holds three. The small tolerance keeps an end
  // whose quotient comes out as 3.0000000000000004 from being rounded up to 4.
  for (double value = std::ceil(from / step - 1E-9) * step; value <= to + 1E-9; value += step)
    if (value >= low - 1E-9 && value <= high + 1E-9) ++numbers;
  return numbers;
}

void Use_Local_Metres() {
  TDbConnection& db = dm->ADOConnection1;
  // Old rows go first so that no setting is left twice. All of DBUnits is cleared, but only the
  // output entry of Units.
  db.Execute("DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = "
             "'Output Units')");
  for (const char* row : {"('DBUnits', 'Coordinate Type', 'XY_LCS_Meters')", "('DBUnits', 'Z Units', 'Linear_Meters')",
                          "('Units', 'Output Units', 'XY_LCS_Meters')"})
    db.Execute(std::string("INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ") + row);
}

void Insert_Vertical_Hole(const std::string& name, double easting, double northing, double elevation,
                          double collar_elevation, double total_depth) {
  dm->ADOConnection1.Execute(
      "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
      "[CollarElevation], [TotalDepth], [SymbolTypeId], [Color], [pls_offset_based], [pls_fwl], [pls_fsl]) "
      "VALUES (:n, 1, 0, :x, :y, :e, :c, :t, 1, 0, 0, 0, 0)",
      {{"n", TDbValue::Text(name)},
       {"x", TDbValue::Real(easting)},
       {"y", TDbValue::Real(northing)},
       {"e", TDbValue::Real(elevation)},
       {"c", TDbValue::Real(collar_elevation)},
       {"t", TDbValue::Real(total_depth)}});
}

// The hole and point type are looked up by name, so both must exist already: an unknown name
// inserts no row and raises no error, while a name held by two holes gives each a sample. Z counts
// from Elevation, not CollarElevation: 100 with depth 30 gives 70.
void Insert_Point_Sample(const std::string& hole, const std::string& point_type, double depth, double value) {
  dm->ADOConnection1.Execute(
      "INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) SELECT T.[PointTypeId], "
      "L.[BhId], :d, :v, L.[Easting], L.[Northing], L.[Elevation] - :d2 FROM [PointType] T, [Location] L WHERE "
      "L.[Name] = :n AND T.[Name] = :t",
      {{"d", TDbValue::Real(depth)},
       {"v", TDbValue::Real(value)},
       {"d2", TDbValue::Real(depth)},
       {"n", TDbValue::Text(hole)},
       {"t", TDbValue::Text(point_type)}});
}

}  // namespace ov_program

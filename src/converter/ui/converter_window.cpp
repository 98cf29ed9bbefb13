/*
 * Builds the converter's window and drives a conversion from it. Typing or choosing an input
 * folder refills the five lists, with every file ticked. Convert gathers the ticks, saves the
 * script in the output project, notes the state of the outputs, has the script run over fLink and
 * shows a report made from the messages and the outputs. Those steps depend on their order,
 * because the report compares the outputs with what was there before the run. Page numbers are
 * shared by the tabs, fLists and Converter_Pages, and -1 stands for all pages.
 */
#include "converter/ui/converter_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

constexpr const char* caption = "Orvane 15 to 16 File Converter - ";
// These three arrays run parallel to Converter_Pages: entry k names the widgets of page k.
constexpr std::array<const char*, Converter_Page_Count> list_names = {"GRDClb", "MODClb", "ATDClb", "SC2DClb",
                                                                       "SC3DClb"};
constexpr std::array<const char*, Converter_Page_Count> select_names = {"GRDSelectBtn", "MODSelectBtn", "ATDSelectBtn",
                                                                         "SC2DSelectBtn", "SC3DSelectBtn"};
constexpr std::array<const char*, Converter_Page_Count> unselect_names = {
    "GRDUnselectBtn", "MODUnselectBtn", "ATDUnselectBtn", "SC2DUnselectBtn", "SC3DUnselectBtn"};

// The hourglass while the window works; the default cursor again however
// the work ends.
class TWaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each object pushes one and pops one, and nested waits
  // work out.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor a second time and unbalance that stack.
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

std::string utf8(const QString& text) { return text.toStdString(); }

// The converter's help page, in <root>/Help beside <root>/bin.
QString help_page() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Help/ov15to16converter.htm"));
}

}  // namespace

// Widgets get a parent, here or through their layout, and Qt deletes them with the window, so
// nothing is freed by hand. The order matters in places: a signal is connected only once the
// widgets its handler uses exist, or when it can't fire before they do.
TOV16Converter::TOV16Converter(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TOV16Converter"));
  // The program file's date tells which build the user runs.
  const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
  setWindowTitle(QString::fromLatin1(caption) + QLocale::system().toString(built.date(), QLocale::ShortFormat));
  resize(816, 614);

  FileTypePC = new QTabWidget(this);
  FileTypePC->setObjectName(QStringLiteral("FileTypePC"));
  for (int k = 0; k < Converter_Page_Count; ++k) {
    auto* page = new QWidget(FileTypePC);
    auto* list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(list_names[k]));
    fLists[k] = list;
    auto* select = new QPushButton(QStringLiteral("Select All"), page);
    select->setObjectName(QString::fromLatin1(select_names[k]));
    auto* unselect = new QPushButton(QStringLiteral("Deselect All"), page);
    unselect->setObjectName(QString::fromLatin1(unselect_names[k]));
    // The lambda copies the list pointer, so each pair of buttons stays tied to the list of its
    // own page.
    connect(select, &QPushButton::clicked, this, [this, list] { CheckAllItems(list, true); });
    connect(unselect, &QPushButton::clicked, this, [this, list] { CheckAllItems(list, false); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addWidget(unselect);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(list);
    layout->addLayout(buttons);
    FileTypePC->addTab(page, QString::fromLatin1(Converter_Pages[k].Caption));
  }
  // Connected after the tabs are added: adding the first one changes the current index, and the
  // handler would then use PageBtn before it is created further down.
  connect(FileTypePC, &QTabWidget::currentChanged, this, [this] { FileTypePCChange(); });

  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(112);
  auto* folders = new QHBoxLayout;
  // folder_group stores the new edit field in the member passed by reference, so OV15InputEd is
  // usable only from here on, and its textChanged signal is connected after this.
  folders->addWidget(folder_group(QStringLiteral("Orvane 15 Project (Input)"), QStringLiteral("Orvane 15 Project"),
                                  OV15InputEd, "OV15InputEd"));
  folders->addWidget(folder_group(QStringLiteral("Orvane 16 Project (Output)"), QStringLiteral("Orvane 16 Project"),
                                  OV16OutputEd, "OV16OutputEd"));
  connect(OV15InputEd, &QLineEdit::textChanged, this, [this] { OV15InputEdChange(); });

  // Created without a caption; FileTypePCChange at the end of the constructor fills it in for the
  // current page.
  PageBtn = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QString(), bottom);
  PageBtn->setObjectName(QStringLiteral("PageBtn"));
  auto* all = new QPushButton(style()->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Convert All"), bottom);
  all->setObjectName(QStringLiteral("BitBtn1"));
  auto* close_button = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Close"), bottom);
  close_button->setObjectName(QStringLiteral("BitBtn2"));
  auto* help = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("&Help"), bottom);
  help->setObjectName(QStringLiteral("HelpBtn"));
  connect(PageBtn, &QPushButton::clicked, this, [this] { Convert(FileTypePC->currentIndex()); });
  // -1 asks for the sections of all five pages.
  connect(all, &QPushButton::clicked, this, [this] { Convert(-1); });
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  connect(help, &QPushButton::clicked, this, [this] { Show_Help(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PageBtn);
  buttons->addWidget(all);
  buttons->addStretch();
  buttons->addWidget(help);
  buttons->addWidget(close_button);
  auto* bottom_layout = new QVBoxLayout(bottom);
  bottom_layout->setContentsMargins(0, 0, 0, 0);
  bottom_layout->addLayout(folders);
  bottom_layout->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FileTypePC, 1);
  layout->addWidget(bottom);
  FileTypePCChange();
}

// Makes a titled box with a path field and a browse button, and hands the field back through edit.
// The field's object name comes from name, while dialog_title is kept for the folder dialog opened
// later.
QWidget* TOV16Converter::folder_group(const QString& title, const QString& dialog_title, QLineEdit*& edit,
                                      const char* name) {
  auto* group = new QGroupBox(title, this);
  edit = new QLineEdit(group);
  edit->setObjectName(QString::fromLatin1(name));
  auto* browse = new QToolButton(group);
  browse->setText(QStringLiteral("..."));
  // The lambda runs long after this call has returned, so it holds its own copy of the pointer.
  QLineEdit* target = edit;
  connect(browse, &QToolButton::clicked, this, [this, target, dialog_title] {
    // The dialog opens at the folder already in the field, or at the desktop when the field is
    // empty.
    const QString start = target->text().isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                              : target->text();
    const QString chosen = QFileDialog::getExistingDirectory(this, dialog_title, start);
    // A cancelled dialog returns an empty string, and the field then keeps its text. Setting a
    // different text emits textChanged, which for the input field refills the lists.
    if (!chosen.isEmpty()) target->setText(QDir::toNativeSeparators(chosen));
  });
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(edit);
  layout->addWidget(browse);
  return group;
}

void TOV16Converter::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing goes to the first page; when the window is hidden and shown again, the
  // user's page stays.
  if (fShown) return;
  fShown = true;
  FileTypePC->setCurrentIndex(0);
  FileTypePCChange();
}

void TOV16Converter::FileTypePCChange() { PageBtn->setText(QString::fromLatin1(Page_Button_Caption(FileTypePC->currentIndex()))); }

// Runs at every change of the text, so at each typed character too. A path that is not yet
// complete usually names no folder and leaves the lists empty. Ticks the user had changed are
// lost, since the items are made anew.
void TOV16Converter::OV15InputEdChange() {
  const TWaitCursor wait;
  const std::string folder = utf8(OV15InputEd->text());
  for (int k = 0; k < Converter_Page_Count; ++k) {
    QListWidget* list = fLists[k];
    list->clear();
    for (const std::string& name : ListFiles(folder, Converter_Pages[k].Extension)) {
      // Passing the list as parent adds the item at its end and makes the list its owner; clear()
      // above deletes the items of the previous folder.
      auto* item = new QListWidgetItem(QString::fromStdString(name), list);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // A list item shows its box only once it has a check state, so this line both makes the box
      // appear and ticks it.
      item->setCheckState(Qt::Checked);
    }
  }
}

void TOV16Converter::CheckAllItems(QListWidget* list, bool checked) {
  for (int row = 0; row < list->count(); ++row) list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Takes a page number, or -1 for all. The output folder is checked before anything is written,
// first that it exists and then that it holds a project. Whatever is thrown while the script is
// built, saved or run ends in the error box at the bottom.
void TOV16Converter::Convert(int page) {
  const QString title = QStringLiteral("Orvane 15 to 16 File Converter");
  const QString output = OV16OutputEd->text();
  if (output.isEmpty() || !QFileInfo(output).isDir()) {
    QMessageBox::warning(this, title, QStringLiteral("No Output Directory Has Been Selected."), QMessageBox::Ok);
    return;
  }
  if (!IsProjectFolder(utf8(output))) {
    QMessageBox::warning(this, title, QStringLiteral("The Output Directory must contain a Orvane 16 Project."),
                         QMessageBox::Ok);
    return;
  }
  try {
    std::filesystem::path script;
    std::vector<TScriptFile> files;
    std::vector<TOutputState> before;
    {
      // The braces limit the hourglass to this block, so that it is gone before a message box
      // appears.
      const TWaitCursor wait;
      TTickedFiles ticked;
      // Ticks are gathered from every page even when one page is converted;
      // Conversion_Script_Lines takes the sections it needs.
      for (int k = 0; k < Converter_Page_Count; ++k)
        for (int row = 0; row < fLists[k]->count(); ++row)
          if (fLists[k]->item(row)->checkState() == Qt::Checked)
            ticked[k].push_back(utf8(fLists[k]->item(row)->text()));
      script = Conversion_Script_Path(utf8(output));
      // The lines are built before the saving starts, so a folder name that can't go into a script
      // raises its error while an earlier script is still untouched.
      Save_Conversion_Script(script,
                             Conversion_Script_Lines(ticked, page, utf8(OV15InputEd->text()), utf8(output), &files));
      // Has to happen before the run, and gives one state per file in the same order, files left
      // out of the script included, because the report pairs the two lists by index.
      for (const TScriptFile& file : files) before.push_back(Output_State(file.Output));
    }
    bool succeeded = false;
    std::vector<TScriptMessage> messages;
    // False means that no connection came about. The script is already saved by then, so the
    // message can name it for the user to run by hand.
    if (!RunConversionScript(script, succeeded, messages)) {
      QMessageBox::critical(this, title,
                            QStringLiteral("Unable to start Orvane 16.\r\rStart Orvane 16 and run the OCL Script [") +
                                QString::fromStdString(script.string()) + QStringLiteral("]"),
                            QMessageBox::Ok);
    } else {
      // A main program the user had open comes back; one started here stays
      // minimised.
      if (fLink.Window_Existed_Before()) fLink.Set_Window_State(0);
      const std::vector<TFileReport> report = Conversion_Report(files, before, messages);
      // Skipped files don't count against the run, and an empty report passes as well: with
      // nothing ticked, a successful run ends in the information box.
      const bool all_done = std::all_of(report.begin(), report.end(), [](const TFileReport& entry) {
        return entry.Outcome != TFileOutcome::Failed;
      });
      QString text = QString::fromStdString(Conversion_Report_Text(report));
      // The script stays in the project, for a later run from the main program.
      if (!all_done || !succeeded)
        text += QStringLiteral("\r\n\r\nThe script [") + QString::fromStdString(script.string()) +
                QStringLiteral("] stays in the project: run it from Orvane 16 once the files are mended.");
      if (all_done && succeeded)
        QMessageBox::information(this, title, text, QMessageBox::Ok);
      else
        QMessageBox::warning(this, title, text, QMessageBox::Ok);
    }
  } catch (const std::exception& failure) {
    // The script stays in the output folder, for the user to run from the
    // main program.
    QMessageBox::critical(this, title, QString::fromStdString(failure.what()), QMessageBox::Ok);
  }
}

// Returns whether the main program could be reached; how the script fared goes into succeeded,
// which is set only when the result is true. The messages collected here are what
// Conversion_Report later matches to the files.
bool TOV16Converter::RunConversionScript(const std::filesystem::path& script, bool& succeeded,
                                         std::vector<TScriptMessage>& messages) {
  // The bus is waited for with this window's events going on: nothing here
  // may start a second conversion meanwhile, but the window keeps repainting.
  setEnabled(false);
  // The destructor enables the window again on every way out: the early return, the normal end and
  // an exception.
  struct TEnable {
    QWidget* window;
    ~TEnable() { window->setEnabled(true); }
  } enable{this};
  // A connection left from an earlier conversion is used again. Connect's outcome is read by
  // asking Connected() once more after it.
  if (!fLink.Connected()) {
    const TWaitCursor wait;
    fLink.Connect();
  }
  if (!fLink.Connected()) return false;
  // Set before the script starts; Convert sets the state back to 0 afterwards if the main
  // program's window was there before.
  fLink.Set_Window_State(1);
  succeeded = fLink.Run_Ocl(QString::fromStdString(script.string()), true, &messages);
  return true;
}

// Looks for the page first, so that a missing file is reported with its path instead of opening an
// empty dialog. The path is cleaned only for the message, where "bin/../Help" would read badly.
void TOV16Converter::Show_Help() {
  const QString page = help_page();
  if (!QFileInfo::exists(page)) {
    QMessageBox::warning(this, windowTitle(), QStringLiteral("The help page %1 cannot be found.").arg(QDir::cleanPath(page)));
    return;
  }
  // The dialog can live on the stack because exec() returns only when it is closed; the widgets
  // inside are its children and go with it.
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("Orvane 15 to 16 File Converter Help"));
  auto* browser = new QTextBrowser(&dialog);
  // Links to outside pages open in the system's browser, while the help page's own links stay in
  // this dialog.
  browser->setOpenExternalLinks(true);
  browser->setSource(QUrl::fromLocalFile(page));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  // A Close button reports itself as rejected, so this is the signal that ends the dialog.
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(browser);
  layout->addWidget(buttons);
  dialog.resize(640, 480);
  dialog.exec();
}

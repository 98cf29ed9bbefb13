/*
 * Leads the user through the choices for a new project on four tab pages, folder, database engine,
 * template and units, and then copies settings and data from a template project. The page index
 * decides everything: optional pages are hidden tabs that Back and Next skip, and the last page
 * turns Next into Finish. Units come either from the user or from a store that already has them,
 * and the enabled state of the units frame records which. After acceptance the face reads the
 * widgets into the caller's choices and keeps a copy of them with the copy options, so Execute
 * must run before Copy_Data.
 */
#include "database_tools/ui/new_project_wizard_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/date_time.h"
#include "core/format_text.h"
#include "core/run_log.h"
#include "core/html_message.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/db_base_data.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/provider_supp.h"
#include "core/db/db_connection.h"
#include "database_tools/ui/edit_connection_dialog.h"
#include "database_tools/ui/get_units_frame.h"
#include "graphics_tables/ui/dialog_services.h"

namespace fs = std::filesystem;

namespace {

// Indexed by the tab's page index, so the order must match the order of the addTab calls in the
// constructor: 0 folder, 1 engine, 2 template, 3 coordinates. A new page needs an entry here as
// well as new values for the page numbers used throughout.
const char* const Captions[] = {"Select/Create Project Folder and Choose Defaults", "Database Engine",
                                "Select a Project to Base the New Project on", "Project Coordinate System and Units"};
const char* const Comments[] = {"This folder will contain project data and files.",
                                "Select the type of database to use and how it is configured.",
                                "Select what to bring into the new project from an existing Orvane project.",
                                "Select the coordinate system and units to store your data and create your output."};

// Stops at one character, so that the root "/" stays a path instead of becoming empty. Several
// trailing separators all go: "/data/Mill//" gives "/data/Mill".
std::string Without_Trailing_Separator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// The separators have to go first, because the file name of a path that ends in one is empty.
// "/data/Mill/" gives "Mill".
std::string Last_Name(const std::string& folder) {
  return fs::path(Without_Trailing_Separator(folder)).filename().string();
}

// The server list asks for the servers each time it drops down.
class TServerList : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // May stay empty, in which case the list behaves like a plain combo box.
  std::function<void()> BeforePopup;
  void showPopup() override {
    // Runs before the base class opens the popup, so that the list is already filled when its size
    // and content are worked out.
    if (BeforePopup) BeforePopup();
    QComboBox::showPopup();
  }
};

std::string Date_Time_Text() { return Format_US_Date(true, Run_Log_Now()); }

// Uses the keys "Initial Catalog" and "Data Source", which EditDataSource looks for first when it
// takes the edited string apart again.
std::string Server_Connection_String(const std::string& catalog, const std::string& server) {
  return "Provider=PostgreSQL;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=" + catalog +
         ";Data Source=" + server;
}

}  // namespace

// Finds the first name that does not exist yet and creates nothing, so the result is only a
// proposal. Numbering starts at 2: where "New Project" and "New Project (2)" exist, the answer is
// "New Project (3)".
std::string Default_New_Project_Folder(const std::string& root) {
  const std::string base = Without_Trailing_Separator(root) + "/";
  std::string folder = base + "New Project";
  for (int n = 2; fs::exists(folder); ++n) folder = base + "New Project (" + std::to_string(n) + ")";
  return folder;
}

// Pages are added in the fixed order that the page numbers elsewhere rely on. Signals are
// connected only after the widgets have their first values, so building the dialog does not run
// the handlers on half-built pages. The provider list and the stored settings wait for Prepare at
// the first show.
TdlgNewDB::TdlgNewDB(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Create New Project Wizard");
  auto* layout = new QVBoxLayout(this);
  HeaderCaption = new QLabel(this);
  HeaderComment = new QLabel(this);
  HeaderComment->setWordWrap(true);
  layout->addWidget(HeaderCaption);
  layout->addWidget(HeaderComment);
  WizardPc = new QTabWidget(this);
  layout->addWidget(WizardPc);

  auto* folder = new QWidget(WizardPc);
  auto* folder_layout = new QVBoxLayout(folder);
  folder_layout->addWidget(new QLabel("New Project Folder:", folder));
  edtName = new QLineEdit(folder);
  edtName->setToolTip("Folder for the new project");
  btnBrowseName = new QPushButton("...", folder);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(edtName);
  name_row->addWidget(btnBrowseName);
  folder_layout->addLayout(name_row);
  auto* engine = new QGroupBox("Database Engine", folder);
  auto* engine_layout = new QVBoxLayout(engine);
  rbDefaultDB = new QRadioButton("Use Default Database Engine", engine);
  rbCustomDB = new QRadioButton("Customize the Database Engine (Advanced)", engine);
  rbDefaultDB->setChecked(true);
  engine_layout->addWidget(rbDefaultDB);
  engine_layout->addWidget(rbCustomDB);
  folder_layout->addWidget(engine);
  auto* settings = new QGroupBox("New Project Settings", folder);
  auto* settings_layout = new QVBoxLayout(settings);
  rbDefaultProj = new QRadioButton("Create Empty Project with Default Settings", settings);
  rbOtherProj = new QRadioButton("Create New Project with Data or Settings from Existing Project", settings);
  rbDefaultProj->setChecked(true);
  settings_layout->addWidget(rbDefaultProj);
  settings_layout->addWidget(rbOtherProj);
  folder_layout->addWidget(settings);
  WizardPc->addTab(folder, "Folder");

  auto* database = new QWidget(WizardPc);
  auto* database_layout = new QGridLayout(database);
  database_layout->addWidget(new QLabel("Database Engine", database), 0, 0);
  cmbProvider = new QComboBox(database);
  database_layout->addWidget(cmbProvider, 0, 1);
  database_layout->addWidget(new QLabel("Server", database), 1, 0);
  auto* servers = new TServerList(database);
  servers->BeforePopup = [this] { ListServers(); };
  cmbDefaultServer = servers;
  cmbDefaultServer->setEditable(true);
  database_layout->addWidget(cmbDefaultServer, 1, 1);
  chkLoginPrompt = new QCheckBox("Show Login Prompt", database);
  chkDataSource = new QCheckBox("Prompt for Data Source", database);
  chkScriptOnly = new QCheckBox("Generate a SQL Script File without executing it", database);
  chkSaveDefaults = new QCheckBox("Save these settings as the default values", database);
  btnEditDataSource = new QPushButton("Edit Data Source", database);
  // Rows 0 and 1 hold the provider and the server; the remaining controls follow from row 2, each
  // across both columns.
  int row = 2;
  for (QWidget* w : std::initializer_list<QWidget*>{chkLoginPrompt, chkDataSource, chkScriptOnly, chkSaveDefaults,
                                                     btnEditDataSource})
    database_layout->addWidget(w, row++, 0, 1, 2);
  WizardPc->addTab(database, "Database Engine");

  auto* templ = new QWidget(WizardPc);
  auto* templ_layout = new QVBoxLayout(templ);
  templ_layout->addWidget(new QLabel("Base the New Project on the Following Project:", templ));
  edtTemplate = new QLineEdit(templ);
  edtTemplate->setToolTip("Existing project to pattern the new project on");
  btnBrowseTemplate = new QPushButton("...", templ);
  auto* template_row = new QHBoxLayout;
  template_row->addWidget(edtTemplate);
  template_row->addWidget(btnBrowseTemplate);
  templ_layout->addLayout(template_row);
  pnlTemplate = new QWidget(templ);
  auto* panel = new QGridLayout(pnlTemplate);
  rbDBStructure = new QRadioButton("Use the database structure only ", pnlTemplate);
  rbDBStructTypes = new QRadioButton("Use the database structure and types tables", pnlTemplate);
  rbDBData = new QRadioButton("Use the database structure, types tables and borehole data", pnlTemplate);
  rbDBStructure->setChecked(true);
  panel->addWidget(rbDBStructure, 0, 0, 1, 2);
  panel->addWidget(rbDBStructTypes, 1, 0, 1, 2);
  panel->addWidget(rbDBData, 2, 0, 1, 2);
  auto* boreholes = new QGroupBox("Borehole Data", pnlTemplate);
  auto* boreholes_layout = new QVBoxLayout(boreholes);
  rbAllBoreholes = new QRadioButton("All boreholes", boreholes);
  rbEnabledOnly = new QRadioButton("Enabled only", boreholes);
  rbAllBoreholes->setChecked(true);
  boreholes_layout->addWidget(rbAllBoreholes);
  boreholes_layout->addWidget(rbEnabledOnly);
  // Matches the initial choice of structure only; TemplateContent enables the group once borehole
  // data is chosen.
  boreholes->setEnabled(false);
  panel->addWidget(boreholes, 3, 0, 1, 2);
  row = 4;
  int column = 0;
  // Pairs the address of each field with its caption, so one loop both creates the box and stores
  // it in the field. The twelve boxes fill two columns from row 4, below the three radio buttons
  // and the borehole group: the fifth, "P-Data Names", lands in row 6, column 0, and the last row
  // is 9.
  for (auto [box, caption] : std::initializer_list<std::pair<QCheckBox**, const char*>>{
           {&chkLith, "Lithology Types"},    {&chkStrat, "Stratigraphy Types"}, {&chkWellConst, "Well Construction Types"},
           {&chkInterval, "I-Data Names"},   {&chkPoint, "P-Data Names"},       {&chkTmInterval, "T-Data Names"},
           {&chkIText, "I-Text Names"},      {&chkPText, "P-Text Names"},       {&chkAquifer, "Aquifer Types"},
           {&chkBitmap, "Bitmap Types"},     {&chkMiscTables, "Project Support Tables"},
           {&chkMenuSettings, "Copy Project Menu settings"}}) {
    *box = new QCheckBox(caption, pnlTemplate);
    panel->addWidget(*box, row, column);
    if (++column == 2) {
      column = 0;
      ++row;
    }
  }
  templ_layout->addWidget(pnlTemplate);
  WizardPc->addTab(templ, "Project Template");

  frUnits = new TFGetUnits(WizardPc);
  frUnits->Initialize();
  WizardPc->addTab(frUnits, "Project Coordinates");

  auto* buttons = new QHBoxLayout;
  btnBack = new QPushButton("&Back", this);
  btnNext = new QPushButton("&Next", this);
  btnNext->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnHelp = new QPushButton("Help", this);
  buttons->addStretch();
  buttons->addWidget(btnBack);
  buttons->addWidget(btnNext);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  layout->addLayout(buttons);

  // Without a program environment the proposal is made under the current directory.
  edtName->setText(QString::fromStdString(Default_New_Project_Folder(DNA ? DNA->User_Root_Folder : ".")));
  WizardPc->setCurrentIndex(0);
  // Switching between two exclusive buttons emits toggled from both, so the handler runs twice. It
  // works from the current state and not from the signal's argument, which makes the second run
  // repeat the same result.
  for (QRadioButton* b : {rbDefaultDB, rbCustomDB}) connect(b, &QRadioButton::toggled, this, [this] { EngineChoice(); });
  for (QRadioButton* b : {rbDefaultProj, rbOtherProj})
    connect(b, &QRadioButton::toggled, this, [this] { TemplateChoice(); });
  // Listens to clicked and not to toggled, so only the user's click resets the check boxes. Code
  // that sets one of these buttons, such as Preset, has to call TemplateContent itself. A click on
  // the button already chosen also resets the boxes.
  for (QRadioButton* b : {rbDBStructure, rbDBStructTypes, rbDBData})
    connect(b, &QRadioButton::clicked, this, [this] { TemplateContent(); });
  connect(cmbProvider, &QComboBox::currentIndexChanged, this, [this] { ProviderChange(); });
  connect(WizardPc, &QTabWidget::currentChanged, this, [this] { UpdateButtons(); });
  connect(edtTemplate, &QLineEdit::editingFinished, this, [this] { TestTemplate(edtTemplate->text().toStdString()); });
  connect(btnEditDataSource, &QPushButton::clicked, this, [this] { EditDataSource(); });
  edtName->installEventFilter(this);
  edtTemplate->installEventFilter(this);
  connect(btnBrowseName, &QPushButton::clicked, this, [this] { BrowseFolder(); });
  connect(btnBrowseTemplate, &QPushButton::clicked, this, [this] { BrowseTemplate(); });
  connect(btnBack, &QPushButton::clicked, this, [this] { Back(); });
  // One button serves both purposes: on page 3 it finishes, elsewhere it moves on. UpdateButtons
  // changes its text by the same page number.
  connect(btnNext, &QPushButton::clicked, this, [this] {
    if (WizardPc->currentIndex() == 3)
      Finish();
    else
      Next();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { Show_Form_Help(HelpContext); });
}

TdlgNewDB::~TdlgNewDB() {
  // Settings that cannot be written are not worth ending the program for.
  try {
    // Stored on every close, cancelled or not, so the next wizard opens with the engine page shown
    // or hidden as it was left.
    SetVarBool("SYS", "DISPLAY_DB_SETTINGS", rbCustomDB->isChecked());
    // The remaining defaults change only when the wizard was accepted with the save box ticked.
    // Prepare reads the same keys back, so the two lists must stay in step.
    if (result() == QDialog::Accepted && chkSaveDefaults->isChecked()) {
      SetVarString("SYS", "DEFAULT_PROVIDERTYPE", cmbProvider->currentText().toStdString());
      SetVarString("SYS", "DEFAULT_SOURCE", cmbDefaultServer->currentText().toStdString());
      SetVarBool("SYS", "LOGIN_PROMPT", chkLoginPrompt->isChecked());
      SetVarBool("SYS", "PROMPT_SOURCE", chkDataSource->isChecked());
    }
  } catch (const std::exception& error) {
    Zardoz_Log_Line(error.what());
  }
}

// A dialog can be shown more than once; Prepare guards itself, so later shows keep what the user
// has entered.
void TdlgNewDB::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Prepare();
}

// Selects the last folder name when a path edit gets the focus, so that typing replaces the name
// and keeps the path before it. The event is still passed on, or the edit would not react to the
// focus itself.
bool TdlgNewDB::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == edtName || watched == edtTemplate)) {
    auto* edit = static_cast<QLineEdit*>(watched);
    const QString text = edit->text();
    int end = static_cast<int>(text.size());
    while (end > 1 && (text[end - 1] == '/' || text[end - 1] == '\\')) --end;
    // The search goes backwards from the last character before any trailing separators. For
    // "/data/New Project/" end is 17, the slash is found at 5, start becomes 6 and the 11
    // characters of "New Project" are selected. Without a slash the search gives -1, start is 0
    // and the whole text is selected.
    const int start = static_cast<int>(text.lastIndexOf('/', end - 1)) + 1;
    // After the focus settles, or the click that gave it would undo the selection.
    QMetaObject::invokeMethod(edit, [edit, start, end] { edit->setSelection(start, end - start); }, Qt::QueuedConnection);
  }
  return QDialog::eventFilter(watched, event);
}

void TdlgNewDB::Prepare() {
  if (m_prepared) return;
  m_prepared = true;
  // The index of an entry is compared with and set from TProviderType values elsewhere, so the
  // captions must be added in the order of that type and nothing may be sorted or inserted between
  // them.
  for (const char* caption : ProviderTypeCaptions) cmbProvider->addItem(caption);
  const int index = cmbProvider->findText(
      QString::fromStdString(GetVarString("SYS", "DEFAULT_PROVIDERTYPE", ProviderTypeCaptions[ptAccess])),
      Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A stored caption that no longer matches an entry exactly falls back to the first one.
  cmbProvider->setCurrentIndex(index < 0 ? 0 : index);
  cmbDefaultServer->setEditText(QString::fromStdString(GetVarString("SYS", "DEFAULT_SOURCE", "")));
  chkLoginPrompt->setChecked(GetVarBool("SYS", "LOGIN_PROMPT", false));
  chkDataSource->setChecked(GetVarBool("SYS", "PROMPT_SOURCE", false));
  if (GetVarBool("SYS", "DISPLAY_DB_SETTINGS", false)) rbCustomDB->setChecked(true);
  // Called directly because setting an index or a button to the value it already has emits no
  // signal, and the controls would then keep the state they were built with.
  ProviderChange();
  if (frUnits->CoordType() != Units_Undefined) frUnits->rbUnitSystemClick();
  EngineChoice();
  TemplateChoice();
  // A template given by Preset is kept and tested at once, since setting the text of an edit does
  // not emit editingFinished. Otherwise the current project is proposed, untested until the user
  // leaves the edit, browses or finishes.
  if (edtTemplate->text().isEmpty())
    edtTemplate->setText(QString::fromStdString(Current_Project_Folder()));
  else if (rbOtherProj->isChecked())
    TestTemplate(edtTemplate->text().toStdString());
  UpdateButtons();
}

// The last part of the folder path is the project's name, used as the default catalog and as the
// base name of the database file.
std::string TdlgNewDB::Project_Name() const { return Last_Name(edtName->text().trimmed().toStdString()); }

void TdlgNewDB::UpdateButtons() {
  const int page = WizardPc->currentIndex();
  if (page >= 0 && page < 4) {
    HeaderCaption->setText(QString("<b>") + Captions[page] + "</b>");
    // The comment line of page 3 is left alone here, because SetUnitsEditable and
    // DatabasePageValid write there where the units come from.
    if (page != 3) HeaderComment->setText(Comments[page]);
  }
  btnBack->setEnabled(page > 0);
  btnNext->setText(page == 3 ? "Finish" : "&Next");
}

// Hides or shows the engine page, which Move then skips or visits. The server controls depend on
// the provider as well, so with a custom engine ProviderChange decides about them, and with the
// default engine they are simply switched off.
void TdlgNewDB::EngineChoice() {
  const bool custom = rbCustomDB->isChecked();
  WizardPc->setTabVisible(1, custom);
  for (QWidget* w : std::initializer_list<QWidget*>{cmbProvider, btnEditDataSource, chkLoginPrompt, chkSaveDefaults})
    w->setEnabled(custom);
  if (custom) {
    ProviderChange();
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{chkDataSource, chkScriptOnly, cmbDefaultServer})
      w->setEnabled(false);
  }
  UpdateButtons();
}

void TdlgNewDB::ProviderChange() {
  // Both conditions are needed: the first provider has no use for the server controls, and with
  // the default engine none of them may be open whatever entry is selected.
  const bool server = cmbProvider->currentIndex() > 0 && rbCustomDB->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{chkDataSource, chkScriptOnly, cmbDefaultServer})
    w->setEnabled(server);
  SetUnitsEditable(!WizardPc->isTabVisible(2));
}

// While the template page is visible the units are taken to come from the template and are locked.
// TestTemplate opens them again if the template turns out to be older than version 17.
void TdlgNewDB::TemplateChoice() {
  WizardPc->setTabVisible(2, !rbDefaultProj->isChecked());
  SetUnitsEditable(!WizardPc->isTabVisible(2));
  UpdateButtons();
}

void TdlgNewDB::TemplateContent() {
  rbAllBoreholes->parentWidget()->setEnabled(rbDBData->isChecked());
  // Sets every check box of the panel at once: all on when types or data are wanted, all off for
  // the structure alone. The user can change single boxes afterwards, until the next click on one
  // of the three buttons.
  const bool check = !rbDBStructure->isChecked();
  for (QCheckBox* box : pnlTemplate->findChildren<QCheckBox*>()) box->setChecked(check);
}

void TdlgNewDB::EnableTemplateControls(bool enable) {
  // One button stands for the state of the whole panel, so the direct children must be switched
  // together and only here. The early return leaves the borehole group as TemplateContent set it
  // when nothing changes.
  if (rbDBStructure->isEnabled() == enable) return;
  for (QWidget* w : pnlTemplate->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(enable);
}

// The enabled state set here is more than appearance: Finish checks the units choice only while
// the frame is enabled, and takes the values of a locked frame as they are.
void TdlgNewDB::SetUnitsEditable(bool editable) {
  if (editable) {
    frUnits->SetOutput();
    std::string comment = "Select the coordinate system and units to store your data and create your output. ";
    if (!frUnits->ExtraWarning.empty()) comment += frUnits->ExtraWarning;
    HeaderComment->setText(QString::fromStdString(comment));
  } else {
    HeaderComment->setText("Values are set from the OV16 Template project.");
  }
  frUnits->setEnabled(editable);
}

// A folder is free when it passes the folder check and holds no project, recognised by a
// dictionary in its System folder or by a database named after the folder. For "/data/Mill" these
// are "/data/Mill/System" and the file "Mill" with the project extension in "/data/Mill". Without
// dmDict only the file counts.
bool TdlgNewDB::TestNewFolder(const std::string& Value) {
  bool free = TGlobalObj::ValidateFolder(Value);
  if (free) {
    const std::string folder = Without_Trailing_Separator(Value);
    const std::string name = Last_Name(folder);
    std::string message;
    const bool has_dictionary = dmDict && dmDict->TestDictionaryExists(folder + "/System", message);
    if (has_dictionary || fs::exists(folder + "/" + name + Project_Database_Extension)) {
      Html_Warning(Format_Text(
          " <p>The project \"<b>%s</b>\" at:</p><p><i>&#160;&#160;&#160;%s</i></p>  <font size=\"0\"><p>Already "
          "exists, a new project cannot be created there.</p> <hr><br> <p>Click OK and browse for another location "
          "for the new project folder, or choose a different name for the new project folder.</p></font>",
          name, Value));
      free = false;
    }
  }
  // Both kinds of refusal bring the user back to the folder page, from whichever page the test was
  // started.
  if (!free) {
    WizardPc->setCurrentIndex(0);
    edtName->setFocus();
  }
  return free;
}

// True means that the template has version 17 or later and its units were loaded. False covers an
// empty folder and an error, but also a usable template of version 5 to 16, for which the user
// chooses the units. The result alone therefore does not tell whether the template can be used.
bool TdlgNewDB::TestTemplate(const std::string& folder, bool from_edit) {
  try {
    // The opened store is kept while the folder stays the same, since this runs at each end of
    // editing and again in Finish. It is dropped before the new folder is examined, so a failure
    // cannot leave the previous template's store behind.
    if (!TemplateDb || !Texts_Equal(TemplateDb->Folder(), folder, false)) {
      TemplateDb.reset();
      if (!folder.empty() && fs::is_directory(fs::path(folder) / "System")) {
        TemplateDb = std::make_unique<TDBData>(folder);
        EnableTemplateControls(true);
      } else {
        EnableTemplateControls(false);
        // An empty edit is not yet an error: the panel is disabled and nothing is reported, while
        // a wrong folder raises a message.
        if (folder.empty()) return false;
        throw EOvError(Format_Text("The folder: %s\r\n is not a valid Orvane project folder", folder));
      }
    }
    const int version = TemplateDb->Version();
    if (version < 5) {
      EnableTemplateControls(false);
      throw EOvError(
          Format_Text("The folder: %s\r\n must be for a valid Orvane15 or Orvane16 project folder", folder));
    }
    if (version < 17) {
      SetUnitsEditable(true);
      chkMenuSettings->setChecked(false);
      chkMenuSettings->setVisible(false);
      return false;
    }
    SetUnitsEditable(false);
    Units_From_Database(*TemplateDb);
    chkMenuSettings->setVisible(true);
    return true;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    // The flag is cleared as it is acted on, or the next error would close the dialog although
    // nobody cancelled.
    if (Zardoz_Cancelled) {
      Zardoz_Cancelled = false;
      done(QDialog::Rejected);
    }
    // During editing the user returns to the template page to correct the folder. Otherwise the
    // choice falls back to the default project, and through TemplateChoice that hides the template
    // page and unlocks the units.
    if (from_edit) {
      WizardPc->setCurrentIndex(2);
      edtTemplate->setFocus();
    } else {
      rbDefaultProj->setChecked(true);
    }
    return false;
  }
}

// Returns false in each case, so that DatabasePageValid can report and refuse in one statement.
// The catalog goes back to the project's name, so the refused one is not tried again from this
// field.
bool TdlgNewDB::Refuse_Catalog(const std::string& message) {
  Zardoz_Error(message);
  InitialCatalog = Project_Name();
  SetUnitsEditable(true);
  return false;
}

// Decides whether the SQL Server page may be left. A catalog that is not on the server will be
// new, and its units are open; an existing one of version 17 or later is adopted with its units
// locked; anything else is refused with a message.
bool TdlgNewDB::DatabasePageValid() {
  const std::string name = Project_Name();
  const std::string server = cmbDefaultServer->currentText().trimmed().toStdString();
  if (server.empty() || Texts_Equal(server, "UNDEFINED", false)) {
    Zardoz_Error("For SQL Server you must choose a database Server");
    SetUnitsEditable(true);
    cmbDefaultServer->setFocus();
    return false;
  }
  // A catalog taken from an edited connection string wins over the project's name, and an edited
  // string is used whole instead of one built from the server field.
  if (InitialCatalog.empty()) InitialCatalog = name;
  const std::string connection_string =
      !WorkingConnectionString.empty() ? WorkingConnectionString : Server_Connection_String(InitialCatalog, server);
  if (!Tdm::IsDatabasesOnServer(connection_string, InitialCatalog)) {
    SetUnitsEditable(true);
    return true;
  }
  if (rbOtherProj->isChecked())
    return Refuse_Catalog(Format_Text(
        "You cannot create a project based on an existing project into an existing database '%s'", InitialCatalog));
  // An existing database of this version becomes the new project's database,
  // with the units it already has.
  int version = 0;
  try {
    TDbConnection connection;
    Open_Database_Connection(connection, connection_string, chkLoginPrompt->isChecked());
    TProviderSupp provider;
    provider.SetProviderType(ptSqlServer);
    TDBData store(connection, provider, Without_Trailing_Separator(edtName->text().trimmed().toStdString()));
    version = store.Version();
    if (version >= 17) {
      SetUnitsEditable(false);
      Units_From_Database(store);
      HeaderComment->setText("Values are set from the existing OV16 database.");
      return true;
    }
  } catch (const std::exception&) {
    return Refuse_Catalog(
        Format_Text("The database: %s\r\n is not a valid Orvane16 database.", InitialCatalog));
  }
  // Reached only with a version below 17: 12 is reported as Orvane15, 3 as Orvane14 and a negative
  // number as Orvane2006.
  const char* version_name = version >= 5 ? "Orvane15" : version >= 0 ? "Orvane14" : "Orvane2006";
  return Refuse_Catalog(Format_Text("The database: %s\r\n is not a valid Orvane16 database. (ver: %s)",
                                    InitialCatalog, version_name));
}

// The browse dialogs start at the parent of the folder in the edit.
static std::string Parent_Folder(const QLineEdit* edit) {
  // The trailing separator has to go first, because the parent path of "/data/Mill/" is
  // "/data/Mill" and not "/data".
  return fs::path(Without_Trailing_Separator(edit->text().trimmed().toStdString())).parent_path().string();
}

void TdlgNewDB::BrowseFolder() {
  std::string folder = Parent_Folder(edtName);
  if (!Browse_For_Folder("Select new project folder", true, folder)) return;
  folder = Without_Trailing_Separator(folder);
  // The edit changes only after the test has passed, so a refused folder leaves the earlier entry
  // in place.
  if (TestNewFolder(folder)) edtName->setText(QString::fromStdString(folder));
}

void TdlgNewDB::BrowseTemplate() {
  std::string folder = Parent_Folder(edtTemplate);
  if (!Browse_For_Folder("Select a project to base new one on", false, folder)) return;
  edtTemplate->setText(QString::fromStdString(Without_Trailing_Separator(folder)));
  TestTemplate(edtTemplate->text().toStdString());
}

void TdlgNewDB::ListServers() {
  // Clearing the list also empties the editable text, so the typed server is kept here and put
  // back at the end, whether the listing succeeded or not.
  const QString text = cmbDefaultServer->currentText();
  cmbDefaultServer->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    TProviderSupp provider;
    provider.SetProviderType(ptSqlServer);
    std::vector<std::string> servers;
    provider.ListSQLServers(servers);
    for (const std::string& server : servers) cmbDefaultServer->addItem(QString::fromStdString(server));
  } catch (const std::exception&) {
    Zardoz_Warning("Could not list the SQL Servers. Please try again.");
  }
  QApplication::restoreOverrideCursor();
  cmbDefaultServer->setEditText(text);
}

TDefaultList TdlgNewDB::MakeDefaultList(const TProviderSupp& ProviderSupp) const {
  return frUnits->MakeDefaultList(ProviderSupp);
}

void TdlgNewDB::Units_From_Database(TDBData& store) {
  // Unlike the zones below, an origin part that is not a number counts as 0 instead of stopping
  // the load.
  auto origin_part = [&store](const char* item) {
    double value = 0;
    return Try_Val_Real(store.GetProjInfoVal("DBUnits", item, "0"), value) ? value : 0.0;
  };
  frUnits->SetLCS_Origin(xy_type{origin_part("LCS Lon"), origin_part("LCS Lat")});
  // A zone that is not a whole number is an error of the store.
  auto whole = [&store](const char* item, int fallback) {
    const std::string text = store.GetProjInfoVal("DBUnits", item, std::to_string(fallback));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "13" passes, while "13N" stops before its end, and a
    // leading space or an empty text fails at once because from_chars skips no white space. Both
    // callers run this inside a try block.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
      throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
  };
  frUnits->SetSPC_Zone(whole("SPC Zone", 502));
  frUnits->SetUTM_Zone(whole("UTM Zone", 13));
  frUnits->SetUTM_Datum(whole("UTM Datum", 22));
  frUnits->SetzUnits(store.ZUnits());
  frUnits->SetCoordType(store.CoordType());
  if (frUnits->CoordType() != Units_Undefined) frUnits->rbUnitSystemClick();
}

// Only the engine page with SQL Server selected has something to check. Move asks in both
// directions, so Back can be held up just as Next can.
bool TdlgNewDB::Can_Leave_Page(int index) {
  return !(index == 1 && cmbProvider->currentIndex() == ptSqlServer && !DatabasePageValid());
}

// Walks in steps of 1 or -1 to the nearest visible page and stays put if there is none. With pages
// 1 and 2 hidden, Next leads from 0 straight to 3 and Back from 3 to 0.
void TdlgNewDB::Move(int step) {
  const int page = WizardPc->currentIndex();
  if (!Can_Leave_Page(page)) return;
  for (int i = page + step; i >= 0 && i < WizardPc->count(); i += step)
    if (WizardPc->isTabVisible(i)) {
      WizardPc->setCurrentIndex(i);
      break;
    }
  UpdateButtons();
}

void TdlgNewDB::Next() { Move(1); }
void TdlgNewDB::Back() { Move(-1); }

void TdlgNewDB::Finish() {
  // Tested again here because a folder typed into the edit has not been through BrowseFolder, and
  // one that passed before may have been filled since.
  if (!TestNewFolder(edtName->text().trimmed().toStdString())) return;
  if (rbOtherProj->isChecked()) {
    // Testing the template loads its units into the frame again, so the user's output unit is
    // remembered first and put back while that list can still be changed.
    const int output = frUnits->cbOuputUnits->currentIndex();
    TestTemplate(edtTemplate->text().trimmed().toStdString(), false);
    if (frUnits->cbOuputUnits->isEnabled()) frUnits->cbOuputUnits->setCurrentIndex(output);
  }
  if (!frUnits->isEnabled() || frUnits->VerifyUnitsChoice()) accept();
}

void TdlgNewDB::SetForUnitsOnly() {
  // The units page is made current before the others are hidden, since hiding the current tab
  // would make the tab widget choose another one by itself.
  WizardPc->setCurrentIndex(3);
  for (int i = 0; i < 3; ++i) WizardPc->setTabVisible(i, false);
  btnBack->setVisible(false);
}

void TdlgNewDB::EditDataSource() {
  bool login = chkLoginPrompt->isChecked();
  // The connection dialog speaks of executing and the check box of only writing a script, so the
  // value is inverted on the way in and again on the way out.
  bool execute = !chkScriptOnly->isChecked();
  std::string text = WorkingConnectionString;
  // A string edited earlier is offered again as it stands. Only without one is a proposal built
  // from the page, from server and catalog for SQL Server or from the project's database file for
  // ptAccess.
  if (text.empty() && cmbProvider->currentIndex() == ptSqlServer) {
    std::string server = cmbDefaultServer->currentText().toStdString();
    if (Texts_Equal(server, "UNDEFINED", false)) server.clear();
    if (InitialCatalog.empty()) InitialCatalog = Project_Name();
    text = Server_Connection_String(InitialCatalog, server);
  } else if (text.empty() && cmbProvider->currentIndex() == ptAccess) {
    text = "Provider=SQLite;Data Source=" + Without_Trailing_Separator(edtName->text().toStdString()) + "/" +
           Project_Name() + Project_Database_Extension;
  }
  // Cancelling leaves the string, the provider and the check boxes as they were.
  if (!Edit_Connection_String(edtName->text().toStdString(), text, login, execute)) return;
  WorkingConnectionString = text;
  chkLoginPrompt->setChecked(login);
  const TProviderType type = TProviderSupp::Get_ProviderType(text);
  // The provider follows the edited string, which may name a different one than the page did; a
  // changed index also runs ProviderChange and so updates the server controls.
  cmbProvider->setCurrentIndex(type);
  chkScriptOnly->setChecked(type == ptAccess ? false : !execute);
  if (type == ptSqlServer) {
    // The server and catalog of the edited string, under either spelling of their keys.
    auto value = [&text](const char* key, const char* other) {
      // An empty result under the first key leads to the second, so "Server=db1;Database=Mill"
      // gives the server "db1" and the catalog "Mill".
      const std::string found = Value_After_Key(text, key, ';');
      return found.empty() ? Value_After_Key(text, other, ';') : found;
    };
    cmbDefaultServer->setEditText(QString::fromStdString(value("Data Source", "Server")));
    InitialCatalog = value("Initial Catalog", "Database");
  }
}

void TdlgNewDB::Read(TNewProjectChoices& c) const {
  c.Folder = edtName->text().trimmed().toStdString();
  // With the default engine the provider that the caller passed in is kept, since the list on the
  // hidden page was not a choice.
  c.Provider = rbCustomDB->isChecked() ? cmbProvider->currentIndex() : c.Provider;
  c.Server = cmbDefaultServer->currentText().toStdString();
  c.Catalog = InitialCatalog;
  c.Login_Prompt = chkLoginPrompt->isChecked();
  // A tick can remain on a box that was disabled later, when the provider or engine changed; it
  // counts only while the box is enabled.
  c.Prompt_For_Data_Source = chkDataSource->isEnabled() && chkDataSource->isChecked();
  c.Script_Only = chkScriptOnly->isEnabled() && chkScriptOnly->isChecked();
  c.Working_Connection_String = WorkingConnectionString;
  c.Z_Units = frUnits->zUnits();
  c.Out_XY_Units = frUnits->OutUnits();
  c.Coord_Type = frUnits->CoordType();
  c.LCS_Origin = frUnits->LCS_Origin();
  c.UTM_Datum = frUnits->UTM_Datum();
  c.UTM_Zone = frUnits->UTM_Zone();
  c.SPC_Zone = frUnits->SPC_Zone();
  c.Other_Project = rbOtherProj->isChecked();
  c.Template_Folder = edtTemplate->text().trimmed().toStdString();
  c.Database_Data = rbDBData->isChecked();
  c.Borehole_Data = rbEnabledOnly->isChecked() ? 1 : 0;
  c.Menu_Settings_Visible = chkMenuSettings->isVisible() && chkMenuSettings->isChecked();
}

// The position in the array is the index in ToCopy, so the order is fixed by the copying side and
// differs from the order on the page. The array must have as many entries as Copy_Data_Item_Count;
// a larger count would leave null pointers that the loop dereferences.
TProjectCopyOptions TdlgNewDB::Copy_Options() const {
  TProjectCopyOptions options;
  options.CopyBhData = rbDBData->isChecked();
  options.EnabledOnly = rbEnabledOnly->isChecked();
  const QCheckBox* boxes[Copy_Data_Item_Count] = {chkAquifer, chkBitmap, chkInterval, chkIText, chkLith,
                                                  chkPoint,   chkPText,  chkStrat,    chkTmInterval, chkWellConst};
  for (int i = 0; i < Copy_Data_Item_Count; ++i) options.ToCopy[static_cast<size_t>(i)] = boxes[i]->isChecked();
  options.CopyProjectTables = chkMiscTables->isChecked();
  return options;
}

// Meant to run before the dialog is shown, so that Prepare finds the template text and tests it.
// An empty folder keeps the proposed one.
void TdlgNewDB::Preset(const TNewProjectChoices& c) {
  if (!c.Folder.empty()) edtName->setText(QString::fromStdString(c.Folder));
  if (c.Other_Project) {
    rbOtherProj->setChecked(true);
    edtTemplate->setText(QString::fromStdString(c.Template_Folder));
    if (c.Database_Data) {
      rbDBData->setChecked(true);
      // Setting the button in code emits no clicked signal, so the borehole group and the check
      // boxes are brought in line by hand.
      TemplateContent();
    }
    (c.Borehole_Data == 1 ? rbEnabledOnly : rbAllBoreholes)->setChecked(true);
  }
}

// --- The face of the current project ---------------------------------------------------------------

bool TNewProjectWizardFace::Execute(TNewProjectChoices& choices) {
  // The caller's choices change only after acceptance; a cancelled wizard leaves them untouched.
  TdlgNewDB wizard;
  wizard.Preset(choices);
  if (wizard.exec() != QDialog::Accepted) return false;
  wizard.Read(choices);
  // Copy_Data receives no copy options from its caller, so they are kept in the face together with
  // the units from this run.
  Options = wizard.Copy_Options();
  Units = choices;
  return true;
}

void TNewProjectWizardFace::Copy_Settings(const std::string& new_folder, const TNewProjectChoices& choices) {
  const fs::path from = fs::path(choices.Template_Folder) / "System", to = fs::path(new_folder) / "System";
  std::string message;
  if (dmDict && dmDict->TestDictionaryExists(from.string(), message)) {
    // Errors go into the error code instead of being thrown, so a dictionary file that cannot be
    // copied does not stop those after it. Only files directly in System with the extension ".xml"
    // are taken, and files of the same name in the target are replaced.
    std::error_code error;
    fs::create_directories(to, error);
    for (const auto& entry : fs::directory_iterator(from, error))
      if (entry.path().extension() == ".xml")
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, error);
  }
  if (choices.Menu_Settings_Visible) {
    const std::string source = Project_Settings_File_Name(choices.Template_Folder, "_");
    const std::string target = Project_Settings_File_Name(new_folder, "_");
    std::error_code error;
    if (fs::exists(source) && !fs::copy_file(source, target, fs::copy_options::overwrite_existing, error))
      Zardoz_Warning(Format_Text("CopyFile Error: Unable to copy %s to %s.", source, target));
    // A read-only template's settings must not make the new project's read-only.
    else if (fs::exists(target))
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
  }
}

// Reports errors itself and passes none on, so the caller gets no sign of failure.
void TNewProjectWizardFace::Copy_Data(const std::string& new_folder, const TNewProjectChoices& choices) {
  try {
    TDBData templ(choices.Template_Folder);
    TDbConnection connection;
    Open_Database_Connection(connection, templ.ConnectionString(), false);
    // Works on a copy, because the version, the default list and the upgrade flag belong to this
    // template and must not stay in the options chosen in the wizard.
    TProjectCopyOptions options = Options;
    options.TemplateVersion = templ.Version();
    // Only borehole data from a template of version 17 or later brings the template's own units
    // along. A version 12 template with boreholes, or a version 17 one without them, takes the
    // first branch and uses the wizard's units.
    if (!options.CopyBhData || options.TemplateVersion < 17) {
      // The units are the wizard's (already stored with the new database);
      // an older template's collars are mapped onto them.
      TProviderSupp provider;
      provider.CheckProvider(connection);
      options.DefaultList = Make_Default_List(Units.Coord_Type, Units.SPC_Zone, Units.UTM_Zone, Units.UTM_Datum, provider);
      options.Upgrade15 = true;
    } else {
      Copy_Template_Units(choices.Template_Folder);
    }
    // The steady clock measures the duration, so a change of the system time during a long copy
    // does not distort it; the shown start and end times come from the run log's clock.
    const auto started = std::chrono::steady_clock::now();
    Zardoz_Show_Line("Beginning copying data: " + Date_Time_Text());
    TDbCopy copy(dm->ADOConnection1, connection, choices.Template_Folder, new_folder);
    copy.Copy_Data(options);
    Zardoz_Show_Line("Copying data completed: " + Date_Time_Text());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    char took[32];
    // Minutes are not carried into hours. 83456 ms gives 1 minute, 83 % 60 = 23 seconds and 456
    // ms, written as "01:23.456".
    std::snprintf(took, sizeof took, "%02lld:%02lld.%03lld", static_cast<long long>(elapsed / 60000),
                  static_cast<long long>(elapsed / 1000 % 60), static_cast<long long>(elapsed % 1000));
    Zardoz_Log_Line(std::string("Copying data took: ") + took + " min");
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
}

void Install_New_Project_Wizard() {
  // Static, because only its address is handed over and the object must outlive this call. Calling
  // again registers the same object.
  static TNewProjectWizardFace face;
  Set_New_Project_Wizard(&face);
}

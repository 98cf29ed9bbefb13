/*
 * Offers the tables of a project database or the table files of a folder in one list and loads the
 * chosen one into the current table. The radio buttons choose the source, and every change of
 * source or folder goes through List_Source, which refills the list. The connection and its table
 * maker are replaced together and exist only for a project source. An import reads the chosen
 * entry into a temporary table of the same type and passes that, with the append and system number
 * choices, to Import_Misc_Table_Rows.
 */
#include "database_tools/ui/import_misc_table_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/db_base_data.h"
#include "database/dm.h"
#include "database/misc_table_import.h"
#include "database/misc_table_maker.h"
#include "core/db/db_connection.h"

namespace fs = std::filesystem;

namespace {

// An empty folder stays empty, so that joining a name to it does not produce a path from the root:
// "" stays "", "a/b" becomes "a/b/", and "a/b/" is unchanged.
std::string with_delimiter(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The extension must be given with its dot, as path::extension returns it. Only the last one
// counts: "a.tab.txt" is a ".txt" file.
bool has_extension(const fs::path& file, const char* extension) {
  return Texts_Equal(file.extension().string(), extension, false);
}

}  // namespace

TdlgImportMTable::TdlgImportMTable(QWidget* parent) : QDialog(parent) {
  setMinimumSize(430, 320);
  BrowseFolder = [](const std::string& caption, std::string& folder) { return Browse_For_Folder(caption, true, folder); };
  lblDir = new QLabel(QStringLiteral("Project to import from:"), this);
  edtDir = new QLineEdit(this);
  edtDir->setReadOnly(true);
  btnBrowse = new QPushButton(QStringLiteral("..."), this);
  lbTables = new QListWidget(this);
  lbTables->setSortingEnabled(true);
  rbProject = new QRadioButton(QStringLiteral("Import from a &Project"), this);
  rbFile = new QRadioButton(QStringLiteral("&Import from a &File"), this);
  rbProject->setChecked(true);
  lblFileFilter = new QLabel(QStringLiteral("File Filter:"), this);
  lblFileFilter->hide();
  cbxFileType = new QComboBox(this);
  // ListTableFiles tests the index, not the text, so the order is fixed: 0 takes both kinds, 1
  // ".tab" and 2 ".txt". The items are added before the signal is connected, so filling the box
  // lists nothing.
  cbxFileType->addItems({QStringLiteral("Tab + Text Files (*.tab,*.txt)"), QStringLiteral("Tab Files (*.tab)"),
                         QStringLiteral("Text Files (*.txt)")});
  cbxFileType->setEnabled(false);
  cbAppend = new QCheckBox(QStringLiteral("Append to current table"), this);
  cbOverrideSystem = new QCheckBox(QStringLiteral("Override System number"), this);
  lblSystemNum = new QLabel(QStringLiteral("Color System Number"), this);
  edtSystemNum = new QSpinBox(this);
  edtSystemNum->setRange(1, 1000000);
  btnImport = new QPushButton(QStringLiteral("Import"), this);
  btnImport->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  Show_Override(false);

  connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
  connect(rbProject, &QRadioButton::clicked, this, [this] { rbSourceClick(); });
  connect(rbFile, &QRadioButton::clicked, this, [this] { rbSourceClick(); });
  connect(cbxFileType, &QComboBox::currentIndexChanged, this, [this] {
    if (rbFile->isChecked()) ListTableFiles(edtDir->text().toStdString());
  });
  connect(lbTables, &QListWidget::itemDoubleClicked, this, [this] { btnImportClick(); });
  connect(cbOverrideSystem, &QCheckBox::toggled, this, [this](bool on) {
    lblSystemNum->setEnabled(on);
    edtSystemNum->setEnabled(on);
  });
  connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });

  auto* folder = new QHBoxLayout;
  folder->addWidget(edtDir, 1);
  folder->addWidget(btnBrowse);
  auto* source = new QGroupBox(QStringLiteral("Import Source"), this);
  auto* source_layout = new QGridLayout(source);
  source_layout->addWidget(rbProject, 0, 0, 1, 2);
  source_layout->addWidget(rbFile, 1, 0);
  // The label shares its grid cell with rbFile. At most one of them is shown:
  // ConfigureForSystemTable hides the button when it shows the label.
  source_layout->addWidget(lblFileFilter, 1, 0);
  source_layout->addWidget(cbxFileType, 1, 1);
  auto* system = new QHBoxLayout;
  system->addWidget(cbOverrideSystem);
  system->addWidget(lblSystemNum);
  system->addWidget(edtSystemNum);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnImport);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblDir);
  layout->addLayout(folder);
  layout->addWidget(new QLabel(QStringLiteral("Tables"), this));
  layout->addWidget(lbTables, 1);
  layout->addWidget(source);
  layout->addWidget(cbAppend);
  layout->addLayout(system);
  layout->addLayout(buttons);
}

// The table maker was built on the connection, so it must go first.
TdlgImportMTable::~TdlgImportMTable() {
  TableMaker.reset();
  fConnection.reset();
}

void TdlgImportMTable::Show_Override(bool visible) {
  cbOverrideSystem->setVisible(visible);
  lblSystemNum->setVisible(visible);
  edtSystemNum->setVisible(visible);
  lblSystemNum->setEnabled(cbOverrideSystem->isChecked());
  edtSystemNum->setEnabled(cbOverrideSystem->isChecked());
}

// Takes ownership. The old maker is dropped before the connection it was built on, and a new one
// is made at once, so the two are either both present or both null. Passing null ends the project
// connection.
void TdlgImportMTable::SetConnection(std::unique_ptr<TDbConnection> value) {
  TableMaker.reset();
  fConnection = std::move(value);
  if (fConnection) TableMaker = std::make_unique<TMTableMaker>(*fConnection);
}

// Call this before ConfigureForSystemTable, which reads the table's type, and before the first
// show, which lists nothing while no table is set.
void TdlgImportMTable::SetCurrentTable(TCustomMiscTable* value) {
  fTable = value;
  isTableTypeSet = value != nullptr;
  if (!value) return;
  setWindowTitle(QString::fromStdString("Import " + value->TableTypeCaption()));
  if (value->TableType() == mttProfile) {
    // A profile holds one row: an import always replaces it.
    cbAppend->setChecked(false);
    cbAppend->hide();
  }
}

// setChecked does not emit clicked, so rbSourceClick does not run here. What it would do for a
// file source, enabling the filter and dropping the connection, is therefore done by hand. The
// list itself is filled by the first show or a later browse.
void TdlgImportMTable::ConfigureForSystemTable() {
  fSystem = true;
  cbAppend->setChecked(true);
  rbFile->setChecked(true);
  rbProject->hide();
  rbFile->hide();
  lblFileFilter->show();
  cbxFileType->setEnabled(true);
  lblDir->setText(QStringLiteral("Directory to import from:"));
  SetConnection(nullptr);
  const bool color_names = fTable && fTable->TableType() == mttColorName;
  Show_Override(color_names);
  if (color_names) edtSystemNum->setValue(Next_Color_System(*fTable));
}

// The list is filled at the first show only, from the folder that edtDir holds by then. Showing
// the dialog again keeps the list and the selection.
void TdlgImportMTable::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (fShown) return;
  fShown = true;
  if (isTableTypeSet) List_Source();
}

void TdlgImportMTable::List_Source() {
  if (rbFile->isChecked())
    ListTableFiles(edtDir->text().toStdString());
  else
    ListProjectTables(edtDir->text().toStdString());
}

// The new connection replaces the old one only after it has opened. SetConnection must come before
// GetTableList because it creates the TableMaker used there. On an exception the connection is
// dropped, so a failed project leaves neither a connection nor list entries behind.
void TdlgImportMTable::ListProjectTables(const std::string& folder) {
  lbTables->clear();
  if (!fTable || Is_System_Table_Type(fTable->TableType())) return;
  try {
    auto connection = std::make_unique<TDbConnection>();
    Open_Database_Connection(*connection, TDBData(folder).ConnectionString(), false);
    SetConnection(std::move(connection));
    std::vector<std::string> names;
    TableMaker->GetTableList(fTable->TableType(), names);
    for (const std::string& name : names) lbTables->addItem(QString::fromStdString(name));
    if (lbTables->count() > 0) lbTables->setCurrentRow(0);
  } catch (const std::exception& error) {
    Zardoz_Log_Line(std::string("Listing the tables of a project failed: ") + error.what());
    SetConnection(nullptr);
    ShowError("Error", "Could not connect to the project database, it may not be a Orvane project folder.");
  }
}

void TdlgImportMTable::ListTableFiles(const std::string& folder) {
  lbTables->clear();
  const int type = cbxFileType->currentIndex();
  std::error_code error;
  // With the error code, a folder that is missing or cannot be opened gives an empty loop and so
  // an empty list, not an exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const fs::path& file = entry.path();
    // With filter index 1, "a.tab" passes the first half, while "a.txt" fails both: its extension
    // rules out the first and the index rules out the second.
    if (((type == 0 || type == 1) && has_extension(file, ".tab")) ||
        ((type == 0 || type == 2) && has_extension(file, ".txt")))
      lbTables->addItem(QString::fromStdString(file.filename().string()));
  }
  if (lbTables->count() > 0) lbTables->setCurrentRow(0);
}

void TdlgImportMTable::rbSourceClick() {
  cbxFileType->setEnabled(rbFile->isChecked());
  if (rbProject->isChecked()) {
    // This connection is not opened yet. ListProjectTables puts an opened one in its place, or
    // null if opening fails.
    if (!fConnection) SetConnection(std::make_unique<TDbConnection>());
  } else {
    SetConnection(nullptr);
  }
  List_Source();
}

void TdlgImportMTable::btnBrowseClick() {
  std::string folder = edtDir->text().toStdString();
  if (!BrowseFolder("Chose a Project Folder", folder)) return;
  edtDir->setText(QString::fromStdString(folder));
  List_Source();
}

bool TdlgImportMTable::btnImportClick() {
  const QListWidgetItem* item = lbTables->currentItem();
  // The dataset is checked here because the overwrite question below already asks it whether it is
  // empty.
  if (!item || !fTable || !fTable->Dataset()) {
    Zardoz_Warning("Please choose a table to import");
    lbTables->setFocus();
    return false;
  }
  const std::string name = item->text().toStdString();
  const std::string folder = with_delimiter(edtDir->text().toStdString());
  const bool project = rbProject->isChecked() && !fSystem;
  // isHidden is true only for a box that was hidden explicitly, as for a profile. Testing
  // isVisible instead would also turn appending off whenever the dialog itself is not on screen.
  const bool append = cbAppend->isChecked() && !cbAppend->isHidden();
  // The question is asked only when rows would be lost. An empty table or an appending import goes
  // straight on, and a refusal leaves the dialog open.
  if (!fTable->Dataset()->IsEmpty() && !append) {
    const std::string what =
        project ? "Import data from the table '" + name + "'?" : "Import data from the file '" + folder + name + "'?";
    if (!AskYesNo("Overwrite?", what + "\rAny data in the current table will be deleted.")) return false;
  }
  try {
    // The temporary source has the target's type and lives only for this import. A project table
    // is loaded by its bare name through the connection, a file by its full path with a null
    // connection.
    std::unique_ptr<TCustomMiscTable> source = TMTableMaker::CreateMiscTable(fTable->TableType());
    if (project)
      source->Load(name, fConnection.get());
    else
      source->Load(folder + name, nullptr);
    TMiscTableImport how;
    how.Append = append;
    // The tick counts only while the box is offered, which is for colour names. SystemNumber is
    // filled in either way.
    how.OverrideSystemNumber = !cbOverrideSystem->isHidden() && cbOverrideSystem->isChecked();
    how.SystemNumber = edtSystemNum->value();
    Import_Misc_Table_Rows(*fTable, *source, how);
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
    return false;
  }
  done(Accepted);
  return true;
}

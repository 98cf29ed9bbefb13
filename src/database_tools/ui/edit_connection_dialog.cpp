/*
 * Shows a connection string and its options in a dialog, lets the user change, test or replace
 * them, and applies the result to the open project or hands it back to a caller. The memo holds
 * the working copy of the string: loading settings, the data source dialog, testing and export go
 * through ConnString and SetConnString. The dialog leaves the open project alone;
 * Edit_Database_Connection changes it after acceptance, reopening the database before the settings
 * are written. Edit_Connection_String runs the same dialog on three plain values and saves no
 * settings.
 */
#include "database_tools/ui/edit_connection_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "database_tools/commands/database_commands.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/new_project_wizard.h"
#include "database/provider_supp.h"
#include "core/db/connection_string.h"
#include "core/db/db_connection.h"
#include "platform/mem_ini_file.h"

namespace {

const char* const General_edit_connection_dialog = "GENERAL";

// A read-only memo takes the window's background colour, an editable one white. The palette is
// copied, changed and set again because QWidget hands it out as a const reference.
void Set_Read_Only_Look(QPlainTextEdit* memo, bool read_only) {
  memo->setReadOnly(read_only);
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, read_only ? memo->palette().color(QPalette::Window) : QColor(Qt::white));
  memo->setPalette(palette);
}

// What may be shown or kept of a connection string.
std::string Without_Password(const std::string& text) {
  try {
    return Db_Connection_String_Without_Password(text);
  } catch (const std::exception&) {
    return text;
  }
}

}  // namespace

// The widgets get the dialog as parent, so Qt deletes them with it. One button both starts and
// ends hand editing, with m_editing deciding which. Cancel goes through CancelClicked rather than
// straight to reject, because it may first have to leave hand editing.
TdlgEditConnection::TdlgEditConnection(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Edit Database Connection");
  setMinimumSize(505, 314);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Connection String", this), 0, 0, 1, 3);
  memImportConnectionString = new QPlainTextEdit(this);
  memImportConnectionString->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Set_Read_Only_Look(memImportConnectionString, true);
  layout->addWidget(memImportConnectionString, 1, 0, 1, 3);
  chkLogin = new QCheckBox("Login Prompt", this);
  chkScriptOnly = new QCheckBox("Generate a SQL Script File without executing it", this);
  chkDataSourceFixed = new QCheckBox("DataBase must be in Project Folder", this);
  chkDataSourceFixed->setChecked(true);
  layout->addWidget(chkLogin, 2, 0);
  layout->addWidget(chkScriptOnly, 2, 1);
  layout->addWidget(chkDataSourceFixed, 2, 2);
  btnEditConnectionString = new QPushButton("Edit Data Source", this);
  btnEditConnStr = new QPushButton("Edit Connection String", this);
  btnTest = new QPushButton("Test Connection", this);
  layout->addWidget(btnEditConnectionString, 3, 0);
  layout->addWidget(btnEditConnStr, 3, 1);
  layout->addWidget(btnTest, 3, 2);
  btnOk = new QPushButton("OK", this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  layout->addWidget(btnOk, 4, 1);
  layout->addWidget(btnCancel, 4, 2);

  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  QMenu* file = menu->addMenu("File");
  mmiOpen = file->addAction("Open another Project's Connection");
  ExportToXML1 = file->addAction("Export Structure to XML");
  connect(mmiOpen, &QAction::triggered, this, [this] { mmiOpenClick(); });
  connect(ExportToXML1, &QAction::triggered, this, [this] { ExportToXML1Click(); });

  connect(btnEditConnectionString, &QPushButton::clicked, this, [this] { EditDataSource(); });
  connect(btnEditConnStr, &QPushButton::clicked, this, [this] {
    if (m_editing)
      EndHandEditing(true);
    else
      BeginHandEditing();
  });
  connect(btnTest, &QPushButton::clicked, this, [this] { TestConnection(); });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClicked(); });
}

// Reads the memo as it stands, so during hand editing this is the unfinished text.
std::string TdlgEditConnection::ConnString() const {
  return memImportConnectionString->toPlainText().toStdString();
}

// The provider is taken from the value as given, not from the text put into the memo. It decides
// just the visibility of the fixed-folder box: a hidden box keeps its check mark, which
// DataSourceFixed still returns.
void TdlgEditConnection::SetConnString(const std::string& value) {
  memImportConnectionString->setPlainText(QString::fromStdString(Without_Password(value)));
  chkDataSourceFixed->setVisible(TProviderSupp::Get_ProviderType(value) == ptAccess);
}

bool TdlgEditConnection::LoginPrompt() const { return chkLogin->isChecked(); }
void TdlgEditConnection::SetLoginPrompt(bool value) { chkLogin->setChecked(value); }
// The check box says the opposite of this property: a checked script-only box means false.
bool TdlgEditConnection::ExecuteScripts() const { return !chkScriptOnly->isChecked(); }
void TdlgEditConnection::SetExecuteScripts(bool value) { chkScriptOnly->setChecked(!value); }
bool TdlgEditConnection::DataSourceFixed() const { return chkDataSourceFixed->isChecked(); }
void TdlgEditConnection::SetDataSourceFixed(bool value) { chkDataSourceFixed->setChecked(value); }

// The string goes through SetConnString, so the fixed-folder box is shown or hidden to suit the
// loaded provider. A missing EXECUTE_SCRIPTS key reads as false, which checks the script-only box.
void TdlgEditConnection::ReadFromIni(const platform::TMemIniFile& ini) {
  SetConnString(ini.ReadString(General_edit_connection_dialog, "DATA_SOURCE", ""));
  SetLoginPrompt(ini.ReadBool(General_edit_connection_dialog, "LOGIN_PROMPT", false));
  SetExecuteScripts(ini.ReadBool(General_edit_connection_dialog, "EXECUTE_SCRIPTS", false));
  SetDataSourceFixed(ini.ReadBool(General_edit_connection_dialog, "DATA_SOURCE_FIXED", true));
}

void TdlgEditConnection::WriteToIni(platform::TMemIniFile* ini) {
  if (!ini) ini = IniFile;
  if (!ini) return;
  // A password is never written to a settings file.
  ini->WriteString(General_edit_connection_dialog, "DATA_SOURCE", Without_Password(ConnString()));
  ini->WriteBool(General_edit_connection_dialog, "LOGIN_PROMPT", LoginPrompt());
  ini->WriteBool(General_edit_connection_dialog, "EXECUTE_SCRIPTS", ExecuteScripts());
  ini->WriteBool(General_edit_connection_dialog, "DATA_SOURCE_FIXED", DataSourceFixed());
  ini->UpdateFile();
}

// A local connection is used, so the open project's database is left alone while another string is
// tried. The text comes from the memo, including hand edits not yet saved.
bool TdlgEditConnection::TestConnection() {
  try {
    TDbConnection connection;
    Open_Database_Connection(connection, ConnString(), LoginPrompt());
    connection.Close();
  } catch (const std::exception& error) {
    ShowError("Test Connection", std::string("Test connection failed.\r") + error.what());
    return false;
  }
  ShowMessage("Test connection succeed.");
  return true;
}

// Keeps the old text for Cancel. OK is disabled as well as hidden so that a half-typed string
// cannot be accepted with it, and the data source button because its dialog would replace the text
// being typed.
void TdlgEditConnection::BeginHandEditing() {
  TempConnectionString = ConnString();
  m_editing = true;
  Set_Read_Only_Look(memImportConnectionString, false);
  for (QPushButton* button : {btnOk, btnEditConnectionString}) {
    button->setEnabled(false);
    button->setVisible(false);
  }
  chkScriptOnly->setEnabled(false);
  btnEditConnStr->setText("Save Connection String");
}

// The counterpart of BeginHandEditing: both must switch the same widgets, or one of them stays
// disabled. With keep true the memo already holds the result, so there is nothing to copy.
void TdlgEditConnection::EndHandEditing(bool keep) {
  if (!keep) memImportConnectionString->setPlainText(QString::fromStdString(TempConnectionString));
  m_editing = false;
  Set_Read_Only_Look(memImportConnectionString, true);
  for (QPushButton* button : {btnOk, btnEditConnectionString}) {
    button->setEnabled(true);
    button->setVisible(true);
  }
  chkScriptOnly->setEnabled(true);
  btnEditConnStr->setText("Edit Connection String");
}

// During hand editing the first Cancel ends the editing and leaves the dialog open; the next one
// closes it.
void TdlgEditConnection::CancelClicked() {
  if (m_editing)
    EndHandEditing(false);
  else
    reject();
}

void TdlgEditConnection::EditDataSource() {
  const TConnectionDialog dialog = Connection_Dialog();
  // The callable may be empty, so it is tested before it is called.
  if (!dialog) {
    ShowError("Edit Data Source", "The connection dialog is not available yet.");
    return;
  }
  std::string chosen;
  // Going through SetConnString also adjusts the fixed-folder box when the chosen string has
  // another provider.
  if (dialog(ConnString(), chosen)) SetConnString(chosen);
}

bool TdlgEditConnection::OpenProjectConnection(const std::string& folder) {
  // Trailing separators are cut below: "/data/p1//" becomes "/data/p1", while the size test keeps
  // a lone "/".
  std::string picked = folder;
  while (picked.size() > 1 && (picked.back() == '/' || picked.back() == '\\')) picked.pop_back();
  const platform::TMemIniFile ini(Project_Settings_File_Name(picked, "_"));
  const std::string source = ini.ReadString(General_edit_connection_dialog, "DATA_SOURCE", "");
  if (source.empty() || Texts_Equal(source, "UNDEFINED", false)) {
    ShowMessage("No Database Connection String is available.");
    return false;
  }
  // Reached only with a usable string, so a failed attempt leaves the dialog's settings and folder
  // as they were. The changed WorkingFolder is how Edit_Database_Connection learns that the
  // settings belong to another project.
  ReadFromIni(ini);
  WorkingFolder = picked;
  return true;
}

void TdlgEditConnection::mmiOpenClick() {
  std::string folder = WorkingFolder;
  if (Browse_For_Folder("Select a Project Folder", true, folder)) OpenProjectConnection(folder);
}

bool TdlgEditConnection::ExportStructure(std::string file_name) {
  std::filesystem::path xml(file_name);
  // The comparison is case-sensitive and an existing extension is replaced, not extended: "plan",
  // "plan.txt" and "plan.XML" all become "plan.xml", with "plan.xsd" beside it.
  if (xml.extension() != ".xml") xml.replace_extension(".xml");
  std::filesystem::path xsd = xml;
  xsd.replace_extension(".xsd");
  for (const auto& [file, kind] : {std::pair{xml, "XML"}, std::pair{xsd, "XSD"}}) {
    if (!std::filesystem::exists(file)) continue;
    TMessageRequest ask;
    ask.kind = TMessageKind::Question;
    ask.title = "Confirm";
    ask.text = Format_Text("The %s file '%s' exists, delete it?", kind, file.string());
    ask.with_cancel = true;
    ask.default_answer = TMessageAnswer::Ok;
    // Any answer but Ok ends the export before a connection is opened.
    if (Show_Message_Request(ask) != TMessageAnswer::Ok) return false;
    std::filesystem::remove(file);
  }
  if (!dmDict) throw EOvError("The data dictionary is not open.");
  TDbConnection connection;
  // The export gets a connection of its own made from the dialog's string, which may differ from
  // the one the project has open.
  Open_Database_Connection(connection, ConnString(), LoginPrompt());
  dmDict->ExportXML(xml.string(), true, true, connection, true);
  return true;
}

void TdlgEditConnection::ExportToXML1Click() {
  QFileDialog dialog(this, "Select the file to save.", QString::fromStdString(WorkingFolder),
                     "XML Files (*.xml);;All Files (*.*)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("xml");
  // ExportStructure asks about the .xml and the .xsd file itself, so the file dialog's own
  // question would be a second one for the same file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // ExportStructure throws on failure; the exception is caught here because it must not leave a
  // slot called by Qt.
  try {
    ExportStructure(dialog.selectedFiles().front().toStdString());
  } catch (const std::exception& error) {
    ShowError("Export Structure to XML", error.what());
  }
}

void Edit_Database_Connection(const std::string& WorkingFolder, platform::TMemIniFile& Ini) {
  // The values to go back to are taken from dm, not from the dialog, whose copy of the string
  // passes through Without_Password.
  const std::string old_string = dm->ConnectionString();
  const bool old_login = dm->LoginPrompt;
  TdlgEditConnection dialog;
  dialog.WorkingFolder = WorkingFolder;
  dialog.SetConnString(old_string);
  dialog.SetLoginPrompt(old_login);
  dialog.IniFile = &Ini;
  dialog.SetExecuteScripts(Ini.ReadBool(General_edit_connection_dialog, "EXECUTE_SCRIPTS", true));
  dialog.SetDataSourceFixed(Ini.ReadBool(General_edit_connection_dialog, "DATA_SOURCE_FIXED", true));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!Texts_Equal(dialog.WorkingFolder, WorkingFolder, false)) {
    // Another project's connection was loaded: the open project keeps its
    // own, and the loaded one may go back to the project it came from.
    if (AskYesNo("Confirm", "Do you want to write the Database Connection String back to the project?")) {
      platform::TMemIniFile other(Project_Settings_File_Name(dialog.WorkingFolder, "_"));
      dialog.WriteToIni(&other);
    }
    return;
  }
  // The order matters: the settings file is written after the database has opened with the new
  // values, so a string that fails to open does not reach it.
  try {
    dm->CloseDatabase();
    dm->SetConnectionString(dialog.ConnString());
    dm->LoginPrompt = dialog.LoginPrompt();
    dm->OpenDatabase();
    dialog.WriteToIni();
  } catch (const std::exception& error) {
    // A failed open and a failed write of the settings both land here. The database is closed
    // first, since it may already be open with the new string when the write fails.
    dm->CloseDatabase();
    ShowError("Error", std::string("Could not open the database with these settings.\r") + error.what());
    dm->SetConnectionString(old_string);
    dm->LoginPrompt = old_login;
    dm->OpenDatabase();
  }
}

// On Cancel the caller's three values stay untouched. The dialog's folder and its fixed-folder
// choice are not handed back, even when another project's connection was loaded.
bool Edit_Connection_String(const std::string& WorkingFolder, std::string& ConnString, bool& LoginPrompt,
                            bool& ExecuteScripts) {
  TdlgEditConnection dialog;
  dialog.WorkingFolder = WorkingFolder;
  dialog.SetConnString(ConnString);
  dialog.SetLoginPrompt(LoginPrompt);
  dialog.SetExecuteScripts(ExecuteScripts);
  if (dialog.exec() != QDialog::Accepted) return false;
  ConnString = dialog.ConnString();
  LoginPrompt = dialog.LoginPrompt();
  ExecuteScripts = dialog.ExecuteScripts();
  return true;
}

void Install_Edit_Database_Settings() {
  // dm and Project_INI are tested when the editor is called, not when it is installed, so
  // installing it before a project is open works.
  Set_Edit_Database_Settings([] {
    if (!dm || !Project_INI) {
      ShowError("Edit Database Connection", "No project is open.");
      return;
    }
    Edit_Database_Connection(Current_Project_Folder(), *Project_INI);
  });
}

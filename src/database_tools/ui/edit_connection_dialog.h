#pragma once

#include <QDialog>
#include <string>

class QAction;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
namespace platform {
class TMemIniFile;
}

// "Edit Database Connection": a project's connection string with its login
// prompt, script-only creation and fixed-folder options; the connection can
// be tested before it is kept. The string is shown and stored without any
// password.
class TdlgEditConnection : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgEditConnection(QWidget* parent = nullptr);

  std::string ConnString() const;
  // Shows "DataBase must be in Project Folder" only for an embedded database.
  void SetConnString(const std::string& value);
  bool LoginPrompt() const;
  void SetLoginPrompt(bool value);
  bool ExecuteScripts() const;
  void SetExecuteScripts(bool value);
  bool DataSourceFixed() const;
  void SetDataSourceFixed(bool value);
  platform::TMemIniFile* IniFile = nullptr;  // not owned
  std::string WorkingFolder;

  // The four keys of section GENERAL; WriteToIni without a file uses
  // IniFile, and without that does nothing. Writing saves the file.
  void ReadFromIni(const platform::TMemIniFile& ini);
  void WriteToIni(platform::TMemIniFile* ini = nullptr);

  // Connects a connection of its own and reports the outcome; true on success.
  bool TestConnection();
  // Hand editing of the string: entered and left by the edit button;
  // Cancel while editing restores the text.
  void BeginHandEditing();
  void EndHandEditing(bool keep);
  bool HandEditing() const { return m_editing; }
  // The connection dialog on the string; the string stays when it is cancelled.
  void EditDataSource();
  // "Open another Project's Connection": the connection settings of the
  // project in the folder, for the current user; false, after a message,
  // when that project has none.
  bool OpenProjectConnection(const std::string& folder);
  // "Export Structure to XML" into the file (its extension made ".xml") and
  // the schema beside it; existing files are replaced only when the user agrees.
  bool ExportStructure(std::string file_name);

  QPlainTextEdit* memImportConnectionString = nullptr;
  QCheckBox* chkLogin = nullptr;
  QCheckBox* chkScriptOnly = nullptr;
  QCheckBox* chkDataSourceFixed = nullptr;
  QPushButton* btnEditConnectionString = nullptr;
  QPushButton* btnEditConnStr = nullptr;
  QPushButton* btnTest = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QAction* mmiOpen = nullptr;
  QAction* ExportToXML1 = nullptr;

 private:
  bool m_editing = false;
  std::string TempConnectionString;
  void CancelClicked();
  void mmiOpenClick();
  void ExportToXML1Click();
};

// The open project's connection (dm) edited with its settings file: the new
// settings are kept only when the database opens with them; otherwise the
// previous ones are restored and reopened.
void Edit_Database_Connection(const std::string& WorkingFolder, platform::TMemIniFile& Ini);
// The wizard's "Edit Data Source": true when confirmed, with the three values replaced.
bool Edit_Connection_String(const std::string& WorkingFolder, std::string& ConnString, bool& LoginPrompt,
                            bool& ExecuteScripts);
// Installs the dialog as the editor of the open project's connection.
void Install_Edit_Database_Settings();

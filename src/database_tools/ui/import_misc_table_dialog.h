#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TCustomMiscTable;
class TDbConnection;
class TMTableMaker;

// Fills the lookup table open in the editor from another table of the same
// kind: a table of another project's database or a table file (".tab",
// ".txt") of a folder, replacing the current rows or appending to them. A
// system table imports from files only.
class TdlgImportMTable : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgImportMTable(QWidget* parent = nullptr);
  ~TdlgImportMTable() override;

  QLabel* lblDir = nullptr;
  QLineEdit* edtDir = nullptr;
  QPushButton* btnBrowse = nullptr;
  QListWidget* lbTables = nullptr;
  QRadioButton* rbProject = nullptr;
  QRadioButton* rbFile = nullptr;
  QLabel* lblFileFilter = nullptr;
  QComboBox* cbxFileType = nullptr;
  QCheckBox* cbAppend = nullptr;
  QCheckBox* cbOverrideSystem = nullptr;
  QLabel* lblSystemNum = nullptr;
  QSpinBox* edtSystemNum = nullptr;
  QPushButton* btnImport = nullptr;
  QPushButton* btnCancel = nullptr;

  // The folder browser; by default the program's.
  std::function<bool(const std::string& caption, std::string& folder)> BrowseFolder;

  // The target (not owned): the caption names its kind; a profile offers no append.
  void SetCurrentTable(TCustomMiscTable* value);
  TCustomMiscTable* CurrentTable() const { return fTable; }
  // The source project's connection; none while files are the source.
  TDbConnection* Connection() const { return fConnection.get(); }
  void SetConnection(std::unique_ptr<TDbConnection> value);
  // Files only, appending; for colour names the system number can be overridden.
  void ConfigureForSystemTable();

  void ListProjectTables(const std::string& folder);
  void ListTableFiles(const std::string& folder);
  // Lists what the current source offers in the folder of edtDir.
  void List_Source();
  void rbSourceClick();
  void btnBrowseClick();
  // True when the rows were imported (the dialog then closes with OK).
  bool btnImportClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TCustomMiscTable* fTable = nullptr;
  std::unique_ptr<TDbConnection> fConnection;
  std::unique_ptr<TMTableMaker> TableMaker;
  bool isTableTypeSet = false;
  bool fSystem = false;
  bool fShown = false;
  void Show_Override(bool visible);
};

#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "database/misc_table.h"
#include "database_tools/ui/table_name_question.h"

class QAction;
class QListWidget;
class QPushButton;
class TDbConnection;
class TMTableMaker;

// The table list: the project's lookup tables of one kind, from which an
// option picks one. Tables can be created, edited, deleted, duplicated and
// renamed here too; every change goes to the project database at once.
class TfrmTableList : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmTableList(TDbConnection& connection, QWidget* parent = nullptr);
  ~TfrmTableList() override;

  std::string fTableName;
  TMTableType fTableType = mttUnknown;
  std::unique_ptr<TMTableMaker> fTableMaker;

  QListWidget* lbTables = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QAction* cmdAddATable = nullptr;
  QAction* cmdEditTable = nullptr;
  QAction* cmdDeleteTable = nullptr;
  QAction* cmdRename = nullptr;
  QAction* cmdDuplicate = nullptr;

  TTableNameQuestion AskName = Ask_Table_Name;
  // Opens the lookup-table editor on a table of the kind; may change the
  // name to the table the user ended on.
  std::function<bool(std::string& table_name, TMTableType kind)> EditTable;

  // Fills the list from the register and selects fTableName.
  void FormShow();
  void lbTablesClick();
  void cmdAddATableExecute();
  void cmdEditTableExecute();
  void cmdDeleteTableExecute();
  void cmdDuplicateExecute();
  void cmdRenameExecute();
  // OK is refused while nothing is selected.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool fShown = false;
  void Load_List();
  void Select_Name(const std::string& name);
  bool Has_Selection();
  bool Listed(const std::string& name) const;
};

// Shows the table list of the kind at the mouse pointer with the caption;
// on OK the name becomes the chosen table. The project database must be open.
bool Table_List_Dialog(const std::string& caption, std::string& table_name, TMTableType table_kind);

#pragma once

#include <QDialog>

#include <string>

#include "database/misc_table.h"
#include "database_tools/ui/table_name_question.h"

class QComboBox;
class QListWidget;
class QPushButton;
class TMTableMaker;

// "Open Table": a kind of lookup table, then one of the project's tables of
// that kind or the name of a new one.
class TdlgOpenTable : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgOpenTable(QWidget* parent = nullptr);

  QComboBox* cbTableType = nullptr;
  QListWidget* lbTables = nullptr;
  QPushButton* btnNewTable = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  TTableNameQuestion AskName = Ask_Table_Name;

  // Not owned; fills the kind list with the project kinds by caption.
  void SetTableMaker(TMTableMaker* value);
  TMTableMaker* TableMaker() const { return fTableMaker; }
  void SetInitialTableType(TMTableType value);

  // The selected table and kind (empty, mttUnknown without a selection).
  std::string SelectedTable() const;
  TMTableType SelectedTableType() const;

  // Lists the tables of the selected kind and selects the first.
  void cbTableTypeCloseUp();
  void btnNewTableClick();
  // OK is refused while no table is selected.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TMTableMaker* fTableMaker = nullptr;
};

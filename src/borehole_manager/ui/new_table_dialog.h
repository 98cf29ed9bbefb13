#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// Registers a new borehole data table, with its tab, in the data
// dictionary. The table and field names are checked identifiers; the
// database gains the table when it is next checked against the dictionary.
class TdlgNewTable : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgNewTable(QWidget* parent = nullptr);

  QLineEdit* edtTableName = nullptr;
  QLineEdit* edtDisplayLabel = nullptr;
  QPlainTextEdit* memDescription = nullptr;
  QRadioButton* rbPoint = nullptr;
  QRadioButton* rbInterval = nullptr;

  // Leaving the name: label and description filled in, the name made an
  // identifier.
  void TableNameExit();
  void done(int result) override;

 private:
  // Completes and checks the inputs; false keeps the dialog open.
  bool Check_Inputs();
};

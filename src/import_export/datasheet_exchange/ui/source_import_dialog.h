#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "import_export/datasheet_exchange/datasheet_source_import.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TSuperGrid;

// "Import from an ADO Source": a data source, one of its tables and the
// fields to copy into the datasheet.
class TdlgADOImport : public QDialog {
  Q_OBJECT
 public:
  TdlgADOImport(TSuperGrid& sheet, QWidget* parent = nullptr);

  // Connects the dialog to a source and lists its tables.
  void SetImportConnection(const std::string& connection_string);
  // Opens the listed table and lists its fields.
  void Table_Chosen();

  QLabel* lblSource = nullptr;
  QPushButton* btnSelectSource = nullptr;
  QComboBox* cbTables = nullptr;
  QLabel* Label2 = nullptr;
  QTreeWidget* lvFields = nullptr;
  QPushButton* btnAll = nullptr;
  QPushButton* btnClear = nullptr;
  QLineEdit* edtLDelim = nullptr;
  QLineEdit* edtRDelim = nullptr;
  QCheckBox* cbxQuotedIdentifiers = nullptr;
  QPushButton* OkButton = nullptr;
  std::string TableName;

 private:
  void Ok();
  TSuperGrid& SuperGrid;
  TSourceImport m_source;
  std::string m_connection_string;
  std::vector<TSourceField> m_fields;
};

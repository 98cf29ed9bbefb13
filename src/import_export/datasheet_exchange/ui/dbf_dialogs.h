#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class TDbfReader;
class TSuperGrid;

// "DBF Export": the datasheet's data columns as dBase fields, each with a
// check box, a name, a type, a length and decimals; OK checks the file name
// and writes the selected fields.
class TDbfExportFrm : public QDialog {
  Q_OBJECT
 public:
  TDbfExportFrm(TSuperGrid& sheet, QWidget* parent = nullptr);

  QLineEdit* edtFilename = nullptr;
  QTableWidget* FieldList = nullptr;
  QPushButton* btnAll = nullptr;
  QPushButton* btnNone = nullptr;
  QPushButton* OkButton = nullptr;

  // The field grid's row of a data column (from 1) as the export reads it.
  void Set_Selected(int row, bool selected);
  bool Selected(int row) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill_Field_List();
  void Type_Changed(int row, const QString& text);
  void Ok();
  TSuperGrid& fDataGrid;
  std::vector<std::int32_t> m_columns;
};

// "DBF Import": a table's fields but memos, each checked; OK replaces the
// datasheet by the checked fields of every record.
class TDbfImportFrm : public QDialog {
  Q_OBJECT
 public:
  TDbfImportFrm(TSuperGrid& sheet, QWidget* parent = nullptr);
  ~TDbfImportFrm() override;

  QLineEdit* edtFilename = nullptr;
  QTreeWidget* lvwFieldList = nullptr;
  QPushButton* btnAll = nullptr;
  QPushButton* btnNone = nullptr;
  QPushButton* OkButton = nullptr;
  std::string DbfPath, DbfName;

  // Opens the named table (when it exists) and lists its fields.
  void File_Changed();

 private:
  void Ok();
  TSuperGrid& SuperGrid;
  std::unique_ptr<TDbfReader> DbfTable;
};

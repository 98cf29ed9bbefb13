#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class TSuperGrid;

// The five dialogs that ask the datasheet's row and column operations for
// their arguments. Each is made for one question, shown modally and freed;
// the Ask_ procedures do that and return true for OK. The rules that turn
// the answers into grid positions are in datasheet/row_column_requests.h.

class TRowColumnForm : public QDialog {
  Q_OBJECT
 public:
  TRowColumnForm(const QString& caption, int help_context);

 protected:
  // Adds the row of "O&k", "&Cancel" and Help below the controls.
  void Finish_Layout(class QVBoxLayout* layout);

 private:
  int m_help_context;
};

class TDeleteColumnForm : public TRowColumnForm {
  Q_OBJECT
 public:
  explicit TDeleteColumnForm(const TSuperGrid& sheet);
  QComboBox* StartingColumn;
  QComboBox* EndingColumn;
  // The ordered grid columns; false when the range is not within the data columns.
  bool Chosen_Columns(std::int32_t& first, std::int32_t& last) const;

 private:
  const TSuperGrid& m_sheet;
};

class TInsertColumnForm : public TRowColumnForm {
  Q_OBJECT
 public:
  TInsertColumnForm(const TSuperGrid& sheet, std::int32_t column);
  QComboBox* Column;
  std::int32_t Chosen_Column(std::int32_t given) const;

 private:
  const TSuperGrid& m_sheet;
};

class TInsertRowsForm : public TRowColumnForm {
  Q_OBJECT
 public:
  explicit TInsertRowsForm(const TSuperGrid& sheet);
  QLineEdit* RowNumber;
  QLineEdit* Insertions;
  void Chosen_Rows(std::int32_t& first, std::int32_t& count) const;

 private:
  const TSuperGrid& m_sheet;
};

class TGetRowForm : public TRowColumnForm {
  Q_OBJECT
 public:
  TGetRowForm(const TSuperGrid& sheet, const QString& caption);
  QLineEdit* RowNumber;
  std::int32_t Chosen_Row() const;

 private:
  const TSuperGrid& m_sheet;
};

class TGetRowsForm : public TRowColumnForm {
  Q_OBJECT
 public:
  TGetRowsForm(const TSuperGrid& sheet, const QString& caption);
  QLineEdit* StartingRow;
  QLineEdit* EndingRow;
  void Chosen_Rows(std::int32_t& first, std::int32_t& last) const;

 private:
  const TSuperGrid& m_sheet;
};

bool Ask_Delete_Columns(TSuperGrid& sheet, std::int32_t& first, std::int32_t& last);
bool Ask_Insert_Column(TSuperGrid& sheet, std::int32_t& column);
bool Ask_Insert_Rows(TSuperGrid& sheet, std::int32_t& first, std::int32_t& count);
bool Ask_Row_Number(TSuperGrid& sheet, const std::string& caption, std::int32_t& row);
bool Ask_Row_Range(TSuperGrid& sheet, const std::string& caption, std::int32_t& first, std::int32_t& last);

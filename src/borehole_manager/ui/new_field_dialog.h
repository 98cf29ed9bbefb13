#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "New Field" dialog: a user field for a dictionary table. In add mode
// OK checks the entries and adds the field to the dictionary (not a field
// of the program, displayed), leaving the dictionary's Field row on it; in
// edit mode OK only checks, and the caller stores the entries. The field
// name must be a plain identifier, since it becomes a column of the
// project database.
class TdlgNewField : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgNewField(QWidget* parent = nullptr);

  std::string TableName;
  // Labels already in use, compared ignoring case.
  std::vector<std::string> FieldList;
  // The largest size of a text field in the project database.
  int MaxString = 255;

  QLineEdit* edtFieldName = nullptr;
  QLineEdit* edtShortDesc = nullptr;
  QPlainTextEdit* memLongDesc = nullptr;
  QLineEdit* edtSize = nullptr;
  QComboBox* cbxFieldType = nullptr;
  QPushButton* btnOk = nullptr;

  // Boolean, Datetime, Float, Integer, String, List, or "Foreign Key".
  void SetcbxFieldType(const std::string& type_name);
  // Edit mode: OK runs btnOkEditClick; the label the entry had is not
  // counted as in use.
  void Set_Edit_Mode(const std::string& own_label);
  // The checks of OK; false with the reason shown.
  bool btnOkEditClick();
  // Add mode: the checks, then the field added to the dictionary.
  bool btnOkAddClick();

 private:
  bool fEditMode = false;
  std::string fOwnLabel;
  bool Text_Type() const;
};

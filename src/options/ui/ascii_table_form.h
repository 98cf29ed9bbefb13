#pragma once

#include <QDialog>

class QCheckBox;
class QTableWidget;

// "ASCII Character Codes": every character code with its description, or
// only the common delimiters; a click on a row, Enter or Space chooses.
class TAsciiTableForm : public QDialog {
  Q_OBJECT
 public:
  TAsciiTableForm(QWidget* owner, int code);
  // Refills the rows (all codes or the delimiters) and selects the current
  // code's row.
  void Fill_Rows();
  int Code() const { return m_code; }

  QTableWidget* Grid;
  QCheckBox* Common_Only;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Takes the code of the row and closes with OK; a row without a code
  // is no choice.
  void choose_row(int row);
  int m_code;
};

// Shows the character table at the code; the code changes only on OK.
bool Pick_Ascii_Character(int& code);

#pragma once

#include <QDateEdit>
#include <QDialog>

class QLineEdit;
class QPushButton;

// A date picker typed as the program writes dates: day, month and year in the
// order of the user's short date format, numbers joined by the date
// separator, the year in four digits. Typing runs through the parts: a part
// that is full moves on by itself, and a separator typed just after that is
// not taken as a second move. A year typed with one or two digits falls
// within 50 years of the current year when the date is left or confirmed.
class TProgramDateEdit : public QDateEdit {
  Q_OBJECT

 public:
  explicit TProgramDateEdit(QWidget* parent = nullptr);

  // Widens a typed short year and takes the typed text as the date.
  void Commit_Typed_Text();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Widen_Typed_Year();

  QString fSeparator;
  int fYearPart = 2;
  bool fMovedOn = false;
};

// "Select Date": the table editors and the datasheet edit a date-and-time
// cell with it. The date comes from a date picker, the time of day from an
// edit in the user's long time format.
class TdlgDate : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgDate(QWidget* parent = nullptr);

  // The picker's date with the time edit's time (read in the user's
  // settings). A time that does not read shows "Invalid time.", gives the
  // time edit the focus and returns the date alone.
  double Get_Date_Time();
  // The picker takes the date; the time edit shows the time in the user's
  // long time format.
  void Set_Date_Time(double value);

  TProgramDateEdit* edtDate = nullptr;
  QLineEdit* edtTime = nullptr;
  QPushButton* bbtnOk = nullptr;
  QPushButton* bbtnCancel = nullptr;
};

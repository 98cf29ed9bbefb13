#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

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

  QDateEdit* edtDate = nullptr;
  QLineEdit* edtTime = nullptr;
  QPushButton* bbtnOk = nullptr;
  QPushButton* bbtnCancel = nullptr;
};

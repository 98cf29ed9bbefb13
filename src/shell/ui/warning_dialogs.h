#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;

// The dialogs that stop the user for a decision: an unexpected error, low
// memory, and no data point inside the project area.

// The unexpected-error dialog; Ignore holds whether the user chose to go on.
class TExceptionFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TExceptionFrm(const std::string& message, QWidget* owner = nullptr);
  QLabel* ErrorLbl = nullptr;
  bool Ignore = false;
};

// The low-memory and no-points warnings share their look.
class TWarningForm : public QDialog {
  Q_OBJECT

 public:
  // memory: the low-memory warning (Close / Ignore & Continue); otherwise
  // the no-points warning (Yes / Cancel).
  TWarningForm(bool memory, const std::string& warning, QWidget* owner = nullptr);
  QLabel* Warning = nullptr;
  QCheckBox* NoShow = nullptr;
};

// True when the user chose to ignore the error and continue.
bool Show_Exception_Dialog(const std::string& message);
// False when the user chose to close the program: asked only when SYS
// WARN_ON_LOW_MEMORY is on and free (percent) is at or below
// MEMORY_WARNING_CUTOFF_LEVEL.
bool Confirm_Low_Memory(int free_percent);
// True to go on with modelling: asked only when SYS
// NO_POINTS_IN_PROJECT_WINDOW_WARNING is on.
bool Confirm_No_Points_In_Window();

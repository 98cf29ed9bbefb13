#pragma once

#include <QDialog>

struct TProjectUnitsRequest;
class QDialogButtonBox;
class QLabel;
class TFGetUnits;

// The units-only face of the new-project wizard: its coordinates page with
// the project units frame. OK asks the frame's confirmation first.
class TfrmProjectUnits : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmProjectUnits(const TProjectUnitsRequest& request, QWidget* parent = nullptr);
  // The frame's choice written into the request.
  void Take(TProjectUnitsRequest& request) const;
  // OK: closes with Accepted only when the user confirms the choice.
  void Confirm();

  QLabel* Header = nullptr;
  TFGetUnits* Units = nullptr;
  QDialogButtonBox* Buttons = nullptr;
};

// Installs the dialog as the project's units dialog.
void Install_Project_Units_Dialog();

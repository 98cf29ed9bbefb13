#pragma once

#include <QDialog>

#include <string>

#include "core/records.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TovColorButton;

// The "DXF Import" dialog: the DXF file, 3D elevations with a vertical
// offset or a flat drawing at one elevation, and the default colour.
class TDXFFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TDXFFrm(QWidget* owner);
  QLineEdit* DXFNameEd = nullptr;
  QRadioButton* ThreeDRb = nullptr;
  QRadioButton* TwoDRb = nullptr;
  QDoubleSpinBox* OffsetEd = nullptr;
  QDoubleSpinBox* ElevationEd = nullptr;
  QLabel* OffsetLbl = nullptr;
  QLabel* ElevationLbl = nullptr;
  TovColorButton* DefaultColorBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  // Enables each number edit in its own mode and OK only with a file name.
  void UpdateForm();

 private:
  void browse();
};

// Fills the dialog from the values and, on OK, hands the choices back.
bool Execute_DXF_Import_Dialog(QWidget* owner, std::string& file_name, bool& three_d, double& number,
                               TColor& colour);

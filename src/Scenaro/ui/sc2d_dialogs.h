#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TGPrime;

// "Diagram Boundaries": the X and Y extents of a plot's header, rescanned
// from the items or taken from the project's output dimensions, each widened
// by percentage margins.
class TSCBoundsFrm : public QDialog {
  Q_OBJECT
 public:
  TSCBoundsFrm(QWidget* owner, TGPrime& document);
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  TGPrime& OrvList;
  QLineEdit *WestEd = nullptr, *SouthEd = nullptr, *EastEd = nullptr, *NorthEd = nullptr;
  QDoubleSpinBox *LeftEd = nullptr, *BottomEd = nullptr, *RightEd = nullptr, *TopEd = nullptr;
  QSpinBox* MarginsUpDown = nullptr;
  QPushButton* ScanBtn = nullptr;
  QPushButton* OutputBtn = nullptr;

  void Show_Values();
  void ScanExtents();
  void OutputDimensions();
  // All four margins up (+1) or down (-1).
  void Step_Margins(int step);
  // OK: refuses extents in the wrong order (the dialog stays open).
  void OK_Click();

 private:
  void Apply_Margins(double x_min, double y_min, double x_max, double y_max);
};

// True when confirmed; the four values are then replaced.
bool Edit_Diagram_Extents(double& x_min, double& y_min, double& x_max, double& y_max, TGPrime& document);

// "Vertical Exaggeration": one value; text that is no number gives 1.
class TVerticalExaggerationForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVerticalExaggerationForm(QWidget* owner);
  QLineEdit* Exaggeration = nullptr;
  // The value the dialog leaves: the edit's number, else 1.
  double Result() const;
};

void Edit_Vertical_Exaggeration(double& exaggeration);

#pragma once

#include <QDialog>

#include "diagrams/histogram.h"

class QLineEdit;
class QPushButton;

// "Set Histogram Range": confirms or changes the value range and bin size
// of a linear histogram. OK keeps the dialog open on a minimum not below
// the maximum, on a bin size that does not divide a range covering the
// data, and on a narrower range the user does not confirm.
class THistRangeFrm : public QDialog {
  Q_OBJECT

 public:
  explicit THistRangeFrm(const THistogramRange& original, QWidget* parent = nullptr);

  QLineEdit* Minimum = nullptr;
  QLineEdit* Maximum = nullptr;
  QLineEdit* BinSize = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* BitBtn1 = nullptr;
  double OrigMin = 0, OrigMax = 0, OrigBinSize = 0;

  // The values OK stored.
  THistogramRange Result() const { return result; }
  void OKBtnClick();

 private:
  THistogramRange result;
};

// The dialog over the active window; true (range updated) on OK.
bool Run_Histogram_Range_Dialog(THistogramRange& range);
void Install_Histogram_Range_Dialog();

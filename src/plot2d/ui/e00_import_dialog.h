#pragma once

#include <QDialog>

#include "core/drawing_attributes.h"

class QLabel;
class QPushButton;

// "Arc/Info E00 Import Options": the line type of the imported arcs, shown
// as a sample that opens the line-properties dialog when clicked.
class TE00ImportDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TE00ImportDlg(QWidget* parent = nullptr);

  TPenStyle LnStyl = psSolid;
  std::int32_t LineWd = 0;
  // Blue: colours hold blue, green and red from the high byte down.
  TColor line_color = 0xFF0000;

  QLabel* LnStylImg = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;

  // Runs the line-properties dialog on the current line and redraws the sample.
  void Click_Sample();
  void Draw_Sample();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog over the active window; OK gives the line and true.
bool Run_E00_Import_Options_Dialog(TColor& color, TPenStyle& style, std::int32_t& width);

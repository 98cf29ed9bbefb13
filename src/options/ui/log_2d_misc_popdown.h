#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QCheckBox;
class QRadioButton;
class TOptionRealEdit;

// The three options of 2D strip logs that belong to no column: zero-thickness
// interval data omitted or expanded to a thickness, and columns without data
// left out. A small borderless window that the strip-log designer shows
// under its "Miscellaneous Options" panel; every change is stored at once
// and the window hides when it loses the focus.
class TLog_2D_Misc_PopDown : public QWidget {
  Q_OBJECT
 public:
  explicit TLog_2D_Misc_PopDown(QWidget* owner);

  // Places the window's top left corner under the panel's lower left corner,
  // moved up and left until it lies on the screen, and shows it.
  void Show_Below(QWidget* panel, bool modal);

  QRadioButton *Omit, *Expand;
  QWidget* Thickness_Panel;
  TOptionRealEdit* Thickness;
  QCheckBox* Omit_Barren_Columns;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Omit_Change();
};

// Where a window of the size goes when its corner wants to be at `corner`:
// up while its bottom lies below the screen, left while its right edge lies
// beyond it.
QPoint Fit_Below_Point(QPoint corner, QSize window, QSize screen);

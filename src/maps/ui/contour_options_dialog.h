#pragma once

#include <QDialog>

#include "maps/contour_confirmation.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Contour Intervals": confirms or edits the contour, labelling and colour
// intervals proposed for a Z range before a map is drawn. Only the panels
// the options ask for are shown; the main panel closes up around them.
// Hovering one of the edits shows a small picture of what that interval
// means. OK accepts only positive numbers in the visible edits.
class TContourOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TContourOptionsDialog(const TContourIntervalValues& values, QWidget* parent = nullptr);

  // The edits' texts written back into the values.
  void Read_Back(TContourIntervalValues& values) const;

  QWidget* MainPanel = nullptr;
  QLabel* MinLbl = nullptr;
  QLabel* MaxLbl = nullptr;
  // The range's own proposal, beside edits that may start from the user's intervals.
  QLabel* ProposedLbl = nullptr;
  QWidget* ContourPanel = nullptr;
  QLineEdit* ContourInterval = nullptr;
  QWidget* LabelingPanel = nullptr;
  QLineEdit* LabelInterval = nullptr;
  QWidget* ColorfillPanel = nullptr;
  QLineEdit* ColorInterval = nullptr;
  QWidget* ButtonPanel = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QLabel* ContourIntervalImage = nullptr;
  QLabel* LabelingIntervalImage = nullptr;
  QLabel* ColorIntervalImage = nullptr;
  QLabel* ContourIntervalCaption = nullptr;
  QLabel* LabelingIntervalCaption = nullptr;
  QLabel* ColorIntervalCaption = nullptr;

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show_Picture(QLineEdit* edit);
};

// The dialog over the active window; true when closed with OK.
bool Run_Contour_Options_Dialog(TContourIntervalValues& values);

// Hands the dialog to the contour interval confirmation.
void Install_Contour_Interval_Dialog();

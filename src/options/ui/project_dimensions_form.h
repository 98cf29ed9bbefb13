#pragma once

#include <QDialog>

#include "options/output_dimensions.h"

class QPushButton;
class TOutputInfoFrame;

// "Output Units & Dimensions": the place from which option dialogs, the
// option trees and the program after an import let the user examine or
// change the project's output dimensions. The hosted frame edits the one
// project dimensions object at once; OK saves it in the project database
// and shows it in the main window's frame, Cancel puts back the dimensions
// from before the dialog. Closing by the title bar does neither, and leaves
// the edited values in effect until something reloads them. Units chosen in
// the frame are stored when chosen, whatever the dialog's end.
class TProjectDimensionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TProjectDimensionsForm(QWidget* owner);

  TOutputInfoFrame* OutputInfoFrame;
  // The dimensions when the dialog was made.
  TDimensionAxes OldFo{};
  QPushButton* OkButton;
  QPushButton* CancelButton;

  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool m_closing_by_title = false;
};

void Show_Output_Dimensions_Dialog();
// The dialog after new data arrived: only the scan of the data's place
// (the datasheet, or the boreholes) is offered.
void Show_Output_Dimensions_For_Scan(bool datasheet);

// Makes the dialog reachable: the command that shows it, the option trees'
// "Output Units & Dimensions" node and the datasheet's offer after imports.
void Install_Output_Dimensions_Dialog();

#pragma once

#include <QDialog>

#include "modeling/grid/grid_dimensions.h"

class QLabel;
class QLineEdit;

// "Grid Dimensions": the extents and spacings of the grid about to be made,
// with the node counts they give kept up to date while the user edits.
class TGridSizeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TGridSizeDialog(QWidget* owner = nullptr);
  void Set_Texts(const TGrid_Size_Texts& texts);
  TGrid_Size_Texts Texts() const;
  // Recomputes the node labels from the six edits.
  void update_form();

  QLineEdit* Xmin;
  QLineEdit* Xspacing;
  QLineEdit* Xmax;
  QLineEdit* Ymin;
  QLineEdit* Yspacing;
  QLineEdit* Ymax;
  QLabel* Xnodes;
  QLabel* Ynodes;
  QLabel* TotalNodes;
};

// Shows the dialog modally on the texts; true on OK with the edited texts.
bool Show_Grid_Size_Dialog(TGrid_Size_Texts& texts);
// Installs it for the gridding dispatcher.
void Install_Grid_Size_Dialog();

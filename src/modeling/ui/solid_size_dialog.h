#pragma once

#include <QDialog>

#include "modeling/block/solid_dimensions.h"

class QLabel;
class QLineEdit;

// "Solid Model Dimensions": the lattice of a new block model, with the node
// counts it gives (or "Error") kept up to date while the user edits.
class TSolidModelDimensionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSolidModelDimensionsForm(QWidget* owner = nullptr);
  void Set_Texts(const TSolid_Size_Texts& texts);
  TSolid_Size_Texts Texts() const;
  // Recomputes the node fields from the nine edits.
  void ItemChange();

  QLineEdit *Xmin, *Xmax, *Xspacing, *Ymin, *Ymax, *Yspacing, *Zmin, *Zmax, *Zspacing;
  QLabel *Xnodes, *Ynodes, *Znodes, *TotalNodes;
};

// Shows the dialog modally on the texts; true on OK with the edited texts.
bool Show_Solid_Size_Dialog(TSolid_Size_Texts& texts);
// Installs it for the block-model sizing.
void Install_Solid_Size_Dialog();

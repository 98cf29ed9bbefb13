#pragma once

#include <string>
#include <vector>

#include "options/ui/option_bindings.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class TovColorButton;

// "Cell Labeling Options": how a cell map labels each grid cell with its
// value and draws the cell borders (section CELLMAP, which the map's
// cell-map layer reads).
class TCellMapForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TCellMapForm(QWidget* owner);

  // Shows each colour button and the decimals only where its choice needs it.
  void update_form();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);

  QRadioButton *Borders, *No_Borders, *Monochrome_Borders, *Variable_Borders;
  QRadioButton *Monochrome_Font, *Variable_Font, *Opaque, *Transparent;
  QRadioButton *Automatic_Decimals, *Manual_Decimals;
  QGroupBox* Border_Color_Group;
  TovColorButton *Border_Color, *Font_Color, *Opaque_Color;
  QSpinBox *Font_Angle, *Decimals;
  QCheckBox *No_Zeroes, *No_Nulls;
};

// The option trees' CELLMAP_OPTIONS node.
void Install_Cell_Map_Options_Dialog();

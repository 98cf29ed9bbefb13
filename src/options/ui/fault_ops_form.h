#pragma once

#include <string>
#include <vector>

#include "options/ui/option_bindings.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class TOptionRealEdit;
class TovColorButton;

// "3D Fault Display Options": how the faults of a grid surface are drawn in
// 3D, as polylines over the surface or as vertical panels (section
// GRIDMAP). The surface options edit the same settings on their own pages;
// this dialog also writes their script lines.
class TFaultOpsForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TFaultOpsForm(QWidget* owner);

  // Enabling rules; run on every click of the four radio buttons.
  void update_form();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);

  QRadioButton *Polylines, *Panels, *Automatic, *Manual;
  QGroupBox *Polyline_Group, *Panel_Group, *Height_Group;
  QLabel *Line_Color_Label, *Line_Width_Label, *Line_Offset_Label, *Panel_Color_Label, *Upper_Label, *Lower_Label,
      *Height_Picture;
  TovColorButton *Line_Color, *Panel_Color;
  QSpinBox* Line_Width;
  TOptionRealEdit *Line_Offset, *Upper_Offset, *Lower_Offset;
};

// The fault keys' script lines as the dialog writes them.
void Fault_Options_OCL_Commands(std::vector<std::string>& list, bool include_all);

// A sketch of a fault panel standing over and under a surface, with its
// upper and lower offsets marked.
QLabel* Make_Panel_Height_Picture(QWidget* parent);

// The "Polyline Options" box of the fault settings (colour, thickness and
// vertical offset), shared by the fault dialog and the surface options.
struct TFaultPolylineBox {
  QGroupBox* Group;
  QLabel *Color_Label, *Width_Label, *Offset_Label;
  TovColorButton* Color;
  QSpinBox* Width;
  TOptionRealEdit* Offset;
};
TFaultPolylineBox Make_Fault_Polyline_Box(QWidget* parent);

#pragma once

#include <string>
#include <vector>

#include "options/ui/option_bindings.h"

class QCheckBox;
class QRadioButton;
class TOptionRealEdit;
class TovColorButton;

// "Callout Box Options": where the small diagram box of a time-graph or
// hydrograph map sits relative to its control point, its colours, its
// offset and its leader line (section CALLOUT).
class TCalloutForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TCalloutForm(QWidget* owner);

  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  void accept() override;

  // Position codes 0 ("Automatic"), 1 ("Centered on Control Point"), then
  // the sixteen compass points clockwise from north.
  std::vector<QRadioButton*> Positions;
  TovColorButton *Perimeter_Color, *Background_Color;
  QCheckBox* Opaque_Background;
  TOptionRealEdit* Offset;
  QRadioButton *No_Leader, *Triangle_Leader, *Line_Leader;
};

// The option trees' CALLOUT_OPTIONS node.
void Install_Callout_Options_Dialog();

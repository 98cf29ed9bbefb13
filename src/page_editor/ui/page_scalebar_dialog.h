#pragma once

#include "page_editor/page_scalebar.h"
#include "page_editor/ui/page_shape_dialogs.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QRadioButton;
class QSpinBox;
class TovColorButton;

namespace page_editor {

// "Scalebar Options": style, map scale and intervals, colour, position,
// margins and thickness, the labels' font and start value, the outline and
// the layer. "Close" succeeds (without applying) once the values pass the
// checks and otherwise stays open.
class TScaleBarFrm : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TScaleBarFrm(QWidget* owner, TOVScaleBar& bar);
  QRadioButton* LineRb = nullptr;
  QRadioButton* BarRb = nullptr;
  QComboBox* UnitsCmb = nullptr;
  QDoubleSpinBox* ScaleEd = nullptr;
  QDoubleSpinBox* MajorEd = nullptr;
  QDoubleSpinBox* MinorEd = nullptr;
  QSpinBox* DecimalsEd = nullptr;
  TovColorButton* ColorBtn = nullptr;
  QRadioButton* PositionRb[4] = {nullptr, nullptr, nullptr, nullptr};
  QDoubleSpinBox* HorzEd = nullptr;
  QDoubleSpinBox* VertEd = nullptr;
  QDoubleSpinBox* ThicknessEd = nullptr;
  QCheckBox* LabelsCb = nullptr;
  TPageFontFrame* FontFrame = nullptr;
  QDoubleSpinBox* StartEd = nullptr;
  TPenOptions* PenOptions1 = nullptr;
  TOVScaleBar* OBar;

 protected:
  void Apply() override;

 private:
  // The first failing check warned on its field; true when all pass.
  bool Checks_Pass();
};

bool Show_ScaleBar_Options(TPoint position, TOVScaleBar& bar);

}  // namespace page_editor

#pragma once

#include "page_editor/page_scenaro.h"
#include "page_editor/ui/page_shape_dialogs.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace page_editor {

class TPageFileEdit;

// "Scenaro Options": how the plot is scaled (fitted, stretched or custom
// scales per inch or centimetre with their exaggeration), its margins,
// black and white, fixed pattern factors, the plot file linked or embedded,
// the layer, the outline and the background fill.
class TScenaroFrm : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TScenaroFrm(QWidget* owner, TOVScenaro& plot);
  QRadioButton* BestFitRb = nullptr;
  QRadioButton* StretchRb = nullptr;
  QRadioButton* CustomRb = nullptr;
  QComboBox* UnitsCmb = nullptr;
  QDoubleSpinBox* XScaleEd = nullptr;
  QDoubleSpinBox* YScaleEd = nullptr;
  QDoubleSpinBox* ExagEd = nullptr;
  QPlainTextEdit* ViewMemo = nullptr;
  QDoubleSpinBox* LeftMarginEd = nullptr;
  QDoubleSpinBox* BottomMarginEd = nullptr;
  QCheckBox* MonoCb = nullptr;
  QCheckBox* FixedPatCb = nullptr;
  QDoubleSpinBox* HorzFactorEd = nullptr;
  QDoubleSpinBox* VertFactorEd = nullptr;
  TPageFileEdit* FileEd = nullptr;
  QRadioButton* EmbedRb = nullptr;
  QRadioButton* LinkRb = nullptr;
  TBrushOptions* BrushOptions1 = nullptr;
  TPenOptions* PenOptions1 = nullptr;
  TOVScenaro* OPlot;

  // The "Current View" text.
  void Refresh_View();

 protected:
  void Apply() override;
  bool Closes_With_Success() const override;

 private:
  // The checks of the values typed; the first failure warned when asked.
  bool Values_Pass(bool warn) const;
  void Enable();
  double Scale_Factor() const;
  std::string Unit_Text() const;
  bool m_filled = false;
  bool m_guard = false;
  bool m_unit_picked = false;
};

bool Show_Scenaro_Options(TPoint position, TOVScenaro& plot);

}  // namespace page_editor

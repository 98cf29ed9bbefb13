#pragma once

#include "page_editor/page_raster.h"
#include "page_editor/ui/page_shape_dialogs.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class TovColorButton;

namespace page_editor {

class TPageFileEdit;

// "Raster Options": scaling, margins, the image file linked or embedded,
// a transparent colour, the layer and the outline. "Apply" (and a new file
// chosen once the dialog is filled) applies; "Close" succeeds when the
// raster has its image.
class TRasterOptionsFrm : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TRasterOptionsFrm(QWidget* owner, TOVRaster& raster);
  QRadioButton* EqualRb = nullptr;
  QRadioButton* StretchRb = nullptr;
  QDoubleSpinBox* HorzEd = nullptr;
  QDoubleSpinBox* VertEd = nullptr;
  TPageFileEdit* FileEd = nullptr;
  QRadioButton* EmbedRb = nullptr;
  QRadioButton* LinkRb = nullptr;
  QCheckBox* TransparentCb = nullptr;
  TovColorButton* TransparentBtn = nullptr;
  TPenOptions* PenOptions1 = nullptr;
  TOVRaster* ORaster;

 protected:
  void Apply() override;
  bool Closes_With_Success() const override { return ORaster->Loaded(); }

 private:
  bool m_filled = false;
};

// "World Options": the map scale per inch or centimetre with "Auto Scale",
// margins, the image and its world file linked or embedded, the layer and
// the outline.
class TWorldOptionsFrm : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TWorldOptionsFrm(QWidget* owner, TOVWorldRaster& raster);
  QComboBox* UnitsCmb = nullptr;
  QDoubleSpinBox* ScaleEd = nullptr;
  QPushButton* AutoScaleBtn = nullptr;
  QDoubleSpinBox* HorzEd = nullptr;
  QDoubleSpinBox* VertEd = nullptr;
  TPageFileEdit* PictureEd = nullptr;
  TPageFileEdit* WorldEd = nullptr;
  QRadioButton* EmbedRb = nullptr;
  QRadioButton* LinkRb = nullptr;
  TPenOptions* PenOptions1 = nullptr;
  TOVWorldRaster* OWorld;

  // The scale at which the whole image fits the rectangle inside its
  // margins; the scale stays when the files cannot be read.
  void AutoScaleBtnClick();

 protected:
  void Apply() override;
  bool Closes_With_Success() const override;

 private:
  // The first failing check, shown on its field; true when all pass.
  bool Checks_Pass(bool warn) const;
  void Files_Changed();
  // 2.54 while the scale is shown per centimetre.
  double Scale_Factor() const;
};

bool Show_Raster_Options(TPoint position, TOVRaster& raster);
bool Show_World_Options(TPoint position, TOVWorldRaster& raster);

}  // namespace page_editor

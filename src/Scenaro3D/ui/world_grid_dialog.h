#pragma once

#include <QDialog>

#include <string>

#include "Scenaro3D/scene_world.h"

class QCheckBox;
class QSlider;
class QSpinBox;
class TovColorButton;
class TS3DFrm;

// "World Grid Options": the lines and fill of one reference plane of the
// viewer's world box.
class TWorldGridOpsFrm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int Help_Context = 12526;

  TWorldGridOpsFrm(QWidget* parent, const std::string& caption_suffix);

  QSpinBox* RowEd = nullptr;
  QSpinBox* ColEd = nullptr;
  TovColorButton* LineColorBtn = nullptr;
  QCheckBox* FillCb = nullptr;
  TovColorButton* FillColorBtn = nullptr;
  QSlider* AlphaSldr = nullptr;

  // The plane's settings into the controls, and back.
  void Load(const TGridOpRec& rec);
  void Store(TGridOpRec& rec) const;

 private:
  void fill_switched();
};

// Shows the dialog for one plane (the caption ends with `caption_suffix`);
// on OK the settings take the dialog's values and the scene is marked
// changed. False when the user cancelled (the settings are untouched).
bool EditWorldGridOptions(TS3DFrm* frame, const std::string& caption_suffix, TGridOpRec& rec);

#pragma once

#include "Scenaro3D/ui/dialogs/grid_color_choice.h"
#include "Scenaro3D/scene_types.h"
#include "Scenaro3D/ui/dialogs/object_dialogs.h"
#include "core/records.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;
class TovColorButton;
class T3DIsoSurface;

// "IsoSurface Options": colours, draw and cap styles, the colour range, the
// iso level (an edit and a track bar over the model's value range), the
// null value, the outline, the enclosed volume, and slices added below the
// surface.
class TIsoOpsFrm : public TObjectOpsForm {
  Q_OBJECT

 public:
  TIsoOpsFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DIsoSurface& iso);

  void Init() override;
  bool Apply() override;
  // Follows lists, check boxes and the slice track bar.
  void UpdateForm();
  // The colour scheme the form holds now.
  TColorType Scheme() const { return m_colours.Scheme; }
  double NullValue() const { return m_null; }
  // "&Add" (with hide: "Add + &Hide Model"): a slice below the surface at
  // the slice track bar's position.
  TSceneTreeItem* AddSlice(bool hide_model);
  void LevelTrackMoved(int position);
  void LevelEdited();
  void LevelEditLeft();
  void NullValueClick();
  void ColorOptionsClick();

  T3DIsoSurface& Iso;
  QComboBox* ColorCmb = nullptr;
  TovColorButton* FillColorBtn = nullptr;
  QPushButton* ColorOptionsBtn = nullptr;
  QComboBox* DrawStyleCmb = nullptr;
  QSpinBox* LineWidthEd = nullptr;
  QSpinBox* OpacityEd = nullptr;
  QComboBox* CapStyleCmb = nullptr;
  QDoubleSpinBox* IntervalEd = nullptr;
  QGroupBox* MinGb = nullptr;
  QGroupBox* MaxGb = nullptr;
  QDoubleSpinBox* MinEd = nullptr;
  QDoubleSpinBox* MaxEd = nullptr;
  QGroupBox* LevelGb = nullptr;
  QDoubleSpinBox* LevelEd = nullptr;
  QSlider* LevelTb = nullptr;
  QLabel* LevelMinLbl = nullptr;
  QLabel* LevelMaxLbl = nullptr;
  QPushButton* NullBtn = nullptr;
  QCheckBox* OutlineCb = nullptr;
  QCheckBox* VolumeCb = nullptr;
  QLabel* VolumeLbl = nullptr;
  QComboBox* SliceOrientCmb = nullptr;
  QSlider* SliceTb = nullptr;
  QLabel* SliceLocLbl = nullptr;
  QLabel* SliceLowLbl = nullptr;
  QLabel* SliceHighLbl = nullptr;
  QPushButton* AddBtn = nullptr;
  QPushButton* AddHideBtn = nullptr;
  QPushButton* InfoBtn = nullptr;
  QGroupBox* SlicesGb = nullptr;

 private:
  void set_caption(const QString& caption);
  void place_level_track(double level);
  TGridColorChoice m_colours;
  TColorType m_last_continuous = gcMinMax;
  double m_null = 0;
  double m_last_track_level = 0;
  bool m_filling = false;
  bool m_level_changed = false, m_null_changed = false, m_interval_changed = false, m_range_changed = false;
};

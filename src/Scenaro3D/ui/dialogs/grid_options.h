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
class T3DBaseGrid;

// "Grid Options": how a grid surface (elevation, flat or vertical grid) is
// drawn and coloured: draw style, smoothing, opacity, outline, colour
// scheme, the value range and interval of continuous colouring, and a
// filter that hides nodes outside a value window.
class TGridOpsFrm : public TObjectOpsForm {
  Q_OBJECT

 public:
  TGridOpsFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DBaseGrid& grid);

  void Init() override;
  bool Apply() override;
  void UpdateForm();
  TColorType Scheme() const { return m_colours.Scheme; }
  void ColorOptionsClick();
  // A filter slider moved to `position`: its edit takes the value there.
  void FilterSliderMoved(QSlider* slider, int position);
  // A filter edit left: its slider follows without moving the edit.
  void FilterEditLeft(QDoubleSpinBox* edit);

  T3DBaseGrid& Grid;
  QComboBox* ColorCmb = nullptr;
  TovColorButton* FillColorBtn = nullptr;
  QPushButton* ColorOptionsBtn = nullptr;
  QComboBox* DrawStyleCmb = nullptr;
  QSpinBox* LineWidthEd = nullptr;
  QSpinBox* PointSizeEd = nullptr;
  QComboBox* SmoothCmb = nullptr;
  QSpinBox* OpacityEd = nullptr;
  QGroupBox* OutlineGb = nullptr;
  QCheckBox* OutlineCb = nullptr;
  QGroupBox* RangeGb = nullptr;
  QPushButton* ResetBtn = nullptr;
  QDoubleSpinBox* MinEd = nullptr;
  QDoubleSpinBox* MaxEd = nullptr;
  QDoubleSpinBox* IntervalEd = nullptr;
  QGroupBox* FilterGb = nullptr;
  QCheckBox* FilterCb = nullptr;
  QSlider* LowTb = nullptr;
  QSlider* HighTb = nullptr;
  QDoubleSpinBox* LowEd = nullptr;
  QDoubleSpinBox* HighEd = nullptr;
  QLabel* FilterMinLbl = nullptr;
  QLabel* FilterMaxLbl = nullptr;
  QPushButton* InfoBtn = nullptr;

 private:
  TGridColorChoice m_colours;
  bool m_filling = false;
  bool m_range_edited = false, m_filter_changed = false;
};

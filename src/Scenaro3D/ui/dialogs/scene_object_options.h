#pragma once

#include <QGroupBox>

#include "Scenaro3D/scene_types.h"
#include "Scenaro3D/ui/dialogs/object_dialogs.h"
#include "core/records.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
class TovColorButton;
class TSceneColorFilter;
class T3DColorModel;
class T3DColorSlice;
class T3DVerticalColorGrid;

// The "Filter" group of true-colour objects: on/off, keep ("Inclusive") or
// hide ("Exclusive") the nodes near a colour, the colour (typed, or picked
// from the scene with "Select") and the tolerance in percent.
class TColorFilterBox : public QGroupBox {
  Q_OBJECT

 public:
  TColorFilterBox(TS3DFrm& frame, QWidget* parent);
  void Fill(const TSceneColorFilter& filter);
  // Writes each setting that differs; true when any did.
  bool Store(TSceneColorFilter& filter) const;
  // The choices follow the check box.
  void UpdateEnabled();
  // "Select": a colour picked from the scene on display; black when the
  // picker is cancelled.
  void SelectClick();

  QCheckBox* EnabledCb = nullptr;
  QRadioButton* InclusiveRb = nullptr;
  QRadioButton* ExclusiveRb = nullptr;
  TovColorButton* ColorBtn = nullptr;
  QPushButton* SelectBtn = nullptr;
  QSpinBox* ToleranceEd = nullptr;

 private:
  TS3DFrm& m_frame;
};

// The draw settings the true-colour forms share: the style list, line
// width, point size, smoothing and opacity.
struct TColorDrawControls {
  QComboBox* StyleCmb = nullptr;
  QSpinBox* LineWidthEd = nullptr;
  QSpinBox* PointSizeEd = nullptr;
  QComboBox* SmoothCmb = nullptr;
  QSpinBox* OpacityEd = nullptr;
};

// "Color Model Options": a true-colour block model, its volume and the
// colour slices added below it.
class TColorModelFrm : public TObjectOpsForm {
  Q_OBJECT

 public:
  TColorModelFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DColorModel& model);
  void Init() override;
  bool Apply() override;
  void UpdateVolume();
  void UpdateSliceControls();
  // "&Add": a colour slice at the slider's position.
  TSceneTreeItem* AddSlice();
  // The node index of the slider's position along the orientation's axis.
  std::int32_t SliceIndex() const;

  T3DColorModel& Model;
  TColorDrawControls Draw;
  QCheckBox* OutlineCb = nullptr;
  TColorFilterBox* FilterBox = nullptr;
  QCheckBox* VolumeCb = nullptr;
  QLabel* VolumeLbl = nullptr;
  QComboBox* SliceOrientCmb = nullptr;
  QSlider* SliceTb = nullptr;
  QLabel* SliceLowLbl = nullptr;
  QLabel* SliceHighLbl = nullptr;
  QLabel* SliceLocLbl = nullptr;
  QPushButton* AddBtn = nullptr;

 private:
  double m_spacing[3] = {0, 0, 0};
  int m_decimals[3] = {0, 0, 0};
};

// "Color Fence Options": a true-colour fence panel.
class TColorFenceFrm : public TObjectOpsForm {
  Q_OBJECT

 public:
  TColorFenceFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DVerticalColorGrid& fence);
  void Init() override;
  bool Apply() override;

  T3DVerticalColorGrid& Fence;
  TColorDrawControls Draw;
  QGroupBox* OutlineGb = nullptr;
  QCheckBox* OutlineCb = nullptr;
  TColorFilterBox* FilterBox = nullptr;
};

// "Color Slice Options": one slice of a true-colour model, moved along its
// axis with the position slider.
class TColorSliceOpsFrm : public TObjectOpsForm {
  Q_OBJECT

 public:
  TColorSliceOpsFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DColorSlice& slice);
  void Init() override;
  bool Apply() override;
  void UpdateForm();
  // The slider moved: the slice follows at once.
  void PositionMoved(int position);

  T3DColorSlice& Slice;
  TColorDrawControls Draw;
  TColorFilterBox* FilterBox = nullptr;
  QSlider* PositionTb = nullptr;
  QLabel* LowLbl = nullptr;
  QLabel* HighLbl = nullptr;
  QCheckBox* AreaCb = nullptr;
  QLabel* AreaLbl = nullptr;

 private:
  std::int32_t m_nodes = 0;
};

// "Cone Options", "Sphere Options" or "Oblate Sphere Options": the style,
// the base radius of cones and the opacity of a set of solids.
class TConeOpsFrm : public TObjectOpsForm {
  Q_OBJECT

 public:
  TConeOpsFrm(TS3DFrm& frame, TSceneTreeItem& item, T3DBase& solids);
  void Init() override;
  bool Apply() override;

  T3DBase& Solids;
  QRadioButton* WireRb = nullptr;
  QRadioButton* SolidRb = nullptr;
  QGroupBox* RadiusGb = nullptr;
  QDoubleSpinBox* RadiusEd = nullptr;
  QDoubleSpinBox* OpacityEd = nullptr;
};

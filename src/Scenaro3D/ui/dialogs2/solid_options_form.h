#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class T3DSolidModel;
class TS3DFrm;
class TSceneTreeItem;
class TSliceAdderBox;
class TValueFilterBox;
class TovColorButton;
struct TGridColorChoice;

// "Solid Model Options": how a block model is drawn (colouring, draw
// style, smoothing, opacity, colour range, value filter with the enclosed
// volume, outline) and slices added through it. Modeless and docked in the
// viewer's option site.
class TModelOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TModelOpsFrm(TS3DFrm& frame, T3DSolidModel& model);
  ~TModelOpsFrm() override;

  QComboBox* ColorCb = nullptr;
  // "Solid" shows the fill colour, "Continuous" the scheme's button.
  TovColorButton* FillColorBtn = nullptr;
  QPushButton* ColorOptionsBtn = nullptr;
  QComboBox* DrawStyleCb = nullptr;
  QDoubleSpinBox* LineWidthEd = nullptr;
  QSpinBox* PointSizeEd = nullptr;
  QComboBox* SmoothCb = nullptr;
  QSpinBox* OpacityEd = nullptr;
  QGroupBox* RangeGb = nullptr;
  QDoubleSpinBox* MinimumEd = nullptr;
  QDoubleSpinBox* MaximumEd = nullptr;
  TValueFilterBox* FilterGb = nullptr;
  QDoubleSpinBox* LowEd = nullptr;
  QDoubleSpinBox* HighEd = nullptr;
  QSlider* LowTb = nullptr;
  QSlider* HighTb = nullptr;
  QLabel* FilterMinLbl = nullptr;
  QLabel* FilterMaxLbl = nullptr;
  QCheckBox* OutlineCb = nullptr;
  QCheckBox* ShowVolumeCb = nullptr;
  QLabel* VolumeLbl = nullptr;
  TSliceAdderBox* SlicesGb = nullptr;
  QPushButton* InfoBtn = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  void Fill();
  void Refresh();
  // Stores the dialog in the model and redraws; false when the range is
  // refused.
  bool Apply();
  // The colour-scheme dialog on the continuous scheme; true on OK.
  bool ColorOptionsClick();
  // "&Add" and "&Add + Set Style to Point": a slice through the model at
  // the chosen place; the second also draws the model as points at once.
  TSceneTreeItem* AddSlice(bool points);

 private:
  TS3DFrm& m_frame;
  T3DSolidModel& m_model;
  std::unique_ptr<TGridColorChoice> m_colours;
  int m_last_continuous = 0;
};

TModelOpsFrm* Show_Model_Options(TS3DFrm& frame, T3DSolidModel& model);

#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class T3DSlice;
class TS3DFrm;
class TValueFilterBox;

// "Slice Options": where a slice cuts its block model (moved at once),
// its draw style, smoothing, opacity and value filter, and its area.
class TSliceOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TSliceOpsFrm(TS3DFrm& frame, T3DSlice& slice);
  QSlider* PositionTb = nullptr;
  QLabel* LowEndLbl = nullptr;
  QLabel* HighEndLbl = nullptr;
  QComboBox* DrawStyleCb = nullptr;
  QDoubleSpinBox* LineWidthEd = nullptr;
  QSpinBox* PointSizeEd = nullptr;
  QComboBox* SmoothCb = nullptr;
  QSpinBox* OpacityEd = nullptr;
  TValueFilterBox* FilterBox = nullptr;
  QCheckBox* FilterCb = nullptr;
  QDoubleSpinBox* LowEd = nullptr;
  QDoubleSpinBox* HighEd = nullptr;
  QSlider* LowTb = nullptr;
  QSlider* HighTb = nullptr;
  QCheckBox* ShowAreaCb = nullptr;
  QLabel* AreaLbl = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  void Fill();
  void Refresh();
  // The position slider moved: the slice follows at once.
  void MoveSlice(int index);
  void Apply();

 private:
  TS3DFrm& m_frame;
  T3DSlice& m_slice;
  bool m_moving = false;
};

TSliceOpsFrm* Show_Slice_Options(TS3DFrm& frame, T3DSlice& slice);

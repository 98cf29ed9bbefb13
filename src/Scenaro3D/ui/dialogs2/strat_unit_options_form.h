#pragma once

#include <QWidget>

#include "core/records.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class T3DStratUnit;
class TS3DFrm;

// "Stratigraphic Unit Options": colour, style, smoothing and opacity of the
// volume between two grids, whether its sides are drawn, and how its thin
// parts are shown.
class TStratUnitOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TStratUnitOpsFrm(TS3DFrm& frame, T3DStratUnit& unit);
  QRadioButton* WireRb = nullptr;
  QRadioButton* PointsRb = nullptr;
  QRadioButton* SolidRb = nullptr;
  QDoubleSpinBox* LineWidthEd = nullptr;
  QDoubleSpinBox* PointSizeEd = nullptr;
  QPushButton* ColorBtn = nullptr;
  QRadioButton* SmoothRb = nullptr;
  QRadioButton* FlatRb = nullptr;
  QDoubleSpinBox* OpacityEd = nullptr;
  QCheckBox* SidesCb = nullptr;
  QDoubleSpinBox* CutoffEd = nullptr;
  QDoubleSpinBox* MinTranspEd = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  TColor UnitColor = 0;

  void SetUnitColor(TColor colour);
  void Refresh();
  void Apply();

 private:
  TS3DFrm& m_frame;
  T3DStratUnit& m_unit;
};

TStratUnitOpsFrm* Show_Strat_Unit_Options(TS3DFrm& frame, T3DStratUnit& unit);

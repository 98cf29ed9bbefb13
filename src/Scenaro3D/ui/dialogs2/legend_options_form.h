#pragma once

#include <QWidget>

#include <string>

#include "Scenaro3D/scene_types.h"
#include "core/records.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class T3DColorLegend;
class TLegendLookBox;
class TS3DFrm;

// The caption of a colour legend's scheme: "Min - Max", "Min - Mid - Max"
// (with the cycles in parentheses from 2 on), "Table (name)", "Logical", or
// empty for the table and file colourings.
std::string Legend_Scheme_Caption(TColorType type, std::int32_t cycles, const std::string& table_name);

// "Legend Options": range, intervals, place, size, font and label texts of a
// colour legend drawn beside the scene.
class TLegendOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TLegendOpsFrm(TS3DFrm& frame, T3DColorLegend& legend);
  QGroupBox* RangeGb = nullptr;
  QDoubleSpinBox* MaximumEd = nullptr;
  QDoubleSpinBox* MinimumEd = nullptr;
  QDoubleSpinBox* ColorIntervalEd = nullptr;
  QDoubleSpinBox* TextIntervalEd = nullptr;
  // "Color Options": its caption names the scheme.
  QPushButton* ColorOptionsBtn = nullptr;
  QLineEdit* PrefixEd = nullptr;
  QLineEdit* SuffixEd = nullptr;
  QCheckBox* SciNotCb = nullptr;
  QSpinBox* DecimalsEd = nullptr;
  // Place, size, font and title, as pattern legends have them.
  TLegendLookBox* Look = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  // The colouring being edited, stored on Apply.
  TColorType LegendColorType = gcMinMax;
  std::int32_t LegendCycles = 1;
  std::string LegendTable;
  TColor LegendMinColor = 0, LegendMidColor = 0, LegendMaxColor = 0;

  void Fill();
  void Refresh();
  // The colour-scheme dialog on the legend's colouring; true on OK.
  bool ColorOptionsClick();
  // Leaving the maximum or minimum: warns when they are out of order.
  bool CheckRange(QDoubleSpinBox* left);
  void Apply();

 private:
  TS3DFrm& m_frame;
  T3DColorLegend& m_legend;
};

TLegendOpsFrm* Show_Legend_Options(TS3DFrm& frame, T3DColorLegend& legend);

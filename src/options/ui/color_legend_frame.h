#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class TLineSample;
class TOptionRealEdit;

// The colour legend beside colour-filled maps (section 2D_COLOR_LEGEND):
// its size, place, title, outlines, ticks, border and number format.
// Whether the legend is drawn at all is the host's switch.
class TColor_Legend_2D_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TColor_Legend_2D_Frame(QWidget* parent);

  void Initialize();
  // The title edit only with "Title:", each line sample only with its box,
  // the decimals only with "Manual Decimals:".
  void update_frame();
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);

  LType Border_Ltype{}, Outline_Ltype{}, Tick_Ltype{};
  TOptionRealEdit *Left_Margin, *Cell_Spacing, *Title_Width, *Title_Height, *Right_Margin, *Center_Margin,
      *Cell_Width;
  TOptionRealEdit *X_Offset, *Y_Offset, *Width, *Height;
  QCheckBox *SciNotCb, *Plot_Title, *Plot_Outlines, *Plot_Ticks, *Plot_Border, *Manual_Decimals;
  QLineEdit* Title;
  QSpinBox *DecimateEd, *Decimals;
  TLineSample *Border_Sample, *Outline_Sample, *Tick_Sample;
};

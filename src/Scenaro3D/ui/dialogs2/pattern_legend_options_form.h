#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class T3DPatLegend;
class TLegendLookBox;
class TS3DFrm;

// "Pattern Legend Options": which table a pattern legend shows (lithology,
// stratigraphy, well construction or aquifers), its side, size, font and
// title.
class TPatLegendOpsFrm : public QWidget {
  Q_OBJECT
 public:
  TPatLegendOpsFrm(TS3DFrm& frame, T3DPatLegend& legend);
  // "Lithology", "Stratigraphy", "Well Construction", "Aquifers": the index
  // is the stored legend type.
  QComboBox* LegendTypeCb = nullptr;
  TLegendLookBox* Look = nullptr;
  QPushButton* ApplyBtn = nullptr;
  QPushButton* CloseBtn = nullptr;

  void Fill();
  void Apply();

 private:
  TS3DFrm& m_frame;
  T3DPatLegend& m_legend;
};

TPatLegendOpsFrm* Show_Pattern_Legend_Options(TS3DFrm& frame, T3DPatLegend& legend);

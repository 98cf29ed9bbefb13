#pragma once

#include <QFont>
#include <QWidget>

#include "core/records.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class T3DPatLegend;

// How a legend sits on the screen, shared by the colour and pattern legend
// windows: "Left Side" / "Right Side", offsets, scaler, outline, font with
// the automatic text colour, and the title (last row; a host adds rows of
// its own before it through `Form`).
class TLegendLookBox : public QWidget {
  Q_OBJECT
 public:
  TLegendLookBox(QWidget* parent, double smallest_scaler);
  QFormLayout* Form = nullptr;
  QComboBox* LocationCb = nullptr;
  QDoubleSpinBox* HorzOffsetEd = nullptr;
  QDoubleSpinBox* VertOffsetEd = nullptr;
  QDoubleSpinBox* ScalerEd = nullptr;
  QCheckBox* OutlineCb = nullptr;
  QPushButton* FontBtn = nullptr;
  QCheckBox* AutoColorCb = nullptr;
  QLineEdit* TitleEd = nullptr;
  QFont LegendFont;
  TColor LegendFontColor = 0;

  // The button takes the font and colour; its caption is the font's name.
  void SetLegendFont(const QFont& font, TColor colour);
  // The legend's values into the controls; a stored top or base place
  // shows as the right side.
  void Fill(const T3DPatLegend& legend);
  // The controls into the legend through its setters (left or right side
  // only; the title also renames the tree item).
  void Store(T3DPatLegend& legend) const;
};

#pragma once

#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d/ui/plot_item_form.h"

class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TovColorButton;
class TSCArrow;
class TSCLine;
class TSCPolyline;
class TSCPolyfill;
class TScText;
class IPlotViewerFrame;

// "Arrow Attributes".
class TArrowOptsFrm : public TPlotItemForm {
  Q_OBJECT
 public:
  TArrowOptsFrm(TSCArrow& item, const std::vector<std::string>& layers, QWidget* owner);
  TSCArrow& arrow;
  LType line_type;
  QTabWidget* Pages = nullptr;
  TLineSample* LineSample = nullptr;
  QRadioButton* FilledRb = nullptr;
  QRadioButton* LineStyleRb = nullptr;
  QCheckBox* BiDirectionalCb = nullptr;
  QSpinBox* HeadAngleEd = nullptr;
  TPlotNumberEdit* HeadLengthEd = nullptr;
  TovColorButton* FillColorBtn = nullptr;
  TPlotNumberEdit *StartX = nullptr, *StartY = nullptr, *EndX = nullptr, *EndY = nullptr;

 protected:
  bool Write_Item() override;
};

// "Line Attributes".
class TModLineForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModLineForm(TSCLine& item, const std::vector<std::string>& layers, double length, QWidget* owner);
  TSCLine& line;
  LType line_type;
  TLineSample* LineSample = nullptr;
  TPlotNumberEdit *X1 = nullptr, *Y1 = nullptr, *X2 = nullptr, *Y2 = nullptr;
  QLabel* LengthLbl = nullptr;

 protected:
  bool Write_Item() override;
};

// "Polyline Attributes".
class TModPlineForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModPlineForm(TSCPolyline& item, const std::vector<std::string>& layers, const std::string& area, double length,
                QWidget* owner);
  TSCPolyline& polyline;
  LType line_type;
  std::int32_t symbol_number = 0;
  TColor sym_color = 0;
  QTabWidget* Pages = nullptr;
  TLineSample* LineSample = nullptr;
  QSpinBox* SmoothingEd = nullptr;
  QLineEdit* CaptionEd = nullptr;
  TovColorButton* FontColorBtn = nullptr;
  TPlotNumberEdit* FontSizeEd = nullptr;
  QLineEdit* SpacingEd = nullptr;
  QCheckBox* OpaqueCb = nullptr;
  TovColorButton* OpaqueColorBtn = nullptr;
  QComboBox* EmbellishmentCmb = nullptr;
  TPlotNumberEdit* AppendageSizeEd = nullptr;
  TPlotNumberEdit* AppendageSpacingEd = nullptr;
  QLabel* SymbolSample = nullptr;
  TovColorButton* AppendageColorBtn = nullptr;
  TPlotNumberEdit* ElevationEd = nullptr;
  QLabel *LengthLbl = nullptr, *AreaLbl = nullptr;
  QWidget *SizeBox = nullptr, *SpacingBox = nullptr, *SymbolBox = nullptr, *ColorBox = nullptr;

  // Which embellishment controls are visible follows the chosen entry.
  void Show_Appendage_Controls();
  void Pick_Symbol();

 protected:
  bool Write_Item() override;

 private:
  void Draw_Symbol_Sample();
};

// "Polyfill Attributes".
class TModPolyForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModPolyForm(TSCPolyfill& item, const std::vector<std::string>& layers, double area, double length,
               QWidget* owner);
  TSCPolyfill& polyfill;
  LType border_ltype;
  pattern_rec pattern{};
  // The viewer frame new unit layers go to; none outside a viewer.
  IPlotViewerFrame* fSC2D = nullptr;
  QCheckBox* BorderCb = nullptr;
  TLineSample* BorderSample = nullptr;
  QCheckBox* PatternCb = nullptr;
  QLabel* PatternSample = nullptr;
  QPushButton* SelectBtn = nullptr;
  QGroupBox* FilledGb = nullptr;
  TovColorButton* FillColorBtn = nullptr;
  QSpinBox* OpacityEd = nullptr;
  QPushButton *StratigraphyBtn = nullptr, *LithologyBtn = nullptr, *AquifersBtn = nullptr;
  QLabel *PerimeterLbl = nullptr, *AreaLbl = nullptr;

  void Select_Pattern();
  // The picked unit's layer (added to the viewer when it has none), its
  // pattern, border and fill.
  void Pick_Unit_Of(int kind);
  void Draw_Pattern_Sample();

 protected:
  bool Write_Item() override;
};

// "Text Attributes".
class TModTextForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModTextForm(TScText& item, const std::vector<std::string>& layers, QWidget* owner);
  TScText& text;
  QTabWidget* Pages = nullptr;
  QLineEdit* CaptionEd = nullptr;
  QRadioButton *LeftRb = nullptr, *CenteredRb = nullptr, *RightRb = nullptr;
  QRadioButton *BaseRb = nullptr, *VCenteredRb = nullptr, *TopRb = nullptr;
  QFontComboBox* FontCmb = nullptr;
  TPlotNumberEdit* SizeEd = nullptr;
  TovColorButton* ColorBtn = nullptr;
  QSpinBox* AngleEd = nullptr;
  QRadioButton *OpaqueRb = nullptr, *TransparentRb = nullptr;
  TovColorButton* BackgroundBtn = nullptr;
  TPlotNumberEdit *XEd = nullptr, *YEd = nullptr;
  QPushButton* CopyBtn = nullptr;

  // Both coordinates with 3 decimals joined by " , " onto the clipboard;
  // the dialog closes without applying.
  void Copy_Coordinates();

 protected:
  bool Write_Item() override;
};

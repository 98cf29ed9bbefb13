#pragma once

#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d/ui/plot_dialog_services.h"
#include "plot2d/ui/plot_item_form.h"

class QCheckBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TovColorButton;
class TSCCircle;
class TSCColorFill;
class TSCGrid;
class TSCRectangle;
class TSCScalebar;
class TSCSymbol;

// The attribute dialogs of the 2D viewer's shapes: circles, symbols,
// rectangles, grids, scale bars and colour fills. Each follows the protocol
// of TPlotItemForm: Apply writes every control into the item and asks the
// viewer to redraw, the dialog stays open, Close undoes nothing.

// "Circle Attributes": radius, fill, perimeter line, layer and centre.
class TModCircleForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModCircleForm(TSCCircle& item, const std::vector<std::string>& layers, QWidget* owner);

  TSCCircle& circle;
  LType border_style;
  QTabWidget* Pages = nullptr;
  TPlotNumberEdit* Radius = nullptr;
  QCheckBox* Filled = nullptr;
  TovColorButton* FillColor = nullptr;
  QCheckBox* Perimeter = nullptr;
  TLineSample* LineImage = nullptr;
  TPlotNumberEdit *OriginX = nullptr, *OriginY = nullptr;

 protected:
  bool Write_Item() override;
};

// "Symbol Attributes": the symbol and its colour, line width, rotation,
// size, layer and place.
class TModSymbolForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModSymbolForm(TSCSymbol& item, const std::vector<std::string>& layers, QWidget* owner);

  TSCSymbol& symbol;
  int symbol_number = 0;
  TColor symbol_color = 0;
  QTabWidget* Pages = nullptr;
  QPushButton* SymbolImage = nullptr;
  QSpinBox* Thickness = nullptr;
  QSpinBox* Angle = nullptr;
  TPlotNumberEdit *SymWidth = nullptr, *SymHeight = nullptr;
  TPlotNumberEdit *Easting = nullptr, *Northing = nullptr;

  // The symbol picker on the symbol file of SYS SYMBOL_TABLE.
  void Pick_Symbol();
  void Draw_Symbol();

 protected:
  bool Write_Item() override;
};

// "Rectangle Attributes": border line, fill and opacity, pattern, layer and
// corners, which may be set to the project's output dimensions.
class TRectOptionFrm : public TPlotItemForm {
  Q_OBJECT
 public:
  TRectOptionFrm(TSCRectangle& item, const std::vector<std::string>& layers, QWidget* owner);

  TSCRectangle& rectangle;
  LType line_type;
  pattern_rec pattern;
  QTabWidget* Pages = nullptr;
  TLineSample* LineImage = nullptr;
  QGroupBox* FilledCb = nullptr;
  TovColorButton* FillColor = nullptr;
  QSpinBox* OpacityEd = nullptr;
  QGroupBox* PatternGb = nullptr;
  QLabel* PatImg = nullptr;
  QPushButton* PatternImage = nullptr;
  TPlotNumberEdit *XMinEd = nullptr, *YMinEd = nullptr, *XMaxEd = nullptr, *YMaxEd = nullptr;
  QPushButton* ProjDimBtn = nullptr;

  void Select_Pattern();
  // The four corner edits from the project's output dimensions.
  void Use_Output_Dimensions();
  void Draw_Pattern();

 protected:
  bool Write_Item() override;
};

// "Grid Attributes": automatic or given spacings, the four kinds of divider
// lines, layer and corners.
class TModGridForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModGridForm(TSCGrid& item, const std::vector<std::string>& layers, QWidget* owner);

  TSCGrid& grid;
  LType major_horz, minor_horz, major_vert, minor_vert;
  QTabWidget* Pages = nullptr;
  QCheckBox* Automatic = nullptr;
  QCheckBox *PlotMajorHor = nullptr, *PlotMinorHor = nullptr, *PlotMajorVert = nullptr, *PlotMinorVert = nullptr;
  TPlotNumberEdit *YMajorSpacing = nullptr, *YMinorSpacing = nullptr, *XMajorSpacing = nullptr,
                  *XMinorSpacing = nullptr;
  TLineSample *HorzMajorImage = nullptr, *HorzMinorImage = nullptr, *VertMajorImage = nullptr,
              *VertMinorImage = nullptr;
  TPlotNumberEdit *XMin = nullptr, *YMin = nullptr, *XMax = nullptr, *YMax = nullptr;

  // The spacing edits are usable only while the spacings are not automatic.
  void Enable_Spacings();

 protected:
  bool Write_Item() override;
};

// "Scalebar Attributes": the axis, title, labels and ticks; the values and
// intervals; the layer and the end points.
class TModScalebarForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModScalebarForm(TSCScalebar& item, const std::vector<std::string>& layers, QWidget* owner);

  TSCScalebar& bar;
  LType line_type;
  QTabWidget* Pages = nullptr;
  QWidget *AppearancePage = nullptr, *ValuesPage = nullptr, *LocationPage = nullptr;
  TLineSample* LineImage = nullptr;
  QLineEdit* TitleCaption = nullptr;
  QRadioButton *TitleParallel = nullptr, *TitlePerpendicular = nullptr;
  TPlotNumberEdit* TitleSize = nullptr;
  TovColorButton* TitleColor = nullptr;
  QRadioButton *TitleTransparent = nullptr, *TitleOpaque = nullptr;
  TovColorButton* TitleBackground = nullptr;
  QCheckBox* PlotLabels = nullptr;
  QLineEdit* EndpointCaption = nullptr;
  QRadioButton *LabelsParallel = nullptr, *LabelsPerpendicular = nullptr;
  TPlotNumberEdit* TextSize = nullptr;
  TovColorButton* TextForeground = nullptr;
  QRadioButton *Transparent = nullptr, *Opaque = nullptr;
  TovColorButton* TextBackground = nullptr;
  QRadioButton *LabelsLeft = nullptr, *LabelsRight = nullptr;
  QCheckBox* Clip = nullptr;
  QFontComboBox* FontCmb = nullptr;
  QRadioButton *NoTicks = nullptr, *Both = nullptr, *Inside = nullptr, *Outside = nullptr;
  TPlotNumberEdit* TickSize = nullptr;
  TPlotNumberEdit *MinValue = nullptr, *MaxValue = nullptr;
  QCheckBox* ManualDecimals = nullptr;
  QSpinBox* Decimals = nullptr;
  QRadioButton *AutoInterval = nullptr, *ManualInterval = nullptr;
  TPlotNumberEdit *TickInterval = nullptr, *LabelInterval = nullptr;
  TPlotNumberEdit *X1 = nullptr, *Y1 = nullptr, *X2 = nullptr, *Y2 = nullptr;
  QPushButton *SetXValuesBtn = nullptr, *SetYValuesBtn = nullptr;

  // "Start" and "End" from the x (or y) coordinates of the end points.
  void Set_Values_From(bool x);

 protected:
  bool Write_Item() override;
};

// "Colorfill Attributes": value range, contour interval, filters, opacity
// and the colour scheme with its shading.
class TModColorfillForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TModColorfillForm(TSCColorFill& item, const std::vector<std::string>& layers, QWidget* owner);

  TSCColorFill& fill;
  TColorSchemeValues scheme;
  TPlotNumberEdit *ZMin = nullptr, *ZMax = nullptr, *ContourInterval = nullptr;
  QCheckBox *LowCb = nullptr, *HighCb = nullptr;
  TPlotNumberEdit *LowFilterEd = nullptr, *HighFilterEd = nullptr;
  QSpinBox* OpacityEd = nullptr;
  QPushButton* ColorSchemeBtn = nullptr;

  // Each filter edit is usable only while its box is checked.
  void Enable_Filters();
  // The scheme button's caption and hint.
  void Show_Scheme();
  void Edit_Scheme();

 protected:
  bool Write_Item() override;
  void showEvent(QShowEvent* event) override;
};

// The scheme button's caption: "Color Scheme: " and the scheme's name, the
// Table scheme with its table name, or "Table" alone when short is asked.
std::string Color_Scheme_Caption(std::int32_t scheme, const std::string& table_name, bool short_form);

#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "plot2d/ui/plot_dialog_services.h"
#include "plot2d/ui/plot_item_form.h"

class QFontComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TovColorButton;
class TSCBaseLegend;
class TSCCustomLegend;
class TSCTextTable;
class TSCColorLegend;
class TSCIndexLegend;
class TSCPatternLegend;

// What the four legend and text-table forms share: pages, the "Position"
// page with the layer and the corner points (West and North are vertex 0,
// East and South vertex 1), and the font box.
class TLegendItemForm : public TPlotItemForm {
  Q_OBJECT
 public:
  TLegendItemForm(TSCBaseLegend& item, const std::vector<std::string>& layers, QWidget* owner);
  QTabWidget* Pages = nullptr;
  TPlotNumberEdit *WestEd = nullptr, *NorthEd = nullptr, *EastEd = nullptr, *SouthEd = nullptr;
  QFontComboBox* FontCmb = nullptr;

 protected:
  // The layout of the dialog: the pages, then the buttons.
  void Finish_Layout();
  QWidget* Add_Page(const QString& title);
  void Add_Position_Page();
  // Corners and font into the item; false when a corner is not a number.
  bool Write_Frame();
  TSCBaseLegend& m_legend;
};

// The legends (not the text table): "Plot Border" enables "Fill Background"
// and its colour, and the Dimensions page holds the seven proportions.
class TCustomLegendForm : public TLegendItemForm {
  Q_OBJECT
 public:
  TCustomLegendForm(TSCCustomLegend& item, const std::vector<std::string>& layers, QWidget* owner);
  QCheckBox* PlotTitleCb = nullptr;
  QLineEdit* TitleEd = nullptr;
  QCheckBox* PlotBorderCb = nullptr;
  TLineSample* BorderSample = nullptr;
  QCheckBox* FillBackgroundCb = nullptr;
  TovColorButton* FillColorBtn = nullptr;
  // Title Width, Title Box Height, Cell Width, Cell Spacing, Left, Center
  // and Right Margin.
  std::array<TPlotNumberEdit*, 7> Dimensions{};
  LType border_ltype;

  void Enable_Fill();

 protected:
  void Add_Dimensions_Page(const QString& hint);
  bool Write_Legend();
  TSCCustomLegend& m_custom;
};

// "Text Table Attributes".
class TModTextTabForm : public TLegendItemForm {
  Q_OBJECT
 public:
  TModTextTabForm(TSCTextTable& item, const std::vector<std::string>& layers, QWidget* owner);
  TSCTextTable& table;
  LType border_ltype, horz_ltype, vert_ltype;
  QCheckBox* PlotTitleCb = nullptr;
  QLineEdit* TitleEd = nullptr;
  TovColorButton* TitleColorBtn = nullptr;
  QRadioButton *LeftLeftRb = nullptr, *LeftCenterRb = nullptr, *LeftRightRb = nullptr;
  QRadioButton *RightLeftRb = nullptr, *RightCenterRb = nullptr, *RightRightRb = nullptr;
  TovColorButton *LeftColorBtn = nullptr, *RightColorBtn = nullptr;
  QCheckBox *BorderCb = nullptr, *HorzDividersCb = nullptr, *VertDividerCb = nullptr;
  // Four columns, the first hidden; row 0 holds the headers.
  QTableWidget* Grid = nullptr;
  QWidget* TextPage = nullptr;

 protected:
  bool Write_Item() override;
};

// "Color Legend Attributes".
class TModColorLegendForm : public TCustomLegendForm {
  Q_OBJECT
 public:
  TModColorLegendForm(TSCColorLegend& item, const std::vector<std::string>& layers, QWidget* owner);
  TSCColorLegend& legend;
  TColorSchemeValues scheme;
  LType rectangle_ltype, tick_ltype;
  TPlotNumberEdit *ZMinEd = nullptr, *ZMaxEd = nullptr, *IntervalEd = nullptr;
  QCheckBox *PlotRectanglesCb = nullptr, *PlotTicksCb = nullptr;
  QCheckBox* ManualDecimalsCb = nullptr;
  QSpinBox* DecimalsEd = nullptr;
  QCheckBox* SciNotCb = nullptr;
  QLineEdit *PrefixEd = nullptr, *PostfixEd = nullptr;
  QCheckBox* DescendingCb = nullptr;
  QPushButton* SchemeBtn = nullptr;

  // The button's caption and the enabling of "Descending Order".
  void Show_Scheme();
  void Edit_Scheme();

 protected:
  bool Write_Item() override;
};

// "Index Legend Attributes".
class TIndexLegendFrm : public TCustomLegendForm {
  Q_OBJECT
 public:
  TIndexLegendFrm(TSCIndexLegend& item, const std::vector<std::string>& layers, QWidget* owner);
  TSCIndexLegend& legend;
  LType cell_ltype;
  QCheckBox* PlotRectanglesCb = nullptr;
  // Color, Line, Pattern, Symbol.
  std::array<QRadioButton*, 4> StyleRb{};
  std::array<QLineEdit*, 4> TableEd{};
  std::array<QPushButton*, 4> LoadBtn{};

  // Only the selected style's edit and button are enabled.
  void Enable_Style();
  void Load_Table(int style);

 protected:
  bool Write_Item() override;
};

// "Pattern Legend Attributes".
class TModPatternLegendForm : public TCustomLegendForm {
  Q_OBJECT
 public:
  TModPatternLegendForm(TSCPatternLegend& item, const std::vector<std::string>& layers, QWidget* owner);
  TSCPatternLegend& legend;
  QCheckBox *PlotDividersCb = nullptr, *PlotPatternsCb = nullptr, *ShowBackgroundCb = nullptr;

 protected:
  bool Write_Item() override;
};

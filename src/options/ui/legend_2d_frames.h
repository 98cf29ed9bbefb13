#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TLineSample;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;

// Which automatic borehole-data legend of 2D plots a frame edits.
enum TLegend_Type { Aquifer_Legend, Construction_Legend, Lithology_Legend, Stratigraphy_Legend };

// The settings section of a legend kind ("2D_LEGEND_LITHOLOGY", ...).
const char* Legend_2D_Section(TLegend_Type type);

// One automatic legend of borehole data on 2D plots: its title, fill,
// patterns, border and dividers, its size and place, the title's and cells'
// sizes, the margins and, for lithology, the order of its entries.
class TLegend_2D_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TLegend_2D_Frame(QWidget* parent);

  void Initialize(TLegend_Type User_Legend_Type);
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);

  TLegend_Type Legend_Type = Aquifer_Legend;
  LType Border_Ltype{};
  QGroupBox* Title_Group;  // its check box: PLOT_TITLE
  QLineEdit* Legend_Title;
  QCheckBox *Plot_Colors, *Plot_Patterns, *Plot_Border, *Plot_Dividers;
  TLineSample* Border_Ltype_Image;
  TPageControl* PC1;
  TTabSheet *Size_Sheet, *Position_Sheet, *Title_Size_Sheet, *Cells_Sheet, *Margins_Sheet, *Sorting_Sheet;
  TOptionRealEdit *Width, *Height, *X_Offset, *Y_Offset, *Title_Width, *Title_Height, *Cell_Width, *Cell_Spacing,
      *Left_Margin, *Right_Margin, *Center_Margin;
  QRadioButton *Sort_By_G_Value, *Sort_By_Keyword;

 private:
  const char* section() const { return Legend_2D_Section(Legend_Type); }
};

// The four legends on check tabs, each tab's mark its legend's ACTIVE switch.
class TMultiple_Legend_2D_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TMultiple_Legend_2D_Frame(QWidget* parent);

  void Initialize();
  void Save();
  // Each legend's ACTIVE line, then its own lines when it is on (or with
  // Include_All).
  void Save_OCL(std::vector<std::string>& list, bool Include_All);

  TPageControl* PC1;
  TTabSheet *Aquifers_Sheet, *Lithology_Sheet, *Stratigraphy_Sheet, *Construction_Sheet;
  bool Plot_Aquifers = false, Plot_Lithology = false, Plot_Stratigraphy = false, Plot_Construction = false;
  TLegend_2D_Frame *Aquifer_Frame = nullptr, *Lithology_Frame = nullptr, *Stratigraphy_Frame = nullptr,
                   *Construction_Frame = nullptr;

 private:
  void PC1MouseDown(int x, int y);
};

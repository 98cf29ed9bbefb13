#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "options/ui/option_bindings.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;
class TovColorButton;

// "Symbol Options": how point maps draw a symbol at each datasheet point:
// one uniform symbol, a symbol number from a column, circles, symbols from a
// range table, images named in a column and hyperlinks (sections SYMAP and
// TABLES). Every kind is a check tab, so several can be on together.
class TSymOpsForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TSymOpsForm(QWidget* owner);

  // Draws the uniform symbol and applies the enabling rules.
  void update_form();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  void Symbol_ImageClick();
  void Range_Table_ButtonClick();
  void Hyperlink_TableClick();

  // The size controls of the uniform, column-based and circle symbols.
  struct TSizePanel {
    QRadioButton *Uniform, *Variable, *Linear, *Range;
    QGroupBox *Size_Group, *Scaling_Group, *Column_Group;
    TOptionRealEdit *Size, *Multiplier, *Minimum, *Maximum;
    QLabel *Multiplier_Label, *Minimum_Label, *Maximum_Label;
    QComboBox* Column;
  };

  TPageControl* PC;
  TTabSheet *Uniform_Sheet, *Column_Sheet, *Circles_Sheet, *Table_Sheet, *Images_Sheet, *Hyperlinks_Sheet;
  bool uniform_checkbox = false, column_based_checkbox = false, circles_checkbox = false,
       table_based_checkbox = false, Include_Images = false, Include_Hyperlinks = false;
  symbol_rec Unisym_Symbol{14, 0};
  QLabel* Symbol_Image;
  TSizePanel Unisym, Colmsym, Circsym;
  QComboBox* Symbol_Column;
  QRadioButton *Monochrome, *Variable_Color, *Fill, *Hollow;
  TovColorButton* Monochrome_Color;
  QGroupBox* Color_Column_Group;
  QComboBox* Color_Column;
  QSpinBox* Perimeter_Thickness;
  QComboBox* Table_Z_Column;
  QPushButton* Range_Table_Button;
  QComboBox* Image_Column;
  QRadioButton *Map_Units, *Percent_Size;
  QLabel *Units_Width_Label, *Units_Height_Label, *Percent_Width_Label, *Percent_Height_Label;
  TOptionRealEdit *Units_Width, *Units_Height, *Percent_Width, *Percent_Height;
  QComboBox* Hyperlink_Column;
  QPushButton* Hyperlink_Table;

 private:
  TSizePanel build_size_panel(QWidget* page, bool non_negative_maximum);
  void bind_size_panel(TSizePanel& panel, const std::string& prefix);
  void update_size_panel(const TSizePanel& panel);
  void size_lines(TDefineLines& line, const TSizePanel& panel, const std::string& prefix);
  void PCMouseDown(int x, int y);
};

// The option trees' "Symbol Options" node.
void Install_Symbol_Options_Dialog();

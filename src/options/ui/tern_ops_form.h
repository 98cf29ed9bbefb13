#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "options/ui/option_bindings.h"

class QCheckBox;
class QRadioButton;
class TLineSample;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;
class TovColorButton;

// "Ternary Diagram Annotation & Embellishment Options": subdivision grids,
// perimeter and interior colour, axis labels, tick marks, a classification
// overlay and the title and vertex label sizes of ternary diagrams (section
// TERNARY, which the ternary diagram maker reads). Five tabs are check
// tabs switching their group; the overlay's four classifications are radio
// tabs of which one is chosen.
class TTernOpsForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TTernOpsForm(QWidget* owner);

  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  // Redraws the three line samples.
  void update_dialog();

  enum TCheck { Subdivisions, Perimeter, Axis_Labeling, Tick_Marks, Classification_Overlays };
  // 1 Folk, 2 Schlee, 3 Shepard, 4 USDA; any other stored value chooses none
  // and is written back unchanged.
  enum TClassification { Folk = 1, Schlee, Shepard, USDA };

  TPageControl *PC1, *PC2;
  std::array<TTabSheet*, 5> Check_Sheets{};
  TTabSheet* Font_Sheet = nullptr;
  std::array<TTabSheet*, 4> Classification_Sheets{};
  std::array<bool, 5> Checks{};
  int Classification = 0;
  LType Major_Subdivision_Ltype, Minor_Subdivision_Ltype, Perimeter_Ltype;

  QCheckBox *Major_Grid, *Minor_Grid;
  QRadioButton *Interval_10_2, *Interval_20_5;
  TLineSample *Major_Sample, *Minor_Sample, *Perimeter_Sample;
  TovColorButton* Interior_Color;
  QRadioButton *Labels_10, *Labels_20, *Ticks_10, *Ticks_20, *Internal_Ticks, *External_Ticks;
  QRadioButton *Folk_BW, *Folk_Color, *Folk_Abbreviated, *Folk_Complete;
  QCheckBox* Folk_Labels;
  std::array<QRadioButton*, 3> Other_BW{}, Other_Color{};
  std::array<QCheckBox*, 3> Other_Labels{};
  TovColorButton *Primary_Title_Color, *Secondary_Title_Color, *Vertex_Label_Color;
  TOptionRealEdit *Primary_Title_Size, *Secondary_Title_Size, *Vertex_Label_Size;

 private:
  void PC1_Mouse_Down(int x, int y);
  void PC2_Mouse_Down(int x, int y);
};

// The option trees' TERNARY_OPTIONS node.
void Install_Ternary_Options_Dialog();

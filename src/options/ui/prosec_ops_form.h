#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "options/render/canvas_tools.h"
#include "options/ui/option_bindings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class TLineSample;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;

// "Perimeter Annotation Options": the annotation drawn around profile and
// section diagrams (section PROFILE_OPTIONS, which the section and profile
// engines read): vertical exaggeration, title, endpoint labels, vertex
// coordinates, ticks and lines at the panel edges, the axes with their
// intervals, decimals, label angles and captions, reference lines and the
// elevation range. Nine pages are check tabs; the preview on the right
// draws what is on in black and what is off in silver.
class TProSecOpsForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TProSecOpsForm(QWidget* owner);

  void update_form();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);

  enum TCheck {
    Title,
    Endpoint_Labels,
    Coordinates,
    Ticks,
    Top_Line,
    Panel_Edges,
    Vertical_Axes,
    Reference_Lines,
    Horizontal_Axis
  };
  std::array<bool, 9> Checks{};
  std::array<TTabSheet*, 9> Check_Sheets{};
  LType Horizontal_Reference_Lines_Ltype;

  TPageControl* PC1;
  TTabSheet* Exaggeration_Sheet;
  TTabSheet* Elevation_Sheet;
  QLabel* Preview;
  TOptionRealEdit* Exaggeration;
  QLineEdit *Title_Edit, *Left_Label, *Right_Label;
  TOptionRealEdit *Title_Size, *Label_Size, *Coordinate_Size, *Tick_Size;
  QSpinBox* Coordinate_Decimals;
  // Vertical axes.
  QGroupBox *V_Dimensions, *V_Intervals, *V_Decimals, *V_Label_Angle;
  TOptionRealEdit *V_Tick_Size, *V_Label_Size, *Y_Tick_Interval, *Y_Label_Interval;
  QRadioButton *V_Automatic_Intervals, *V_Manual_Intervals, *V_Automatic_Decimals, *V_Manual_Decimals;
  QWidget *V_Interval_Panel, *V_Decimals_Panel;
  QSpinBox* V_Decimals_Spin;
  QRadioButton *V_Parallel_Labels, *V_Perpendicular_Labels;
  QLineEdit* V_Caption;
  TOptionRealEdit* V_Caption_Size;
  QRadioButton *Caption_Parallel, *Caption_Perpendicular;
  // Reference lines.
  QGroupBox *R_Intervals, *R_Line_Style, *R_Sequence;
  QRadioButton *R_Automatic, *R_Manual, *R_Background, *R_Foreground;
  TOptionRealEdit* R_Interval;
  TLineSample* R_Sample;
  // Horizontal axis.
  QGroupBox *H_Dimensions, *H_Intervals, *H_Decimals, *H_Label_Angle, *H_Style;
  TOptionRealEdit *H_Tick_Size, *H_Label_Size, *X_Tick_Interval, *X_Label_Interval;
  QRadioButton *H_Automatic_Intervals, *H_Manual_Intervals, *H_Automatic_Decimals, *H_Manual_Decimals;
  QWidget *H_Interval_Panel, *H_Decimals_Panel;
  QSpinBox* H_Decimals_Spin;
  QRadioButton *H_Parallel_Labels, *H_Perpendicular_Labels, *Single_Axis, *Dual_Axis;
  QLineEdit* H_Caption;
  TOptionRealEdit* H_Caption_Size;
  // Elevation range.
  QRadioButton *Output_Dimensions, *Automatic_Range, *Manual_Range;
  QPushButton* Adjust_Output_Dimensions;
  QLabel *Minimum_Label, *Maximum_Label;
  TOptionRealEdit *Minimum_Elevation, *Maximum_Elevation;

 private:
  void PC1_Mouse_Down(int x, int y);
  void draw_preview();
  TOvCanvasTools C;
};

// The option trees' PROSEC_OPTIONS node.
void Install_Perimeter_Annotation_Options_Dialog();

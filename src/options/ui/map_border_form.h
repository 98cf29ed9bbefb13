#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "options/render/canvas_tools.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TLineSample;
class TOptionRealEdit;
class TovColorButton;

// "Border Options": the annotated border of 2D maps (section BORDER) with a
// preview on the left that shows what is switched on; the per-side choices
// are small check boxes over the preview itself. Made, it shows the stored
// settings; OK stores every one, Cancel nothing.
class TMapBorderForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMapBorderForm(QWidget* owner);

  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  // Redraws the preview and places its check boxes.
  void draw_cartoon();
  void accept() override;

  TOvCanvasTools C;
  LType axis_ltype, horizontal_major_ltype, horizontal_minor_ltype, vertical_major_ltype, vertical_minor_ltype,
      perimeter_ltype;

  QLabel* Image;  // the preview
  // Over the preview: per side the axis, its tick labels and its title.
  QCheckBox *West_Axis, *East_Axis, *South_Axis, *North_Axis;
  QCheckBox *West_Labels, *East_Labels, *South_Labels, *North_Labels;
  QCheckBox *West_Title_Cb, *East_Title_Cb, *South_Title_Cb, *North_Title_Cb;
  QCheckBox *Horizontal_Dividers, *Vertical_Dividers, *Perimeter;

  QLineEdit *West_Title, *East_Title, *South_Title, *North_Title;
  TOptionRealEdit *Title_Size, *Tick_Label_Size, *Tick_Size;
  TovColorButton *Title_Color, *Label_Color;
  QCheckBox* Manual_Decimals;
  QWidget* Decimals_Panel;
  QSpinBox* Decimal_Places;
  QRadioButton *Tick_None, *Tick_Inside, *Tick_Outside, *Tick_Both;
  QCheckBox* Manual_Intervals;
  QWidget* Intervals_Panel;
  TOptionRealEdit *X_Minor, *X_Major, *Y_Minor, *Y_Major;
  TOptionRealEdit *Horz_Margin, *Vert_Margin;
  QRadioButton *Output_Dimensions, *Automatic_Dimensions, *Manual_Dimensions;
  QStackedWidget* Dimension_Pages;
  QPushButton* Dimensions_Button;
  TOptionRealEdit *X_Min, *X_Max, *Y_Min, *Y_Max;
  TLineSample *Axis_Sample, *Horizontal_Major_Sample, *Horizontal_Minor_Sample, *Vertical_Major_Sample,
      *Vertical_Minor_Sample, *Perimeter_Sample;
  QPushButton *OkButton, *CancelButton, *HelpButton;

  // The tick style the radio buttons choose: 0 none, 1 inside, 2 outside,
  // 3 both.
  int Tick_Style() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place_box(QCheckBox* box, double x, double y);
};

// The dialog, modal; true when closed with OK.
bool Show_Border_Options();
// The stored settings as script lines, without showing the dialog.
bool Border_Options_OCL_Commands(std::vector<std::string>& list, bool include_all);
// The option trees' "Border Options" node.
void Install_Map_Border_Dialog();

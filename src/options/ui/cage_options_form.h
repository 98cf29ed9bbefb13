#pragma once

#include <QImage>
#include <array>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "options/ui/option_bindings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TLineSample;
class TOptionRealEdit;
class TovColorButton;

// "Cage Options": the reference cage that 3D scenes draw around a model:
// its extents and label intervals, coloured side panels, grid lines on each
// side and axis labels along its edges (section CAGE), with a sketch of
// the cage as chosen. Whether a scene has a cage at all is PLOT_CAGE,
// which the commands' option trees set.
class TCageOptionsForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TCageOptionsForm(QWidget* owner);

  // Enabling rules and the preview.
  void update_diagram();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);

  // Sides in the order west, east, south, north, base, top.
  std::array<QCheckBox*, 6> Panels, Grids;
  std::array<TovColorButton*, 6> Panel_Colors;
  // SW, NW, NE, SE, base west, north, east, south, top west, north, east,
  // south.
  std::array<QCheckBox*, 12> Labels;
  QPushButton *Panels_On, *Panels_Off, *Grids_On, *Grids_Off, *Labels_On, *Labels_Off, *Font_Button,
      *Adjust_Dimensions;
  TLineSample* Grid_Line;
  TOptionRealEdit *Label_Offset, *XY_Interval, *Z_Interval;
  QCheckBox* Leader_Lines;
  QRadioButton *Automatic_XY_Decimals, *Manual_XY_Decimals, *Automatic_Z_Decimals, *Manual_Z_Decimals;
  QSpinBox *XY_Decimals, *Z_Decimals;
  QRadioButton *Output_Dimensions, *Automatic_Dimensions, *Manual_Dimensions;
  QWidget* Manual_Panel;
  // X, Y and Z minimum and maximum.
  std::array<QLineEdit*, 6> Extents;
  QRadioButton *Automatic_XY_Interval, *Manual_XY_Interval, *Automatic_Z_Interval, *Manual_Z_Interval;
  QTabWidget* Pages;
  QLabel* Image;
  // The sketch last drawn.
  QImage Preview;

  LType grid_ltype{};
  std::string font_string;

 private:
  void draw_preview();
};

// The option trees' "Cage Options" node.
void Install_Cage_Options_Dialog();

#pragma once

#include <string>
#include <vector>

#include "options/ui/option_bindings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TOptionRealEdit;
class TovColorButton;

// "3-D Surface Options": a grid drawn as a 3D surface, flat or in relief,
// the skirt around it (base, side and base panels, edges, dividers,
// beveling) and its faults as polylines or panels; all in section GRIDMAP,
// which the grid-map maker and the scene writer's surface read.
class TSurfOpsForm : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TSurfOpsForm(QWidget* owner);

  // Enabling rules; run on every radio-button click.
  void update_form();
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);

  QRadioButton *Flat, *Relief, *Skirt, *No_Skirt;
  QLabel* Elevation_Label;
  TOptionRealEdit* Elevation;
  // The six skirt groups with their pictures, in the order base elevation,
  // side panels, base panel, edges, dividers, beveling.
  std::vector<QGroupBox*> Skirt_Groups;
  std::vector<QLabel*> Skirt_Pictures;
  QRadioButton *Auto_Base, *Manual_Base, *Side_Filled, *Side_Empty, *Base_Filled, *Base_Empty, *With_Dividers,
      *No_Dividers, *Beveled, *No_Bevel;
  TOptionRealEdit *Base_Elevation, *Edge_Radius, *Divider_Radius, *Bevel_Offset;
  TovColorButton *Side_Color, *Base_Color, *Edge_Color, *Divider_Color;
  QLabel *Edge_Color_Label, *Edge_Radius_Label, *Divider_Color_Label, *Divider_Radius_Label, *Bevel_Offset_Label;
  QCheckBox *Upper_Perimeter, *Corners, *Basal_Perimeter;
  // Faulting.
  QRadioButton *Show_Faults, *No_Faults, *Panels, *Polylines;
  QStackedWidget* FaultOptions;
  QWidget *Polyline_Page, *Panel_Page, *Disabled_Page;
  QLabel *Line_Color_Label, *Line_Width_Label, *Line_Offset_Label, *Panel_Color_Label, *Upper_Label, *Lower_Label;
  TovColorButton *Line_Color, *Panel_Color;
  QSpinBox* Line_Width;
  TOptionRealEdit *Line_Offset, *Upper_Offset, *Lower_Offset;
  QRadioButton *Height_Automatic, *Height_Manual;

 private:
  void build_perimeter(QWidget* parent);
  void build_faulting(QWidget* parent);
  void bind_settings();
};

// The surface options' own script lines.
void Surface_Options_OCL_Commands(std::vector<std::string>& list, bool include_all);

// The option trees' "3-D Surface Options" node: the dialog, and its lines
// followed by those of the fault display options.
void Install_Surface_Options_Dialog();

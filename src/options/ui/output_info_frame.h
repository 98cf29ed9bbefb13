#pragma once

#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "options/output_dimensions.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// A number edit that keeps the exact value it was given while its text is
// the one shown for it, so that showing a value with the unit's decimals
// never rounds the value itself.
class TDimensionEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TDimensionEdit(QWidget* parent);
  void Set_Value(double value, int decimals);
  void Set_Count(std::int32_t value);
  // False (and the value unchanged) when the text holds no number.
  bool Read_Value(double& value) const;
  bool Read_Count(std::int32_t& value) const;

 private:
  double m_value = 0;
  QString m_shown;
};

// The output units and dimensions frame: shows and edits the project's
// output (model) dimensions, which every grid and block model is built in,
// with the output coordinate system and the project's area, volume and mass
// units. Every accepted edit is written into the project dimensions object
// at once; saving it in the project database is the host's business (the
// dialog saves on OK). Units chosen here are stored at once.
class TOutputInfoFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TOutputInfoFrame(QWidget* parent);
  ~TOutputInfoFrame() override;

  // The problems found by the last validation, in the order found.
  std::vector<std::string> error_list;
  bool Good_Dimensions = true;
  // While Initialize fills the edits: no validation.
  bool startup_mode = false;
  // Every validation recomputes the node counts from range and spacing.
  bool Dynamic_Editing_Enabled = false;

  // Fills the edits from the project dimensions, the coordinate-system
  // labels and the unit buttons, then validates once.
  void Initialize();
  // Good_Dimensions; when false, first the box that lists the problems.
  bool OK();
  // Validates the edits and writes them into the project dimensions.
  void Update_Menu();
  // The scan actions: of the datasheet and of the boreholes.
  void Enable_Scans(bool datasheet, bool boreholes);
  // The two action menus (the dialog opened for a scan offers the scan only).
  void Enable_Action_Menus(bool enabled);

  TDimensionEdit *X_Min, *X_Max, *Y_Min, *Y_Max, *Z_Min, *Z_Max;
  TDimensionEdit *X_Spacing, *Y_Spacing, *Z_Spacing;
  TDimensionEdit *X_Nodes, *Y_Nodes, *Z_Nodes;
  TDimensionEdit *X_Range, *Y_Range, *Z_Range;
  QLabel* status_label;
  QLabel* Units_Label;
  QGroupBox* Coordinate_System_Group;
  QWidget *LCS_Panel, *SPC_Panel, *UTM_Panel;
  QLabel *LCS_Lon, *LCS_Lat, *SPC_Zone, *UTM_Datum, *UTM_Zone;
  QToolButton *Area_Button, *Volume_Button, *Mass_Button;
  QToolButton *Dimensions_Button, *Project_Button;
  QPushButton *Scan_Boreholes_Button, *Scan_Datasheet_Button;

  QAction* Change_Output_Units_Action;
  QAction* Load_Dimensions_Action;
  QAction* Save_Dimensions_Action;
  QAction* Summary_Action;
  QAction* Cartoon_Action;
  QAction *Google_Earth_Simple_Action, *Google_Earth_Drape_Action, *Google_Earth_Float_Action;
  QAction *Reassign_Action, *Reproject_Action;

  // The actions, callable without their menus.
  void Change_Output_Units();
  void Load_Dimensions_From_File();
  void Save_Dimensions_To_File();
  void Statistical_Summary();
  void Generate_Cartoon();
  void Scan_Boreholes();
  void Scan_Datasheet();
  void Reassign_Project_Coordinates();
  void Reproject_Project_Coordinates();

 signals:
  // A scan stored new dimensions in the project.
  void Dimensions_Stored();

 private:
  struct TAxisEdits {
    TDimensionEdit *Min, *Max, *Spacing, *Nodes, *Range;
  };
  TAxisEdits axis_edits(int axis) const;
  QToolButton* make_unit_button(TReportUnitKind kind, const QString& caption);
  void build_layout();
  void build_menus();
  void refresh_coordinate_system();
  void refresh_unit_buttons();
  void set_unit(TReportUnitKind kind, TOV_Units unit);
  // Runs a scan command; on success shows the scanned dimensions as scanned.
  void run_scan(int command);
  void run_with_valid_dimensions(int command);
  void change_project_coordinates(bool reproject);
  void ask_for_scan_after_units_change(const std::string& boreholes_question, const std::string& datasheet_question);
  int xy_decimals() const;
  int z_decimals() const;

  bool m_filling = false;
  bool m_menus_enabled = true;
};

#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "core/records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TDecluster_Frame;
class TFileOpenEdit;
class TKrig_Frame;
class TOptionRealEdit;
class TPageControl;
class TSolid_Smoothing_Frame;
class TTabSheet;


// "Solid Modeling Options": the block-model interpolation algorithm and its
// parameters, the model's lattice and the options that filter, constrain or
// post-process the model, as every block-modelling command reads them
// (TBlock_Modeling_Options). Made, it shows the stored settings; shown, it
// chooses the stored algorithm's tab; OK stores every setting, Cancel
// nothing. The algorithm is the tab whose image is chosen, not the page
// being looked at.
class TSolidAlgor : public QDialog {
  Q_OBJECT
 public:
  TSolidAlgor(QWidget* owner, TSolid_Algorithmic_Flavor flavor);

  // The lithologic flavour keeps its own algorithm (MOD LITH_ALGORITHM)
  // among the four that suit classes of rock; the colour flavour has no
  // "G = Color".
  TSolid_Algorithmic_Flavor Flavor;

  // Chooses the stored algorithm's tab and fills the help panes.
  void FormShow();
  // Visibility and enabling rules; run after every click that changes them.
  void FormResize();
  // Appends the DEFINE lines of the stored settings.
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  void accept() override;

  // The algorithm pages by their code.
  TPageControl *PC1, *PC2;
  std::map<int, TTabSheet*> Algorithm_Sheets;
  // The code the chosen tab stands for in the dialog's flavour; 10 (13 in
  // the lithologic flavour) when no tab is chosen.
  int Chosen_Algorithm() const;

  TTabSheet *Dimensions_Sheet, *Decluster_Sheet, *Add_Points_Sheet, *Cutoff_H_Sheet, *Cutoff_V_Sheet,
      *Logarithm_Sheet, *Smoothing_Sheet, *HiFi_Sheet, *Distance_Sheet, *Polygon_Sheet, *Superface_Sheet,
      *Subface_Sheet, *Tilting_Sheet, *Warping_Sheet, *Faulted_Sheet, *G_Color_Sheet, *Undefined_Sheet;
  bool Decluster = false, Add_Points = false, Cutoff_Horizontal = false, Cutoff_Vertical = false,
       Logarithmic = false, Smoothing = false, High_Fidelity = false, Distance_Filter = false,
       Polygon_Filter = false, Superface_Filter = false, Subface_Filter = false, Tilt = false, Warp = false,
       Faulted = false, G_Equals_Color = false;

  TKrig_Frame* Krig_Frame;
  TDecluster_Frame* Decluster_Frame;
  TSolid_Smoothing_Frame* Solid_Smoothing_Frame;

  // Directional.
  QSpinBox* Dweight_Direction;
  QRadioButton *Weak, *Moderate, *Strong;
  // IDW - Advanced.
  TOptionRealEdit *Idw_Horizontal_Exponent, *Idw_Vertical_Exponent;
  QRadioButton *Fast, *Closest_Within_Sector, *All_Points;
  QStackedWidget* Search_Pages;
  QSpinBox *Idw_Max_Points, *Idw_Max_Points_Bh;
  QRadioButton *Radius_Percent, *Radius_Units;
  QSpinBox* Idw_Search_Radius_Percent;
  TOptionRealEdit* Idw_Search_Radius_Distance;
  QComboBox *Sector_Width, *Sector_Height;
  // IDW - Table-Based.
  QLineEdit* Idwtb_Sector_Table;
  QPushButton* Idwtb_EditBtn;
  QSpinBox* Idwtb_Minimum_Points;
  TOptionRealEdit *Idwtb_Distance_Multiplier, *Idwtb_Weighting_Exponent;
  // Lateral Blending and Highest Probability.
  QCheckBox* Interpolate_Outliers;
  QCheckBox *Probability_Horizontal, *Probability_Vertical;
  TOptionRealEdit *Probability_Horizontal_Cutoff, *Probability_Vertical_Cutoff;

  // Dimensions.
  QRadioButton *Variable_Dimensions, *Output_Dimensions;
  QPushButton* Dimensions_Button;
  QGroupBox* Nodes_Group;
  QLabel *Horizontal_Label, *Vertical_Label;
  QSpinBox *Horizontal_Density, *Vertical_Density;
  QCheckBox* Confirm_Dimensions;
  // Add Points.
  QComboBox *Add_X, *Add_Y, *Add_Z, *Add_G;
  // Cut-offs.
  QRadioButton *Horz_Percent, *Horz_Units, *Vert_Percent, *Vert_Units;
  QSpinBox *Horz_Percent_Dist, *Vert_Percent_Dist;
  TOptionRealEdit *Horz_Map_Units_Dist, *Vert_Map_Units_Dist;
  // Distance.
  QRadioButton *Distance_Percent, *Distance_Units;
  QLabel *Cutoff_Percent_Label, *Cutoff_Units_Label;
  TOptionRealEdit *Max_Distance_Cutoff_Percent, *Max_Distance_Cutoff_Units;
  // Polygon.
  QRadioButton *Exterior, *Interior, *Within_Database, *Within_File;
  QGroupBox *Polygon_Table_Group, *Polygon_File_Group;
  QPushButton* Polygon_Table;
  TFileOpenEdit* Polygon_File;
  // Superface and subface.
  QRadioButton *Upper_Automatic, *Upper_Manual, *Lower_Automatic, *Lower_Manual;
  QGroupBox *Upper_Grid_Group, *Lower_Grid_Group;
  TFileOpenEdit *Upper_Grid, *Lower_Grid;
  QSpinBox *Superface_Buffer_Size, *Subface_Buffer_Size;
  // Tilting, warping, faults.
  QSpinBox *Tilt_Direction, *Tilt_Inclination;
  TFileOpenEdit* Warping_Grid;
  TFileOpenEdit* Fault_File;
  QCheckBox* Fault_Assign;
  TOptionRealEdit* Fault_G_Value;
  // Undefined nodes.
  QRadioButton *Undefined_Null, *Undefined_Value;
  TOptionRealEdit* Undefined_G_Value;

  QPushButton *OkButton, *CancelButton, *HelpButton;
  // The help panes, by the group they fill, once shown.
  std::vector<std::pair<QGroupBox*, std::string>> Help_Groups;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build_algorithm_pages();
  void build_option_pages();
  void load_settings();
  void store_settings();
  void choose_algorithm(int code);
  void PC1_Mouse_Down(int x, int y);
  void PC2_Mouse_Down(int x, int y);
  void idwtb_EditBtnClick();
  void polygon_tableClick();
  QGroupBox* help_group(QWidget* page, const QString& caption, const char* help_page);
  void watch(QWidget* control);
  bool m_shown = false;
};

// The option trees' "Solid Modeling Options" node: the dialog in the
// flavour of the node's key, and its script lines.
void Install_Solid_Modeling_Options_Dialog();

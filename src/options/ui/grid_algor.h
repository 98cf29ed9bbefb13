#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDecluster_Frame;
class TKrig_Frame;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;

// "Gridding Options": the gridding method and its parameters, how the
// grid is dimensioned, declustering, the post-processing steps and faults,
// as every gridding command reads them (Read_Gridding_Options). Made, it
// shows the stored settings; OK stores every one of them, Cancel nothing.
// The method is the tab whose image is chosen, not the page being looked
// at; the additional options are switched on and off on their tabs' images.
class TGridAlgor : public QDialog {
  Q_OBJECT
 public:
  explicit TGridAlgor(QWidget* owner);

  // Appends the DEFINE lines of the stored settings: all of them with
  // include_all, else the ones the stored method and switches use.
  void save_ocl_commands(std::vector<std::string>& list, bool include_all);
  // Enabling rules; run after every click on the dialog's options.
  void FormResize();

  void accept() override;

  // The method pages by their method code, and the three directional
  // weighting pages by 1, 2, 3.
  TPageControl *PC1, *PC1A, *PC2;
  std::map<int, TTabSheet*> Method_Sheets;
  std::map<int, TTabSheet*> Dweight_Sheets;
  TTabSheet *Dimensions_Sheet, *Decluster_Sheet, *Logarithmic_Sheet, *High_Fidelity_Sheet, *Polyenhance_Sheet,
      *Smooth_Sheet, *Densify_Sheet, *Max_Dist_Sheet, *Zcolor_Sheet, *Faulted_Sheet;
  bool Decluster = false, Logarithmic = false, High_Fidelity = false, Polyenhance = false, Smooth = false,
       Densify = false, Max_Dist = false, Zcolor = false, Faulted = false;

  TKrig_Frame* Krig_Frame;
  TDecluster_Frame* Decluster_Frame;

  // Dimensions.
  QRadioButton *Variable_Dimensions, *Output_Dimensions;
  QPushButton* Dimensions_Button;
  QGroupBox* Dimensioning_Group;
  QRadioButton *Average_Minimum_Distance, *Manual_Dimensions, *Current_Dimensions;
  QLabel *Scalar_Label, *Node_Density_Label;
  TOptionRealEdit* Scalar;
  QSpinBox* Node_Density;
  QCheckBox* Confirm_Dimensions;
  // Faults.
  QGroupBox* Fault_Table_Group;
  QLineEdit* Fault_Table;
  QPushButton* Fault_EditBtn;
  TOptionRealEdit* Fault_Multiplier;
  // Directional weighting.
  QRadioButton *Bi_Automatic, *Bi_Manual;
  QCheckBox* Bi_Report;
  QWidget* Bi_Direction_Panel;
  QLabel* Bi_Direction_Label;
  QSpinBox* Bi_Direction;
  QGroupBox *Bi_Strength_Group, *Bi_Bias_Group;
  QRadioButton *Bi_Other, *Bi_Weak, *Bi_Moderate, *Bi_Strong;
  TOptionRealEdit* Bi_Bias;
  QSpinBox* Uni_Direction;
  QRadioButton *Uni_Other, *Uni_Weak, *Uni_Moderate, *Uni_Strong;
  QGroupBox* Uni_Bias_Group;
  QLabel *Uni_Bias_Label, *Uni_Tolerance_Label;
  TOptionRealEdit* Uni_Bias;
  QSpinBox* Uni_Tolerance;
  QLineEdit* DirWt_Table;
  QPushButton* DirWt_TableBtn;
  TOptionRealEdit* Dwtb_Default_Exponent;
  // Inverse distance.
  TOptionRealEdit* Inverse_Exponent;
  QSpinBox* Inverse_Points;
  QGroupBox* Sector_Group;
  QComboBox* Sector_Angle;
  QRadioButton *Map_Units, *Percent;
  QSpinBox* Percent_Radius;
  TOptionRealEdit* Units_Radius;
  QSpinBox* Points_Per_Sector;
  // Trends: "Automatic" and the six orders.
  std::vector<QRadioButton*> Trend_Orders, Residual_Orders, Polyenhance_Orders;
  // Triangulation.
  QRadioButton *Add_Edge_Points, *No_Edge_Points;
  QGroupBox* Default_Z_Group;
  QRadioButton *Default_Z_Null, *Default_Z_User;
  TOptionRealEdit* Default_Z;
  // Hybrid, in the order of the OCL lines: closest point, directional,
  // inverse, kriging, trend, triangulation.
  std::vector<QCheckBox*> Hybrid_Methods;
  std::vector<TOptionRealEdit*> Hybrid_Weights;
  // Dip.
  QRadioButton *Sd_Use_All, *Sd_Use_Closest;
  QLabel* Sd_Max_Points_Label;
  QSpinBox* Sd_Max_Points;
  QCheckBox* Sd_Use_Distance;
  TOptionRealEdit* Sd_Distance_Cutoff;
  // Additional options.
  QSpinBox *Smoothing_Filter_Size, *Smoothing_Passes, *Densification_Passes;
  QCheckBox *Smooth_Null_Nodes, *Save_Densification_Points;
  QGroupBox* Densification_File_Group;
  QLineEdit* Densification_File;
  TOptionRealEdit *Max_Distance_Cutoff, *Max_Distance_Replacement;
  QRadioButton *Max_Distance_Null, *Max_Distance_User;
  QWidget* Replacement_Panel;
  QLabel* Replacement_Label;

  QPushButton *OkButton, *CancelButton, *HelpButton;

  // The method code of the chosen PC1 tab, in the order the store asks for
  // it; 2 when no tab is chosen.
  int Chosen_Method() const;
  // 1, 2 or 3 from the chosen PC1A tab; 1 when none is.
  int Chosen_Dweight_Method() const;

 private:
  void build_method_pages();
  void build_additional_pages();
  void load_settings();
  void store_settings();
  void PC1_Mouse_Down(int x, int y);
  void PC1A_Mouse_Down(int x, int y);
  void PC2MouseDown(int x, int y);
  void Fault_EditBtnClick();
  void DirWt_TableBtnClick();
  void browse_densification_file();
  void watch(QWidget* control);
};

// The option trees' "Gridding Options" node: the dialog and its script
// lines.
void Install_Gridding_Options_Dialog();

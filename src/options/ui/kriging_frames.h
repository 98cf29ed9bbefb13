#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class TOptionRealEdit;

// The variogram names, in the order of KRIG VARIOGRAM_TYPE and of the
// VARIO INCLUDE_ switches.
extern const char* const Variogram_Model_Names[8];

// The variogram and kriging settings of the gridding (two-dimensional) and
// block-model (three-dimensional) option dialogs. Loaded by Initialize,
// stored by Save only when the host was closed with OK.
class TKrig_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TKrig_Frame(QWidget* parent);

  void Initialize(bool Two_Dimensional);
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);
  // Enabling rules: the sampling settings only with "Manual", the matrix
  // items only with "2D Variogram Matrix".
  void FrameResize();

  QLabel* Title;
  QGroupBox *Reporting_Group, *Variography_Group, *Kriging_Group;
  QCheckBox *Report_Cb, *Matrix_Cb, *Pre_Gridded_Cb, *Edit_Variograms_Cb;
  QWidget* Matrix_Panel;
  QLabel *Items_Label, *Per_Row_Label;
  QListWidget* Items;
  QSpinBox* Per_Row;
  QRadioButton *Automatic, *Manual;
  QWidget* Variography_Options;
  QLabel *Tolerance_Title, *Spoke_Label, *Increment_Label, *Distance_Label, *Variogram_Label;
  TOptionRealEdit *Spoke_Spacing, *Spoke_Tolerance, *Distance_Increment, *Distance_Tolerance, *Cutoff_Distance;
  QComboBox* Variogram;
  QWidget *Neighbors_Panel, *Anisotropy_Panel;
  QSpinBox* Neighbors;
  TOptionRealEdit* Vertical_Anisotropy;

 private:
  bool m_two_dimensional = true;
};

// How clustered points are thinned before interpolation: section
// DECLUSTER_XYZ in the two-dimensional form, DECLUSTER_XYZG (with a
// vertical resolution) in the three-dimensional one. The host holds the
// on/off switch.
class TDecluster_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TDecluster_Frame(QWidget* parent);

  void Initialize(bool User_Two_Dimensional);
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);
  bool Two_Dimensional = true;

  QGroupBox* Method_Group;
  QRadioButton *Average, *Closest_Point, *Distance_Weighted, *Highest, *Lowest;
  QSpinBox *Horizontal_Resolution, *Vertical_Resolution;
  QWidget* Vertical_Panel;
  QCheckBox* Show_Report;

 private:
  std::string section() const { return Two_Dimensional ? "DECLUSTER_XYZ" : "DECLUSTER_XYZG"; }
};

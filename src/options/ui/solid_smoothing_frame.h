#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class TFileOpenEdit;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;

// How block models are smoothed (section SOLID_SMOOTH): filter passes,
// nulls, warped smoothing along a surface, averaging or classification, a
// G range left alone and the filter's size. Hosted by the master option
// form and by the block-model options dialog, which call Initialize, then
// Save after OK, and Save_OCL for a script listing.
class TSolid_Smoothing_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TSolid_Smoothing_Frame(QWidget* parent);

  void Initialize();
  void Save();
  // The frame's DEFINE lines; its switches decide, Include_All does not.
  void Save_OCL(std::vector<std::string>& list, bool Include_All);
  // The radius and height only by hand.
  void Update_Frame();

  QSpinBox* Iterations;
  QCheckBox* Replace_Nulls;
  QGroupBox* Warp_Group;
  TFileOpenEdit *Warp_Grid, *Surface_Grid;
  QGroupBox* Range_Group;  // "Do Not Smooth Selected G-Values"
  TOptionRealEdit *G_Min, *G_Max;
  QGroupBox* Method_Group;
  TPageControl* Method_Control;
  TTabSheet *Averaging_Sheet, *Classification_Sheet;
  QRadioButton *Highest_G, *Lowest_G;
  QRadioButton *Automatic, *Manual;
  QWidget* Dimensions_Panel;
  TOptionRealEdit *Radius, *Height;
  // 1 averaging, 2 classification, as the chosen tab says.
  int Filter_Method = 0;

 private:
  void Smoothing_Method_Control_MouseDown(int x, int y);
};

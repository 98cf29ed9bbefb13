#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class TColor_Legend_2D_Frame;
class TColor_Scheme_Frame;
class TLineSample;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;
class TovColorButton;

// The colour fill of grid maps: the scheme, solid bands between contour
// levels or classes with boundary lines, confirmation of the interval,
// omitted low and high values and the colour legend with its switch.
class TColorization_Options_2D_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TColorization_Options_2D_Frame(QWidget* parent);

  void Initialize();
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);

  bool Confirm_Interval = false, Omit_Lows = false, Omit_Highs = false, Plot_Legend = false;
  int Contour_Method = 0;  // 0 contours, 1 classification
  LType Boundary_Ltype{};
  TColor_Legend_2D_Frame* Color_Legend_2D_Frame;
  TColor_Scheme_Frame* Color_Scheme_Frame;

  TPageControl *PC1, *PC2;
  TTabSheet *Scheme_Sheet, *Method_Sheet, *Confirm_Sheet, *Omit_Lows_Sheet, *Omit_Highs_Sheet, *Legend_Sheet;
  TTabSheet *Contours_Sheet, *Classification_Sheet;
  QGroupBox* Boundaries_Group;
  TLineSample* Boundary_Sample;
  TOptionRealEdit *Low_Cutoff, *High_Cutoff;

 private:
  void PC1MouseDown(int x, int y);
  void PC2MouseDown(int x, int y);
};

// The contour lines of grid maps: how the levels are chosen (regular,
// logarithmic, a contour table or manual intervals), labels, skipped levels
// and segments, smoothing and the line types.
class TContour_Line_Options_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TContour_Line_Options_Frame(QWidget* parent);

  void Initialize();
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);
  void update_form();
  void Contour_TableClick();

  int Intervals = 0;  // 1 regular, 2 logarithmic, 3 custom, 4 manual
  bool Label_Contours = false, Skip_Zero_Contour = false, Skip_Low_Values = false, Skip_High_Values = false,
       Omit_Fault_Segments = false;
  LType Unlabeled_Contour_Ltype{}, Labeled_Contour_Ltype{};

  TPageControl *PC1, *PC2;
  TTabSheet *Regular_Sheet, *Logarithmic_Sheet, *Custom_Sheet, *Manual_Sheet;
  TTabSheet *Labels_Sheet, *Skip_Zero_Sheet, *Skip_Low_Sheet, *Skip_High_Sheet, *Faults_Sheet, *Styles_Sheet;
  QCheckBox *Confirm, *Subdivisions;
  QPushButton* Contour_Table;
  TOptionRealEdit *Minor_Interval, *Major_Interval;
  TovColorButton *Font_Color, *Opaque_Color;
  TOptionRealEdit *Font_Size, *Label_Spacing;
  QGroupBox *Opaque_Group, *Decimals_Group;
  QSpinBox *Label_Decimals, *Smoothing;
  TOptionRealEdit *Low_Cutoff, *High_Cutoff, *Fault_Distance;
  TLineSample *Labeled_Sample, *Unlabeled_Sample;

 private:
  void PC1MouseDown(int x, int y);
  void PC2MouseDown(int x, int y);
};

// The two layers of a grid-based contour map, each switched on its tab:
// contour lines and coloured intervals.
class TContour_Options_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TContour_Options_Frame(QWidget* parent);

  void Initialize();
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);

  bool Plot_Contour_Lines = false, Plot_Color_Bands = false;
  TContour_Line_Options_Frame* Contour_Line_Options_Frame;
  TColorization_Options_2D_Frame* Colorization_Options_2D_Frame;
  TPageControl* PC1;
  TTabSheet *Lines_Sheet, *Bands_Sheet;

 private:
  void PC1MouseDown(int x, int y);
};

#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "options/ui/option_bindings.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TColorPanel;
class TLineSample;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;

// "Rose Diagram Options": full or half circle, what the petals stand for,
// length and azimuth filters, rotation, bidirectional data, circles, rays,
// petals and their fill, the mean ray and its error arc, title, legend and
// diameter (sections ROSE, LENGTH_FILTER and AZIMUTH_FILTER). In the line
// mode (roses of lineations from their end points) petals may stand for
// lengths and the lengths can be filtered; in the direction mode (bare
// azimuths) those pages are hidden and their settings left alone.
class TRoseOps : public TOptionDialog {
  Q_OBJECT
 public:
  explicit TRoseOps(QWidget* owner);

  void save_ocl_commands(std::vector<std::string>& list, bool include_all);

  // The check tabs in page order.
  enum TCheck {
    Minimum_Length_Filter, Maximum_Length_Filter, Azimuth_Filter_1, Azimuth_Filter_2, Rotate, Bidirectional,
    Circles, Rays, Petals, Mean_Ray, Mean_Error, Title, Legend
  };
  std::array<bool, 13> Checks{};
  std::array<TTabSheet*, 13> Check_Sheets{};
  TPageControl *PC1, *PC2;
  TTabSheet *Style_Sheet, *Direction_Sheet, *Line_Sheet, *Diameter_Sheet;
  // Monochromatic, cold-to-hot, statistical intervals.
  std::array<TTabSheet*, 3> Fill_Sheets{};
  int Petal_Fill_Style = 1;
  bool Line_Mode;

  QRadioButton *Full, *Half, *Frequency, *Length, *Line_Occurrences, *Line_Percent, *Cumulative_Length,
      *Percent_Length, *Direction_Occurrences, *Direction_Percent, *Radial_Labels, *Horizontal_Labels, *Multiple,
      *Maximum_Petal;
  std::array<QRadioButton*, 5> Confidence{};
  std::array<QRadioButton*, 3> Left_Justification{}, Right_Justification{};
  QGroupBox *Manual_Spacing, *Fixed_Maximum, *Axis_Labels, *Ray_Labels, *Fill_Interiors, *Banded, *Arrowhead,
      *Legend_Border, *Legend_Title, *Hor_Dividers, *Vert_Divider;
  QLineEdit *Title_Caption, *Legend_Caption;
  QSpinBox* Fill_Intervals;
  LType Legend_Border_Ltype{}, Legend_Hor_Divider_Ltype{}, Legend_Vert_Divider_Ltype{};

 private:
  void PC1_Mouse_Down(int x, int y);
  void PC2_Mouse_Down(int x, int y);
};

// Sets the data mode of the rose dialogs from an option node's key:
// "ROSE_FROM_XY" (case ignored) gives the line mode.
void Set_Rose_Mode(const std::string& node_key);

// The option trees' "Rose Diagram Options" node.
void Install_Rose_Diagram_Options_Dialog();

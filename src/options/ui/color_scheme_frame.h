#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TPageControl;
class TTabSheet;
class TovColorButton;

// How values become fill colours: a two- or three-colour ramp repeated a
// number of times (scheme 0, 1), two logical colours (2), a colour table
// of the project (3) or the value itself (11), and for 2D maps shaded
// relief. Edits the scheme of the colour-fill section (COLORFILL, or
// COLORFILL_3D in the three-dimensional form) or values its caller put in.
class TColor_Scheme_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TColor_Scheme_Frame(QWidget* parent);

  // With ini_based the scheme is read from the store; otherwise the caller
  // has set the fields below first.
  void Initialize(bool User_S3D, bool ini_based);
  // The scheme's settings into the primary section; the custom table's name
  // is stored when it is picked.
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);
  // Which extra tabs show for the scheme, and the previews.
  void update_form();
  void PC1MouseDown(int x, int y);
  // "&Edit" of the custom scheme: the table picker; the choice is stored
  // at once.
  void edit_buttonClick();

  bool S3D = false;
  std::string Primary = "COLORFILL";
  std::string ctable = "COLORFILL_TABLE";
  std::int32_t Scheme = 0;
  bool Shaded_Relief = false;
  // Whether the host offers shaded relief; set before Initialize.
  bool Show_Shaded = false;
  std::string table_name;
  TColorfill_Array colors;
  // Values of a frame that is not read from the store.
  TColor Min_Color = 0, Max_Color = 0, Mmm_Min_Color = 0, Mmm_Mid_Color = 0, Mmm_Max_Color = 0, False_Color = 0,
         True_Color = 0;
  std::int32_t Cycles = 1, Illumination_Angle = 0, Illumination_Intensity = 0;

  TPageControl* PC1;
  TTabSheet *Two_Colors_Sheet, *Three_Colors_Sheet, *Logical_Sheet, *Custom_Sheet, *Direct_Sheet, *Cycles_Sheet,
      *Shaded_Sheet;
  TovColorButton *Min_Button, *Max_Button, *Mmm_Min_Button, *Mmm_Mid_Button, *Mmm_Max_Button, *False_Button,
      *True_Button;
  QLabel *Min_Max_PaintBox, *C3PaintBox, *C4PaintBox, *C5PaintBox, *Table_Label;
  QComboBox *Min_Max_PullDown, *C3PullDown;
  QPushButton* Edit_Button;
  QSpinBox *Cycles_Edit, *Angle_Edit, *Intensity_Edit;

  // The scheme of a tab; -1 for the extra tabs.
  std::int32_t Scheme_Of(const TTabSheet* sheet) const;
  // The colours of the controls, copied into the fields.
  void Read_Controls();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paint_ramp(QLabel* box, std::int32_t scheme);
  void paint_logical();
  void paint_custom();
  void load_colors();
  // While Initialize sets the colour buttons: their changes are no edits.
  bool m_loading = false;
};

// "Color Scheme": the frame with OK and Cancel, for callers that keep the
// scheme in their own variables.
class TCopsForm : public QDialog {
  Q_OBJECT
 public:
  TCopsForm(QWidget* owner, bool load_from_ini, bool show_shaded = false);
  TColor_Scheme_Frame* Frame;
  QPushButton *OkButton, *CancelButton;
};

// Shows the dialog over the caller's values; on OK all thirteen are copied
// back and the result is true, on Cancel they are left as they were.
bool Edit_Color_Scheme(std::int32_t& scheme, TColor& min_color, TColor& max_color, TColor& mmm_min_color,
                       TColor& mmm_mid_color, TColor& mmm_max_color, TColor& true_color, TColor& false_color,
                       std::int32_t& cycles, std::string& table_name, bool& shaded_relief,
                       std::int32_t& illumination_angle, std::int32_t& intensity, bool withhold_shading);

// The stored scheme of the 2D or 3D colour fill, without a window.
void Read_Colorfill_Options(bool three_dimensional, std::int32_t& scheme, TColor& min_color, TColor& max_color,
                            TColor& mmm_min_color, TColor& mmm_mid_color, TColor& mmm_max_color, TColor& true_color,
                            TColor& false_color, std::int32_t& cycles, std::string& table_name);

// The two- and three-colour suggestions of the ramps.
struct TColorSuggestion {
  const char* name;
  TColor min, mid, max;
};
const std::vector<TColorSuggestion>& Two_Color_Suggestions();
const std::vector<TColorSuggestion>& Three_Color_Suggestions();

#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class TColor_Legend_2D_Frame;
class TColor_Scheme_Frame;
class TColorization_Options_2D_Frame;
class TContour_Line_Options_Frame;
class TContour_Options_Frame;
class TSolid_Smoothing_Frame;
class TBackground_Image_Frame;
class TLegend_2D_Frame;
class TMultiple_Legend_2D_Frame;
class TPoints_3D_Frame;
class TRectangle_Frame;

// One modal dialog for a named option set ("CONTOUR_OPTIONS",
// "2D_COLOR_LEGEND", ...): it hosts the frame made for the set, which loads,
// stores and lists the settings. OK stores them; Cancel and the window's
// close button leave the store as it was.
class TMaster_Form : public QDialog {
  Q_OBJECT
 public:
  explicit TMaster_Form(QWidget* owner);

  // Creates the set's frame (the name compared exactly); a name that is no
  // set leaves the dialog empty.
  void Initialize(const std::string& User_ParamStr);
  void Save_OCL(std::vector<std::string>& list, bool Include_All);
  void accept() override;

  std::string ParamStr;
  int Help_Topic = 0;
  TColor_Legend_2D_Frame* Color_Legend_2D_Frame = nullptr;
  TColor_Scheme_Frame* Color_Scheme_Frame = nullptr;
  TColorization_Options_2D_Frame* Colorization_Options_2D_Frame = nullptr;
  TContour_Line_Options_Frame* Contour_Line_Options_Frame = nullptr;
  TContour_Options_Frame* Contour_Options_Frame = nullptr;
  TSolid_Smoothing_Frame* Solid_Smoothing_Frame = nullptr;
  TBackground_Image_Frame* Background_Image_Frame = nullptr;
  TLegend_2D_Frame* Legend_2D_Frame = nullptr;
  TMultiple_Legend_2D_Frame* Multiple_Legend_2D_Frame = nullptr;
  TPoints_3D_Frame* Points_3D_Frame = nullptr;
  TRectangle_Frame* Rectangle_Frame = nullptr;
  QWidget* Basal_Button_Panel;
  QPushButton *Ok_Button, *Cancel_Button, *Help_Button;

 private:
  void Fit_Master_Frame(QWidget* frame, const char* caption);
  QWidget* m_frame = nullptr;
};

// The dialog for the set; true when closed with OK.
bool Show_Master_Options(const std::string& set_name);
// The set's stored settings as script lines, without showing the dialog.
bool Master_Options_OCL_Commands(const std::string& set_name, std::vector<std::string>& list, bool Include_All);

// The option trees' MASTER_FORM (<set>) nodes.
void Install_Master_Form();

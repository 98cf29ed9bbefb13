#include "options/ui/master_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

#include "commands/command_services.h"
#include "commands/special_menu_node.h"
#include "core/ui/form_style.h"
#include "graphics_tables/ui/dialog_services.h"
#include "options/ui/color_legend_frame.h"
#include "options/ui/color_scheme_frame.h"
#include "options/ui/contour_frames.h"
#include "options/ui/image_frames.h"
#include "options/ui/legend_2d_frames.h"
#include "options/ui/points_3d_frame.h"
#include "options/ui/solid_smoothing_frame.h"

namespace {

class TMasterNodeForm : public ISpecialOptionsForm {
 public:
  explicit TMasterNodeForm(std::string set) : m_set(std::move(set)) {}
  void Show_Modal() override { Show_Master_Options(m_set); }
  void save_ocl_commands(std::vector<std::string>& list, bool include_all) override {
    Master_Options_OCL_Commands(m_set, list, include_all);
  }

 private:
  std::string m_set;
};

}  // namespace

TMaster_Form::TMaster_Form(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Master_Form"));
  setWindowTitle(QStringLiteral("Master_Form"));
  auto* layout = new QVBoxLayout(this);
  Basal_Button_Panel = new QWidget(this);
  auto* buttons = new QHBoxLayout(Basal_Button_Panel);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch(1);
  Ok_Button = new QPushButton(QStringLiteral("&Ok"), Basal_Button_Panel);
  Cancel_Button = new QPushButton(QStringLiteral("&Cancel"), Basal_Button_Panel);
  Help_Button = new QPushButton(QStringLiteral("&Help"), Basal_Button_Panel);
  Ok_Button->setDefault(true);
  for (QPushButton* button : {Ok_Button, Cancel_Button, Help_Button}) buttons->addWidget(button);
  layout->addStretch(1);
  layout->addWidget(Basal_Button_Panel);
  connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  connect(Help_Button, &QPushButton::clicked, this, [this] {
    if (!m_frame) return;
    // A frame without a help context of its own has its section by its name.
    std::string section = ParamStr;
    std::transform(section.begin(), section.end(), section.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Show_Form_Help(Help_Topic, Help_Topic ? std::string() : "option_dialogs.htm#" + section);
  });
  resize(461, 371);
}

void TMaster_Form::Fit_Master_Frame(QWidget* frame, const char* caption) {
  m_frame = frame;
  setWindowTitle(QString::fromLatin1(caption));
  auto* box = static_cast<QVBoxLayout*>(layout());
  box->insertWidget(0, frame, 1);
  resize(sizeHint().expandedTo(QSize(461, 371)));
}

void TMaster_Form::Initialize(const std::string& User_ParamStr) {
  Apply_Form_Style(this);
  ParamStr = User_ParamStr;
  // One legend of borehole data, by its set name.
  struct TLegendSet {
    const char* name;
    TLegend_Type type;
    const char* caption;
  };
  static constexpr TLegendSet legend_sets[] = {{"2D_AQUIFER_LEGEND", Aquifer_Legend, "Aquifer Legend"},
                                               {"2D_CONSTRUCTION_LEGEND", Construction_Legend, "Well Construction Legend"},
                                               {"2D_LITHOLOGY_LEGEND", Lithology_Legend, "Lithology Legend"},
                                               {"2D_STRATIGRAPHY_LEGEND", Stratigraphy_Legend, "Stratigraphy Legend"}};
  for (const TLegendSet& set : legend_sets)
    if (ParamStr == set.name) {
      Legend_2D_Frame = new TLegend_2D_Frame(this);
      Legend_2D_Frame->Initialize(set.type);
      Fit_Master_Frame(Legend_2D_Frame, set.caption);
      return;
    }
  if (ParamStr == "2D_LEGENDS") {
    Multiple_Legend_2D_Frame = new TMultiple_Legend_2D_Frame(this);
    Multiple_Legend_2D_Frame->Initialize();
    Fit_Master_Frame(Multiple_Legend_2D_Frame, "Legends");
  } else if (ParamStr == "2D_COLOR_LEGEND") {
    Color_Legend_2D_Frame = new TColor_Legend_2D_Frame(this);
    Color_Legend_2D_Frame->Initialize();
    Fit_Master_Frame(Color_Legend_2D_Frame, "Color Legend");
  } else if (ParamStr == "3D_POINTS") {
    Points_3D_Frame = new TPoints_3D_Frame(this);
    Points_3D_Frame->Initialize();
    Fit_Master_Frame(Points_3D_Frame, "3D-Points");
  } else if (ParamStr == "BACKGROUND_IMAGE" || ParamStr == "BACKGROUND_IMAGE_SANS_INPUT_FILE") {
    Background_Image_Frame = new TBackground_Image_Frame(this);
    Background_Image_Frame->Initialize(ParamStr == "BACKGROUND_IMAGE");
    Fit_Master_Frame(Background_Image_Frame, "Background Image");
    Help_Topic = 1035;
  } else if (ParamStr == "COLOR_SCHEME_3D") {
    Color_Scheme_Frame = new TColor_Scheme_Frame(this);
    Color_Scheme_Frame->Initialize(true, true);
    Fit_Master_Frame(Color_Scheme_Frame, "Color Scheme");
  } else if (ParamStr == "COLORIZATION_OPTIONS_2D") {
    Colorization_Options_2D_Frame = new TColorization_Options_2D_Frame(this);
    Colorization_Options_2D_Frame->Initialize();
    Fit_Master_Frame(Colorization_Options_2D_Frame, "Colorization Options");
    Help_Topic = 1029;
  } else if (ParamStr == "CONTOUR_LINE_OPTIONS") {
    Contour_Line_Options_Frame = new TContour_Line_Options_Frame(this);
    Contour_Line_Options_Frame->Initialize();
    Fit_Master_Frame(Contour_Line_Options_Frame, "Contour Options");
    Help_Topic = 1024;
  } else if (ParamStr == "CONTOUR_OPTIONS") {
    Contour_Options_Frame = new TContour_Options_Frame(this);
    Contour_Options_Frame->Initialize();
    Fit_Master_Frame(Contour_Options_Frame, "Contour Options");
  } else if (ParamStr == "RECTANGLE_DIMENSIONS") {
    Rectangle_Frame = new TRectangle_Frame(this);
    Rectangle_Frame->Initialize();
    Fit_Master_Frame(Rectangle_Frame, "Dimensions");
  } else if (ParamStr == "SOLID_SMOOTHING") {
    Solid_Smoothing_Frame = new TSolid_Smoothing_Frame(this);
    Solid_Smoothing_Frame->Initialize();
    Fit_Master_Frame(Solid_Smoothing_Frame, "Block Model Smoothing");
  }
}

void TMaster_Form::accept() {
  if (Color_Legend_2D_Frame) Color_Legend_2D_Frame->Save();
  if (Color_Scheme_Frame) Color_Scheme_Frame->Save();
  if (Colorization_Options_2D_Frame) Colorization_Options_2D_Frame->Save();
  if (Contour_Line_Options_Frame) Contour_Line_Options_Frame->Save();
  if (Contour_Options_Frame) Contour_Options_Frame->Save();
  if (Solid_Smoothing_Frame) Solid_Smoothing_Frame->Save();
  if (Background_Image_Frame) Background_Image_Frame->Save();
  if (Legend_2D_Frame) Legend_2D_Frame->Save();
  if (Multiple_Legend_2D_Frame) Multiple_Legend_2D_Frame->Save();
  if (Rectangle_Frame) Rectangle_Frame->Save();
  if (Points_3D_Frame) Points_3D_Frame->Save();
  QDialog::accept();
}

void TMaster_Form::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  if (Color_Legend_2D_Frame) Color_Legend_2D_Frame->Save_OCL(list, Include_All);
  if (Color_Scheme_Frame) Color_Scheme_Frame->Save_OCL(list, Include_All);
  if (Colorization_Options_2D_Frame) Colorization_Options_2D_Frame->Save_OCL(list, Include_All);
  if (Contour_Line_Options_Frame) Contour_Line_Options_Frame->Save_OCL(list, Include_All);
  if (Contour_Options_Frame) Contour_Options_Frame->Save_OCL(list, Include_All);
  if (Solid_Smoothing_Frame) Solid_Smoothing_Frame->Save_OCL(list, Include_All);
  if (Background_Image_Frame) Background_Image_Frame->Save_OCL(list, Include_All);
  if (Legend_2D_Frame) Legend_2D_Frame->Save_OCL(list, Include_All);
  if (Multiple_Legend_2D_Frame) Multiple_Legend_2D_Frame->Save_OCL(list, Include_All);
  if (Rectangle_Frame) Rectangle_Frame->Save_OCL(list, Include_All);
  if (Points_3D_Frame) Points_3D_Frame->Save_OCL(list, Include_All);
}

bool Show_Master_Options(const std::string& set_name) {
  TMaster_Form form(QApplication::activeWindow());
  form.Initialize(set_name);
  return form.exec() == QDialog::Accepted;
}

bool Master_Options_OCL_Commands(const std::string& set_name, std::vector<std::string>& list, bool Include_All) {
  TMaster_Form form(nullptr);
  form.Initialize(set_name);
  form.Save_OCL(list, Include_All);
  return true;
}

void Install_Master_Form() {
  Register_Special_Options_Form("MASTER_FORM", [](const TSpecialFormRequest& request) {
    return std::unique_ptr<ISpecialOptionsForm>(new TMasterNodeForm(request.Key));
  });
}

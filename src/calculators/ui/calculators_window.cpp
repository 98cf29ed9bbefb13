/*
 * Builds a window of launch buttons that hosts one calculator at a time, with a help pane beside
 * it. A constant table drives it: the constructor makes one action and one button per row, and a
 * triggered action is matched to its row by position. The row then either runs a program command
 * or supplies a factory for the calculator frame, which replaces the hosted one and brings up its
 * help topic. Table and action list must therefore keep the same order. The registration at the
 * end ties five commands to the pages.
 */
#include "calculators/ui/calculators_window.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "calculators/ui/geometry_frames.h"
#include "calculators/ui/finance_frames.h"
#include "calculators/ui/geotrig_frames.h"
#include "calculators/ui/unit_converter_frames.h"
#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "core/program_environment.h"
#include "core/ui/assist_frame.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"

TBaseFrame::TBaseFrame(QWidget* parent) : QWidget(parent) {}

void TBaseFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The frame itself keeps the focus when no enabled child accepts it by the Tab key.
  setFocus();
  // The first control that takes the focus gets it.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->focusPolicy() & Qt::TabFocus && child->isEnabled()) {
      child->setFocus();
      break;
    }
}

namespace {

// Wraps a constructor in a plain function, since a constructor has no address to store in the
// table. The parent passed in owns the new frame.
template <class TFrame>
TBaseFrame* make(QWidget* parent) {
  return new TFrame(parent);
}

// One launch button: its page, caption and action, and either the
// calculator it hosts or the command it runs.
struct TLaunch {
  // An index into the tabs, the grids and the button counters, so it must be one of the four page
  // constants.
  int page;
  const char* caption;
  // Becomes the object name of the action, by which Action finds it; a duplicate would hide the
  // later one.
  const char* action;
  const char* title;
  // Called when command is undefined_command, so such a row needs a title, a frame and an anchor;
  // a row with a command leaves the three null.
  TBaseFrame* (*frame)(QWidget*);
  const char* anchor;
  TOvCommandType command;
};

// The values double as tab positions and as indexes into page_captions, so the order of both must
// match.
enum { Area_Page, Finance_Page, Trig_Page, Conversions_Page };

// Rows of one page appear as buttons in the order given here. The size must follow the number of
// rows: too many fail to compile, while too few leave trailing entries with null captions that
// would still get a button.
const std::array<TLaunch, 39> launches{{
    {Area_Page, "Box / Cube", "area_box", "Parallelepiped (Box/Cube) Calculator", &make<TBoxCubeCalcFrame>,
     "parallelopiped_calculator", undefined_command},
    {Area_Page, "Circle", "area_circle", "Circle Calculator", &make<TCircleCalcFrame>, "circle_calculator",
     undefined_command},
    {Area_Page, "Cone", "area_cone", "Cone Calculator", &make<TConeCalcFrame>, "cone_calculator", undefined_command},
    {Area_Page, "Cylinder", "area_cylinder", "Cylinder Calculator", &make<TCylinderCalcFrame>, "cylinder_calculator",
     undefined_command},
    {Area_Page, "Ellipse", "area_ellipse", "Ellipse Calculator", &make<TEllipseCalcFrame>, "ellipse_calculator",
     undefined_command},
    {Area_Page, "Polygon", "area_polygon", "Polygon (Regular) Calculator", &make<TPolygonCalcFrame>,
     "polygon_calculator", undefined_command},
    {Area_Page, "Pyramid", "area_pyramid", "Pyramid Calculator", &make<TPyramidCalcFrame>, "pyramid_calculator",
     undefined_command},
    {Area_Page, "Rectangle", "area_rectangle", "Rectangle Calculator", &make<TRectangleCalcFrame>,
     "rectangle_calculator", undefined_command},
    {Area_Page, "Sphere", "area_sphere", "Sphere Calculator", &make<TSphereCalcFrame>, "sphere_calculator",
     undefined_command},
    {Area_Page, "Toroid", "area_toroid", "Toroid (Ring) Calculator", &make<TToroidCalcFrame>, "toroid_calculator",
     undefined_command},
    {Finance_Page, "Breakeven", "finance_break", nullptr, nullptr, nullptr, breakeven_command},
    {Finance_Page, "Lease", "finance_lease", "Lease Analysis", &make<TLeaseFrame>, "lease_analysis", undefined_command},
    {Finance_Page, "Loan", "finance_loan", nullptr, nullptr, nullptr, loan_command},
    {Trig_Page, "2-Points", "trig_2_points", "Two Point Calculator", &make<TTwoPtsFrame>, "two_points", undefined_command},
    {Trig_Page, "3-Points", "trig_3_points", "Three Point Calculator", &make<TThreePtsFrame>, "three_points", undefined_command},
    {Trig_Page, "Apparent", "trig_apparent", "Apparent Dip Calculator", &make<TAppDipFrame>, "apparent_dip_calculator",
     undefined_command},
    {Trig_Page, "Height", "trig_height", "Height Calculator", &make<THeightEstimatorFrame>, "height_estimator", undefined_command},
    {Trig_Page, "Map Thickness", "trig_mapthick_x", "Thickness-From-XYZ Calculator", &make<TMapThk2Frame>, "map_thickness_xyz",
     undefined_command},
    {Trig_Page, "Map (D) Thickness", "trig_mapthick_d", "Thickness-From-Distance Calculator", &make<TMapThk1Frame>,
     "map_thickness_distance", undefined_command},
    {Trig_Page, "Polar -> XYZ", "trig_polar2xyz", "Polar-to-XYZ Converter", &make<TPolar2XyzFrame>, "polar_to_xyz",
     undefined_command},
    {Trig_Page, "True Dip", "trig_true_dip", "True Dip Calculator", &make<TTrueDipFrame>, "true_dip_calculator", undefined_command},
    {Trig_Page, "True Thickness", "trig_true_thick", "True Thickness Calculator", &make<TDThickFrame>,
     "true_thickness_calculator", undefined_command},
    {Trig_Page, "Vertical Exag.", "trig_vertexag", "Vertical Exaggeration Calculator", &make<TVertExagFrame>,
     "vertical_exag_calculator", undefined_command},
    {Conversions_Page, "Angle", "convert_angle", "Angle Converter", &make<TAngleCalcFrame>, "angle_converter",
     undefined_command},
    {Conversions_Page, "Angular Velocity", "convert_angvel", "Angular Velocity Converter",
     &make<TAngularVelocityFrame>, "angular_velocity_converter", undefined_command},
    {Conversions_Page, "Area", "convert_area", "Area Converter", &make<TAreaCalcFrame>, "area_converter",
     undefined_command},
    {Conversions_Page, "Bearing", "convert_bearing", "Bearing Converter", &make<TBearingCalcFrame>,
     "bearing_converter", undefined_command},
    {Conversions_Page, "Density", "convert_density", "Density Converter", &make<TDensityCalcFrame>,
     "density_converter", undefined_command},
    {Conversions_Page, "Energy", "convert_energy", "Energy Converter", &make<TEnergyCalcFrame>, "energy_converter",
     undefined_command},
    {Conversions_Page, "Flow", "convert_flow", "Flow Converter", &make<TFlowCalcFrame>, "flow_converter",
     undefined_command},
    {Conversions_Page, "Force", "convert_force", "Force Converter", &make<TForceCalcFrame>, "force_converter",
     undefined_command},
    {Conversions_Page, "Length", "convert_length", "Length Converter", &make<TLengthCalcFrame>, "length_converter",
     undefined_command},
    {Conversions_Page, "Mass", "convert_mass", "Mass Converter", &make<TMassCalcFrame>, "mass_converter",
     undefined_command},
    {Conversions_Page, "Power", "convert_power", "Power Converter", &make<TPowerCalcFrame>, "power_converter",
     undefined_command},
    {Conversions_Page, "Pressure", "convert_pressure", "Pressure Converter", &make<TPressureCalcFrame>,
     "pressure_converter", undefined_command},
    {Conversions_Page, "Temp.", "convert_temperature", "Temperature Converter", &make<TTemperatureCalcFrame>,
     "temperature_converter", undefined_command},
    {Conversions_Page, "Time", "convert_time", "Time Converter", &make<TTimeCalcFrame>, "time_converter",
     undefined_command},
    {Conversions_Page, "Velocity", "convert_velocity", "Velocity Converter", &make<TVelocityCalcFrame>,
     "velocity_converter", undefined_command},
    {Conversions_Page, "Volume", "convert_volume", "Volume Converter", &make<TVolumeCalcFrame>, "volume_converter",
     undefined_command},
}};

const char* const page_captions[4] = {"Area/Volume", "Finance", "GeoTrig", "Unit Conversions"};

}  // namespace

TGeoToolsForm::TGeoToolsForm(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("GeoToolsForm"));
  setWindowTitle(QStringLiteral("Widgets"));
  // Closing the window deletes it, so it has to be created with new, and a pointer to it is good
  // only until then.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter);
  auto* left = new QWidget(splitter);
  auto* left_layout = new QVBoxLayout(left);
  PageControl = new QTabWidget(left);
  std::array<QGridLayout*, 4> flows{};
  for (int page = 0; page < 4; ++page) {
    auto* sheet = new QWidget(PageControl);
    flows[static_cast<std::size_t>(page)] = new QGridLayout(sheet);
    PageControl->addTab(sheet, QString::fromLatin1(page_captions[page]));
  }
  // Buttons placed so far on each page, counted separately because the table is walked once for
  // the four pages.
  std::array<int, 4> placed{};
  for (const TLaunch& row : launches) {
    auto* action = new QAction(QString::fromLatin1(row.caption), this);
    action->setObjectName(QString::fromLatin1(row.action));
    connect(action, &QAction::triggered, this, [this, action] { launch(action); });
    // Appended in table order, which launch relies on to find the row.
    Actions.push_back(action);
    auto* button = new QToolButton(PageControl->widget(row.page));
    // The button takes its caption from the action and triggers it when clicked.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    int& k = placed[static_cast<std::size_t>(row.page)];
    // Five buttons to a row: the seventh of a page has k = 6 and lands in row 1, column 1, counted
    // from 0.
    flows[static_cast<std::size_t>(row.page)]->addWidget(button, k / 5, k % 5);
    ++k;
  }
  // The page that stays when Show_Calculators gets a number out of range. It is set before the
  // signal is connected, so fit_page does not run on a half-built window.
  PageControl->setCurrentIndex(Trig_Page);
  left_layout->addWidget(PageControl);
  MainGroup = new QGroupBox(left);
  (new QVBoxLayout(MainGroup))->setContentsMargins(4, 4, 4, 4);
  // The stretch gives the calculator the height left over by the page area, which fit_page holds
  // fixed.
  left_layout->addWidget(MainGroup, 1);
  Assist = new TAssistFrame(splitter);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { fit_page(); });
  // Skipped when DNA is null; otherwise done before the help pane is initialised and loads its
  // first page.
  if (DNA) DNA->SetAssist(Assist->Batch_Mode, Assist->Tables_Folder, Assist->Help_File_Path, Assist->Help_URL);
  Assist->Init_Assist("welcome.htm", false);
  Assist->Load("welcome.htm");
  resize(1000, 640);
  Apply_Form_Style(this);
  // Comes after the form style, so that its effect on the size hints is measured too.
  fit_page();
}

// Compares the exact name, case included, and returns null when no action has it.
QAction* TGeoToolsForm::Action(const std::string& name) const {
  for (QAction* action : Actions)
    if (action->objectName().toStdString() == name) return action;
  return nullptr;
}

void TGeoToolsForm::launch(QAction* action) {
  for (std::size_t k = 0; k < launches.size(); ++k) {
    // Actions and launches run in parallel, so the index of the action is also the index of its
    // row. An action not in the list does nothing.
    if (Actions[k] != action) continue;
    const TLaunch& row = launches[k];
    // A command row leaves the hosted calculator and the help topic as they are.
    if (row.command != undefined_command)
      ExecuteCommand(row.command, nullptr, false);
    else
      Load_Calculator(QString::fromLatin1(row.title), row.frame, row.anchor);
    return;
  }
}

void TGeoToolsForm::Load_Calculator(const QString& title, std::function<TBaseFrame*(QWidget*)> make_frame,
                                    const std::string& anchor) {
  MainGroup->setTitle(title);
  TBaseFrame* old = Frame;
  // Cleared before the deletion, so code reached while the old frame is being destroyed does not
  // find a dangling pointer. On the first call the old frame is null and the delete does nothing.
  Frame = nullptr;
  delete old;
  Frame = make_frame(MainGroup);
  // Needs the layout that the constructor gave MainGroup. Qt took the old frame out of it when
  // that was deleted.
  MainGroup->layout()->addWidget(Frame);
  // A child added to a parent already on screen stays hidden until shown. This also triggers
  // showEvent, which places the focus before On_Show runs.
  Frame->show();
  Frame->On_Show();
  std::string page = Help_Page;
  // The cone row, for example, gives "calculators.htm#cone_calculator".
  page.append(1, '#').append(anchor);
  Assist->Load(page);
}

void TGeoToolsForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fit_page();
}

// The page area is as high as the tab row and the buttons of the page shown.
void TGeoToolsForm::fit_page() {
  QWidget* page = PageControl->currentWidget();
  if (!page || !page->layout()) return;
  // The height differs by page: the 3 finance buttons need one row, the 16 conversions four. It is
  // therefore set again after each change of page.
  PageControl->setFixedHeight(PageControl->tabBar()->sizeHint().height() + page->layout()->sizeHint().height() + 15);
}

TGeoToolsForm* Show_Calculators(int page) {
  auto* window = new TGeoToolsForm(Main_Window());
  // Choosing a page other than the current one emits currentChanged, which refits the height.
  if (page >= 0 && page < 4) window->PageControl->setCurrentIndex(page);
  window->show();
  return window;
}

void Register_Calculator_Commands() {
  // The general command and the area command open the same page.
  const std::pair<TOvCommandType, int> commands[] = {{widgets_command, Area_Page},
                                                      {widgets_area_command, Area_Page},
                                                      {widgets_finance_command, Finance_Page},
                                                      {widgets_geotrig_command, Trig_Page},
                                                      {widgets_convert_command, Conversions_Page}};
  // The handler outlives this loop and the local array, so it keeps its own copy of the page
  // number. The window pointer can be dropped there, since the window deletes itself on closing.
  for (const auto& [command, page] : commands)
    Register_Window_Command(command, [page = page](TCommandContext&) {
      Show_Calculators(page);
      return TCommandResult{};
    });
}

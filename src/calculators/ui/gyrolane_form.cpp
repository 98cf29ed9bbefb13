#include "calculators/ui/gyrolane_form.h"

#include <QApplication>

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/command_type.h"
#include "commands/ui/hosted_frames.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/ui/assist_frame.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"

namespace {

constexpr const char* gyrolane_section = "GYROLANE";
constexpr const char* well_section = "GEOSTEER_1";

struct TWellNumber {
  QLineEdit* TGyrolaneForm::*edit;
  const char* key;
};
const TWellNumber well_numbers[] = {
    {&TGyrolaneForm::Collar_X, "X_INITIAL"},          {&TGyrolaneForm::Collar_Y, "Y_INITIAL"},
    {&TGyrolaneForm::Collar_Z, "Z_INITIAL"},          {&TGyrolaneForm::Planned_TD, "PLANNED_DEPTH"},
    {&TGyrolaneForm::Current_TD, "CURRENT_DEPTH"},    {&TGyrolaneForm::Payzone_Top, "PAYZONE_TOP"},
    {&TGyrolaneForm::Payzone_Base, "PAYZONE_BASE"},
};

QWidget* with_layout(QWidget* widget, QLayout* layout) {
  widget->setLayout(layout);
  return widget;
}

}  // namespace

TGyrolaneForm::TGyrolaneForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GyrolaneForm"));
  setWindowTitle(QStringLiteral("Gyrolane (Vantorel Geosteering Utility)"));
  auto* layout = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar(this);
  QMenu* file_menu = menu_bar->addMenu(QStringLiteral("File"));
  QAction* file_new = file_menu->addAction(QStringLiteral("New ..."));
  QAction* file_open = file_menu->addAction(QStringLiteral("Open ..."));
  connect(file_new, &QAction::triggered, this, [this] { File_New_Action_Execute(); });
  connect(file_open, &QAction::triggered, this, [this] { File_Open_Action_Execute(); });
  auto* tool_bar = new QToolBar(this);
  tool_bar->addAction(file_new);
  tool_bar->addAction(file_open);
  layout->setMenuBar(menu_bar);
  layout->addWidget(tool_bar);

  Main_Page_Control = new QTabWidget(this);
  layout->addWidget(Main_Page_Control, 1);

  Instructions_Page = new QWidget;
  help_frame(Instructions_Page, "survey_geosteer.htm");
  Main_Page_Control->addTab(Instructions_Page, QStringLiteral("Instructions"));

  Data_Page = new QWidget;
  auto* data_layout = new QHBoxLayout(Data_Page);
  const char* group_names[] = {"Planned Survey", "Actual Survey", "Downhole Geophysics", "Mud Gas"};
  for (std::size_t k = 0; k < 4; ++k) {
    Data_Groups[k] = new QGroupBox(QString::fromLatin1(group_names[k]), Data_Page);
    auto* group_layout = new QVBoxLayout(Data_Groups[k]);
    Grids[k] = new TSuperGridFrame(Data_Groups[k], Generic_Personality);
    Grids[k]->setObjectName(QStringLiteral("Grid_%1").arg(k + 1));
    group_layout->addWidget(Grids[k]);
    data_layout->addWidget(Data_Groups[k]);
  }
  m_location = new QWidget(Data_Page);
  auto* location = new QVBoxLayout(m_location);
  auto edit = [this](const char* name) {
    auto* line = new QLineEdit(m_location);
    line->setObjectName(QString::fromLatin1(name));
    return line;
  };
  Collar_X = edit("Collar_X");
  Collar_Y = edit("Collar_Y");
  Collar_Z = edit("Collar_Z");
  Planned_TD = edit("Planned_TD");
  Current_TD = edit("Current_TD");
  Well_ID = edit("Well_ID");
  Payzone_Top = edit("Payzone_Top");
  Payzone_Base = edit("Payzone_Base");
  auto group = [this, location](const char* title, std::initializer_list<std::pair<const char*, QLineEdit*>> rows) {
    auto* box = new QGroupBox(QString::fromLatin1(title), m_location);
    auto* form = new QFormLayout(box);
    for (const auto& [caption, line] : rows) form->addRow(QString::fromLatin1(caption), line);
    location->addWidget(box);
  };
  group("Collar Location", {{"X:", Collar_X}, {"Y:", Collar_Y}, {"Z:", Collar_Z}});
  group("Total Depth", {{"Planned:", Planned_TD}, {"Current:", Current_TD}});
  group("Well ID", {{"", Well_ID}});
  group("Payzone", {{"Top:", Payzone_Top}, {"Base:", Payzone_Base}});
  location->addStretch(1);
  data_layout->addWidget(m_location);
  Main_Page_Control->addTab(Data_Page, QStringLiteral("Data"));

  // The profile and diagram pages: options, instructions and the viewer.
  auto viewer_page = [this](QTabWidget*& pages, const char* instructions, const char* topic, const char* viewer) {
    auto* page = new QWidget;
    auto* page_layout = new QHBoxLayout(page);
    page_layout->addWidget(new QGroupBox(QStringLiteral("Options"), page));
    pages = new QTabWidget(page);
    auto* help_page = new QWidget;
    help_frame(help_page, topic);
    pages->addTab(help_page, QString::fromLatin1(instructions));
    auto* viewer_host = new QWidget;
    viewer_host->setLayout(new QVBoxLayout);
    pages->addTab(viewer_host, QString::fromLatin1(viewer));
    page_layout->addWidget(pages, 1);
    return std::pair{page, viewer_host};
  };
  auto [profile, profile_host] =
      viewer_page(Profile_Pages, "2D Profile Instructions", "survey_geosteer.htm", "Scenaro2D");
  Profile_Page = profile;
  if (const auto& create = Options_Form_Frames().Create_2D_Viewer_Frame) Scenaro2D = create(profile_host);
  profile_host->layout()->addWidget(
      Scenaro2D ? Scenaro2D->Widget()
                : new QLabel(QString::fromStdString(Not_Available_Text("The 2D viewer frame")), profile_host));
  Main_Page_Control->addTab(Profile_Page, QStringLiteral("2D Profile"));
  auto [diagram, diagram_host] =
      viewer_page(Diagram_Pages, "3D Diagram Instructions", "survey_geosteer_3d.htm", "Scenaro3D");
  Diagram_Page = diagram;
  if (const auto& create = Options_Form_Frames().Create_3D_Viewer_Frame) Scenaro3D = create(diagram_host);
  diagram_host->layout()->addWidget(
      Scenaro3D ? Scenaro3D->Widget()
                : new QLabel(QString::fromStdString(Not_Available_Text("The 3D viewer frame")), diagram_host));
  Main_Page_Control->addTab(Diagram_Page, QStringLiteral("3D Diagram"));
  Profile_Pages->setCurrentIndex(0);
  Diagram_Pages->setCurrentIndex(0);

  Configuration_Page = new QWidget;
  auto* configuration = new QVBoxLayout(Configuration_Page);
  auto* startup = new QGroupBox(QStringLiteral("Startup Configuration"), Configuration_Page);
  auto* startup_layout = new QFormLayout(startup);
  Start_In_Full_Screen_Mode = new QCheckBox(QStringLiteral("Full Screen"), startup);
  Selected_Tab = new QComboBox(startup);
  Selected_Tab->addItems({QStringLiteral("Last-Used Tab"), QStringLiteral("Instructions"), QStringLiteral("Data"),
                          QStringLiteral("2D-Profile"), QStringLiteral("3D Viewer"), QStringLiteral("Configuration")});
  startup_layout->addRow(Start_In_Full_Screen_Mode);
  startup_layout->addRow(QStringLiteral("Selected Tab:"), Selected_Tab);
  configuration->addWidget(startup);
  auto* instructions = new QGroupBox(QStringLiteral("Configuration Instructions"), Configuration_Page);
  instructions->setLayout(new QVBoxLayout);
  help_frame(instructions, "view_preferences.htm");
  configuration->addWidget(instructions, 1);
  Main_Page_Control->addTab(Configuration_Page, QStringLiteral("Configuration"));

  Apply_Form_Style(this);
  Start_In_Full_Screen_Mode->setChecked(GetVarBool(gyrolane_section, "START_IN_FULLSCREEN_MODE", false));
  Selected_Tab->setCurrentIndex(std::clamp(GetVarInt(gyrolane_section, "STARTUP_TAB", 0), 0, 5));
  if (Start_In_Full_Screen_Mode->isChecked()) setWindowState(windowState() | Qt::WindowMaximized);
  const int page = Selected_Tab->currentIndex() == 0 ? GetVarInt(gyrolane_section, "LAST_USED_TAB", 0)
                                                     : Selected_Tab->currentIndex() - 1;
  Main_Page_Control->setCurrentIndex(std::clamp(page, 0, Main_Page_Control->count() - 1));
  Master_File_Name = GetVarFileName(gyrolane_section, "MASTER_FILE", "");
  Well_ID->setText(QString::fromStdString(GetVarString(well_section, "REPORT_TITLE", "")));
  for (const TWellNumber& number : well_numbers)
    (this->*number.edit)->setText(QString::fromStdString(Real_To_Text(6, GetVarFloat(well_section, number.key, 0))));
  Zardoz_Close();
}

TAssistFrame* TGyrolaneForm::help_frame(QWidget* host, const char* topic) {
  if (!host->layout()) host->setLayout(new QVBoxLayout);
  auto* frame = new TAssistFrame(host);
  if (DNA) DNA->SetAssist(frame->Batch_Mode, frame->Tables_Folder, frame->Help_File_Path, frame->Help_URL);
  frame->Init_Assist("index.htm", false);
  frame->Load(topic);
  host->layout()->addWidget(frame);
  return frame;
}

void TGyrolaneForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The four tables share what the location area leaves of the page.
  const int free = std::max(0, Data_Page->width() - m_location->sizeHint().width());
  for (QGroupBox* box : Data_Groups) box->setFixedWidth(free / 4);
}

void TGyrolaneForm::Set_Master_File(const std::string& file_name) {
  Master_File_Name = file_name;
  SetVarString(gyrolane_section, "MASTER_FILE", file_name);
  setWindowTitle(QString::fromStdString("Gyrolane: " + file_name));
}

void TGyrolaneForm::File_New_Action_Execute() {
  QFileDialog dialog(this, QStringLiteral("New"), QString::fromStdString(Current_Project_Folder()),
                     QStringLiteral("Gyrolane (*.Gyrolane)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("Gyrolane"));
  dialog.selectFile(QStringLiteral("*.Gyrolane"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    Set_Master_File(dialog.selectedFiles().front().toStdString());
}

void TGyrolaneForm::File_Open_Action_Execute() {
  QFileDialog dialog(this, QStringLiteral("Open"), QString::fromStdString(Current_Project_Folder()),
                     QStringLiteral("Gyrolane (*.Gyrolane)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("Gyrolane"));
  if (!Master_File_Name.empty()) dialog.selectFile(QString::fromStdString(Master_File_Name));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    Set_Master_File(dialog.selectedFiles().front().toStdString());
}

void TGyrolaneForm::done(int result) {
  SetVarBool(gyrolane_section, "START_IN_FULLSCREEN_MODE", Start_In_Full_Screen_Mode->isChecked());
  SetVarInt(gyrolane_section, "STARTUP_TAB", Selected_Tab->currentIndex());
  SetVarInt(gyrolane_section, "LAST_USED_TAB", Main_Page_Control->currentIndex());
  SetVarString(well_section, "REPORT_TITLE", Well_ID->text().toStdString());
  for (const TWellNumber& number : well_numbers)
    SetVarFloat(well_section, number.key,
                Text_To_Real_Def(Remove_Thousand_Separators((this->*number.edit)->text().toStdString()), 0));
  QDialog::done(result);
}

void Show_Geosteering_Form(QWidget* parent) {
  TGyrolaneForm form(parent ? parent : QApplication::activeWindow());
  form.exec();
}

void Register_Gyrolane_Command() {
  Register_Window_Command(gyrolane_command, [](TCommandContext&) {
    Show_Geosteering_Form();
    return TCommandResult{};
  });
}

#include "shell/ui/settings_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "commands/command_services.h"
#include "commands/menu_node.h"
#include "commands/menu_tree.h"
#include "commands/option_node_dialogs.h"
#include "coords/coordinate_converter.h"
#include "coords/vorn_grid.h"
#include "core/menu_settings.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "core/ui/assist_frame.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "database/global_obj.h"
#include "database/provider_supp.h"
#include "platform/mem_ini_file.h"

namespace {

QString q(const char* text) { return QString::fromUtf8(text); }

QVBoxLayout* page_layout(QWidget* page) { return static_cast<QVBoxLayout*>(page->layout()); }

std::string key(const std::string& section, const std::string& name) { return section + "/" + name; }

const char* const Filter_Entries[] = {"Show All Menus",
                                      "Hide All Menus",
                                      "Only Show Level-1 Menu Items",
                                      "Only Show Level-2 Menu Items",
                                      "Only Show Level-3 Menu Items",
                                      "Only Show Level-4 Menu Items",
                                      "Only Show Level-5 Menu Items "};
constexpr int Filter_Levels[] = {5, 0, 1, 2, 3, 4, 5};

}  // namespace

TSettingsForm::TSettingsForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Preferences: General Program Settings"));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QToolBar(this);
  auto* menu_button = new QToolButton(tools);
  menu_button->setText(QStringLiteral("Menu"));
  menu_button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(menu_button);
  connect(menu->addAction(QStringLiteral("Show OCL ...")), &QAction::triggered, this, [this] {
    const std::string folder = GlobalObj ? GlobalObj->project_folder() : std::string();
    const std::string file = folder + "/MenuSummary.txt";
    Create_OCL_File(file);
    Show_Text_File(file);
  });
  connect(menu->addAction(QStringLiteral("Save To OCL ...")), &QAction::triggered, this, [this] {
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Menu Settings"),
        QString::fromStdString(GlobalObj ? GlobalObj->project_folder() : std::string()),
        QStringLiteral("OCL (*.ocl *.OCL);;All Files (*)"));
    if (chosen.isEmpty()) return;
    std::string file = chosen.toStdString();
    if (!chosen.contains('.')) file += ".ocl";
    Create_OCL_File(file);
  });
  menu_button->setMenu(menu);
  tools->addWidget(menu_button);
  layout->addWidget(tools);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  Pages = new QListWidget(splitter);
  Pages->setMaximumWidth(190);
  Page_Stack = new QStackedWidget(splitter);
  auto* help_panel = new QWidget(splitter);
  help_panel->setObjectName(QStringLiteral("Help_Panel"));
  new QVBoxLayout(help_panel);
  help_panel->layout()->setContentsMargins(0, 0, 0, 0);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);
  connect(Pages, &QListWidget::currentRowChanged, Page_Stack, &QStackedWidget::setCurrentIndex);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  m_loading = true;
  Build_Pages();
  for (TBinding& binding : m_bindings) binding.Load();
  m_loading = false;
  Recommend_Restart = false;
  Pages->setCurrentRow(0);
  Update_Form();
  Apply_Form_Style(this);
  resize(900, 600);
  // The help panel is filled only when the form is shown: without sizes of
  // its own the splitter would leave it a sliver, a few letters to a line.
  splitter->setSizes({190, 430, 280});
}

TSettingsForm::~TSettingsForm() = default;

// --- Building -------------------------------------------------------------------------------------

QWidget* TSettingsForm::Add_Page(const QString& caption) {
  auto* page = new QWidget;
  page->setObjectName(caption);
  auto* layout = new QVBoxLayout(page);
  layout->setAlignment(Qt::AlignTop);
  Page_Stack->addWidget(page);
  Pages->addItem(caption);
  m_pages[caption.toStdString()] = page;
  return page;
}

QCheckBox* TSettingsForm::Add_Check(QWidget* page, const char* name, const char* caption, bool restart,
                                    const char* section) {
  auto* box = new QCheckBox(q(caption), page);
  page->layout()->addWidget(box);
  const std::string s = section, n = name;
  m_bindings.push_back({s, n, [box, s, n] { box->setChecked(GetVarBool(s, n, false)); },
                        [box, s, n] { SetVarBool(s, n, box->isChecked()); }, box});
  m_controls[key(s, n)] = box;
  connect(box, &QCheckBox::toggled, this, [this, restart] {
    if (restart && !m_loading) Recommend_Restart = true;
    Update_Form();
  });
  return box;
}

QWidget* TSettingsForm::Add_Radio_Pair(QWidget* page, const char* name, const char* title, const char* true_caption,
                                       const char* false_caption, bool default_value, const char* section) {
  auto* box = new QGroupBox(q(title), page);
  auto* layout = new QVBoxLayout(box);
  auto* yes = new QRadioButton(q(true_caption), box);
  auto* no = new QRadioButton(q(false_caption), box);
  layout->addWidget(yes);
  layout->addWidget(no);
  page->layout()->addWidget(box);
  const std::string s = section, n = name;
  m_bindings.push_back({s, n,
                        [yes, no, s, n, default_value] {
                          (GetVarBool(s, n, default_value) ? yes : no)->setChecked(true);
                        },
                        [yes, s, n] { SetVarBool(s, n, yes->isChecked()); }, box});
  m_controls[key(s, n)] = box;
  connect(yes, &QRadioButton::toggled, this, [this] { Update_Form(); });
  return box;
}

QWidget* TSettingsForm::Add_Radio_Group(QWidget* page, const char* name, const char* title,
                                        const std::vector<std::pair<const char*, int>>& buttons, int default_value) {
  auto* box = new QGroupBox(q(title), page);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (const auto& [caption, value] : buttons) {
    auto* button = new QRadioButton(q(caption), box);
    group->addButton(button, value);
    layout->addWidget(button);
  }
  page->layout()->addWidget(box);
  const std::string n = name;
  m_bindings.push_back({"SYS", n,
                        [group, n, default_value] {
                          if (QAbstractButton* button = group->button(GetVarInt("SYS", n, default_value)))
                            button->setChecked(true);
                        },
                        [group, n] {
                          // Nothing is stored while no button is selected.
                          if (group->checkedId() != -1) SetVarInt("SYS", n, group->checkedId());
                        },
                        box});
  m_controls[key("SYS", n)] = box;
  connect(group, &QButtonGroup::idToggled, this, [this] { Update_Form(); });
  return box;
}

QWidget* TSettingsForm::Add_Spin(QWidget* page, const char* name, const char* caption, int minimum, int maximum,
                                 int step, int default_value) {
  auto* row = new QWidget(page);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(q(caption), row));
  auto* spin = new QSpinBox(row);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  layout->addWidget(spin);
  layout->addStretch();
  page->layout()->addWidget(row);
  const std::string n = name;
  m_bindings.push_back({"SYS", n, [spin, n, default_value] { spin->setValue(GetVarInt("SYS", n, default_value)); },
                        [spin, n] { SetVarInt("SYS", n, spin->value()); }, spin});
  m_controls[key("SYS", n)] = spin;
  return spin;
}

QWidget* TSettingsForm::Add_Real(QWidget* page, const char* name, const char* caption, double default_value,
                                 int decimals, const char* section) {
  auto* row = new QWidget(page);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(q(caption), row));
  auto* edit = new QDoubleSpinBox(row);
  edit->setDecimals(decimals);
  edit->setRange(-1e12, 1e12);
  layout->addWidget(edit);
  layout->addStretch();
  page->layout()->addWidget(row);
  const std::string s = section, n = name;
  m_bindings.push_back({s, n, [edit, s, n, default_value] { edit->setValue(GetVarFloat(s, n, default_value)); },
                        [edit, s, n, decimals] {
                          // A field without decimals holds a count: stored as a whole number, so
                          // that its integer readers (and scripts) take it.
                          if (decimals == 0)
                            SetVarInt(s, n, static_cast<int>(std::lround(edit->value())));
                          else
                            SetVarVariant(s, n, TVariant(edit->value()));
                        },
                        edit});
  m_controls[key(s, n)] = edit;
  return edit;
}

QWidget* TSettingsForm::Add_Text(QWidget* page, const char* name, const char* caption, const char* section,
                                 bool password) {
  auto* row = new QWidget(page);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(q(caption), row));
  auto* edit = new QLineEdit(row);
  if (password) edit->setEchoMode(QLineEdit::Password);
  layout->addWidget(edit, 1);
  page->layout()->addWidget(row);
  const std::string s = section, n = name;
  m_bindings.push_back({s, n, [edit, s, n] { edit->setText(QString::fromStdString(GetVarString(s, n, ""))); },
                        [edit, s, n] { SetVarString(s, n, edit->text().toStdString()); }, edit});
  m_controls[key(s, n)] = edit;
  return edit;
}

QGroupBox* TSettingsForm::Add_Visibility_Group(QWidget* page, const char* name, const char* caption,
                                               const std::vector<std::pair<const char*, const char*>>& items) {
  auto* box = new QGroupBox(q(caption), page);
  box->setCheckable(true);
  auto* layout = new QGridLayout(box);
  int index = 0;
  for (const auto& [item_name, item_caption] : items) {
    auto* check = new QCheckBox(q(item_caption), box);
    layout->addWidget(check, index / 4, index % 4);
    ++index;
    const std::string n = item_name;
    m_bindings.push_back({"SYS", n, [check, n] { check->setChecked(GetVarBool("SYS", n, false)); },
                          [check, n] { SetVarBool("SYS", n, check->isChecked()); }, check});
    m_controls[key("SYS", n)] = check;
    connect(check, &QCheckBox::toggled, this, [this] {
      if (!m_loading) Recommend_Restart = true;
    });
  }
  page->layout()->addWidget(box);
  const std::string n = name;
  m_bindings.push_back({"SYS", n, [box, n] { box->setChecked(GetVarBool("SYS", n, false)); },
                        [box, n] { SetVarBool("SYS", n, box->isChecked()); }, box});
  m_controls[key("SYS", n)] = box;
  connect(box, &QGroupBox::toggled, this, [this] {
    if (!m_loading) Recommend_Restart = true;
  });
  return box;
}

void TSettingsForm::Build_Pages() {
  Build_Start_Pages();
  Build_Data_Pages();
  Build_Output_Pages();
  Build_Other_Pages();
}

void TSettingsForm::Build_Start_Pages() {
  QWidget* page = Add_Page(QStringLiteral("On Startup ..."));
  Add_Check(page, "SHOW_HELP", "Show Help Messages");
  Add_Check(page, "PROJECT_PROMPT", "Prompt For Project Folder");
  Add_Radio_Pair(page, "PROMPT_FOR_ROOT_FOLDER", "", "Start in \"Root\" Folder", "Display List of Recent Projects",
                 false);

  page = Add_Page(QStringLiteral("Main Menu"));
  Add_Check(page, "DISPLAY_PRODUCT_ICONS", "Show Icons Within Main Product Tabs*", true);
  Add_Check(page, "DISPLAY_MENUBAR_ICONS", "Show Icons Within Horizontal Menu-Bars*", true);
  Add_Radio_Pair(page, "MAIN_MENU_FULLSCREEN", "Menu Dimensions", "Full Screen", "User-Defined (Based on Last-Use)",
                 false);
  page_layout(page)->addWidget(new QLabel(q("*Changes will only take effect after the program has been restarted."), page));

  page = Add_Page(QStringLiteral("Visible Features"));
  auto* filter_row = new QHBoxLayout;
  filter_row->addWidget(new QLabel(QStringLiteral("Filter:"), page));
  Filter_Combo = new QComboBox(page);
  for (const char* entry : Filter_Entries) Filter_Combo->addItem(q(entry));
  filter_row->addWidget(Filter_Combo, 1);
  auto* apply = new QPushButton(QStringLiteral("Apply Filter"), page);
  connect(apply, &QPushButton::clicked, this, [this] { Apply_Filter(Filter_Levels[Filter_Combo->currentIndex()]); });
  filter_row->addWidget(apply);
  page_layout(page)->addLayout(filter_row);
  Add_Visibility_Group(page, "SHOW_WELCOME", "Welcome Tab", {});
  Add_Visibility_Group(page, "SHOW_GLOBRIX", "Globrix",
                       {{"SHOW_GQ_INTRO", "Intro"}, {"SHOW_GQ_POINTS", "Points"}, {"SHOW_GQ_EXTRACT", "Extract"},
                        {"SHOW_GQ_SURVEY", "Survey"}, {"SHOW_GQ_CELLMAP", "Cell-Map"}, {"SHOW_GQ_FLYOVER", "Flyover"},
                        {"SHOW_GQ_IMAGES", "Images"}, {"SHOW_GQ_POLYGONS", "Polygons"}, {"SHOW_GQ_LINES", "Lines"}});
  Add_Visibility_Group(
      page, "SHOW_UTILITIES", "Utilities",
      {{"SHOW_UTIL_INTRO", "Intro"},           {"SHOW_UTIL_MAP", "Map"},
       {"SHOW_UTIL_GRID", "Grid"},             {"SHOW_UTIL_SOLID", "Solid"},
       {"SHOW_UTIL_VOLUMETRICS", "Volumetrics"}, {"SHOW_UTIL_HYDROLOGY", "Hydrology"},
       {"SHOW_UTIL_HYDROCHEM", "HydroChem"},   {"SHOW_UTIL_LINEARS", "Linears"},
       {"SHOW_UTIL_PLANES", "Planes"},         {"SHOW_UTIL_STATISTICS", "Statistics"},
       {"SHOW_UTIL_SURVEY", "Survey"},         {"SHOW_UTIL_GRAFIX", "Grafix"},
       {"SHOW_UTIL_IMAGERY", "Imagery"},       {"SHOW_UTIL_WIDGETS", "Widgets"},
       {"SHOW_UTIL_COORDS", "Coords"},         {"SHOW_UTIL_FAULTS", "Faults"}});
  Add_Visibility_Group(page, "SHOW_BOREHOLE_MANAGER", "Borehole Manager",
                       {{"SHOW_BM_VECTORS", "Vectors"},
                        {"SHOW_BM_COLORS", "Colors"},
                        {"SHOW_BM_AQUIFERS", "Aquifers"},
                        {"SHOW_BM_FRACTURES", "Fractures"},
                        {"SHOW_BM_PDATA", "P-Data"},
                        {"SHOW_BM_TDATA", "T-Data"},
                        {"SHOW_BM_IDATA", "I-Data"},
                        {"SHOW_BM_STRATIGRAPHY", "Stratigraphy"},
                        {"SHOW_BM_LITHOLOGY", "Lithology"},
                        {"SHOW_BM_STRIPLOGS", "StripLogs"},
                        {"SHOW_BM_MAP", "Map"},
                        {"SHOW_BM_INTRO", "Intro"}});
  Add_Check(page, "SHOW_OCL", "OCL (Orvane Command Language) Processor", true);
  page_layout(page)->addWidget(
      new QLabel(q("Note: Changes will only take effect after the program has been restarted."), page));

  page = Add_Page(QStringLiteral("Application Menus"));
  Add_Radio_Group(page, "DEFAULT_IMAGE_TYPE", "Default Image File Type (Used When Specifying Output Files)",
                  {{"BMP (Microsoft Bitmap)", 1},
                   {"JPG (Joing Photographic Experts Group)", 2},
                   {"PNG (Portable Network Graphics)", 3},
                   {"TIF (Tagged Image File)", 4}},
                  0);
  Add_Check(page, "INCLUDE_ALL_MENU_NODES", "Include All Menu Nodes When Saving OCL Menu Settings");
  Add_Check(page, "PROMPT_FOR_MENU_NODES", "Prompt for Which Nodes to Include When Saving/Viewing OCL Menu Settings");
  Add_Check(page, "SHOW_TREEMENU_ICONS", "Show Icons Within Menus*", true);
  Add_Check(page, "SHOW_INSTRUCTIONS", "Show Instructions Within Menus");
  Add_Radio_Group(page, "INSTRUCTION_STATUS", "",
                  {{"Display Instructions As First Tab (In Front)", 1}, {"Display Instructions As Last Tab (In Back)", 2}},
                  0);
  Add_Radio_Pair(page, "FULLSCREEN", "Menu Dimensions", "Full Screen", "User-Defined (Based on Last-Use)", false);
  page_layout(page)->addWidget(new QLabel(q("*Changes will only take effect after the program has been restarted."), page));
}

void TSettingsForm::Build_Data_Pages() {
  QWidget* page = Add_Page(QStringLiteral("New Projects"));
  Add_Check(page, "LOGIN_PROMPT", "Display DB Login Prompt");
  Add_Check(page, "PROMPT_SOURCE", "Display Prompt For New Data Source");
  auto* provider_row = new QHBoxLayout;
  provider_row->addWidget(new QLabel(QStringLiteral("Default Data Provider:"), page));
  auto* provider = new QComboBox(page);
  provider->addItems({QStringLiteral("MS Access (Jet)"), QStringLiteral("MS SQL Server"), QStringLiteral("Other Provider")});
  provider->setEditable(true);
  provider_row->addWidget(provider, 1);
  page_layout(page)->addLayout(provider_row);
  m_bindings.push_back(
      {"SYS", "DEFAULT_PROVIDERTYPE",
       [provider] { provider->setCurrentText(
             QString::fromStdString(GetVarString("SYS", "DEFAULT_PROVIDERTYPE", ProviderTypeCaptions[ptAccess])));
       },
       [provider] { SetVarString("SYS", "DEFAULT_PROVIDERTYPE", provider->currentText().toStdString()); }, provider});
  m_controls[key("SYS", "DEFAULT_PROVIDERTYPE")] = provider;
  Add_Text(page, "DEFAULT_SOURCE", "Default DB Server:");

  page = Add_Page(QStringLiteral("Project Manager"));
  Add_Check(page, "DISPLAY_PROJECT_MANAGER_PREVIEWS",
            "Show Project Manager Preview Images (Small Versions of Diagrams)");
  Add_Check(page, "CREATE_PREVIEW", "Create 2D Previews (Ov2D)");
  Add_Spin(page, "PREVIEW_SIZE", "Size (% of Original):", 0, 100, 5, 0);
  // The project manager watches the folder unless the user turned it off.
  QCheckBox* monitor = Add_Check(page, "MONITOR_PROJECT_DIRECTORY", "Monitor Project Folder");
  m_bindings.back().Load = [monitor] { monitor->setChecked(GetVarBool("SYS", "MONITOR_PROJECT_DIRECTORY", true)); };
  Add_Check(page, "TEST_SPACE_SAVINGS", "Test for Space Savings in Access Databases");

  page = Add_Page(QStringLiteral("Datasheet"));
  Add_Check(page, "LOAD_LAST_USED_ATD_FILE_ON_STARTUP", "Load Last-Used File Into Datasheet Editor On Startup");
  auto* font_row = new QHBoxLayout;
  font_row->addWidget(new QLabel(QStringLiteral("Datasheet Font:"), page));
  auto* font_button = new QPushButton(page);
  font_button->setObjectName(QStringLiteral("Datasheet_Font_Button"));
  font_row->addWidget(font_button, 1);
  page_layout(page)->addLayout(font_row);
  m_bindings.push_back({"SYS", "DATASHEET_FONT",
                        [this] { Datasheet_Font_String = GetVarString("SYS", "DATASHEET_FONT", ""); },
                        [this] { SetVarString("SYS", "DATASHEET_FONT", Datasheet_Font_String); }, font_button});
  m_controls[key("SYS", "DATASHEET_FONT")] = font_button;
  connect(font_button, &QPushButton::clicked, this, [this, font_button] {
    const auto& edit = Option_Node_Dialogs().Edit_Font_3D;
    if (!edit) return Report_Dialog_Not_Available("The 3D font dialog");
    edit(Datasheet_Font_String);
    font_button->setText(QString::fromStdString(Datasheet_Font_String));
  });

  page = Add_Page(QStringLiteral("Borehole Orientations"));
  auto* adjust = Add_Check(page, "ADJUST_VERT_AZIMUTHS", "Adjust Near Vertical Azimuths");
  Add_Real(page, "AZI_MAX_ANGLE", "Maximum Angle From Vertical", 1);
  Add_Radio_Pair(page, "AUTO_AZI_CALC", "", "Automatic (Using the Azimuth of the Last Survey)", "Manual", true);
  Add_Real(page, "MANUAL_AZIMUTH", "Replacement Azimuth", 90);
  Add_Check(page, "ORIENTATION_SMOOTH_AZIMUTHS", "Smooth Azimuths");
  Add_Real(page, "DEPTH_FILTER_SIZE", "Depth Filter Size", 25);
  Add_Check(page, "USE_AZIMUTH_CUTOFF", "Use Inclination Cut Off");
  Add_Real(page, "AZIMUTH_CUTOFF", "Maximum Angle From Vertical", 5)->setToolTip(QStringLiteral("Inclination From Vertical"));
  Add_Radio_Pair(page, "AUTOMATIC", "Borehole Deviation - Computational Resolution ", "Automatic", "Manual", false,
                 "WORM");
  auto* ppb = Add_Real(page, "AUTOMATIC_PPB", "Points Per Borehole:", 0, 0, "WORM");
  static_cast<void>(ppb);
  Add_Real(page, "MANUAL_SPACING", "Point Spacing (Project Output Units):", 0, 6, "WORM");
  static_cast<void>(adjust);
}

void TSettingsForm::Build_Output_Pages() {
  QWidget* page = Add_Page(QStringLiteral("Scenaro2D"));
  // Diagrams are drawn smoothed unless the user turned it off.
  QCheckBox* anti_alias = Add_Check(page, "ANTI_ALIAS", " Enable Anti Aliasing");
  m_bindings.back().Load = [anti_alias] { anti_alias->setChecked(GetVarBool("SYS", "ANTI_ALIAS", true)); };
  auto* font_row = new QHBoxLayout;
  font_row->addWidget(new QLabel(QStringLiteral("Default 2D Font:"), page));
  auto* fonts = new QFontComboBox(page);
  font_row->addWidget(fonts, 1);
  page_layout(page)->addLayout(font_row);
  m_bindings.push_back(
      {"PROJECT", "2D_FONT_NAME",
       [fonts] {
         if (Project_INI) fonts->setCurrentText(QString::fromStdString(GetVarString("PROJECT", "2D_FONT_NAME", "Arial")));
       },
       [fonts] {
         if (Project_INI) SetVarString("PROJECT", "2D_FONT_NAME", fonts->currentText().toStdString());
       },
       fonts});
  m_controls[key("PROJECT", "2D_FONT_NAME")] = fonts;

  page = Add_Page(QStringLiteral("Google Earth"));
  Add_Check(page, "LAUNCH_GOOGLE_EARTH", "Automatically Launch Google Earth When Creating KMZ Files", false, "GE");
  Add_Check(page, "CONFIRM_AUTOLAUNCH", "Confirm Google Earth Auto-Launch When Creating KMZ Files", false, "GE");

  page = Add_Page(QStringLiteral("Diagram Scaling"));
  Add_Radio_Group(page, "USE_CUSTOM_SIZE", "", {{"Based On Project Dimensions", 0}, {"Based On Custom Size", 1}}, 0);
  Add_Real(page, "CUSTOM_DIAGRAM_SIZE", "Custom Size:", 0, 2);

  page = Add_Page(QStringLiteral("Decimal Places"));
  Add_Spin(page, "DECIMALS", "Decimals To Display For Real Numbers:", 0, 20, 1, 0);

  page = Add_Page(QStringLiteral("Warnings"));
  Add_Check(page, "WARN_ON_LOW_MEMORY", "Available Memory Drops Below a User-Defined Level");
  Add_Spin(page, "MEMORY_WARNING_CUTOFF_LEVEL", "Memory Warning Level (% of Available Memory):", 0, 100, 5, 0);
  Add_Check(page, "NO_POINTS_IN_PROJECT_WINDOW_WARNING",
            "No Points Located Within Project Area When Creating Grids or Solids");
  Add_Check(page, "MISSING_GRID_WARNING", "Grid is Missing When Creating Stratigraphic Model");
  Add_Check(page, "ZERO_POINT_WARNING", "No Points Located When Modeling a Stratigraphic Horizon");
  Add_Check(page, "REMINDERS", "File Not Saved");
}

void TSettingsForm::Build_Other_Pages() {
  QWidget* page = Add_Page(QStringLiteral("Updates"));
  Add_Check(page, "CHECK_VERSION", "Check Vantorel Website For Newer Version On Startup");
  Add_Radio_Group(page, "USE_PROXY", "Proxy Settings",
                  {{"Resolve All Host Names Locally", 0}, {"Use System Settings", 1}, {"Use Manual Settings", 2}}, 1);
  Add_Text(page, "PROXY_ADDRESSES", "Proxy Address:");
  Add_Text(page, "PROXY_IGNORELIST", "Proxy Ignore-List:");
  Add_Text(page, "PROXY_USERNAME", "Proxy User-Name:");
  Add_Text(page, "PROXY_PASSWORD", "Proxy Password:", "SYS", true);

  page = Add_Page(QStringLiteral("PLSS Land Grid"));
  page_layout(page)->addWidget(
      new QLabel(QString::fromStdString("Land grid folder: " + (DNA ? DNA->Landgrid_Folder() : std::string())), page));
  Add_Radio_Pair(page, "USE_IMPORTED_LANDGRID", "", "Use Imported Land Grid files", "Use Vantorel's Land Grid files",
                 false);
  auto* folder = static_cast<QLineEdit*>(Add_Text(page, "IMPORTED_LANDGRID_FOLDER", "Folder for imported Land Grid files:"));
  m_bindings.back().Load = [folder] {
    std::string value = GetVarString("SYS", "IMPORTED_LANDGRID_FOLDER", "");
    if (value.empty() && DNA) value = DNA->Landgrid_Folder() + "/Custom";
    folder->setText(QString::fromStdString(value));
  };
  // The land-grid settings are stored last, after the others (see Finish_OK).
  m_bindings.back().Save = [] {};

  page = Add_Page(QStringLiteral("Parallel Processing"));
  auto* text = new QPlainTextEdit(page);
  text->setReadOnly(true);
  text->setPlainText(QStringLiteral(
      "Parallel processing splits a task into chunks that several processors work on at once; on four cores a "
      "model is computed about 3.5 times faster.\n\nIts drawbacks: the computer draws more power and runs hotter, "
      "a process cannot be interrupted while it runs in parallel (its Cancel button is disabled), and other "
      "programs run more slowly meanwhile."));
  page_layout(page)->addWidget(text);
  QCheckBox* multithread = Add_Check(page, "MULTITHREAD", "Enable Parallel Processing");
  m_bindings.back().Load = [multithread] {
    multithread->setChecked(DNA && DNA->Geek_Mode && GetVarBool("SYS", "MULTITHREAD", false));
  };

  page = Add_Page(QStringLiteral("Dialog Colors"));
  QWidget* themes = Add_Radio_Group(page, "COLOR_THEME", "", {{"Classic Gray", 0}, {"Obsidian", 1}, {"Diagnostic", 2}}, 0);
  auto* theme_group = themes->findChild<QButtonGroup*>();
  if (!(DNA && DNA->Geek_Mode)) theme_group->button(2)->setVisible(false);
  connect(theme_group, &QButtonGroup::idClicked, this, [this](int id) {
    SetVarInt("SYS", "COLOR_THEME", id);
    Apply_Form_Style(this);
  });

  page = Add_Page(QStringLiteral("Miscellaneous"));
  Add_Text(page, "USER_PREFIX", "User Prefix To Use When Naming Files:");
  Add_Spin(page, "NUMBER_PROCESSORS", "Number of Processors:", 0, 64, 1, 0);
}

// --- Behaviour ------------------------------------------------------------------------------------

QWidget* TSettingsForm::Control(const std::string& section, const std::string& name) const {
  const auto found = m_controls.find(key(section, name));
  return found == m_controls.end() ? nullptr : found->second;
}

QCheckBox* TSettingsForm::Check(const std::string& name) const { return qobject_cast<QCheckBox*>(Control("SYS", name)); }

bool TSettingsForm::checked(const char* name) const {
  QWidget* control = Control("SYS", name);
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked();
  if (auto* group = qobject_cast<QGroupBox*>(control)) {
    if (group->isCheckable()) return group->isChecked();
    const auto buttons = group->findChildren<QRadioButton*>();
    return !buttons.isEmpty() && buttons.front()->isChecked();
  }
  return false;
}

void TSettingsForm::Update_Form() {
  if (Page_Stack->count() == 0) return;
  auto enable = [this](const char* name, bool on, const char* section = "SYS") {
    if (QWidget* control = Control(section, name)) {
      QWidget* row = control->parentWidget();
      (qobject_cast<QGroupBox*>(control) || qobject_cast<QCheckBox*>(control) ? control : row)->setEnabled(on);
    }
  };
  enable("PROMPT_FOR_ROOT_FOLDER", checked("PROJECT_PROMPT"));
  enable("INSTRUCTION_STATUS", checked("SHOW_INSTRUCTIONS"));
  enable("PREVIEW_SIZE", checked("CREATE_PREVIEW"));
  enable("MONITOR_PROJECT_DIRECTORY", checked("CREATE_PREVIEW"));
  if (auto* font = qobject_cast<QPushButton*>(Control("SYS", "DATASHEET_FONT")))
    font->setText(QString::fromStdString(Datasheet_Font_String));
  enable("CONFIRM_AUTOLAUNCH", Control("GE", "LAUNCH_GOOGLE_EARTH") &&
                                   qobject_cast<QCheckBox*>(Control("GE", "LAUNCH_GOOGLE_EARTH"))->isChecked(),
         "GE");
  const auto* size_group = qobject_cast<QGroupBox*>(Control("SYS", "USE_CUSTOM_SIZE"));
  const bool custom = size_group && size_group->findChild<QButtonGroup*>()->checkedId() == 1;
  enable("CUSTOM_DIAGRAM_SIZE", custom);
  enable("MEMORY_WARNING_CUTOFF_LEVEL", checked("WARN_ON_LOW_MEMORY"));
  const bool check_version = checked("CHECK_VERSION");
  enable("USE_PROXY", check_version);
  const auto* proxy_group = qobject_cast<QGroupBox*>(Control("SYS", "USE_PROXY"));
  const bool manual = check_version && proxy_group && proxy_group->findChild<QButtonGroup*>()->checkedId() == 2;
  for (const char* name : {"PROXY_ADDRESSES", "PROXY_IGNORELIST", "PROXY_USERNAME", "PROXY_PASSWORD"}) enable(name, manual);
  const bool smooth = checked("ORIENTATION_SMOOTH_AZIMUTHS");
  enable("DEPTH_FILTER_SIZE", smooth);
  enable("USE_AZIMUTH_CUTOFF", smooth);
  enable("AZIMUTH_CUTOFF", smooth && checked("USE_AZIMUTH_CUTOFF"));
  const bool adjust = checked("ADJUST_VERT_AZIMUTHS");
  enable("AZI_MAX_ANGLE", adjust);
  enable("AUTO_AZI_CALC", adjust);
  enable("MANUAL_AZIMUTH", adjust);
  const auto* imported = qobject_cast<QGroupBox*>(Control("SYS", "USE_IMPORTED_LANDGRID"));
  enable("IMPORTED_LANDGRID_FOLDER", imported && imported->findChildren<QRadioButton*>().front()->isChecked());
}

void TSettingsForm::Apply_Filter(int level) {
  auto set = [this](const char* name, bool on) {
    QWidget* control = Control("SYS", name);
    if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(on);
    if (auto* group = qobject_cast<QGroupBox*>(control)) group->setChecked(on);
  };
  set("SHOW_WELCOME", level >= 1);
  set("SHOW_GLOBRIX", level >= 1);
  for (const char* name : {"SHOW_GQ_INTRO", "SHOW_GQ_POINTS", "SHOW_GQ_EXTRACT", "SHOW_GQ_SURVEY", "SHOW_GQ_CELLMAP",
                           "SHOW_GQ_FLYOVER", "SHOW_GQ_IMAGES", "SHOW_GQ_POLYGONS", "SHOW_GQ_LINES"})
    set(name, level >= 1);
  set("SHOW_UTILITIES", level >= 2);
  for (const char* name :
       {"SHOW_UTIL_INTRO", "SHOW_UTIL_MAP", "SHOW_UTIL_GRID", "SHOW_UTIL_SOLID", "SHOW_UTIL_VOLUMETRICS",
        "SHOW_UTIL_HYDROLOGY", "SHOW_UTIL_HYDROCHEM", "SHOW_UTIL_LINEARS", "SHOW_UTIL_PLANES", "SHOW_UTIL_STATISTICS",
        "SHOW_UTIL_SURVEY", "SHOW_UTIL_GRAFIX", "SHOW_UTIL_IMAGERY", "SHOW_UTIL_WIDGETS", "SHOW_UTIL_COORDS",
        "SHOW_UTIL_FAULTS"})
    set(name, level >= 2);
  set("SHOW_BOREHOLE_MANAGER", level >= 3);
  for (const char* name : {"SHOW_BM_INTRO", "SHOW_BM_MAP", "SHOW_BM_STRIPLOGS"}) set(name, level >= 3);
  for (const char* name : {"SHOW_BM_LITHOLOGY", "SHOW_BM_STRATIGRAPHY", "SHOW_BM_IDATA", "SHOW_BM_TDATA",
                           "SHOW_BM_PDATA", "SHOW_BM_FRACTURES", "SHOW_BM_AQUIFERS", "SHOW_BM_COLORS",
                           "SHOW_BM_VECTORS"})
    set(name, level >= 4);
  set("SHOW_OCL", level >= 5);
}

std::vector<std::string> TSettingsForm::OCL_Commands(bool Include_All) const {
  std::vector<std::string> lines;
  auto add = [&](const char* section, const char* name, bool condition = true) {
    if (condition || Include_All) lines.push_back(Define_Line(section, name, GetVarString(section, name, "")));
  };
  auto sys = [&](std::initializer_list<const char*> names, bool condition = true) {
    for (const char* name : names) add("SYS", name, condition);
  };
  sys({"SHOW_HELP", "PROJECT_PROMPT"});
  add("SYS", "PROMPT_FOR_ROOT_FOLDER", checked("PROJECT_PROMPT"));
  sys({"MAIN_MENU_FULLSCREEN", "DISPLAY_PRODUCT_ICONS", "DISPLAY_MENUBAR_ICONS", "SHOW_WELCOME", "SHOW_OCL",
       "SHOW_GLOBRIX"});
  sys({"SHOW_GQ_INTRO", "SHOW_GQ_POINTS", "SHOW_GQ_LINES", "SHOW_GQ_POLYGONS", "SHOW_GQ_IMAGES", "SHOW_GQ_FLYOVER",
       "SHOW_GQ_CELLMAP", "SHOW_GQ_SURVEY", "SHOW_GQ_EXTRACT"},
      checked("SHOW_GLOBRIX"));
  sys({"SHOW_UTILITIES"});
  sys({"SHOW_UTIL_INTRO", "SHOW_UTIL_MAP", "SHOW_UTIL_GRID", "SHOW_UTIL_SOLID", "SHOW_UTIL_VOLUMETRICS",
       "SHOW_UTIL_HYDROLOGY", "SHOW_UTIL_HYDROCHEM", "SHOW_UTIL_LINEARS", "SHOW_UTIL_PLANES", "SHOW_UTIL_FAULTS",
       "SHOW_UTIL_STATISTICS", "SHOW_UTIL_SURVEY", "SHOW_UTIL_COORDS", "SHOW_UTIL_WIDGETS", "SHOW_UTIL_IMAGERY",
       "SHOW_UTIL_GRAFIX"},
      checked("SHOW_UTILITIES"));
  sys({"SHOW_BOREHOLE_MANAGER"});
  sys({"SHOW_BM_INTRO", "SHOW_BM_MAP", "SHOW_BM_STRIPLOGS", "SHOW_BM_LITHOLOGY", "SHOW_BM_STRATIGRAPHY",
       "SHOW_BM_IDATA", "SHOW_BM_TDATA", "SHOW_BM_PDATA", "SHOW_BM_FRACTURES", "SHOW_BM_AQUIFERS", "SHOW_BM_COLORS",
       "SHOW_BM_VECTORS"},
      checked("SHOW_BOREHOLE_MANAGER"));
  sys({"FULLSCREEN", "SHOW_TREEMENU_ICONS", "SHOW_INSTRUCTIONS"});
  add("SYS", "INSTRUCTION_STATUS", checked("SHOW_INSTRUCTIONS"));
  sys({"DEFAULT_IMAGE_TYPE", "PROMPT_FOR_MENU_NODES", "INCLUDE_ALL_MENU_NODES", "LOGIN_PROMPT", "PROMPT_SOURCE",
       "DEFAULT_PROVIDERTYPE", "DEFAULT_SOURCE", "DISPLAY_PROJECT_MANAGER_PREVIEWS"});
  sys({"CREATE_PREVIEW", "PREVIEW_SIZE"}, checked("DISPLAY_PROJECT_MANAGER_PREVIEWS"));
  sys({"MONITOR_PROJECT_DIRECTORY", "TEST_SPACE_SAVINGS", "LOAD_LAST_USED_ATD_FILE_ON_STARTUP", "DATASHEET_FONT",
       "ORIENTATION_SMOOTH_AZIMUTHS", "DEPTH_FILTER_SIZE", "USE_AZIMUTH_CUTOFF", "AZIMUTH_CUTOFF",
       "ADJUST_VERT_AZIMUTHS", "AZI_MAX_ANGLE", "AUTO_AZI_CALC", "MANUAL_AZIMUTH"});
  if (Project_INI) {
    for (const char* name : {"AUTOMATIC", "AUTOMATIC_PPB", "MANUAL_SPACING"}) add("WORM", name);
  }
  sys({"DECIMALS"});
  if (Project_INI) add("PROJECT", "2D_FONT_NAME");
  sys({"ANTI_ALIAS"});
  if (Project_INI) {
    add("GE", "LAUNCH_GOOGLE_EARTH");
    auto* launch = qobject_cast<QCheckBox*>(Control("GE", "LAUNCH_GOOGLE_EARTH"));
    add("GE", "CONFIRM_AUTOLAUNCH", launch && launch->isChecked());
  }
  sys({"USE_CUSTOM_SIZE"});
  const auto* size_group = qobject_cast<QGroupBox*>(Control("SYS", "USE_CUSTOM_SIZE"));
  add("SYS", "CUSTOM_DIAGRAM_SIZE", size_group && size_group->findChild<QButtonGroup*>()->checkedId() == 1);
  sys({"REMINDERS", "ZERO_POINT_WARNING", "MISSING_GRID_WARNING", "NO_POINTS_IN_PROJECT_WINDOW_WARNING",
       "WARN_ON_LOW_MEMORY"});
  add("SYS", "MEMORY_WARNING_CUTOFF_LEVEL", checked("WARN_ON_LOW_MEMORY"));
  const bool check_version = checked("CHECK_VERSION");
  sys({"CHECK_VERSION"});
  add("SYS", "USE_PROXY", check_version);
  if (check_version) {
    const auto* proxy_group = qobject_cast<QGroupBox*>(Control("SYS", "USE_PROXY"));
    const bool manual = proxy_group && proxy_group->findChild<QButtonGroup*>()->checkedId() == 2;
    // The proxy password stays in the user's own settings: a script is a
    // text file that is passed around, and would carry it in the clear.
    sys({"PROXY_ADDRESSES", "PROXY_IGNORELIST", "PROXY_USERNAME"}, manual);
  }
  sys({"MULTITHREAD", "COLOR_THEME", "USER_PREFIX", "NUMBER_PROCESSORS"});
  return lines;
}

void TSettingsForm::Create_OCL_File(const std::string& File_Name) {
  const bool include_all = Query_Include_All_Menu_Nodes();
  std::string text;
  for (const std::string& line : OCL_Commands(include_all)) text += line + "\r\n";
  try {
    Save_File_Safely(File_Name, text);
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
}

void TSettingsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!InstructionsFrame) {
    QWidget* help_panel = findChild<QWidget*>(QStringLiteral("Help_Panel"));
    InstructionsFrame = new TAssistFrame(help_panel);
    help_panel->layout()->addWidget(InstructionsFrame);
    if (DNA)
      DNA->SetAssist(InstructionsFrame->Batch_Mode, InstructionsFrame->Tables_Folder,
                     InstructionsFrame->Help_File_Path, InstructionsFrame->Help_URL);
    InstructionsFrame->RefreshAction->setVisible(false);
    InstructionsFrame->IndexAction->setVisible(false);
    InstructionsFrame->Nav(InstructionsFrame->Help_File_Path, "view_preferences.htm");
  }
  const bool geek = DNA && DNA->Geek_Mode;
  for (const char* name : {"Parallel Processing", "Dialog Colors"}) {
    const int row = Page_Stack->indexOf(m_pages[name]);
    if (QListWidgetItem* item = Pages->item(row)) item->setHidden(!geek);
  }
}

void TSettingsForm::Save_Variables() {
  for (const TBinding& binding : m_bindings) {
    if (binding.Section != "SYS" && !Project_INI) continue;
    if (binding.Name == "MULTITHREAD" && !(DNA && DNA->Geek_Mode)) {
      SetVarBool("SYS", "MULTITHREAD", false);
      continue;
    }
    if (binding.Name == "COLOR_THEME") continue;  // stored when chosen
    binding.Save();
  }
}

void TSettingsForm::Finish_OK() {
  Save_Variables();
  const auto* imported = qobject_cast<QGroupBox*>(Control("SYS", "USE_IMPORTED_LANDGRID"));
  const bool use_imported = imported && imported->findChildren<QRadioButton*>().front()->isChecked();
  const std::string folder = static_cast<QLineEdit*>(Control("SYS", "IMPORTED_LANDGRID_FOLDER"))->text().toStdString();
  SetVarBool("SYS", "USE_IMPORTED_LANDGRID", use_imported);
  SetVarString("SYS", "IMPORTED_LANDGRID_FOLDER", folder);
  if (use_imported) {
    Coordinate_Converter.PLS.reset();
    std::string missing;
    if (!TVornObj::Test_Files(folder, missing))
      Zardoz_Warning("The following Land Grid files are missing from the folder:\r\n" + folder + missing + "\r\n\r\n" +
                     "Make sure you have generated the files from the LandGrid table");
  }
  try {
    if (DNA && DNA->Global_INI) DNA->Global_INI->UpdateFile();
    if (Project_INI) Project_INI->UpdateFile();
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
  if (Recommend_Restart)
    Zardoz_Warning(
        "You have made some changes that will not be fully implemented until the program has been restarted.  So "
        "please close the program and restart it.");
}

void TSettingsForm::done(int result) {
  if (result == QDialog::Accepted) Finish_OK();
  QDialog::done(result);
}

bool Show_Settings_Dialog() {
  TSettingsForm form(Main_Window());
  return form.exec() == QDialog::Accepted;
}

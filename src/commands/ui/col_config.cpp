#include "commands/ui/col_config.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <vector>

#include "commands/ui/command_windows.h"
#include "core/program_environment.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"

namespace {

struct TTypeButton {
  const char* group;
  const char* caption;
  int code;
  const char* hint;
};

// The column types the dialog offers, by group; codes are those of the
// datasheet file format (2, Boolean, and 16, status, are not offered).
const TTypeButton type_buttons[] = {
    {"Generic Data", "Text", 18, "Data within a Text column are shown and edited as plain text."},
    {"Generic Data", "Date", 4, "Data within a Date column are shown as dates and edited with a calendar."},
    {"Generic Data", "Pick List", 13, "Clicking on a cell within a Pick List column offers the items of a pick list."},
    {"Geographic/Spatial Data", "X or Y Coordinate", 21,
     "Data within an X or Y column are coordinates in the chosen units."},
    {"Geographic/Spatial Data", "Linear (Z) Dimension", 23,
     "Data within a Linear column are lengths or elevations in the chosen units."},
    {"Geographic/Spatial Data", "Area", 1, "Data within an Area column are areas in the chosen units."},
    {"Geographic/Spatial Data", "Meridian", 11, "Data within a Meridian column name land-grid meridians."},
    {"Graphic Data", "Color", 3,
     "Data within a Color column will be displayed as a color-filled rectangle.  Clicking on a cell within a Color "
     "column will activate a color-selection palette."},
    {"Graphic Data", "Pattern", 12,
     "Data within a Pattern column are drawn as fill patterns and picked from the pattern table."},
    {"Graphic Data", "Line Type", 9,
     "Data within a Line Type column are drawn as lines and picked with the line-type dialog."},
    {"Graphic Data", "Vector Symbol", 17,
     "Data within a Vector Symbol column are drawn as symbols of the symbol table."},
    {"Graphic Data", "Raster Symbol", 14, "Data within a Raster Symbol column are drawn as raster symbol pictures."},
    {"Linked Data", "File Name", 6, "Clicking on a cell within a File Name column opens a file dialog."},
    {"Linked Data", "Hyperlink", 7, "Clicking on a cell within a Hyperlink column opens the address."},
    {"Linked Data", "Image Name", 8, "Data within an Image Name column name picture files, shown as previews."},
    {"Linked Data", "OvDat File", 15, "Data within an OvDat File column name datasheet files."},
    {"Linked Data", "XYZ Table", 22, "Data within an XYZ Table column name XYZ tables."},
    {"Other Units", "Density", 5, "Data within a Density column are densities in the chosen units."},
    {"Other Units", "Mass", 10, "Data within a Mass column are masses in the chosen units."},
    {"Other Units", "Transmissivity", 19,
     "Data within a Transmissivity column are transmissivities in the chosen units."},
    {"Other Units", "Volume", 20, "Data within a Volume column are volumes in the chosen units."},
};

// The order in which a checked type is looked for when a column is stored.
constexpr int store_order[] = {1, 4, 3, 5, 6, 7, 8, 9, 23, 10, 11, 12, 13, 14, 15, 18, 19, 17, 20, 21, 22};

struct TUnitList {
  int code;  // the type the list belongs to
  QComboBox* TColConfig::*list;
  TOV_Unit_Set units;
  const char* default_name;
};

std::vector<TUnitList> unit_lists() {
  TOV_Unit_Set density = Unit_Range_Set(Density_Grams_Per_Cubic_Centimeter, Density_Tonnes_Per_Cubic_Meter);
  density.set(Units_Undefined);
  TOV_Unit_Set xy = Unit_Range_Set(XY_LCS_Feet, XY_UTM_Meters);
  xy.set(XY_DD);
  // In the order in which a unit is looked up when a column is stored.
  return {{1, &TColConfig::Area_List, Unit_Range_Set(Area_Acres, Area_Square_Yards), "Square Meters"},
          {5, &TColConfig::Density_List, density, "Grams Per Cubic Centimeter"},
          {10, &TColConfig::Mass_List, Unit_Range_Set(Mass_Kilograms, Mass_Tonnes), "Kilograms"},
          {23, &TColConfig::Linear_List, Unit_Range_Set(Linear_Centimeters, Linear_Yards), "Meters"},
          {19, &TColConfig::Transmissivity_List,
           Unit_Range_Set(Transmissivity_Gallons_Per_Day_Per_Foot, Transmissivity_Square_Meters_Per_Day),
           "Gallons Per Day Per Foot"},
          {20, &TColConfig::Volume_List, Unit_Range_Set(Volume_Acre_Feet, Volume_Liters), "Cubic Meters"},
          {21, &TColConfig::XY_List, xy, "Local Meters"}};
}

}  // namespace

TColConfig::TColConfig(IColumnConfigGrid& datasheet, QWidget* owner) : QDialog(owner), SuperGrid(datasheet) {
  setWindowFlag(Qt::Tool);
  resize(468, 412);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout();
  Left_Button = new QToolButton(this);
  Left_Button->setArrowType(Qt::LeftArrow);
  Right_Button = new QToolButton(this);
  Right_Button->setArrowType(Qt::RightArrow);
  auto* title_group = new QGroupBox(QStringLiteral("Column Title"), this);
  auto* title_layout = new QHBoxLayout(title_group);
  Column_Title = new QLineEdit(title_group);
  title_layout->addWidget(Column_Title);
  top->addWidget(Left_Button);
  top->addWidget(title_group, 1);
  top->addWidget(Right_Button);
  layout->addLayout(top);

  auto* pages = new QTabWidget(this);
  auto* page = new QWidget(pages);
  auto* page_layout = new QHBoxLayout(page);
  build_types(page_layout);
  pages->addTab(page, QStringLiteral("Content Type && Units"));
  layout->addWidget(pages, 1);

  auto* bottom = new QHBoxLayout();
  Select_PickList = new QPushButton(QStringLiteral("Select Pick List Type"), this);
  PickList_Popup = new QMenu(Select_PickList);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  bottom->addWidget(Select_PickList);
  bottom->addStretch(1);
  bottom->addWidget(OkButton);
  bottom->addWidget(HelpButton);
  layout->addLayout(bottom);

  connect(Left_Button, &QToolButton::clicked, this, &TColConfig::Move_Left);
  connect(Right_Button, &QToolButton::clicked, this, &TColConfig::Move_Right);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpButton, &QPushButton::clicked, this, [] { Show_Help_Topic(Help_Page_Of_Context(2250)); });
  connect(Select_PickList, &QPushButton::clicked, this, [this] {
    rebuild_pick_lists();
    PickList_Popup->popup(Select_PickList->mapToGlobal(QPoint(0, Select_PickList->height())));
  });
  connect(Types, &QButtonGroup::idClicked, this, &TColConfig::Update_Enabling);

  Apply_Form_Style(this);
  place_over_datasheet();
  Load_Column();
}

void TColConfig::build_types(QHBoxLayout* page) {
  Types = new QButtonGroup(this);
  // The groups stand in two columns: one above the other, the 21 types
  // made the dialog taller than a 1000-pixel screen. The groups with unit
  // lists keep the left column, where the lists go beside their types.
  auto* left = new QVBoxLayout();
  auto* right = new QVBoxLayout();
  page->addLayout(left, 3);
  page->addLayout(right, 2);
  // Where each type's button sits, so that its unit list goes beside it.
  std::map<int, std::pair<QGridLayout*, int>> places;
  QGridLayout* grid = nullptr;
  QString group;
  int row = 0;
  for (const TTypeButton& type : type_buttons) {
    if (group != type.group) {
      group = type.group;
      QVBoxLayout* column = group == "Graphic Data" || group == "Linked Data" ? right : left;
      column->addWidget(new QLabel(QStringLiteral("<b>") + group + QStringLiteral("</b>")));
      grid = new QGridLayout();
      column->addLayout(grid);
      row = 0;
    }
    auto* button = new QRadioButton(QString::fromUtf8(type.caption));
    button->setToolTip(QString::fromUtf8(type.hint));
    Types->addButton(button, type.code);
    grid->addWidget(button, row, 0);
    places[type.code] = {grid, row};
    ++row;
  }
  for (const TUnitList& entry : unit_lists()) {
    auto* list = new QComboBox(this);
    std::vector<std::string> names;
    List_Units_In_Set(entry.units, names);
    for (const std::string& name : names) list->addItem(QString::fromStdString(name));
    this->*entry.list = list;
    const auto& [type_grid, type_row] = places.at(entry.code);
    type_grid->addWidget(list, type_row, 1);
    connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this, &TColConfig::Update_Enabling);
  }
  left->addStretch(1);
  right->addStretch(1);
}

QRadioButton* TColConfig::Type_Button(int type_code) const {
  return qobject_cast<QRadioButton*>(Types->button(type_code));
}

void TColConfig::place_over_datasheet() {
  const int line = SuperGrid.Grid_Line_Width();
  const QPoint origin = SuperGrid.Client_Origin();
  const QPoint at(origin.x() + SuperGrid.Column_Width(0) + 2 * line,
                  origin.y() + SuperGrid.Row_Height(0) + SuperGrid.Row_Height(1) + 3 * line);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen && at.x() + width() > screen->geometry().right()) {
    if (const QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    return;
  }
  move(at);
}

void TColConfig::Load_Column() {
  if (SuperGrid.Current_Column() < 2) SuperGrid.Set_Current_Column(2);
  const int column = SuperGrid.Current_Column();
  SuperGrid.Select_Column(column);
  setWindowTitle(QStringLiteral("Column #%1 Parameters ...").arg(column - 1));
  Column_Title->setText(QString::fromStdString(SuperGrid.Column_Title(column)));
  Column_Title->selectAll();
  Types->setExclusive(false);
  for (QAbstractButton* button : Types->buttons()) button->setChecked(false);
  Types->setExclusive(true);
  if (QRadioButton* button = Type_Button(SuperGrid.Column_Type(column))) button->setChecked(true);
  const TOV_Units unit = SuperGrid.Column_Unit(column);
  for (const TUnitList& entry : unit_lists()) {
    QComboBox* list = this->*entry.list;
    const QString name =
        entry.units.test(unit) ? QString::fromStdString(Unit_Table[unit].Name) : QString::fromUtf8(entry.default_name);
    list->setCurrentIndex(list->findText(name));
  }
  if (isVisible()) Column_Title->setFocus();
  Update_Enabling();
}

void TColConfig::Store_Column() {
  const int column = SuperGrid.Current_Column();
  SuperGrid.Set_Column_Title(column, Column_Title->text().toStdString());
  SuperGrid.Go_To_First_Data_Row();
  int type = -1;
  for (const int code : store_order)
    if (const QRadioButton* button = Type_Button(code); button && button->isChecked()) {
      type = code;
      break;
    }
  if (type >= 0) SuperGrid.Set_Column_Type(column, type);
  TOV_Units unit = Units_Undefined;
  for (const TUnitList& entry : unit_lists())
    if (entry.code == type) {
      unit = Units_From_Name_In_Set(entry.units, (this->*entry.list)->currentText().toStdString());
      break;
    }
  SuperGrid.Set_Column_Unit(column, unit);
  SuperGrid.Renew();
}

void TColConfig::Move_Left() {
  if (SuperGrid.Current_Column() <= 1) return;
  Store_Column();
  SuperGrid.Set_Current_Column(SuperGrid.Current_Column() - 1);
  Load_Column();
}

void TColConfig::Move_Right() {
  if (SuperGrid.Current_Column() >= SuperGrid.Column_Count() - 1) return;
  Store_Column();
  SuperGrid.Set_Current_Column(SuperGrid.Current_Column() + 1);
  Load_Column();
}

void TColConfig::Update_Enabling() {
  for (const TUnitList& entry : unit_lists()) {
    const QRadioButton* button = Type_Button(entry.code);
    (this->*entry.list)->setEnabled(button && button->isChecked());
  }
  const QRadioButton* pick_list = Type_Button(13);
  Select_PickList->setEnabled(pick_list && pick_list->isChecked());
}

QStringList TColConfig::Pick_List_Names() {
  QStringList names;
  if (!DNA) return names;
  const QDir tables(QString::fromStdString(DNA->Orvane_Tables_Folder));
  for (const QFileInfo& file : tables.entryInfoList({QStringLiteral("Pik_*.txt")}, QDir::Files))
    names << file.completeBaseName().mid(4);
  names.sort();
  return names;
}

void TColConfig::rebuild_pick_lists() {
  PickList_Popup->clear();
  for (const QString& name : Pick_List_Names())
    connect(PickList_Popup->addAction(name), &QAction::triggered, this, [this, name] { Column_Title->setText(name); });
}

void TColConfig::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Column_Title->selectAll();
  Column_Title->setFocus();
}

void TColConfig::done(int result) {
  Store_Column();
  QDialog::done(result);
}

bool Show_Column_Config(IColumnConfigGrid& datasheet) {
  TColConfig dialog(datasheet, Command_Main_Window());
  return dialog.exec() == QDialog::Accepted;
}

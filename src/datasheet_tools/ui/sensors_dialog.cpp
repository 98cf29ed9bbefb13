/*
 * Shows tablet sensor readings as map coordinates, directions and land-grid texts, and copies them
 * into the sheet's current row. Form_Activate loads the settings from the SYS variables, lists the
 * sensors and takes a first sample; after that the Sample button or the timer calls Update_Data.
 * Controls and menu items report to Button_Click, which stores a changed setting at once, so that
 * Update_Data finds it when it reads the variables again. Most arrays here run in parallel by
 * index, so their orders must stay in step. A second dialog lists raw readings for diagnosis.
 */
#include "datasheet_tools/ui/sensors_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "commands/command_services.h"
#include "coords/ui/projection_tools.h"
#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/plane_orientation.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet/row_column_requests.h"
#include "datasheet/super_grid.h"

namespace {

// Indexed by TSensorValue cast to int, so the order must follow that enum; Value_Panels and
// Column_Lists use the same index.
const char* const Value_Captions[Sensor_Value_Count] = {
    "Date:",          "Time:",      "X (Easting):", "Y (Northing):",   "Elevation:",      "Azimuth:",
    "Dip Direction:", "Dip Angle:", "Section:",     "Footage Offset:", "Quarter/Quarter:"};

// Indexed by TVisible. An entry without a key has no stored setting: Form_Activate leaves its item
// unchecked and Button_Click writes nothing for it.
const char* const Display_Keys[8] = {
    "OVS_DISPLAY_DATE",      "OVS_DISPLAY_TIME",    "OVS_DISPLAY_XY",  "",
    "OVS_DISPLAY_ELEVATION", "OVS_DISPLAY_AZIMUTH", "OVS_DISPLAY_DIP", "OVS_DISPLAY_PLS"};
const char* const Visible_Captions[8] = {"Date",    "Time", "XY Coordinates",    "Error Radius", "Elevation",
                                         "Azimuth", "Dip",  "Public Land Survey"};
// The position is the number stored in OVS_XY_OUTPUT, so a new order would change the meaning of
// saved settings. A doubled && shows as one &, because Qt takes a single one as the mark of a
// shortcut letter.
const char* const Output_Captions[9] = {"Decimal Degrees",    "Degrees && Minutes", "Deg, Min, && Seconds",
                                        "Local Feet",         "Local Meters",       "State Plane Feet",
                                        "State Plane Meters", "UTM Feet",           "UTM Meters"};
// Lists the assignments in the order of the Connect page. Connection_Captions and Connection_Lists
// use the same index.
const TSensorAssignment Connection_Assignments[7] = {saLongitude, saLatitude, saElevation, saAzimuth,
                                                     saTiltX,     saTiltY,    saTiltZ};
const char* const Connection_Captions[7] = {
    "Longitude:", "Latitude:", "Elevation:", "Azimuth:", "X-Tilt:", "Y-Tilt:", "Z-Tilt:"};

// Positions within Visible_Items, Visible_Captions and Display_Keys. Group_Visible relies on them.
enum TVisible { vDate, vTime, vXY, vError, vElevation, vAzimuth, vDip, vPLS };

double now_value() {
  // The clock is read once for both parts. Two reads around midnight could join the old date to
  // the new time.
  const QDateTime now = QDateTime::currentDateTime();
  double date = 0, time = 0;
  Try_Encode_Date(now.date().year(), now.date().month(), now.date().day(), date);
  Try_Encode_Time(now.time().hour(), now.time().minute(), now.time().second(), 0, time);
  return Combine_Date_Time(date, time);
}

QToolButton* tool_button(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(hint);
  return button;
}

void set_panel(QLabel* panel, const TSensorText& text) {
  panel->setText(QString::fromStdString(text.Text));
  // The hint is replaced together with the text, so a hint from an earlier sample cannot remain on
  // a new value.
  panel->setToolTip(QString::fromStdString(text.Hint));
}

// The sensor and quantity of each assignment, from the sixteen SYS
// OVS_<value>_SENSOR and OVS_<value>_FIELD texts.
void Read_Sensor_Field_Assignments() {
  for (int k = 0; k < Sensor_Assignment_Count; ++k) {
    const auto assignment = static_cast<TSensorAssignment>(k);
    // Each assignment has two variables that share this stem, one ending in _SENSOR and one in
    // _FIELD. A reading is later matched on both names.
    const std::string key = std::string("OVS_") + Sensor_Assignment_Key(assignment);
    Sensor_Assignments()[assignment] = {GetVarString("SYS", key + "_SENSOR", ""),
                                        GetVarString("SYS", key + "_FIELD", "")};
  }
}

// Reads the settings afresh at each call and keeps no copy. That is why the menu handlers need
// only store a variable for the next sample to follow it.
TSensorOutput Read_Sensor_Output() {
  TSensorOutput output;
  output.XY_Output = GetVarInt("SYS", "OVS_XY_OUTPUT", 0);
  output.US_Dates = GetVarBool("SYS", "OVS_US_DATES", false);
  output.US_Time = GetVarBool("SYS", "OVS_US_TIME", false);
  output.Feet = GetVarBool("SYS", "OVS_FEET", false);
  output.SPC_Zone = GetVarInt("SYS", "OVS_SPC_ZONE", 0);
  output.UTM_Datum = GetVarInt("SYS", "OVS_UTM_DATUM", 0);
  output.UTM_Zone = GetVarInt("SYS", "OVS_UTM_ZONE", 0);
  output.LCS_Origin_Lon = GetVarFloat("SYS", "OVS_LCS_ORIGIN_LON", 0);
  output.LCS_Origin_Lat = GetVarFloat("SYS", "OVS_LCS_ORIGIN_LAT", 0);
  return output;
}

}  // namespace

TSensorsDialog::TSensorsDialog(QWidget* parent) : TTabletBase(parent) {
  setObjectName("SensorsDialog");
  setWindowTitle("Sensor Detector");
  Timer = new QTimer(this);
  // Timed sampling runs the same method as the Sample button; Configure_Sampling decides whether
  // the timer is running.
  connect(Timer, &QTimer::timeout, this, &TSensorsDialog::Update_Data);
  Page_Control = new QTabWidget(this);
  Page_Control->setObjectName("Page_Control");

  // Acquire.
  auto* acquire = new QWidget;
  acquire->setObjectName("Acquire_Page");
  auto* buttons = new QHBoxLayout;
  Ok_Button = tool_button(acquire, "Ok_Button", "Save", "Accept: Copy current data into designated datasheet columns.");
  Refresh_Data_Button = tool_button(acquire, "Refresh_Data_Button", "Sample", "Refresh: Re-sample sensors.");
  Map_Button = tool_button(acquire, "Map_Button", "Map");
  Setup_Button = tool_button(acquire, "Setup_Button", "Options");
  Decrease_Time_Button = tool_button(acquire, "Decrease_Time_Button", "-1");
  Sampling_Interval_Label = new QLabel(acquire);
  Sampling_Interval_Label->setObjectName("Sampling_Interval_Label");
  // A label does not paint its Window colour by itself. Without this the cyan that
  // Show_Sampling_State sets while sampling is on would not show.
  Sampling_Interval_Label->setAutoFillBackground(true);
  auto* seconds = new QLabel("Seconds", acquire);
  Increase_Time_Button = tool_button(acquire, "Increase_Time_Button", "+1");
  Auto_Sample_Button = tool_button(acquire, "Auto_Sample_Button", "Auto",
                                   "Enable/disable time-based sampling.  Not available if PLS (Range, Township) is "
                                   "activated.");
  for (QWidget* control :
       {static_cast<QWidget*>(Ok_Button), static_cast<QWidget*>(Refresh_Data_Button), static_cast<QWidget*>(Map_Button),
        static_cast<QWidget*>(Setup_Button), static_cast<QWidget*>(Decrease_Time_Button),
        static_cast<QWidget*>(Sampling_Interval_Label), static_cast<QWidget*>(seconds),
        static_cast<QWidget*>(Increase_Time_Button), static_cast<QWidget*>(Auto_Sample_Button)})
    buttons->addWidget(control);
  buttons->addStretch(1);
  // Map and Options are left out because a click on them only opens their menus; the menu items
  // report for themselves.
  for (QToolButton* button :
       {Ok_Button, Refresh_Data_Button, Decrease_Time_Button, Increase_Time_Button, Auto_Sample_Button})
    Route_Click(button);

  Map_Popup = new QMenu(this);
  for (const char* caption : {"Bing Maps", "Google Maps", "Google Earth"}) {
    QAction* item = Map_Popup->addAction(caption);
    // The action itself is the sender, and Button_Click tells the map services apart by its
    // caption. A changed caption must be changed there as well.
    connect(item, &QAction::triggered, this, [this, item] { Button_Click(item); });
  }
  Map_Button->setMenu(Map_Popup);
  Map_Button->setPopupMode(QToolButton::InstantPopup);
  Sensor_Configuration_Popup = new QMenu(this);
  QMenu* visible = Sensor_Configuration_Popup->addMenu("Visible Fields");
  for (int k = 0; k < 8; ++k) {
    Visible_Items[k] = visible->addAction(Visible_Captions[k]);
    Visible_Items[k]->setCheckable(true);
  }
  QMenu* output = Sensor_Configuration_Popup->addMenu("Output Coordinates");
  // An action group is exclusive by default, so checking one output form clears the one checked
  // before.
  auto* output_group = new QActionGroup(this);
  for (int k = 0; k < 9; ++k) {
    Output_Items[k] = output->addAction(Output_Captions[k]);
    Output_Items[k]->setCheckable(true);
    output_group->addAction(Output_Items[k]);
  }
  // Adds a submenu with two exclusive choices. The two pointers are passed by reference so that
  // the actions end up in the dialog's members, where Button_Click compares them with the sender.
  const auto radio_pair = [this](const char* menu_caption, const char* first, const char* second, QAction*& a,
                                 QAction*& b) {
    QMenu* menu = Sensor_Configuration_Popup->addMenu(menu_caption);
    auto* group = new QActionGroup(this);
    a = menu->addAction(first);
    b = menu->addAction(second);
    for (QAction* item : {a, b}) {
      item->setCheckable(true);
      group->addAction(item);
    }
  };
  radio_pair("Units", "Feet", "Meters", Feet_Item, Meters_Item);
  radio_pair("Date Format", "Month:Day:Year", "Day:Month:Year", US_Date_Item, Day_First_Item);
  radio_pair("Time Format", "12-Hour (am/pm)", "24-Hour", Twelve_Hour_Item, Twenty_Four_Hour_Item);
  // Must come after all submenus are built, because it collects the actions that exist now.
  // Actions that have a menu only open a submenu and are passed over, so just the real choices
  // report.
  for (QAction* item : Sensor_Configuration_Popup->findChildren<QAction*>())
    if (!item->menu()) connect(item, &QAction::triggered, this, [this, item] { Button_Click(item); });
  Setup_Button->setMenu(Sensor_Configuration_Popup);
  Setup_Button->setPopupMode(QToolButton::InstantPopup);

  auto* values = new QWidget;
  auto* grid = new QGridLayout(values);
  for (int k = 0; k < Sensor_Value_Count; ++k) {
    Value_Labels[k] = new QLabel(Value_Captions[k], values);
    Value_Panels[k] = new QLabel(values);
    Value_Panels[k]->setObjectName(QString("Value_%1").arg(Sensor_Value_Key(static_cast<TSensorValue>(k))));
    Value_Panels[k]->setFrameShape(QFrame::Panel);
    Column_Lists[k] = new QComboBox(values);
    Column_Lists[k]->setObjectName(QString("Column_%1").arg(Sensor_Value_Key(static_cast<TSensorValue>(k))));
    Column_Lists[k]->setMaxVisibleItems(12);
    grid->addWidget(Value_Labels[k], k, 0);
    grid->addWidget(Value_Panels[k], k, 1);
    grid->addWidget(Column_Lists[k], k, 2);
    // The activated signal comes only from a choice by the user. Fill_Column_Lists can therefore
    // clear and preset the lists without storing anything.
    connect(Column_Lists[k], &QComboBox::activated, this, [this, k] { Button_Click(Column_Lists[k]); });
  }
  // The empty row below the last value takes the spare height, which keeps the value rows together
  // at the top.
  grid->setRowStretch(Sensor_Value_Count, 1);
  auto* scroll = new QScrollArea(acquire);
  scroll->setWidget(values);
  scroll->setWidgetResizable(true);
  Sensor_State_Label = new QLabel(acquire);
  Sensor_State_Label->setObjectName("Sensor_State_Label");
  Dpanel = new QLabel(acquire);
  Dpanel->setObjectName("Dpanel");
  auto* acquire_layout = new QVBoxLayout(acquire);
  acquire_layout->addLayout(buttons);
  acquire_layout->addWidget(Sensor_State_Label);
  acquire_layout->addWidget(new QLabel("Output Columns", acquire));
  acquire_layout->addWidget(scroll, 1);
  acquire_layout->addWidget(Dpanel);

  // Connect.
  auto* connections = new QWidget;
  connections->setObjectName("Connections_Page");
  auto* connection_layout = new QGridLayout(connections);
  Refresh_Connections_Button = tool_button(connections, "Refresh_Connections_Button", "Refresh");
  Diagnostics_Button = tool_button(connections, "Diagnostics_Button", "Diagnostics");
  Route_Click(Refresh_Connections_Button);
  Route_Click(Diagnostics_Button);
  connection_layout->addWidget(Refresh_Connections_Button, 0, 0);
  connection_layout->addWidget(Diagnostics_Button, 0, 1);
  // Row 0 of the grid holds the two buttons, so list k goes into row k + 1; the seven lists fill
  // rows 1 to 7 and row 8 takes the spare height.
  for (int k = 0; k < 7; ++k) {
    connection_layout->addWidget(new QLabel(Connection_Captions[k], connections), k + 1, 0);
    Connection_Lists[k] = new QComboBox(connections);
    Connection_Lists[k]->setObjectName(QString("Connection_%1").arg(k));
    connection_layout->addWidget(Connection_Lists[k], k + 1, 1);
    connect(Connection_Lists[k], &QComboBox::activated, this, [this, k] { Button_Click(Connection_Lists[k]); });
  }
  connection_layout->setRowStretch(8, 1);

  // Datum.
  auto* datum = new QWidget;
  datum->setObjectName("Projections_Page");
  auto* origin_group = new QGroupBox("Local Coordinate System Origin (0,0)", datum);
  LCS_Origin_Latitude = new QLineEdit(origin_group);
  LCS_Origin_Latitude->setObjectName("LCS_Origin_Latitude");
  LCS_Origin_Longitude = new QLineEdit(origin_group);
  LCS_Origin_Longitude->setObjectName("LCS_Origin_Longitude");
  auto* origin_layout = new QGridLayout(origin_group);
  origin_layout->addWidget(new QLabel("Latitude:", origin_group), 0, 0);
  origin_layout->addWidget(LCS_Origin_Latitude, 0, 1);
  origin_layout->addWidget(new QLabel("Longitude:", origin_group), 1, 0);
  origin_layout->addWidget(LCS_Origin_Longitude, 1, 1);
  auto* spc_group = new QGroupBox("State Plane Coordinate Zone", datum);
  SPC_Zone_Button = new TOvSPCZoneBtn(spc_group);
  (new QVBoxLayout(spc_group))->addWidget(SPC_Zone_Button);
  auto* utm_group = new QGroupBox("UTM Datum && Zone", datum);
  utm_group->setTitle("UTM Datum & Zone");
  Datum_Button = new TOvDatumBtn(utm_group);
  UTM_Zone_Button = new TOvUTMZoneBtn(utm_group);
  auto* utm_layout = new QVBoxLayout(utm_group);
  utm_layout->addWidget(Datum_Button);
  utm_layout->addWidget(UTM_Zone_Button);
  Load_Project_Button = tool_button(datum, "Load_Project_Button", "Load Project Settings");
  Route_Click(Load_Project_Button);
  auto* datum_layout = new QVBoxLayout(datum);
  datum_layout->addWidget(origin_group);
  datum_layout->addWidget(spc_group);
  datum_layout->addWidget(utm_group);
  datum_layout->addWidget(Load_Project_Button);
  datum_layout->addStretch(1);
  // editingFinished comes on Enter or when the box loses the focus, so a half-typed coordinate is
  // not stored at each key.
  for (QLineEdit* edit : {LCS_Origin_Latitude, LCS_Origin_Longitude})
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { Button_Click(edit); });
  // The element type is spelled out because the three buttons are of different classes, and a
  // plain list in braces would not settle on their common base.
  for (TOvBitBtn* button : std::initializer_list<TOvBitBtn*>{SPC_Zone_Button, Datum_Button, UTM_Zone_Button})
    connect(button, &TOvBitBtn::changed, this, [this, button] { Button_Click(button); });

  Page_Control->addTab(acquire, "Acquire");
  Page_Control->addTab(connections, "Connect");
  Page_Control->addTab(datum, "Datum");
  Client_Layout()->addWidget(Page_Control, 1);
}

// Several values can share one menu item: easting and northing go together, as do dip direction
// and dip angle. Section, footage and quarter take the default branch, and so would a value newly
// added to the enum.
bool TSensorsDialog::Group_Visible(TSensorValue value) const {
  switch (value) {
    case svDate:
      return Visible_Items[vDate]->isChecked();
    case svTime:
      return Visible_Items[vTime]->isChecked();
    case svEasting:
    case svNorthing:
      return Visible_Items[vXY]->isChecked();
    case svElevation:
      return Visible_Items[vElevation]->isChecked();
    case svAzimuth:
      return Visible_Items[vAzimuth]->isChecked();
    case svDip_Direction:
    case svDip_Angle:
      return Visible_Items[vDip]->isChecked();
    default:
      return Visible_Items[vPLS]->isChecked();
  }
}

void TSensorsDialog::Form_Activate() {
  TTabletBase::Form_Activate();
  Configure("Sensor Detector", clWhite, 0xFF0000, Tablet_Font_Size());
  // Sampling stays off while the settings load, so the timer cannot run Update_Data on half-loaded
  // controls. Form_Redraw starts it again through Configure_Sampling.
  Timer->stop();
  Auto_Sample = GetVarBool("SYS", "OVS_AUTOMATIC_SAMPLING", false);
  // Keeps a stored interval within the range the buttons allow: 0 becomes 1 and 500 becomes 60
  // seconds.
  Sampling_Interval = std::clamp(GetVarInt("SYS", "OVS_SAMPLING_INTERVAL", 1), 1, 60);
  for (int k = 0; k < 8; ++k)
    Visible_Items[k]->setChecked(Display_Keys[k][0] != '\0' && GetVarBool("SYS", Display_Keys[k], false));
  const TSensorOutput output = Read_Sensor_Output();
  // The stored number is used as an array index, so a value outside 0 to 8 is ignored and changes
  // no check mark.
  if (output.XY_Output >= 0 && output.XY_Output <= 8) Output_Items[output.XY_Output]->setChecked(true);
  (output.Feet ? Feet_Item : Meters_Item)->setChecked(true);
  (output.US_Dates ? US_Date_Item : Day_First_Item)->setChecked(true);
  (output.US_Time ? Twelve_Hour_Item : Twenty_Four_Hour_Item)->setChecked(true);
  // Has to follow the loop over the visible fields, because a checked Public Land Survey item
  // switches automatic sampling off. It also stores the clamped interval.
  Show_Sampling_State();
  Fill_Column_Lists();
  LCS_Origin_Longitude->setText(QString::fromStdString(Real_To_Text(9, output.LCS_Origin_Lon)));
  LCS_Origin_Latitude->setText(QString::fromStdString(Real_To_Text(9, output.LCS_Origin_Lat)));
  {
    // Blocks the changed signals while the three buttons are set. Otherwise setting the first
    // could run Store_Datum_Settings and save the old datum and zone of the others over the stored
    // ones. The braces end the blocking.
    const QSignalBlocker spc(SPC_Zone_Button), datum(Datum_Button), utm(UTM_Zone_Button);
    SPC_Zone_Button->Set_Zone(output.SPC_Zone);
    Datum_Button->Set_Datum(output.UTM_Datum);
    UTM_Zone_Button->Set_Zone(output.UTM_Zone);
  }
  // The assignments must be in place before Refresh_Connections, which marks the assigned sensor
  // in each list.
  Read_Sensor_Field_Assignments();
  Refresh_Connections();
  Zardoz_Close();
  Form_Redraw();
  Update_Data();
  Show_Configured();
}

void TSensorsDialog::Fill_Column_Lists() {
  if (!SuperGrid) return;
  // The extra first entry means that the value is not copied. It shifts the data columns by one,
  // so list index 1 is the first data column.
  QStringList entries{"n/a"};
  for (const std::string& entry : Data_Column_Entries(*SuperGrid)) entries << QString::fromStdString(entry);
  for (int k = 0; k < Sensor_Value_Count; ++k) {
    Column_Lists[k]->clear();
    Column_Lists[k]->addItems(entries);
    const std::string key = std::string("OVS_") + Sensor_Value_Key(static_cast<TSensorValue>(k)) + "_COLUMN";
    // The stored number is the list index plus 2, and the default 2 gives index 0, "n/a". A stored
    // 5 gives index 3, the third data column. On a sheet with two data columns a stored 9 is
    // clamped to index 2, the last entry.
    Column_Lists[k]->setCurrentIndex(std::clamp(GetVarInt("SYS", key, 2) - 2, 0, static_cast<int>(entries.size()) - 1));
  }
}

void TSensorsDialog::Refresh_Connections() {
  // Must come before the list update, which shows what Sensor_Readings then holds. The arguments
  // ask for 100 passes without activating the sensors again at each pass.
  Read_Tablet_Sensors(100, false);
  Update_Field_List();
  Refresh_Connections_Button->setText("Refresh");
  Sensor_State_Label->setText(Sensor_Readings().empty() ? QStringLiteral("No sensors detected.") : QString());
  Sensor_State_Label->setVisible(Sensor_Readings().empty());
}

void TSensorsDialog::Update_Field_List() {
  for (int k = 0; k < 7; ++k) {
    QComboBox* list = Connection_Lists[k];
    list->clear();
    const TOvSensor_Rec& assigned = Sensor_Assignments()[Connection_Assignments[k]];
    // Stays -1 when the assigned sensor is not among the readings. The box then shows nothing
    // chosen, while the assignment itself is left alone.
    int chosen = -1;
    for (const TSensor_Rec& entry : Sensor_Readings()) {
      // Each reading gets one entry, in the order of Sensor_Readings. Button_Click relies on this
      // when it uses the chosen index to look up the reading.
      list->addItem(QString::fromStdString(entry.Sensor_Name + ":" + entry.Field_Name));
      if (entry.Sensor_Name == assigned.Sensor && entry.Field_Name == assigned.Field) chosen = list->count() - 1;
    }
    list->setCurrentIndex(chosen);
  }
}

void TSensorsDialog::Form_Redraw() {
  // Group_Visible uses the menu actions, so a redraw that arrives before they are made has to stop
  // here.
  if (!Visible_Items[0]) return;
  int widest = 0;
  for (int k = 0; k < Sensor_Value_Count; ++k) {
    const bool shown = Group_Visible(static_cast<TSensorValue>(k));
    for (QWidget* part : {static_cast<QWidget*>(Value_Labels[k]), static_cast<QWidget*>(Value_Panels[k]),
                          static_cast<QWidget*>(Column_Lists[k])})
      part->setVisible(shown);
    // Only shown captions count, so hiding a group with a long caption lets the caption column
    // shrink.
    if (shown) widest = std::max(widest, Text_Extent(Value_Labels[k]->text(), Value_Labels[k]->font()).width());
  }
  for (QLabel* label : Value_Labels) label->setFixedWidth(widest + 10);
  // A redraw also brings the timer into line with Auto_Sample. Starting a running timer begins its
  // interval anew.
  Configure_Sampling();
  update();
}

void TSensorsDialog::Configure_Sampling() {
  if (Auto_Sample)
    Timer->start(Sampling_Interval * 1000);
  else
    Timer->stop();
}

void TSensorsDialog::Show_Sampling_State() {
  // Land-grid texts and timed sampling exclude each other. As the flag is cleared and stored here,
  // hiding the land grid later does not turn sampling on again; the user has to press Auto.
  if (Visible_Items[vPLS]->isChecked()) Auto_Sample = false;
  QPalette palette = Sampling_Interval_Label->palette();
  if (Auto_Sample) {
    Sampling_Interval_Label->setText(QString(" %1 ").arg(Sampling_Interval));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Window, Qt::cyan);
  } else {
    Sampling_Interval_Label->setText(" n/a ");
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  }
  Sampling_Interval_Label->setPalette(palette);
  // The interval can be changed only while sampling is on. When it is off the label shows "n/a",
  // but Sampling_Interval keeps its number for the next time.
  for (QWidget* control : {static_cast<QWidget*>(Decrease_Time_Button), static_cast<QWidget*>(Increase_Time_Button),
                           static_cast<QWidget*>(Sampling_Interval_Label)})
    control->setEnabled(Auto_Sample);
  Auto_Sample_Button->setChecked(Auto_Sample);
  // Every change of the sampling state passes through this method, so this is the one place where
  // both settings are saved.
  SetVarBool("SYS", "OVS_AUTOMATIC_SAMPLING", Auto_Sample);
  SetVarInt("SYS", "OVS_SAMPLING_INTERVAL", Sampling_Interval);
}

void TSensorsDialog::Update_Data() {
  // All panels are emptied first, so a value that cannot be worked out this time does not keep
  // showing the earlier sample.
  for (QLabel* panel : Value_Panels) panel->clear();
  const TSensorOutput output = Read_Sensor_Output();
  const int rotation = Tablet_Orientation();
  const double now = now_value();
  // Starts from zero at each sample, so the panels can become narrower again when the texts get
  // shorter.
  Max_Width = 0;
  if (Group_Visible(svDate))
    Value_Panels[svDate]->setText(QString::fromStdString(Sensor_Date_Text(now, output.US_Dates)));
  if (Group_Visible(svTime))
    Value_Panels[svTime]->setText(QString::fromStdString(Sensor_Time_Text(now, output.US_Time)));
  // Position is read even when the coordinates are hidden: the map commands and the land-grid
  // texts need it too. NaN stands for a missing reading.
  Sensor_Longitude = Get_Assigned_Reading(saLongitude, rotation);
  Sensor_Latitude = Get_Assigned_Reading(saLatitude, rotation);
  if (Group_Visible(svEasting)) {
    TSensorText easting, northing;
    Sensor_XY_Texts(Sensor_Longitude, Sensor_Latitude, output, easting, northing);
    set_panel(Value_Panels[svEasting], easting);
    set_panel(Value_Panels[svNorthing], northing);
  }
  Sensor_Elevation = Get_Assigned_Reading(saElevation, rotation);
  if (Group_Visible(svElevation))
    set_panel(Value_Panels[svElevation], Sensor_Elevation_Text(Sensor_Elevation, output.Feet));
  Sensor_Azimuth = Get_Assigned_Reading(saAzimuth, rotation);
  if (Group_Visible(svAzimuth)) set_panel(Value_Panels[svAzimuth], Sensor_Azimuth_Text(Sensor_Azimuth));
  Sensor_Tilt_X = Get_Assigned_Reading(saTiltX, rotation);
  Sensor_Tilt_Y = Get_Assigned_Reading(saTiltY, rotation);
  Sensor_Tilt_Z = Get_Assigned_Reading(saTiltZ, rotation);
  Dpanel->clear();
  // All four readings must be present, as one NaN would spoil the result; without them both panels
  // stay empty. The Z tilt is only checked and shown in the diagnostics, it does not enter the
  // calculation.
  if (Group_Visible(svDip_Direction) && !std::isnan(Sensor_Azimuth) && !std::isnan(Sensor_Tilt_X) &&
      !std::isnan(Sensor_Tilt_Y) && !std::isnan(Sensor_Tilt_Z)) {
    double azimuth_1 = 0, azimuth_2 = 0, dip_direction = 0, dip = 0;
    // The X and Y tilts are treated as two lines lying in the measured plane. This gives the
    // compass direction of each, and with the absolute tilts as their plunges the two lines
    // determine the dip direction and dip.
    Tilt_Line_Azimuths(rotation, Sensor_Azimuth, Sensor_Tilt_X, Sensor_Tilt_Y, azimuth_1, azimuth_2);
    Plane_From_Two_Lines(dip_direction, dip, azimuth_1, std::fabs(Sensor_Tilt_X), azimuth_2, std::fabs(Sensor_Tilt_Y));
    // Directions are shown with one decimal and the diagnostics as whole numbers: 12.34 gives
    // "12.3" in the panel and "12" in the line below.
    const auto one = [](double value) { return Format_Text_Settings(Local_Format_Settings(), "%.1f", value); };
    const auto none = [](double value) { return Format_Text_Settings(Local_Format_Settings(), "%.0f", value); };
    Value_Panels[svDip_Direction]->setText(QString::fromStdString(one(dip_direction)));
    Value_Panels[svDip_Angle]->setText(QString::fromStdString(one(dip)));
    // The parts are the rotation, the X, Y and Z tilts, then azimuth and plunge of the first line
    // and of the second, with "|" between them.
    Dpanel->setText(QString::fromStdString("Diagnostics:" + std::to_string(rotation) + "|" + none(Sensor_Tilt_X) + "|" +
                                           none(Sensor_Tilt_Y) + "|" + none(Sensor_Tilt_Z) + "|" + none(azimuth_1) +
                                           "|" + none(std::fabs(Sensor_Tilt_X)) + "|" + none(azimuth_2) + "|" +
                                           none(std::fabs(Sensor_Tilt_Y))));
  }
  if (Group_Visible(svSection)) {
    TSensorText section, footage, quarter;
    Sensor_Land_Grid_Texts(Sensor_Longitude, Sensor_Latitude, output, section, footage, quarter);
    set_panel(Value_Panels[svSection], section);
    set_panel(Value_Panels[svFootage], footage);
    set_panel(Value_Panels[svQuarter], quarter);
  }
  // Takes two passes. The width is known only after every shown panel has been checked, and then
  // all of them get the same minimum with 10 pixels to spare.
  for (int k = 0; k < Sensor_Value_Count; ++k)
    if (Group_Visible(static_cast<TSensorValue>(k))) Check_Width(Value_Panels[k]);
  for (int k = 0; k < Sensor_Value_Count; ++k)
    if (Group_Visible(static_cast<TSensorValue>(k))) Value_Panels[k]->setMinimumWidth(Max_Width + 10);
}

// Saves all five settings whichever one changed, so the controls must all hold valid values before
// it is called. Text that is not a number is stored as 0.
void TSensorsDialog::Store_Datum_Settings() {
  SetVarFloat("SYS", "OVS_LCS_ORIGIN_LAT", Text_To_Real_Def(LCS_Origin_Latitude->text().toStdString(), 0));
  SetVarFloat("SYS", "OVS_LCS_ORIGIN_LON", Text_To_Real_Def(LCS_Origin_Longitude->text().toStdString(), 0));
  SetVarInt("SYS", "OVS_SPC_ZONE", SPC_Zone_Button->Zone());
  SetVarInt("SYS", "OVS_UTM_DATUM", Datum_Button->Datum());
  SetVarInt("SYS", "OVS_UTM_ZONE", UTM_Zone_Button->Zone());
}

void TSensorsDialog::Button_Click(QObject* sender) {
  TTabletBase::Button_Click(sender);
  // Holds back timed samples while a command runs, so that a dialog opened from here does not have
  // the values change behind it. The handled commands other than OK reach Configure_Sampling at
  // the end, which starts the timer again if Auto is on.
  Timer->stop();
  if (sender == Ok_Button) {
    if (SuperGrid) {
      // Values go into a data row, never into the titles or units.
      if (SuperGrid->Row < SuperGrid->First_Data_Row()) SuperGrid->Row = SuperGrid->First_Data_Row();
      // List index 0 is "n/a" and writes nothing. The others go to grid column index + 1, so the
      // first data entry, index 1, lands in column 2, after the record number and Use columns.
      for (int k = 0; k < Sensor_Value_Count; ++k)
        if (Column_Lists[k]->currentIndex() > 0)
          SuperGrid->Set_Cells(Column_Lists[k]->currentIndex() + 1, SuperGrid->Row,
                               Value_Panels[k]->text().toStdString());
      SuperGrid->Set_Modified(true);
    }
    accept();
    return;
  }
  // Gives null for senders that are not menu actions, so the caption tests below are skipped for
  // buttons and lists.
  const auto* item = qobject_cast<const QAction*>(sender);
  if (item && (item->text() == "Bing Maps" || item->text() == "Google Maps")) {
    // Without a position there is nothing to show, and the command does nothing.
    if (!std::isnan(Sensor_Longitude) && !std::isnan(Sensor_Latitude)) {
      // The address needs a point as decimal mark: a decimal comma would run into the comma that
      // separates latitude from longitude in the query.
      const std::string latitude = Real_To_US_Text(6, Sensor_Latitude);
      const std::string longitude = Real_To_US_Text(6, Sensor_Longitude);
      if (item->text() == "Bing Maps")
        Shell_Open("https://www.bing.com/maps?cp=" + latitude + "~" + longitude + "&lvl=20&sp=point." + latitude + "_" +
                   longitude + "_GPS%20Location_Longitude:%20" + longitude + ",%20Latitude:%20" + latitude);
      else
        Shell_Open("https://www.google.com/maps/search/?api=1&query=" + latitude + "," + longitude);
    }
  } else if (item && item->text() == "Google Earth") {
    if (!std::isnan(Sensor_Longitude) && !std::isnan(Sensor_Latitude)) {
      // The service is a hook that may not be set. The test keeps an empty one from being called
      // and tells the user instead.
      if (const auto& show = Command_Services().Show_Point_In_Google_Earth)
        show(171, Sensor_Longitude, Sensor_Latitude);
      else
        Zardoz_Error(Not_Available_Text("Showing a point in Google Earth"));
    }
  } else if (sender == Auto_Sample_Button) {
    // Only turns the wish around. Show_Sampling_State may turn it off again when the land grid is
    // shown.
    Auto_Sample = !Auto_Sample;
    Show_Sampling_State();
  } else if (sender == Decrease_Time_Button || sender == Increase_Time_Button) {
    // The tests keep the interval between 1 and 60, the same range to which Form_Activate clamps
    // the stored number.
    if (sender == Decrease_Time_Button && Sampling_Interval > 1) --Sampling_Interval;
    if (sender == Increase_Time_Button && Sampling_Interval < 60) ++Sampling_Interval;
    Show_Sampling_State();
  } else if (const auto visible = std::find(Visible_Items.begin(), Visible_Items.end(), sender);
             visible != Visible_Items.end()) {
    // The item's position is also the index of its variable in Display_Keys.
    const auto k = static_cast<std::size_t>(visible - Visible_Items.begin());
    if (Display_Keys[k][0] != '\0') SetVarBool("SYS", Display_Keys[k], (*visible)->isChecked());
    // Comes before the redraw, because showing the land grid clears Auto_Sample and the redraw
    // starts or stops the timer by that flag.
    Show_Sampling_State();
    Form_Redraw();
  } else if (const auto form = std::find(Output_Items.begin(), Output_Items.end(), sender);
             form != Output_Items.end()) {
    // Stores the position in the menu, which is why Output_Captions must keep its order.
    SetVarInt("SYS", "OVS_XY_OUTPUT", static_cast<int>(form - Output_Items.begin()));
  } else if (sender == US_Date_Item || sender == Day_First_Item) {
    SetVarBool("SYS", "OVS_US_DATES", sender == US_Date_Item);
  } else if (sender == Twelve_Hour_Item || sender == Twenty_Four_Hour_Item) {
    SetVarBool("SYS", "OVS_US_TIME", sender == Twelve_Hour_Item);
  } else if (sender == Feet_Item || sender == Meters_Item) {
    SetVarBool("SYS", "OVS_FEET", sender == Feet_Item);
  } else if (const auto list = std::find(Column_Lists.begin(), Column_Lists.end(), sender);
             list != Column_Lists.end()) {
    const auto k = static_cast<TSensorValue>(list - Column_Lists.begin());
    // The counterpart of the reading in Fill_Column_Lists: index 0, "n/a", is stored as 2 and
    // index 3 as 5.
    SetVarInt("SYS", std::string("OVS_") + Sensor_Value_Key(k) + "_COLUMN", (*list)->currentIndex() + 2);
  } else if (const auto connection = std::find(Connection_Lists.begin(), Connection_Lists.end(), sender);
             connection != Connection_Lists.end()) {
    const int chosen = (*connection)->currentIndex();
    // A box with nothing chosen gives -1, and the index must also lie within the present readings
    // before it is used on them.
    if (chosen >= 0 && chosen < static_cast<int>(Sensor_Readings().size())) {
      const TSensor_Rec& entry = Sensor_Readings()[static_cast<std::size_t>(chosen)];
      Sensor_Assignments()[Connection_Assignments[connection - Connection_Lists.begin()]] = {entry.Sensor_Name,
                                                                                             entry.Field_Name};
    }
  } else if (sender == Diagnostics_Button) {
    Show_Sensor_Diagnostics(this);
  } else if (sender == Refresh_Connections_Button) {
    Refresh_Connections();
  } else if (sender == Refresh_Data_Button) {
    Update_Data();
  } else if (sender == Load_Project_Button) {
    // dm is null when there is no project database to take the settings from.
    if (!dm) {
      Zardoz_Error(Not_Available_Text("The project's coordinate settings"));
    } else {
      LCS_Origin_Longitude->setText(QString::fromStdString(Real_To_Text(9, dm->LCSOrigin().x)));
      LCS_Origin_Latitude->setText(QString::fromStdString(Real_To_Text(9, dm->LCSOrigin().y)));
      // As in Form_Activate, no button may report while the others still hold their old zones.
      // Because nothing reports, the settings are then stored once by the direct call below.
      const QSignalBlocker spc(SPC_Zone_Button), datum(Datum_Button), utm(UTM_Zone_Button);
      SPC_Zone_Button->Set_Zone(dm->SPCZone());
      Datum_Button->Set_Datum(dm->UTMDatum());
      UTM_Zone_Button->Set_Zone(dm->UTMZone());
      Store_Datum_Settings();
    }
  } else if (sender == LCS_Origin_Latitude || sender == LCS_Origin_Longitude || sender == SPC_Zone_Button ||
             sender == Datum_Button || sender == UTM_Zone_Button) {
    Store_Datum_Settings();
  } else {
    return;
  }
  Configure_Sampling();
}

// --- Diagnostics ------------------------------------------------------------------------------------

TTabletDiagnostics::TTabletDiagnostics(QWidget* parent) : QDialog(parent) {
  setObjectName("TabletDiagnostics");
  setWindowTitle("Sensor Diagnostics");
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  Resample_Button = new QPushButton("Resample", this);
  Resample_Button->setObjectName("Resample_Button");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addWidget(Resample_Button);
  connect(Resample_Button, &QPushButton::clicked, this, &TTabletDiagnostics::Resample);
  resize(700, 500);
  Apply_Form_Style(this);
}

// Samples whenever the window is shown, so it does not open empty.
void TTabletDiagnostics::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Resample();
}

void TTabletDiagnostics::Resample() {
  std::vector<std::string> lines{"Passes = " + std::to_string(100), "Single Activation:"};
  // Compares two ways of reading over 100 passes each: the sensors activated once, then activated
  // anew for every pass. Each listing is taken right after its own read, before the next read can
  // replace the readings.
  Read_Tablet_Sensors(100, false);
  for (std::string& line : Sensor_Listing()) lines.push_back(std::move(line));
  lines.emplace_back("Re-Activating At Start Of Each Pass:");
  Read_Tablet_Sensors(100, true);
  for (std::string& line : Sensor_Listing()) lines.push_back(std::move(line));
  std::string text;
  // The text is built with the line ends of a Windows text file, as it is saved below; the memo
  // gets a copy with plain newlines.
  for (const std::string& line : lines) text += line + "\r\n";
  Memo->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
  const std::string folder = Current_Project_Folder();
  // The listing goes into the project's folder under a fixed name, so a new sample takes the place
  // of the last one. Without a project it is only shown.
  if (!folder.empty()) Save_File_Safely(folder + "/Sensor_Diagnostics.txt", text);
}

void Show_Sensor_Detector(TSuperGrid& sheet, QWidget* parent) {
  Zardoz_Show_Line("Initializing/interrogating sensors ...");
  TSensorsDialog dialog(parent);
  // Has to be set before exec, since activation fills the column lists from the sheet. The dialog
  // does not own it; the sheet only has to outlive this call.
  dialog.SuperGrid = &sheet;
  dialog.exec();
}

// Runs modally and returns when the window is closed, so a caller's timer handling can resume
// after it.
void Show_Sensor_Diagnostics(QWidget* parent) {
  TTabletDiagnostics diagnostics(parent);
  diagnostics.exec();
}

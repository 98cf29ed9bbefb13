#include "kml/ui/coordinate_input_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "commands/command_services.h"
#include "coords/datum_catalogue.h"
#include "coords/ui/convertomatic_settings.h"
#include "coords/ui/projection_tools.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/ui/dialog_services.h"
#include "options/ui/option_tabs.h"

namespace {

// The raster symbol of a single shown location.
constexpr int Locator_Symbol = 171;

QSpinBox* integer_edit(QWidget* parent, int minimum, int maximum) {
  auto* edit = new QSpinBox(parent);
  edit->setRange(minimum, maximum);
  return edit;
}

QDoubleSpinBox* real_edit(QWidget* parent, double minimum, double maximum, int decimals) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setDecimals(decimals);
  edit->setRange(minimum, maximum);
  return edit;
}

QComboBox* choice(QWidget* parent, const QString& first, const QString& second) {
  auto* box = new QComboBox(parent);
  box->addItems({first, second});
  return box;
}

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// The feet or metres kind of a system by its units box; a box with no
// selection leaves the record's units as they were.
TOV_Units units_by_box(const QComboBox* box, TOV_Units feet, TOV_Units metres, TOV_Units current) {
  switch (box->currentIndex()) {
    case 0: return feet;
    case 1: return metres;
    default: return current;
  }
}

}  // namespace

TCoordinate_Input_Frame::TCoordinate_Input_Frame(QWidget* owner) : QWidget(owner) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Main_Group = new QGroupBox(this);
  outer->addWidget(Main_Group);
  auto* main = new QVBoxLayout(Main_Group);
  PageControl = new TPageControl(Main_Group);
  main->addWidget(PageControl, 1);
  Google_Earth_Button = new QPushButton(QStringLiteral("Show Location in Google Earth"), Main_Group);
  main->addWidget(Google_Earth_Button, 0, Qt::AlignLeft);

  // --- Lon/Lat ---
  LonLat_Page = PageControl->Add_Sheet(QStringLiteral("Lon/Lat"), Radio_Tab_Off_Image);
  {
    auto* layout = new QVBoxLayout(LonLat_Page);
    DD_Button = new QRadioButton(QStringLiteral("Decimal Degrees && Delimited (e.g. 107° 25’ 58.20” W)"), LonLat_Page);
    DDM_Button = new QRadioButton(QStringLiteral("Degrees && Decimal Minutes"), LonLat_Page);
    DMS_Button = new QRadioButton(QStringLiteral("Degrees, Minutes && Seconds"), LonLat_Page);
    // "&&" shows one "&"; a single one would make the next character a
    // shortcut and vanish.
    for (QRadioButton* button : {DD_Button, DDM_Button, DMS_Button}) layout->addWidget(button);
    LonLatPageControl = new QStackedWidget(LonLat_Page);
    layout->addWidget(LonLatPageControl);

    DD_Page = new QWidget(LonLatPageControl);
    auto* dd = new QFormLayout(DD_Page);
    DD_X = new QLineEdit(DD_Page);
    DD_Y = new QLineEdit(DD_Page);
    dd->addRow(caption(QStringLiteral("Longitude:"), DD_Page), DD_X);
    dd->addRow(caption(QStringLiteral("Latitude:"), DD_Page), DD_Y);
    LonLatPageControl->addWidget(DD_Page);

    DDM_Page = new QWidget(LonLatPageControl);
    auto* ddm = new QGridLayout(DDM_Page);
    DDM_Longitude_Degrees = integer_edit(DDM_Page, -180, 180);
    DDM_Longitude_Minutes = real_edit(DDM_Page, 0, 60, 6);
    DDM_Latitude_Degrees = integer_edit(DDM_Page, -90, 90);
    ddm_latitude_minutes = real_edit(DDM_Page, 0, 60, 6);
    ddm->addWidget(caption(QStringLiteral("Degrees"), DDM_Page), 0, 1);
    ddm->addWidget(caption(QStringLiteral("Minutes"), DDM_Page), 0, 2);
    ddm->addWidget(caption(QStringLiteral("Longitude:"), DDM_Page), 1, 0);
    ddm->addWidget(DDM_Longitude_Degrees, 1, 1);
    ddm->addWidget(DDM_Longitude_Minutes, 1, 2);
    ddm->addWidget(caption(QStringLiteral("Latitude:"), DDM_Page), 2, 0);
    ddm->addWidget(DDM_Latitude_Degrees, 2, 1);
    ddm->addWidget(ddm_latitude_minutes, 2, 2);
    LonLatPageControl->addWidget(DDM_Page);

    DMS_Page = new QWidget(LonLatPageControl);
    auto* dms = new QGridLayout(DMS_Page);
    DMS_Longitude_Degrees = integer_edit(DMS_Page, -180, 180);
    DMS_Longitude_Minutes = integer_edit(DMS_Page, 0, 59);
    DMS_Longitude_Seconds = real_edit(DMS_Page, 0, 60, 4);
    DMS_Latitude_Degrees = integer_edit(DMS_Page, -90, 90);
    DMS_Latitude_Minutes = integer_edit(DMS_Page, 0, 59);
    DMS_Latitude_Seconds = real_edit(DMS_Page, 0, 60, 4);
    dms->addWidget(caption(QStringLiteral("Degrees"), DMS_Page), 0, 1);
    dms->addWidget(caption(QStringLiteral("Minutes"), DMS_Page), 0, 2);
    dms->addWidget(caption(QStringLiteral("Seconds"), DMS_Page), 0, 3);
    dms->addWidget(caption(QStringLiteral("Longitude:"), DMS_Page), 1, 0);
    dms->addWidget(DMS_Longitude_Degrees, 1, 1);
    dms->addWidget(DMS_Longitude_Minutes, 1, 2);
    dms->addWidget(DMS_Longitude_Seconds, 1, 3);
    dms->addWidget(caption(QStringLiteral("Latitude:"), DMS_Page), 2, 0);
    dms->addWidget(DMS_Latitude_Degrees, 2, 1);
    dms->addWidget(DMS_Latitude_Minutes, 2, 2);
    dms->addWidget(DMS_Latitude_Seconds, 2, 3);
    LonLatPageControl->addWidget(DMS_Page);
    layout->addStretch(1);
  }

  // --- Local ---
  LCS_Page = PageControl->Add_Sheet(QStringLiteral("Local"), Radio_Tab_Off_Image);
  {
    auto* layout = new QVBoxLayout(LCS_Page);
    layout->addWidget(caption(QStringLiteral("Local Coordinate System (LCS)"), LCS_Page));
    auto* form = new QFormLayout;
    LCS_X = real_edit(LCS_Page, -1e10, 1e10, 3);
    LCS_Y = real_edit(LCS_Page, -1e10, 1e10, 3);
    LCS_Units = choice(LCS_Page, QStringLiteral("Feet"), QStringLiteral("Meters"));
    form->addRow(caption(QStringLiteral("Easting:"), LCS_Page), LCS_X);
    form->addRow(caption(QStringLiteral("Northing:"), LCS_Page), LCS_Y);
    form->addRow(QString(), LCS_Units);
    layout->addLayout(form);
    auto* origin = new QGroupBox(QStringLiteral("Local Coordinate System Origin (0,0)"), LCS_Page);
    auto* origin_form = new QFormLayout(origin);
    LCS_Origin_Longitude = real_edit(origin, -360, 360, 6);
    LCS_Origin_Latitude = real_edit(origin, -90, 90, 6);
    origin_form->addRow(caption(QStringLiteral("Longitude:"), origin), LCS_Origin_Longitude);
    origin_form->addRow(caption(QStringLiteral("Latitude:"), origin), LCS_Origin_Latitude);
    layout->addWidget(origin);
    layout->addStretch(1);
  }

  // --- PLSS ---
  PLS_Page = PageControl->Add_Sheet(QStringLiteral("PLSS"), Radio_Tab_Off_Image);
  {
    auto* layout = new QVBoxLayout(PLS_Page);
    layout->addWidget(caption(QStringLiteral("PLSS (Public Land Survey System)"), PLS_Page));
    Meridian_Button = new TOvMeridianBtn(PLS_Page);
    layout->addWidget(Meridian_Button, 0, Qt::AlignLeft);
    auto* grid = new QGridLayout;
    PLS_Range = integer_edit(PLS_Page, 0, 999);
    Range_Direction = choice(PLS_Page, QStringLiteral("East"), QStringLiteral("West"));
    PLS_Township = integer_edit(PLS_Page, 0, 999);
    Township_Direction = choice(PLS_Page, QStringLiteral("North"), QStringLiteral("South"));
    PLS_Section = integer_edit(PLS_Page, 0, 36);
    grid->addWidget(caption(QStringLiteral("Range:"), PLS_Page), 0, 0);
    grid->addWidget(PLS_Range, 0, 1);
    grid->addWidget(Range_Direction, 0, 2);
    grid->addWidget(caption(QStringLiteral("Township:"), PLS_Page), 1, 0);
    grid->addWidget(PLS_Township, 1, 1);
    grid->addWidget(Township_Direction, 1, 2);
    grid->addWidget(caption(QStringLiteral("Section:"), PLS_Page), 2, 0);
    grid->addWidget(PLS_Section, 2, 1);
    layout->addLayout(grid);
    auto* description = new QGroupBox(QStringLiteral("Description"), PLS_Page);
    auto* description_layout = new QVBoxLayout(description);
    auto* kinds = new QHBoxLayout;
    PLS_Footage = new QRadioButton(QStringLiteral("Footage"), description);
    PLS_Quarter = new QRadioButton(QStringLiteral("Quarter"), description);
    kinds->addWidget(PLS_Footage);
    kinds->addWidget(PLS_Quarter);
    kinds->addStretch(1);
    description_layout->addLayout(kinds);
    PLS_Description_Control = new QTabWidget(description);
    Offset_Page = new QWidget(PLS_Description_Control);
    auto* offsets = new QGridLayout(Offset_Page);
    PLS_Easting = real_edit(Offset_Page, 0, 1e6, 2);
    Xoffset_Direction = choice(Offset_Page, QStringLiteral("FWL"), QStringLiteral("FEL"));
    PLS_Northing = real_edit(Offset_Page, 0, 1e6, 2);
    Yoffset_Direction = choice(Offset_Page, QStringLiteral("FSL"), QStringLiteral("FNL"));
    offsets->addWidget(PLS_Easting, 0, 0);
    offsets->addWidget(Xoffset_Direction, 0, 1);
    offsets->addWidget(PLS_Northing, 1, 0);
    offsets->addWidget(Yoffset_Direction, 1, 1);
    PLS_Description_Control->addTab(Offset_Page, QStringLiteral("Offset"));
    Quarter_Page = new QWidget(PLS_Description_Control);
    auto* quarter = new QVBoxLayout(Quarter_Page);
    PLS_Description = new QLineEdit(QStringLiteral("SW/SE/N2/SE/SW"), Quarter_Page);
    quarter->addWidget(PLS_Description);
    PLS_Description_Control->addTab(Quarter_Page, QStringLiteral("Quarter"));
    description_layout->addWidget(PLS_Description_Control);
    layout->addWidget(description);
    layout->addStretch(1);
  }

  // --- State Plane ---
  SPC_Page = PageControl->Add_Sheet(QStringLiteral("State Plane"), Radio_Tab_Off_Image);
  {
    auto* layout = new QVBoxLayout(SPC_Page);
    layout->addWidget(caption(QStringLiteral("US State Plane Coordinates (SPC)"), SPC_Page));
    SPC_Zone_Button = new TOvSPCZoneBtn(SPC_Page);
    SPC_Zone_Button->setToolTip(QStringLiteral("Select SPC Zone"));
    layout->addWidget(SPC_Zone_Button, 0, Qt::AlignLeft);
    auto* form = new QFormLayout;
    SPC_X = real_edit(SPC_Page, -1e10, 1e10, 3);
    SPC_Y = real_edit(SPC_Page, -1e10, 1e10, 3);
    SPC_Units = choice(SPC_Page, QStringLiteral("Feet"), QStringLiteral("Meters"));
    form->addRow(caption(QStringLiteral("Easting:"), SPC_Page), SPC_X);
    form->addRow(caption(QStringLiteral("Northing:"), SPC_Page), SPC_Y);
    form->addRow(QString(), SPC_Units);
    layout->addLayout(form);
    layout->addStretch(1);
  }

  // --- UTM ---
  UTM_Page = PageControl->Add_Sheet(QStringLiteral("UTM"), Radio_Tab_Off_Image);
  {
    auto* layout = new QVBoxLayout(UTM_Page);
    layout->addWidget(caption(QStringLiteral("Universal Transverse Mercator (UTM)"), UTM_Page));
    auto* buttons = new QHBoxLayout;
    UTM_Datum_Button = new TOvDatumBtn(UTM_Page);
    UTM_Zone_Button = new TOvUTMZoneBtn(UTM_Page);
    UTM_Zone_Button->setToolTip(QStringLiteral("Select UTM Zone"));
    buttons->addWidget(UTM_Datum_Button);
    buttons->addWidget(UTM_Zone_Button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* form = new QFormLayout;
    UTM_X = real_edit(UTM_Page, -1e10, 1e10, 3);
    UTM_Y = real_edit(UTM_Page, -1e10, 1e10, 3);
    UTM_Units = choice(UTM_Page, QStringLiteral("Feet"), QStringLiteral("Meters"));
    form->addRow(caption(QStringLiteral("Easting:"), UTM_Page), UTM_X);
    form->addRow(caption(QStringLiteral("Northing:"), UTM_Page), UTM_Y);
    form->addRow(QString(), UTM_Units);
    layout->addLayout(form);
    layout->addStretch(1);
  }

  // A system the record is not in still has units ready when its page
  // becomes the primary one; metres, as the projected systems mostly are.
  for (QComboBox* units : {LCS_Units, SPC_Units, UTM_Units}) units->setCurrentIndex(1);

  connect(Google_Earth_Button, &QPushButton::clicked, this, [this] { Google_Earth_Button_Click(); });
  connect(PageControl, &TPageControl::MouseDown, this, [this](int x, int y) { PageControlMouseDown(x, y); });
  connect(PLS_Description_Control, &QTabWidget::currentChanged, this, [this] { PLS_Description_ControlChange(); });
  for (QRadioButton* button : {DD_Button, DDM_Button, DMS_Button, PLS_Footage, PLS_Quarter})
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) Update_Labels();
    });

  Apply_Frame_Style(this);
  initializing = true;
}

std::vector<TTabSheet*> TCoordinate_Input_Frame::pages() const {
  return {LonLat_Page, LCS_Page, PLS_Page, SPC_Page, UTM_Page};
}

void TCoordinate_Input_Frame::Initialize(const QString& title) {
  initializing = true;
  Main_Group->setTitle(title);
  const TUniversal_Coordinate_Type& r = Input_Coord;
  switch (r.Unitz.XY_Units) {
    case XY_DD: Primary_Type = 1, DD_Button->setChecked(true); break;
    case XY_DDM: Primary_Type = 1, DDM_Button->setChecked(true); break;
    case XY_DMS: Primary_Type = 1, DMS_Button->setChecked(true); break;
    case XY_LCS_Feet: Primary_Type = 2, LCS_Units->setCurrentIndex(0); break;
    case XY_LCS_Meters: Primary_Type = 2, LCS_Units->setCurrentIndex(1); break;
    case XY_PLS: Primary_Type = 3; break;
    case XY_SPC_Feet: Primary_Type = 4, SPC_Units->setCurrentIndex(0); break;
    case XY_SPC_Meters: Primary_Type = 4, SPC_Units->setCurrentIndex(1); break;
    case XY_UTM_Feet: Primary_Type = 5, UTM_Units->setCurrentIndex(0); break;
    case XY_UTM_Meters: Primary_Type = 5, UTM_Units->setCurrentIndex(1); break;
    default: break;
  }
  // Without a Lon/Lat kind the first one is ready when that page is chosen.
  if (!DD_Button->isChecked() && !DDM_Button->isChecked() && !DMS_Button->isChecked()) DD_Button->setChecked(true);

  DD_X->setText(QString::fromStdString(r.dd_lon));
  DD_Y->setText(QString::fromStdString(r.dd_lat));
  DDM_Longitude_Degrees->setValue(r.ddm_lon_degrees);
  DDM_Longitude_Minutes->setValue(r.ddm_lon_minutes);
  DDM_Latitude_Degrees->setValue(r.ddm_lat_degrees);
  ddm_latitude_minutes->setValue(r.ddm_lat_minutes);
  DMS_Longitude_Degrees->setValue(r.dms_lon_degrees);
  DMS_Longitude_Minutes->setValue(r.dms_lon_minutes);
  DMS_Longitude_Seconds->setValue(r.dms_lon_seconds);
  DMS_Latitude_Degrees->setValue(r.dms_lat_degrees);
  DMS_Latitude_Minutes->setValue(r.dms_lat_minutes);
  DMS_Latitude_Seconds->setValue(r.dms_lat_seconds);
  LCS_X->setValue(r.LCS_X);
  LCS_Y->setValue(r.LCS_Y);
  LCS_Origin_Longitude->setValue(r.Unitz.LCS_Lon);
  LCS_Origin_Latitude->setValue(r.Unitz.LCS_Lat);

  Meridian_Button->Set_Meridian(r.pls_meridian);
  PLS_Range->setValue(std::abs(r.pls_range));
  Range_Direction->setCurrentIndex(r.pls_range < 1 ? 1 : 0);
  PLS_Township->setValue(std::abs(r.pls_township));
  Township_Direction->setCurrentIndex(r.pls_township < 1 ? 1 : 0);
  PLS_Section->setValue(r.pls_section);
  PLS_Footage->setChecked(r.pls_offset_based);
  PLS_Quarter->setChecked(!r.pls_offset_based);
  PLS_Easting->setValue(r.pls_x_offset);
  Xoffset_Direction->setCurrentIndex(r.pls_fwl ? 0 : 1);
  PLS_Northing->setValue(r.pls_y_offset);
  Yoffset_Direction->setCurrentIndex(r.pls_fsl ? 0 : 1);
  PLS_Description->setText(QString::fromStdString(r.pls_description));

  SPC_Zone_Button->Set_Zone(r.Unitz.SPC_Zone);
  SPC_X->setValue(r.spc_x);
  SPC_Y->setValue(r.spc_y);
  UTM_Datum_Button->Set_Datum(r.Unitz.Datum.Index);
  UTM_Zone_Button->Set_Zone(r.Unitz.UTM_Zone);
  UTM_X->setValue(r.utm_x);
  UTM_Y->setValue(r.utm_y);

  const std::vector<TTabSheet*> sheets = pages();
  for (std::size_t k = 0; k < sheets.size(); ++k)
    Set_Tab_Check_Image(sheets[k], static_cast<int>(k) + 1 == Primary_Type);
  if (Primary_Type >= 1 && Primary_Type <= 5) PageControl->SetActivePage(sheets[Primary_Type - 1]);
  initializing = false;
  Update_Labels();
}

void TCoordinate_Input_Frame::Update_Input_Rec() {
  TUniversal_Coordinate_Type& r = Input_Coord;
  TOV_Units& units = r.Unitz.XY_Units;
  switch (Primary_Type) {
    case 1: units = DD_Button->isChecked() ? XY_DD : DDM_Button->isChecked() ? XY_DDM : XY_DMS; break;
    case 2: units = units_by_box(LCS_Units, XY_LCS_Feet, XY_LCS_Meters, units); break;
    case 3: units = XY_PLS; break;
    case 4: units = units_by_box(SPC_Units, XY_SPC_Feet, XY_SPC_Meters, units); break;
    case 5: units = units_by_box(UTM_Units, XY_UTM_Feet, XY_UTM_Meters, units); break;
    default: break;
  }
  r.dd_lon = DD_X->text().toStdString();
  r.dd_lat = DD_Y->text().toStdString();
  r.ddm_lon_degrees = DDM_Longitude_Degrees->value();
  r.ddm_lon_minutes = DDM_Longitude_Minutes->value();
  r.ddm_lat_degrees = DDM_Latitude_Degrees->value();
  r.ddm_lat_minutes = ddm_latitude_minutes->value();
  r.dms_lon_degrees = DMS_Longitude_Degrees->value();
  r.dms_lon_minutes = DMS_Longitude_Minutes->value();
  r.dms_lon_seconds = DMS_Longitude_Seconds->value();
  r.dms_lat_degrees = DMS_Latitude_Degrees->value();
  r.dms_lat_minutes = DMS_Latitude_Minutes->value();
  r.dms_lat_seconds = DMS_Latitude_Seconds->value();
  r.LCS_X = LCS_X->value();
  r.LCS_Y = LCS_Y->value();
  r.Unitz.LCS_Lon = LCS_Origin_Longitude->value();
  r.Unitz.LCS_Lat = LCS_Origin_Latitude->value();
  r.pls_meridian = Meridian_Button->Meridian();
  r.pls_range = Range_Direction->currentIndex() == 1 ? -PLS_Range->value() : PLS_Range->value();
  r.pls_township = Township_Direction->currentIndex() == 1 ? -PLS_Township->value() : PLS_Township->value();
  r.pls_section = PLS_Section->value();
  r.pls_offset_based = PLS_Footage->isChecked();
  r.pls_x_offset = PLS_Easting->value();
  r.pls_fwl = Xoffset_Direction->currentIndex() == 0;
  r.pls_y_offset = PLS_Northing->value();
  r.pls_fsl = Yoffset_Direction->currentIndex() == 0;
  r.pls_description = PLS_Description->text().toStdString();
  r.Unitz.SPC_Zone = SPC_Zone_Button->Zone();
  r.spc_x = SPC_X->value();
  r.spc_y = SPC_Y->value();
  Datum_Record_By_Index(UTM_Datum_Button->Datum(), r.Unitz.Datum);
  r.Unitz.UTM_Zone = UTM_Zone_Button->Zone();
  r.utm_x = UTM_X->value();
  r.utm_y = UTM_Y->value();
}

void TCoordinate_Input_Frame::PageControlMouseDown(int x, int y) {
  if (x > Tab_Image_Strip) return;
  const std::vector<TTabSheet*> sheets = pages();
  for (std::size_t k = 0; k < sheets.size(); ++k) Select_Checked_Tab(x, y, static_cast<int>(k) + 1, Primary_Type, sheets[k]);
}

void TCoordinate_Input_Frame::Update_Labels() {
  if (initializing) return;
  if (DD_Button->isChecked()) LonLatPageControl->setCurrentWidget(DD_Page);
  if (DDM_Button->isChecked()) LonLatPageControl->setCurrentWidget(DDM_Page);
  if (DMS_Button->isChecked()) LonLatPageControl->setCurrentWidget(DMS_Page);
  PLS_Description_Control->setCurrentWidget(PLS_Footage->isChecked() ? Offset_Page : Quarter_Page);
}

void TCoordinate_Input_Frame::PLS_Description_ControlChange() {
  if (PLS_Description_Control->currentWidget() == Offset_Page)
    PLS_Footage->setChecked(true);
  else
    PLS_Quarter->setChecked(true);
}

void TCoordinate_Input_Frame::Google_Earth_Button_Click() {
  Update_Input_Rec();
  TUniversal_Coordinate_Type output;
  output.Unitz = Input_Coord.Unitz;
  output.Unitz.XY_Units = XY_DD;
  bool converted = false;
  try {
    converted = Convert_Universal_Coordinate(Input_Coord, output);
  } catch (const std::exception&) {
    converted = false;
  }
  const double longitude = Text_To_Real_Def(output.dd_lon, Failed_Conversion_Value);
  const double latitude = Text_To_Real_Def(output.dd_lat, Failed_Conversion_Value);
  // A text that reads as no number converts to the failure value, which is
  // no place on the globe either.
  if (!converted || !std::isfinite(longitude) || !std::isfinite(latitude) || std::fabs(longitude) > 360 ||
      std::fabs(latitude) > 90) {
    Zardoz_Error("Unable to convert input to Longitude/Latitude.");
    return;
  }
  const auto& show = Command_Services().Show_Point_In_Google_Earth;
  if (!show) {
    Zardoz_Error(Not_Available_Text("Showing a point in Google Earth"));
    return;
  }
  show(Locator_Symbol, longitude, latitude);
}

// --- Quick locator ---

TQuickLocatorForm::TQuickLocatorForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Quick Locator"));
  auto* layout = new QVBoxLayout(this);
  InputPanel = new QWidget(this);
  auto* input = new QVBoxLayout(InputPanel);
  input->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(InputPanel, 1);
  BasalButtonPanel = new QWidget(this);
  auto* buttons = new QHBoxLayout(BasalButtonPanel);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch(1);
  FinishedButton = new QPushButton(QStringLiteral("Finished"), BasalButtonPanel);
  FinishedButton->setDefault(true);
  HelpButton = new QPushButton(QStringLiteral("&Help"), BasalButtonPanel);
  buttons->addWidget(FinishedButton);
  buttons->addWidget(HelpButton);
  layout->addWidget(BasalButtonPanel);
  connect(FinishedButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(HelpButton, &QPushButton::clicked, this, [] { Show_Form_Help(3001); });
  Apply_Form_Style(this);
  CF = new TCoordinate_Input_Frame(InputPanel);
  input->addWidget(CF);
  Load_Convertomatic_Settings(CF->Input_Coord);
  CF->Initialize(QString());
}

void Show_Quick_Locator() {
  TQuickLocatorForm form(QApplication::activeWindow());
  form.exec();
  form.CF->Update_Input_Rec();
  Save_Convertomatic_Settings(form.CF->Input_Coord);
}

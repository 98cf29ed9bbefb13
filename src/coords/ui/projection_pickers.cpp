/*
 * Runs the pickers for a UTM zone, a principal meridian, a State Plane zone and a datum, and
 * builds spin-box rows for entering such settings by number. Each Select function seeds a form
 * with the caller's value, runs it modally and writes the result back only when the form is
 * accepted. The UTM and meridian maps are drawn at a fixed pixel size, and clicks or button
 * positions are scaled from or to that size. The meridian form exchanges its value through the
 * global Selected_Meridian, the others through a member.
 */
#include "coords/ui/projection_pickers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"

// Carries the meridian into and out of TGetMeridianForm. It must be set before the form is
// constructed, since the constructor marks the matching button.
int Selected_Meridian = 0;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Integer a * b / c rounded, as the map geometry is given in whole pixels.
int Mul_Div(int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); }

constexpr int Utm_Map_Width = 1782, Utm_Map_Height = 912;
// Left edge and width of the zone columns in map pixels: 17 + 60 * 29.18 = 1767.8, which meets the
// frame's right edge at 1768. The width is fractional, so each position is computed from the zone
// number; adding up a rounded width would drift.
constexpr double Utm_Left = 17, Utm_Column = 29.18;

// The UTM zone map: a plain graticule of the 60 zones over both hemispheres.
QImage Draw_UTM_Map() {
  QImage map(Utm_Map_Width, Utm_Map_Height, QImage::Format_RGB32);
  map.fill(QColor(214, 232, 245));
  QPainter p(&map);
  p.setPen(QColor(120, 140, 160));
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);
  for (int k = 0; k <= 60; ++k) {
    const int x = static_cast<int>(std::lround(Utm_Left + k * Utm_Column));
    p.drawLine(x, 18, x, 893);
  }
  p.drawLine(17, 18, 1768, 18);
  p.drawLine(17, 455, 1768, 455);
  p.drawLine(17, 893, 1768, 893);
  p.setPen(Qt::black);
  for (int k = 1; k <= 60; ++k) {
    const int x = static_cast<int>(std::lround(Utm_Left + (k - 1) * Utm_Column));
    p.drawText(QRect(x, 2, 30, 14), Qt::AlignCenter, QString::number(k));
    p.drawText(QRect(x, 895, 30, 14), Qt::AlignCenter, QString::number(k));
  }
  p.drawText(QRect(0, 440, 17, 30), Qt::AlignCenter, "0");
  return map;
}

// Where each meridian's initial point lies, in degrees; Alaska's meridians
// are drawn in an inset at the lower left of the map.
struct TMeridianPlace {
  int number;
  double lon, lat;
};
// The numbers have gaps, so a place is identified by its number and not by its position in the
// table.
const TMeridianPlace Meridian_Places[] = {
    {1, -84.81, 41.0},  {2, -86.47, 38.47},  {3, -89.15, 38.47},  {4, -90.42, 40.0},  {5, -91.06, 34.64},
    {6, -97.37, 40.0},  {7, -104.05, 43.99}, {8, -116.39, 43.38}, {9, -89.25, 35.0},  {10, -90.25, 31.9},
    {11, -103.0, 36.5}, {12, -145.3, 61.8},  {13, -147.6, 64.86}, {14, -112.3, 33.38}, {15, -124.1, 40.25},
    {16, -86.58, 35.0}, {17, -97.25, 34.5},  {18, -92.4, 31.0},   {19, -84.37, 42.42}, {20, -111.65, 45.78},
    {21, -121.91, 37.88}, {22, -108.53, 35.75}, {23, -106.89, 34.26}, {24, -91.16, 30.5}, {25, -88.03, 31.0},
    {26, -111.89, 40.77}, {27, -116.93, 34.12}, {28, -149.36, 60.12}, {29, -84.28, 30.44}, {30, -109.94, 40.43},
    {31, -108.53, 39.1}, {32, -91.5, 31.6},  {33, -122.74, 45.52}, {34, -108.81, 43.01}, {36, -84.5, 39.8},
    {37, -82.0, 39.5},  {38, -81.5, 38.9},   {42, -80.52, 40.6},  {43, -83.6, 41.3},  {44, -158.6, 65.4},
    {45, -152.0, 69.4}, {46, -90.42, 43.0},  {47, -84.8, 39.3},   {91, -81.5, 41.4},  {92, -81.8, 39.3},
    {93, -83.3, 39.0},
};
constexpr int Meridian_Map_Width = 1382, Meridian_Map_Height = 860;

// Maps degrees linearly to pixels of the full-size map. The main map covers longitude -126 to -66
// and latitude 50 down to 24: number 6 at (-97.37, 40.0) falls at (659, 330). Places west of -130
// go to the inset, which covers -170 to -138 and 72 down to 58: number 28 at (-149.36, 60.12)
// falls at (232, 797).
QPoint Meridian_Position(const TMeridianPlace& place) {
  if (place.lon < -130) {  // the Alaska inset
    const double x = 20 + (place.lon + 170) / 32.0 * 330;
    const double y = 560 + (72 - place.lat) / 14.0 * 280;
    return {static_cast<int>(x), static_cast<int>(y)};
  }
  const double x = (place.lon + 126) / 60.0 * Meridian_Map_Width;
  const double y = (50 - place.lat) / 26.0 * Meridian_Map_Height;
  return {static_cast<int>(x), static_cast<int>(y)};
}

QImage Draw_Meridian_Map() {
  QImage map(Meridian_Map_Width, Meridian_Map_Height, QImage::Format_RGB32);
  map.fill(QColor(236, 232, 220));
  QPainter p(&map);
  p.setPen(QColor(190, 180, 160));
  // The graticule repeats the main-map formulas of Meridian_Position; if only one of the two
  // changes, the buttons no longer agree with the lines.
  for (int lon = -125; lon <= -66; lon += 5) {
    const int x = static_cast<int>((lon + 126) / 60.0 * Meridian_Map_Width);
    p.drawLine(x, 0, x, Meridian_Map_Height);
  }
  for (int lat = 25; lat <= 50; lat += 5) {
    const int y = static_cast<int>((50 - lat) / 26.0 * Meridian_Map_Height);
    p.drawLine(0, y, Meridian_Map_Width, y);
  }
  p.setPen(Qt::black);
  p.drawRect(10, 550, 360, 300);
  p.drawText(QRect(14, 552, 200, 20), Qt::AlignLeft, "Alaska");
  return map;
}

// Decides only the colour of a meridian's button; a number not listed here can still be chosen.
bool Has_Land_Grid_Data(int number) {
  for (int n : {5, 6, 7, 8, 10, 11, 14, 15, 17, 19, 20, 21, 22, 23, 26, 27, 30, 31, 33, 34})
    if (n == number) return true;
  return false;
}

}  // namespace

// --- UTM zone map ---------------------------------------------------------------

TGetUtmZoneForm::TGetUtmZoneForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Click on a UTM zone within the map below ...");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto group = [&](const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title);
    auto* inner = new QHBoxLayout(box);
    inner->addWidget(content);
    bar->addWidget(box);
  };
  UtmZone = new QLabel;
  Hemisphere = new QLabel;
  Magnification = new QComboBox;
  Magnification->addItems({"50%", "75%", "100%", "125%", "150%", "200%", "400%"});
  Magnification->setCurrentText("100%");
  group("UTM Zone", UtmZone);
  group("Hemisphere", Hemisphere);
  group("Magnification", Magnification);
  layout->addLayout(bar);
  m_scroll = new QScrollArea;
  Imager = new QLabel;
  Imager->installEventFilter(this);
  m_scroll->setWidget(Imager);
  layout->addWidget(m_scroll, 1);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Connected after the initial text is set, so that Set_Magnification does not run before Imager
  // exists.
  connect(Magnification, &QComboBox::currentTextChanged, this, &TGetUtmZoneForm::Set_Magnification);
  Map = Draw_UTM_Map();
}

// Splits the signed zone into a magnitude and a hemisphere for drawing: -15 becomes zone 15 with
// north false. The map is drawn afresh and first_time set, so that a highlight from an earlier
// showing is neither left behind nor restored from an old buffer.
void TGetUtmZoneForm::Prepare() {
  zoom = 100;
  Map = Draw_UTM_Map();
  north = zone >= 0;
  if (zone < 0) zone = -zone;
  first_time = true;
  Show_UTM_Zone();
}

void TGetUtmZoneForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Apply_Form_Style(this);
  Prepare();
  setWindowState(windowState() | Qt::WindowMaximized);
}

// Moves the highlight: the old zone's pixels are put back from m_buffer, the new zone's are saved
// there, and the new area is inverted. The map thus holds one highlight at a time. zone must be a
// magnitude here, without the hemisphere's sign.
void TGetUtmZoneForm::Show_UTM_Zone() {
  if (!first_time) {
    QPainter p(&Map);
    p.drawImage(Source_Rect.topLeft(), m_buffer);
  }
  // Zone 15 starts at 14 * 29.18 + 17 = 425.52, rounded to 426. Its rectangle runs from 427 to
  // 456, both included, and stops at row 455 in the north or starts at row 456 in the south.
  const int x0 = static_cast<int>(std::lround((zone - 1) * Utm_Column + Utm_Left));
  const int right = static_cast<int>(std::lround(x0 + 30.0));
  Source_Rect = north ? QRect(QPoint(x0 + 1, 18), QPoint(right, 455)) : QRect(QPoint(x0 + 1, 456), QPoint(right, 893));
  // Must come before the inversion, or the buffer would restore the highlight instead of the plain
  // map.
  m_buffer = Map.copy(Source_Rect);
  {
    QPainter p(&Map);
    // White combined by exclusive-or inverts each colour, so the grid lines stay visible inside
    // the highlight.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(Source_Rect, Qt::white);
  }
  first_time = false;
  // Zones are six degrees wide, counted eastwards from -180: zone 15 gives -96 to -90.
  UtmZone->setText(QString("Zone %1 (%2 to %3)").arg(zone).arg(zone * 6 - 186).arg(zone * 6 - 180));
  Hemisphere->setText(north ? "Northern Hemisphere" : "Southern Hemisphere");
  Refresh_Image();
}

// Scales a copy, so repeated changes of magnification do not degrade Map. The label is resized
// explicitly because a scroll area leaves its widget's size alone by default.
void TGetUtmZoneForm::Refresh_Image() {
  const QSize size(Mul_Div(zoom, Map.width(), 100), Mul_Div(zoom, Map.height(), 100));
  Imager->setPixmap(QPixmap::fromImage(Map.scaled(size)));
  Imager->resize(size);
}

// Turns a click in label pixels into map pixels and then into a zone. At 50% a click at (220, 300)
// is map point (440, 600): column 15 spans 425.52 to 454.70 and row 600 lies below the equator at
// 455, so the result is -15. A click on a shared edge takes the lower zone; one outside the
// columns keeps the zone already shown.
void TGetUtmZoneForm::Map_Pressed(int x, int y) {
  const int bx = Mul_Div(x, 100, zoom), by = Mul_Div(y, 100, zoom);
  for (int k = 1; k <= 60; ++k)
    if (Utm_Left + (k - 1) * Utm_Column <= bx && bx <= Utm_Left + k * Utm_Column) {
      zone = k;
      break;
    }
  north = by < 455;
  Show_UTM_Zone();
  // The sign goes on only after Show_UTM_Zone, which needs the magnitude to place the highlight.
  if (!north) zone = -zone;
  accept();
}

void TGetUtmZoneForm::Set_Magnification(const QString& text) {
  const struct {
    const char* text;
    int zoom;
  } steps[] = {{"50%", 50}, {"75%", 75}, {"100%", 100}, {"125%", 125}, {"150%", 150}, {"175%", 175}, {"200%", 200}};
  // Stands for the 400% entry, which the table leaves out, and for text that matches no step.
  zoom = 400;
  for (const auto& step : steps)
    if (text == step.text) zoom = step.zoom;
  Refresh_Image();
}

// QLabel has no click signal, so the form watches its mouse events. Positions are relative to the
// label, so scrolling needs no correction. Returning true keeps the press from being handled
// further.
bool TGetUtmZoneForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Imager && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    Map_Pressed(mouse->position().toPoint().x(), mouse->position().toPoint().y());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool Select_UTM_Zone_Dialog(int& zone) {
  TGetUtmZoneForm form(QApplication::activeWindow());
  form.zone = zone;
  if (form.exec() != QDialog::Accepted) return false;
  zone = form.zone;
  return true;
}

// --- Meridian map ------------------------------------------------------------------

TGetMeridianForm::TGetMeridianForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Select Principal Meridian ...");
  auto* layout = new QVBoxLayout(this);
  m_map = new QLabel;
  m_map->setPixmap(QPixmap::fromImage(Draw_Meridian_Map()));
  m_map->setScaledContents(true);
  m_map->setMinimumSize(400, 250);
  layout->addWidget(m_map, 1);
  for (const TMeridianPlace& place : Meridian_Places) {
    // The buttons are children of the map label, so they lie over the picture and are placed in
    // its coordinates. Sharing a parent also makes them exclusive.
    auto* button = new QRadioButton(QString::number(place.number), m_map);
    button->setToolTip(Q(Meridian_Caption(place.number, true)));
    button->setStyleSheet(Has_Land_Grid_Data(place.number) ? "background: black; color: white;"
                                                           : "background: grey; color: white;");
    button->setChecked(place.number == Selected_Meridian);
    // One click selects and closes. The number must be copied to Selected_Meridian before accept,
    // because the caller reads it from there.
    connect(button, &QRadioButton::clicked, this, [this, button] {
      button->setChecked(true);
      Take_Selection();
      accept();
    });
    m_buttons.push_back({place.number, button, Meridian_Position(place)});
  }
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  auto* cancel = new QPushButton("Cancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  resize(Meridian_Map_Width / 2, Meridian_Map_Height / 2 + 40);
}

// Null when the number has no place on the map.
QRadioButton* TGetMeridianForm::Button_Of(int number) const {
  for (const TPlaced& placed : m_buttons)
    if (placed.number == number) return placed.button;
  return nullptr;
}

// With no button checked, as when the starting number is not on the map, Selected_Meridian keeps
// its value.
void TGetMeridianForm::Take_Selection() {
  for (const TPlaced& placed : m_buttons)
    if (placed.button->isChecked()) {
      Selected_Meridian = placed.number;
      return;
    }
}

void TGetMeridianForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Scale_Meridian_Buttons();
}

// Starts from the stored full-size positions each time, so rounding does not build up over many
// resizes. With the label at 691 by 430, half size, the point (659, 330) goes to (330, 165).
void TGetMeridianForm::Scale_Meridian_Buttons() {
  const double sx = static_cast<double>(m_map->width()) / Meridian_Map_Width;
  const double sy = static_cast<double>(m_map->height()) / Meridian_Map_Height;
  for (const TPlaced& placed : m_buttons)
    placed.button->move(static_cast<int>(std::lround(sx * placed.position.x())),
                        static_cast<int>(std::lround(sy * placed.position.y())));
}

bool Select_Meridian_Dialog(int& number) {
  Selected_Meridian = number;
  TGetMeridianForm form(QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return false;
  number = Selected_Meridian;
  return true;
}

// --- State Plane list -----------------------------------------------------------------

TSPC_Zone_Form::TSPC_Zone_Form(QWidget* parent) : QDialog(parent) {
  setWindowTitle(
      "Select a NAD83 SPCS (State Plane Coordinate System) Zone from the list along the right side of this menu ...");
  auto* layout = new QHBoxLayout(this);
  auto* map = new QLabel;
  QImage picture(1012, 675, QImage::Format_RGB32);
  picture.fill(QColor(236, 232, 220));
  {
    QPainter p(&picture);
    p.drawText(picture.rect(), Qt::AlignCenter, "NAD83 State Plane Coordinate System zones");
  }
  map->setPixmap(QPixmap::fromImage(picture));
  map->setScaledContents(true);
  map->setMinimumSize(300, 200);
  layout->addWidget(map, 3);
  auto* side = new QVBoxLayout;
  Zone_List = new QListWidget;
  side->addWidget(Zone_List, 1);
  auto* cancel = new QPushButton("Cancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  side->addWidget(cancel);
  layout->addLayout(side, 1);
  // The row is used as the index into SPC_Zone_Codes, so the list must keep the table's order and
  // must not be sorted.
  connect(Zone_List, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Zone = SPC_Zone_Codes[Zone_List->row(item)];
    accept();
  });
}

// Clearing first keeps a second showing from doubling the list. A code not in the table highlights
// row 0 without changing Zone, and since setCurrentRow does not emit itemClicked, the highlight
// alone does not accept the form.
void TSPC_Zone_Form::Fill_List() {
  Zone_List->clear();
  int selected = 0;
  for (int k = 0; k < SPC_Zone_Count; ++k) {
    Zone_List->addItem(SPC_Zone_Names[k]);
    if (SPC_Zone_Codes[k] == Zone && selected == 0) selected = k;
  }
  Zone_List->setCurrentRow(selected);
}

void TSPC_Zone_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Apply_Form_Style(this);
  Fill_List();
  setWindowState(windowState() | Qt::WindowMaximized);
}

bool Select_SPC_Zone_Dialog(int& code) {
  TSPC_Zone_Form form(QApplication::activeWindow());
  form.Zone = code;
  if (form.exec() != QDialog::Accepted) return false;
  code = form.Zone;
  return true;
}

// --- Datum selector ---------------------------------------------------------------------

TDatum_Tester::TDatum_Tester(QWidget* parent) : QDialog(parent), Datums(std::make_unique<TDatum_Info>()) {
  setWindowTitle("Select Datum (Reference Ellipsoid)");
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  Datum_List = new QListWidget;
  // Sorting means that a row is not a datum index, so selection goes through the datum's name in
  // both directions.
  Datum_List->setSortingEnabled(true);
  left->addWidget(Datum_List, 1);
  Name_Label = new QLabel;
  Equatorial_Label = new QLabel;
  Polar_Label = new QLabel;
  Flattening_Label = new QLabel;
  Usage_Label = new QLabel;
  Usage_Label->setWordWrap(true);
  for (QLabel* label : {Name_Label, Equatorial_Label, Polar_Label, Flattening_Label, Usage_Label})
    left->addWidget(label);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("&Ok", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Take_Selection();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  left->addWidget(buttons);
  layout->addLayout(left, 1);
  m_help = new QTextBrowser;
  layout->addWidget(m_help, 1);

  std::vector<std::string> names;
  Datums->ListDatumNames(names);
  for (const std::string& name : names) Datum_List->addItem(Q(name));
  connect(Datum_List, &QListWidget::currentRowChanged, this, [this] { Show_Info(); });
}

// Defined here, where TDatum_Info is a complete type, as deleting through a unique_ptr needs.
TDatum_Tester::~TDatum_Tester() = default;

void TDatum_Tester::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Apply_Form_Style(this);
  // The help topic of the datums, when the help pages are installed.
  const std::filesystem::path topic =
      std::filesystem::path(DNA ? DNA->Help_Folder : std::string()) / "ref_ovdatum.htm";
  std::error_code error;
  // With the error code, a path that cannot be examined counts as no file instead of raising an
  // exception.
  if (std::filesystem::is_regular_file(topic, error)) m_help->setSource(QUrl::fromLocalFile(Q(topic.string())));
  else m_help->setPlainText("The help page on datums (ref_ovdatum.htm) is not installed.");
  Select_Current();
}

void TDatum_Tester::Select_Current() {
  const QString name = Q(Datums->Index_To_Name(Selected_Item));
  const auto found = Datum_List->findItems(name, Qt::MatchExactly);
  if (!found.isEmpty()) Datum_List->setCurrentItem(found.first());
  // currentRowChanged is emitted only when the row changes, so the details are also filled
  // directly.
  Show_Info();
}

void TDatum_Tester::Show_Info() {
  QListWidgetItem* item = Datum_List->currentItem();
  if (item == nullptr) return;
  // SetInfo must come first, as the labels below are filled from Datums->Datum.
  Datums->SetInfo(Datums->Name_To_Index(item->text().toStdString()));
  const TDatum_Rec& d = Datums->Datum;
  Name_Label->setText(Q(d.Name));
  // The radii as the catalogue gives them, to a tenth of a millimetre: ten
  // decimals showed the binary remainder (6,378,206.4000000004).
  Equatorial_Label->setText(Q("Equatorial Radius: " + Real_To_Text(4, d.a)));
  Polar_Label->setText(Q("Polar Radius: " + Real_To_Text(4, d.b)));
  // The inverse flattening of the radii (1 / flattening).
  Flattening_Label->setText(Q("Inverse Flattening: " + Real_To_Text(9, d.d)));
  Usage_Label->setText(Q("Usage: " + d.Usage));
  Usage_Label->setToolTip(Q(d.Usage));
}

// With no current row, Selected_Item keeps the value it was given.
void TDatum_Tester::Take_Selection() {
  if (QListWidgetItem* item = Datum_List->currentItem())
    Selected_Item = Datums->Name_To_Index(item->text().toStdString());
}

bool Select_Datum_Dialog(int& index) {
  TDatum_Tester form(nullptr);
  form.Selected_Item = index;
  if (form.exec() != QDialog::Accepted) return false;
  index = form.Selected_Item;
  return true;
}

// Creates the five editors and hands them back through the reference parameters, leaving their
// values to the caller. parent owns them, so it must not be null unless the layout is already
// installed on a widget.
void Add_Coordinate_Setting_Rows(QFormLayout* layout, QWidget* parent, QDoubleSpinBox*& lon, QDoubleSpinBox*& lat,
                                 QSpinBox*& spc_zone, QSpinBox*& utm_datum, QSpinBox*& utm_zone) {
  lon = new QDoubleSpinBox(parent);
  lat = new QDoubleSpinBox(parent);
  for (QDoubleSpinBox* edit : {lon, lat}) {
    // The default of two decimals would round a latitude to steps of about a kilometre.
    edit->setDecimals(8);
    edit->setRange(-360, 360);
  }
  layout->addRow(QStringLiteral("Longitude:"), lon);
  layout->addRow(QStringLiteral("Latitude:"), lat);
  spc_zone = new QSpinBox(parent);
  spc_zone->setRange(0, 9999);
  layout->addRow(QStringLiteral("State Plane Zone:"), spc_zone);
  utm_datum = new QSpinBox(parent);
  utm_datum->setRange(0, 999);
  layout->addRow(QStringLiteral("Datum:"), utm_datum);
  utm_zone = new QSpinBox(parent);
  // The sign gives the hemisphere, negative for south, as a click on the UTM map does.
  utm_zone->setRange(-60, 60);
  layout->addRow(QStringLiteral("UTM Zone:"), utm_zone);
}

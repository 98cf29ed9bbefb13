#include "borehole_manager/ui/coordinate_projections.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

#include "borehole_manager/degree_entry.h"
#include "coords/ui/coordinate_dialogs.h"
#include "coords/ui/projection_tools.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "database/collar_conversions.h"
#include "database/dm.h"

namespace {

bool editing_coordinate_projections(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

void begin_edit(TDbQuery& record) {
  if (!editing_coordinate_projections(record)) record.Edit();
}

bool is_null(TDbQuery& record, const char* name) {
  const TDbField* field = record.FindField(name);
  return !field || field->IsNull();
}

double float_of(TDbQuery& record, const char* name) {
  return is_null(record, name) ? 0.0 : record.FieldByName(name).AsFloat();
}

int int_of(TDbQuery& record, const char* name) {
  return is_null(record, name) ? 0 : static_cast<int>(record.FieldByName(name).AsInteger());
}

bool bool_of(TDbQuery& record, const char* name) {
  return !is_null(record, name) && record.FieldByName(name).AsBoolean();
}

// Sets the flag for the lifetime of the guard, restoring the previous value.
class TSettingGuard {
 public:
  explicit TSettingGuard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
  ~TSettingGuard() { m_flag = m_old; }
  TSettingGuard(const TSettingGuard&) = delete;
  TSettingGuard& operator=(const TSettingGuard&) = delete;

 private:
  bool& m_flag;
  bool m_old;
};

QComboBox* unit_box(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  box->addItems({QStringLiteral("Feet"), QStringLiteral("Meters")});
  return box;
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

// Two radio buttons on a strip of their own, so that they exclude only each
// other.
QWidget* radio_pair(QWidget* parent, QRadioButton*& first, const char* first_name, const char* first_caption,
                    QRadioButton*& second, const char* second_name, const char* second_caption) {
  auto* strip = new QWidget(parent);
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(0, 0, 0, 0);
  first = radio(strip, first_name, first_caption);
  second = radio(strip, second_name, second_caption);
  layout->addWidget(first);
  layout->addWidget(second);
  layout->addStretch();
  return strip;
}

void set_checked(QRadioButton* yes, QRadioButton* no, bool value) { (value ? yes : no)->setChecked(true); }

int edit_integer(const QLineEdit* edit) {
  int value = 0, status = 0;
  Text_To_Integer_Status(Trim_Text(edit->text().toStdString()), value, status);
  return status == 0 ? value : 0;
}

std::string question(const std::string& sentence, const std::string& warning) {
  return "<p>" + sentence + "</p><br><font color=\"red\">" + warning +
         "</font><hr><p><font color=\"blue\" size=\"0\"><i>Do you wish to continue?</i></font></p>";
}

}  // namespace

TCoordProjections::TCoordProjections(QWidget* parent)
    : QGroupBox(QStringLiteral("Other Coordinate Projections"), parent) {
  setObjectName(QStringLiteral("gbOtherCoords"));
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("pcProjections"));
  Pages->addTab(Build_LonLat_Page(), QStringLiteral("Lon/Lat"));
  Pages->addTab(Build_Local_Page(), QStringLiteral("Local"));
  Pages->addTab(Build_PLSS_Page(), QStringLiteral("PLSS"));
  Pages->addTab(Build_SPC_Page(), QStringLiteral("State Plane"));
  Pages->addTab(Build_UTM_Page(), QStringLiteral("UTM"));
  layout->addWidget(Pages);

  for (const TBoundEdit& bound : fBound)
    connect(bound.Edit, &QLineEdit::editingFinished, this, [this, bound] {
      if (!fSettingCoordCtrls && bound.Edit->isModified()) Store_Bound(bound);
    });
}

// --- Building ---------------------------------------------------------------------------------

QLineEdit* TCoordProjections::Bound_Edit(QWidget* parent, const char* field, char kind) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("edt_") + QString::fromUtf8(field));
  fBound.push_back({edit, field, kind});
  return edit;
}

QWidget* TCoordProjections::Conversion_Buttons(void (TCoordProjections::*to)(), void (TCoordProjections::*from)()) {
  auto* strip = new QWidget;
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* to_button = new QPushButton(QStringLiteral("To Easting/Northing"), strip);
  auto* from_button = new QPushButton(QStringLiteral("From Easting/Northing"), strip);
  to_button->setToolTip(QStringLiteral("Compute the collar Easting/Northing from these coordinates"));
  from_button->setToolTip(QStringLiteral("Compute these coordinates from the collar Easting/Northing"));
  layout->addWidget(to_button);
  layout->addWidget(from_button);
  layout->addStretch();
  connect(to_button, &QPushButton::clicked, this, [this, to] { (this->*to)(); });
  connect(from_button, &QPushButton::clicked, this, [this, from] { (this->*from)(); });
  ToButtons.push_back(to_button);
  FromButtons.push_back(from_button);
  return strip;
}

QWidget* TCoordProjections::Build_LonLat_Page() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* kinds = new QHBoxLayout;
  rbDecimalDegrees = radio(page, "rbDecimalDegrees", "Decimal Degrees");
  rbDegreesMinutes = radio(page, "rbDegreesMinutes", "Degrees && Decimal Minutes");
  rbDegreesMinutesSeconds = radio(page, "rbDegreesMinutesSeconds", "Degrees, Minutes && Seconds");
  // "&&" shows one "&"; a single one would make the next character a
  // shortcut and vanish.
  for (QRadioButton* button : {rbDecimalDegrees, rbDegreesMinutes, rbDegreesMinutesSeconds}) kinds->addWidget(button);
  layout->addLayout(kinds);
  LonLatPages = new QStackedWidget(page);
  LonLatPages->setObjectName(QStringLiteral("pcLonLat"));

  auto* decimal = new QWidget;
  auto* decimal_form = new QFormLayout(decimal);
  edtDD_Lon = Bound_Edit(decimal, "DD_lon", 'd');
  edtDD_Lat = Bound_Edit(decimal, "DD_lat", 'd');
  decimal_form->addRow(QStringLiteral("Longitude:"), edtDD_Lon);
  decimal_form->addRow(QStringLiteral("Latitude:"), edtDD_Lat);
  LonLatPages->addWidget(decimal);

  auto degree_row = [](QFormLayout* form, const char* caption, std::vector<QLineEdit*> edits) {
    auto* row = new QHBoxLayout;
    static const char* const units[] = {"°", "'", "\""};
    for (size_t i = 0; i < edits.size(); ++i) {
      row->addWidget(edits[i]);
      row->addWidget(new QLabel(QString::fromUtf8(units[i])));
    }
    form->addRow(QString::fromUtf8(caption), row);
  };
  auto* minutes = new QWidget;
  auto* minutes_form = new QFormLayout(minutes);
  edtDM_LonDeg = new QLineEdit(minutes);
  edtDM_LonMin = new QLineEdit(minutes);
  edtDM_LatDeg = new QLineEdit(minutes);
  edtDM_LatMin = new QLineEdit(minutes);
  degree_row(minutes_form, "Longitude:", {edtDM_LonDeg, edtDM_LonMin});
  degree_row(minutes_form, "Latitude:", {edtDM_LatDeg, edtDM_LatMin});
  LonLatPages->addWidget(minutes);

  auto* seconds = new QWidget;
  auto* seconds_form = new QFormLayout(seconds);
  edtDMS_LonDeg = new QLineEdit(seconds);
  edtDMS_LonMin = new QLineEdit(seconds);
  edtDMS_LonSec = new QLineEdit(seconds);
  edtDMS_LatDeg = new QLineEdit(seconds);
  edtDMS_LatMin = new QLineEdit(seconds);
  edtDMS_LatSec = new QLineEdit(seconds);
  degree_row(seconds_form, "Longitude:", {edtDMS_LonDeg, edtDMS_LonMin, edtDMS_LonSec});
  degree_row(seconds_form, "Latitude:", {edtDMS_LatDeg, edtDMS_LatMin, edtDMS_LatSec});
  LonLatPages->addWidget(seconds);
  layout->addWidget(LonLatPages);
  layout->addWidget(Conversion_Buttons(&TCoordProjections::DD_To_Collar, &TCoordProjections::Collar_To_DD));
  layout->addStretch();

  rbDecimalDegrees->setChecked(true);
  const QRadioButton* kinds_in_order[] = {rbDecimalDegrees, rbDegreesMinutes, rbDegreesMinutesSeconds};
  for (int i = 0; i < 3; ++i)
    connect(kinds_in_order[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on) return;
      LonLatPages->setCurrentIndex(i);
      Fill_Degrees();
    });
  const struct {
    QLineEdit* edit;
    bool longitude, with_seconds;
  } degree_edits[] = {{edtDM_LonDeg, true, false},  {edtDM_LonMin, true, false},  {edtDM_LatDeg, false, false},
                      {edtDM_LatMin, false, false}, {edtDMS_LonDeg, true, true},  {edtDMS_LonMin, true, true},
                      {edtDMS_LonSec, true, true},  {edtDMS_LatDeg, false, true}, {edtDMS_LatMin, false, true},
                      {edtDMS_LatSec, false, true}};
  for (const auto& entry : degree_edits)
    connect(entry.edit, &QLineEdit::editingFinished, this, [this, entry] {
      if (!fSettingCoordCtrls && entry.edit->isModified()) Store_Degrees(entry.longitude, entry.with_seconds);
    });
  return page;
}

QWidget* TCoordProjections::Build_Local_Page() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  edtLCS_X = Bound_Edit(page, "LCS_X", 'r');
  edtLCS_Y = Bound_Edit(page, "LCS_Y", 'r');
  cbxLCS_Unit = unit_box(page, "cbxLCS_Unit");
  form->addRow(QStringLiteral("Easting:"), edtLCS_X);
  form->addRow(QStringLiteral("Northing:"), edtLCS_Y);
  form->addRow(QString(), cbxLCS_Unit);
  layout->addLayout(form);
  btnSetLocalOrigin = new QPushButton(QStringLiteral("Set Local Origin"), page);
  btnSetLocalOrigin->setObjectName(QStringLiteral("btnSetLocalOrigin"));
  layout->addWidget(btnSetLocalOrigin, 0, Qt::AlignLeft);
  layout->addWidget(Conversion_Buttons(&TCoordProjections::LCS_To_Collar, &TCoordProjections::Collar_To_LCS));
  layout->addStretch();
  connect(btnSetLocalOrigin, &QPushButton::clicked, this, [this] { Set_Local_Origin(); });
  connect(cbxLCS_Unit, &QComboBox::currentIndexChanged, this, [this](int index) { Write_Integer("lcs_unit", index); });
  return page;
}

QWidget* TCoordProjections::Build_PLSS_Page() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  btnMeridian = new TOvMeridianBtn(page);
  btnMeridian->setObjectName(QStringLiteral("btnMeridian"));
  form->addRow(QStringLiteral("Meridian:"), btnMeridian);
  auto* range_row = new QHBoxLayout;
  edtRange = new QLineEdit(page);
  edtRange->setObjectName(QStringLiteral("edtRange"));
  range_row->addWidget(edtRange);
  range_row->addWidget(radio_pair(page, rbWest, "rbWest", "West", rbEast, "rbEast", "East"));
  form->addRow(QStringLiteral("Range:"), range_row);
  auto* township_row = new QHBoxLayout;
  edtTownship = new QLineEdit(page);
  edtTownship->setObjectName(QStringLiteral("edtTownship"));
  township_row->addWidget(edtTownship);
  township_row->addWidget(radio_pair(page, rbSouth, "rbSouth", "South", rbNorth, "rbNorth", "North"));
  form->addRow(QStringLiteral("Township:"), township_row);
  edtSection = Bound_Edit(page, "PLS_Section", 'i');
  form->addRow(QStringLiteral("Section"), edtSection);
  layout->addLayout(form);

  auto* description = new QGroupBox(QStringLiteral("Description"), page);
  auto* description_layout = new QVBoxLayout(description);
  description_layout->addWidget(
      radio_pair(description, rbOffsetBased, "rbOffsetBased", "Offset", rbQuarterBased, "rbQuarterBased", "Quarter"));
  DescriptionPages = new QStackedWidget(description);
  DescriptionPages->setObjectName(QStringLiteral("pcDescription"));
  auto* offsets = new QWidget;
  auto* offsets_form = new QFormLayout(offsets);
  edtXOffset = Bound_Edit(offsets, "pls_x_offset", 'r');
  edtYOffset = Bound_Edit(offsets, "pls_y_offset", 'r');
  auto* x_row = new QHBoxLayout;
  x_row->addWidget(edtXOffset);
  x_row->addWidget(radio_pair(offsets, rbFWL, "rbFWL", "FWL", rbFEL, "rbFEL", "FEL"));
  auto* y_row = new QHBoxLayout;
  y_row->addWidget(edtYOffset);
  y_row->addWidget(radio_pair(offsets, rbFSL, "rbFSL", "FSL", rbFNL, "rbFNL", "FNL"));
  offsets_form->addRow(QString(), x_row);
  offsets_form->addRow(QString(), y_row);
  DescriptionPages->addWidget(offsets);
  auto* quarter = new QWidget;
  auto* quarter_form = new QFormLayout(quarter);
  edtDescription = Bound_Edit(quarter, "pls_description", 't');
  quarter_form->addRow(QString(), edtDescription);
  DescriptionPages->addWidget(quarter);
  description_layout->addWidget(DescriptionPages);
  layout->addWidget(description);
  layout->addWidget(Conversion_Buttons(&TCoordProjections::PLS_To_Collar, &TCoordProjections::Collar_To_PLS));
  layout->addStretch();

  connect(btnMeridian, &TOvBitBtn::changed, this, [this] { Write_Integer("pls_meridian", btnMeridian->Meridian()); });
  connect(rbFWL, &QRadioButton::toggled, this, [this](bool on) { Write_Boolean("pls_fwl", on); });
  connect(rbFSL, &QRadioButton::toggled, this, [this](bool on) { Write_Boolean("pls_fsl", on); });
  connect(rbWest, &QRadioButton::clicked, this, [this] { Direction_Clicked(edtRange, true, "pls_range"); });
  connect(rbEast, &QRadioButton::clicked, this, [this] { Direction_Clicked(edtRange, false, "pls_range"); });
  connect(rbSouth, &QRadioButton::clicked, this, [this] { Direction_Clicked(edtTownship, true, "pls_township"); });
  connect(rbNorth, &QRadioButton::clicked, this, [this] { Direction_Clicked(edtTownship, false, "pls_township"); });
  connect(edtRange, &QLineEdit::editingFinished, this, [this] {
    if (edtRange->isModified()) Range_Edited(edtRange, rbWest, rbEast, "pls_range");
  });
  connect(edtTownship, &QLineEdit::editingFinished, this, [this] {
    if (edtTownship->isModified()) Range_Edited(edtTownship, rbSouth, rbNorth, "pls_township");
  });
  connect(rbOffsetBased, &QRadioButton::toggled, this, [this](bool on) { Description_Kind(on); });
  return page;
}

QWidget* TCoordProjections::Build_SPC_Page() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  btnSPC_Zone = new TOvSPCZoneBtn(page);
  btnSPC_Zone->setObjectName(QStringLiteral("btnSPC_Zone"));
  edtSPC_X = Bound_Edit(page, "SPC_X", 'r');
  edtSPC_Y = Bound_Edit(page, "SPC_Y", 'r');
  cbxSPC_Unit = unit_box(page, "cbxSPC_Unit");
  form->addRow(QStringLiteral("Zone:"), btnSPC_Zone);
  form->addRow(QStringLiteral("Easting:"), edtSPC_X);
  form->addRow(QStringLiteral("Northing:"), edtSPC_Y);
  form->addRow(QString(), cbxSPC_Unit);
  layout->addLayout(form);
  layout->addWidget(Conversion_Buttons(&TCoordProjections::SPC_To_Collar, &TCoordProjections::Collar_To_SPC));
  layout->addStretch();
  connect(btnSPC_Zone, &TOvBitBtn::changed, this, [this] { Write_Integer("spc_zone", btnSPC_Zone->Zone()); });
  connect(cbxSPC_Unit, &QComboBox::currentIndexChanged, this, [this](int index) { Write_Integer("spc_unit", index); });
  return page;
}

QWidget* TCoordProjections::Build_UTM_Page() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  btnUTM_Datum = new TOvDatumBtn(page);
  btnUTM_Datum->setObjectName(QStringLiteral("btnUTM_Datum"));
  btnUTM_Zone = new TOvUTMZoneBtn(page);
  btnUTM_Zone->setObjectName(QStringLiteral("btnUTM_Zone"));
  edtUTM_X = Bound_Edit(page, "UTM_X", 'r');
  edtUTM_Y = Bound_Edit(page, "UTM_Y", 'r');
  cbxUTM_Unit = unit_box(page, "cbxUTM_Unit");
  form->addRow(QStringLiteral("Datum:"), btnUTM_Datum);
  form->addRow(QStringLiteral("Zone:"), btnUTM_Zone);
  form->addRow(QStringLiteral("Easting:"), edtUTM_X);
  form->addRow(QStringLiteral("Northing:"), edtUTM_Y);
  form->addRow(QString(), cbxUTM_Unit);
  layout->addLayout(form);
  layout->addWidget(Conversion_Buttons(&TCoordProjections::UTM_To_Collar, &TCoordProjections::Collar_To_UTM));
  layout->addStretch();
  connect(btnUTM_Datum, &TOvBitBtn::changed, this, [this] { Write_Integer("utm_datum", btnUTM_Datum->Datum()); });
  connect(btnUTM_Zone, &TOvBitBtn::changed, this, [this] { Write_Integer("utm_zone", btnUTM_Zone->Zone()); });
  connect(cbxUTM_Unit, &QComboBox::currentIndexChanged, this, [this](int index) { Write_Integer("utm_unit", index); });
  return page;
}

// --- Filling ----------------------------------------------------------------------------------

TDbQuery* TCoordProjections::Record() const {
  if (!dm || !dm->Connected() || !dm->qLocData.Active()) return nullptr;
  TDbQuery& record = dm->qLocData;
  if (record.IsEmpty() && record.State() != TDataSetState::dsInsert) return nullptr;
  return &record;
}

void TCoordProjections::Fill() {
  TSettingGuard guard(fSettingCoordCtrls);
  TDbQuery* record = Record();
  for (const TBoundEdit& bound : fBound) {
    QString text;
    if (record && !is_null(*record, bound.Field.c_str())) {
      TDbField& field = record->FieldByName(bound.Field);
      switch (bound.Kind) {
        case 'd':
          text = QString::fromStdString(Real_To_Text_Plain(8, field.AsFloat()));
          break;
        case 'r':
          text = QString::fromStdString(Real_To_Text_Plain(2, field.AsFloat()));
          break;
        case 'i':
          text = QString::number(field.AsInteger());
          break;
        default:
          text = QString::fromStdString(field.AsString());
      }
    }
    bound.Edit->setText(text);
    bound.Edit->setModified(false);
  }
  setEnabled(record != nullptr);
  if (!record) return;
  TDbQuery& r = *record;
  btnSPC_Zone->Set_Zone(int_of(r, "spc_zone"));
  cbxSPC_Unit->setCurrentIndex(int_of(r, "spc_unit") == 0 ? 0 : 1);
  btnUTM_Datum->Set_Datum(int_of(r, "utm_datum"));
  btnUTM_Zone->Set_Zone(int_of(r, "utm_zone"));
  cbxUTM_Unit->setCurrentIndex(int_of(r, "utm_unit") == 0 ? 0 : 1);
  btnMeridian->Set_Meridian(int_of(r, "pls_meridian"));
  const int range = int_of(r, "pls_range"), township = int_of(r, "pls_township");
  edtRange->setText(QString::number(std::abs(range)));
  edtRange->setModified(false);
  set_checked(rbEast, rbWest, range > 0);
  edtTownship->setText(QString::number(std::abs(township)));
  edtTownship->setModified(false);
  set_checked(rbNorth, rbSouth, township > 0);
  const bool offsets = bool_of(r, "pls_offset_based");
  set_checked(rbOffsetBased, rbQuarterBased, offsets);
  DescriptionPages->setCurrentIndex(offsets ? 0 : 1);
  set_checked(rbFWL, rbFEL, bool_of(r, "pls_fwl"));
  set_checked(rbFSL, rbFNL, bool_of(r, "pls_fsl"));
  cbxLCS_Unit->setCurrentIndex(int_of(r, "lcs_unit") == 0 ? 0 : 1);
  Fill_Degrees();
}

void TCoordProjections::Fill_Degrees() {
  const int kind = LonLatPages->currentIndex();
  if (kind == 0) return;
  TSettingGuard guard(fSettingCoordCtrls);
  TDbQuery* record = Record();
  const bool seconds = kind == 2;
  const double lon = record ? float_of(*record, "DD_lon") : 0.0, lat = record ? float_of(*record, "DD_lat") : 0.0;
  auto show = [seconds](double value, QLineEdit* degrees, QLineEdit* minutes, QLineEdit* secs) {
    const TDegreeParts parts = Split_Degrees(value, seconds);
    degrees->setText(QString::fromStdString(Degree_Text(parts)));
    minutes->setText(seconds ? QString::number(static_cast<int>(parts.Minutes))
                             : QString::fromStdString(Real_To_Text_Plain(6, parts.Minutes)));
    if (secs) secs->setText(QString::fromStdString(Real_To_Text_Plain(4, parts.Seconds)));
    for (QLineEdit* edit : {degrees, minutes, secs})
      if (edit) edit->setModified(false);
  };
  if (seconds) {
    show(lon, edtDMS_LonDeg, edtDMS_LonMin, edtDMS_LonSec);
    show(lat, edtDMS_LatDeg, edtDMS_LatMin, edtDMS_LatSec);
  } else {
    show(lon, edtDM_LonDeg, edtDM_LonMin, nullptr);
    show(lat, edtDM_LatDeg, edtDM_LatMin, nullptr);
  }
}

// --- Writing back -----------------------------------------------------------------------------

void TCoordProjections::Store_Bound(const TBoundEdit& bound) {
  TDbQuery* record = Record();
  if (!record) return;
  const std::string text = Trim_Text(bound.Edit->text().toStdString());
  TDbValue value;
  if (!text.empty()) {
    if (bound.Kind == 't') {
      value = TDbValue::Text(text);
    } else if (bound.Kind == 'i') {
      int number = 0, status = 0;
      Text_To_Integer_Status(text, number, status);
      if (status != 0) {
        ShowError("Borehole Manager", "'" + text + "' is not a valid integer value");
        Fill();
        return;
      }
      value = TDbValue::Integer(number);
    } else {
      double number = 0;
      if (!Try_Text_To_Real(text, number)) {
        ShowError("Borehole Manager", "'" + text + "' is not a valid floating point value");
        Fill();
        return;
      }
      value = TDbValue::Real(number);
    }
  }
  begin_edit(*record);
  record->FieldByName(bound.Field).SetValue(value);
  bound.Edit->setModified(false);
}

void TCoordProjections::Store_Degrees(bool longitude, bool with_seconds) {
  TDbQuery* record = Record();
  if (!record) return;
  QLineEdit* degrees =
      with_seconds ? (longitude ? edtDMS_LonDeg : edtDMS_LatDeg) : (longitude ? edtDM_LonDeg : edtDM_LatDeg);
  QLineEdit* minutes =
      with_seconds ? (longitude ? edtDMS_LonMin : edtDMS_LatMin) : (longitude ? edtDM_LonMin : edtDM_LatMin);
  QLineEdit* seconds = with_seconds ? (longitude ? edtDMS_LonSec : edtDMS_LatSec) : nullptr;
  TDegreeParts parts;
  auto real = [](QLineEdit* edit, double& value) {
    const std::string text = Trim_Text(edit->text().toStdString());
    value = 0;
    return text.empty() || Try_Text_To_Real(text, value);
  };
  if (!Read_Degree_Text(degrees->text().toStdString(), parts) || !real(minutes, parts.Minutes) ||
      (seconds && !real(seconds, parts.Seconds))) {
    ShowError("Borehole Manager", "The degrees, minutes and seconds must be numbers.");
    Fill_Degrees();
    return;
  }
  begin_edit(*record);
  record->FieldByName(longitude ? "DD_lon" : "DD_lat").SetAsFloat(Join_Degrees(parts));
  for (QLineEdit* edit : {degrees, minutes, seconds})
    if (edit) edit->setModified(false);
  // The decimal editors show the new value too.
  TSettingGuard guard(fSettingCoordCtrls);
  QLineEdit* decimal = longitude ? edtDD_Lon : edtDD_Lat;
  decimal->setText(QString::fromStdString(Real_To_Text_Plain(8, Join_Degrees(parts))));
}

void TCoordProjections::Write_Integer(const char* field, int value) {
  if (fSettingCoordCtrls) return;
  TDbQuery* record = Record();
  if (!record) return;
  if (!is_null(*record, field) && int_of(*record, field) == value) return;
  begin_edit(*record);
  record->FieldByName(field).SetAsInteger(value);
}

void TCoordProjections::Write_Boolean(const char* field, bool value) {
  if (fSettingCoordCtrls) return;
  TDbQuery* record = Record();
  if (!record) return;
  if (!is_null(*record, field) && bool_of(*record, field) == value) return;
  begin_edit(*record);
  record->FieldByName(field).SetAsBoolean(value);
}

void TCoordProjections::Direction_Clicked(QLineEdit* edit, bool negative, const char* field) {
  if (fSettingCoordCtrls) return;
  const int value = std::abs(edit_integer(edit));
  Write_Integer(field, negative ? -value : value);
}

void TCoordProjections::Range_Edited(QLineEdit* edit, QRadioButton* negative, QRadioButton* positive,
                                     const char* field) {
  if (fSettingCoordCtrls) return;
  const std::string text = Trim_Text(edit->text().toStdString());
  int value = 0, status = 0;
  if (!text.empty()) Text_To_Integer_Status(text, value, status);
  if (status != 0) {
    ShowError("Borehole Manager", "'" + edit->text().toStdString() + "' is not a valid integer value");
    Fill();
    return;
  }
  {
    TSettingGuard guard(fSettingCoordCtrls);
    if (value > 0) positive->setChecked(true);
    if (value < 0) {
      negative->setChecked(true);
      edit->setText(QString::number(-value));
    }
    edit->setModified(false);
  }
  Write_Integer(field, value);
}

void TCoordProjections::Description_Kind(bool offsets) {
  DescriptionPages->setCurrentIndex(offsets ? 0 : 1);
  Write_Boolean("pls_offset_based", offsets);
}

// --- Conversions ------------------------------------------------------------------------------

bool TCoordProjections::Post_Record() {
  TDbQuery* record = Record();
  if (!record) return false;
  try {
    if (editing_coordinate_projections(*record)) dm->PostDataSet(*record);
  } catch (const EZardozAbort&) {
    return false;
  } catch (const std::exception& error) {
    ShowError("Borehole Manager", error.what());
    return false;
  }
  return true;
}

bool TCoordProjections::Require(bool present, const char* message, QWidget* focus) {
  if (present) return true;
  ShowMessage(message);
  if (focus) {
    for (int i = 0; i < Pages->count(); ++i)
      if (Pages->widget(i)->isAncestorOf(focus)) Pages->setCurrentIndex(i);
    if (focus == edtDD_Lon) rbDecimalDegrees->setChecked(true);
    focus->setFocus();
  }
  return false;
}

bool TCoordProjections::Confirm_Collar_Overwrite() {
  TDbQuery& record = *Record();
  if (float_of(record, "Easting") == 0 || float_of(record, "Northing") == 0) return true;
  return Html_Confirm(question(
      "This will compute collar coordinates from these coordinates, overwriting the current Easting and Northing "
      "fields.",
      "WARNING: This will replace current Easting and Northing values. This is not undo-able."));
}

bool TCoordProjections::Confirm_Projection_Overwrite(const char* name, bool asked) {
  if (!asked) return true;
  return Html_Confirm(question(
      Format_Text("This will compute collar coordinates from the current Easting and Northing fields and overwrite "
                  "these %s coordinates.",
                  name),
      Format_Text("WARNING: This will replace current %s values. This is not undo-able.", name)));
}

void TCoordProjections::Run(void (*conversion)(TDbQuery&)) {
  TDbQuery* record = Record();
  if (!record) return;
  try {
    conversion(*record);
  } catch (const EZardozAbort&) {
  } catch (const std::exception& error) {
    ShowError("Borehole Manager", error.what());
  }
  Fill();
  emit recordChanged();
}

void TCoordProjections::DD_To_Collar() {
  TDbQuery* record = Record();
  if (!record) return;
  if (!Require(float_of(*record, "DD_lon") != 0 && float_of(*record, "DD_lat") != 0,
               "Please enter your Longitude/Latitude", edtDD_Lon))
    return;
  if (Confirm_Collar_Overwrite()) Run(DD_To_Collar_Row);
}

void TCoordProjections::LCS_To_Collar() {
  if (Record() && Confirm_Collar_Overwrite()) Run(LCS_To_Collar_Row);
}

void TCoordProjections::PLS_To_Collar() {
  if (!Post_Record()) return;
  TDbQuery& record = *Record();
  if (!Require(int_of(record, "pls_meridian") != 0, "Please select a Meridian", btnMeridian) ||
      !Require(int_of(record, "pls_range") != 0, "Please select a Range", edtRange) ||
      !Require(int_of(record, "pls_township") != 0, "Please select a Township", edtTownship) ||
      !Require(int_of(record, "pls_section") != 0, "Please select a Section", edtSection))
    return;
  if (Confirm_Collar_Overwrite()) Run(PLS_To_Collar_Row);
}

void TCoordProjections::SPC_To_Collar() {
  TDbQuery* record = Record();
  if (!record) return;
  if (!Require(!is_null(*record, "spc_zone"), "Please select a Zone", btnSPC_Zone)) return;
  if (Confirm_Collar_Overwrite()) Run(SPC_To_Collar_Row);
}

void TCoordProjections::UTM_To_Collar() {
  TDbQuery* record = Record();
  if (!record) return;
  if (!Require(!is_null(*record, "utm_zone"), "Please select a Zone", btnUTM_Zone) ||
      !Require(!is_null(*record, "utm_datum"), "Please select a Datum", btnUTM_Datum))
    return;
  if (Confirm_Collar_Overwrite()) Run(UTM_To_Collar_Row);
}

void TCoordProjections::Collar_To_DD() {
  if (!Post_Record()) return;
  TDbQuery& record = *Record();
  const bool set = float_of(record, "DD_lon") != 0 && float_of(record, "DD_lat") != 0;
  if (Confirm_Projection_Overwrite("Longitude and Latitude", set)) Run(Collar_To_DD_Row);
}

void TCoordProjections::Collar_To_LCS() {
  if (!Post_Record()) return;
  TDbQuery& record = *Record();
  const bool set = float_of(record, "LCS_X") != 0 && float_of(record, "LCS_Y") != 0;
  if (Confirm_Projection_Overwrite("Local", set)) Run(Collar_To_LCS_Row);
}

void TCoordProjections::Collar_To_PLS() {
  if (!Post_Record()) return;
  TDbQuery& record = *Record();
  const bool set =
      int_of(record, "pls_range") != 0 && int_of(record, "pls_township") != 0 && int_of(record, "pls_section") != 0;
  if (Confirm_Projection_Overwrite("PLSS", set)) Run(Collar_To_PLS_Row);
}

void TCoordProjections::Collar_To_SPC() {
  if (!Post_Record()) return;
  TDbQuery& record = *Record();
  if (!Require(!is_null(record, "spc_zone"), "Please select a Zone", btnSPC_Zone)) return;
  const bool set = float_of(record, "SPC_X") != 0 && float_of(record, "SPC_Y") != 0;
  if (Confirm_Projection_Overwrite("State Plane", set)) Run(Collar_To_SPC_Row);
}

void TCoordProjections::Collar_To_UTM() {
  if (!Post_Record()) return;
  TDbQuery& record = *Record();
  if (!Require(!is_null(record, "utm_zone"), "Please select a Zone", btnUTM_Zone) ||
      !Require(!is_null(record, "utm_datum"), "Please select a Datum", btnUTM_Datum))
    return;
  const bool set = float_of(record, "UTM_X") != 0 && float_of(record, "UTM_Y") != 0;
  if (Confirm_Projection_Overwrite("UTM", set)) Run(Collar_To_UTM_Row);
}

void TCoordProjections::Set_Local_Origin() {
  try {
    if (!Set_LCS_Origin_Dialog()) return;
  } catch (const std::exception& error) {
    ShowError("Borehole Manager", error.what());
    return;
  }
  const xy_type origin = dm->LCSOrigin();
  btnSetLocalOrigin->setToolTip(
      QString::fromStdString(Format_Text("Local Coordinate System Origin (%f, %f)", origin.x, origin.y)));
}

#include "import_export/conversions/ui/coord_con_2d.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "coords/ui/projection_tools.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"

namespace {

QGroupBox* button_group(const QString& title, QWidget* button, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(button);
  layout->addStretch(1);
  return group;
}

QDoubleSpinBox* degrees_edit(double limit, QWidget* parent) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setRange(-limit, limit);
  edit->setDecimals(8);
  return edit;
}

QLineEdit* extent_edit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

QString number_text(double value) { return QString::fromStdString(Real_To_Text_Plain(6, value)); }

}  // namespace

TUnitsFrame::TUnitsFrame(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  MainGroup = new QGroupBox(this);
  outer->addWidget(MainGroup);
  auto* layout = new QVBoxLayout(MainGroup);
  const auto radio = [this, layout](const char* name, const char* caption) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), MainGroup);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    connect(button, &QRadioButton::clicked, this, [this] { updatecontrols(); });
    return button;
  };
  lonlat = radio("lonlat", "Longitude / Latitude");
  lcs_feet = radio("lcs_feet", "Local (Custom) - Feet");
  lcs_meters = radio("lcs_meters", "Local (Custom) - Meters");
  spc_feet = radio("spc_feet", "State Plane - Feet");
  spc_meters = radio("spc_meters", "State Plane - Meters");
  utm_feet = radio("utm_feet", "UTM - Feet");
  utm_meters = radio("utm_meters", "UTM - Meters");
  UTM_Datum_Button = new TOvDatumBtn(MainGroup);
  Datum_Group = button_group(QStringLiteral("UTM Projection (Datum)"), UTM_Datum_Button, MainGroup);
  UTM_Zone_Button = new TOvUTMZoneBtn(MainGroup);
  UTM_Zone_Group = button_group(QStringLiteral("UTM Zone"), UTM_Zone_Button, MainGroup);
  SPC_Zone_Button = new TOvSPCZoneBtn(MainGroup);
  SPC_Group = button_group(QStringLiteral("State Plane Coordinate Zone"), SPC_Zone_Button, MainGroup);
  LCS_Group = new QGroupBox(QStringLiteral("Local Coordinate System Origin"), MainGroup);
  auto* origin = new QFormLayout(LCS_Group);
  local_x = degrees_edit(180, LCS_Group);
  local_y = degrees_edit(90, LCS_Group);
  origin->addRow(QStringLiteral("Longitude:"), local_x);
  origin->addRow(QStringLiteral("Latitude:"), local_y);
  for (QWidget* group : {static_cast<QWidget*>(Datum_Group), static_cast<QWidget*>(UTM_Zone_Group),
                         static_cast<QWidget*>(SPC_Group), static_cast<QWidget*>(LCS_Group)})
    layout->addWidget(group);
  layout->addStretch(1);
  Apply_Frame_Style(this);
  updatecontrols();
}

void TUnitsFrame::init(const QString& caption, TOV_Units units, double local_lat, double local_lon, int utm_zone,
                       int utm_datum, int spc_zone) {
  MainGroup->setTitle(caption);
  const std::pair<TOV_Units, QRadioButton*> buttons[] = {
      {XY_DD, lonlat},          {XY_LCS_Feet, lcs_feet}, {XY_LCS_Meters, lcs_meters}, {XY_SPC_Feet, spc_feet},
      {XY_SPC_Meters, spc_meters}, {XY_UTM_Feet, utm_feet}, {XY_UTM_Meters, utm_meters}};
  // Radio buttons of one group cannot all be cleared while exclusive.
  for (const auto& [unit, button] : buttons) button->setAutoExclusive(false);
  for (const auto& [unit, button] : buttons) button->setChecked(unit == units);
  for (const auto& [unit, button] : buttons) button->setAutoExclusive(true);
  UTM_Datum_Button->Set_Datum(utm_datum);
  UTM_Zone_Button->Set_Zone(utm_zone);
  SPC_Zone_Button->Set_Zone(spc_zone);
  local_x->setValue(local_lon);
  local_y->setValue(local_lat);
  updatecontrols();
}

void TUnitsFrame::updatecontrols() {
  LCS_Group->setVisible(lcs_feet->isChecked() || lcs_meters->isChecked());
  SPC_Group->setVisible(spc_feet->isChecked() || spc_meters->isChecked());
  const bool utm = utm_feet->isChecked() || utm_meters->isChecked();
  UTM_Zone_Group->setVisible(utm);
  Datum_Group->setVisible(utm);
}

TOV_Units TUnitsFrame::XYUnits() const {
  if (lonlat->isChecked()) return XY_DD;
  if (lcs_feet->isChecked()) return XY_LCS_Feet;
  if (lcs_meters->isChecked()) return XY_LCS_Meters;
  if (spc_feet->isChecked()) return XY_SPC_Feet;
  if (spc_meters->isChecked()) return XY_SPC_Meters;
  if (utm_feet->isChecked()) return XY_UTM_Feet;
  return XY_UTM_Meters;
}

int TUnitsFrame::UTMDatum() const { return UTM_Datum_Button->Datum(); }
int TUnitsFrame::UTMZone() const { return UTM_Zone_Button->Zone(); }
int TUnitsFrame::SPCZone() const { return SPC_Zone_Button->Zone(); }
double TUnitsFrame::LCS_Lon() const { return local_x->value(); }
double TUnitsFrame::LCS_Lat() const { return local_y->value(); }

TCoordSys TUnitsFrame::System() const {
  TCoordSys system;
  system.FCoordUnits = XYUnits();
  system.FUTMDatum = UTMDatum();
  system.FUTMZone = UTMZone();
  system.FStatePlaneZone = SPCZone();
  system.FLocalReference = {LCS_Lon(), LCS_Lat()};
  return system;
}

TCoordCon2D::TCoordCon2D(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* frames = new QHBoxLayout;
  InputFrame = new TUnitsFrame(this);
  InputFrame->setObjectName(QStringLiteral("InputFrame"));
  OutputFrame = new TUnitsFrame(this);
  OutputFrame->setObjectName(QStringLiteral("OutputFrame"));
  frames->addWidget(InputFrame);
  frames->addWidget(OutputFrame);
  layout->addLayout(frames);
  auto* range = new QGroupBox(QStringLiteral("Input Coordinate Range"), this);
  auto* grid = new QGridLayout(range);
  X_Min = extent_edit(range);
  x_max = extent_edit(range);
  y_min = extent_edit(range);
  y_max = extent_edit(range);
  grid->addWidget(new QLabel(QStringLiteral("X Minimum:"), range), 0, 0);
  grid->addWidget(X_Min, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("X Maximum:"), range), 0, 2);
  grid->addWidget(x_max, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Y Minimum:"), range), 1, 0);
  grid->addWidget(y_min, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Y Maximum:"), range), 1, 2);
  grid->addWidget(y_max, 1, 3);
  layout->addWidget(range);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Ok_Button = new QPushButton(QStringLiteral("O&k"), this);
  Ok_Button->setDefault(true);
  Cancel_Button = new QPushButton(QStringLiteral("&Cancel"), this);
  Help_Button = new QPushButton(QStringLiteral("&Help"), this);
  buttons->addWidget(Ok_Button);
  buttons->addWidget(Cancel_Button);
  buttons->addWidget(Help_Button);
  layout->addLayout(buttons);
  connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  connect(Help_Button, &QPushButton::clicked, this, [] { Show_Help_Topic("conv_2d.htm"); });
  Apply_Form_Style(this);
}

void TCoordCon2D::init(const QString& caption, const TGPrime& document, const TCoordSys& proposed,
                       const QString& output_caption, const QString& input_caption) {
  setWindowTitle(caption);
  const TSCHeader7& header = document.Header();
  X_Min->setText(number_text(header.X_Min));
  x_max->setText(number_text(header.x_max));
  y_min->setText(number_text(header.y_min));
  y_max->setText(number_text(header.y_max));
  const TCoordSys& input = header.CoordinateSystem;
  InputFrame->init(input_caption, input.FCoordUnits, input.FLocalReference.y, input.FLocalReference.x,
                   input.FUTMZone, input.FUTMDatum, input.FStatePlaneZone);
  OutputFrame->init(output_caption, proposed.FCoordUnits, proposed.FLocalReference.y, proposed.FLocalReference.x,
                    proposed.FUTMZone, proposed.FUTMDatum, proposed.FStatePlaneZone);
}

bool Choose_Plot_Coordinate_System(const TGPrime& document, TCoordSys& output) {
  TCoordCon2D form(QApplication::activeWindow());
  form.init(QStringLiteral("2D Diagram Coordinate Conversion Options"), document, output,
            QStringLiteral("Output Coordinates"), QStringLiteral("Input Coordinates"));
  if (form.exec() != QDialog::Accepted) return false;
  output = form.OutputFrame->System();
  return true;
}

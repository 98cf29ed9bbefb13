#include "modeling/ui/grid_15_to_16_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/text_conversions.h"
#include "core/ui/form_style.h"

namespace {

using TState = TGrid15to16_State;

QString text_of(const std::string& text) { return QString::fromStdString(text); }

QSpinBox* number_box(int minimum, int maximum, int value, const char* name) {
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  box->setValue(value);
  box->setObjectName(name);
  return box;
}

QRadioButton* radio(const QString& caption, const char* name, bool checked) {
  auto* button = new QRadioButton(caption);
  button->setObjectName(name);
  button->setChecked(checked);
  return button;
}

double read_real(const QLineEdit* edit, double previous) {
  double value = 0;
  return Try_Text_To_Real(edit->text().toStdString(), value) ? value : previous;
}

}  // namespace

TGrid15to16::TGrid15to16(const TState& state) : m_state(state) {
  setWindowTitle(tr("Orvane15 to Orvane16 Grid Converter"));
  setModal(true);

  XY_Feet = radio(tr("Feet"), "XY_Feet", state.XY_Unit == TState::TXY_Unit::Feet);
  XY_Meters = radio(tr("Meters"), "XY_Meters", state.XY_Unit == TState::TXY_Unit::Meters);
  auto* xy_units = new QGroupBox(tr("XY Units"));
  auto* xy_units_layout = new QHBoxLayout(xy_units);
  xy_units_layout->addWidget(XY_Feet);
  xy_units_layout->addWidget(XY_Meters);

  LCS = radio(tr("Local Coordinates"), "LCS", state.Projection == TState::TProjection::Local);
  SPC = radio(tr("State Plane Coordinates"), "SPC", state.Projection == TState::TProjection::State_Plane);
  UTM = radio(tr("UTM Coordinates"), "UTM", state.Projection == TState::TProjection::UTM);
  Longitude = new QLineEdit(text_of(Real_To_Text(6, state.Longitude)));
  Latitude = new QLineEdit(text_of(Real_To_Text(6, state.Latitude)));
  Longitude->setObjectName("Longitude");
  Latitude->setObjectName("Latitude");
  Local_Origin = new QGroupBox(tr("Local Origin (0,0)"));
  auto* origin_layout = new QGridLayout(Local_Origin);
  origin_layout->addWidget(new QLabel(tr("Longitude")), 0, 0);
  origin_layout->addWidget(Longitude, 0, 1);
  origin_layout->addWidget(new QLabel(tr("Latitude")), 1, 0);
  origin_layout->addWidget(Latitude, 1, 1);
  SPC_Zone = number_box(0, 9999, state.SPC_Zone, "SPC_Zone");
  Datum = number_box(0, 9999, state.Datum, "Datum");
  UTM_Zone = number_box(-60, 60, state.UTM_Zone, "UTM_Zone");
  auto* projection = new QGroupBox(tr("XY Projection"));
  auto* projection_layout = new QGridLayout(projection);
  projection_layout->addWidget(LCS, 0, 0);
  projection_layout->addWidget(Local_Origin, 0, 1, 1, 2);
  projection_layout->addWidget(SPC, 1, 0);
  projection_layout->addWidget(new QLabel(tr("Zone")), 1, 1);
  projection_layout->addWidget(SPC_Zone, 1, 2);
  projection_layout->addWidget(UTM, 2, 0);
  projection_layout->addWidget(new QLabel(tr("Datum")), 2, 1);
  projection_layout->addWidget(Datum, 2, 2);
  projection_layout->addWidget(new QLabel(tr("UTM Zone")), 3, 1);
  projection_layout->addWidget(UTM_Zone, 3, 2);
  auto* projection_buttons = new QButtonGroup(this);
  for (QRadioButton* button : {LCS, SPC, UTM}) projection_buttons->addButton(button);
  connect(projection_buttons, &QButtonGroup::buttonClicked, this, [this] { Update_Controls(); });

  Z_Feet = radio(tr("Feet"), "Z_Feet", state.Z_Unit == TState::TZ_Unit::Feet);
  Z_Meters = radio(tr("Meters"), "Z_Meters", state.Z_Unit == TState::TZ_Unit::Meters);
  Z_Other = radio(tr("Other"), "Z_Other", state.Z_Unit == TState::TZ_Unit::Other);
  auto* z_units = new QGroupBox(tr("Z Units"));
  auto* z_units_layout = new QHBoxLayout(z_units);
  auto* z_buttons = new QButtonGroup(this);
  for (QRadioButton* button : {Z_Feet, Z_Meters, Z_Other}) {
    z_units_layout->addWidget(button);
    z_buttons->addButton(button);
  }
  connect(z_buttons, &QButtonGroup::buttonClicked, this, [this] { Update_Controls(); });

  Memo = new QPlainTextEdit(text_of(state.Memo));
  Memo->setObjectName("Memo");
  auto* memo = new QGroupBox(tr("Metadata (Comments)"));
  (new QVBoxLayout(memo))->addWidget(Memo);

  auto* embedded = new QGroupBox(tr("The following information will be embedded within the new grid file ..."));
  auto* embedded_layout = new QVBoxLayout(embedded);
  embedded_layout->addWidget(xy_units);
  embedded_layout->addWidget(projection);
  embedded_layout->addWidget(z_units);
  embedded_layout->addWidget(memo);

  auto* dimensions = new QGroupBox(tr("Grid Dimensions"));
  auto* dimensions_layout = new QGridLayout(dimensions);
  dimensions_layout->addWidget(new QLabel(tr("Minimum")), 0, 1);
  dimensions_layout->addWidget(new QLabel(tr("Maximum")), 0, 2);
  const std::string* extents[3][2] = {
      {&state.Xmin, &state.Xmax}, {&state.Ymin, &state.Ymax}, {&state.Zmin, &state.Zmax}};
  const char* axes[3] = {"X:", "Y:", "Z:"};
  for (int row = 0; row < 3; ++row) {
    dimensions_layout->addWidget(new QLabel(tr(axes[row])), row + 1, 0);
    for (int end = 0; end < 2; ++end)
      dimensions_layout->addWidget(new QLabel(text_of(*extents[row][end])), row + 1, end + 1);
  }

  auto* explanation = new QGroupBox(tr("Explanation"));
  auto* announcement = new QLabel(text_of(state.Announcement).replace('\r', '\n'));
  announcement->setObjectName("Announcement");
  announcement->setWordWrap(true);
  (new QVBoxLayout(explanation))->addWidget(announcement);

  Z_Change = new QCheckBox;
  Z_Change->setObjectName("Z_Change");
  Z_Change->setChecked(false);

  auto* ok = new QPushButton(tr("O&k"));
  auto* cancel = new QPushButton(tr("Cancel"));
  ok->setObjectName("OkButton");
  cancel->setObjectName("CancelButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* right = new QVBoxLayout;
  right->addWidget(dimensions);
  right->addWidget(explanation, 1);
  auto* columns = new QHBoxLayout;
  columns->addWidget(embedded, 1);
  columns->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(Z_Change);
  layout->addLayout(buttons);
  Apply_Form_Style(this);
  Update_Controls();
}

TState TGrid15to16::Current_Choice() const {
  TState state;
  state.Projection = LCS->isChecked()   ? TState::TProjection::Local
                     : SPC->isChecked() ? TState::TProjection::State_Plane
                     : UTM->isChecked() ? TState::TProjection::UTM
                                        : TState::TProjection::None;
  state.Z_Unit = Z_Feet->isChecked()     ? TState::TZ_Unit::Feet
                 : Z_Meters->isChecked() ? TState::TZ_Unit::Meters
                 : Z_Other->isChecked()  ? TState::TZ_Unit::Other
                                         : TState::TZ_Unit::None;
  return state;
}

void TGrid15to16::Update_Controls() {
  const TGrid15to16_Controls controls = Grid15to16_Controls(Current_Choice());
  Local_Origin->setEnabled(controls.Origin_Enabled);
  SPC_Zone->setEnabled(controls.SPC_Zone_Enabled);
  Datum->setEnabled(controls.Datum_Enabled);
  UTM_Zone->setEnabled(controls.UTM_Zone_Enabled);
  Z_Change->setEnabled(controls.Z_Change_Enabled);
  // Until a Z unit is chosen the caption names no direction.
  Z_Change->setText(controls.Z_Change_Caption.empty() ? tr("Convert z-data ...") : text_of(controls.Z_Change_Caption));
}

void TGrid15to16::Read_State(TState& state) const {
  const TState choice = Current_Choice();
  state.XY_Unit = XY_Feet->isChecked()     ? TState::TXY_Unit::Feet
                  : XY_Meters->isChecked() ? TState::TXY_Unit::Meters
                                           : TState::TXY_Unit::None;
  state.Projection = choice.Projection;
  state.Longitude = read_real(Longitude, m_state.Longitude);
  state.Latitude = read_real(Latitude, m_state.Latitude);
  state.SPC_Zone = SPC_Zone->value();
  state.Datum = Datum->value();
  state.UTM_Zone = UTM_Zone->value();
  state.Z_Unit = choice.Z_Unit;
  state.Z_Change = Z_Change->isEnabled() && Z_Change->isChecked();
  state.Memo = Memo->toPlainText().toStdString();
}

bool Show_Grid15to16_Dialog(TState& state) {
  TGrid15to16 dialog(state);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Read_State(state);
  return true;
}

void Install_Grid15to16_Dialog() { Set_Grid15to16_Dialog(&Show_Grid15to16_Dialog); }

#include "modeling/ui/solid_15_to_16_dialog.h"

#include <QButtonGroup>
#include <QFileDialog>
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

using TState = TSolid15to16_State;

QString text_of(const std::string& text) { return QString::fromStdString(text); }

QSpinBox* number_box(int minimum, int maximum, int value, const char* name) {
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  box->setValue(value);
  box->setObjectName(name);
  return box;
}

double read_real(const QLineEdit* edit, double previous) {
  double value = 0;
  return Try_Text_To_Real(edit->text().toStdString(), value) ? value : previous;
}

}  // namespace

TSolid15to16::TSolid15to16(const TState& state) : m_state(state) {
  setWindowTitle(tr("Orvane15 to Orvane16 Block Model (Solid) Converter"));
  setModal(true);

  Feet = new QRadioButton(tr("Feet"));
  Meters = new QRadioButton(tr("Meters"));
  Feet->setChecked(state.XYZ_Unit == TState::TXYZ_Unit::Feet);
  Meters->setChecked(state.XYZ_Unit == TState::TXYZ_Unit::Meters);
  auto* units = new QGroupBox(tr("XYZ Units"));
  auto* units_layout = new QHBoxLayout(units);
  units_layout->addWidget(Feet);
  units_layout->addWidget(Meters);

  Local_Coordinates = new QRadioButton(tr("Local Coordinates"));
  State_Plane_Coordinates = new QRadioButton(tr("State Plane Coordinates"));
  UTM_Coordinates = new QRadioButton(tr("UTM Coordinates"));
  Local_Coordinates->setChecked(state.Projection == TState::TProjection::Local);
  State_Plane_Coordinates->setChecked(state.Projection == TState::TProjection::State_Plane);
  UTM_Coordinates->setChecked(state.Projection == TState::TProjection::UTM);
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
  projection_layout->addWidget(Local_Coordinates, 0, 0);
  projection_layout->addWidget(Local_Origin, 0, 1, 1, 2);
  projection_layout->addWidget(State_Plane_Coordinates, 1, 0);
  projection_layout->addWidget(new QLabel(tr("Zone")), 1, 1);
  projection_layout->addWidget(SPC_Zone, 1, 2);
  projection_layout->addWidget(UTM_Coordinates, 2, 0);
  projection_layout->addWidget(new QLabel(tr("Datum")), 2, 1);
  projection_layout->addWidget(Datum, 2, 2);
  projection_layout->addWidget(new QLabel(tr("UTM Zone")), 3, 1);
  projection_layout->addWidget(UTM_Zone, 3, 2);
  auto* projection_buttons = new QButtonGroup(this);
  projection_buttons->addButton(Local_Coordinates);
  projection_buttons->addButton(State_Plane_Coordinates);
  projection_buttons->addButton(UTM_Coordinates);
  connect(projection_buttons, &QButtonGroup::buttonClicked, this, [this] { Update_Enabled(); });

  Memo = new QPlainTextEdit(text_of(state.Memo));
  Memo->setObjectName("Memo");
  auto* memo = new QGroupBox(tr("Metadata (Comments)"));
  (new QVBoxLayout(memo))->addWidget(Memo);

  auto* embedded = new QGroupBox(tr("The following information will be embedded within the new solid model file ..."));
  auto* embedded_layout = new QVBoxLayout(embedded);
  embedded_layout->addWidget(units);
  embedded_layout->addWidget(projection);
  embedded_layout->addWidget(memo);

  auto* dimensions = new QGroupBox(tr("Model Dimensions"));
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
  auto* explanation_text = new QLabel(text_of(state.Explanation).replace('\r', '\n'));
  explanation_text->setObjectName("Explanation");
  explanation_text->setWordWrap(true);
  (new QVBoxLayout(explanation))->addWidget(explanation_text);

  auto* ok = new QPushButton(tr("O&k"));
  auto* cancel = new QPushButton(tr("&Cancel"));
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
  right->addWidget(explanation);
  auto* columns = new QHBoxLayout;
  columns->addWidget(embedded);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);
  Apply_Form_Style(this);
  Update_Enabled();
}

TState::TProjection TSolid15to16::Projection() const {
  if (Local_Coordinates->isChecked()) return TState::TProjection::Local;
  if (State_Plane_Coordinates->isChecked()) return TState::TProjection::State_Plane;
  if (UTM_Coordinates->isChecked()) return TState::TProjection::UTM;
  return TState::TProjection::None;
}

void TSolid15to16::Update_Enabled() {
  TState state;
  state.Projection = Projection();
  const TSolid15to16_Controls controls = Solid15to16_Controls(state);
  Local_Origin->setEnabled(controls.Origin_Enabled);
  SPC_Zone->setEnabled(controls.SPC_Zone_Enabled);
  Datum->setEnabled(controls.Datum_Enabled);
  UTM_Zone->setEnabled(controls.UTM_Zone_Enabled);
}

void TSolid15to16::Read_State(TState& state) const {
  state.XYZ_Unit = Feet->isChecked()     ? TState::TXYZ_Unit::Feet
                   : Meters->isChecked() ? TState::TXYZ_Unit::Meters
                                         : TState::TXYZ_Unit::None;
  state.Projection = Projection();
  state.Longitude = read_real(Longitude, m_state.Longitude);
  state.Latitude = read_real(Latitude, m_state.Latitude);
  state.SPC_Zone = SPC_Zone->value();
  state.Datum = Datum->value();
  state.UTM_Zone = UTM_Zone->value();
  state.Memo = Memo->toPlainText().toStdString();
}

bool Show_Solid15to16_Dialog(TState& state) {
  TSolid15to16 dialog(state);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Read_State(state);
  return true;
}

bool Ask_Solid15to16_File_Name(std::string& file_name) {
  QFileDialog dialog(nullptr, QString(), text_of(file_name),
                     "Block Models (*.[oO][vV][mM][oO][dD]);;Orvane 15 (*.[mM][oO][dD])");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("OvMod");
  dialog.selectFile(text_of(file_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file_name = dialog.selectedFiles().front().toStdString();
  return true;
}

void Install_Solid15to16_Dialogs() { Set_Solid15to16_Dialogs(&Show_Solid15to16_Dialog, &Ask_Solid15to16_File_Name); }

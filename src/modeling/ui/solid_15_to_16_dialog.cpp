#include "modeling/ui/solid_15_to_16_dialog.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "modeling/ui/converter_dialog_parts.h"

namespace {

using TSolidState = TSolid15to16_State;
// The projection group takes the state's choice as its own.
static_assert(static_cast<int>(TSolidState::TProjection::UTM) == static_cast<int>(TConverter_Projection::UTM) &&
              static_cast<int>(TSolidState::TProjection::Local) == static_cast<int>(TConverter_Projection::Local));


}  // namespace

TSolid15to16::TSolid15to16(const TSolidState& state) : m_state(state) {
  setWindowTitle(tr("Orvane15 to Orvane16 Block Model (Solid) Converter"));
  setModal(true);

  Feet = new QRadioButton(tr("Feet"));
  Meters = new QRadioButton(tr("Meters"));
  Feet->setChecked(state.XYZ_Unit == TSolidState::TXYZ_Unit::Feet);
  Meters->setChecked(state.XYZ_Unit == TSolidState::TXYZ_Unit::Meters);
  auto* units = new QGroupBox(tr("XYZ Units"));
  auto* units_layout = new QHBoxLayout(units);
  units_layout->addWidget(Feet);
  units_layout->addWidget(Meters);

  static const char* const button_names[3] = {"Local_Coordinates", "State_Plane_Coordinates", "UTM_Coordinates"};
  const TProjection_Group projection =
      Make_Projection_Group(this, static_cast<TConverter_Projection>(state.Projection), state.Longitude,
                            state.Latitude, state.SPC_Zone, state.Datum, state.UTM_Zone, button_names);
  Local_Coordinates = projection.Local;
  State_Plane_Coordinates = projection.State_Plane;
  UTM_Coordinates = projection.UTM;
  Local_Origin = projection.Local_Origin;
  Longitude = projection.Longitude;
  Latitude = projection.Latitude;
  SPC_Zone = projection.SPC_Zone;
  Datum = projection.Datum;
  UTM_Zone = projection.UTM_Zone;
  for (QRadioButton* button : {Local_Coordinates, State_Plane_Coordinates, UTM_Coordinates})
    connect(button, &QRadioButton::clicked, this, [this] { Update_Enabled(); });

  Memo = new QPlainTextEdit(text_of(state.Memo));
  Memo->setObjectName("Memo");
  auto* memo = new QGroupBox(tr("Metadata (Comments)"));
  (new QVBoxLayout(memo))->addWidget(Memo);

  auto* embedded = new QGroupBox(tr("The following information will be embedded within the new solid model file ..."));
  auto* embedded_layout = new QVBoxLayout(embedded);
  embedded_layout->addWidget(units);
  embedded_layout->addWidget(projection.Group);
  embedded_layout->addWidget(memo);

  const std::string* const extents[3][2] = {
      {&state.Xmin, &state.Xmax}, {&state.Ymin, &state.Ymax}, {&state.Zmin, &state.Zmax}};
  auto* right = new QVBoxLayout;
  right->addWidget(Make_Extents_Group(tr("Model Dimensions"), extents));
  right->addWidget(Make_Explanation_Group(state.Explanation, "Explanation"));
  auto* columns = new QHBoxLayout;
  columns->addWidget(embedded);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  Add_Ok_Cancel(this, layout, tr("&Cancel"));
  Apply_Form_Style(this);
  Update_Enabled();
}

TSolidState::TProjection TSolid15to16::Projection() const {
  if (Local_Coordinates->isChecked()) return TSolidState::TProjection::Local;
  if (State_Plane_Coordinates->isChecked()) return TSolidState::TProjection::State_Plane;
  if (UTM_Coordinates->isChecked()) return TSolidState::TProjection::UTM;
  return TSolidState::TProjection::None;
}

void TSolid15to16::Update_Enabled() {
  TSolidState state;
  state.Projection = Projection();
  const TSolid15to16_Controls controls = Solid15to16_Controls(state);
  Local_Origin->setEnabled(controls.Origin_Enabled);
  SPC_Zone->setEnabled(controls.SPC_Zone_Enabled);
  Datum->setEnabled(controls.Datum_Enabled);
  UTM_Zone->setEnabled(controls.UTM_Zone_Enabled);
}

void TSolid15to16::Read_State(TSolidState& state) const {
  state.XYZ_Unit = Feet->isChecked()     ? TSolidState::TXYZ_Unit::Feet
                   : Meters->isChecked() ? TSolidState::TXYZ_Unit::Meters
                                         : TSolidState::TXYZ_Unit::None;
  state.Projection = Projection();
  state.Longitude = Read_Real(Longitude, m_state.Longitude);
  state.Latitude = Read_Real(Latitude, m_state.Latitude);
  state.SPC_Zone = SPC_Zone->value();
  state.Datum = Datum->value();
  state.UTM_Zone = UTM_Zone->value();
  state.Memo = Memo->toPlainText().toStdString();
}

bool Show_Solid15to16_Dialog(TSolidState& state) {
  TSolid15to16 dialog(state);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Read_State(state);
  return true;
}

bool Ask_Solid15to16_File_Name(std::string& file_name) {
  // The list shows each filter's caption with its readable pattern; the
  // hidden case-free pattern behind it also lists "BLOCK.OVMOD".
  QFileDialog dialog(nullptr, QString(), text_of(file_name),
                     "Block Models (*.OvMod) (*.[oO][vV][mM][oO][dD]);;Orvane 15 (*.mod) (*.[mM][oO][dD])");
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("OvMod");
  dialog.selectFile(text_of(file_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file_name = dialog.selectedFiles().front().toStdString();
  return true;
}

void Install_Solid15to16_Dialogs() { Set_Solid15to16_Dialogs(&Show_Solid15to16_Dialog, &Ask_Solid15to16_File_Name); }

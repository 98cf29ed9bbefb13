/*
 * Shows the grid converter's settings and writes the user's choices back into the state. The
 * constructor builds and presets the controls; each click on a projection or Z unit button then
 * runs Update_Controls, which passes the current choice to Grid15to16_Controls and applies the
 * answer to the widgets. Read_State collects the values once the dialog has been accepted.
 * Show_Grid15to16_Dialog runs this sequence, and Install_Grid15to16_Dialog registers it as the
 * dialog to call.
 */
#include "modeling/ui/grid_15_to_16_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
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

using TGridState = TGrid15to16_State;
// The projection group takes the state's choice as its own.
static_assert(static_cast<int>(TGridState::TProjection::UTM) == static_cast<int>(TConverter_Projection::UTM) &&
              static_cast<int>(TGridState::TProjection::Local) == static_cast<int>(TConverter_Projection::Local));


// With no button of a set matching the state, all of them stay unchecked, and the set then reads
// back as None.
QRadioButton* radio(const QString& caption, const char* name, bool checked) {
  auto* button = new QRadioButton(caption);
  button->setObjectName(name);
  button->setChecked(checked);
  return button;
}

}  // namespace

TGrid15to16::TGrid15to16(const TGridState& state) : m_state(state) {
  setWindowTitle(tr("Orvane15 to Orvane16 Grid Converter"));
  setModal(true);

  // These two need no button group: radio buttons with the same parent exclude each other.
  XY_Feet = radio(tr("Feet"), "XY_Feet", state.XY_Unit == TGridState::TXY_Unit::Feet);
  XY_Meters = radio(tr("Meters"), "XY_Meters", state.XY_Unit == TGridState::TXY_Unit::Meters);
  auto* xy_units = new QGroupBox(tr("XY Units"));
  auto* xy_units_layout = new QHBoxLayout(xy_units);
  xy_units_layout->addWidget(XY_Feet);
  xy_units_layout->addWidget(XY_Meters);

  static const char* const button_names[3] = {"LCS", "SPC", "UTM"};
  // The cast relies on both enums having the same order, which the static_assert above guards for
  // Local and UTM.
  const TProjection_Group projection =
      Make_Projection_Group(this, static_cast<TConverter_Projection>(state.Projection), state.Longitude,
                            state.Latitude, state.SPC_Zone, state.Datum, state.UTM_Zone, button_names);
  // The members take over the pointers because the local struct ends with the constructor, while
  // the widgets live on in the dialog.
  LCS = projection.Local;
  SPC = projection.State_Plane;
  UTM = projection.UTM;
  Local_Origin = projection.Local_Origin;
  Longitude = projection.Longitude;
  Latitude = projection.Latitude;
  SPC_Zone = projection.SPC_Zone;
  Datum = projection.Datum;
  UTM_Zone = projection.UTM_Zone;

  Z_Feet = radio(tr("Feet"), "Z_Feet", state.Z_Unit == TGridState::TZ_Unit::Feet);
  Z_Meters = radio(tr("Meters"), "Z_Meters", state.Z_Unit == TGridState::TZ_Unit::Meters);
  Z_Other = radio(tr("Other"), "Z_Other", state.Z_Unit == TGridState::TZ_Unit::Other);
  auto* z_units = new QGroupBox(tr("Z Units"));
  auto* z_units_layout = new QHBoxLayout(z_units);
  auto* z_buttons = new QButtonGroup(this);
  for (QRadioButton* button : {Z_Feet, Z_Meters, Z_Other}) {
    z_units_layout->addWidget(button);
    z_buttons->addButton(button);
  }
  // The XY unit buttons are left out because Current_Choice does not carry the XY unit, so no
  // control depends on it. The signal is `clicked`, which setChecked does not emit, so presetting
  // the buttons triggers no update.
  for (QRadioButton* button : {LCS, SPC, UTM, Z_Feet, Z_Meters, Z_Other})
    connect(button, &QRadioButton::clicked, this, [this] { Update_Controls(); });

  Memo = new QPlainTextEdit(text_of(state.Memo));
  Memo->setObjectName("Memo");
  auto* memo = new QGroupBox(tr("Metadata (Comments)"));
  (new QVBoxLayout(memo))->addWidget(Memo);

  auto* embedded = new QGroupBox(tr("The following information will be embedded within the new grid file ..."));
  auto* embedded_layout = new QVBoxLayout(embedded);
  embedded_layout->addWidget(xy_units);
  embedded_layout->addWidget(projection.Group);
  embedded_layout->addWidget(z_units);
  embedded_layout->addWidget(memo);

  // Rows are the axes X, Y, Z and columns the minimum and maximum. The array only has to last for
  // the call below, which copies the texts into labels.
  const std::string* const extents[3][2] = {
      {&state.Xmin, &state.Xmax}, {&state.Ymin, &state.Ymax}, {&state.Zmin, &state.Zmax}};
  auto* right = new QVBoxLayout;
  right->addWidget(Make_Extents_Group(tr("Grid Dimensions"), extents));
  right->addWidget(Make_Explanation_Group(state.Announcement, "Announcement"), 1);
  auto* columns = new QHBoxLayout;
  columns->addWidget(embedded, 1);
  columns->addLayout(right, 1);

  // Created without a caption, since Update_Controls sets one that depends on the Z unit.
  Z_Change = new QCheckBox;
  Z_Change->setObjectName("Z_Change");
  // Starts unchecked whatever the state says, so converting the data takes a deliberate click each
  // time.
  Z_Change->setChecked(false);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(Z_Change);
  Add_Ok_Cancel(this, layout, tr("Cancel"));
  Apply_Form_Style(this);
  // Must come after all controls exist, since it reads the buttons and touches the zones, the
  // origin box and Z_Change. It brings them in line with the preset choice before the first click.
  Update_Controls();
}

// Fills in only the projection and the Z unit, the two inputs of the enabling rules. The other
// fields keep their defaults, so the result is no substitute for Read_State.
TGridState TGrid15to16::Current_Choice() const {
  TGridState state;
  state.Projection = LCS->isChecked()   ? TGridState::TProjection::Local
                     : SPC->isChecked() ? TGridState::TProjection::State_Plane
                     : UTM->isChecked() ? TGridState::TProjection::UTM
                                        : TGridState::TProjection::None;
  state.Z_Unit = Z_Feet->isChecked()     ? TGridState::TZ_Unit::Feet
                 : Z_Meters->isChecked() ? TGridState::TZ_Unit::Meters
                 : Z_Other->isChecked()  ? TGridState::TZ_Unit::Other
                                         : TGridState::TZ_Unit::None;
  return state;
}

void TGrid15to16::Update_Controls() {
  const TGrid15to16_Controls controls = Grid15to16_Controls(Current_Choice());
  Local_Origin->setEnabled(controls.Origin_Enabled);
  SPC_Zone->setEnabled(controls.SPC_Zone_Enabled);
  Datum->setEnabled(controls.Datum_Enabled);
  UTM_Zone->setEnabled(controls.UTM_Zone_Enabled);
  // Disabling leaves the check mark in place, so it is back in force if another Z unit enables the
  // box again.
  Z_Change->setEnabled(controls.Z_Change_Enabled);
  // Until a Z unit is chosen the caption names no direction.
  Z_Change->setText(controls.Z_Change_Caption.empty() ? tr("Convert z-data ...") : text_of(controls.Z_Change_Caption));
}

// Overwrites only the fields the user can edit; the extents and the announcement in the state are
// left alone.
void TGrid15to16::Read_State(TGridState& state) const {
  const TGridState choice = Current_Choice();
  state.XY_Unit = XY_Feet->isChecked()     ? TGridState::TXY_Unit::Feet
                  : XY_Meters->isChecked() ? TGridState::TXY_Unit::Meters
                                           : TGridState::TXY_Unit::None;
  state.Projection = choice.Projection;
  // Text that is no number falls back to the value held in m_state.
  state.Longitude = Read_Real(Longitude, m_state.Longitude);
  state.Latitude = Read_Real(Latitude, m_state.Latitude);
  // The zones and the datum are stored even when their boxes are disabled, so it is Projection
  // that tells which of them apply.
  state.SPC_Zone = SPC_Zone->value();
  state.Datum = Datum->value();
  state.UTM_Zone = UTM_Zone->value();
  state.Z_Unit = choice.Z_Unit;
  // Both tests are needed: a box that was checked and then disabled by a change of Z unit still
  // counts as checked, but must read as false.
  state.Z_Change = Z_Change->isEnabled() && Z_Change->isChecked();
  state.Memo = Memo->toPlainText().toStdString();
}

bool Show_Grid15to16_Dialog(TGridState& state) {
  TGrid15to16 dialog(state);
  // On Cancel, or when the window is closed, the caller's state stays unchanged.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Read_State(state);
  return true;
}

// Has to run before the converter asks for its dialog.
void Install_Grid15to16_Dialog() { Set_Grid15to16_Dialog(&Show_Grid15to16_Dialog); }

/*
 * Builds and runs three modal dialogs: the local coordinate origin, the program-wide projection
 * defaults and a reference point. Each fills its edits from current values and hands new ones back
 * only after OK. The first two reach the project database and the data dictionary through pointers
 * installed at run time, so either may be absent and is tested for before use. Numbers pass
 * through text, so what comes back is the text parsed again, not the value first shown.
 */
#include "coords/ui/coordinate_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "coords/coordinate_converter.h"
#include "coords/ui/projection_tools.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"

namespace {

QString Q_coordinate_dialogs(const std::string& text) { return QString::fromStdString(text); }

// Both pointers are null before any dynamic initialisation runs, so one installed during start-up
// is not overwritten later.
const TProject_Origin_Access* Origin_Access = nullptr;
TLocation_Default_Writer Default_Writer = nullptr;
// The bool exists so that its initialiser runs at start-up and registers the slot. The lambda
// reads the pointer when called, so it reports the state at that moment, not at registration.
[[maybe_unused]] const bool project_origin_access_slot =
    Register_Window_Slot("Project_Origin_Access", [] { return Origin_Access != nullptr; });
[[maybe_unused]] const bool location_default_writer_slot =
    Register_Window_Slot("Location_Default_Writer", [] { return Default_Writer != nullptr; });

// With a help page, a Help button that opens it.
QDialogButtonBox* Ok_Cancel(QDialog* dialog, const char* help_page = nullptr) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  if (help_page) {
    buttons->addButton(QDialogButtonBox::Help);
    // The lambda keeps the pointer, not the text, so help_page must outlive the dialog; a string
    // literal does.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog, [help_page] { Show_Help_Topic(help_page); });
  }
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// A real-number edit: right-aligned, nine decimals with trailing zeros
// trimmed and thousands separators when the edit is left.
QLineEdit* Real_Edit() {
  auto* edit = new QLineEdit;
  edit->setAlignment(Qt::AlignRight);
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
    double value = 0;
    // Text that cannot be parsed stays as typed for the user to correct; Origin() would read it as
    // 0.
    if (Try_Text_To_Real(edit->text().toStdString(), value)) edit->setText(Q_coordinate_dialogs(Real_To_Text(9, value)));
  });
  return edit;
}

// An empty or unreadable edit counts as 0.
int Integer_Of(const QLineEdit* edit) { return Text_To_Integer_Def(edit->text().toStdString(), 0); }

}  // namespace

// --- Local origin ------------------------------------------------------------------------

TfrmLCSOrigin::TfrmLCSOrigin(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Set LCS Origin");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Origin for Local Coordinate System");
  auto* form = new QFormLayout(group);
  edtOrigin_Longitude = Real_Edit();
  edtOrigin_Latitude = Real_Edit();
  form->addRow("Longitude:", edtOrigin_Longitude);
  form->addRow("Latitude:", edtOrigin_Latitude);
  layout->addWidget(group);
  layout->addWidget(Ok_Cancel(this, "utils_coords_origin.htm"));
  Apply_Form_Style(this);
}

void TfrmLCSOrigin::Set_Origin(const xy_type& origin) {
  edtOrigin_Longitude->setText(Q_coordinate_dialogs(Real_To_Text(9, origin.x)));
  edtOrigin_Latitude->setText(Q_coordinate_dialogs(Real_To_Text(9, origin.y)));
}

xy_type TfrmLCSOrigin::Origin() const {
  return {Text_To_Real_Def(edtOrigin_Longitude->text().toStdString(), 0),
          Text_To_Real_Def(edtOrigin_Latitude->text().toStdString(), 0)};
}

// Leaves origin untouched on Cancel. On OK even unedited values come back rounded to nine
// decimals, because they are parsed from the text shown.
bool Edit_LCS_Origin(xy_type& origin) {
  TfrmLCSOrigin form;
  form.Set_Origin(origin);
  if (form.exec() != QDialog::Accepted) return false;
  origin = form.Origin();
  return true;
}

// Keeps the pointer and not a copy, so the structure must live until it is replaced or cleared
// with nullptr.
void Set_Project_Origin_Access(const TProject_Origin_Access* access) { Origin_Access = access; }

bool Set_LCS_Origin_Dialog() {
  // Checked before the dialog opens, so the user does not edit values that could not be stored.
  if (Origin_Access == nullptr)
    throw EOvError("The project database is not available yet: the local origin cannot be edited.");
  xy_type origin = Origin_Access->get();
  if (!Edit_LCS_Origin(origin)) return false;
  Origin_Access->set(origin);
  return true;
}

// --- Projection defaults -------------------------------------------------------------------

void Set_Location_Default_Writer(TLocation_Default_Writer writer) { Default_Writer = writer; }

TfrmDefaultProjectionValues::TfrmDefaultProjectionValues(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Defaults");
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget;
  Pages->setTabPosition(QTabWidget::West);

  auto* pls = new QWidget;
  auto* pls_form = new QFormLayout(pls);
  btnMeridian = new TOvMeridianBtn;
  btnMeridian->VerboseHint = true;
  pls_form->addRow(btnMeridian);
  // Builds one row and stores the new widgets in the members through the reference parameters.
  // Each pair of radio buttons gets its own group box because Qt makes radio buttons under one
  // parent exclusive: without it West, East, South and North would form a single set. The edit
  // takes the magnitude only; the sign comes from the buttons.
  auto pair_row = [&](const QString& label, QLineEdit*& edit, QRadioButton*& first, QRadioButton*& second,
                      const QString& first_text, const QString& second_text) {
    auto* row = new QHBoxLayout;
    edit = new QLineEdit;
    edit->setValidator(new QIntValidator(0, 999, edit));
    first = new QRadioButton(first_text);
    second = new QRadioButton(second_text);
    auto* box = new QGroupBox;
    auto* inner = new QHBoxLayout(box);
    inner->addWidget(first);
    inner->addWidget(second);
    row->addWidget(edit);
    row->addWidget(box);
    pls_form->addRow(label, row);
  };
  pair_row("Range:", edtPLS_Range, rbWest, rbEast, "West", "East");
  pair_row("Township:", edtPLS_Township, rbSouth, rbNorth, "South", "North");
  edtPLS_Section = new QLineEdit;
  // A township has 36 sections; 0 is accepted too, so a default of 0 can be shown and kept.
  edtPLS_Section->setValidator(new QIntValidator(0, 36, edtPLS_Section));
  pls_form->addRow("Section:", edtPLS_Section);
  Pages->addTab(pls, "PLSS");

  auto* spc = new QWidget;
  auto* spc_layout = new QVBoxLayout(spc);
  btnSPC_Zone = new TOvSPCZoneBtn;
  btnSPC_Zone->VerboseCaption = btnSPC_Zone->VerboseHint = true;
  spc_layout->addWidget(btnSPC_Zone);
  spc_layout->addStretch();
  Pages->addTab(spc, "State Plane");

  auto* utm = new QWidget;
  auto* utm_layout = new QVBoxLayout(utm);
  btnUtm_Datum = new TOvDatumBtn;
  btnUtm_Datum->VerboseCaption = btnUtm_Datum->VerboseHint = true;
  btnUTM_Zone = new TOvUTMZoneBtn;
  btnUTM_Zone->VerboseCaption = btnUTM_Zone->VerboseHint = true;
  utm_layout->addWidget(btnUtm_Datum);
  utm_layout->addWidget(btnUTM_Zone);
  utm_layout->addStretch();
  Pages->addTab(utm, "UTM");
  layout->addWidget(Pages);

  // Ok_Cancel is not used here because OK must store the values before the dialog closes.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Store_Defaults();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Reloads on each show, so edits dropped with Cancel do not reappear if the form is used again.
void TfrmDefaultProjectionValues::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Apply_Form_Style(this);
  Load_Defaults();
}

void TfrmDefaultProjectionValues::Load_Defaults() {
  btnSPC_Zone->Set_Zone(Default_SPC_Zone);
  btnUtm_Datum->Set_Datum(Default_Datum);
  btnUTM_Zone->Set_Zone(Default_UTM_Zone);
  btnMeridian->Set_Meridian(Default_PLS_Meridian);
  // The element type is spelled out because the four buttons are of different classes, from which
  // a braced list cannot deduce a common type.
  for (TOvBitBtn* button : std::initializer_list<TOvBitBtn*>{btnSPC_Zone, btnUtm_Datum, btnUTM_Zone, btnMeridian})
    button->Update_Caption();
  (Default_PLS_Range <= 0 ? rbWest : rbEast)->setChecked(true);
  // The defaults hold the direction as a sign, negative for west and south, while the edits show
  // the magnitude: a range of -12 appears as 12 with West marked. Zero marks West and South.
  edtPLS_Range->setText(QString::number(std::abs(Default_PLS_Range)));
  (Default_PLS_Township <= 0 ? rbSouth : rbNorth)->setChecked(true);
  edtPLS_Township->setText(QString::number(std::abs(Default_PLS_Township)));
  edtPLS_Section->setText(QString::number(Default_PLS_Section));
}

// Works in two stages, the program's defaults first and the dictionary second. The first stage
// stands even when the second cannot run or stops early.
void TfrmDefaultProjectionValues::Store_Defaults() {
  Default_SPC_Zone = btnSPC_Zone->Zone();
  Default_Datum = btnUtm_Datum->Datum();
  Default_UTM_Zone = btnUTM_Zone->Zone();
  Default_PLS_Meridian = btnMeridian->Meridian();
  // The reverse of Load_Defaults: 12 with West gives -12, and 0 stays 0 on either side.
  Default_PLS_Range = Integer_Of(edtPLS_Range) * (rbWest->isChecked() ? -1 : 1);
  Default_PLS_Township = Integer_Of(edtPLS_Township) * (rbSouth->isChecked() ? -1 : 1);
  Default_PLS_Section = Integer_Of(edtPLS_Section);
  if (Default_Writer == nullptr) {
    ShowMessage("The data dictionary is not available yet: the defaults of the Location fields were not changed.");
    return;
  }
  // The values are taken from the defaults just stored, so the dictionary receives the same signed
  // numbers as the program.
  const std::pair<const char*, int> fields[] = {
      {"spc_zone", Default_SPC_Zone},         {"utm_datum", Default_Datum},       {"utm_zone", Default_UTM_Zone},
      {"pls_meridian", Default_PLS_Meridian}, {"pls_range", Default_PLS_Range},   {"pls_township", Default_PLS_Township},
      {"pls_section", Default_PLS_Section}};
  for (const auto& [name, value] : fields)
    if (!Default_Writer(name, std::to_string(value))) return;  // no Location table
}

void Projection_Defaults_Dialog() {
  TfrmDefaultProjectionValues form;
  form.exec();
}

// --- Reference point -------------------------------------------------------------------------

TdlgNorthEast::TdlgNorthEast(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Options Dialog");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Enter reference point (Long/Lat): "));
  auto* form = new QFormLayout;
  edtEast = new QLineEdit;
  edtNorth = new QLineEdit;
  form->addRow("Easting", edtEast);
  form->addRow("Northing", edtNorth);
  layout->addLayout(form);
  layout->addWidget(Ok_Cancel(this));
  Apply_Form_Style(this);
}

void TdlgNorthEast::Show_Values(double east, double north) {
  edtEast->setText(east < 1 ? "0" : Q_coordinate_dialogs(Real_To_Text(9, east)));
  edtNorth->setText(north < 1 ? "0" : Q_coordinate_dialogs(Real_To_Text(9, north)));
}

// Both arguments are written even when the result is false, and unreadable text becomes
// Failed_Conversion_Value instead of 0.
bool TdlgNorthEast::Read_Values(double& east, double& north) const {
  east = Text_To_Real_Def(edtEast->text().toStdString(), Failed_Conversion_Value);
  north = Text_To_Real_Def(edtNorth->text().toStdString(), Failed_Conversion_Value);
  return east > 0 && north > 0;
}

// Cancel leaves both arguments as they were, but OK overwrites them even when the result is false,
// so a caller that needs its old values must keep a copy.
bool TdlgNorthEast::Execute(double& east, double& north) {
  Show_Values(east, north);
  if (exec() != QDialog::Accepted) return false;
  return Read_Values(east, north);
}

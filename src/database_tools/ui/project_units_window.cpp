/*
 * Edits a project's coordinate and unit settings in a dialog of its own. The constructor loads a
 * request into the units frame, Confirm decides whether OK may close the dialog, and Take writes
 * the frame's answers back. The installed function runs these in turn for each request, and a
 * cancelled dialog leaves the request as it was.
 */
#include "database_tools/ui/project_units_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "database/project_units_dialog.h"
#include "database_tools/ui/get_units_frame.h"

TfrmProjectUnits::TfrmProjectUnits(const TProjectUnitsRequest& request, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(request.Caption));
  auto* layout = new QVBoxLayout(this);
  Header = new QLabel(QString::fromStdString(request.Header_Prefix + "Project Coordinates"), this);
  layout->addWidget(Header);
  Units = new TFGetUnits(this);
  Units->Initialize();
  Units->ExtraWarning = request.Warning;
  Units->SetLCS_Origin(request.LCS_Origin);
  // A zero datum or zone counts as not given and leaves the frame's own choice standing.
  if (request.UTM_Datum) Units->SetUTM_Datum(request.UTM_Datum);
  if (request.UTM_Zone) Units->SetUTM_Zone(request.UTM_Zone);
  if (request.SPC_Zone) Units->SetSPC_Zone(request.SPC_Zone);
  Units->SetzUnits(request.Z_Units);
  Units->SetCoordType(request.Coord_Type);
  if (Units->CoordType() != Units_Undefined) Units->rbUnitSystemClick();
  // Output in the vertical units when that is what the project has.
  if (request.Out_XY_Units != Units_Undefined && request.Out_XY_Units != request.Coord_Type &&
      Units->cbOuputUnits->count() > 1)
    Units->cbOuputUnits->setCurrentIndex(1);
  layout->addWidget(Units);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] { Confirm(); });
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(Buttons);
}

void TfrmProjectUnits::Take(TProjectUnitsRequest& request) const {
  // Caption, header prefix and warning are input only and are not written back.
  request.Coord_Type = Units->CoordType();
  request.Z_Units = Units->zUnits();
  request.Out_XY_Units = Units->OutUnits();
  request.LCS_Origin = Units->LCS_Origin();
  request.UTM_Datum = Units->UTM_Datum();
  request.UTM_Zone = Units->UTM_Zone();
  request.SPC_Zone = Units->SPC_Zone();
}

void TfrmProjectUnits::Confirm() {
  // Without a coordinate type, OK does nothing and the dialog stays open; it also stays open when
  // the frame's check returns false.
  if (Units->CoordType() == Units_Undefined) return;
  if (Units->VerifyUnitsChoice()) accept();
}

void Install_Project_Units_Dialog() {
  Set_Project_Units_Dialog([](TProjectUnitsRequest& request) {
    TfrmProjectUnits form(request);
    if (form.exec() != QDialog::Accepted) return false;
    form.Take(request);
    return true;
  });
}

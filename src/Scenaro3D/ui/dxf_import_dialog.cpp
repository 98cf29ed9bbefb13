/*
 * Asks for a DXF file, for 3D or flat import with one matching number, and for a default colour.
 * Execute_DXF_Import_Dialog loads the caller's values into the form, runs it and copies them back
 * only on OK. Within the form, UpdateForm derives what is enabled from the mode and the file name,
 * and the signals of both call it again.
 */
#include "Scenaro3D/ui/dxf_import_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/ui/form_style.h"
#include "graphics_tables/ui/color_button.h"
#include "core/ui/help_window.h"

TDXFFrm::TDXFFrm(QWidget* owner) : QDialog(owner) {
  setWindowTitle("DXF Import");
  auto* layout = new QVBoxLayout(this);
  auto* file_group = new QGroupBox("&File Name", this);
  auto* file_row = new QHBoxLayout(file_group);
  DXFNameEd = new QLineEdit(file_group);
  // The name cannot be typed, so within the dialog it changes only through browse(), which accepts
  // existing files.
  DXFNameEd->setReadOnly(true);
  auto* browse_btn = new QPushButton("...", file_group);
  file_row->addWidget(DXFNameEd, 1);
  file_row->addWidget(browse_btn);
  layout->addWidget(file_group);
  connect(browse_btn, &QPushButton::clicked, this, [this] { browse(); });

  auto* mode = new QGridLayout;
  ThreeDRb = new QRadioButton("&Include 3D Elevations", this);
  TwoDRb = new QRadioButton("&2D Only", this);
  OffsetEd = new QDoubleSpinBox(this);
  ElevationEd = new QDoubleSpinBox(this);
  for (QDoubleSpinBox* edit : {OffsetEd, ElevationEd}) {
    // The range and the three decimals also apply to numbers set by the caller: 12.34567 is held,
    // and later returned, as 12.346.
    edit->setRange(-1e9, 1e9);
    edit->setDecimals(3);
  }
  OffsetLbl = new QLabel("Vertical Offset", this);
  ElevationLbl = new QLabel("Elevation", this);
  mode->addWidget(ThreeDRb, 0, 0);
  mode->addWidget(OffsetLbl, 0, 1);
  mode->addWidget(OffsetEd, 0, 2);
  mode->addWidget(TwoDRb, 1, 0);
  mode->addWidget(ElevationLbl, 1, 1);
  mode->addWidget(ElevationEd, 1, 2);
  layout->addLayout(mode);
  ThreeDRb->setChecked(true);

  auto* colour_group = new QGroupBox("Default &Color", this);
  auto* colour_row = new QHBoxLayout(colour_group);
  DefaultColorBtn = new TovColorButton(colour_group);
  DefaultColorBtn->Set_Color(clBlack);
  colour_row->addWidget(DefaultColorBtn);
  colour_row->addStretch();
  layout->addWidget(colour_group);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
  buttons->addButton("Close", QDialogButtonBox::RejectRole);
  // UpdateForm uses this button, so it has to be set before the first call.
  OKBtn = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("scene_exports.htm#dxf_import"); });
  layout->addWidget(buttons);
  // One radio button is enough to watch: both have the same parent and exclude each other, so
  // choosing "2D Only" also toggles this one.
  connect(ThreeDRb, &QRadioButton::toggled, this, [this] { UpdateForm(); });
  connect(DXFNameEd, &QLineEdit::textChanged, this, [this] { UpdateForm(); });
  Apply_Form_Style(this);
  UpdateForm();
}

// Exactly one of the two numbers can be edited at a time: the vertical offset in 3D, the elevation
// in 2D. Safe to call repeatedly, as it only reads the mode and name and sets states from them.
void TDXFFrm::UpdateForm() {
  const bool three_d = ThreeDRb->isChecked();
  OffsetEd->setEnabled(three_d);
  ElevationEd->setEnabled(!three_d);
  const QPalette& p = palette();
  // The labels are not disabled but coloured like active or disabled text, so that each matches
  // its spin box.
  OffsetLbl->setStyleSheet(QString("color: %1").arg(three_d ? p.color(QPalette::Active, QPalette::WindowText).name()
                                                            : p.color(QPalette::Disabled, QPalette::WindowText).name()));
  ElevationLbl->setStyleSheet(QString("color: %1").arg(!three_d ? p.color(QPalette::Active, QPalette::WindowText).name()
                                                               : p.color(QPalette::Disabled, QPalette::WindowText).name()));
  // OK stays off until there is a file name, so an accepted dialog does not return an empty one.
  OKBtn->setEnabled(!DXFNameEd->text().isEmpty());
}

void TDXFFrm::browse() {
  const QString chosen = QFileDialog::getOpenFileName(this, "DXF Import", QString::fromStdString(Current_Project_Folder()),
                                                      "DXF Drawing (*.dxf);;All Files (*.*)");
  // A cancelled file dialog gives an empty name; the former choice then stays, as it does for a
  // file that does not exist.
  if (!chosen.isEmpty() && QFileInfo::exists(chosen)) DXFNameEd->setText(chosen);
}

// The single number serves both modes. Called with three_d true and 12.5, it fills the offset; if
// the user switches to "2D Only" and enters 100, the caller gets false and 100, and the offset is
// dropped.
bool Execute_DXF_Import_Dialog(QWidget* owner, std::string& file_name, bool& three_d, double& number,
                               TColor& colour) {
  try {
    TDXFFrm dialog(owner);
    dialog.DXFNameEd->setText(QString::fromStdString(file_name));
    (three_d ? dialog.ThreeDRb : dialog.TwoDRb)->setChecked(true);
    (three_d ? dialog.OffsetEd : dialog.ElevationEd)->setValue(number);
    dialog.DefaultColorBtn->Set_Color(colour);
    // Setting a value that a control already has emits no signal, so the state is brought up to
    // date explicitly once everything is loaded.
    dialog.UpdateForm();
    // Cancelling leaves all four arguments as the caller passed them.
    if (dialog.exec() != QDialog::Accepted) return false;
    file_name = dialog.DXFNameEd->text().toStdString();
    // Must come before the number is read, because the new mode decides which of the two boxes it
    // is taken from.
    three_d = dialog.ThreeDRb->isChecked();
    number = (three_d ? dialog.OffsetEd : dialog.ElevationEd)->value();
    colour = dialog.DefaultColorBtn->Color();
    return true;
  } catch (const std::exception& failure) {
    // A failure while building, showing or reading the dialog becomes a message and counts as a
    // cancel for the caller.
    ShowError("Scenaro3D", std::string("Error in DXF Import - ") + failure.what());
    return false;
  }
}

/*
 * Lets the user choose which set of land-grid files to use, generate the custom set from the
 * LandGrid table and view statistics of either. The choice and the custom folder live in two SYS
 * settings: FormShow reads them into the widgets, and Save_Settings writes them back on OK or just
 * before generating. Statistics and generation work from what the widgets show at that moment,
 * saved or not.
 */
#include "coords/ui/generate_land_grid_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "coords/land_grid_table.h"
#include "coords/plattora_writer.h"
#include "coords/vorn_grid.h"
#include "core/program_environment.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "core/ui/help_window.h"

namespace {
QString Q_generate_land_grid_dialog(const std::string& text) { return QString::fromStdString(text); }
// Empty while DNA is null, so callers need no check of their own.
std::string Installed_Folder() { return DNA ? DNA->OvLandgrid : std::string(); }
}  // namespace

TdlgGenLandGrid::TdlgGenLandGrid(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Generate Land Grid files from Imported data");
  auto* layout = new QVBoxLayout(this);
  rbtnUseOVLandGrid = new QRadioButton("Use Vantorel's Land Grid files");
  rbtnUseOVLandGrid->setToolTip("User Vantorel's Land Grid files");
  layout->addWidget(rbtnUseOVLandGrid);
  pnlOvLandGrid = new QWidget;
  auto* installed = new QHBoxLayout(pnlOvLandGrid);
  installed->addWidget(new QLabel("Vantorel's Land Grid Folder:"));
  lblovLandGrid = new QLabel;
  lblovLandGrid->setToolTip("Location of the Land Grid files that can be downloaded from the Vantorel website");
  installed->addWidget(lblovLandGrid, 1);
  layout->addWidget(pnlOvLandGrid);

  rbtnUseImported = new QRadioButton("Use Imported Land Grid files");
  rbtnUseImported->setToolTip("User Imported Land Grid files");
  layout->addWidget(rbtnUseImported);
  pnlLandGridFiles = new QWidget;
  auto* custom = new QHBoxLayout(pnlLandGridFiles);
  custom->addWidget(new QLabel("Folder for generated Land Grid files:"));
  edtLandGridFolder = new QLineEdit;
  edtLandGridFolder->setToolTip("Location of Imported files");
  custom->addWidget(edtLandGridFolder, 1);
  btnGenerate = new QPushButton("Generate Files");
  btnGenerate->setToolTip("Generate the custom Land Grid files from the LandGrid table");
  custom->addWidget(btnGenerate);
  layout->addWidget(pnlLandGridFiles);

  auto* buttons = new QDialogButtonBox;
  btnOk = buttons->addButton(QDialogButtonBox::Ok);
  buttons->addButton(QDialogButtonBox::Cancel);
  buttons->addButton(QDialogButtonBox::Help);
  // The action role neither accepts nor rejects, so the dialog stays open after the statistics.
  btnStats = buttons->addButton("Statistics", QDialogButtonBox::ActionRole);
  btnStats->setToolTip("Show the statistics of the data in the selected Land Grid files");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("table_landgrid.htm#generate"); });

  // One handler serves both buttons, since it looks only at which one is checked.
  connect(rbtnUseOVLandGrid, &QRadioButton::clicked, this, &TdlgGenLandGrid::rbtnUseImportedClick);
  connect(rbtnUseImported, &QRadioButton::clicked, this, &TdlgGenLandGrid::rbtnUseImportedClick);
  // Saves before closing. The box's accepted signal is left unconnected, so this is the single
  // path for OK.
  connect(btnOk, &QPushButton::clicked, this, [this] {
    Save_Settings();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnStats, &QPushButton::clicked, this, &TdlgGenLandGrid::btnStatsClick);
  connect(btnGenerate, &QPushButton::clicked, this, &TdlgGenLandGrid::btnGenerateClick);
}

void TdlgGenLandGrid::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TdlgGenLandGrid::FormShow() {
  Apply_Form_Style(this);
  lblovLandGrid->setText(Q_generate_land_grid_dialog(Installed_Folder()));
  const bool imported = GetVarBool("SYS", "USE_IMPORTED_LANDGRID", false);
  (imported ? rbtnUseImported : rbtnUseOVLandGrid)->setChecked(true);
  std::string folder = GetVarString("SYS", "IMPORTED_LANDGRID_FOLDER", "");
  // Without a stored folder, Custom below the installed folder is proposed: /data/landgrid gives
  // /data/landgrid/Custom. The proposal is only shown here and reaches the settings through
  // Save_Settings.
  if (folder.empty()) folder = (std::filesystem::path(Installed_Folder()) / "Custom").string();
  edtLandGridFolder->setText(Q_generate_land_grid_dialog(folder));
  // setChecked does not emit clicked, so the panels must be brought into line by a direct call.
  rbtnUseImportedClick();
}

void TdlgGenLandGrid::rbtnUseImportedClick() {
  pnlLandGridFiles->setEnabled(rbtnUseImported->isChecked());
  pnlOvLandGrid->setEnabled(!rbtnUseImported->isChecked());
}

void TdlgGenLandGrid::Save_Settings() {
  SetVarBool("SYS", "USE_IMPORTED_LANDGRID", rbtnUseImported->isChecked());
  SetVarString("SYS", "IMPORTED_LANDGRID_FOLDER", edtLandGridFolder->text().toStdString());
}

// Reads the folder as it stands in the edit, without saving it. If Init reports failure, the
// statistics are skipped.
void TdlgGenLandGrid::btnStatsClick() {
  const std::string folder = rbtnUseImported->isChecked() ? edtLandGridFolder->text().toStdString() : Installed_Folder();
  TVornObj engine;
  if (engine.Init(folder)) engine.Plattora_Stats();
}

void TdlgGenLandGrid::btnGenerateClick() {
  const std::string folder = edtLandGridFolder->text().toStdString();
  // Generating into the installed folder would overwrite the installed files, so that folder is
  // refused before anything is saved or written.
  if (Texts_Equal(folder, Installed_Folder(), false)) {
    Zardoz_Error("You must choose a folder different from Vantorel's Land Grid files");
    edtLandGridFolder->setFocus();
    return;
  }
  if (!Zardoz_Confirm("This will overwrite any Land Grid files generated from imported data with new files generated "
                      "from the Land Grid table in the folder:\r\n" + folder))
    return;
  // Saved before the files are written, so the choice and the folder remain even if generation
  // fails or the dialog is then cancelled.
  Save_Settings();
  // Covers getting the table as well as writing the files, so an exception from either is shown
  // and the dialog stays open for another try.
  try {
    TPlattoraWriter writer(Land_Grid_Table());
    // CreateFiles takes no folder argument, so Path must be set first.
    writer.Path = folder;
    writer.CreateFiles();
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
}

#include "import_export/tallyra/ui/tl_export_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/tallyra/tl_dat_writer.h"

namespace {

QGroupBox* Radio_Group(const QString& caption, const QStringList& items, QButtonGroup*& group, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  auto* layout = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], box);
    group->addButton(button, i);
    layout->addWidget(button);
  }
  group->button(0)->setChecked(true);
  return box;
}

TTlOverwriteAnswer Ask_Overwrite(QWidget* parent, const std::string& file) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Tallyra Export"),
                  QString::fromStdString("The file: " + file + "  exists, overwrite it?"),
                  QMessageBox::Yes | QMessageBox::Cancel | QMessageBox::YesToAll, parent);
  switch (box.exec()) {
    case QMessageBox::YesToAll:
      return TTlOverwriteAnswer::YesToAll;
    case QMessageBox::Yes:
      return TTlOverwriteAnswer::Yes;
    default:
      return TTlOverwriteAnswer::Cancel;
  }
}

}  // namespace

TdlgTlExport::TdlgTlExport(Tdm& project, QWidget* parent) : QDialog(parent), fProject(project) {
  setObjectName(QStringLiteral("dlgTlExport"));
  setWindowTitle(QStringLiteral("Tallyra Export"));
  auto* layout = new QVBoxLayout(this);

  layout->addWidget(new QLabel(QStringLiteral("Directory to Save Tallyra Dat files:"), this));
  auto* path_row = new QHBoxLayout();
  edtPath = new QLineEdit(QString::fromStdString(Current_Project_Folder()), this);
  edtPath->setToolTip(QStringLiteral("Location for the new project"));
  sbtnName = new QToolButton(this);
  sbtnName->setText(QStringLiteral("..."));
  sbtnName->setToolTip(QStringLiteral("Select a directory"));
  path_row->addWidget(edtPath, 1);
  path_row->addWidget(sbtnName);
  layout->addLayout(path_row);

  auto* groups = new QGridLayout();
  QGroupBox* boreholes = Radio_Group(QStringLiteral("Borehole Data to Export"),
                                     {QStringLiteral("Current Borehole only"), QStringLiteral("Enabled Boreholes"),
                                      QStringLiteral("All Boreholes")},
                                     rgBoreholeData, this);
  boreholes->setToolTip(QStringLiteral("What borehole data to copy to the new project"));
  groups->addWidget(boreholes, 0, 0);
  groups->addWidget(Radio_Group(QStringLiteral("Fracture Field for Value"),
                                {QStringLiteral("None"), QStringLiteral("Radius"), QStringLiteral("Aperture")},
                                rgFractureField, this),
                    0, 1);
  grpBitmapLink = Radio_Group(QStringLiteral("Bitmap disposition"),
                              {QStringLiteral("Copy Bitmaps to the new location"),
                               QStringLiteral("Link to Bitmaps in their current location")},
                              rgBitmapLink, this);
  grpBitmapLink->setEnabled(false);
  groups->addWidget(grpBitmapLink, 1, 0, 1, 2);
  layout->addLayout(groups);

  auto* options = new QGridLayout();
  options->addWidget(new QLabel(QStringLiteral("End-of-Text Character"), this), 0, 0);
  edtEndTextChar = new QLineEdit(QStringLiteral("^"), this);
  edtEndTextChar->setMaxLength(1);
  options->addWidget(edtEndTextChar, 0, 1);
  options->addWidget(new QLabel(QStringLiteral("Default Symbol Size"), this), 1, 0);
  edtSymbolSize = new QLineEdit(QStringLiteral("3"), this);
  edtSymbolSize->setAlignment(Qt::AlignRight);
  auto* positive = new QDoubleValidator(this);
  positive->setBottom(0);
  edtSymbolSize->setValidator(positive);
  options->addWidget(edtSymbolSize, 1, 1);
  PositiveDepthCb = new QCheckBox(QStringLiteral("Positive Depths"), this);
  options->addWidget(PositiveDepthCb, 2, 0, 1, 2);
  layout->addLayout(options);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { Show_Help_Topic("tallyra_files.htm"); });
  connect(edtPath, &QLineEdit::editingFinished, this, [this] { edtPathExit(); });
  connect(sbtnName, &QToolButton::clicked, this, [this] {
    std::string folder = edtPath->text().toStdString();
    if (Browse_For_Folder("Project Folder", true, folder)) {
      if (!folder.empty() && folder.back() != '/') folder += '/';
      edtPath->setText(QString::fromStdString(folder));
    }
    edtPathExit();
    raise();
    activateWindow();
  });
  setFixedSize(sizeHint());
  Apply_Form_Style(this);
}

void TdlgTlExport::edtPathExit() {
  auto bare = [](std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  };
  grpBitmapLink->setEnabled(
      !Texts_Equal(bare(Trim_Text(edtPath->text().toStdString())), bare(Current_Project_Folder()), false));
}

void TdlgTlExport::btnOkClick() {
  {
    TTlDatWriter writer(fProject);
    writer.SetOverwriteFiles(false);
    writer.AskOverwrite = [this](const std::string& file) { return Ask_Overwrite(this, file); };
    writer.DepthFactor = fProject.Compute_Z(PositiveDepthCb->isChecked() ? 1.0 : -1.0);
    writer.VectorSize = static_cast<TVectSize>(rgFractureField->checkedId());
    writer.CopyBitmap = rgBitmapLink->checkedId() == 0;
    const TOutputLogs which = static_cast<TOutputLogs>(rgBoreholeData->checkedId());
    double size = 3;
    writer.SymbolSize = Try_Text_To_Real(edtSymbolSize->text().toStdString(), size) && size > 0 ? size : 3;
    // An empty end-of-text edit keeps the usual "^".
    const std::string end = edtEndTextChar->text().toStdString();
    writer.EndTextChar = end.empty() ? '^' : end[0];
    writer.SetOutputPath(edtPath->text().toStdString());
    setEnabled(false);
    struct TEnable {
      QWidget* w;
      ~TEnable() { w->setEnabled(true); }
    } enable{this};
    try {
      if (!fProject.qLocNames.Active()) fProject.qLocNames.Open();
      writer.WriteFiles(which, fProject.current_log());
    } catch (const std::exception& e) {
      // Files written before the failure stay; the dialog closes as after a run.
      Zardoz_Error(e.what());
    }
  }
  accept();
}

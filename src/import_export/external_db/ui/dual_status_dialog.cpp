#include "import_export/external_db/ui/dual_status_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "database_tools/ui/borehole_selector.h"
#include "import_export/external_db/ui/ado_import_dialog.h"

TdlgDualStatus::TdlgDualStatus(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Status"));
  auto* layout = new QVBoxLayout(this);
  lblFieldProgress = new QLabel(QStringLiteral("Overall Progress:"), this);
  pbFields = new QProgressBar(this);
  lblProgress = new QLabel(QStringLiteral("Progress:"), this);
  pbData = new QProgressBar(this);
  for (QProgressBar* bar : {pbFields, pbData}) bar->setRange(0, 100);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  layout->addWidget(lblFieldProgress);
  layout->addWidget(pbFields);
  layout->addWidget(lblProgress);
  layout->addWidget(pbData);
  layout->addWidget(btnCancel, 0, Qt::AlignRight);
  connect(btnCancel, &QPushButton::clicked, this, [this] { fCancelled = true; });
  resize(420, sizeHint().height());
  Apply_Form_Style(this);
}

void TdlgDualStatus::InitDlgSingle() {
  pbFields->setValue(0);
  pbData->setValue(0);
  lblFieldProgress->setText(QStringLiteral("Progress:"));
  lblProgress->hide();
  pbData->hide();
  fDouble = false;
}

void TdlgDualStatus::InitDlgDouble() {
  pbFields->setValue(0);
  pbData->setValue(0);
  lblFieldProgress->setText(QStringLiteral("Progress:"));
  lblProgress->show();
  pbData->show();
  fDouble = true;
}

void TdlgDualStatus::Show() {
  show();
  QCoreApplication::processEvents();
}

void TdlgDualStatus::UpdateStatus(int overall, int detail, const std::string& text, bool& cancelled) {
  pbFields->setValue(overall);
  lblFieldProgress->setText(QString::fromStdString(text));
  if (fDouble) pbData->setValue(detail);
  QCoreApplication::processEvents();
  cancelled = fCancelled;
}

void Install_External_Db_Import_Dialogs() {
  Install_Ado_Import_Wizard();
  Set_Ask_Borehole_Overwrite(&Ask_Borehole_Overwrite_Option);
  Set_Dual_Status_Maker([]() -> std::unique_ptr<IDualStatus> {
    return std::make_unique<TdlgDualStatus>(QApplication::activeWindow());
  });
}

void Remove_External_Db_Import_Dialogs() {
  Set_Ask_Borehole_Overwrite(nullptr);
  Set_Dual_Status_Maker(nullptr);
  Set_Ado_Import_Wizard_Window(nullptr);
}

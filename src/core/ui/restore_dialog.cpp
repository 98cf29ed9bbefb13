#include "core/ui/restore_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/ui/form_style.h"

TdlgRestore::TdlgRestore(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgRestore");
  setWindowTitle(QStringLiteral("Restore Database Backup"));
  lbxFiles = new QListWidget(this);
  lbxFiles->setObjectName("lbxFiles");
  auto* buttons = new QDialogButtonBox(this);
  btnOk = buttons->addButton(QDialogButtonBox::Ok);
  btnOk->setObjectName("btnOk");
  btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
  btnCancel->setObjectName("btnCancel");
  connect(btnOk, &QPushButton::clicked, this, &TdlgRestore::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lbxFiles, &QListWidget::itemClicked, this, &TdlgRestore::lbxFilesClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Choose the backup to restore:"), this));
  layout->addWidget(lbxFiles);
  layout->addWidget(buttons);
  Apply_Form_Style(this);
}

void TdlgRestore::Set_Files(const std::vector<std::string>& files) {
  lbxFiles->clear();
  for (const std::string& file : files) lbxFiles->addItem(QString::fromStdString(file));
}

std::string TdlgRestore::Selected_File() const {
  const QListWidgetItem* item = lbxFiles->currentItem();
  return item && item->isSelected() ? item->text().toStdString() : std::string();
}

void TdlgRestore::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (lbxFiles->count() > 0) lbxFiles->setCurrentRow(lbxFiles->count() - 1);
}

void TdlgRestore::lbxFilesClick() {
  if (!Selected_File().empty()) accept();
}

void TdlgRestore::btnOkClick() {
  if (Selected_File().empty()) {
    TMessageRequest warning;
    warning.kind = TMessageKind::Warning;
    warning.text = "Please select a file to restore.\rThe largest number should be the most recent.";
    Show_Message_Request(warning);
    return;
  }
  accept();
}

bool Choose_Backup_Dialog(const std::vector<std::string>& files, std::string& chosen) {
  TdlgRestore dialog;
  dialog.Set_Files(files);
  if (dialog.exec() != QDialog::Accepted) return false;
  chosen = dialog.Selected_File();
  return !chosen.empty();
}

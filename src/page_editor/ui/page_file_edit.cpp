/*
 * Joins a file name field, its browse button and the open dialog behind them. Typing and browsing
 * both end in Changed(): typing once the edit is left, browsing once a file is chosen.
 * Search_Page_File() also works without the widget, and Search_Missing_Page_File() asks a question
 * before calling it.
 */
#include "page_editor/ui/page_file_edit.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "core/message_boxes.h"
#include "core/ui/file_prompts.h"

namespace page_editor {

TPageFileEdit::TPageFileEdit(QWidget* parent, const std::string& filter, const std::string& default_extension)
    : QWidget(parent), m_filter(filter), m_default_extension(default_extension) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Edit = new QLineEdit(this);
  Edit->setObjectName(QStringLiteral("FileEdit"));
  Browse_Button = new QToolButton(this);
  Browse_Button->setText(QStringLiteral("..."));
  layout->addWidget(Edit, 1);
  layout->addWidget(Browse_Button);
  // A typed name counts when the edit is left, not at every key.
  connect(Edit, &QLineEdit::editingFinished, this, [this] {
    // Typing sets the modified flag and setText() clears it. Clearing it here keeps Return
    // followed by loss of focus from reporting one entry twice.
    if (Edit->isModified()) {
      Edit->setModified(false);
      emit Changed();
    }
  });
  connect(Browse_Button, &QToolButton::clicked, this, [this] { Browse(); });
}

std::string TPageFileEdit::FileName() const { return Edit->text().toStdString(); }

// Emits nothing itself, so a caller can fill the field without setting off its own handler;
// Browse() emits Changed() separately.
void TPageFileEdit::SetFileName(const std::string& name) { Edit->setText(QString::fromStdString(name)); }

void TPageFileEdit::Browse() {
  const std::string chosen = Search_Page_File(FileName(), m_filter, m_default_extension);
  // Empty means cancelled: the old name stays and nobody is told.
  if (chosen.empty()) return;
  SetFileName(chosen);
  emit Changed();
}

std::string Search_Page_File(const std::string& name, const std::string& filter,
                             const std::string& default_extension) {
  QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Open"));
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters(Dialog_Name_Filters(filter));
  if (!default_extension.empty()) dialog.setDefaultSuffix(QString::fromStdString(default_extension));
  // A relative name is resolved against the working directory, so a bare "a.tab" opens the dialog
  // there. An empty name leaves the dialog's own starting folder.
  const QFileInfo preset(QString::fromStdString(name));
  if (!name.empty()) {
    dialog.setDirectory(preset.absolutePath());
    dialog.selectFile(preset.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

std::string Search_Missing_Page_File(const std::string& name, const std::string& filter,
                                     const std::string& default_extension) {
  if (!AskYesNo("Confirm", "The file [" + name + "] can't be found.\nDo you want to search?")) return name;
  return Search_Page_File(name, filter, default_extension);
}

}  // namespace page_editor

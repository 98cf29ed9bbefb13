#include "commands/ui/file_dialogs.h"

#include <QFileDialog>

namespace {

// "*.ocl" -> "*.[oO][cC][lL]", so that the dialog lists "RUN.OCL" too.
QString case_free_pattern(const QString& pattern) {
  if (pattern == "*.*") return QStringLiteral("*");
  QString free;
  for (const QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper())
      free += QStringLiteral("[") + c.toLower() + c.toUpper() + QStringLiteral("]");
    else
      free += c;
  }
  return free;
}

bool run_dialog(QWidget* parent, const TCommandFileRequest& request, bool save, std::string& file_name,
                QString* chosen_filter = nullptr) {
  QFileDialog dialog(parent, request.Title, request.Folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.Filter.isEmpty()) dialog.setNameFilters(Qt_Name_Filters(request.Filter));
  if (!request.Default_Suffix.isEmpty()) dialog.setDefaultSuffix(request.Default_Suffix);
  if (!request.File_Name.isEmpty()) dialog.selectFile(request.File_Name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file_name = dialog.selectedFiles().front().toStdString();
  if (chosen_filter) *chosen_filter = dialog.selectedNameFilter();
  return true;
}

}  // namespace

QStringList Qt_Name_Filters(const QString& filter) {
  QStringList filters;
  const QStringList parts = filter.split('|');
  for (int at = 0; at + 1 < parts.size(); at += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[at + 1].split(';', Qt::SkipEmptyParts))
      patterns << case_free_pattern(pattern.trimmed());
    filters << parts[at] + " (" + patterns.join(' ') + ")";
  }
  return filters;
}

bool Ask_Open_File_Name(QWidget* parent, const TCommandFileRequest& request, std::string& file_name) {
  return run_dialog(parent, request, false, file_name);
}

bool Ask_Save_File_Name(QWidget* parent, const TCommandFileRequest& request, std::string& file_name,
                        QString* chosen_filter) {
  return run_dialog(parent, request, true, file_name, chosen_filter);
}

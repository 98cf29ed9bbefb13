/*
 * Puts the datasheet's questions to the user through Qt dialogs. Row and column questions pass
 * straight to free functions, while file and recent-item questions are built here, with strings
 * converted to QString and the answer back. When a file or recent-item question is cancelled, the
 * method returns false and leaves the caller's string as it was. The install function registers
 * one shared object as the datasheet's dialogs.
 */
#include "datasheet/ui/datasheet_dialog_face.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QStringList>

#include <filesystem>

#include "core/text_file_reader.h"
#include "datasheet/ui/row_column_dialogs.h"

namespace {

// Spells out both cases of each letter, so "*.csv" becomes "*.[cC][sS][vV]" and also finds
// "DATA.CSV" where names are matched by case. Digits, dots and wildcards pass unchanged.
QString any_case_pattern(const QString& pattern) {
  QString out;
  for (const QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper())
      out += QString("[%1%2]").arg(c.toLower()).arg(c.toUpper());
    else
      out += c;
  }
  return out;
}

// Qt asks before overwriting by default, so only the opposite wish needs an option.
QFileDialog::Options options_of(const TDatasheetFileRequest& request) {
  QFileDialog::Options options;
  if (!request.Confirm_Overwrite) options |= QFileDialog::DontConfirmOverwrite;
  return options;
}

// A file name that holds a "/" brings its own folder and overrides Initial_Folder. Otherwise
// "/data" and "a.csv" join to "/data/a.csv", and an empty name leaves the folder alone.
QString start_path(const TDatasheetFileRequest& request) {
  const QString name = QString::fromStdString(request.File_Name);
  if (request.File_Name.find('/') != std::string::npos) return name;
  if (request.Initial_Folder.empty()) return name;
  return QString::fromStdString(request.Initial_Folder) + (name.isEmpty() ? QString() : "/" + name);
}

}  // namespace

// Turns "caption|patterns" pairs into Qt's form: "Text (*.txt)|*.txt;*.csv" becomes "Text
// (*.[tT][xX][tT] *.[cC][sS][vV])".
QString Datasheet_Name_Filters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  // The bound k + 1 skips a last caption without patterns; an empty filter gives an empty result.
  for (int k = 0; k + 1 < parts.size(); k += 2) {
    QString caption = parts[k];
    // The caption's own bracketed patterns are cut off, since the rewritten ones take their place.
    const int bracket = caption.indexOf(" (");
    if (bracket >= 0) caption.truncate(bracket);
    QStringList patterns;
    for (const QString& pattern : parts[k + 1].split(';')) patterns << any_case_pattern(pattern.trimmed());
    filters << caption + " (" + patterns.join(' ') + ")";
  }
  return filters.join(";;");
}

bool TDatasheetDialogFace::Ask_Delete_Columns(TSuperGrid& sheet, std::int32_t& first, std::int32_t& last) {
  // The leading :: picks the free function; without it this method would call itself without end.
  // The four methods below rely on it too.
  return ::Ask_Delete_Columns(sheet, first, last);
}
bool TDatasheetDialogFace::Ask_Insert_Column(TSuperGrid& sheet, std::int32_t& column) {
  return ::Ask_Insert_Column(sheet, column);
}
bool TDatasheetDialogFace::Ask_Insert_Rows(TSuperGrid& sheet, std::int32_t& first, std::int32_t& count) {
  return ::Ask_Insert_Rows(sheet, first, count);
}
bool TDatasheetDialogFace::Ask_Row_Number(TSuperGrid& sheet, const std::string& caption, std::int32_t& row) {
  return ::Ask_Row_Number(sheet, caption, row);
}
bool TDatasheetDialogFace::Ask_Row_Range(TSuperGrid& sheet, const std::string& caption, std::int32_t& first,
                                         std::int32_t& last) {
  return ::Ask_Row_Range(sheet, caption, first, last);
}

bool TDatasheetDialogFace::Open_File(const TDatasheetFileRequest& request, std::string& file_name) {
  const QString chosen = QFileDialog::getOpenFileName(nullptr, QString::fromStdString(request.Title),
                                                      start_path(request), Datasheet_Name_Filters(request.Filter));
  if (chosen.isEmpty()) return false;
  file_name = chosen.toStdString();
  return true;
}

bool TDatasheetDialogFace::Save_File(const TDatasheetFileRequest& request, std::string& file_name) {
  // A dialog object is used because the static save function offers no way to set a default
  // suffix.
  QFileDialog dialog(nullptr, QString::fromStdString(request.Title), start_path(request),
                     Datasheet_Name_Filters(request.Filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOptions(options_of(request));
  // Qt appends this suffix to a typed name that has none.
  dialog.setDefaultSuffix(QString::fromStdString(request.Default_Extension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file_name = dialog.selectedFiles().front().toStdString();
  return true;
}

bool TDatasheetDialogFace::Select_Recent_Item(const std::string& title, const std::string& history_file,
                                              std::string& item) {
  QStringList entries;
  std::error_code error;
  // With the error code, a failed check counts as no history file instead of throwing.
  if (!history_file.empty() && std::filesystem::exists(history_file, error))
    for (const std::string& line : Read_Text_File_Lines(history_file))
      if (!line.empty()) entries << QString::fromStdString(line);
  // With nothing to choose from, no dialog appears and the result is the same as a cancel.
  if (entries.isEmpty()) return false;
  // An item that is not in the list gives -1, raised to 0 so that the first entry is preselected.
  const int current = std::max(0, static_cast<int>(entries.indexOf(QString::fromStdString(item))));
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(nullptr, QString::fromStdString(title), QString(), entries, current, false, &ok);
  if (!ok) return false;
  item = chosen.toStdString();
  return true;
}

void Install_Datasheet_Dialogs() {
  // Being static, the object outlives this call, so the address handed on stays valid.
  static TDatasheetDialogFace face;
  Set_Datasheet_Dialogs(&face);
}

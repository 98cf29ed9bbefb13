/*
 * Runs the open and save prompts on Qt's own file dialog. Both normalise the extension, choose a
 * filter text and a starting folder, and hand them to one shared setup step that turns the
 * bar-separated filter into Qt's form. The caller's name or edit changes after an accepted dialog
 * with a selection, and a cancelled one leaves it alone.
 */
#include "core/ui/file_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>

#include "core/file_types.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/interface_conveniences.h"

namespace {

constexpr const char* Datasheet_Filter =
    "Datasheet files (*.ovDat)|*.ovdat|OV15 Datasheet files (*.atd)|*.atd|All Files (*.*)|*.*";
constexpr const char* Picture_Filter = "JPEG(*.jpg) & BMP(*.bmp)|*.jpg;*.bmp|All Files (*.*)|*.*";

// Empty parts are kept, so descriptions and masks stay at even and odd positions.
QStringList split_bars(const std::string& text) {
  return QString::fromStdString(text).split(QLatin1Char('|'));
}

// A bare file name has no parent path and gives an empty text, which leaves the dialog's directory
// unset.
std::string folder_of(const std::string& file_name) {
  return std::filesystem::path(file_name).parent_path().string();
}

// The folder of the last datasheet; nothing while no project is open.
std::string last_datasheet_folder() {
  if (!Project_INI) return {};
  return folder_of(GetVarFileName("GENERAL", "ATD_FILE_NAME", ""));
}

void show_previous_name_hint(const std::string& name) {
  Show_Application_Hint("Previous File Name = " + name);
}

void prepare(QFileDialog& dialog, const std::string& title, const std::string& extension, const std::string& filter,
             const std::string& folder) {
  // Set before the other properties, as Qt asks for this option; it also makes the dialog a Qt
  // widget, to which the size grip below applies.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // Descriptions are shown as written; the masks go inside Qt's parentheses.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setWindowTitle(QString::fromStdString(title + " ..."));
  // Qt appends this suffix to a typed name that has none.
  dialog.setDefaultSuffix(QString::fromStdString(extension));
  dialog.setNameFilters(Dialog_Name_Filters(filter));
  if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
  dialog.setSizeGripEnabled(true);
}

}  // namespace

// "Text files|*.txt;*.csv" becomes "Text files (*.txt *.csv)". A last description without a mask
// is dropped, and an empty text gives an empty list.
QStringList Dialog_Name_Filters(const std::string& filter) {
  const QStringList parts = split_bars(filter);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& mask : masks) {
      mask = mask.trimmed();
      // Qt would take "*.*" literally and hide names without a dot, such as "README".
      if (mask == QLatin1String("*.*")) mask = QStringLiteral("*");
    }
    filters << parts[i] + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

bool Prompt_Input_File_Name(std::string& file_name, const std::string& title, const std::string& extension) {
  std::string kind = extension;
  int help_context = 0;
  Help_Context_Of_Extension(kind, help_context);

  QFileDialog dialog(QApplication::activeWindow());
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (kind == "bmp" || kind == "jpg") {
    dialog.setObjectName("OpenPictureDialog");
    prepare(dialog, title, kind, Picture_Filter, Current_Project_Folder());
  } else {
    dialog.setObjectName("OpenDialog");
    // This looks for the text anywhere in the extension, so a longer extension containing "atd" or
    // "ovdat" gets the datasheet filter too.
    const bool datasheet = kind.find("atd") != std::string::npos || kind.find("ovdat") != std::string::npos;
    // Other kinds use the mask as its own description: "grd" gives "*.grd|*.grd" followed by the
    // entry for all files.
    const std::string filter = datasheet ? Datasheet_Filter : "*." + kind + "|*." + kind + "|All Files ( * . * )|*.*";
    prepare(dialog, title, kind, filter, kind == "tem" ? Current_Project_Folder() : last_datasheet_folder());
  }
  show_previous_name_hint(file_name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file_name = dialog.selectedFiles().constFirst().toStdString();
  return true;
}

void Prompt_Output_File_Name(QLineEdit* edit, const std::string& title, const std::string& extension) {
  std::string kind = extension;
  int help_context = 0;
  Help_Context_Of_Extension(kind, help_context);
  const std::string current = edit->text().toStdString();

  QFileDialog dialog(QApplication::activeWindow());
  dialog.setObjectName("SaveDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  prepare(dialog, title, kind, "*." + kind + "|*." + kind + "|All Files (*.*)|*.*", Current_Project_Folder());
  std::error_code error;
  // The error_code overload returns false for a path that cannot be examined, where the plain one
  // would throw. Only the bare name is selected, so the dialog stays in the project folder even
  // when the current file lies elsewhere.
  if (!current.empty() && std::filesystem::is_regular_file(current, error))
    dialog.selectFile(QString::fromStdString(std::filesystem::path(current).filename().string()));
  show_previous_name_hint(current);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // Setting the text from code emits textChanged but not textEdited, which matters to whoever
  // listens to this edit.
  edit->setText(dialog.selectedFiles().constFirst());
}

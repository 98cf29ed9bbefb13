/*
 * Turns the text of an export name box into a file path, and asks before an existing file is
 * replaced.
 */
#include "Scenaro3D/ui/typed_output_file.h"

#include <QMessageBox>
#include <QString>

#include <filesystem>

#include "core/text_conversions.h"

namespace fs = std::filesystem;

std::string Typed_Output_File(const std::string& typed, const std::string& folder, const std::string& extension) {
  const std::string name = Trim_Text(typed);
  if (name.empty()) return {};
  fs::path file(name);
  // A name that brings any folder of its own, even a relative one such as sub/a, is not joined to
  // the start folder.
  if (!file.has_parent_path() && !folder.empty()) file = fs::path(folder) / file;
  if (!file.has_extension() && !extension.empty()) file += "." + extension;
  return file.string();
}

bool Replace_Accepted(QWidget* dialog, const std::string& caption, const std::string& file,
                      const std::string& confirmed) {
  std::error_code ignored;
  // This overload of exists reports a failed lookup as false instead of throwing, so no question
  // is asked then.
  if (file == confirmed || !fs::exists(fs::path(file), ignored)) return true;
  return QMessageBox::question(dialog, QString::fromStdString(caption),
                               QString::fromStdString(fs::path(file).filename().string() +
                                                      " already exists.\nDo you want to replace it?")) ==
         QMessageBox::Yes;
}

/*
 * Turns a prompt's description into a Qt open-file dialog and hands the chosen path back as a
 * standard string. The prompt's filter, written as description and pattern pairs split by bars, is
 * first rewritten into Qt's form.
 */
#include "graphics_tables/ui/table_file_prompt.h"

#include <QApplication>
#include <QFileDialog>

#include "core/start_up_checks.h"

std::string Qt_Name_Filters(const std::string& filter) {
  std::string result;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t bar = filter.find('|', start);
    const std::string description = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    std::string patterns;
    std::size_t next = std::string::npos;
    if (bar != std::string::npos) {
      const std::size_t end = filter.find('|', bar + 1);
      patterns = filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
      next = end == std::string::npos ? std::string::npos : end + 1;
    }
    if (!result.empty()) result += ";;";
    // The dialog reads the patterns from the parentheses of a description;
    // a description without them gets its patterns added.
    if (description.find('(') == std::string::npos && !patterns.empty()) {
      // Qt separates the patterns inside the parentheses by spaces, so the semicolons are
      // replaced.
      std::string spaced = patterns;
      for (char& c : spaced)
        if (c == ';') c = ' ';
      result += description + " (" + spaced + ")";
    } else {
      result += description;
    }
    if (next == std::string::npos) break;
    start = next;
  }
  return result;
}

bool Show_Open_File_Prompt(const TOpenFilePrompt& prompt, std::string& file_name) {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(prompt.Title),
                     QString::fromStdString(prompt.Initial_Folder));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDefaultSuffix(QString::fromStdString(prompt.Default_Extension));
  dialog.setNameFilter(QString::fromStdString(Qt_Name_Filters(prompt.Filter)));
  if (!file_name.empty()) dialog.selectFile(QString::fromStdString(file_name));
  // On cancel file_name keeps the caller's value, since it is assigned only after this test.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file_name = dialog.selectedFiles().front().toStdString();
  return true;
}

#include "commands/ui/folder_browser.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

#include "commands/ui/command_windows.h"
#include "core/text_conversions.h"

bool Browse_For_Folder_Dialog(const std::string& caption, bool allow_new_folder, std::string& folder) {
  const std::string title = Trim_Text(caption).empty() ? "Select Project Data Folder ..." : caption;
  QFileDialog dialog(Command_Main_Window(), QString::fromStdString(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setOption(QFileDialog::ReadOnly, !allow_new_folder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (!folder.empty()) {
    QString start = QString::fromStdString(folder);
    while (start.size() > 1 && start.endsWith('/')) start.chop(1);
    dialog.setDirectory(start);
    dialog.selectFile(start);
  }
  // At the top of the screen, over the middle of the main window.
  if (const QWidget* main = Command_Main_Window(); main && QGuiApplication::primaryScreen()) {
    const int screen_width = QGuiApplication::primaryScreen()->geometry().width();
    dialog.move(main->x() + (main->width() - screen_width / 2) / 2, 0);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  std::string chosen = dialog.selectedFiles().front().toStdString();
  if (chosen.empty() || chosen.back() != '/') chosen += '/';
  folder = chosen;
  return true;
}

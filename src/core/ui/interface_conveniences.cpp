#include "core/ui/interface_conveniences.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStatusTipEvent>

#include <filesystem>
#include <vector>

#include "core/memo_file.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/ui/viewer_window_services.h"
#include "core/zardoz.h"

namespace {

QPointer<QWidget> main_window;
[[maybe_unused]] const bool main_window_slot =
    Register_Window_Slot("Main_Window", [] { return !main_window.isNull(); });

}  // namespace

void Set_Main_Window(QWidget* window) { main_window = window; }

QWidget* Main_Window() { return main_window.data(); }

void Show_Application_Hint(const std::string& hint) {
  if (!main_window) return;
  QStatusTipEvent tip(QString::fromStdString(hint));
  QApplication::sendEvent(main_window.data(), &tip);
}

void Load_Memo_Text(QPlainTextEdit* memo, const std::string& name) {
  memo->clear();
  const std::string path = Memo_File_Path();
  std::vector<std::string> lines;
  const TMemoResult result = Read_Memo_Block(path, name, lines);
  // The lines read before a missing closing tag reach the memo before the report.
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  memo->setPlainText(text.join(QLatin1Char('\n')));
  memo->horizontalScrollBar()->setValue(0);
  const std::string problem = Memo_Problem_Text(result, path, name);
  if (!problem.empty()) Zardoz_Error(problem);
}

void Show_Busy() {
  if (QApplication::overrideCursor())
    QApplication::changeOverrideCursor(Qt::WaitCursor);
  else
    QApplication::setOverrideCursor(Qt::WaitCursor);
  if (main_window) main_window->setEnabled(false);
}

void Hide_Busy() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  if (main_window) main_window->setEnabled(true);
}

void Show_Scene_File(const std::string& scene_file) {
  Zardoz_Log_Line("Loading Scenaro3D ...");
  std::string name = scene_file;
  if (name.empty()) name = (std::filesystem::path(Current_Project_Folder()) / "untitled.Du3Z").string();
  Open_3D_Viewer_Window(name);
}

void Combo_Column_Index(QComboBox* combo, int& column) {
  if (combo->currentIndex() >= 0) column = combo->currentIndex() + 2;
}

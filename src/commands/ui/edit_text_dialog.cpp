#include "commands/ui/edit_text_dialog.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <memory>

#include "commands/ui/command_windows.h"
#include "commands/ui/text_editor_frame.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/form_style.h"

namespace {

TEditTextDialog* make_window(const std::string& caption, bool stay_on_top) {
  auto* window = new TEditTextDialog(Command_Main_Window());
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (stay_on_top) window->setWindowFlag(Qt::WindowStaysOnTopHint);
  if (!caption.empty()) window->setWindowTitle(QString::fromStdString(caption));
  window->Editor->CloseBtn->setVisible(true);
  // Opened from inside a modal dialog (the About box's Diagnostics report), a
  // modeless window would be blocked by that dialog and ignore every click
  // until the dialog is gone; it then becomes modal itself, above the dialog.
  if (QApplication::activeModalWidget()) window->setWindowModality(Qt::ApplicationModal);
  return window;
}

}  // namespace

TEditTextDialog::TEditTextDialog(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Edit Dialog"));
  resize(516, 432);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Editor = new TTextEditorFrame(this);
  layout->addWidget(Editor);
  Apply_Form_Style(this);
  const std::string project = Current_Project_Folder();
  Editor->InitialDir = project.empty() ? GetVarString("SYS", "PROJECT_FOLDER", std::string()) : project;
}

TEditTextDialog* Show_Text_File_Window(const std::string& file_name) {
  std::unique_ptr<TEditTextDialog> window(make_window(file_name, true));
  window->Editor->load(file_name);
  window->show();
  return window.release();
}

TEditTextDialog* Show_Text_List(const std::vector<std::string>& lines, const std::string& caption) {
  TEditTextDialog* window = make_window(caption, false);
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  window->Editor->Memo->setPlainText(text.join('\n'));
  window->show();
  return window;
}

TEditTextDialog* Show_Text_String(const std::string& text, const std::string& caption) {
  TEditTextDialog* window = make_window(caption, false);
  QString lines = QString::fromStdString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  window->Editor->Memo->setPlainText(lines);
  window->show();
  return window;
}

bool Edit_Text_Modal(std::string& text, const std::string& caption, const std::string& typed) {
  TEditTextDialog window(Command_Main_Window());
  if (!caption.empty()) window.setWindowTitle(QString::fromStdString(caption));
  window.Editor->Memo->setPlainText(QString::fromStdString(text + typed));
  if (!typed.empty()) window.Editor->Memo->moveCursor(QTextCursor::End);
  window.Editor->CloseBtn->setVisible(true);
  QObject::disconnect(window.Editor->CloseBtn, &QAction::triggered, nullptr, nullptr);
  QObject::connect(window.Editor->CloseBtn, &QAction::triggered, &window, &QDialog::accept);
  if (window.exec() != QDialog::Accepted) return false;
  text = window.Editor->Text();
  return true;
}

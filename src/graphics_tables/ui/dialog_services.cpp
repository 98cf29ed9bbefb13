#include "graphics_tables/ui/dialog_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QUrl>

#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/ui/assist_frame.h"
#include "core/ui/file_prompts.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"

bool Run_File_Dialog(const TFileDialogRequest& request, std::string& file_name) {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.Title));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.Must_Exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.Overwrite_Prompt);
  dialog.setNameFilters(Dialog_Name_Filters(request.Filter));
  dialog.setDefaultSuffix(QString::fromStdString(request.Default_Extension));
  const QFileInfo initial(QString::fromStdString(request.Initial));
  if (initial.isDir()) {
    dialog.setDirectory(initial.absoluteFilePath());
  } else if (!request.Initial.empty()) {
    dialog.setDirectory(initial.absolutePath());
    dialog.selectFile(initial.fileName());
  }
  Apply_Form_Style(&dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file_name = dialog.selectedFiles().front().toStdString();
  return true;
}

bool Ask_Text_Input(const std::string& caption, const std::string& prompt, std::string& text) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(caption),
                            QString::fromStdString(prompt), QLineEdit::Normal, QString::fromStdString(text), &ok);
  if (ok) text = answer.toStdString();
  return ok;
}

void Show_Form_Help(int help_context, const std::string& web_topic) {
  if (!web_topic.empty() && Is_Next_Version_Exe()) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(std::string(Next_Version_Help_URL) + web_topic)));
    return;
  }
  const std::string page = web_topic.empty() ? Help_Page_Of_Context(help_context) : web_topic;
  if (page.empty()) {
    ShowMessage("No page of the help describes this dialog (help topic " + std::to_string(help_context) + ").");
    return;
  }
  Show_Help_Topic(page);
}

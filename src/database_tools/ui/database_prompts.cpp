/*
 * Puts the login, open-file and save-script questions on screen as modal dialogs over the main
 * window and hands the answers back through the caller's arguments. Each question returns false
 * when the user gives none. Install_Database_Prompts has to run before the database modules can
 * reach these functions, since they are passed on as function pointers.
 */
#include "database_tools/ui/database_prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "commands/ui/file_dialogs.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool Ask_Database_Login(std::string& user, std::string& password) {
  QDialog dialog(Main_Window());
  dialog.setWindowTitle(QObject::tr("Database Login"));
  auto* layout = new QFormLayout(&dialog);
  auto* user_edit = new QLineEdit(text_of(user));
  auto* password_edit = new QLineEdit;
  user_edit->setObjectName(QStringLiteral("User"));
  password_edit->setObjectName(QStringLiteral("Password"));
  password_edit->setEchoMode(QLineEdit::Password);
  layout->addRow(QObject::tr("User Name:"), user_edit);
  layout->addRow(QObject::tr("Password:"), password_edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addRow(buttons);
  // With a user name already filled in, only the password is left to type, so the cursor starts
  // there.
  if (!user.empty()) password_edit->setFocus();
  Apply_Form_Style(&dialog);
  // Leaving here on Cancel keeps both of the caller's strings as they were; they are overwritten
  // only after OK.
  if (dialog.exec() != QDialog::Accepted) return false;
  user = user_edit->text().toStdString();
  password = password_edit->text().toStdString();
  return true;
}

bool Ask_Database_File(TDatabaseFileRequest& request) {
  TCommandFileRequest asked;
  asked.Title = text_of(request.Title);
  asked.Folder = text_of(request.InitialFolder);
  asked.File_Name = text_of(request.FileName);
  asked.Filter = text_of(request.Filter);
  asked.Default_Suffix = text_of(request.DefaultExt);
  // The answer goes into a local string first, so a cancelled dialog leaves request.FileName with
  // its preset name.
  std::string chosen;
  if (!Ask_Open_File_Name(Main_Window(), asked, chosen)) return false;
  request.FileName = chosen;
  return true;
}

bool Ask_Script_File_Name(const TSaveScriptDialog& dialog, std::string& file_name) {
  TCommandFileRequest asked;
  asked.Title = text_of(dialog.Title);
  asked.Folder = text_of(dialog.InitialFolder);
  asked.Filter = text_of(dialog.Filter);
  asked.Default_Suffix = text_of(dialog.DefaultExtension);
  return Ask_Save_File_Name(Main_Window(), asked, file_name);
}

// The setters take plain function pointers, so the signatures of the three functions must stay as
// the setters expect.
void Install_Database_Prompts() {
  Set_Database_Login_Prompt(&Ask_Database_Login);
  Set_Database_File_Prompt(&Ask_Database_File);
  Set_Save_Script_Prompt(&Ask_Script_File_Name);
}

#include "shell/ui/warning_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/ui/window_helpers.h"

namespace {

constexpr const char* Support_Forum = "https://www.vantorel.com/forum/";
constexpr const char* Reactivate_Note =
    "* This warning messages may be re-activated by selecting the Tools / Preferences / Warnings option.";

}  // namespace

TExceptionFrm::TExceptionFrm(const std::string& message, QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("An unexpected error has occurred..."));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  ErrorLbl = new QLabel(QString::fromStdString(message), this);
  ErrorLbl->setWordWrap(true);
  layout->addWidget(ErrorLbl);
  layout->addWidget(new QLabel(QStringLiteral("Options:"), this));
  auto option = [this, layout](const char* text, const char* button_caption) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8(text), this), 1);
    auto* button = new QPushButton(QString::fromUtf8(button_caption), this);
    row->addWidget(button);
    layout->addLayout(row);
    return button;
  };
  QPushButton* search = option("1. Search the Vantorel Support Forum for solutions.", "Search Support Forum");
  QPushButton* ignore = option("2. Ignore the error and continue working.", "Ignore && Continue");
  QPushButton* report = option("3. Report the error and (if neccessary) restart Orvane.", "Report Error / Restart");
  ignore->setDefault(true);
  connect(search, &QPushButton::clicked, this, [] { Open_Document_Minimize(Support_Forum, false); });
  connect(ignore, &QPushButton::clicked, this, [this] {
    Ignore = true;
    accept();
  });
  connect(report, &QPushButton::clicked, this, [this] {
    Ignore = false;
    reject();
  });
}

TWarningForm::TWarningForm(bool memory, const std::string& warning, QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("WARNING!"));
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  layout->addWidget(picture);
  Warning = new QLabel(QString::fromStdString(warning), this);
  Warning->setWordWrap(true);
  layout->addWidget(Warning);
  if (!memory) layout->addWidget(new QLabel(QStringLiteral("Continue with modeling?"), this));
  auto* advice = new QPlainTextEdit(this);
  advice->setReadOnly(true);
  if (memory)
    advice->setPlainText(QStringLiteral(
        " Please consider closing the following items:\n\n"
        "      - The number of currenty open Scenaro/2D windows.\n"
        "      - The number of currently open Scenaro/3D windows.\n"
        "      - The number of other applications that are currently running.\n\n"
        " After using Orvane for a long time (e.g. all day), closing and restarting\n"
        " the program gives back memory that it may have lost to memory leaks.\n"
        " Your open files will be offered for saving first."));
  else
    advice->setPlainText(QStringLiteral(" Please check the following items:\n\n      - Project Dimensions\n"
                                        "      - Data Point Coordinates\n      - Filter Settings"));
  layout->addWidget(advice);
  NoShow = new QCheckBox(QStringLiteral("Do not show this warning in the future.*"), this);
  layout->addWidget(NoShow);
  layout->addWidget(new QLabel(QString::fromUtf8(Reactivate_Note), this));
  auto* buttons = new QDialogButtonBox(this);
  if (memory) {
    QPushButton* close = buttons->addButton(QStringLiteral("Close Orvane"), QDialogButtonBox::RejectRole);
    close->setToolTip(QStringLiteral("You will still be prompted to save any open files."));
    buttons->addButton(QStringLiteral("&Ignore && Continue Using Orvane"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
  } else {
    buttons->addButton(QDialogButtonBox::Yes);
    buttons->addButton(QDialogButtonBox::Cancel);
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  Apply_Form_Style(this);
}

bool Show_Exception_Dialog(const std::string& message) {
  static QPointer<TExceptionFrm> shown;
  TExceptionFrm form(message, Main_Window());
  shown = &form;
  form.exec();
  shown = nullptr;
  return form.Ignore;
}

bool Confirm_Low_Memory(int free_percent) {
  if (!GetVarBool("SYS", "WARN_ON_LOW_MEMORY", false)) return true;
  const int cutoff = GetVarInt("SYS", "MEMORY_WARNING_CUTOFF_LEVEL", 0);
  if (cutoff < free_percent) return true;
  TWarningForm form(true,
                    "AVAILABLE MEMORY IS LESS THAN THE USER DEFINED CUTOFF OF " + std::to_string(cutoff) + "%.",
                    Main_Window());
  const bool go_on = form.exec() == QDialog::Accepted;
  if (form.NoShow->isChecked()) SetVarBool("SYS", "WARN_ON_LOW_MEMORY", false);
  return go_on;
}

bool Confirm_No_Points_In_Window() {
  if (!GetVarBool("SYS", "NO_POINTS_IN_PROJECT_WINDOW_WARNING", false)) return true;
  TWarningForm form(false, "THERE ARE NO CONTROL POINTS WITHIN THE PROJECT AREA.", Main_Window());
  const bool go_on = form.exec() == QDialog::Accepted;
  if (form.NoShow->isChecked()) SetVarBool("SYS", "NO_POINTS_IN_PROJECT_WINDOW_WARNING", false);
  return go_on;
}

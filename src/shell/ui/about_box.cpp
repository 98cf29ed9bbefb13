/*
 * Builds and shows the modal About box from the program, database and version globals, any of
 * which may still be null when it opens. The constructor fills the labels once; after that only
 * the revision line changes, when an event filter on the icon and the program panel catches a
 * click and calls Toggle_More.
 */
#include "shell/ui/about_box.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/program_information.h"
#include "core/ui/form_style.h"
#include "core/ui/window_helpers.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/provider_supp.h"

namespace {

constexpr const char* Contact_Page = "https://www.vantorel.com/contact/";

QString long_date(int day) {
  // Zero or less stands for no known date and gives an empty text, so the caller's label then
  // shows only its caption.
  if (day <= 0) return {};
  const TDateTimeParts parts = Decode_Date_Time(day);
  return QLocale().toString(QDate(parts.Year, parts.Month, parts.Day), QLocale::LongFormat);
}

}  // namespace

TProgInfoForm::TProgInfoForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  // Without a window icon of the program's own, the style's computer icon is used so that the
  // label is not blank.
  const QIcon application = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                                : QApplication::windowIcon();
  icon->setPixmap(application.pixmap(48, 48));
  top->addWidget(icon);
  auto* program = new QWidget(this);
  program->setObjectName(QStringLiteral("pnlProgram"));
  auto* lines = new QVBoxLayout(program);
  ProgramName = new QLabel(QStringLiteral("Orvane16"), program);
  Revision = new QLabel(program);
  CreationDate = new QLabel(program);
  CopyrightNotice = new QLabel(QStringLiteral("Copyright (c) 2006-2025 Vantorel."), program);
  auto* rights = new QLabel(QStringLiteral("All Rights Reserved."), program);
  rights->setObjectName(QStringLiteral("AllRights"));
  for (QLabel* label : {ProgramName, Revision, CreationDate, CopyrightNotice, rights}) lines->addWidget(label);
  top->addWidget(program, 1);
  layout->addLayout(top);
  ProviderPanel = new QLabel(this);
  ProviderPanel->setToolTip(QStringLiteral("Database Type"));
  ProviderPanel->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(ProviderPanel);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  Contact_Button = new QPushButton(QStringLiteral("&Contacting Vantorel"), this);
  Diagnostics_Button = new QPushButton(QStringLiteral("Diagnostics"), this);
  buttons->addWidget(Contact_Button);
  buttons->addWidget(Diagnostics_Button);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Contact_Button, &QPushButton::clicked, this, [] { Open_Document_Minimize(Contact_Page, false); });
  connect(Diagnostics_Button, &QPushButton::clicked, this, [] {
    // Without the global object the report is still shown, with an empty version text.
    Show_Diagnostics_Report(GlobalObj ? GlobalObj->VersionStr() : std::string(), true);
  });

  // Runs before the name's font is read, so that the larger font builds on whatever the styling
  // leaves: a 9 point label font becomes 13 point, bold and italic.
  Apply_Form_Style(this);
  QFont name_font = ProgramName->font();
  name_font.setBold(true);
  name_font.setItalic(true);
  name_font.setPointSizeF(name_font.pointSizeF() + 4);
  ProgramName->setFont(name_font);
  Revision->setText(QString::fromStdString(DNA ? DNA->Orvane_Exe_Version() : std::string()));
  CreationDate->setText(QStringLiteral("Last Update: ") + long_date(DNA ? DNA->Orvane_Exe_Date : 0));
  // With no data module the panel names the Access type. The value is used directly as an index,
  // so the caption table needs an entry for every provider type, in the order of their numbers.
  const int provider = dm ? dm->ProviderSupp().ProviderType() : ptAccess;
  ProviderPanel->setText(QStringLiteral("Database Type = ") + QString::fromUtf8(ProviderTypeCaptions[provider]));
  // The labels inside the panel are listed as well as the panel itself, which also receives clicks
  // on its bare area and those its other labels ignore.
  for (QWidget* clickable : std::initializer_list<QWidget*>{icon, ProgramName, Revision, CreationDate, program})
    clickable->installEventFilter(this);
}

// The first click shows the full version text, the second the program file's date, and so on in
// turn. The text the constructor sets comes from DNA and is used by neither branch.
void TProgInfoForm::Toggle_More() {
  More = !More;
  if (More)
    Revision->setText(QString::fromStdString(GlobalObj ? GlobalObj->VersionStr() : std::string()));
  else
    Revision->setText(QString::fromStdString("Revision " + Exe_Build_Date_Text()));
}

bool TProgInfoForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // Returning true ends the event here. Otherwise a release on a label would travel on to the
    // panel, which has the same filter, and the line would flip twice.
    Toggle_More();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The form lives on the stack and exec blocks until it is closed, so nothing outlives the call.
void Show_About_Box() {
  TProgInfoForm form(QApplication::activeWindow());
  form.exec();
}

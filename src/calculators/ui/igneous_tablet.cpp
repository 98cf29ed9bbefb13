#include "calculators/ui/igneous_tablet.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "commands/command_run.h"
#include "core/command_type.h"

namespace {

QString lines_text(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  return text.join(QLatin1Char('\n'));
}

void show_first_line(QPlainTextEdit* memo) {
  memo->moveCursor(QTextCursor::Start);
  memo->ensureCursorVisible();
}

}  // namespace

TTabletIgneous::TTabletIgneous(QWidget* parent) : TTabletBase(parent) {
  setObjectName(QStringLiteral("TabletIgneous"));
  QA_Panel = new QFrame(this);
  QA_Panel->setObjectName(QStringLiteral("QA_Panel"));
  auto* qa_layout = new QVBoxLayout(QA_Panel);
  Question = new QLabel(QA_Panel);
  Question->setObjectName(QStringLiteral("Question"));
  Question->setWordWrap(true);
  Question->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  qa_layout->addWidget(Question, 1);
  auto* buttons = new QHBoxLayout;
  Yes_Button = new QPushButton(QStringLiteral("Yes"), QA_Panel);
  No_Button = new QPushButton(QStringLiteral("No"), QA_Panel);
  Reset_Button = new QPushButton(QStringLiteral("Reset"), QA_Panel);
  for (QPushButton* button : {Yes_Button, No_Button, Reset_Button}) {
    buttons->addWidget(button);
    Route_Click(button);
  }
  buttons->addStretch(1);
  qa_layout->addLayout(buttons);
  Answer = new QPlainTextEdit(this);
  Answer->setObjectName(QStringLiteral("Answer"));
  Answer->setReadOnly(true);
  Summary_Group = new QGroupBox(QStringLiteral("Question/Answer Summary"), this);
  auto* summary_layout = new QVBoxLayout(Summary_Group);
  Memo = new QPlainTextEdit(Summary_Group);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  summary_layout->addWidget(Memo);
  Client_Layout()->addWidget(QA_Panel, 1);
  Client_Layout()->addWidget(Answer, 3);
  Client_Layout()->addWidget(Summary_Group);
  show_state();
}

void TTabletIgneous::Form_Activate() {
  TTabletBase::Form_Activate();
  Configure(QStringLiteral("Igneous"), clWhite, 128 + 65536 * 255, Tablet_Font_Size());
  QFont summary_font = Summary_Group->font();
  summary_font.setPointSize(9);
  Summary_Group->setFont(summary_font);
  Memo->setFont(summary_font);
  Show_Configured();
  Reset_Button_Click();
}

void TTabletIgneous::Reset_Button_Click() {
  m_key.Reset();
  show_state();
}

void TTabletIgneous::Button_Click(QObject* sender) {
  TTabletBase::Button_Click(sender);
  if (sender == Yes_Button || sender == No_Button) {
    m_key.Answer(sender == Yes_Button);
    show_state();
  } else if (sender == Reset_Button) {
    Reset_Button_Click();
  }
}

void TTabletIgneous::show_state() {
  // The question texts break paragraphs with a bare carriage return.
  Question->setText(QString::fromStdString(m_key.Question()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  Memo->setPlainText(lines_text(m_key.Summary()));
  Answer->setPlainText(lines_text(m_key.Answer_Lines()));
  const bool answered = m_key.Finished();
  Answer->setVisible(answered);
  // While a question is asked it takes the room the answer will take; the
  // answer then leaves the question panel a strip for its closing line.
  Client_Layout()->setStretchFactor(QA_Panel, answered ? 0 : 1);
  Yes_Button->setVisible(!answered);
  No_Button->setVisible(!answered);
  show_first_line(Memo);
  show_first_line(Answer);
}

void Show_Igneous_Tablet(QWidget* parent) {
  TTabletIgneous tablet(parent ? parent : QApplication::activeWindow());
  tablet.exec();
}

void Register_Igneous_Command() {
  Register_Window_Command(igneous_command, [](TCommandContext&) {
    Show_Igneous_Tablet();
    return TCommandResult{};
  });
}

#include "core/ui/html_message_window.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "core/zardoz.h"

namespace {

constexpr int Flow_Panel_Height = 35;

QLabel* make_icon_html_message_window(QWidget* panel, QStyle::StandardPixmap picture) {
  auto* icon = new QLabel(panel);
  icon->setFixedSize(32, 32);
  icon->setPixmap(panel->style()->standardIcon(picture).pixmap(32, 32));
  icon->hide();
  return icon;
}

}  // namespace

TZardoz2::TZardoz2(QWidget* owner) : QDialog(owner) {
  resize(736, 354);
  IconPanel = new QWidget(this);
  IconPanel->setFixedWidth(33);
  auto* icons = new QVBoxLayout(IconPanel);
  icons->setContentsMargins(0, 0, 0, 0);
  error_icon = make_icon_html_message_window(IconPanel, QStyle::SP_MessageBoxCritical);
  information_icon = make_icon_html_message_window(IconPanel, QStyle::SP_MessageBoxInformation);
  warning_icon = make_icon_html_message_window(IconPanel, QStyle::SP_MessageBoxWarning);
  check_icon = make_icon_html_message_window(IconPanel, QStyle::SP_DialogApplyButton);
  for (QLabel* icon : {error_icon, information_icon, warning_icon, check_icon}) icons->addWidget(icon);
  icons->addStretch();

  View = new QTextBrowser(this);
  View->setObjectName(QStringLiteral("View"));
  View->setLineWrapMode(QTextEdit::WidgetWidth);
  View->setOpenLinks(false);

  FlowPanel = new QWidget(this);
  FlowPanel->setObjectName(QStringLiteral("FlowPanel"));
  FlowPanel->setFixedHeight(Flow_Panel_Height);
  auto* flow = new QHBoxLayout(FlowPanel);
  flow->setContentsMargins(1, 1, 1, 1);
  flow->addStretch();

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(IconPanel);
  top->addWidget(View);
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addLayout(top);
  form->addWidget(FlowPanel);
}

void TZardoz2::Add_Button(const QString& name, const QString& caption, int modal_result) {
  auto* button = new QPushButton(caption, FlowPanel);
  button->setObjectName(name);
  button->setFixedHeight(Flow_Panel_Height - 2);
  auto* flow = static_cast<QHBoxLayout*>(FlowPanel->layout());
  flow->insertWidget(flow->count() - 1, button);
  connect(button, &QPushButton::clicked, this, [this, modal_result] {
    if (modal_result == mrCancel && fMsgDlgType == mtError) Zardoz_Cancelled = true;
    done(modal_result);
  });
}

void TZardoz2::Set_DlgType(TMsgDlgType type) {
  fMsgDlgType = type;
  error_icon->setVisible(type == mtError);
  warning_icon->setVisible(type == mtWarning);
  information_icon->setVisible(type == mtInformation);
  check_icon->setVisible(type == mtConfirmation);
  switch (type) {
    case mtWarning:
      setWindowTitle(QStringLiteral("Warning!"));
      Add_Button(QStringLiteral("OkButton"), QStringLiteral("OK"), mrOk);
      break;
    case mtError:
      setWindowTitle(QStringLiteral("Error!"));
      Add_Button(QStringLiteral("OkButton"), QStringLiteral("OK"), mrOk);
      Add_Button(QStringLiteral("CancelButton"), QStringLiteral("Cancel"), mrCancel);
      break;
    case mtInformation:
      setWindowTitle(QStringLiteral("Information:"));
      Add_Button(QStringLiteral("OkButton"), QStringLiteral("OK"), mrOk);
      break;
    case mtConfirmation:
      setWindowTitle(QStringLiteral("Confirm:"));
      Add_Button(QStringLiteral("YesButton"), QStringLiteral("&Yes"), mrYes);
      Add_Button(QStringLiteral("NoButton"), QStringLiteral("&No"), mrNo);
      break;
  }
}

void TZardoz2::Set_View_Html(const QString& html) {
  m_html = html;
  View->setHtml(html);
}

void TZardoz2::showEvent(QShowEvent* event) {
  Apply_Form_Style(this);
  const QWidget* main_window = QApplication::activeWindow();
  const QRect area = main_window && main_window != this ? main_window->frameGeometry()
                     : screen()                         ? screen()->availableGeometry()
                                                        : QRect();
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  QDialog::showEvent(event);
}

void TZardoz2::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(TLst::StripHTMLTags(m_html.toStdString())));
    event->accept();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TZardoz2::reject() {
  // Closing by the title bar or Escape answers Cancel, without the cancel
  // flag that only the button sets.
  done(mrCancel);
}

int THtmlMessageWindowFace::Show(TMsgDlgType type, const std::string& view_html) {
  int result = mrNone;
  auto show = [&] {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    TZardoz2 dialog;
    dialog.Set_DlgType(type);
    dialog.Set_View_Html(QString::fromStdString(view_html));
    result = dialog.exec();
  };
  if (QThread::currentThread() == qApp->thread())
    show();
  else
    QMetaObject::invokeMethod(qApp, show, Qt::BlockingQueuedConnection);
  return result;
}

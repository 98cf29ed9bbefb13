#include "core/ui/zardoz_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "core/run_log.h"
#include "core/ui/form_style.h"

namespace {

void hourglass_cursor() {
  if (QGuiApplication::overrideCursor())
    QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void default_cursor() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

QLabel* make_icon(QWidget* panel, QStyle::StandardPixmap picture) {
  auto* icon = new QLabel(panel);
  icon->setFixedSize(32, 32);
  icon->setPixmap(panel->style()->standardIcon(picture).pixmap(32, 32));
  icon->hide();
  return icon;
}

QPushButton* make_button(QWidget* panel, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

bool on_ui_thread(const QObject* object) { return QThread::currentThread() == object->thread(); }

}  // namespace

TZardoz::TZardoz(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Please stand by ..."));
  resize(736, 354);

  IconPanel = new QWidget(this);
  IconPanel->setObjectName(QStringLiteral("IconPanel"));
  IconPanel->setFixedWidth(33);
  auto* icons = new QVBoxLayout(IconPanel);
  icons->setContentsMargins(0, 0, 0, 0);
  error_icon = make_icon(IconPanel, QStyle::SP_MessageBoxCritical);
  information_icon = make_icon(IconPanel, QStyle::SP_MessageBoxInformation);
  warning_icon = make_icon(IconPanel, QStyle::SP_MessageBoxWarning);
  check_icon = make_icon(IconPanel, QStyle::SP_DialogApplyButton);
  for (QLabel* icon : {error_icon, information_icon, warning_icon, check_icon}) icons->addWidget(icon);
  icons->addStretch();
  IconPanel->hide();

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  FlowPanel = new QWidget(this);
  FlowPanel->setObjectName(QStringLiteral("FlowPanel"));
  FlowPanel->setFixedHeight(37);
  auto* flow = new QHBoxLayout(FlowPanel);
  flow->setContentsMargins(2, 2, 2, 2);
  Gauge = new QProgressBar(FlowPanel);
  Gauge->setObjectName(QStringLiteral("Gauge"));
  Gauge->setRange(0, 100);
  Gauge->setValue(0);
  Gauge->setMinimumWidth(250);
  Gauge->setToolTip(QStringLiteral("This graph shows how much of the current operation has been completed."));
  CancelButton = make_button(FlowPanel, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
  CancelButton->setToolTip(QStringLiteral("Click here to cancel the current operation."));
  ContinueButton = make_button(FlowPanel, QStringLiteral("ContinueButton"), QStringLiteral("Continue"));
  ContinueButton->setDefault(true);
  HaltButton = make_button(FlowPanel, QStringLiteral("HaltButton"), QStringLiteral("Halt (Terminate Program)"));
  YesButton = make_button(FlowPanel, QStringLiteral("YesButton"), QStringLiteral("&Yes"));
  NoButton = make_button(FlowPanel, QStringLiteral("NoButton"), QStringLiteral("&No"));
  YesToAllButton = make_button(FlowPanel, QStringLiteral("YesToAllButton"), QStringLiteral("Yes to &All"));
  flow->addWidget(Gauge);
  for (QPushButton* button : {CancelButton, ContinueButton, HaltButton, YesButton, NoButton, YesToAllButton})
    flow->addWidget(button);
  flow->addStretch();

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(IconPanel, 0, Qt::AlignTop);
  top->addWidget(Memo);
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addLayout(top);
  form->addWidget(FlowPanel);

  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  connect(ContinueButton, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(HaltButton, &QPushButton::clicked, this, [this] { done(mrAbort); });
  connect(YesButton, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(NoButton, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(YesToAllButton, &QPushButton::clicked, this, [this] { done(mrYesToAll); });

  for (QPushButton* button : {ContinueButton, HaltButton, YesButton, NoButton, YesToAllButton}) button->hide();
  Zardoz_Cancelled = false;
}

void TZardoz::CancelButtonClick() {
  Zardoz_Cancelled = true;
  // A box ends with Cancel; the progress window stays open.
  if (isModal()) done(mrCancel);
}

void TZardoz::Notify(const TZardozBox& box) {
  QApplication::beep();
  IconPanel->show();
  default_cursor();
  setWindowTitle(QString::fromStdString(box.caption));
  error_icon->setVisible(box.type == mtError);
  warning_icon->setVisible(box.type == mtWarning);
  information_icon->setVisible(box.type == mtInformation);
  check_icon->setVisible(box.type == mtConfirmation);
  Gauge->hide();
  CancelButton->setVisible(box.cancel_button);
  ContinueButton->setVisible(box.continue_button);
  HaltButton->setVisible(box.halt_button);
  YesButton->setVisible(box.yes_button);
  NoButton->setVisible(box.no_button);
  YesToAllButton->setVisible(box.yes_to_all_button);
  QStringList lines;
  for (const std::string& line : box.lines) lines << QString::fromStdString(line);
  Memo->setPlainText(lines.join(QLatin1Char('\n')));
  Memo->moveCursor(QTextCursor::End);
}

void TZardoz::Clear() {
  Gauge->setValue(0);
  Memo->clear();
}

void TZardoz::Add_Line(const QString& text) {
  const std::vector<std::string> lines = Split_Message_Lines(text.toStdString());
  if (lines.empty()) Memo->appendPlainText(QString());
  for (const std::string& line : lines) Memo->appendPlainText(QString::fromStdString(line));
}

void TZardoz::Show_In_Front() {
  if (isVisible()) return;
  show();
  // Shown again, a window keeps its old place in the stack: the progress
  // window is made before the main window, so without a window manager to
  // lift it, it would stay hidden behind, Cancel button and all.
  raise();
}

void TZardoz::Show_Progress(int percent, const QString& caption) {
  Show_In_Front();
  if (!Gauge->isVisible()) Gauge->show();
  if (percent >= 0) {
    Gauge->setValue(std::clamp(percent, 0, 100));
    setWindowTitle(caption);
  }
}

void TZardoz::FormClose() {
  Clear();
  default_cursor();
  hide();
}

void TZardoz::Set_Popup_Parent(QWidget* main_window) {
  m_popup_parent = main_window;
  if (main_window && main_window->window()->windowHandle()) {
    winId();
    windowHandle()->setTransientParent(main_window->window()->windowHandle());
  }
}

void TZardoz::showEvent(QShowEvent* event) {
  Apply_Form_Style(this);
  QFont memo_font = font();
  memo_font.setPointSize(memo_font.pointSize() + 1);
  Memo->setFont(memo_font);
  if (ContinueButton->isVisible()) ContinueButton->setFocus();
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  if (m_popup_parent) Set_Popup_Parent(m_popup_parent);
  QDialog::showEvent(event);
}

void TZardoz::closeEvent(QCloseEvent* event) {
  if (isModal()) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
  FormClose();
}

void TZardoz::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (CancelButton->isVisible()) CancelButton->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TZardoz::reject() {
  // Closing a box by its title bar answers Cancel without pressing the button.
  if (isModal())
    done(mrCancel);
  else
    FormClose();
}

// --- The face -------------------------------------------------------------------------

TZardozWindowFace::TZardozWindowFace() : m_window(std::make_unique<TZardoz>()) {}

TZardozWindowFace::~TZardozWindowFace() = default;

void TZardozWindowFace::Show_Line(const std::string& text) {
  TZardoz* window = m_window.get();
  const QString line = QString::fromStdString(text);
  if (!on_ui_thread(window)) {
    QMetaObject::invokeMethod(
        window,
        [window, line] {
          hourglass_cursor();
          window->Show_In_Front();
          window->Add_Line(line);
        },
        Qt::QueuedConnection);
    return;
  }
  hourglass_cursor();
  window->Show_In_Front();
  window->Add_Line(line);
  QCoreApplication::processEvents();
}

void TZardozWindowFace::Progress(int percent, const std::string& caption) {
  TZardoz* window = m_window.get();
  const QString title = QString::fromStdString(caption);
  if (!on_ui_thread(window)) {
    QMetaObject::invokeMethod(
        window,
        [window, percent, title] {
          window->Show_Progress(percent, title);
          hourglass_cursor();
        },
        Qt::QueuedConnection);
    return;
  }
  window->Show_Progress(percent, title);
  hourglass_cursor();
  QCoreApplication::processEvents();
}

void TZardozWindowFace::Clear() {
  TZardoz* window = m_window.get();
  QMetaObject::invokeMethod(
      window, [window] { window->Clear(); }, on_ui_thread(window) ? Qt::DirectConnection : Qt::QueuedConnection);
}

void TZardozWindowFace::Show_Cancel_Button(bool visible) {
  TZardoz* window = m_window.get();
  QMetaObject::invokeMethod(
      window, [window, visible] { window->CancelButton->setVisible(visible); },
      on_ui_thread(window) ? Qt::DirectConnection : Qt::QueuedConnection);
}

void TZardozWindowFace::Close() {
  TZardoz* window = m_window.get();
  if (!on_ui_thread(window)) {
    QMetaObject::invokeMethod(
        window, [window] { window->FormClose(); }, Qt::QueuedConnection);
    return;
  }
  // Lines and gauge steps that worker threads queued before the job ended
  // come first: delivered after the close they would show the window again,
  // left at "Processing 100%" with nothing to close it.
  QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
  window->FormClose();
}

int TZardozWindowFace::Show_Box(const TZardozBox& box) {
  TZardoz* window = m_window.get();
  int result = mrNone;
  auto show = [&box, &result] {
    TZardoz dialog;
    dialog.setModal(true);
    dialog.Notify(box);
    result = dialog.exec();
  };
  if (on_ui_thread(window))
    show();
  else
    QMetaObject::invokeMethod(window, show, Qt::BlockingQueuedConnection);
  return result;
}

int TZardozWindowFace::Confirm_Halt(const std::string& text) {
  TZardoz* window = m_window.get();
  int result = mrCancel;
  auto ask = [&text, &result] {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QString::fromStdString(text),
                    QMessageBox::Cancel | QMessageBox::Abort);
    box.setDefaultButton(QMessageBox::Cancel);
    result = box.exec() == QMessageBox::Abort ? mrAbort : mrCancel;
  };
  if (on_ui_thread(window))
    ask();
  else
    QMetaObject::invokeMethod(window, ask, Qt::BlockingQueuedConnection);
  return result;
}

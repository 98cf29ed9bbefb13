/*
 * Catches tooltip events for the whole application and draws a hint itself when it names a
 * picture, leaving text hints to Qt. Install makes the one shared window and puts it on the
 * application as an event filter, so eventFilter sees events before their widgets do. It hands
 * picture hints to ActivateHint, which keeps the last picture in memory.
 */
#include "shell/ui/hint_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>

namespace {

QPointer<TOVHintWindow> installed;

}  // namespace

TOVHintWindow::TOVHintWindow(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("TOVHintWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameShape(QFrame::NoFrame);
  setMargin(0);
}

TOVHintWindow* TOVHintWindow::Install() {
  if (!installed) {
    installed = new TOVHintWindow();
    qApp->installEventFilter(installed);
  }
  return installed;
}

TOVHintWindow* TOVHintWindow::Instance() { return installed; }

bool TOVHintWindow::Is_Picture_Hint(const QString& hint) {
  const QFileInfo file(hint);
  return !hint.isEmpty() && file.isFile() && file.suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0;
}

void TOVHintWindow::ActivateHint(const QPoint& position, const QString& hint) {
  if (!Is_Picture_Hint(hint)) {
    hide();
    QToolTip::showText(position, hint);
    return;
  }
  // The path is the key: a first picture shown twice in a row is loaded once and leaves Loads at
  // 1.
  if (hint != bmpname) {
    jpg.load(hint);
    bmpname = hint;
    ++Loads;
  }
  QToolTip::hideText();
  setPixmap(jpg);
  resize(jpg.size());
  move(position);
  show();
}

void TOVHintWindow::Hide_Hint() { hide(); }

bool TOVHintWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    const QString hint = widget->toolTip();
    if (Is_Picture_Hint(hint)) {
      ActivateHint(static_cast<QHelpEvent*>(event)->globalPos(), hint);
      // Returning true stops the event here, so Qt does not also show the path as text.
      return true;
    }
  } else if (isVisible() && (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress ||
                             event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel)) {
    hide();
  }
  return QLabel::eventFilter(watched, event);
}

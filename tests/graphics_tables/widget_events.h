#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ov_test {

// A mouse event sent straight to a widget, as the window system would.
inline void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                    held, modifiers);
  QApplication::sendEvent(widget, &event);
}

inline void drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
  mouse(widget, QEvent::MouseMove, to, Qt::LeftButton, modifiers);
  mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
}

inline void click(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
  mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
}

// Acts on the next modal dialog of the type once it shows; a dialog the
// action leaves open is cancelled, so that a failing test cannot hang.
template <typename Form>
void when_shown(std::function<void(Form&)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* active = QApplication::activeModalWidget();
    auto* form = qobject_cast<Form*>(active);
    if (!form) {
      ADD_FAILURE() << "the expected dialog is not showing";
      if (auto* dialog = qobject_cast<QDialog*>(active)) dialog->reject();
      return;
    }
    QPointer<Form> guard(form);
    act(*form);
    if (guard && guard->isVisible()) guard->reject();
  });
}

}  // namespace ov_test

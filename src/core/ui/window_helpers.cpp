#include "core/ui/window_helpers.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "core/file_utilities.h"

void Wait_Processing_Messages(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds > 0 ? milliseconds : 0, &loop, &QEventLoop::quit);
  loop.exec();
}

void Keep_Form_On_Desktop(QWidget* form) {
  if (!form || !form->screen()) return;
  const QRect desktop = form->screen()->virtualGeometry();
  const QRect frame = form->frameGeometry();
  int left = frame.x(), top = frame.y();
  if (left + frame.width() > desktop.x() + desktop.width())
    left = desktop.x() + desktop.width() - frame.width();
  else if (left < desktop.x())
    left = desktop.x();
  if (top + frame.height() > desktop.y() + desktop.height())
    top = desktop.y() + desktop.height() - frame.height();
  else if (top < desktop.y())
    top = desktop.y();
  form->move(left, top);
}

void Open_Document_Minimize(const std::string& item, bool minimize) {
  if (minimize)
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) window->showMinimized();
  Open_Document(item);
}

#include "core/ui/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>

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

namespace {

// Paints a panel toggle as a boxed sign in the box's text colour, a minus
// while ticked and a plus while cleared, in place of the style's check box.
// The sign sits on the style's indicator, which is where the box takes its
// clicks (a strip can make the box far wider than its indicator), kept
// inside the box for panels narrower than the indicator. An event filter
// rather than a style sheet: styles place their indicator and spacing as
// they like, and a 12-pixel panel leaves no room for them.
class TPlus_Minus_Face : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* box = static_cast<QCheckBox*>(watched);
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    constexpr int side = 11;
    const int left = std::clamp(indicator.center().x() - side / 2, 0, std::max(0, box->width() - side));
    const int top = std::clamp(indicator.center().y() - side / 2, 0, std::max(0, box->height() - side));
    QPainter painter(box);
    painter.setPen(box->palette().color(QPalette::Mid));
    painter.drawRect(left, top, side - 1, side - 1);
    painter.setPen(box->palette().color(QPalette::WindowText));
    painter.drawLine(left + 2, top + 5, left + 8, top + 5);
    if (!box->isChecked()) painter.drawLine(left + 5, top + 2, left + 5, top + 8);
    if (!box->text().isEmpty())
      painter.drawText(box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box),
                       Qt::AlignLeft | Qt::AlignVCenter, box->text());
    return true;
  }
};

}  // namespace

void Show_As_Plus_Minus(QCheckBox* box) {
  if (box == nullptr) return;
  box->installEventFilter(new TPlus_Minus_Face(box));
  box->update();
}

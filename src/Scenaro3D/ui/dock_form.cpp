/*
 * Hosts option forms as tab pages and lets them move between the tab row and windows of their own.
 * A form enters through AddDockForm and leaves through Undock, which puts it in m_floating and
 * installs this object as its event filter. From then on its moves restart a short timer, and when
 * that runs out Dock_If_Dropped may bring it back. The filter also watches the tab bar, where
 * dragging a tab far enough out calls Undock. DockPc decides what counts as docked, while DockList
 * keeps the order used for closing.
 */
#include "Scenaro3D/ui/dock_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TDockForm::TDockForm(QWidget* owner) : QWidget(owner ? owner : QApplication::activeWindow(), Qt::Tool) {
  setObjectName("DockForm");
  setWindowTitle("Scenaro3D Options");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  DockPc = new QTabWidget(this);
  DockPc->setObjectName("DockPc");
  layout->addWidget(DockPc);
  DockPc->tabBar()->installEventFilter(this);
  m_drop_timer = new QTimer(this);
  // Each move restarts the timer, so it fires only once the form has been still for 300 ms.
  m_drop_timer->setSingleShot(true);
  m_drop_timer->setInterval(300);
  connect(m_drop_timer, &QTimer::timeout, this, [this] {
    // A pause with the left button still down is not a drop; the next move starts the wait again.
    // The candidate may have been deleted meanwhile, in which case the QPointer is null.
    if (m_drop_candidate && !(QApplication::mouseButtons() & Qt::LeftButton)) Dock_If_Dropped(m_drop_candidate);
  });
}

// Null and forms already listed are ignored, so a form appears at most once.
void TDockForm::AddToDockList(QWidget* Dlg) {
  if (Dlg && std::find(DockList.begin(), DockList.end(), Dlg) == DockList.end()) DockList.push_back(Dlg);
}

void TDockForm::RemoveFromDockList(QWidget* Dlg) {
  DockList.erase(std::remove(DockList.begin(), DockList.end(), Dlg), DockList.end());
}

// Asks the tab widget and not DockList, since AddToDockList can be called without adding a page.
bool TDockForm::IsDocked(const QWidget* Dlg) const { return Dlg && DockPc->indexOf(const_cast<QWidget*>(Dlg)) >= 0; }

void TDockForm::AddDockForm(QWidget* Dlg) {
  if (!Dlg) return;
  // Takes the largest of the three heights, as a form may define only some of them; its present
  // height serves when none is positive.
  int form_height = std::max({Dlg->sizeHint().height(), Dlg->minimumSizeHint().height(), Dlg->minimumHeight()});
  if (form_height <= 0) form_height = Dlg->height();
  if (isVisible()) {
    // A visible site grows by the shortfall only and never shrinks: with the tab widget 200 high
    // and a form of 260, the window becomes 60 taller.
    if (form_height > DockPc->height()) resize(width(), height() + form_height - DockPc->height());
  } else {
    resize(std::max({width(), Dlg->sizeHint().width(), Dlg->minimumWidth()}),
           form_height + DockPc->tabBar()->sizeHint().height());
  }
  show();
  m_floating.erase(std::remove(m_floating.begin(), m_floating.end(), Dlg), m_floating.end());
  // A docked form moves with the layout, and those moves must no longer count as dragging.
  Dlg->removeEventFilter(this);
  // Turns the form from a window into an ordinary child before it becomes a page. Changing the
  // flags hides it, hence the show() further down.
  Dlg->setWindowFlags(Qt::Widget);
  DockPc->setCurrentIndex(DockPc->addTab(Dlg, Dlg->windowTitle()));
  Dlg->show();
  AddToDockList(Dlg);
}

void TDockForm::ShowTab(QWidget* Dlg) {
  if (!Dlg) return;
  if (!IsDocked(Dlg)) {
    Dlg->showNormal();
    Dlg->raise();
    Dlg->activateWindow();
    return;
  }
  showNormal();
  raise();
  DockPc->setCurrentWidget(Dlg);
}

void TDockForm::Undock(QWidget* Dlg) {
  const int index = DockPc->indexOf(Dlg);
  if (index < 0) return;
  // Counted before the page is removed; more than one page means that the site stays visible.
  const bool others = DockPc->count() > 1;
  // removeTab only takes the page out and does not delete the form.
  DockPc->removeTab(index);
  RemoveFromDockList(Dlg);
  // The site's own parent becomes the form's parent, so the form does not vanish when the site is
  // hidden. setParent also hides it, so it must be shown again.
  Dlg->setParent(parentWidget(), Qt::Tool);
  Dlg->show();
  if (std::find(m_floating.begin(), m_floating.end(), Dlg) == m_floating.end()) {
    m_floating.push_back(Dlg);
    // A form deleted while floating must not be docked later.
    connect(Dlg, &QObject::destroyed, this, [this, Dlg] {
      // Here Dlg is only compared as an address; the form is already being destroyed and must not
      // be used.
      m_floating.erase(std::remove(m_floating.begin(), m_floating.end(), Dlg), m_floating.end());
    });
  }
  // Installed after show(), so that the moves caused by taking the form out do not start the drop
  // timer.
  Dlg->installEventFilter(this);
  if (!others) hide();
}

bool TDockForm::Dock_If_Dropped(QWidget* Dlg) {
  if (!Dlg || IsDocked(Dlg) || !isVisible()) return false;
  // Only forms that were undocked from this site can come back by being dropped.
  if (std::find(m_floating.begin(), m_floating.end(), Dlg) == m_floating.end()) return false;
  // The form's title bar is where the user holds it while dragging.
  const QRect frame = Dlg->frameGeometry();
  // Halfway down the title bar: with the frame's top at 100 and the contents starting at 130, the
  // point lies at 115. A window without a frame gives the top edge itself.
  const QPoint held(frame.center().x(), frame.top() + std::max(1, Dlg->geometry().top() - frame.top()) / 2);
  const QRect row(DockPc->tabBar()->mapToGlobal(QPoint(0, 0)),
                  QSize(DockPc->width(), std::max(DockPc->tabBar()->height(), 24)));
  // The row spans the whole width of the site, so a drop beside the last tab counts too. Either
  // the title bar's middle or the frame's top left corner is enough.
  if (!row.contains(held) && !row.contains(frame.topLeft())) return false;
  AddDockForm(Dlg);
  return true;
}

bool TDockForm::eventFilter(QObject* watched, QEvent* event) {
  QTabBar* tabs = DockPc->tabBar();
  if (watched == tabs) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // tabAt gives -1 beside the tabs, the same value as for "nothing pressed", so a drag from
      // there does nothing.
      m_pressed_tab = mouse->button() == Qt::LeftButton ? tabs->tabAt(mouse->position().toPoint()) : -1;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      m_pressed_tab = -1;
    } else if (event->type() == QEvent::MouseMove && m_pressed_tab >= 0) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      // Moving along the row only picks the tab; leaving the row well
      // above or below it takes the page out.
      const int margin = std::max(QApplication::startDragDistance() * 2, tabs->height() / 2);
      // With a drag distance of 10 and tabs 30 high the margin is 20, so the page comes out above
      // -20 or below 50.
      if ((mouse->buttons() & Qt::LeftButton) && (at.y() < -margin || at.y() > tabs->height() + margin)) {
        QWidget* form = DockPc->widget(m_pressed_tab);
        // Cleared before undocking, because the mouse is still moving and the next event would
        // otherwise take out whichever page now has this index.
        m_pressed_tab = -1;
        if (form) {
          const QPoint global = mouse->globalPosition().toPoint();
          Undock(form);
          // Must follow Undock, as screen coordinates apply only once the form is a window. It is
          // centred under the pointer, which sits 10 pixels below its top.
          form->move(global - QPoint(form->width() / 2, 10));
          form->raise();
        }
        return true;
      }
    }
    return false;
  }
  if (event->type() == QEvent::Move) {
    if (auto* form = qobject_cast<QWidget*>(watched); form && !IsDocked(form)) {
      // The window manager moves the form step by step while the user drags
      // it: the drop is where it comes to rest.
      m_drop_candidate = form;
      m_drop_timer->start();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TDockForm::UpdateDockSite() { setVisible(DockPc->count() > 0); }

void TDockForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Keep the window on the desktop.
  if (const QScreen* screen = this->screen()) {
    const QRect desk = screen->availableGeometry();
    QRect g = frameGeometry();
    if (!desk.contains(g)) {
      // The inner max keeps the upper limit from falling below the lower one, which std::clamp
      // does not allow; a window wider than the desktop lines up with its left edge. On a desktop
      // from 0 to 1919, a window 400 wide starts at 1519 at most.
      g.moveLeft(std::clamp(g.left(), desk.left(), std::max(desk.left(), desk.right() - g.width())));
      g.moveTop(std::clamp(g.top(), desk.top(), std::max(desk.top(), desk.bottom() - g.height())));
      move(g.topLeft());
    }
  }
}

void TDockForm::closeEvent(QCloseEvent* event) {
  // The docked forms close with the site, the most recent first.
  const std::vector<QWidget*> forms = DockList;
  // Runs over a copy, since the loop itself and handlers run by close() can change DockList.
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    QPointer<QWidget> form = *it;
    if (form) form->close();
    // Compares the pointer only, so it also works for a form that deleted itself on closing.
    RemoveFromDockList(*it);
  }
  QWidget::closeEvent(event);
}

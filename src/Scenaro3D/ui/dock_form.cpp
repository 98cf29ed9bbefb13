#include "Scenaro3D/ui/dock_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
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
}

void TDockForm::AddToDockList(QWidget* Dlg) {
  if (Dlg && std::find(DockList.begin(), DockList.end(), Dlg) == DockList.end()) DockList.push_back(Dlg);
}

void TDockForm::RemoveFromDockList(QWidget* Dlg) {
  DockList.erase(std::remove(DockList.begin(), DockList.end(), Dlg), DockList.end());
}

bool TDockForm::IsDocked(const QWidget* Dlg) const { return Dlg && DockPc->indexOf(const_cast<QWidget*>(Dlg)) >= 0; }

void TDockForm::AddDockForm(QWidget* Dlg) {
  if (!Dlg) return;
  int form_height = std::max({Dlg->sizeHint().height(), Dlg->minimumSizeHint().height(), Dlg->minimumHeight()});
  if (form_height <= 0) form_height = Dlg->height();
  if (isVisible()) {
    if (form_height > DockPc->height()) resize(width(), height() + form_height - DockPc->height());
  } else {
    resize(std::max({width(), Dlg->sizeHint().width(), Dlg->minimumWidth()}),
           form_height + DockPc->tabBar()->sizeHint().height());
  }
  show();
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
  const bool others = DockPc->count() > 1;
  DockPc->removeTab(index);
  RemoveFromDockList(Dlg);
  Dlg->setParent(parentWidget(), Qt::Tool);
  Dlg->show();
  if (!others) hide();
}

void TDockForm::UpdateDockSite() { setVisible(DockPc->count() > 0); }

void TDockForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Keep the window on the desktop.
  if (const QScreen* screen = this->screen()) {
    const QRect desk = screen->availableGeometry();
    QRect g = frameGeometry();
    if (!desk.contains(g)) {
      g.moveLeft(std::clamp(g.left(), desk.left(), std::max(desk.left(), desk.right() - g.width())));
      g.moveTop(std::clamp(g.top(), desk.top(), std::max(desk.top(), desk.bottom() - g.height())));
      move(g.topLeft());
    }
  }
}

void TDockForm::closeEvent(QCloseEvent* event) {
  // The docked forms close with the site, the most recent first.
  const std::vector<QWidget*> forms = DockList;
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    QPointer<QWidget> form = *it;
    if (form) form->close();
    RemoveFromDockList(*it);
  }
  QWidget::closeEvent(event);
}

#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QTabWidget;

// "Scenaro3D Options": the tool window into which the option forms of
// scene objects dock as tab pages. The viewer frame owns one; it is shown
// exactly while it holds a page.
class TDockForm : public QWidget {
  Q_OBJECT

 public:
  explicit TDockForm(QWidget* owner);

  QTabWidget* DockPc = nullptr;
  // The option forms docked now, in the order they came.
  std::vector<QWidget*> DockList;

  // Docks the form as a new page (the site at least as tall as the form)
  // and shows the site.
  void AddDockForm(QWidget* Dlg);
  // Brings the form to the front: a floating one itself, a docked one by
  // showing the site with its page active.
  void ShowTab(QWidget* Dlg);
  void AddToDockList(QWidget* Dlg);
  void RemoveFromDockList(QWidget* Dlg);
  // Takes a docked form out as a floating window of its own; the site
  // stays visible only when another page is left.
  void Undock(QWidget* Dlg);
  // Shown exactly when a page is docked.
  void UpdateDockSite();
  bool IsDocked(const QWidget* Dlg) const;
  // Docks a floating form again when it lies over the site's tab row (the
  // user dropped it there); true when it docked.
  bool Dock_If_Dropped(QWidget* Dlg);

 protected:
  // A page's tab dragged out of the tab row undocks the page; a floating
  // form moved onto the tab row docks again.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The tab pressed in the tab row, while the mouse button is down.
  int m_pressed_tab = -1;
  // Forms undocked from this site, watched for a drop back onto it.
  std::vector<QWidget*> m_floating;
  // The floating form last moved, docked when it rests over the tab row.
  QPointer<QWidget> m_drop_candidate;
  class QTimer* m_drop_timer = nullptr;
};

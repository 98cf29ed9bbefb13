#pragma once

#include <QWidget>

class QAction;
class QActionGroup;
class QImage;
class QMenu;
class QObject;

// The magnifier of the 2D viewer: a small sizable window without a caption,
// staying on top inside its parent, that shows an enlarged copy of the part
// of the viewer's image lying under it. Dragging it anywhere moves it; the
// popup menu chooses the magnification.
class TMagFrm : public QWidget {
  Q_OBJECT
 public:
  // Inside AParent, magnifying ASource (not owned) whose scroll position is
  // that of AContainer when it is a scroll area; 2X to begin with.
  static TMagFrm* CreateMagFrm(QObject* AOwner, QWidget* AParent, const QImage* ASource, QObject* AContainer);

  QObject* Container = nullptr;
  const QImage* Source = nullptr;
  double Mag = 2;
  QMenu* PopupMenu1 = nullptr;
  QAction *MagHalfmnu = nullptr, *Mag2mnu = nullptr, *Mag3mnu = nullptr, *Mag4mnu = nullptr;

  void Magnify();
  // The menu items set their magnification; any other sender only repaints.
  void ChangeMag(QObject* Sender);
  // The region of the source shown: the window's rectangle in its parent,
  // shifted by the container's scroll position and shrunk on each side by
  // (W - W / Mag) / 2 and (H - H / Mag) / 2, rounded half to even.
  QRect Source_Region() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TMagFrm(QWidget* parent);
  QPoint m_drag_offset;
  bool m_dragging = false;
};

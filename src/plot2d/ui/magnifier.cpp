#include "plot2d/ui/magnifier.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>

#include "platform/errors/ov_error.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/render/raster_drawing.h"

TMagFrm::TMagFrm(QWidget* parent) : QWidget(parent) {
  setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::SizeAllCursor);
  resize(300, 300);
  // The sizing frame.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(new QSizeGrip(this), 0, Qt::AlignRight | Qt::AlignBottom);

  PopupMenu1 = new QMenu(this);
  auto* group = new QActionGroup(this);
  auto add = [&](const char* caption) {
    QAction* action = PopupMenu1->addAction(caption);
    action->setCheckable(true);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, action] { ChangeMag(action); });
    return action;
  };
  MagHalfmnu = add("0.5X");
  Mag2mnu = add("2X");
  Mag3mnu = add("3X");
  Mag4mnu = add("4X");
  Mag2mnu->setChecked(true);
}

TMagFrm* TMagFrm::CreateMagFrm(QObject* AOwner, QWidget* AParent, const QImage* ASource, QObject* AContainer) {
  auto* form = new TMagFrm(AParent);
  if (AOwner && AOwner != AParent) QObject::connect(AOwner, &QObject::destroyed, form, &QWidget::close);
  form->Source = ASource;
  form->Container = AContainer;
  form->Mag = 2;
  return form;
}

void TMagFrm::Magnify() { update(); }

void TMagFrm::ChangeMag(QObject* Sender) {
  const std::pair<QAction*, double> items[] = {{MagHalfmnu, 0.5}, {Mag2mnu, 2}, {Mag3mnu, 3}, {Mag4mnu, 4}};
  for (const auto& [action, magnification] : items)
    if (Sender == action) {
      action->setChecked(true);
      Mag = magnification;
    }
  Magnify();
}

QRect TMagFrm::Source_Region() const {
  QRect r = geometry();
  if (auto* scroll = qobject_cast<const QAbstractScrollArea*>(Container))
    r.translate(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
  const int w = width(), h = height();
  // Halves round to even.
  const int dx = static_cast<int>(std::nearbyint((w - w / Mag) / 2));
  const int dy = static_cast<int>(std::nearbyint((h - h / Mag) / 2));
  // Qt's rectangles include their right and bottom pixels.
  return QRect(QPoint(r.left() + dx, r.top() + dy), QPoint(r.left() + w - dx - 1, r.top() + h - dy - 1));
}

void TMagFrm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!Source || Source->isNull()) return;
  // The region as an opaque picture, scaled with the Mitchell filter.
  const QImage region = Source->copy(Source_Region()).convertToFormat(QImage::Format_RGB32);
  TOvGraphic graphic =
      TOvGraphic::From_ARGB32(region.width(), region.height(), reinterpret_cast<const std::uint32_t*>(region.constBits()));
  try {
    if (Resize_Graphic_In_Place(graphic, width(), height(), rfMitchell)) {
      painter.drawImage(rect(), To_QImage(graphic));
      return;
    }
  } catch (const EOvError&) {
    // A region the image library cannot scale is drawn scaled by Qt.
  }
  painter.drawImage(rect(), region.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TMagFrm::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  m_dragging = true;
  m_drag_offset = event->position().toPoint();
}

void TMagFrm::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
    m_dragging = false;
    return;
  }
  move(mapToParent(event->position().toPoint() - m_drag_offset));
  if (isVisible()) Magnify();
}

void TMagFrm::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }

void TMagFrm::closeEvent(QCloseEvent* event) { event->accept(); }

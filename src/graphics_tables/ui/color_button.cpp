#include "graphics_tables/ui/color_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_dialog.h"

namespace {

// The corners' ellipse is 8 x 8 pixels.
constexpr qreal Corner_Radius = 4;

// The box from (left, top) to (right, bottom), right and bottom excluded.
QRect Box(int left, int top, int right, int bottom) { return QRect(left, top, right - left - 1, bottom - top - 1); }

}  // namespace

TovColorButton::TovColorButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void TovColorButton::Set_Color(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  if (OnChange) OnChange();
  update();
}

void TovColorButton::Set_BackgroundColor(TColor Value) {
  FBackgroundColor = Value;
  update();
}

void TovColorButton::Click() {
  if (OnBeforeDisplay) OnBeforeDisplay();
  TColor chosen = FColor;
  if (Show_Color_Dialog(this, FColor, FCustomColors, chosen)) Set_Color(chosen);
  if (OnAfterDisplay) OnAfterDisplay();
}

void TovColorButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int W = width(), H = height();
  const QColor line = isEnabled() ? QColor(Qt::black) : QColor(192, 192, 192);
  const Qt::BrushStyle swatch_style = isEnabled() ? Qt::SolidPattern : Qt::BDiagPattern;
  const QRect arrow_box = Box(W - 14, 0, W - 1, H - 1);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QColor(128, 128, 128));
  painter.drawRoundedRect(arrow_box.translated(1, 1), Corner_Radius, Corner_Radius);
  painter.drawRoundedRect(Box(1, 1, W - 17, H), Corner_Radius, Corner_Radius);

  painter.setBrush(To_QColor(FBackgroundColor));
  painter.setPen(palette().color(QPalette::Window));
  painter.drawRoundedRect(arrow_box, Corner_Radius, Corner_Radius);

  const QRect swatch = Box(0, 0, W - 16, H - 1);
  painter.setPen(line);
  painter.drawRoundedRect(swatch, Corner_Radius, Corner_Radius);

  const int m = (W - 14 + W - 1) / 2, c = H / 2;
  painter.setBrush(line);
  const QPoint arrow[3] = {QPoint(m, c + 2), QPoint(m + 3, c - 2), QPoint(m - 3, c - 2)};
  painter.drawPolygon(arrow, 3);

  // The colour, hatched over the background colour when disabled.
  painter.setBrush(QBrush(To_QColor(FColor), swatch_style));
  painter.drawRoundedRect(Box(4, 4, W - 16 - 4, H - 1 - 4), Corner_Radius, Corner_Radius);
}

void TovColorButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

void TovColorButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
    Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

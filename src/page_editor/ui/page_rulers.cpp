#include "page_editor/ui/page_rulers.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace page_editor {

namespace {

int Pixel(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

TSMRuler::TSMRuler(QWidget* owner) : QWidget(owner) {
  m_margin_color = palette().color(QPalette::Dark);
  setAutoFillBackground(false);
  SetDirection(smdHorizontalUp);
}

void TSMRuler::Changed() { update(); }

void TSMRuler::SetDirection(TSMDirection value) {
  m_direction = value;
  const int thickness = fontMetrics().height() + 10;
  if (Horizontal()) {
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setFixedHeight(thickness);
  } else {
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("999")) + 12);
  }
  Changed();
}

#define OV_RULER_SETTER(Name, member, Type)    \
  void TSMRuler::Set##Name(Type value) {       \
    if (member == value) return;               \
    member = value;                            \
    Changed();                                 \
  }
OV_RULER_SETTER(Measure, m_measure, TSMMeasure)
OV_RULER_SETTER(MarginStart, m_margin_start, int)
OV_RULER_SETTER(MarginEnd, m_margin_end, int)
OV_RULER_SETTER(MarginColor, m_margin_color, const QColor&)
OV_RULER_SETTER(OffsetStart, m_offset_start, int)
OV_RULER_SETTER(OffsetEnd, m_offset_end, int)
OV_RULER_SETTER(PositionColor, m_position_color, const QColor&)
OV_RULER_SETTER(PositionStep, m_position_step, int)
#undef OV_RULER_SETTER

void TSMRuler::SetPosition(int value) {
  if (std::abs(value - m_position) < m_position_step) return;
  const auto strip = [this](int at) { return Horizontal() ? QRect(at, 0, 1, height()) : QRect(0, at, width(), 1); };
  update(strip(m_position));
  m_position = value;
  update(strip(m_position));
}

int TSMRuler::Length() const { return Horizontal() ? width() : height(); }

int TSMRuler::PixelsPerInch() const { return Horizontal() ? logicalDpiX() : logicalDpiY(); }

std::vector<TRulerTick> TSMRuler::Walk(double start, double step, double end, int group, int number_factor,
                                       int half_group_long) {
  std::vector<TRulerTick> ticks;
  if (!(step > 0)) return ticks;
  for (long i = 0;; ++i) {
    const double position = start + static_cast<double>(i) * step;
    if (!(position < end)) break;
    const long in_group = i % group;
    const long k = i / group;
    const bool long_tick = in_group == 0 || in_group == half_group_long;
    ticks.push_back({position, long_tick, in_group == 0 && k != 0 ? static_cast<int>(k) * number_factor : -1});
  }
  return ticks;
}

std::vector<TRulerTick> TSMRuler::Ticks() const {
  const double end = Length() - m_offset_end;
  switch (m_measure) {
    case smmCentimetre:
      return Walk(m_offset_start, std::trunc(PixelsPerInch() / 5.08), end, 2, 1, -1);
    case smmInch:
      return Walk(m_offset_start, std::trunc(PixelsPerInch() / 3.0), end, 3, 1, -1);
    default:
      return Walk(m_offset_start, 25, end, 2, 50, -1);
  }
}

std::vector<std::pair<double, double>> TSMRuler::MarginBands() const {
  std::vector<std::pair<double, double>> bands;
  const int length = Length();
  if (m_margin_start > 0) bands.emplace_back(m_offset_start, m_offset_start + m_margin_start);
  if (m_margin_end > 0) bands.emplace_back(length - m_margin_end - m_offset_end, length - m_offset_end);
  return bands;
}

QSize TSMRuler::sizeHint() const { return Horizontal() ? QSize(200, height()) : QSize(width(), 200); }

void TSMRuler::paintEvent(QPaintEvent*) {
  QPixmap picture(size());
  picture.fill(palette().color(QPalette::Window));
  {
    QPainter painter(&picture);
    painter.setFont(font());
    painter.setPen(QPen(Qt::black, 1));
    const int W = width();
    const int H = height();
    for (const auto& [from, to] : MarginBands()) {
      const int a = Pixel(from);
      const int b = Pixel(to);
      if (Horizontal())
        painter.fillRect(QRect(QPoint(a, 0), QPoint(b - 1, H - 1)), m_margin_color);
      else
        painter.fillRect(QRect(QPoint(0, a), QPoint(W - 1, b - 1)), m_margin_color);
    }
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int w = metrics.horizontalAdvance(QStringLiteral("999"));
    for (const TRulerTick& tick : Ticks()) {
      const int p = Pixel(tick.position);
      switch (m_direction) {
        case smdHorizontalDown:
          painter.drawLine(p, 0, p, tick.long_tick ? H - h - 2 : (H - h - 2) / 2);
          break;
        case smdHorizontalUp:
          painter.drawLine(p, tick.long_tick ? h + 2 : (h + 2 + H) / 2, p, H);
          break;
        case smdVerticalLeft:
          painter.drawLine(tick.long_tick ? w + 2 : (w + 2 + W) / 2, p, W, p);
          break;
        case smdVerticalRight:
          painter.drawLine(0, p, tick.long_tick ? W - w - 2 : (W - w - 2) / 2, p);
          break;
      }
      if (tick.number < 0) continue;
      const QString text = QString::number(tick.number);
      const int tw = metrics.horizontalAdvance(text);
      switch (m_direction) {
        case smdHorizontalDown:
          painter.drawText(p - tw / 2, H - h + metrics.ascent(), text);
          break;
        case smdHorizontalUp:
          painter.drawText(p - tw / 2, metrics.ascent(), text);
          break;
        case smdVerticalLeft:
          painter.drawText(0, p - h / 2 + metrics.ascent(), text);
          break;
        case smdVerticalRight:
          painter.drawText(W - w, p - h / 2 + metrics.ascent(), text);
          break;
      }
    }
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture);
  painter.setPen(m_position_color);
  if (Horizontal())
    painter.drawLine(m_position, 0, m_position, height());
  else
    painter.drawLine(0, m_position, width(), m_position);
}

TScaledRuler::TScaledRuler(QWidget* owner) : TSMRuler(owner) {}

void TScaledRuler::SetScaler(double value) {
  if (value <= 0 || value == m_scaler) return;
  m_scaler = value;
  Changed();
}

std::vector<TRulerTick> TScaledRuler::Ticks() const {
  const double start = OffsetStart() / m_scaler;
  const double end = Length() - OffsetEnd();
  switch (Measure()) {
    case smmCentimetre:
      return Walk(start, PixelsPerInch() / (m_scaler * 2.54 * 2), end, 2, 1, -1);
    case smmInch:
      // The half inch is long as well, without a number.
      return Walk(start, PixelsPerInch() / (m_scaler * 8), end, 8, 1, 4);
    default:
      return Walk(start, 50 / (m_scaler * 2), end, 2, 50, -1);
  }
}

std::vector<std::pair<double, double>> TScaledRuler::MarginBands() const {
  std::vector<std::pair<double, double>> bands;
  const double length = Length();
  if (Pixel(MarginStart() / m_scaler) > 0)
    bands.emplace_back(OffsetStart() / m_scaler, (OffsetStart() + MarginStart()) / m_scaler);
  if (Pixel(MarginEnd() / m_scaler) > 0)
    bands.emplace_back((length - MarginEnd() - OffsetEnd()) / m_scaler, (length - OffsetEnd()) / m_scaler);
  return bands;
}

TScrollTrack::TScrollTrack(QWidget* owner) : QScrollArea(owner) {
  setFocusPolicy(Qt::StrongFocus);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { horizontal_changed(value); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { vertical_changed(value); });
}

void TScrollTrack::horizontal_changed(int value) {
  m_horiz_pos = value;
  if (OnHorizMove) OnHorizMove(this);
}

void TScrollTrack::vertical_changed(int value) {
  m_vert_pos = value;
  if (OnVertMove) OnVertMove(this);
}

void TScrollTrack::SetHorizPos(int value) {
  horizontalScrollBar()->setValue(value);
  // The bar keeps its own limits; what it took is what is reported.
  horizontal_changed(horizontalScrollBar()->value());
}

void TScrollTrack::SetVertPos(int value) {
  verticalScrollBar()->setValue(value);
  vertical_changed(verticalScrollBar()->value());
}

bool TScrollTrack::HorzEnabled() const { return horizontalScrollBar()->maximum() > 0; }
bool TScrollTrack::VertEnabled() const { return verticalScrollBar()->maximum() > 0; }

void TScrollTrack::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const int client_width = viewport()->width();
  const int client_height = viewport()->height();
  switch (event->key()) {
    case Qt::Key_PageUp:
      SetVertPos(v->value() < client_height ? 0 : v->value() - client_height);
      break;
    case Qt::Key_PageDown:
      SetVertPos(v->value() >= v->maximum() ? v->maximum() : v->value() + client_height);
      break;
    case Qt::Key_End:
      if (h->value() < h->maximum())
        SetHorizPos(h->maximum());
      else if (v->value() < v->maximum())
        SetVertPos(v->maximum());
      break;
    case Qt::Key_Home:
      if (h->value() > 0)
        SetHorizPos(0);
      else if (v->value() > 0)
        SetVertPos(0);
      break;
    case Qt::Key_Left:
      SetHorizPos(std::max(h->value() - h->singleStep(), 0));
      break;
    case Qt::Key_Right:
      SetHorizPos(std::min(h->value() + h->singleStep(), h->maximum()));
      break;
    case Qt::Key_Up:
      SetVertPos(std::max(v->value() - v->singleStep(), 0));
      break;
    case Qt::Key_Down:
      SetVertPos(std::min(v->value() + v->singleStep(), v->maximum()));
      break;
    default:
      QScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

}  // namespace page_editor

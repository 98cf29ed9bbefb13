#include "graphics_tables/ui/draw_grid.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  QPalette colours = viewport()->palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(colours);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
}

void TDrawGrid::SetColCount(int count) {
  m_cols = std::max(1, count);
  update_scroll_range();
  viewport()->update();
}

void TDrawGrid::SetRowCount(int count) {
  m_rows = std::max(0, count);
  update_scroll_range();
  viewport()->update();
}

void TDrawGrid::SetCellSize(int width, int height) {
  m_cell_width = std::max(1, width);
  m_cell_height = std::max(1, height);
  update_scroll_range();
  viewport()->update();
}

void TDrawGrid::SetGridLineWidth(int width) {
  m_line = std::max(0, width);
  update_scroll_range();
  viewport()->update();
}

int TDrawGrid::TopRow() const { return verticalScrollBar()->value(); }

void TDrawGrid::SetTopRow(int row) { verticalScrollBar()->setValue(row); }

int TDrawGrid::VisibleRowCount() const { return std::max(0, viewport()->height() / (m_cell_height + m_line)); }

void TDrawGrid::update_scroll_range() {
  verticalScrollBar()->setRange(0, std::max(0, m_rows - std::max(1, VisibleRowCount())));
  verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
}

QRect TDrawGrid::CellRect(int col, int row) const {
  return QRect(col * (m_cell_width + m_line), (row - TopRow()) * (m_cell_height + m_line), m_cell_width,
               m_cell_height);
}

bool TDrawGrid::MouseToCell(const QPoint& point, int& col, int& row) const {
  if (point.x() < 0 || point.y() < 0) return false;
  col = point.x() / (m_cell_width + m_line);
  row = point.y() / (m_cell_height + m_line) + TopRow();
  return col < m_cols && row < m_rows;
}

void TDrawGrid::SetCell(int col, int row) {
  m_col = col;
  m_row = row;
  if (row >= 0 && m_rows > 0) {
    if (row < TopRow())
      SetTopRow(row);
    else if (VisibleRowCount() > 0 && row >= TopRow() + VisibleRowCount())
      SetTopRow(row - VisibleRowCount() + 1);
  }
  viewport()->update();
}

bool TDrawGrid::Click_Cell(int col, int row) {
  if (col < 0 || row < 0 || col >= m_cols || row >= m_rows) return false;
  if (OnSelectCell && !OnSelectCell(col, row)) return false;
  SetCell(col, row);
  if (OnCellSelected) OnCellSelected(col, row);
  return true;
}

void TDrawGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  const int first = TopRow();
  const int last = std::min(m_rows - 1, first + viewport()->height() / (m_cell_height + m_line) + 1);
  for (int row = first; row <= last; ++row) {
    for (int col = 0; col < m_cols; ++col) {
      const QRect rect = CellRect(col, row);
      if (rect.left() > viewport()->width()) break;
      if (m_line > 0) {
        painter.fillRect(QRect(rect.right() + 1, rect.top(), m_line, rect.height() + m_line), Qt::lightGray);
        painter.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width() + m_line, m_line), Qt::lightGray);
      }
      if (!OnDrawCell) continue;
      painter.save();
      painter.setClipRect(rect);
      OnDrawCell(painter, col, row, rect, col == m_col && row == m_row);
      painter.restore();
    }
  }
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
  setFocus();
  int col = 0, row = 0;
  if (event->button() == Qt::LeftButton && MouseToCell(event->position().toPoint(), col, row)) Click_Cell(col, row);
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event) {
  int col = -1, row = -1;
  if (!MouseToCell(event->position().toPoint(), col, row)) col = row = -1;
  if (OnMouseOverCell) OnMouseOverCell(col, row);
}

void TDrawGrid::keyPressEvent(QKeyEvent* event) {
  int col = std::max(0, m_col), row = std::max(0, m_row);
  switch (event->key()) {
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp: row -= std::max(1, VisibleRowCount()); break;
    case Qt::Key_PageDown: row += std::max(1, VisibleRowCount()); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  Click_Cell(std::clamp(col, 0, m_cols - 1), std::clamp(row, 0, std::max(0, m_rows - 1)));
}

void TDrawGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  update_scroll_range();
}

bool TDrawGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    int col = 0, row = 0;
    QString hint;
    if (OnCellHint && MouseToCell(help->pos(), col, row)) hint = OnCellHint(col, row);
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, viewport());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

#pragma once

#include <QAbstractScrollArea>

#include <functional>

class QPainter;

// A grid of owner-drawn cells of one size without fixed rows or columns, as
// the pattern, symbol and interval-symbol pickers show them. It scrolls by
// whole rows; a click or an arrow key selects a cell unless OnSelectCell
// refuses it.
class TDrawGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TDrawGrid(QWidget* parent = nullptr);

  int ColCount() const { return m_cols; }
  int RowCount() const { return m_rows; }
  void SetColCount(int count);
  void SetRowCount(int count);
  int DefaultColWidth() const { return m_cell_width; }
  int DefaultRowHeight() const { return m_cell_height; }
  void SetCellSize(int width, int height);
  // 0 draws no lines between the cells.
  int GridLineWidth() const { return m_line; }
  void SetGridLineWidth(int width);

  // The selected cell; -1 before any.
  int Col() const { return m_col; }
  int Row() const { return m_row; }
  // Selects a cell without asking OnSelectCell and brings it into view.
  void SetCell(int col, int row);
  // Selects a cell as a click on it does: asks OnSelectCell, then tells
  // OnCellSelected. False when refused or outside the grid.
  bool Click_Cell(int col, int row);

  int TopRow() const;
  void SetTopRow(int row);
  // Rows fully visible in the viewport.
  int VisibleRowCount() const;
  // The cell at a viewport point; false outside every cell.
  bool MouseToCell(const QPoint& point, int& col, int& row) const;
  QRect CellRect(int col, int row) const;

  std::function<void(QPainter& painter, int col, int row, const QRect& rect, bool selected)> OnDrawCell;
  std::function<bool(int col, int row)> OnSelectCell;
  std::function<void(int col, int row)> OnCellSelected;
  // The cell under the mouse; (-1, -1) outside the cells.
  std::function<void(int col, int row)> OnMouseOverCell;
  // The hint of a cell; empty for none.
  std::function<QString(int col, int row)> OnCellHint;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void update_scroll_range();

  int m_cols = 5;
  int m_rows = 5;
  int m_cell_width = 64;
  int m_cell_height = 24;
  int m_line = 1;
  int m_col = -1;
  int m_row = -1;
};

#pragma once

#include <QColor>
#include <QRect>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Where the check box of a Boolean cell goes: from the left edge the
// column's alignment chooses (left: the cell's left, right: 16 pixels left
// of its right, centred: half of what is left of 16 pixels) to the cell's
// right edge, inset by 2 pixels on every side, and at most 16 wide.
QRect Check_Box_Rect(const QRect& cell, Qt::Alignment alignment);

// The colour lightened (or darkened, for negative steps) by steps of a
// thousandth of the full lightness range.
QColor Shade_Color(const QColor& colour, int steps);

// Draws one cell of a database grid: a Boolean cell as a check box over its
// background, any other cell as usual, with a gradient behind the focused
// selected cell and a focus rectangle around the selected one. A cell with
// a pick list (TDbGridModel's pick-list roles) is edited in a drop-down
// list: one that takes only its entries for a type name, one that also
// takes new text for a list field.
class TGridCheckBoxDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TGridCheckBoxDelegate(QAbstractItemView& grid);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // The grid's ordinary drawing of the cell.
  void Default_Paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
  }

 private:
  QAbstractItemView& m_grid;
};

// A Boolean cell is one whose model gives a check state.
void Draw_Grid_Check_Box_Cell(const TGridCheckBoxDelegate& grid_drawing, QAbstractItemView& Grid, QPainter& painter,
                              const QStyleOptionViewItem& option, const QModelIndex& Column);

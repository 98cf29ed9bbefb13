/*
 * Draws and edits the cells of a database grid, guided by what the model returns for its data
 * roles. Painting goes through Draw_Grid_Check_Box_Cell, which tries a check box first, then a
 * symbol or pattern, and last plain text, with a gradient under the text of the selected cell that
 * has the focus. Editing uses a combo box where the model supplies a pick list and the standard Qt
 * editor elsewhere. The three editor methods must agree on this: createEditor makes the combo box,
 * and the other two recognise it by its class.
 */
#include "database_tools/ui/grid_check_box_cell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <string>

#include "database_tools/ui/db_grid_model.h"
#include "datasheet_tools/ui/typed_cells.h"

namespace {

// Side of the square reserved for a check box, in pixels. The margin of 2 on each side leaves a
// box of 12.
constexpr int Box_Size = 16;

}  // namespace

// Places the box by the column's alignment, at most 12 by 12. A centred box in a cell at 0,0 of
// 100 by 20 starts from left = (100 - 16) / 2 = 42; after the margins it is 12 wide and 16 high
// from 44,2, and the last step makes it 12 by 12 at 44,4. A cell narrower than the reserved square
// gives a smaller box.
QRect Check_Box_Rect(const QRect& cell, Qt::Alignment alignment) {
  int left = cell.left();
  if (alignment & Qt::AlignRight)
    left = cell.left() + cell.width() - Box_Size;
  else if (alignment & Qt::AlignHCenter)
    left = cell.left() + (cell.width() - Box_Size) / 2;
  QRect box(QPoint(left, cell.top()), QPoint(cell.right(), cell.bottom()));
  box.adjust(2, 2, -2, -2);
  box.setWidth(std::min(box.width(), Box_Size - 4));
  // A tall row keeps a square box in its middle.
  if (box.height() > box.width()) {
    // Moved before the height is cut, because the shift is computed from the old height.
    box.translate(0, (box.height() - box.width()) / 2);
    box.setHeight(box.width());
  }
  return box;
}

// Steps are thousandths of the lightness range, cut to whole numbers: 45 adds 11 and 10 adds 2,
// while 1 to 3 change nothing. Negative steps darken. Hue, saturation and alpha are kept, and the
// clamp stops at black or white.
QColor Shade_Color(const QColor& colour, int steps) {
  const QColor hsl = colour.toHsl();
  const int lightness = std::clamp(hsl.lightness() + steps * 255 / 1000, 0, 255);
  return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness, hsl.alpha()).toRgb();
}

// The grid is also the Qt parent, so the delegate is deleted with it and m_grid needs no separate
// ownership.
TGridCheckBoxDelegate::TGridCheckBoxDelegate(QAbstractItemView& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

namespace {

// A pick-only column counts even when its list is empty, so it never falls back to an editor with
// free text.
bool Has_Pick_List(const QModelIndex& index) {
  return index.data(TDbGridModel::Pick_Only_Role).toBool() ||
         !index.data(TDbGridModel::Pick_List_Role).toStringList().isEmpty();
}

}  // namespace

QWidget* TGridCheckBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
  if (!Has_Pick_List(index)) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("PickList"));
  // Pick-only columns accept listed values alone; in other columns the list is a help and any text
  // may be typed.
  combo->setEditable(!index.data(TDbGridModel::Pick_Only_Role).toBool());
  // A type's key may also be cleared.
  if (!combo->isEditable()) combo->addItem(QString());
  combo->addItems(index.data(TDbGridModel::Pick_List_Role).toStringList());
  combo->setMaxVisibleItems(20);
  return combo;
}

void TGridCheckBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  const QString text = index.data(Qt::EditRole).toString();
  // MatchFixedString ignores case, so a stored "sand" selects the entry "Sand". The test in
  // setModelData does respect case, so committing then writes the spelling of the list.
  const int found = combo->findText(text, Qt::MatchFixedString);
  if (found >= 0)
    combo->setCurrentIndex(found);
  else if (combo->isEditable())
    combo->setEditText(text);
}

void TGridCheckBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  // Unchanged text is not written again: the row would be posted for nothing.
  if (combo->currentText() == index.data(Qt::EditRole).toString()) return;
  model->setData(index, combo->currentText(), Qt::EditRole);
}

// The drawing is a free function that gets the delegate passed in, so that it can call
// Default_Paint for ordinary text.
void TGridCheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  Draw_Grid_Check_Box_Cell(*this, m_grid, *painter, option, index);
}

namespace {

// These grids always show their selection.
void Draw_Selection_Frame(QAbstractItemView& Grid, QStyle& style, QPainter& painter,
                          const QStyleOptionViewItem& option) {
  // Where whole rows are selected, single cells get no frame.
  if (!(option.state & QStyle::State_Selected) || Grid.selectionBehavior() == QAbstractItemView::SelectRows) return;
  QStyleOptionFocusRect frame;
  frame.rect = option.rect;
  // The focus state is set by hand, so what is asked of the style does not depend on the grid
  // having the keyboard focus.
  frame.state = QStyle::State_Enabled | QStyle::State_HasFocus;
  frame.palette = option.palette;
  style.drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, &Grid);
}

// A symbol over the row shading (the focused cell keeps its own look), or
// a pattern inside a frame in the grid's colour, reaching as far across the
// cell as the row's fill percentage. False for any other cell.
bool Draw_Picture_Cell(QAbstractItemView& Grid, QPainter& painter, const QStyleOptionViewItem& option,
                       const QModelIndex& Column) {
  // No picture text means an ordinary cell; the caller goes on to draw its text.
  const QVariant picture = Column.data(TDbGridModel::Picture_Text_Role);
  if (!picture.isValid()) return false;
  const QRect& cell = option.rect;
  const QVariant background = Column.data(Qt::BackgroundRole);
  const QColor shading = background.isValid() ? background.value<QColor>() : option.palette.base().color();
  const std::string text = picture.toString().toStdString();
  // Kind 1 is a symbol; any other value is drawn as a pattern.
  if (Column.data(TDbGridModel::Picture_Kind_Role).toInt() == 1) {
    painter.fillRect(cell, (option.state & QStyle::State_HasFocus) ? option.palette.highlight().color() : shading);
    Draw_Symbol_Cell(painter, cell.adjusted(1, 1, -1, -1), text);
    return true;
  }
  int right = cell.left() + cell.width();
  const QVariant fill = Column.data(TDbGridModel::Fill_Percent_Role);
  // The fill is a percentage of the cell width. A cell at left 10, 200 wide and filled to 25 gives
  // right = 60, so the pattern covers 11 to 58 inside the frame. Without a value the pattern spans
  // the whole cell.
  if (fill.isValid()) right = cell.left() + cell.width() * fill.toInt() / 100;
  const auto* model = qobject_cast<const TDbGridModel*>(Grid.model());
  painter.save();
  painter.setPen(model ? model->GridColor() : option.palette.mid().color());
  painter.setBrush(shading);
  // A one-pixel pen draws its right and bottom lines just outside the given rectangle, so it is
  // made one smaller to stay within the cell.
  painter.drawRect(cell.adjusted(0, 0, -1, -1));
  painter.restore();
  const QRect covered(QPoint(cell.left() + 1, cell.top() + 1), QPoint(right - 2, cell.bottom() - 1));
  // A fill of 0 gives a negative width; then only the frame and its shading appear.
  if (covered.width() > 0) Draw_Pattern_Cell(painter, covered, text);
  return true;
}

}  // namespace

// The order of the tests decides what a cell shows: a valid check state wins over a picture, and a
// picture over text.
void Draw_Grid_Check_Box_Cell(const TGridCheckBoxDelegate& grid_drawing, QAbstractItemView& Grid, QPainter& painter,
                              const QStyleOptionViewItem& option, const QModelIndex& Column) {
  const QRect& cell = option.rect;
  const QVariant state = Column.data(Qt::CheckStateRole);
  QStyle* style = Grid.style() ? Grid.style() : QApplication::style();
  if (state.isValid()) {
    const QVariant background = Column.data(Qt::BackgroundRole);
    // The style draws just the indicator, so the row shading has to be laid down first.
    painter.fillRect(cell, background.isValid() ? background.value<QColor>() : option.palette.base().color());
    const QVariant alignment = Column.data(Qt::TextAlignmentRole);
    QStyleOptionButton box;
    box.rect = Check_Box_Rect(cell, alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft);
    // Only Checked is drawn as on; a partially checked state looks the same as an unchecked one.
    box.state =
        QStyle::State_Enabled | (state.toInt() == static_cast<int>(Qt::Checked) ? QStyle::State_On : QStyle::State_Off);
    box.palette = option.palette;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, &Grid);
    return;
  }
  const bool selected = option.state & QStyle::State_Selected;
  const bool focused = option.state & QStyle::State_HasFocus;
  if (Draw_Picture_Cell(Grid, painter, option, Column)) {
    Draw_Selection_Frame(Grid, *style, painter, option);
    return;
  }
  // A copy, because option is const and the default drawing below needs changed state flags.
  QStyleOptionViewItem text = option;
  // The grid's own selection colour would cover the gradient.
  text.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  if (selected && focused) {
    const QColor highlight = option.palette.highlight().color();
    painter.fillRect(cell, highlight);
    // Leaving out one pixel on each side keeps the plain highlight colour as a border round the
    // gradient.
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    QLinearGradient gradient(inner.topLeft(), inner.bottomLeft());
    // Lighter at the top than at the bottom: lightness goes up by 11 and by 2, on a scale to 255.
    gradient.setColorAt(0, Shade_Color(highlight, 45));
    gradient.setColorAt(1, Shade_Color(highlight, 10));
    painter.fillRect(inner, gradient);
    // The text in the highlight-text colour straight over the gradient: the
    // ordinary drawing would lay the row shading over it.
    painter.save();
    painter.setPen(option.palette.highlightedText().color());
    painter.setFont(option.font);
    const QString shown = Column.data(Qt::DisplayRole).toString();
    const QVariant alignment = Column.data(Qt::TextAlignmentRole);
    painter.drawText(cell.adjusted(3, 0, -3, 0),
                     (alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft) | Qt::AlignVCenter,
                     shown);
    painter.restore();
  } else {
    // Also used for a selected cell without the focus, which keeps its row shading and is marked
    // by the frame alone.
    grid_drawing.Default_Paint(&painter, text, Column);
  }
  // Drawn last, since the text and its background would otherwise cover the frame.
  Draw_Selection_Frame(Grid, *style, painter, option);
}

/*
 * Shows a sheet as a Qt table and turns keyboard, mouse and clipboard actions into changes of that
 * sheet. The sheet holds the cursor, the selection and the grid mode: currentChanged and
 * selectionChanged carry the user's moves into it, and Sync_From_Sheet carries the sheet's state
 * back to Qt. While m_syncing is set those handlers write nothing back, which keeps the two
 * directions from feeding each other. Refresh brings shape, widths, header and selection in line
 * after a change, and Begin_Update and End_Update put it off until a batch is done.
 */
#include "datasheet_tools/ui/super_grid_view.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <exception>

#include "core/file_utilities.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/datasheet_dialogs.h"
#include "datasheet/sheet_clipboard.h"
#include "datasheet/typed_cell_text.h"
#include "datasheet_tools/ui/super_grid_model.h"
#include "datasheet_tools/ui/typed_cells.h"

namespace {

// The lowest byte is red and the third is blue, so 0xFF8040 gives red 0x40, green 0x80 and blue
// 0xFF.
QColor colour_of_super_grid_view(TColor colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// The busy cursor for the length of an operation.
class TBusyCursor {
 public:
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  // A copy would restore a cursor it never set, and Qt keeps override cursors on a stack, so the
  // calls must stay paired.
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Orders the corners so that loops and comparisons can rely on Left <= Right and Top <= Bottom:
// columns 5 to 2 become 2 to 5.
TGridRect ordered(const TGridRect& block) {
  return {std::min(block.Left, block.Right), std::min(block.Top, block.Bottom), std::max(block.Left, block.Right),
          std::max(block.Top, block.Bottom)};
}

}  // namespace

// --- Cells ------------------------------------------------------------------------------------

class TSuperGridDelegate : public QStyledItemDelegate {
 public:
  // The view is also the Qt parent, so it deletes the delegate and m_view stays valid for the
  // delegate's life.
  explicit TSuperGridDelegate(TSuperGridView* view) : QStyledItemDelegate(view), m_view(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TSuperGrid& sheet = m_view->Sheet();
    const TSuperGridModel& model = *m_view->Grid_Model();
    const std::int32_t col = model.Grid_Col(index.column());
    const std::int32_t row = model.Grid_Row(index.row());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    // Bands count from one: model row 0 counts as 1 and takes Odd_Color, whatever the number of
    // fixed rows.
    const QColor background = selected ? palette.color(QPalette::Highlight)
                                       : colour_of_super_grid_view((index.row() + 1) % 2 == 1 ? sheet.Odd_Color : sheet.Even_Color);
    painter->save();
    painter->fillRect(rect, background);
    const std::string_view cell = sheet.Cell(col, row);
    QColor text_colour = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    // Just the exact text "0" marks a row as switched off and greys it; an empty Use cell counts
    // as on, as it does for the switch drawn below. A selected row keeps the highlight colour so
    // that it stays readable.
    if (!selected && sheet.Cell(TSuperGrid::Use_Column, row) == "0") text_colour = QColor(0xC0, 0xC0, 0xC0);
    painter->setPen(text_colour);
    // The inset leaves a rim of the highlight visible around a colour, line or pattern that would
    // otherwise cover the whole selected cell.
    const int inset = selected ? 1 : 0;
    switch (sheet.ColType(col)) {
      case ctStatus:
        Draw_Switch_Cell(*painter, rect, cell != "0", selected, m_view);
        break;
      case ctColor:
        if (!cell.empty()) Draw_Color_Cell(*painter, rect.adjusted(1 + inset, 1 + inset, -1 - inset, -1 - inset), cell);
        break;
      case ctLine:
        if (!cell.empty()) Draw_Line_Cell(*painter, rect.adjusted(inset, inset, -inset, -inset), cell);
        break;
      case ctPattern:
        if (!cell.empty()) Draw_Pattern_Cell(*painter, rect.adjusted(inset, inset, -inset, -inset), cell);
        break;
      case ctRasterSym:
        if (!cell.empty()) Draw_Raster_Symbol_Cell(*painter, rect, cell);
        break;
      case ctSymbol:
        if (!cell.empty()) Draw_Symbol_Cell(*painter, rect, cell);
        break;
      default:
        Draw_Text_Cell(*painter, rect, cell, false);
        break;
    }
    // The view's own grid is turned off, so each cell draws its right and bottom edge here.
    painter->setPen(QColor(0xD0, 0xD0, 0xD0));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (option.state & QStyle::State_HasFocus) {
      painter->setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::DotLine));
      // With a one-pixel pen drawRect reaches one pixel past the given width and height, hence the
      // smaller rectangle.
      painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setObjectName("InplaceEditor");
    editor->setFrame(false);
    // Tells the view which editor is open, so that its clipboard and delete commands act on the
    // text being typed instead of on the block.
    m_view->Editor_Created(editor);
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* edit = static_cast<QLineEdit*>(editor);
    // The view reports every cell changed after sheet operations; text the
    // user is typing stays.
    if (edit->isModified()) return;
    // setText clears the editor's modified flag, so later refreshes can go on updating the text
    // until the user types.
    edit->setText(index.data(Qt::EditRole).toString());
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString text = static_cast<QLineEdit*>(editor)->text();
    // Unchanged text is not written back, so closing an untouched editor stores nothing and sends
    // no change signal.
    if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
    TSuperGrid& sheet = m_view->Sheet();
    // Compares with the value Edit_Cell stored when the cell was opened, since the model's setData
    // does not mark the sheet modified itself.
    if (text.toStdString() != sheet.Original_Value) sheet.Set_Modified(true);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }

 private:
  TSuperGridView* m_view;
};

// --- Header --------------------------------------------------------------------------------

TSuperGridHeader::TSuperGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setObjectName("TitleHeader");
  setSectionsClickable(true);
  setHighlightSections(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

// Fits the header to its tallest wrapped title, from one to four lines, plus a line for units if
// there is one. With a line height of 16, a title of three lines and units need 48 + 18 + 6 = 72
// pixels; a title of five lines would be cut to 64. Column widths must be set first, because they
// decide where the titles wrap.
void TSuperGridHeader::Update_Height() {
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  int title_height = line;
  if (QAbstractItemModel* source = model())
    for (int section = 0; section < count(); ++section) {
      const QString title = source->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
      const QRect needed =
          metrics.boundingRect(QRect(0, 0, std::max(sectionSize(section) - 4, 8), 10 * line), Qt::TextWordWrap, title);
      title_height = std::max(title_height, std::min(needed.height(), 4 * line));
    }
  // Asking one section is enough, because whether the units value is valid depends on the sheet
  // and not on the column.
  const bool units = model() && model()->headerData(0, Qt::Horizontal, TSuperGridModel::Units_Role).isValid();
  const int height = title_height + (units ? line + 2 : 0) + 6;
  // Qt is asked for a new layout only if the height really changed.
  if (height != m_height) {
    m_height = height;
    updateGeometry();
  }
}

QSize TSuperGridHeader::sizeHint() const {
  QSize hint = QHeaderView::sizeHint();
  if (m_height > 0) hint.setHeight(m_height);
  return hint;
}

void TSuperGridHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
  // The cast is unchecked, so this header can only be used as a direct child of a TSuperGridView.
  auto* view = static_cast<TSuperGridView*>(parentWidget());
  const TSuperGrid& sheet = view->Sheet();
  const std::int32_t col = logical_index + 1;
  const TGridRect selection = ordered(sheet.Selection);
  // A title is highlighted only when the block covers its column from the first data row to the
  // last; a partial block leaves it plain. The Use column is never highlighted.
  const bool selected = col >= selection.Left && col <= selection.Right && selection.Top <= sheet.First_Data_Row() &&
                        selection.Bottom >= sheet.RowCount() - 1 && col != TSuperGrid::Use_Column;
  painter->save();
  painter->fillRect(rect, selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
  painter->setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::ButtonText));
  const QString title = model()->headerData(logical_index, Qt::Horizontal, Qt::DisplayRole).toString();
  const QVariant units = model()->headerData(logical_index, Qt::Horizontal, TSuperGridModel::Units_Role);
  const int units_height = units.isValid() ? fontMetrics().height() + 2 : 0;
  const QRect title_rect(rect.left() + 2, rect.top() + 2, rect.width() - 4, rect.height() - units_height - 4);
  // A word wider than its column (the row switch's "Use" in a 24-pixel
  // column) is drawn smaller rather than cut at both edges.
  const QRect needed = painter->fontMetrics().boundingRect(title_rect, Qt::AlignCenter | Qt::TextWordWrap, title);
  const QFont plain = painter->font();
  // A font sized in pixels reports a point size of -1 and cannot be scaled this way, so it is left
  // alone.
  if (needed.width() > title_rect.width() && plain.pointSizeF() > 0) {
    QFont smaller = plain;
    // Shrinks in proportion to the space: a 12-point word that needs 30 pixels in a 20-pixel
    // column is drawn at 8 points. Below 6 points it is no longer reduced.
    smaller.setPointSizeF(std::max(6.0, smaller.pointSizeF() * title_rect.width() / needed.width()));
    painter->setFont(smaller);
  }
  painter->drawText(title_rect, Qt::AlignCenter | Qt::TextWordWrap, title);
  // The units line is drawn at the normal size even when the title had to shrink.
  painter->setFont(plain);
  if (units.isValid()) {
    const QRect units_rect(rect.left() + 2, rect.bottom() - units_height, rect.width() - 4, units_height);
    painter->drawText(units_rect, Qt::AlignCenter | Qt::TextWordWrap, units.toString());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.left(), units_rect.top() - 1, rect.right(), units_rect.top() - 1);
  }
  painter->setPen(palette().color(QPalette::Mid));
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->restore();
}

// --- View --------------------------------------------------------------------------------------

TSuperGridView::TSuperGridView(TSuperGrid& sheet, QWidget* parent) : QTableView(parent), m_sheet(sheet) {
  setObjectName("SuperGrid");
  m_model = new TSuperGridModel(m_sheet, this);
  m_header = new TSuperGridHeader(this);
  setHorizontalHeader(m_header);
  setModel(m_model);
  setItemDelegate(new TSuperGridDelegate(this));
  // Qt never opens an editor by itself; Edit_Cell does so, after recording the original value and
  // checking the column's type.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setWordWrap(false);
  setShowGrid(false);
  setTabKeyNavigation(true);
  // A million rows stay cheap only with rows of one fixed height.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionsClickable(true);
  // Must not exceed the floor of 5 in Apply_Column_Widths, or Qt would widen narrow columns again
  // and the two widths would never agree.
  horizontalHeader()->setMinimumSectionSize(5);

  // The headers select as the sheet's rules say, on release, instead of the
  // table's own column and row selection on press.
  for (QHeaderView* header : {static_cast<QHeaderView*>(m_header), verticalHeader()}) {
    // A null slot drops all connections of that signal to this view. It has to run after
    // setHorizontalHeader, which makes them.
    disconnect(header, SIGNAL(sectionPressed(int)), this, nullptr);
    disconnect(header, SIGNAL(sectionEntered(int)), this, nullptr);
  }
  connect(m_header, &QHeaderView::sectionClicked, this, &TSuperGridView::Column_Clicked);
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TSuperGridView::Row_Clicked);
  connect(m_header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // Widths set by Apply_Column_Widths are not stored back; otherwise a sheet width of 3, shown
    // as 5, would be overwritten with 5.
    if (!m_syncing) m_sheet.Set_ColWidths(m_model->Grid_Col(section), size);
  });
  connect(m_header, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const int section = m_header->logicalIndexAt(at);
    // The section is -1 to the right of the last column, where there is no column to offer a menu
    // for.
    if (section >= 0) emit Header_Context_Requested(m_model->Grid_Col(section), m_header->mapToGlobal(at));
  });
  m_sheet.Set_View(this);
  Refresh();
}

TSuperGridView::~TSuperGridView() {
  // Another view may have been set on the sheet since, and its registration must survive this
  // one's end.
  if (m_sheet.View() == this) m_sheet.Set_View(nullptr);
}

void TSuperGridView::Begin_Update() {
  // Calls nest, and only the outermost one stops painting.
  if (m_update_depth++ == 0) setUpdatesEnabled(false);
}

void TSuperGridView::End_Update() {
  // An unmatched call is ignored. From depth 2 the first call only counts down; the second reaches
  // 0 and refreshes, which works because Refresh then sees a depth of zero.
  if (m_update_depth == 0 || --m_update_depth > 0) return;
  setUpdatesEnabled(true);
  Refresh();
}

int TSuperGridView::Text_Width(std::string_view text) {
  return fontMetrics().horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void TSuperGridView::Apply_Column_Widths() {
  for (int section = 0; section < m_model->columnCount(); ++section) {
    const int width = std::max(m_sheet.ColWidths(m_model->Grid_Col(section)), 5);
    // Skipping widths that already match spares a resize signal and a new layout per column.
    if (columnWidth(section) != width) setColumnWidth(section, width);
  }
}

void TSuperGridView::Refresh() {
  if (m_update_depth > 0) return;
  // The model's signals and the new widths would otherwise reach the handlers as if the user had
  // moved or resized something, and overwrite the sheet's state.
  m_syncing = true;
  m_model->Refresh();
  Apply_Column_Widths();
  m_syncing = false;
  // Comes after the widths, since narrower columns wrap their titles over more lines.
  m_header->Update_Height();
  setSelectionMode(m_sheet.Grid_Mode == rgmSingle ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ContiguousSelection);
  // Comes after the model refresh, so that cells in newly added rows and columns already have
  // valid indices.
  Sync_From_Sheet();
  viewport()->update();
  m_header->viewport()->update();
  emit Sheet_Changed();
}

void TSuperGridView::Sync_From_Sheet() {
  // Without data there is no cell to make current, and with no columns the clamp's upper bound of
  // 0 would fall below its lower bound of 1, which std::clamp does not allow.
  if (m_model->rowCount() == 0 || m_model->columnCount() == 0) return;
  m_syncing = true;
  // Keeps the cursor on a column the model has: in a sheet of 6 columns, 0 becomes 1 and 9 becomes
  // 5.
  const auto clamp_col = [this](std::int32_t col) { return std::clamp(col, 1, m_sheet.ColCount() - 1); };
  const auto clamp_row = [this](std::int32_t row) {
    return std::clamp(row, m_sheet.First_Data_Row(), m_sheet.RowCount() - 1);
  };
  const QModelIndex current = m_model->Index_Of(clamp_col(m_sheet.Col), clamp_row(m_sheet.Row));
  // NoUpdate moves the cursor without touching the selection, which is then replaced in one step
  // below.
  selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  const TGridRect block = ordered(m_sheet.Selection);
  QItemSelection selection;
  if (m_sheet.Grid_Mode == rgmSingle)
    selection.select(current, current);
  else
    selection.select(m_model->Index_Of(clamp_col(block.Left), clamp_row(block.Top)),
                     m_model->Index_Of(clamp_col(block.Right), clamp_row(block.Bottom)));
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  scrollTo(current);
  // The flag is cleared, not put back to its former value, so a caller cannot count on it still
  // being set after this call.
  m_syncing = false;
}

void TSuperGridView::Set_Grid_Mode(TGridMode mode) {
  if (mode == m_sheet.Grid_Mode) return;
  // The Use column is toggled and not typed into, so a request for single mode there ends in
  // selection mode. Callers that need single mode must check Grid_Mode afterwards.
  if (mode == rgmSelection || m_sheet.Col == TSuperGrid::Use_Column) {
    if (m_editor) {
      // Committing comes first, because closing the editor alone would drop the typed text.
      commitData(m_editor);
      QTableView::closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    }
    m_sheet.Grid_Mode = rgmSelection;
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    return;
  }
  m_sheet.Grid_Mode = rgmSingle;
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Single mode holds one cell, so a block selected before shrinks to the cursor cell.
  m_sheet.Selection = {m_sheet.Col, m_sheet.Row, m_sheet.Col, m_sheet.Row};
  Sync_From_Sheet();
}

QRect TSuperGridView::Cell_Screen_Rect(std::int32_t grid_col, std::int32_t grid_row) const {
  // visualRect answers in viewport coordinates, so the corner is mapped to the screen while the
  // size stays.
  const QRect rect = visualRect(m_model->Index_Of(grid_col, grid_row));
  return QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

void TSuperGridView::Editor_Created(QLineEdit* editor) {
  m_editor = editor;
  // textEdited reports the user's edits but not setText, so filling the editor with the cell's
  // value does not mark the sheet modified.
  connect(editor, &QLineEdit::textEdited, this, [this] {
    m_sheet.Set_Modified(true);
    emit Sheet_Changed();
  });
}

void TSuperGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Tab commits and moves on, but the next cell is not opened for editing.
  const bool next = hint == QAbstractItemDelegate::EditNextItem;
  const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
  // Cleared before the base class releases the editor, so that nothing called from there uses it
  // as the open one.
  if (editor == m_editor) m_editor = nullptr;
  // Passing the next or previous hint on would make Qt open that cell's editor; the replacement
  // hint only closes this one, and the move is made below.
  QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::SubmitModelCache : hint);
  if (next || previous) {
    const QModelIndex moved = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    // This runs currentChanged, so tabbing also updates the sheet's cursor and can make the sheet
    // grow.
    if (moved.isValid()) selectionModel()->setCurrentIndex(moved, QItemSelectionModel::ClearAndSelect);
  }
  viewport()->update();
  emit Sheet_Changed();
}

void TSuperGridView::Edit_Cell() {
  const std::int32_t col = m_sheet.Col, row = m_sheet.Row;
  // Fixed rows and columns left of the Use column hold no editable data, and the cursor may lie
  // outside the sheet.
  if (row < m_sheet.First_Data_Row() || col < TSuperGrid::Use_Column || col >= m_sheet.ColCount()) return;
  // Must be taken before any branch changes the cell: the check at the end and the delegate's
  // setModelData both compare with it.
  m_sheet.Original_Value = m_sheet.Cells(col, row);
  const std::int32_t type = m_sheet.ColType(col);
  if (type == ctStatus) {
    m_sheet.Set_Cells(col, row, Toggled_Status_Text(m_sheet.Cell(col, row)));
  } else if (type == ctHyperlink) {
    Shell_Open(m_sheet.Original_Value);
  } else if (type != ctBoolean && Is_Picker_Type(type)) {
    // The picker works on a copy. If it leaves the text as it was, the comparison at the end finds
    // no difference and does not mark the sheet modified.
    std::string text = m_sheet.Original_Value;
    Edit_Typed_Cell(text, m_sheet.Column_Name(col), type, Cell_Screen_Rect(col, row), this);
    m_sheet.Set_Cells(col, row, text);
    setFocus();
  } else {
    Set_Grid_Mode(rgmSingle);
    // Set_Grid_Mode may have refused single mode, in which case no editor is opened. When one is,
    // the cell is still unchanged on return, and the edit is judged later, in setModelData.
    if (m_sheet.Grid_Mode == rgmSingle) edit(m_model->Index_Of(col, row));
  }
  if (m_sheet.Cells(col, row) != m_sheet.Original_Value) m_sheet.Set_Modified(true);
  viewport()->update();
  emit Sheet_Changed();
}

void TSuperGridView::Toggle_Row(std::int32_t grid_row) {
  // Does not repaint; the callers update the viewport once they are done.
  m_sheet.Set_Cells(TSuperGrid::Use_Column, grid_row,
                    Toggled_Status_Text(m_sheet.Cell(TSuperGrid::Use_Column, grid_row)));
  m_sheet.Set_Modified(true);
}

void TSuperGridView::Toggle_Selected_Rows() {
  const TGridRect block = ordered(m_sheet.Selection);
  // The block may include fixed rows or reach past the end: with the first data row at 2, a block
  // of rows 0 to 9 toggles rows 2 to 9 at most.
  for (auto row = std::max(block.Top, m_sheet.First_Data_Row()); row <= block.Bottom && row < m_sheet.RowCount(); ++row)
    Toggle_Row(row);
  viewport()->update();
}

// --- Keyboard and mouse ------------------------------------------------------------------------

void TSuperGridView::keyPressEvent(QKeyEvent* event) {
  // While an editor is open, keys must not start commands on the sheet.
  if (state() == QAbstractItemView::EditingState) {
    QTableView::keyPressEvent(event);
    return;
  }
  const QString text = event->text();
  // Shift is left out on purpose of this test, so capital letters start an edit as well.
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (plain && text.size() == 1 && text[0].isLetterOrNumber()) {
    Set_Grid_Mode(rgmSingle);
    // Depending on the column this may toggle a switch or open a picker instead. The typed
    // character is used only if there is an editor to take it.
    Edit_Cell();
    if (m_editor) {
      // Typing overwrites the cell.
      m_editor->setText(text);
      // setText has cleared this flag; without setting it again, the next refresh would let
      // setEditorData replace the typed character with the old cell text.
      m_editor->setModified(true);
      m_editor->setCursorPosition(1);
      // setText does not emit textEdited, so the sheet has to be marked here.
      m_sheet.Set_Modified(true);
    }
    emit Sheet_Changed();
    return;
  }
  if (event->matches(QKeySequence::Copy)) return Copy_Block();
  if (event->matches(QKeySequence::Cut)) return Cut_Block();
  if (event->matches(QKeySequence::Paste)) return Paste();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter in the last row of a text column adds a row; anywhere else it edits the cell.
      if (m_sheet.ColType(m_sheet.Col) == ctText && m_sheet.Row == m_sheet.RowCount() - 1) {
        m_sheet.Add_Row();
        Refresh();
      } else {
        Edit_Cell();
      }
      break;
    case Qt::Key_F2:
      if (m_sheet.Grid_Mode == rgmSelection) Set_Grid_Mode(rgmSingle);
      Edit_Cell();
      break;
    case Qt::Key_Escape:
      if (m_sheet.Grid_Mode == rgmSingle) Set_Grid_Mode(rgmSelection);
      break;
    case Qt::Key_Delete:
      Delete_Block();
      break;
    case Qt::Key_Space: {
      const TGridRect block = ordered(m_sheet.Selection);
      // Space toggles rows only when the block lies wholly in the Use column, so a wider selection
      // is not switched by accident.
      if (block.Left == TSuperGrid::Use_Column && block.Right == TSuperGrid::Use_Column)
        Toggle_Selected_Rows();
      else
        QTableView::keyPressEvent(event);
      break;
    }
    default:
      QTableView::keyPressEvent(event);
      break;
  }
  emit Sheet_Changed();
}

void TSuperGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!indexAt(event->position().toPoint()).isValid()) return;
  if (m_sheet.Grid_Mode == rgmSelection) Set_Grid_Mode(rgmSingle);
  Edit_Cell();
}

void TSuperGridView::mouseMoveEvent(QMouseEvent* event) {
  // Dragging in single mode turns into a block selection that starts at the current cell and ends
  // under the pointer.
  if ((event->buttons() & Qt::LeftButton) && m_sheet.Grid_Mode == rgmSingle && state() != EditingState) {
    const QModelIndex under = indexAt(event->position().toPoint());
    if (under.isValid() && under != currentIndex()) {
      const QModelIndex anchor = currentIndex();
      Set_Grid_Mode(rgmSelection);
      selectionModel()->select(QItemSelection(anchor, under), QItemSelectionModel::ClearAndSelect);
    }
  }
  QTableView::mouseMoveEvent(event);
}

void TSuperGridView::mouseReleaseEvent(QMouseEvent* event) {
  // Runs first so that the selection is settled before it is tested for a single cell.
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex under = indexAt(event->position().toPoint());
  if (!under.isValid()) return;
  const TGridRect block = m_sheet.Selection;
  // Dragging a block that ends on the Use column must not flip the switch there; a click on one
  // cell does.
  const bool one_cell = block.Left == block.Right && block.Top == block.Bottom;
  if (m_model->Grid_Col(under.column()) == TSuperGrid::Use_Column && one_cell) {
    Toggle_Row(m_model->Grid_Row(under.row()));
    viewport()->update();
  }
  emit Sheet_Changed();
}

void TSuperGridView::Column_Clicked(int section) {
  Set_Grid_Mode(rgmSelection);
  const std::int32_t col = m_model->Grid_Col(section);
  // The sheet is set first and Qt follows. Since m_syncing silences currentChanged during the
  // sync, the status is updated here, and clicking the last column's title does not make the sheet
  // grow.
  m_sheet.Col = col;
  m_sheet.Row = m_sheet.First_Data_Row();
  m_sheet.Selection = {col, m_sheet.First_Data_Row(), col, m_sheet.RowCount() - 1};
  m_sheet.Update_Status(true, true, false, false);
  Sync_From_Sheet();
  m_header->viewport()->update();
  emit Sheet_Changed();
}

void TSuperGridView::Row_Clicked(int section) {
  Set_Grid_Mode(rgmSelection);
  const std::int32_t row = m_model->Grid_Row(section);
  // The cursor goes to the Use column, the first one the model shows, while the sheet's Select_Row
  // decides the block.
  m_sheet.Col = TSuperGrid::Use_Column;
  m_sheet.Row = row;
  m_sheet.Select_Row(row);
  m_sheet.Update_Status(true, true, false, false);
  Sync_From_Sheet();
  emit Sheet_Changed();
}

void TSuperGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // A change that came from the sheet must not be written back to it, and an invalid index, as
  // after a reset, has no grid position.
  if (m_syncing || !current.isValid()) return;
  m_sheet.Col = m_model->Grid_Col(current.column());
  m_sheet.Row = m_model->Grid_Row(current.row());
  // Reaching the last column or row grows the sheet.
  const std::int32_t columns = m_sheet.ColCount(), rows = m_sheet.RowCount();
  m_sheet.Check_Cols(m_sheet.Col);
  m_sheet.Check_Rows(m_sheet.Row);
  if (m_sheet.ColCount() != columns || m_sheet.RowCount() != rows) {
    // Only the shape and widths are renewed. A full Refresh would set the current index again
    // through Sync_From_Sheet while this change is still being reported.
    m_syncing = true;
    m_model->Refresh();
    Apply_Column_Widths();
    m_syncing = false;
  }
  m_sheet.Update_Status(true, true, false, false);
  emit Sheet_Changed();
}

void TSuperGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (m_syncing) return;
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) {
    // With nothing selected the sheet still gets a block of one cell, so block commands act on the
    // cursor cell.
    m_sheet.Selection = {m_sheet.Col, m_sheet.Row, m_sheet.Col, m_sheet.Row};
  } else {
    // The sheet keeps one rectangle, so several ranges are merged into the one that encloses them:
    // rows 2 to 3 and 5 to 6 become 2 to 6.
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QItemSelectionRange& range : selection) {
      top = std::min(top, range.top());
      left = std::min(left, range.left());
      bottom = std::max(bottom, range.bottom());
      right = std::max(right, range.right());
    }
    m_sheet.Selection = {m_model->Grid_Col(left), m_model->Grid_Row(top), m_model->Grid_Col(right),
                         m_model->Grid_Row(bottom)};
  }
  // The titles show which columns are fully selected, so they have to be repainted with the
  // selection.
  m_header->viewport()->update();
  emit Sheet_Changed();
}

// --- Clipboard and blocks ---------------------------------------------------------------------

void TSuperGridView::Copy_Block() {
  TBusyCursor busy;
  // Text selected in an open editor takes precedence over the block.
  if (m_editor && m_editor->hasSelectedText()) {
    QApplication::clipboard()->setText(m_editor->selectedText());
    return;
  }
  try {
    // The text is complete before the clipboard is touched, so a failure here leaves the
    // clipboard's former content in place.
    const std::string text = Block_Text(m_sheet, m_sheet.Selection);
    QApplication::clipboard()->setText(QString::fromStdString(text));
  } catch (const std::exception&) {
    Zardoz_Error("The selection is too large to be copied.");
  }
}

void TSuperGridView::Copy_All() {
  m_sheet.Select_All();
  // Qt's selection has to follow the sheet's, and the whole sheet stays selected afterwards.
  Sync_From_Sheet();
  Copy_Block();
}

void TSuperGridView::Cut_Block() {
  if (m_editor && m_editor->hasSelectedText()) {
    m_editor->cut();
    m_sheet.Set_Modified(true);
    return;
  }
  {
    TBusyCursor busy;
    try {
      // Copying comes before clearing, and a failure returns, so cells whose text did not reach
      // this call's end are not erased.
      QApplication::clipboard()->setText(QString::fromStdString(Block_Text(m_sheet, m_sheet.Selection)));
    } catch (const std::exception&) {
      Zardoz_Error("The selection is too large to be copied.");
      return;
    }
    Clear_Block(m_sheet, m_sheet.Selection);
  }
  Finish_Block_Change();
}

void TSuperGridView::Cut_All() {
  m_sheet.Select_All();
  Sync_From_Sheet();
  Cut_Block();
}

bool TSuperGridView::Has_Input_Focus() const {
  const QWidget* focused = QApplication::focusWidget();
  // The open editor is a descendant of the view, so typing in a cell counts as having the focus.
  return focused && (focused == this || isAncestorOf(focused));
}

void TSuperGridView::Delete_Block() {
  if (!Has_Input_Focus()) return;
  {
    TBusyCursor busy;
    if (m_editor) {
      // Deletes the editor's selected text or the character after its cursor, and leaves the block
      // alone.
      m_editor->del();
      m_sheet.Set_Modified(true);
      return;
    }
    Clear_Block(m_sheet, m_sheet.Selection);
  }
  Finish_Block_Change();
}

void TSuperGridView::Paste() {
  const QString text = QApplication::clipboard()->text();
  // A clipboard without text, such as one holding only an image, leaves the sheet as it is.
  if (text.isEmpty()) return;
  if (m_editor) {
    m_editor->paste();
    return;
  }
  // Declared outside the inner scope so that the warning can appear after the busy cursor is gone.
  TPasteResult result;
  {
    TBusyCursor busy;
    // Refresh calls made while the text goes in are held back, and End_Update does the work once.
    Begin_Update();
    result = Paste_Text(m_sheet, text.toStdString(), m_sheet.Selection);
    End_Update();
  }
  // The paste went in as far as the sheet reaches: a warning, not an error.
  if (result.Columns_Dropped) Zardoz_Warning(Too_Many_Columns_Text());
  Finish_Block_Change();
}

void TSuperGridView::Paste_All() {
  m_sheet.Select_All();
  Sync_From_Sheet();
  Paste();
}

void TSuperGridView::Finish_Block_Change() {
  // Taken before the cursor moves, so the target is the top left corner of the block just changed,
  // whichever way it was selected.
  const TGridRect block = ordered(m_sheet.Selection);
  m_sheet.Set_Modified(true);
  m_sheet.Move_Cursor(block.Left, block.Top);
  Refresh();
}

void TSuperGridView::Get_File(std::int32_t grid_col, std::int32_t grid_row) {
  IDatasheetDialogs* dialogs = Datasheet_Dialogs();
  TDatasheetFileRequest request;
  request.Title = "Open";
  request.Initial_Folder = Current_Project_Folder();
  request.File_Name = m_sheet.Cells(m_sheet.Col, m_sheet.Row);
  request.Filter = "All Files (*.*)|*.*";
  request.File_Must_Exist = true;
  std::string chosen;
  // Without a dialog provider, or when Open_File returns false, the cell and the modified mark
  // stay untouched.
  if (!dialogs || !dialogs->Open_File(request, chosen)) return;
  m_sheet.Set_Cells(grid_col, grid_row, chosen);
  m_sheet.Set_Modified(true);
  viewport()->update();
}

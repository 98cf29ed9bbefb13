/*
 * Shows one sheet row as a two-column table and writes edits back into the sheet. The table stores
 * only the titles; the delegate fetches each value through Row_Text and Row_Type while painting,
 * so a viewport update is enough to show a new row or a changed cell. Clicks end in Edit_Cell,
 * which opens either a picker dialog or the floating Cell_Editor, and Cell_Editor_Exit writes the
 * latter's text back. SuperGrid->Row is the shared position that the buttons, the painting and the
 * edits work on, and SuperGrid must be set before Form_Activate builds the lines.
 */
#include "datasheet_tools/ui/datasheet_row_editor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

#include "core/text_conversions.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/typed_cells.h"

namespace {

// Value cells are drawn from the sheet by their column's type.
class TRowValueDelegate : public QStyledItemDelegate {
 public:
  // The editor is also the Qt parent, which frees the delegate; a view does not take ownership of
  // a delegate given to setItemDelegate.
  explicit TRowValueDelegate(TDatasheet_Row_Editor* editor) : QStyledItemDelegate(editor), m_editor(editor) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The title column holds ordinary table items, so the standard painting does for it.
    if (index.column() == 0) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect,
                      selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base));
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text));
    // The text is read from the sheet at every paint. No item exists in the value column, so there
    // is no copy that could fall out of step with the sheet.
    Draw_Typed_Cell(*painter, option.rect, m_editor->Row_Text(index.row()), true, selected,
                    m_editor->Row_Type(index.row()), m_editor->DataGrid);
    painter->restore();
  }

 private:
  TDatasheet_Row_Editor* m_editor;
};

}  // namespace

TDatasheet_Row_Editor::TDatasheet_Row_Editor(QWidget* parent) : TTabletBase(parent) {
  setObjectName("Datasheet_Row_Editor");
  Button_Panel = new QWidget(this);
  auto* buttons = new QHBoxLayout(Button_Panel);
  const auto button = [this, buttons](const char* name, const QString& caption, const QString& hint) {
    auto* made = new QToolButton(Button_Panel);
    made->setObjectName(name);
    made->setText(caption);
    made->setToolTip(hint);
    made->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    buttons->addWidget(made);
    Route_Click(made);
    return made;
  };
  Start_Button = button("Start_Button", "First", "Display first record in datasheet.");
  Back_Button = button("Back_Button", "Previous", "Display previous record in datasheet.");
  Forward_Button = button("Forward_Button", "Next", "Display next record in datasheet.");
  End_Button = button("End_Button", "Last", "Display last record in datasheet.");
  GPS_Button = button("GPS_Button", "Sensors", "Read sensor data (e.g. GPS coordinates) into designated fields.");
  GPS_Button->hide();

  DataGrid = new QTableWidget(this);
  DataGrid->setObjectName("DataGrid");
  DataGrid->setColumnCount(2);
  DataGrid->horizontalHeader()->hide();
  DataGrid->verticalHeader()->hide();
  DataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DataGrid->setItemDelegate(new TRowValueDelegate(this));
  // The edit box is a child of the viewport, so the rectangles from visualRect can be used as its
  // geometry without conversion.
  Cell_Editor = new QLineEdit(DataGrid->viewport());
  Cell_Editor->setObjectName("Cell_Editor");
  QPalette palette = Cell_Editor->palette();
  palette.setColor(QPalette::Base, QColor(255, 255, 128));
  Cell_Editor->setPalette(palette);
  Cell_Editor->hide();
  // Lets eventFilter see Enter, Escape and the loss of focus before the edit box does.
  Cell_Editor->installEventFilter(this);

  Client_Layout()->addWidget(Button_Panel);
  Client_Layout()->addWidget(DataGrid, 1);
  connect(DataGrid, &QTableWidget::cellClicked, this, &TDatasheet_Row_Editor::Cell_Click);
  connect(DataGrid, &QTableWidget::cellDoubleClicked, this, &TDatasheet_Row_Editor::Cell_Double_Click);
}

// The first two lines have fixed types whatever the sheet says. The others take the type of the
// sheet column with the same number, or text while no sheet is set.
int TDatasheet_Row_Editor::Row_Type(int row) const {
  if (row == 0) return ctText;
  if (row == 1) return ctBoolean;
  return SuperGrid ? SuperGrid->ColType(row) : ctText;
}

std::string TDatasheet_Row_Editor::Row_Text(int row) const {
  if (!SuperGrid) return {};
  if (row == 0) return Integer_To_Grouped_Text(SuperGrid->Data_Row_Of(SuperGrid->Row));
  return SuperGrid->Cells(row, SuperGrid->Row);
}

void TDatasheet_Row_Editor::Form_Activate() {
  TTabletBase::Form_Activate();
  const int font_size = Tablet_Font_Size();
  Configure("Row Editor", clWhite, 0 + 128 * 256 + 192 * 65536, font_size);
  QFont editor_font = Cell_Editor->font();
  editor_font.setPixelSize(font_size);
  Cell_Editor->setFont(editor_font);
  if (SuperGrid) {
    // The sheet may still stand on a row above the data, such as the titles. Moving it down first
    // keeps those rows from being shown and edited as a record.
    if (SuperGrid->Row < SuperGrid->First_Data_Row()) SuperGrid->Row = SuperGrid->First_Data_Row();
    DataGrid->setRowCount(SuperGrid->ColCount());
    int widest = 0;
    const QFontMetrics metrics(DataGrid->font());
    for (int row = 0; row < SuperGrid->ColCount(); ++row) {
      // Cells takes the column first and then the row, so Cells(row, 0) is the title in the
      // sheet's top row for the column that this line shows.
      const QString title = row == 0   ? QStringLiteral("Record#")
                            : row == 1 ? QStringLiteral("Use")
                                       : QString::fromStdString(SuperGrid->Cells(row, 0));
      auto* item = new QTableWidgetItem(title);
      // Enabled is the only flag, so a title can be neither selected nor edited.
      item->setFlags(Qt::ItemIsEnabled);
      item->setBackground(palette().color(QPalette::Button));
      DataGrid->setItem(row, 0, item);
      widest = std::max(widest, metrics.horizontalAdvance(title));
    }
    DataGrid->setColumnWidth(0, widest + 10);
  }
  GPS_Button->hide();
  Form_Redraw();
  Show_Configured();
}

void TDatasheet_Row_Editor::Form_Redraw() {
  if (!SuperGrid || !DataGrid) return;
  // The buttons that would leave the data rows are disabled. With first data row 2 and RowCount
  // 10, row 2 disables First and Previous, and row 9 disables Next and Last.
  const bool after_first = SuperGrid->Row > SuperGrid->First_Data_Row();
  const bool before_last = SuperGrid->Row < SuperGrid->RowCount() - 1;
  Start_Button->setEnabled(after_first);
  Back_Button->setEnabled(after_first);
  Forward_Button->setEnabled(before_last);
  End_Button->setEnabled(before_last);
  const int grid_lines = 2 * DataGrid->frameWidth();
  // The value column takes the width left by the titles, but at least 40 pixels. A viewport of 500
  // with titles of 120 and a frame of 1 gives 500 - 120 - 2 = 378; a viewport of 130 would give 8
  // and gets 40.
  DataGrid->setColumnWidth(1, std::max(DataGrid->viewport()->width() - DataGrid->columnWidth(0) - grid_lines, 40));
  DataGrid->viewport()->update();
}

void TDatasheet_Row_Editor::Button_Click(QObject* sender) {
  TTabletBase::Button_Click(sender);
  if (!SuperGrid) return;
  // Both limits are grid rows. Previous and Next are clamped to them, so a step at either end
  // leaves the row where it is.
  const std::int32_t first = SuperGrid->First_Data_Row(), last = SuperGrid->RowCount() - 1;
  if (sender == Start_Button)
    SuperGrid->Row = first;
  else if (sender == Back_Button)
    SuperGrid->Row = std::max(SuperGrid->Row - 1, first);
  else if (sender == Forward_Button)
    SuperGrid->Row = std::min(SuperGrid->Row + 1, last);
  else if (sender == End_Button)
    SuperGrid->Row = last;
  else
    return;
  if (Cell_Editor->isVisible()) Cell_Editor_Exit();
  Form_Redraw();
}

// A table row is a sheet column, so the clicked line becomes the sheet's current Col. An open edit
// is committed first, while Editor_Row still names its own line.
void TDatasheet_Row_Editor::Cell_Click(int row, int column) {
  if (row == 0 || column == 0 || !SuperGrid) return;
  if (Cell_Editor->isVisible()) Cell_Editor_Exit();
  SuperGrid->Col = row;
}

void TDatasheet_Row_Editor::Cell_Double_Click(int row, int column) {
  if (row == 0 || column == 0) return;
  Edit_Cell(column, row);
}

// Takes the column before the row, the reverse of the two click handlers. Picker types run a
// dialog and store its text at once; for other types the edit box is only opened here, and the
// text is stored later by Cell_Editor_Exit.
void TDatasheet_Row_Editor::Edit_Cell(int column, int row) {
  if (!SuperGrid || row == 0 || column == 0) return;
  const int type = Row_Type(row);
  if (Is_Picker_Type(type)) {
    std::string text = SuperGrid->Cells(row, SuperGrid->Row);
    const QRect rect = DataGrid->visualRect(DataGrid->model()->index(row, column));
    // The cell's rectangle is mapped to screen coordinates because the picker is a window of its
    // own, not a child of the viewport.
    Edit_Typed_Cell(text, SuperGrid->Column_Name(row), type,
                    QRect(DataGrid->viewport()->mapToGlobal(rect.topLeft()), rect.size()), this);
    SuperGrid->Set_Cells(row, SuperGrid->Row, text);
  } else {
    // Escape puts this text back, and Editor_Row tells Cell_Editor_Exit which sheet column to
    // write.
    Editor_Original = SuperGrid->Cells(row, SuperGrid->Row);
    Editor_Row = row;
    Cell_Editor->setGeometry(DataGrid->visualRect(DataGrid->model()->index(row, column)));
    Cell_Editor->setText(QString::fromStdString(Editor_Original));
    Cell_Editor->show();
    Cell_Editor->setFocus();
  }
  SuperGrid->Set_Modified(true);
  DataGrid->viewport()->update();
}

void TDatasheet_Row_Editor::Cell_Editor_Exit() {
  if (!Cell_Editor->isVisible() || !SuperGrid || Editor_Row < 0) return;
  // The box is hidden before the write. Hiding it moves the focus away, which brings the FocusOut
  // branch of eventFilter back into this method, and the visibility test above then ends that
  // second call.
  Cell_Editor->hide();
  SuperGrid->Set_Cells(Editor_Row, SuperGrid->Row, Cell_Editor->text().toStdString());
  SuperGrid->Set_Modified(true);
  DataGrid->viewport()->update();
}

bool TDatasheet_Row_Editor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Cell_Editor) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Cell_Editor_Exit();
        // Swallows the key, so Enter only ends the edit and does not also reach the dialog as a
        // press of its default button.
        return true;
      }
      if (key == Qt::Key_Escape) {
        // Escape commits too, but with the original text, so the cell ends up as it was. The key
        // is swallowed because a dialog would take it as a cancel of the whole form.
        Cell_Editor->setText(QString::fromStdString(Editor_Original));
        Cell_Editor_Exit();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the box by any other way keeps what was typed. The event is still passed on, since
      // the line edit needs it for its own focus handling.
      Cell_Editor_Exit();
    }
  }
  return TTabletBase::eventFilter(watched, event);
}

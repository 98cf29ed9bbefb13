#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <cstdint>

#include "datasheet/super_grid.h"

class TSuperGridModel;

// The column header of the sheet: the title over the unit name, each
// word-wrapped and centred; the header grows to fit the longest title.
class TSuperGridHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TSuperGridHeader(QWidget* parent);
  // Recomputes the height the titles and units need.
  void Update_Height();
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;

 private:
  int m_height = 0;
};

// The visible datasheet: a table view over the sheet that draws every cell by
// its column's type, edits plain cells in place and typed cells through
// their pickers, and carries the keyboard, mouse and clipboard rules of the
// sheet. The sheet stays the only store of the cells; the view only follows
// it (Refresh after the sheet changed).
//
// Two grid modes: range selection without editing (rgmSelection), and the
// single current cell that can be edited in place (rgmSingle). The Use
// column is never edited in place.
class TSuperGridView : public QTableView, public ISheetView {
  Q_OBJECT

 public:
  explicit TSuperGridView(TSuperGrid& sheet, QWidget* parent = nullptr);
  ~TSuperGridView() override;

  TSuperGrid& Sheet() const { return m_sheet; }
  TSuperGridModel* Grid_Model() const { return m_model; }

  // ISheetView.
  void Begin_Update() override;
  void End_Update() override;
  void Repaint() override { Refresh(); }
  int Text_Width(std::string_view text) override;

  // Follows the sheet: shape, widths, header, cursor and selection.
  void Refresh();
  // Puts the sheet's cursor and selection on the screen.
  void Sync_From_Sheet();

  void Set_Grid_Mode(TGridMode mode);
  // The edit action of the cursor's cell (Enter, F2, double click, typing).
  void Edit_Cell();
  // The open in-place editor, if any.
  QLineEdit* Editor() const { return m_editor.data(); }
  // The cell's rectangle on the screen.
  QRect Cell_Screen_Rect(std::int32_t grid_col, std::int32_t grid_row) const;

  // Clipboard and block operations on the selection.
  void Copy_Block();
  void Copy_All();
  void Cut_Block();
  void Cut_All();
  void Delete_Block();
  void Paste();
  void Paste_All();
  // Toggles the switch of every selected row.
  void Toggle_Selected_Rows();
  // Asks for any existing file and writes its full path into the cell.
  void Get_File(std::int32_t grid_col, std::int32_t grid_row);

 signals:
  // The cursor, the selection or the cells changed: the status bar follows.
  void Sheet_Changed();
  // A right click on the title or units of a grid column.
  void Header_Context_Requested(std::int32_t grid_col, const QPoint& global_position);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class TSuperGridDelegate;
  void Editor_Created(QLineEdit* editor);
  void Apply_Column_Widths();
  void Column_Clicked(int section);
  void Row_Clicked(int section);
  void Finish_Block_Change();
  bool Has_Input_Focus() const;
  void Toggle_Row(std::int32_t grid_row);

  TSuperGrid& m_sheet;
  TSuperGridModel* m_model = nullptr;
  TSuperGridHeader* m_header = nullptr;
  QPointer<QLineEdit> m_editor;
  int m_update_depth = 0;
  bool m_syncing = false;
};

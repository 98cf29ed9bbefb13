#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <string>
#include <utility>
#include <vector>

#include "core/db/db_value.h"

class TClientDataSet;
class TDbQuery;
class TEditField;

// One column of a table editor's grid: the persistent field it shows and
// the look the tab settings give it.
struct TDbGridColumn {
  TEditField* Field = nullptr;  // null: the dataset's own column FieldName
  std::string FieldName;
  std::string Title;
  int Width = 64;
  bool Visible = true;
  bool ReadOnly = false;
  bool Ellipsis = false;  // the cell's value is edited through a picker
  Qt::Alignment Alignment = Qt::AlignLeft;
  std::vector<std::string> PickList;
  int Tag = 0;  // the field's tag: 5 for a pick-list column
};

// The grid of a table editor over one dataset of the project database (a
// query, or the in-memory wide table of a track kind). The rows are read when the dataset is (re)loaded; an edited cell moves the
// dataset to its row, edits, posts and reads the row again, so every change
// goes through the dataset's own handlers. Colour cells are painted in their
// colour, Boolean cells are check boxes, and the rows are shaded by record
// number as the editors draw them.
class TDbGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Symbol and pattern cells are drawn as pictures: the picture's text as
  // the datasheet writes it (number/colour, or number/size/background/
  // foreground/thickness, from the row's other fields), its kind (1 symbol,
  // 2 pattern) and the share of the cell a pattern covers (the row's
  // FillPercent; none without that field).
  // A cell with a list to pick from gives the list (a QStringList) and
  // whether only its entries are taken (a type name looked up for its key).
  enum : int {
    Picture_Text_Role = Qt::UserRole + 1,
    Picture_Kind_Role,
    Fill_Percent_Role,
    Pick_List_Role,
    Pick_Only_Role
  };

  explicit TDbGridModel(QObject* parent = nullptr);

  void SetDataSet(TDbQuery* data);
  TDbQuery* DataSet() const { return m_data; }
  // The grid shows an in-memory table instead of a query.
  void SetClientDataSet(TClientDataSet* data);
  TClientDataSet* ClientDataSet() const { return m_client; }
  // The dataset's current row (0-based); -1 when it has none.
  int Current_Row() const;
  // Appends a record to the dataset (its handlers may refuse) and shows it
  // at grid row `at` (the end when -1), which the user fills cell by cell:
  // the record is posted as a whole once the user moves to another row (a
  // row left empty is dropped by the dataset's handlers). Returns its grid
  // row; where it is stored follows the dataset's order.
  int Append_Record(int at = -1);
  // The grid row of the record being appended; -1 when there is none.
  int Pending_Row() const { return Editing() ? m_pending : -1; }
  // An empty table shows one blank row to type into: the first value typed
  // there appends the record. Not a record of the dataset.
  bool Is_New_Row(int row) const;
  // The grid's rows that stand for records (the blank row of an empty
  // table left out).
  int Record_Count() const { return static_cast<int>(m_rows.size()); }
  // Posts the record being appended and reads the rows again; a failure is
  // shown and the record stays to be completed (false).
  bool Post_Pending_Row();
  // Deletes the record of a grid row; a record being appended is dropped.
  void Delete_Record(int row);
  // Posts a pending edit or insert of the dataset.
  void Post_Pending();
  // The editing class of a column: the persistent field's ("TColorField",
  // "TDateTimeField", ...), or for a plain column the class its dataset
  // column's type stands for; empty when none applies.
  std::string Column_Kind(int column) const;
  std::vector<TDbGridColumn>& Columns() { return m_columns; }
  void SetColumns(std::vector<TDbGridColumn> columns);
  // Reads every row again; the dataset keeps its current row.
  void Reload();
  // Moves the dataset to the grid row (0-based); false when there is none.
  bool Move_To(int row);
  void SetGridColor(const QColor& colour) { m_grid_colour = colour; }
  QColor GridColor() const { return m_grid_colour; }
  // The tip the header of a field's column shows (kept when the columns
  // are set anew); an empty text removes it.
  void Set_Header_Tip(const std::string& field_name, const std::string& tip);
  // The stored value of a cell.
  TDbValue Value(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Writes one value into the dataset's current row and posts it; errors
  // of the dataset's handlers are shown, a silent abort only cancels.
  bool Set_Field_Value(int row, const std::string& field_name, const TDbValue& value);
  // A Boolean cell of an editable column takes the negation of its value
  // (a null one becomes true); false for any other cell.
  bool Toggle_Bool_Cell(const QModelIndex& index);
  bool Is_Bool_Column(int column) const;
  // The entries a cell of the column may pick from: the type names of a
  // looked-up key in the type table's order, or the stored values of a
  // list field; empty for any other column.
  std::vector<std::string> Pick_List(int column) const;

 private:
  TDbQuery* m_data = nullptr;
  TClientDataSet* m_client = nullptr;
  std::vector<TDbGridColumn> m_columns;
  std::vector<std::vector<TDbValue>> m_rows;
  struct TRowPictures {
    std::vector<std::string> Texts;  // per column; empty: no picture
    int FillPercent = -1;
  };
  std::vector<TRowPictures> m_pictures;
  QColor m_grid_colour{0xFF, 0xA0, 0x00};
  int m_pending = -1;  // the grid row of the record being appended
  std::vector<std::pair<std::string, std::string>> m_header_tips;  // field name, tip

  std::vector<TDbValue> Read_Row() const;
  // The display pattern of a column's field; empty when it has none.
  std::string Display_Format(const TDbGridColumn& column) const;
  TRowPictures Read_Pictures() const;
  bool Has_Data() const;
  bool Editing() const;
  std::string Kind(const TDbGridColumn& column) const;
  bool Post_Values(int row, const std::vector<std::pair<std::string, TDbValue>>& values);
  // The value a typed text stands for in a column: numbers read as the
  // user writes them, a type name as its key (the key field's name comes
  // back in field_name). False, after saying why, when it stands for none.
  bool Typed_Value(const TDbGridColumn& column, const QString& text, std::string& field_name, TDbValue& value) const;
  bool Is_Lookup(const TDbGridColumn& column) const;
};

#include <QTableView>

// The grid of a table editor. Tab or Enter from the last cell of the last
// row goes on to a new row to type the next record into, as a ledger does,
// instead of wrapping round onto a row already typed; Enter moves on like
// Tab, so that it never reaches the dialog's default button and closes an
// editor in the middle of typing.
class TDbGridView : public QTableView {
 public:
  explicit TDbGridView(QWidget* parent = nullptr) : QTableView(parent) {}

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int Edge_Column(bool last) const;
};

// Boolean cells of a table editor's grid are check boxes toggled by a click
// or the space bar, never typed into, and drawn where the column's
// alignment puts them.
void Wire_Bool_Cells(QTableView& grid, TDbGridModel& model);

// The dataset follows the grid's current row. Leaving the record being
// appended stores it, once the selection has settled (storing reads the
// rows again); a record that cannot be stored keeps the grid on it, as the
// user typed it, to be completed.
void Follow_Current_Row(QTableView& grid, TDbGridModel& model);

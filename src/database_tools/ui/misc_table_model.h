#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <string>
#include <utility>
#include <vector>

#include "database/misc_table.h"
#include "core/db/db_value.h"

class TClientDataSet;

// One grid column of the lookup-table editor.
struct TMiscGridColumn {
  std::string FieldName;
  std::string Title;
  lookup::TColumnType ColumnType = lookup::ctString;
  int Width = 64;
  bool Visible = true;
  bool ReadOnly = false;
  bool Ellipsis = false;  // edited through a picker
};

// The rows of a lookup table's dataset in the editor's grid. The rows are
// read when the dataset is (re)loaded; an edited cell moves the dataset to
// its record, edits, posts and reads the row again, so every change passes
// the table's own insert and post rules. While the dataset holds a new row
// not yet posted, that row is shown last and the first value typed into it
// posts it.
class TMiscTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TMiscTableModel(QObject* parent = nullptr);

  void SetDataSet(TClientDataSet* data);
  TClientDataSet* DataSet() const { return m_data; }
  void SetColumns(std::vector<TMiscGridColumn> columns);
  const std::vector<TMiscGridColumn>& Columns() const { return m_columns; }
  int Column_Of(const std::string& field_name) const;
  // Reads every row again.
  void Reload();
  // Moves the dataset to the grid row (0-based); false when there is none.
  bool Move_To(int row);
  // The row of the dataset's current record; -1 when there is none.
  int Current_Row() const;
  void SetGridColor(const QColor& colour) { m_grid_colour = colour; }
  QColor GridColor() const { return m_grid_colour; }
  // The value of a cell as read.
  TDbValue Value(int row, int column) const;
  bool Pending_Insert_Row(int row) const;

  // Writes values into the row's record and posts it; errors of the
  // table's rules are shown, a silent abort only cancels. False when nothing
  // was stored.
  bool Post_Values(int row, const std::vector<std::pair<std::string, TDbValue>>& values);
  // A Boolean cell takes the negation of its value (a null one becomes true).
  bool Toggle_Bool_Cell(const QModelIndex& index);
  bool Is_Bool_Column(int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  TClientDataSet* m_data = nullptr;
  std::vector<TMiscGridColumn> m_columns;
  std::vector<std::vector<TDbValue>> m_rows;
  int m_insert_row = -1;  // the new row not yet posted, shown last
  QColor m_grid_colour{15400938 & 0xFF, (15400938 >> 8) & 0xFF, (15400938 >> 16) & 0xFF};

  std::vector<TDbValue> Read_Row() const;
};

// The text a grid cell shows for a value.
QString Misc_Cell_Text(const TDbValue& value);

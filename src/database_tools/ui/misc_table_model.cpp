/*
 * Feeds a Qt grid from m_rows, a cached copy of the dataset's rows, so painting never moves the
 * dataset's cursor. Reload fills the cache by walking the dataset; Post_Values is the way back,
 * positioning with Move_To, storing the values and reloading. Grid rows count from 0 and records
 * from 1, so row r is record r + 1, except for a new unposted row, which has no record and is
 * tracked by m_insert_row. The model only borrows the dataset, which must stay alive until
 * SetDataSet replaces it.
 */
#include "database_tools/ui/misc_table_model.h"

#include <exception>

#include "core/message_boxes.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "graphics_tables/color_helpers.h"

namespace {

// True while values are pending, which is when Cancel has something to undo.
bool editing(const TClientDataSet& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

}  // namespace

QString Misc_Cell_Text(const TDbValue& value) {
  if (value.IsNull()) return {};
  return QString::fromStdString(value.AsString());
}

TMiscTableModel::TMiscTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Null is allowed and leaves the grid without rows.
void TMiscTableModel::SetDataSet(TClientDataSet* data) {
  m_data = data;
  Reload();
}

// Cached rows hold one value per column in column order, so a new column list calls for reading
// them again.
void TMiscTableModel::SetColumns(std::vector<TMiscGridColumn> columns) {
  beginResetModel();
  m_columns = std::move(columns);
  endResetModel();
  Reload();
}

// The match is case-sensitive; -1 means no such column.
int TMiscTableModel::Column_Of(const std::string& field_name) const {
  for (size_t i = 0; i < m_columns.size(); ++i)
    if (m_columns[i].FieldName == field_name) return static_cast<int>(i);
  return -1;
}

std::vector<TDbValue> TMiscTableModel::Read_Row() const {
  std::vector<TDbValue> row;
  for (const TMiscGridColumn& column : m_columns) {
    const TField* field = m_data->FindField(column.FieldName);
    // A column whose field is missing still gets a null, so each row stays as long as m_columns
    // and can be indexed by column number.
    row.push_back(field ? field->Value() : TDbValue::Null());
  }
  return row;
}

void TMiscTableModel::Reload() {
  beginResetModel();
  if (m_data && m_data->Active() && m_data->State() == TDataSetState::dsInsert) {
    // The new row's values live in the edit buffer; walking the records
    // would post it, so the other rows stay as last read.
    if (m_insert_row >= 0) m_rows.pop_back();
    // A repeated reload replaces the earlier copy of the new row instead of adding another: with
    // four stored rows it is at index 4 after the first call and after the second.
    m_rows.push_back(Read_Row());
    m_insert_row = static_cast<int>(m_rows.size()) - 1;
  } else {
    m_rows.clear();
    m_insert_row = -1;
    if (m_data && m_data->Active()) {
      // The walk leaves the current record, so a pending edit is stored first. RecNo is read
      // afterwards because posting may move the row.
      if (m_data->State() == TDataSetState::dsEdit) m_data->Post();
      const int current = m_data->RecNo();
      for (m_data->First(); !m_data->Eof(); m_data->Next()) m_rows.push_back(Read_Row());
      // The walk ends past the last row; the cursor goes back by number, provided that number
      // still exists.
      if (current > 0 && current <= static_cast<int>(m_rows.size())) m_data->SetRecNo(current);
    }
  }
  endResetModel();
}

bool TMiscTableModel::Pending_Insert_Row(int row) const { return m_insert_row >= 0 && row == m_insert_row; }

bool TMiscTableModel::Move_To(int row) {
  if (!m_data || !m_data->Active() || row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  // The pending row has no record number to go to, so it counts as reached as long as the dataset
  // is still inserting.
  if (Pending_Insert_Row(row)) return m_data->State() == TDataSetState::dsInsert;
  if (m_data->State() == TDataSetState::dsInsert) {
    // Leaving a new row without data drops it, as the table's rules do.
    m_data->Cancel();
    // Drops the cancelled row from the cache and clears m_insert_row; the range is then tested
    // again against the fresh rows.
    Reload();
    if (row >= static_cast<int>(m_rows.size())) return false;
  }
  // Grid row 2 is record 3. When that record is already current it is not set again, so an edit in
  // progress on it is not disturbed.
  if (m_data->RecNo() != row + 1) m_data->SetRecNo(row + 1);
  return m_data->RecNo() == row + 1;
}

int TMiscTableModel::Current_Row() const {
  if (!m_data || !m_data->Active()) return -1;
  if (m_data->State() == TDataSetState::dsInsert) return m_insert_row;
  // A record number of 0 comes out as -1, the value for no row.
  return m_data->RecNo() - 1;
}

TDbValue TMiscTableModel::Value(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= static_cast<int>(m_columns.size()))
    return TDbValue::Null();
  return m_rows[row][column];
}

int TMiscTableModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children, so a valid parent has neither rows nor columns.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TMiscTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

bool TMiscTableModel::Is_Bool_Column(int column) const {
  if (!m_data || column < 0 || column >= static_cast<int>(m_columns.size())) return false;
  const TField* field = m_data->FindField(m_columns[column].FieldName);
  // Either the column's declared type or the field's own type is enough.
  return m_columns[column].ColumnType == lookup::ctBoolean ||
         (field && field->DataType() == TFieldType::ftBoolean);
}

QVariant TMiscTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TMiscGridColumn& column = m_columns[index.column()];
  const TDbValue& value = m_rows[index.row()][index.column()];
  const bool boolean = Is_Bool_Column(index.column());
  const bool colour = column.ColumnType == lookup::ctColor;
  switch (role) {
    case Qt::DisplayRole:
      // These cells show a check box or a background colour in place of text; the edit role still
      // returns the value as text.
      if (boolean || colour) return {};
      return Misc_Cell_Text(value);
    case Qt::EditRole:
      return Misc_Cell_Text(value);
    case Qt::CheckStateRole:
      if (!boolean) return {};
      // A null Boolean is shown unchecked.
      return static_cast<int>(!value.IsNull() && value.AsBoolean() ? Qt::Checked : Qt::Unchecked);
    case Qt::BackgroundRole: {
      if (colour && !value.IsNull()) {
        // Negative values are drawn as colour 0 rather than converted.
        const TColor c = value.AsInteger() < 0 ? 0 : static_cast<TColor>(value.AsInteger());
        return QVariant::fromValue(QColor(Red_Of(c), Green_Of(c), Blue_Of(c)));
      }
      // Record 1 on the grid's colour, record 2 on white, and so on.
      return QVariant::fromValue(index.row() % 2 == 0 ? m_grid_colour : QColor(Qt::white));
    }
    default:
      return {};
  }
}

QVariant TMiscTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row numbers start at 1 and so match the dataset's record numbers.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= static_cast<int>(m_columns.size())) return {};
  return QString::fromStdString(m_columns[section].Title);
}

Qt::ItemFlags TMiscTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const TMiscGridColumn& column = m_columns[index.column()];
  // Boolean cells change through the check role or Toggle_Bool_Cell, and ellipsis cells through a
  // picker, so neither opens an in-place editor. setData itself refuses only ReadOnly columns.
  if (column.ReadOnly || column.Ellipsis || Is_Bool_Column(index.column())) return flags;
  return flags | Qt::ItemIsEditable;
}

bool TMiscTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || m_columns[index.column()].ReadOnly) return false;
  const std::string& name = m_columns[index.column()].FieldName;
  if (role == Qt::CheckStateRole && Is_Bool_Column(index.column()))
    return Post_Values(index.row(), {{name, TDbValue::Boolean(value.toInt() == static_cast<int>(Qt::Checked))}});
  if (role != Qt::EditRole) return false;
  const QString text = value.toString();
  // Clearing a cell stores null, not an empty string; other input is handed to the field as text.
  return Post_Values(index.row(), {{name, text.isEmpty() ? TDbValue::Null() : TDbValue::Text(text.toStdString())}});
}

// Success, abort and error all end in Reload, so the model reset takes the place of dataChanged
// and indexes held from before the call are no longer valid.
bool TMiscTableModel::Post_Values(int row, const std::vector<std::pair<std::string, TDbValue>>& values) {
  if (!m_data || !Move_To(row)) return false;
  try {
    // An insert or edit already under way is continued, which is how the first value typed into a
    // new row posts it.
    if (m_data->State() == TDataSetState::dsBrowse) m_data->Edit();
    // All values are set before the single Post, so the table's rules see the row complete.
    for (const auto& [name, value] : values) m_data->FieldByName(name).SetValue(value);
    m_data->Post();
  } catch (const EZardozAbort&) {
    if (editing(*m_data)) m_data->Cancel();
    Reload();
    return false;
  } catch (const std::exception& error) {
    // Cancelled before the box opens, because a modal box runs the event loop and the grid may be
    // used or repainted meanwhile.
    if (editing(*m_data)) m_data->Cancel();
    ShowError("Error", error.what());
    Reload();
    return false;
  }
  // A posted row may move in the table's order.
  Reload();
  return true;
}

bool TMiscTableModel::Toggle_Bool_Cell(const QModelIndex& index) {
  if (!index.isValid() || !Is_Bool_Column(index.column()) || m_columns[index.column()].ReadOnly) return false;
  const TDbValue value = m_rows[index.row()][index.column()];
  // Null is tested first, so AsBoolean is not asked of a null value.
  return Post_Values(index.row(),
                     {{m_columns[index.column()].FieldName, TDbValue::Boolean(value.IsNull() || !value.AsBoolean())}});
}

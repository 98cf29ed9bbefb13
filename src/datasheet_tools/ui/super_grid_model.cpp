/*
 * Answers Qt's questions about a sheet by turning model indices into grid positions and reading
 * the cell text straight from the sheet; edits go straight back to it. The counts of rows, columns
 * and fixed rows are cached, and after construction only Refresh changes them. The view therefore
 * keeps working with the old shape until Refresh has announced the new one.
 */
#include "datasheet_tools/ui/super_grid_model.h"

#include "coords/units.h"
#include "core/text_conversions.h"
#include "datasheet/super_grid.h"

TSuperGridModel::TSuperGridModel(TSuperGrid& sheet, QObject* parent) : QAbstractTableModel(parent), m_sheet(sheet) {
  m_rows = m_sheet.Data_Row_Count();
  // Grid column 0 has no model column, so a sheet of 5 columns gives 4 model columns, for grid
  // columns 1 to 4.
  m_columns = m_sheet.ColCount() - 1;
  m_fixed_rows = m_sheet.FixedRows();
}

int TSuperGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int TSuperGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

std::int32_t TSuperGridModel::Grid_Row(int model_row) const { return model_row + m_fixed_rows; }

int TSuperGridModel::Model_Row(std::int32_t grid_row) const { return grid_row - m_fixed_rows; }

// A fixed row is no data: with 2 fixed rows, grid row 0 becomes model row -2, for which index()
// returns an invalid index.
QModelIndex TSuperGridModel::Index_Of(std::int32_t grid_col, std::int32_t grid_row) const {
  return index(Model_Row(grid_row), Model_Column(grid_col));
}

QVariant TSuperGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const std::string_view cell = m_sheet.Cell(Grid_Col(index.column()), Grid_Row(index.row()));
  return QString::fromUtf8(cell.data(), static_cast<int>(cell.size()));
}

bool TSuperGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  m_sheet.Set_Cells(Grid_Col(index.column()), Grid_Row(index.row()), value.toString().toStdString());
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TSuperGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The row switch is toggled, never typed into.
  if (Grid_Col(index.column()) != TSuperGrid::Use_Column) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant TSuperGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole) return QString::fromStdString(Integer_To_Grouped_Text(section + 1) + " ");
    if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  const std::int32_t col = Grid_Col(section);
  if (role == Qt::DisplayRole) {
    // Returning here keeps the Use column's title cell from being filled in below. Numbering
    // starts after it, so grid column 2 gets the title "1".
    if (col == TSuperGrid::Use_Column) return QStringLiteral("Use");
    // A column without a title shows, and from then on keeps, its number.
    if (m_sheet.Cell_Is_Empty(col, 0)) m_sheet.Set_Cells(col, 0, std::to_string(col - 1));
    return QString::fromStdString(m_sheet.Cells(col, 0));
  }
  if (role == Units_Role) {
    // An invalid value means the sheet has no units row, while an empty string means a row with no
    // unit for this column. The header reserves space according to that difference.
    if (m_sheet.Units_Row != 1) return {};
    const TOV_Units unit = m_sheet.ColUnit(col);
    return unit == Units_Undefined ? QString() : QString::fromStdString(Unit_Table[unit].Name);
  }
  return {};
}

void TSuperGridModel::Refresh() {
  const int rows = m_sheet.Data_Row_Count();
  const int columns = m_sheet.ColCount() - 1;
  const int fixed_rows = m_sheet.FixedRows();
  // A new count of fixed rows shifts the grid position of all model rows, so it cannot be reported
  // as an insertion at the end.
  if (fixed_rows != m_fixed_rows || rows < m_rows || columns < m_columns) {
    beginResetModel();
    m_rows = rows;
    m_columns = columns;
    m_fixed_rows = fixed_rows;
    endResetModel();
    return;
  }
  if (columns > m_columns) {
    // The range is inclusive: growing from 4 to 6 columns announces 4 to 5. The cached count must
    // change between the begin and end calls.
    beginInsertColumns(QModelIndex(), m_columns, columns - 1);
    m_columns = columns;
    endInsertColumns();
  }
  if (rows > m_rows) {
    beginInsertRows(QModelIndex(), m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
  }
  if (m_rows > 0 && m_columns > 0) emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
  if (m_columns > 0) emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

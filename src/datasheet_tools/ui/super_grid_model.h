#pragma once

#include <QAbstractTableModel>

#include <cstdint>

class TSuperGrid;

// The datasheet as a table model: a view over the sheet's own storage,
// never a copy, so a sheet of a million rows costs the view only the cells
// it shows. Model rows are the sheet's data rows and model columns its grid
// columns from the Use column on; the titles, units and row numbers are the
// headers.
class TSuperGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int Units_Role = Qt::UserRole + 1;

  explicit TSuperGridModel(TSuperGrid& sheet, QObject* parent = nullptr);

  TSuperGrid& Sheet() const { return m_sheet; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Grid positions of model indices and back (an invalid index outside the data).
  std::int32_t Grid_Col(int model_column) const { return model_column + 1; }
  std::int32_t Grid_Row(int model_row) const;
  int Model_Column(std::int32_t grid_col) const { return grid_col - 1; }
  int Model_Row(std::int32_t grid_row) const;
  QModelIndex Index_Of(std::int32_t grid_col, std::int32_t grid_row) const;

  // Brings the model in line with the sheet after the sheet changed: rows or
  // columns added at the end are inserted, any other change of shape resets
  // the model, and otherwise every cell and header is reported changed.
  void Refresh();

 private:
  TSuperGrid& m_sheet;
  int m_rows = 0;
  int m_columns = 0;
  int m_fixed_rows = 0;
};

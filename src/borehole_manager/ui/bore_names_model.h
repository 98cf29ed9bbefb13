#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

// The borehole list of the Borehole Manager over the project's names list
// (dm->qLocNames): a check-box column Enabled and the column Name. The rows
// are read when the list is reloaded; with HideDisabled only the enabled
// boreholes are listed. Moving to a row moves the names list, which loads
// that borehole's Location record.
class TBoreNamesModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  struct TRow {
    int BhId = 0;
    std::string Name;
    bool Enabled = false;
  };

  explicit TBoreNamesModel(QObject* parent = nullptr);

  // Reads the names list again (opening it when closed); the names list
  // stays on its borehole.
  void Reload();
  void SetHideDisabled(bool hide);
  bool HideDisabled() const { return fHideDisabled; }
  const std::vector<TRow>& Rows() const { return fRows; }
  int EnabledCount() const;
  // The row of a borehole; -1 when it is not listed.
  int RowOf(int BhId) const;
  // Moves the names list to the row's borehole; false when there is none.
  bool Move_To(int row);
  // The first listed borehole whose name begins with the text, ignoring
  // case; -1 when there is none.
  int Find_Prefix(const std::string& text) const;
  // Writes the row's Enabled flag through the names list and posts it.
  bool Set_Enabled(int row, bool enabled);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  std::vector<TRow> fRows;
  bool fHideDisabled = false;
};

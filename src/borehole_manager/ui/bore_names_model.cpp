#include "borehole_manager/ui/bore_names_model.h"

#include <algorithm>
#include <cctype>

#include "core/message_boxes.h"
#include "core/text_utilities.h"
#include "database/dm.h"

namespace {

bool editing(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

}  // namespace

TBoreNamesModel::TBoreNamesModel(QObject* parent) : QAbstractTableModel(parent) {}

void TBoreNamesModel::Reload() {
  beginResetModel();
  fRows.clear();
  if (dm && dm->Connected()) {
    TDbQuery& names = dm->qLocNames;
    if (!names.Active()) names.Open();
    if (editing(names)) names.Post();
    const int current = names.IsEmpty() ? 0 : static_cast<int>(names.FieldByName("BhId").AsInteger());
    // Reading the list must not load every borehole's record on the way.
    const bool scrolling = dm->LocDataScrolling;
    dm->LocDataScrolling = false;
    try {
      for (names.First(); !names.Eof(); names.Next()) {
        TRow row;
        row.BhId = static_cast<int>(names.FieldByName("BhId").AsInteger());
        row.Name = names.FieldByName("Name").AsString();
        row.Enabled = !names.FieldByName("Enabled").IsNull() && names.FieldByName("Enabled").AsBoolean();
        if (!fHideDisabled || row.Enabled) fRows.push_back(row);
      }
    } catch (...) {
      dm->LocDataScrolling = scrolling;
      endResetModel();
      throw;
    }
    dm->LocDataScrolling = scrolling;
    if (current > 0) dm->GoToBorehole(current);
  }
  endResetModel();
}

void TBoreNamesModel::SetHideDisabled(bool hide) {
  fHideDisabled = hide;
  Reload();
}

int TBoreNamesModel::EnabledCount() const {
  return static_cast<int>(std::count_if(fRows.begin(), fRows.end(), [](const TRow& r) { return r.Enabled; }));
}

int TBoreNamesModel::RowOf(int BhId) const {
  for (size_t i = 0; i < fRows.size(); ++i)
    if (fRows[i].BhId == BhId) return static_cast<int>(i);
  return -1;
}

bool TBoreNamesModel::Move_To(int row) {
  if (row < 0 || row >= static_cast<int>(fRows.size()) || !dm || !dm->qLocNames.Active()) return false;
  if (dm->current_log() == fRows[row].BhId) return true;
  return dm->qLocNames.Locate("BhId", {TDbValue::Integer(fRows[row].BhId)});
}

int TBoreNamesModel::Find_Prefix(const std::string& text) const {
  for (size_t i = 0; i < fRows.size(); ++i)
    if (Starts_With_Ignoring_Case(fRows[i].Name, text)) return static_cast<int>(i);
  return -1;
}

bool TBoreNamesModel::Set_Enabled(int row, bool enabled) {
  if (!Move_To(row)) return false;
  TDbQuery& names = dm->qLocNames;
  try {
    names.Edit();
    names.FieldByName("Enabled").SetValue(TDbValue::Boolean(enabled));
    dm->PostDataSet(names);
  } catch (const EZardozAbort&) {
    if (editing(names)) names.Cancel();
    return false;
  } catch (const std::exception& error) {
    if (editing(names)) names.Cancel();
    ShowError("Borehole Manager", error.what());
    return false;
  }
  fRows[row].Enabled = enabled;
  emit dataChanged(index(row, 0), index(row, 0));
  return true;
}

int TBoreNamesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fRows.size());
}

int TBoreNamesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TBoreNamesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(fRows.size())) return {};
  const TRow& row = fRows[index.row()];
  if (index.column() == 0 && role == Qt::CheckStateRole) return row.Enabled ? Qt::Checked : Qt::Unchecked;
  if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::EditRole))
    return QString::fromStdString(row.Name);
  return {};
}

QVariant TBoreNamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QStringLiteral(" ") : QStringLiteral("Borehole");
}

Qt::ItemFlags TBoreNamesModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) result |= Qt::ItemIsUserCheckable;
  return result;
}

bool TBoreNamesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  return Set_Enabled(index.row(), value.toInt() == Qt::Checked);
}

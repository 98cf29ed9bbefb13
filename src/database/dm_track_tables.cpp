// The per-borehole wide track tables: one in-memory row per depth key of
// the current borehole, one value column (and a hidden id column) per
// visible track type, and the write-back of every post and delete to the
// value table.

#include <algorithm>

#include "core/drawing_attributes.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"

struct Tdm::TTrackBinding {
  const TTrackKindInfo* Info = nullptr;
  TDbQuery* Names = nullptr;
  std::unique_ptr<TClientDataSet>* Table = nullptr;
  TDbQuery *Depths = nullptr, *Values = nullptr, *UpdateDepths = nullptr, *UpdateValue = nullptr,
           *DeleteValue = nullptr, *InsertValue = nullptr, *DeleteAllValues = nullptr;
  std::vector<int>* Columns = nullptr;  // type ids of the value columns, in order
};

namespace {

bool Editing_dm_track_tables(const TDbQuery& DataSet) {
  return DataSet.State() == TDataSetState::dsEdit || DataSet.State() == TDataSetState::dsInsert;
}

// The depth-key columns of a kind and the parameter names under which the
// statements take them: as they are, new (n...) and old (o...).
struct TKeyColumn {
  const char* Column;
  const char* NewParam;
  const char* OldParam;
};

std::vector<TKeyColumn> Key_Columns(const TTrackKindInfo& info) {
  if (!info.Interval) return {{"Depth", "nDepth", "oDepth"}};
  std::vector<TKeyColumn> key = {{"Depth1", "nDepth1", "oDepth1"}, {"Depth2", "nDepth2", "oDepth2"}};
  if (info.Dated) key.push_back({"SampleDate", "nDate", "oDate"});
  return key;
}

std::vector<std::string> Coordinate_Columns(const TTrackKindInfo& info) {
  if (!info.Interval) return {"X", "Y", "Z"};
  return {"X1", "Y1", "Z1", "X2", "Y2", "Z2"};
}

// Null equals null; numbers and dates compare by value, texts exactly.
bool Same(const TDbValue& a, const TDbValue& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  if (a.Kind() == TDbValueKind::Text || b.Kind() == TDbValueKind::Text) return a.AsString() == b.AsString();
  return a.AsFloat() == b.AsFloat();
}

bool Holds_dm_track_tables(const std::vector<std::string>& list, const std::string& value) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& item) { return Texts_Equal(item, value, false); });
}

struct TTypeRow {
  int Id;
  std::string Name;
  std::string Units;
  TDbValue SortOrder;
};

// The visible type rows in SortOrder order (equal orders keep the order of
// their ids, a missing order sorts first).
std::vector<TTypeRow> Visible_Types(TDbQuery& names, bool numeric) {
  std::vector<TTypeRow> rows;
  for (names.First(); !names.Eof(); names.Next()) {
    if (!names.FieldByName("Visible").AsBoolean()) continue;
    rows.push_back({static_cast<int>(names.Fields(0).AsInteger()), names.FieldByName("Name").AsString(),
                    numeric ? names.FieldByName("Units").AsString() : std::string(),
                    names.FieldByName("SortOrder").Value()});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TTypeRow& a, const TTypeRow& b) {
    if (a.SortOrder.IsNull() || b.SortOrder.IsNull()) return a.SortOrder.IsNull() && !b.SortOrder.IsNull();
    return a.SortOrder.AsFloat() < b.SortOrder.AsFloat();
  });
  return rows;
}

}  // namespace

Tdm::TTrackBinding Tdm::Track_Binding(TDataTrackType Kind) {
  TTrackBinding b;
  b.Info = Track_Kind_Info(Kind);
  if (!b.Info) throw EOvError("Unknown track kind");
  b.Columns = &fTrackColumns[Kind];
  switch (Kind) {
    case dttIData:
      b.Names = &qIntervalNames, b.Table = &cdsInterval, b.Depths = &qGetIntervalDepths, b.Values = &qGetIValues;
      b.UpdateDepths = &qUpdateIDepths, b.UpdateValue = &qUpdateIValue, b.DeleteValue = &qDeleteIValue;
      b.InsertValue = &qInsertIValue, b.DeleteAllValues = &qDeleteAllIValues;
      break;
    case dttTData:
      b.Names = &qTmIntervalNames, b.Table = &cdsTmInterval, b.Depths = &qGetTmIntervalDepths, b.Values = &qGetTValues;
      b.UpdateDepths = &qUpdateTDepths, b.UpdateValue = &qUpdateTValue, b.DeleteValue = &qDeleteTValue;
      b.InsertValue = &qInsertTValue, b.DeleteAllValues = &qDeleteAllTValues;
      break;
    case dttIText:
      b.Names = &qITextNames, b.Table = &cdsIText, b.Depths = &qGetITextDepths, b.Values = &qGetITValues;
      b.UpdateDepths = &qUpdateITDepths, b.UpdateValue = &qUpdateITValue, b.DeleteValue = &qDeleteITValue;
      b.InsertValue = &qInsertITValue, b.DeleteAllValues = &qDeleteAllITValues;
      break;
    case dttPData:
      b.Names = &qPointNames, b.Table = &cdsPoint, b.Depths = &qGetPointDepths, b.Values = &qGetPValues;
      b.UpdateDepths = &qUpdatePDepths, b.UpdateValue = &qUpdatePValue, b.DeleteValue = &qDeletePValue;
      b.InsertValue = &qInsertPValue, b.DeleteAllValues = &qDeleteAllPValues;
      break;
    case dttPText:
      b.Names = &qPTextNames, b.Table = &cdsPText, b.Depths = &qGetPTextDepths, b.Values = &qGetPTValues;
      b.UpdateDepths = &qUpdatePTDepths, b.UpdateValue = &qUpdatePTValue, b.DeleteValue = &qDeletePTValue;
      b.InsertValue = &qInsertPTValue, b.DeleteAllValues = &qDeleteAllPTValues;
      break;
    case dttUnknown:
      break;
  }
  return b;
}

TClientDataSet* Tdm::TrackTable(TDataTrackType Kind) {
  const TTrackKindInfo* info = Track_Kind_Info(Kind);
  return info ? Track_Binding(Kind).Table->get() : nullptr;
}

int Tdm::Add_Track_Table_Listener(TTrackTableReplaced listener) {
  fTrackTableListeners.emplace_back(++fNextTrackTableListener, std::move(listener));
  return fNextTrackTableListener;
}

void Tdm::Remove_Track_Table_Listener(int key) {
  std::erase_if(fTrackTableListeners, [key](const auto& entry) { return entry.first == key; });
}

void Tdm::DataSetAfterInsert(TClientDataSet& DataSet) {
  if (!qLocNames.Active()) qLocNames.Open();
  if (qLocNames.IsEmpty() || qLocNames.FieldByName("BhId").IsNull()) {
    Report_Run_Information("You must first create a Borehole.");
    DataSet.Cancel();
    throw EZardozAbort();
  }
  DataSet.FieldByName("BhId").SetAsInteger(current_log());
}

// --- Structure ------------------------------------------------------------------------------

// The used names hold the fixed columns' own names as well as their
// component names ("IntervalDepth1"), so that a type called like a fixed
// column (written into the type table by other means than its editor) gets
// a numbered name instead of a clashing column.
void Tdm::Create_Track_DataSet(TDataTrackType Kind) {
  TTrackBinding b = Track_Binding(Kind);
  const TTrackKindInfo& info = *b.Info;
  if (*b.Table) {
    // Copied first: a listener may remove itself.
    const auto listeners = fTrackTableListeners;
    for (const auto& listener : listeners) listener.second(b.Table->get());
  }
  *b.Table = std::make_unique<TClientDataSet>(std::string("cds") + info.Table);
  TClientDataSet& table = **b.Table;
  b.Columns->clear();
  std::vector<std::string> used;
  if (!b.Names->Active()) b.Names->Open();

  auto add = [&](const std::string& name, TFieldType type, const std::string& caption, bool visible, bool read_only,
                 bool required, const std::string& component) -> TField& {
    TField& field = table.AddField(name, type, 0, required);
    field.DisplayLabel = caption;
    field.Visible = visible;
    field.ReadOnly = read_only;
    if (type == TFieldType::ftFloat) {
      field.DisplayFormat = Float_Display_Format;
      field.EditFormat = Float_Edit_Format;
    }
    used.push_back(std::string(info.Table) + component);
    used.push_back(name);
    return field;
  };
  add("BhId", TFieldType::ftInteger, "BhId", false, false, true, "BhId");
  if (info.Interval) {
    add("Depth1", TFieldType::ftFloat, "Depth to Top", true, false, true, "Depth1");
    add("Depth2", TFieldType::ftFloat, "Depth to Base", true, false, true, "Depth2");
  } else {
    add("Depth", TFieldType::ftFloat, "Depth", true, false, true, "Depth");
  }
  if (info.Dated) add("SampleDate", TFieldType::ftDateTime, "Sample Date", true, false, true, "Date");
  for (const std::string& name : Coordinate_Columns(info))
    add(name, TFieldType::ftFloat, name, false, true, false, name);

  for (const TTypeRow& type : Visible_Types(*b.Names, !info.Text)) {
    std::string name = Strip_To_Alphanumeric(type.Name);
    if (Holds_dm_track_tables(used, name)) {
      b.Names->Locate(b.Names->Fields(0).FieldName(), {TDbValue::Integer(type.Id)});
      int counter = -1;
      MakeUniqueTrackName(*b.Names, used, counter, name);
    }
    if (info.Text) {
      TField& value = table.AddField(name, TFieldType::ftWideString, 255);
      value.DisplayLabel = type.Name;
      value.DisplayWidth = 160;
    } else {
      TField& value = table.AddField(name, TFieldType::ftFloat);
      value.DisplayLabel = type.Units.empty() ? type.Name : Format_Text("%s (%s)", type.Name, type.Units);
      value.DisplayWidth = 7;
      value.DisplayFormat = Float_Display_Format;
      value.EditFormat = Float_Edit_Format_Long;
    }
    TField& id = table.AddField(name + "Id", TFieldType::ftInteger);
    id.DisplayLabel = name + "Id";
    id.Visible = false;
    id.Tag = 1;
    used.push_back(name);
    used.push_back(name + "Id");
    b.Columns->push_back(type.Id);
  }

  std::string index;
  for (const TKeyColumn& key : Key_Columns(info)) index += (index.empty() ? "" : ";") + std::string(key.Column);
  table.SetIndexFieldNames(index);
  table.AfterInsert = [this](TClientDataSet& d) { DataSetAfterInsert(d); };
  table.BeforePost = [this, Kind](TClientDataSet& d) { Track_Before_Post(Kind, d); };
  table.AfterPost = [this, Kind](TClientDataSet& d) { Track_After_Post(Kind, d); };
  table.BeforeDelete = [this, Kind](TClientDataSet& d) { Track_Before_Delete(Kind, d); };
}

// --- Loading --------------------------------------------------------------------------------

void Tdm::Load_Track_Table(TDataTrackType Kind) {
  TTrackBinding b = Track_Binding(Kind);
  if (b.Names->Active() && *b.Table)
    (*b.Table)->Close();
  else
    Create_Track_DataSet(Kind);
  TClientDataSet& table = **b.Table;
  // Filling the table is no edit: nothing is written back.
  TClientDataSet::TEvent before_post = std::move(table.BeforePost), after_post = std::move(table.AfterPost);
  table.BeforePost = nullptr;
  table.AfterPost = nullptr;
  table.CreateDataSet();
  table.DisableControls();
  try {
    Fill_Track_Table(b);
  } catch (...) {
    b.Depths->Close();
    b.Values->Close();
    table.EnableControls();
    table.BeforePost = std::move(before_post);
    table.AfterPost = std::move(after_post);
    throw;
  }
  table.First();
  table.MergeChangeLog();
  table.EnableControls();
  table.BeforePost = std::move(before_post);
  table.AfterPost = std::move(after_post);
}

// The depth query lists each depth key once per distinct set of stored
// coordinates, highest first; the first row of a key takes all its values
// and later rows of the same key find none and are dropped.
void Tdm::Fill_Track_Table(TTrackBinding& b) {
  const TTrackKindInfo& info = *b.Info;
  TClientDataSet& table = **b.Table;
  const std::vector<TKeyColumn> key_columns = Key_Columns(info);
  const int bhid = current_log();
  b.Depths->Close();
  b.Depths->ParamByName("BhId").Value = TDbValue::Integer(bhid);
  b.Depths->Open();
  if (!b.Depths->IsEmpty()) {
    b.Values->Close();
    b.Values->ParamByName("BhId").Value = TDbValue::Integer(bhid);
    b.Values->Open();
    for (; !b.Depths->Eof(); b.Depths->Next()) {
      std::vector<TDbValue> key;
      for (const TKeyColumn& column : key_columns) key.push_back(b.Depths->FieldByName(column.Column).Value());
      const bool complete = std::none_of(key.begin(), key.end(), [](const TDbValue& v) { return v.IsNull(); });
      table.Append();
      table.FieldByName("BhId").SetAsInteger(bhid);
      for (size_t k = 0; k < key.size(); ++k) table.FieldByName(key_columns[k].Column).SetValue(key[k]);
      for (const std::string& name : Coordinate_Columns(info))
        SetReadOnlyFieldValue(table.FieldByName(name), b.Depths->FieldByName(name).Value());
      bool holds_data = false;
      for (; !b.Values->Eof(); b.Values->Next()) {
        bool same_key = true;
        for (size_t k = 0; k < key.size() && same_key; ++k)
          same_key = Same(b.Values->FieldByName(key_columns[k].Column).Value(), key[k]);
        if (!same_key) break;
        const int type = static_cast<int>(b.Values->FieldByName(info.TypeIdField).AsInteger());
        const auto at = std::find(b.Columns->begin(), b.Columns->end(), type);
        if (at == b.Columns->end()) continue;  // a hidden or unknown type
        const int column = info.FixedColumns + 2 * static_cast<int>(at - b.Columns->begin());
        try {
          table.Fields(column).SetValue(b.Values->FieldByName("Value").Value());
          table.Fields(column + 1).SetValue(b.Values->FieldByName(info.IdField).Value());
          holds_data = true;
        } catch (const EOvError&) {
          // A value that its column cannot hold is left out.
        }
      }
      // A key with an empty part cannot stand in the table, whose key
      // columns are required.
      if (holds_data && complete)
        table.Post();
      else
        table.Cancel();
    }
  }
  b.Depths->Close();
  b.Values->Close();
}

void Tdm::LoadIntervalTable() { Load_Track_Table(dttIData); }
void Tdm::LoadTmIntervalTable() { Load_Track_Table(dttTData); }
void Tdm::LoadITextTable() { Load_Track_Table(dttIText); }
void Tdm::LoadPointTable() { Load_Track_Table(dttPData); }
void Tdm::LoadPTextTable() { Load_Track_Table(dttPText); }

// --- Writing back ---------------------------------------------------------------------------

void Tdm::Track_Before_Post(TDataTrackType Kind, TClientDataSet& DataSet) {
  for (const TKeyColumn& key : Key_Columns(*Track_Kind_Info(Kind)))
    if (!DataSet.FieldByName(key.Column).IsNull()) return;
  DataSet.Cancel();
  throw EZardozAbort();
}

void Tdm::Track_Before_Delete(TDataTrackType Kind, TClientDataSet& DataSet) {
  TTrackBinding b = Track_Binding(Kind);
  TDbParams params = {{"BhId", DataSet.FieldByName("BhId").Value()}};
  for (const TKeyColumn& key : Key_Columns(*b.Info))
    params.push_back({key.OldParam, DataSet.FieldByName(key.Column).Value()});
  Run_Track_Command(*b.DeleteAllValues, params);
}

void Tdm::Run_Track_Command(TDbQuery& Command, const TDbParams& Params) {
  for (const TDbParam& param : Params) Command.ParamByName(param.Name).Value = param.Value;
  Command.ExecSQL();
}

// Each post is written at once: the rows of the change log (normally the
// posted row alone) are compared with their values before the edit. When a
// statement fails, the table is read again, so that it shows what is stored
// and no statement runs twice on a later post.
void Tdm::Track_After_Post(TDataTrackType Kind, TClientDataSet& DataSet) {
  if (fTrackWriting) return;
  const int changes = DataSet.ChangeCount();
  if (changes == 0) return;
  TTrackBinding b = Track_Binding(Kind);
  fTrackWriting = true;
  try {
    std::vector<std::vector<TDbValue>> refresh;
    if (changes == 1) {
      if (Write_Track_Row(b, DataSet)) refresh.emplace_back();
    } else {
      const int current = DataSet.RecNo();
      for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        if (Write_Track_Row(b, DataSet)) refresh.emplace_back();
      DataSet.SetRecNo(current);
    }
    DataSet.MergeChangeLog();
  } catch (...) {
    fTrackWriting = false;
    try {
      if (b.Names->Active())
        Load_Track_Table(Kind);
      else
        DataSet.MergeChangeLog();
    } catch (const std::exception& error) {
      Zardoz_Log_Line(std::string("Reading the track table again failed: ") + error.what());
    }
    throw;
  }
  fTrackWriting = false;
}

// Writes one row's changes; true when it added values or moved its key, so
// that its samples need coordinates.
bool Tdm::Write_Track_Row(TTrackBinding& b, TClientDataSet& DataSet) {
  const TUpdateStatus status = DataSet.UpdateStatus();
  if (status == TUpdateStatus::usUnmodified) return false;
  const TTrackKindInfo& info = *b.Info;
  const std::vector<TKeyColumn> key_columns = Key_Columns(info);
  const TDbValue bhid = DataSet.FieldByName("BhId").Value();
  bool refresh = false;
  std::vector<std::pair<int, std::int64_t>> added;  // id column, new id

  if (status == TUpdateStatus::usModified) {
    bool moved = false;
    TDbParams params = {{"BhId", bhid}};
    for (const TKeyColumn& key : key_columns) {
      const TField& field = DataSet.FieldByName(key.Column);
      moved = moved || !Same(field.Value(), field.OldValue());
      params.push_back({key.NewParam, field.Value()});
      params.push_back({key.OldParam, field.OldValue()});
    }
    if (moved) {
      Run_Track_Command(*b.UpdateDepths, params);
      refresh = true;
    }
  }
  for (size_t k = 0; k < b.Columns->size(); ++k) {
    const int column = info.FixedColumns + 2 * static_cast<int>(k);
    const TField& value = DataSet.Fields(column);
    const TField& id = DataSet.Fields(column + 1);
    const TDbValue now = value.Value();
    const TDbValue before = status == TUpdateStatus::usModified ? value.OldValue() : TDbValue();
    if (!now.IsNull() && !before.IsNull()) {
      if (!Same(now, before)) Run_Track_Command(*b.UpdateValue, {{"Value", now}, {info.IdField, id.Value()}});
    } else if (now.IsNull() && !before.IsNull()) {
      Run_Track_Command(*b.DeleteValue, {{info.IdField, id.Value()}});
    } else if (!now.IsNull()) {
      added.emplace_back(column + 1, Insert_Track_Value(b, DataSet, (*b.Columns)[k], now));
      refresh = true;
    }
  }
  // Later edits of an added value address its stored row by this id.
  if (!added.empty()) {
    DataSet.Edit();
    for (const auto& [column, new_id] : added) DataSet.Fields(column).SetAsInteger(new_id);
    DataSet.Post();
  }
  if (refresh) {
    std::vector<TDbValue> key;
    for (const TKeyColumn& column : key_columns) key.push_back(DataSet.FieldByName(column.Column).Value());
    // The sample date of a dated kind is no depth.
    const std::vector<TDbValue> depths(key.begin(), key.begin() + (info.Interval ? 2 : 1));
    Warn_Depths_Below_Total_Depth(bhid.IsNull() ? -1 : static_cast<int>(bhid.AsInteger()), depths);
    Recalc_Track_XYZ(info.Type, key);
  }
  return refresh;
}

std::int64_t Tdm::Insert_Track_Value(TTrackBinding& b, TClientDataSet& DataSet, int TypeId, const TDbValue& Value) {
  const TTrackKindInfo& info = *b.Info;
  TDbParams params = {
      {"BhId", DataSet.FieldByName("BhId").Value()}, {info.TypeIdField, TDbValue::Integer(TypeId)}, {"Value", Value}};
  std::string condition = "[BhId] = :BhId AND [" + std::string(info.TypeIdField) + "] = :" + info.TypeIdField;
  for (const TKeyColumn& key : Key_Columns(info)) {
    params.push_back({key.Column, DataSet.FieldByName(key.Column).Value()});
    condition += " AND [" + std::string(key.Column) + "] = :" + key.Column;
  }
  Run_Track_Command(*b.InsertValue, params);
  auto query =
      New_Query("SELECT Max([" + std::string(info.IdField) + "]) FROM [" + info.Table + "] WHERE " + condition);
  for (const TDbParam& param : params)
    if (param.Name != "Value") query->ParamByName(param.Name).Value = param.Value;
  query->Open();
  return query->Fields(0).AsInteger();
}

// The coordinates of the current borehole's value rows at one depth key
// (every sample date of a time-interval depth pair), from the borehole's
// cached path. A borehole waiting for its full computation is left to it.
void Tdm::Recalc_Track_XYZ(TDataTrackType Kind, const std::vector<TDbValue>& Key) {
  if (Editing_dm_track_tables(qLocData)) qLocDataBeforePost(qLocData);
  if (!qLocNames.Active()) qLocNames.Open();
  if (qLocNames.IsEmpty() || qLocNames.FieldByName("NeedXYZCalc").AsBoolean()) return;
  const TTrackKindInfo& info = *Track_Kind_Info(Kind);
  std::string sql = "SELECT [BhId], [" + std::string(info.IdField) + "], ";
  sql += info.Interval ? "[Depth1], [Depth2], [X1], [Y1], [Z1], [X2], [Y2], [Z2]" : "[Depth], [X], [Y], [Z]";
  sql += " FROM [" + std::string(info.Table) + "] WHERE [BhId] = :BhId";
  sql += info.Interval ? " AND [Depth1] = :var0 AND [Depth2] = :var1" : " AND [Depth] = :var0";
  auto query = New_Query(sql);
  query->ParamByName("BhId").Value = TDbValue::Integer(current_log());
  query->ParamByName("var0").Value = Key[0];
  if (info.Interval) query->ParamByName("var1").Value = Key[1];
  query->Open();
  for (; !query->Eof(); query->Next()) {
    query->Edit();
    SetRowXYZFromSnake(*query);
    query->Post();
  }
}

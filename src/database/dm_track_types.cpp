// The rules of the track type tables (names double as column names of the
// wide tables) and the queries through which engines read layer units.

#include <algorithm>

#include "core/format_text.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "core/db/db_error.h"

namespace {

std::string Bracketed_dm_track_types(const std::string& name) {
  if (name.empty() || name.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table or field name \"" + name + "\"");
  return "[" + name + "]";
}

bool Holds_dm_track_types(const std::vector<std::string>& list, const std::string& value) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& item) { return Texts_Equal(item, value, false); });
}

std::string Numbered(const std::string& name, int counter) { return Format_Text("%s_%2.2d", name, counter); }

}  // namespace

// An empty names table gets the row "Undefined" for the user who edits the
// boreholes' tracks; a command or a script that only reads tracks changes
// nothing in the project, and one that writes them names its own types.
void Tdm::NamesAfterOpen(TDbQuery& DataSet) {
  if (!DataSet.IsEmpty() || Zardoz_Command_Running() || Zardoz_Get_Batch_Mode()) return;
  DataSet.Append();
  DataSet.FieldByName("Name").SetAsString("Undefined");
  DataSet.FieldByName("Visible").SetAsBoolean(true);
  DataSet.FieldByName("SortOrder").SetAsFloat(1);
  DataSet.FieldByName("Page").SetAsInteger(1);
  DataSet.Post();
}

void Tdm::NamesAfterInsert(TDbQuery& DataSet) {
  DataSet.FieldByName("Visible").SetAsBoolean(true);
  DataSet.FieldByName("SortOrder").SetAsFloat(DataSet.RecordCount() + 1);
  DataSet.FieldByName("Page").SetAsInteger(1);
}

void Tdm::Names_Before_Post(TDataTrackType Kind, TDbQuery& DataSet) {
  const TTrackKindInfo& info = *Track_Kind_Info(Kind);
  const std::string name = DataSet.FieldByName("Name").AsString();
  if (name.empty())
    throw EDbError(std::string("The ") + info.Caption +
                   " Column Name must have a value.\r\nPress Ctrl-Del to delete a " + info.Caption + " entry.");
  CheckTrackName(name, TrackTable(Kind), info.FixedColumns);
}

void Tdm::qIntervalNamesBeforePost(TDbQuery& DataSet) { Names_Before_Post(dttIData, DataSet); }
void Tdm::qTmIntervalNamesBeforePost(TDbQuery& DataSet) { Names_Before_Post(dttTData, DataSet); }
void Tdm::qITextNamesBeforePost(TDbQuery& DataSet) { Names_Before_Post(dttIText, DataSet); }
void Tdm::qPointNamesBeforePost(TDbQuery& DataSet) { Names_Before_Post(dttPData, DataSet); }
void Tdm::qPTextNamesBeforePost(TDbQuery& DataSet) { Names_Before_Post(dttPText, DataSet); }

// A track name may equal a track column further right, not one of the
// fixed columns (BhId, the depths, the date and the coordinates).
void Tdm::CheckTrackName(const std::string& Name, TClientDataSet* DataSet, int FixedColumns) {
  if (!DataSet) return;
  for (const std::string& candidate : {Name, Strip_To_Alphanumeric(Name)}) {
    const TField* field = DataSet->FindField(candidate);
    if (field && field->Index() + 1 <= FixedColumns) throw EDbError(Format_Text("\"%s\" is an invalid name.", Name));
  }
}

void Tdm::MakeUniqueTrackName(TDbQuery& Names, const std::vector<std::string>& Used, int& Counter, std::string& Name) {
  const TDbValue type_id = Names.Fields(0).Value();
  const std::string stored = Names.FieldByName("Name").AsString();
  for (;;) {
    do {
      if (++Counter > 99)
        throw EOvError(Format_Text("Way too many similar names (%s) for the dataset %s.", Name, ComponentName(Names)));
    } while (Holds_dm_track_types(Used, Numbered(Name, Counter)));
    const std::string renamed = Numbered(stored, Counter);
    const bool taken = Names.Locate("Name", {TDbValue::Text(renamed)}, {true, false});
    Names.Locate(Names.Fields(0).FieldName(), {type_id});
    if (taken) continue;
    Names.Edit();
    Names.FieldByName("Name").SetAsString(renamed);
    PostDataSet(Names);
    Name = Strip_To_Alphanumeric(renamed);
    return;
  }
}

void Tdm::ClearUndefinedTrack(TDataTrackType typ) {
  const TTrackKindInfo* info = Track_Kind_Info(typ);
  if (!info) return;
  const std::string t = info->Table;
  ADOConnection1.Execute(
      Adjusted("DELETE FROM [" + t + "Type] WHERE NOT EXISTS (SELECT NULL FROM [" + t + "] WHERE ([" + t + "Type].[" +
               t + "TypeId] = [" + t + "].[" + t + "TypeId])) AND ([Name]=:Name)"),
      {{"Name", TDbValue::Text("Undefined")}});
}

std::unique_ptr<TDbQuery> Tdm::GetUnits(const std::string& TableName, bool Show_All, const std::string& OrderBy) {
  const std::string table = Bracketed_dm_track_types(TableName);
  std::string sql = "SELECT * FROM " + table + " ";
  if (!Show_All) sql += "WHERE [ShowInLegend] = :Shown";
  sql += " ORDER BY " + Bracketed_dm_track_types(OrderBy.empty() ? std::string("Name") : OrderBy);
  auto query = New_Query(sql);
  if (!Show_All) query->ParamByName("Shown").Value = TDbValue::Boolean(true);
  // The units of a table are read for legends and look-ups: an empty table
  // gives none and stays empty (the editors of the type tables give it its
  // "Undefined" row).
  query->Open();
  return query;
}

std::unique_ptr<TDbQuery> Tdm::GetUnits(TLayerTrackType UnitType, bool Show_All, const std::string& OrderBy) {
  if (UnitType == lttUnknown) throw EOvError("Assertion failed: a layer kind is required");
  return GetUnits(Layer_Type_Table(UnitType), Show_All, OrderBy);
}

std::unique_ptr<TDbQuery> Tdm::GetAquiferUnits(bool Show_All, const std::string& OrderBy) {
  return GetUnits("AquiferType", Show_All, OrderBy);
}
std::unique_ptr<TDbQuery> Tdm::GetBitmapUnits(bool Show_All, const std::string& OrderBy) {
  return GetUnits("BitmapType", Show_All, OrderBy);
}
std::unique_ptr<TDbQuery> Tdm::GetLithUnits(bool Show_All, const std::string& OrderBy) {
  return GetUnits("LithType", Show_All, OrderBy);
}
std::unique_ptr<TDbQuery> Tdm::GetStratUnits(bool Show_All, const std::string& OrderBy) {
  return GetUnits("StratType", Show_All, OrderBy);
}
std::unique_ptr<TDbQuery> Tdm::GetHydroStratUnits(bool Show_All, const std::string& OrderBy) {
  return GetUnits("HydroStratType", Show_All, OrderBy);
}
std::unique_ptr<TDbQuery> Tdm::GetWellConstUnits(bool Show_All, const std::string& OrderBy) {
  return GetUnits("WellConstructionType", Show_All, OrderBy);
}

// The third null test is of X (not of the dip's position in the list): a
// unit without computed coordinates has no structure to show.
std::unique_ptr<TDbQuery> Tdm::GetStratStructure(const std::string& Strat_Name, bool AllBhs, bool Top) {
  const char* const d = Top ? "D1DipDirection" : "D2DipDirection";
  const char* const a = Top ? "D1DipAngle" : "D2DipAngle";
  const std::string x = Top ? "X1" : "X2", y = Top ? "Y1" : "Y2", z = Top ? "Z1" : "Z2";
  std::string sql = Format_Text(
      "SELECT Stratigraphy.%s, Stratigraphy.%s, Stratigraphy.%s, Stratigraphy.%s, Stratigraphy.%s, "
      "Location.Easting, Location.Northing, Location.Elevation, Location.CollarElevation, Location.BhId FROM "
      "StratType INNER JOIN (Location INNER JOIN Stratigraphy ON Location.BhId = Stratigraphy.BhId) ON "
      "StratType.StratTypeId = Stratigraphy.StratTypeId WHERE (Not IsNull([%s])) AND (Not IsNull([%s])) AND (Not "
      "IsNull([%s])) AND ((StratType.Name)=:Strat)",
      d, a, x, y, z, d, a, x);
  if (!AllBhs) sql += "  AND ((Location.Enabled)=:Enabled)";
  auto query = std::make_unique<TDbQuery>(ADOConnection1);
  query->SetSQL(sql);
  query->ParamByName("Strat").Value = TDbValue::Text(Strat_Name);
  if (!AllBhs) query->ParamByName("Enabled").Value = TDbValue::Boolean(true);
  query->Open();
  return query;
}

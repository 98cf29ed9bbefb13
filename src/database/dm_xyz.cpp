// Sample coordinates of the project database: every depth-keyed table keeps
// the X, Y and Z of its samples as offsets from the borehole's ground point
// in database units. A borehole whose coordinates are stale (Location
// NeedXYZCalc) is recomputed in one transaction: its path rebuilt, the path
// cache Ouroboros replaced, every table's changed coordinates written and
// the flag cleared, all committed or rolled back together.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>

#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/update_query.h"
#include "database/worm.h"

namespace {

struct TXyzTable {
  const char* Name;
  const char* Key;
  bool Interval;
};

// The depth-keyed tables in the order they are updated. HydroStratigraphy
// keeps computed coordinates like the other layer tables and its readers
// use them, so it is kept up to date with them.
constexpr TXyzTable kXyzTables[] = {
    {"Fracture", "FractureId", false},
    {"Symbol", "SymbolId", false},
    {"Vector", "VectorId", false},
    {"Aquifer", "AquiferId", true},
    {"Bitmap", "BitmapId", true},
    {"RockColor", "RockColorId", true},
    {"Lithology", "LithId", true},
    {"Stratigraphy", "StratId", true},
    {"HydroStratigraphy", "HydroStratId", true},
    {"Pattern", "PatternId", true},
    {"WellConstruction", "WellConstructionId", true},
    {"TmInterval", "TmIntervalId", true},
    {"Interval", "IntervalId", true},
    {"IText", "ITextId", true},
    {"Point", "PointId", false},
    {"PText", "PTextId", false},
};

std::string Track_Table(TDataTrackType TrackType) {
  switch (TrackType) {
    case dttIData:
      return "Interval";
    case dttIText:
      return "IText";
    case dttPData:
      return "Point";
    case dttPText:
      return "PText";
    case dttTData:
      return "TmInterval";
    case dttUnknown:
      break;
  }
  return {};
}

std::string Joined_Ids(const std::vector<int>& BhIds) {
  std::string list;
  for (int id : BhIds) list += (list.empty() ? "" : ",") + std::to_string(id);
  return list;
}

bool Every_Borehole(const std::vector<int>& BhIds) { return BhIds.size() == 1 && BhIds[0] == -1; }

void Set_Read_Only_Field(TDbField& field, const TDbValue& value) {
  const bool read_only = field.ReadOnly;
  field.ReadOnly = false;
  field.SetValue(value);
  field.ReadOnly = read_only;
}

double Small_To_Zero(double value) { return std::fabs(value) < 1E-6 ? 0 : value; }

// The path records of a borehole into the path cache, through the prepared
// insert of its rows.
void Store_Path_Cache(TDbCommand& insert, int BhId, const TWorm& worm) {
  insert.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  TDbValue& x = insert.ParamByName("X").Value;
  TDbValue& y = insert.ParamByName("Y").Value;
  TDbValue& z = insert.ParamByName("Z").Value;
  TDbValue& depth = insert.ParamByName("Depth").Value;
  TDbValue& azimuth = insert.ParamByName("Azimuth").Value;
  TDbValue& inclination = insert.ParamByName("Inclination").Value;
  for (int k = 0; k < worm.WormCount(); ++k) {
    const TWormRec rec = worm.WormRec(k);
    x = TDbValue::Real(rec.x);
    y = TDbValue::Real(rec.y);
    z = TDbValue::Real(rec.z);
    depth = TDbValue::Real(rec.Depth);
    azimuth = TDbValue::Real(rec.Azimuth);
    inclination = TDbValue::Real(rec.Inclination);
    insert.Execute();
  }
}

}  // namespace

// --- Stale flags ---------------------------------------------------------------------------

void Tdm::SetNeedXYZCalc(int BhId, bool Value) {
  qUpLocXYZ.ParamByName("Vald").Value = TDbValue::Boolean(Value);
  qUpLocXYZ.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  qUpLocXYZ.ExecSQL();
}

void Tdm::SetNeedXYZCalc(const std::vector<int>& BhIds, bool Value) {
  if (BhIds.empty() || BhIds[0] < 0) return;
  ADOConnection1.Execute(fPvrSupp->AdjustQueryString("UPDATE [Location] SET [NeedXYZCalc] = :Value WHERE [BhId] in (" +
                                                     Joined_Ids(BhIds) + ")"),
                         {{"Value", TDbValue::Boolean(Value)}});
}

void Tdm::SetNeedXYZCalcForDeviated() {
  qUpDeviatedLoc.ParamByName("var").Value = TDbValue::Boolean(true);
  qUpDeviatedLoc.ExecSQL();
}

// --- Updaters --------------------------------------------------------------------------------

TUpdateQueryList Tdm::BuildUpdateQueryList() {
  std::vector<std::string> measures = GetProjInfoCategory("DepthsMeasure");
  std::sort(measures.begin(), measures.end());
  const std::vector<std::string> tables = ADOConnection1.TableNames();
  TUpdateQueryList list;
  // The defaults a project lacks are stored together: a commit each waited
  // for the disk sixteen times on a project's first computation.
  std::vector<std::string> missing;
  for (const TXyzTable& table : kXyzTables) {
    const std::string name = table.Name;
    if (std::none_of(tables.begin(), tables.end(), [&](const std::string& t) { return Texts_Equal(t, name, false); }))
      continue;
    const auto item = std::find_if(measures.begin(), measures.end(), [&](const std::string& line) {
      return Texts_Equal(line.substr(0, line.find('=')), name, false);
    });
    bool use_offset = false;
    if (item != measures.end()) {
      use_offset = Text_To_Integer_Def(item->substr(item->find('=') + 1), 0) > 0;
    } else {
      Zardoz_Show_Line_Fmt("No 'DepthsMeasure' found for '%s'", name);
      missing.push_back(name);
      measures.push_back(name + "=0");
    }
    if (table.Interval)
      list.push_back(std::make_unique<TUpdateQueryRange>(table.Key, name, ADOConnection1, *fPvrSupp, use_offset));
    else
      list.push_back(std::make_unique<TUpdateQueryPoint>(table.Key, name, ADOConnection1, *fPvrSupp, use_offset));
  }
  if (!missing.empty()) {
    ADOConnection1.BeginTrans();
    try {
      for (const std::string& name : missing) InsertProjInfoVal("DepthsMeasure", name, "0");
      ADOConnection1.CommitTrans();
    } catch (...) {
      ADOConnection1.RollbackTrans();
      throw;
    }
  }
  return list;
}

std::unique_ptr<TUpdateQueryCustom> Tdm::CreateUpdateQuery(const std::string& TableName) {
  if (TableName.empty() || TableName.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table name \"" + TableName + "\"");
  TDbQuery sample(ADOConnection1);
  sample.SetSQL(fPvrSupp->AdjustQueryString("SELECT TOP 1 * FROM [" + TableName + "]"));
  sample.Open();
  const std::string key = sample.Fields(0).FieldName();
  const bool interval = sample.FindField("X1") != nullptr;
  sample.Close();
  const bool use_offset = UseDepthOffset(TableName);
  if (interval) return std::make_unique<TUpdateQueryRange>(key, TableName, ADOConnection1, *fPvrSupp, use_offset);
  return std::make_unique<TUpdateQueryPoint>(key, TableName, ADOConnection1, *fPvrSupp, use_offset);
}

// --- One borehole ----------------------------------------------------------------------------

std::unique_ptr<TWorm> Tdm::BuildSnake(int BhId) {
  // Read afresh: the collar query may still hold this borehole's row from
  // before the edit that made its coordinates stale (a new total depth or
  // collar elevation), and the path must follow the row as it is now.
  Position_Collar(BhId, true);
  auto worm = std::make_unique<TWorm>(Resolution_In_Z_Units(), qLocCollar.FieldByName("TotalDepth").AsFloat());
  worm->SetBhId(BhId);
  worm->SetBhName(qLocCollar.FieldByName("Name").AsString());
  // A collar without its own elevation stands on the ground.
  const TDbField& collar = qLocCollar.FieldByName("CollarElevation");
  if (!collar.IsNull()) worm->SetStickup(collar.AsFloat() - qLocCollar.FieldByName("Elevation").AsFloat());

  Delete_From_Table("Ouroboros", BhId);
  const std::vector<TSurveyRec> survey = Read_Survey(BhId, worm->BhName());
  const bool surveyed = !survey.empty();
  for (const TSurveyRec& station : survey) worm->Add_Survey_Point(station.Depth, station.Azimuth, station.Inclination);
  worm->BuildWorm();
  if (surveyed && worm->WormCount() > 0) {
    if (!fSnakeInsert)
      fSnakeInsert = std::make_unique<TDbCommand>(
          ADOConnection1, fPvrSupp->AdjustQueryString(
                              "INSERT INTO [Ouroboros]( [BhId], [X], [Y], [Z], [Depth], [Azimuth], [Inclination] )  "
                              "VALUES( :BhId, :X, :Y, :Z, :Depth, :Azimuth, :Inclination )"));
    Store_Path_Cache(*fSnakeInsert, BhId, *worm);
  }
  ADOConnection1.Execute(
      fPvrSupp->AdjustQueryString("UPDATE [Location] SET [Orientation] = :Orientation WHERE [BhId] = :BhId"),
      {{"Orientation", TDbValue::Integer(static_cast<int>(worm->Orientation()) + 1)},
       {"BhId", TDbValue::Integer(BhId)}});
  return worm;
}

void Tdm::UpdateXYZValues(int BhId, TUpdateQueryList* oList, std::unique_ptr<TWorm>& worm) {
  worm.reset();
  if (Zardoz_Cancelled) return;
  TUpdateQueryList own;
  if (!oList) {
    own = BuildUpdateQueryList();
    oList = &own;
  }
  ADOConnection1.BeginTrans();
  std::string name;
  try {
    worm = BuildSnake(BhId);
    name = worm->BhName();
    Zardoz_Show_Line_Fmt("Calculating XYZ Values for '%s'.", name);
    const size_t total = oList->size();
    size_t done = 0;
    for (const auto& updater : *oList) {
      updater->UpdateXYZRecs(BhId, *worm);
      if (Zardoz_Cancelled) break;
      Zardoz_Progress(static_cast<double>(++done), static_cast<double>(total));
    }
    if (!Zardoz_Cancelled) SetNeedXYZCalc(BhId, false);
  } catch (const std::exception& error) {
    // The connection keeps no list of provider errors, so the message of
    // the error itself is shown, marked as such.
    Zardoz_Cancelled = true;
    Report_Run_Error("Error", error.what());
    Zardoz_Cancelled = true;
  }
  if (!Zardoz_Cancelled) {
    ADOConnection1.CommitTrans();
    return;
  }
  // Rolled back before anything else is read: after a failed statement the
  // server answers nothing more inside the transaction.
  worm.reset();
  ADOConnection1.RollbackTrans();
  if (name.empty()) {
    qGetBhName.ParamByName("BhId").Value = TDbValue::Integer(BhId);
    qGetBhName.Open();
    if (!qGetBhName.IsEmpty()) name = qGetBhName.Fields(0).AsString();
    qGetBhName.Close();
  }
  Report_Run_Warning(Format_Text("Operation Canceled. No XYZ Values were changed for '%s'.", name));
  Zardoz_Cancelled = true;
}

void Tdm::UpdateXYZValues(int BhId, TUpdateQueryList* oList) {
  std::unique_ptr<TWorm> worm;
  UpdateXYZValues(BhId, oList, worm);
}

// --- Boreholes without a survey ------------------------------------------------------------

std::vector<int> Tdm::Unsurveyed_Boreholes(const std::vector<int>& BhIds) {
  return Unsurveyed_Boreholes(ADOConnection1, BhIds);
}

std::vector<int> Tdm::Unsurveyed_Boreholes(TDbConnection& connection, const std::vector<int>& BhIds) {
  std::vector<int> surveyed;
  {
    TDbQuery stations(connection);
    stations.SetCursorType(TDbCursorType::ForwardOnly);
    stations.SetSQL("SELECT DISTINCT [BhId] FROM [Orientation]");
    for (stations.Open(); !stations.Eof(); stations.Next())
      surveyed.push_back(static_cast<int>(stations.Fields(0).AsInteger()));
  }
  std::sort(surveyed.begin(), surveyed.end());
  std::vector<int> straight;
  for (const int id : BhIds)
    if (!std::binary_search(surveyed.begin(), surveyed.end(), id)) straight.push_back(id);
  return straight;
}

void Tdm::UpdateXYZValues_Unsurveyed(const std::vector<int>& BhIds, const std::vector<TUpdateQueryCustom*>& Tables) {
  if (BhIds.empty() || Zardoz_Cancelled) return;
  const std::string ids = Joined_Ids(BhIds);
  // The boreholes by stickup (the collar above the ground, as BuildSnake
  // takes it), for the tables measured from the collar: a value shared by a
  // group is given to its statement where looking it up for every row took
  // as long as the writing. Most projects have one or a few; many distinct
  // ones are looked up row by row in one statement.
  constexpr size_t Most_Stickup_Groups = 16;
  std::map<double, std::vector<int>> by_stickup;
  const bool offsets = std::any_of(Tables.begin(), Tables.end(), [](const auto* t) { return t->UseOffset; });
  if (offsets) {
    TDbQuery collars(ADOConnection1);
    collars.SetCursorType(TDbCursorType::ForwardOnly);
    collars.SetSQL("SELECT [BhId], [CollarElevation], [Elevation] FROM [Location] WHERE [BhId] IN (" + ids + ")");
    for (collars.Open(); !collars.Eof(); collars.Next()) {
      const TDbField& collar = collars.Fields(1);
      const TDbField& ground = collars.Fields(2);
      const double stickup = collar.IsNull() ? 0 : collar.AsFloat() - (ground.IsNull() ? 0 : ground.AsFloat());
      if (by_stickup.size() <= Most_Stickup_Groups)
        by_stickup[stickup].push_back(static_cast<int>(collars.Fields(0).AsInteger()));
    }
  }
  ADOConnection1.BeginTrans();
  try {
    // The orientation code of a path without stations, as BuildSnake
    // stores it; no path cache is kept for such a path.
    TWorm straight(Resolution_In_Z_Units(), 0);
    straight.BuildWorm();
    Zardoz_Show_Line_Fmt("Calculating XYZ Values for %d boreholes without survey stations.",
                         static_cast<int>(BhIds.size()));
    ADOConnection1.Execute("DELETE FROM [Ouroboros] WHERE [BhId] IN (" + ids + ")");
    for (TUpdateQueryCustom* updater : Tables) {
      if (!updater->UseOffset || by_stickup.size() > Most_Stickup_Groups) {
        updater->Update_Straight_Boreholes(ids, std::nullopt);
        continue;
      }
      for (const auto& [stickup, group] : by_stickup) updater->Update_Straight_Boreholes(Joined_Ids(group), stickup);
    }
    // The path's orientation code and the cleared stale flag in one pass
    // over the collars.
    if (!Zardoz_Cancelled)
      ADOConnection1.Execute(fPvrSupp->AdjustQueryString("UPDATE [Location] SET [Orientation] = :Orientation, "
                                                         "[NeedXYZCalc] = :Need WHERE [BhId] IN (" + ids + ")"),
                             {{"Orientation", TDbValue::Integer(static_cast<int>(straight.Orientation()) + 1)},
                              {"Need", TDbValue::Boolean(false)}});
  } catch (const std::exception& error) {
    Zardoz_Cancelled = true;
    Report_Run_Error("Error", error.what());
    Zardoz_Cancelled = true;
  }
  if (!Zardoz_Cancelled) {
    ADOConnection1.CommitTrans();
    return;
  }
  ADOConnection1.RollbackTrans();
  Report_Run_Warning(
      Format_Text("Operation Canceled. No XYZ Values were changed for %d boreholes.", static_cast<int>(BhIds.size())));
  Zardoz_Cancelled = true;
}

// --- Runs over boreholes -------------------------------------------------------------------

void Tdm::CalculateXYZForBoreholes(const std::vector<int>& BhIds, bool& Success, TUpdateQueryList* oList,
                                   bool OnlyIfNeeded) {
  Success = false;
  const bool pending = Zardoz_Cancelled;
  const TZardozCancelWatch cancel_watch;
  PostConnection();
  const bool remembered = qLocNames.Active() && !qLocNames.IsEmpty();
  const std::int64_t current = remembered ? qLocNames.FieldByName("BhId").AsInteger() : 0;

  std::vector<int> ids;
  if (Every_Borehole(BhIds) || !BhIds.empty()) {
    std::vector<std::string> conditions;
    if (!Every_Borehole(BhIds)) conditions.push_back("[BhId] in (" + Joined_Ids(BhIds) + ") ");
    if (OnlyIfNeeded) conditions.push_back("[NeedXYZCalc] = :Need ");
    std::string sql = "SELECT [BhId] FROM [Location] ";
    for (size_t i = 0; i < conditions.size(); ++i) sql += (i == 0 ? "WHERE " : "AND ") + conditions[i];
    sql += "ORDER BY [BhId]";  // boreholes in a fixed order, run after run
    TDbQuery query(ADOConnection1);
    query.SetCursorType(TDbCursorType::ForwardOnly);
    query.SetSQL(fPvrSupp->AdjustQueryString(sql));
    if (OnlyIfNeeded) query.ParamByName("Need").Value = TDbValue::Boolean(true);
    query.Open();
    if (!query.Eof() && !query.Fields(0).IsNull())
      for (; !query.Eof(); query.Next()) ids.push_back(static_cast<int>(query.Fields(0).AsInteger()));
  }

  auto finish = [&]() {
    // Closing the progress window (and the message that names the borehole
    // left undone) clears the cancel flag, but a cancel given before or
    // during the recomputation belongs to the operation that asked for the
    // paths (a command walking its boreholes): it stays, so that operation
    // stops too instead of going on with the next borehole.
    const bool cancelled = pending || Zardoz_Cancelled || cancel_watch.Cancelled();
    Zardoz_Close();
    RefreshDatabase();
    if (!qLocNames.Active()) qLocNames.Open();
    if (!remembered || !qLocNames.Locate("BhId", {TDbValue::Integer(current)})) qLocNames.First();
    DoScreenCallback();
    if (cancelled) Zardoz_Cancelled = true;
  };
  // Each borehole is still its own unit (a savepoint that a failure rolls
  // back alone), but the boreholes are committed in batches: a commit per
  // borehole waits for the disk every time, which made the recomputation
  // of a large project take minutes where it needs seconds. A batch holds
  // only finished boreholes whose stale flags it clears with them, so a
  // run that stops part way leaves every borehole either done or stale.
  constexpr size_t Boreholes_Per_Commit = 256;
  // A batch holds the project's write lock from its start: another program
  // that writes waits for it (5 s at most), and the program computing
  // positions may only be reading the project for a report. So a batch
  // also ends once it has held the lock this long.
  constexpr auto Batch_Time = std::chrono::milliseconds(250);
  bool batch_open = false;
  std::chrono::steady_clock::time_point batch_start;
  auto open_batch = [&]() {
    if (batch_open) return;
    ADOConnection1.BeginTrans();
    batch_open = true;
    batch_start = std::chrono::steady_clock::now();
  };
  auto batch_long = [&]() { return std::chrono::steady_clock::now() - batch_start >= Batch_Time; };
  auto close_batch = [&]() {
    if (!batch_open) return;
    batch_open = false;
    ADOConnection1.CommitTrans();
  };
  try {
    // The boreholes without survey stations first, many at once; then the
    // others one by one, each on its own path.
    TUpdateQueryList own;
    if (!oList) {
      own = BuildUpdateQueryList();
      oList = &own;
    }
    const std::vector<int> straight = Unsurveyed_Boreholes(ids);
    std::vector<int> surveyed;
    std::set_difference(ids.begin(), ids.end(), straight.begin(), straight.end(), std::back_inserter(surveyed));
    size_t done = 0;
    if (!straight.empty()) {
      // A table without a row has nothing to locate; an empty one costs a
      // probe of its index for every borehole otherwise.
      std::vector<TUpdateQueryCustom*> tables;
      for (const auto& updater : *oList) {
        TDbQuery any(ADOConnection1);
        any.SetCursorType(TDbCursorType::ForwardOnly);
        any.SetSQL(fPvrSupp->AdjustQueryString("SELECT TOP 1 [BhId] FROM [" + updater->TableName() + "]"));
        any.Open();
        const bool rows = !any.Eof();
        while (!any.Eof()) any.Next();
        if (rows) tables.push_back(updater.get());
      }
      // Every group of these boreholes is committed with the others: a
      // commit a group waited for the disk each time. A group that fails
      // or is cancelled is rolled back alone, the ones before it stay done.
      constexpr size_t Straight_Per_Statement = 2000;
      for (size_t first = 0; first < straight.size() && !Zardoz_Cancelled; first += Straight_Per_Statement) {
        const std::vector<int> group(
            straight.begin() + static_cast<std::ptrdiff_t>(first),
            straight.begin() + static_cast<std::ptrdiff_t>(std::min(straight.size(), first + Straight_Per_Statement)));
        open_batch();
        UpdateXYZValues_Unsurveyed(group, tables);
        if (batch_long()) close_batch();
        done += group.size();
        Zardoz_Progress(static_cast<double>(done), static_cast<double>(ids.size()));
      }
      close_batch();
    }
    for (size_t i = 0; i < surveyed.size() && !Zardoz_Cancelled; ++i) {
      open_batch();
      UpdateXYZValues(surveyed[i], oList);
      if ((i + 1) % Boreholes_Per_Commit == 0 || batch_long()) close_batch();
      Zardoz_Progress(static_cast<double>(++done), static_cast<double>(ids.size()));
    }
    close_batch();
    Success = !Zardoz_Cancelled;
  } catch (...) {
    // The boreholes finished before the fault keep their results, as each
    // of them would have had with a commit of its own.
    try {
      close_batch();
    } catch (...) {
      ADOConnection1.RollbackTrans();
    }
    finish();
    throw;
  }
  finish();
}

void Tdm::CalculateXYZValues(TDataTrackType TrackType, const std::vector<int>& BhIds, const std::vector<int>& Tracks,
                             bool& Success) {
  Success = false;
  if (TrackType == dttUnknown) return;
  const std::string table = Track_Table(TrackType);
  TUpdateQueryList list;
  list.push_back(CreateUpdateQuery(table));
  list.front()->SetForTracks(Tracks);
  Zardoz_Show_Line_Fmt("Calculating XYZ Values in the table '%s'.", table);
  CalculateXYZForBoreholes(BhIds, Success, &list, false);
}

void Tdm::CalculateXYZValues(const std::string& TableName, const std::vector<int>& BhIds, bool& Success) {
  Success = false;
  PostConnection();
  TUpdateQueryList list;
  list.push_back(CreateUpdateQuery(TableName));
  Zardoz_Show_Line_Fmt("Calculating XYZ Values for the table '%s'.", TableName);
  CalculateXYZForBoreholes(BhIds, Success, &list, false);
}

bool Tdm::CalculateXYZValues(bool OnlyIfNeeded, bool OnlyDoNulls, TDataTrackType TrackType) {
  TUpdateQueryList list;
  if (TrackType == dttUnknown)
    list = BuildUpdateQueryList();
  else
    list.push_back(CreateUpdateQuery(Track_Table(TrackType)));
  if (OnlyDoNulls)
    for (const auto& updater : list) updater->AdjustQueryForNulls();
  Zardoz_Show_Line("Calculating XYZ Values");
  bool success = false;
  CalculateXYZForBoreholes({-1}, success, &list, OnlyIfNeeded);
  return success;
}

// A failed run over every borehole leaves every borehole stale.
void Tdm::CalcXYZValues(TDataTrackType TrackType, const std::vector<int>& BhIds, const std::vector<int>& Tracks) {
  bool success = false;
  CalculateXYZValues(TrackType, BhIds, Tracks, success);
  if (success) return;
  if (Every_Borehole(BhIds))
    ADOConnection1.Execute("UPDATE [Location] SET [NeedXYZCalc] = :Value", {{"Value", TDbValue::Boolean(true)}});
  else
    SetNeedXYZCalc(BhIds, true);
}

void Tdm::CalcXYZValues(const std::string& TableName, const std::vector<int>& BhIds) {
  bool success = false;
  CalculateXYZValues(TableName, BhIds, success);
  if (success) return;
  if (Every_Borehole(BhIds))
    ADOConnection1.Execute("UPDATE [Location] SET [NeedXYZCalc] = :Value", {{"Value", TDbValue::Boolean(true)}});
  else
    SetNeedXYZCalc(BhIds, true);
}

// --- Marks of stale positions ---------------------------------------------------------------

namespace {

// The depth columns of a depth-keyed table, as its updater reads them.
std::vector<std::string> Depth_Columns(bool interval) {
  return interval ? std::vector<std::string>{"Depth1", "Depth2"} : std::vector<std::string>{"Depth"};
}

}  // namespace

namespace {

// Whether the embedded database holds a trigger of every name the marks
// can have. Marks are made with CREATE TRIGGER IF NOT EXISTS, which leaves
// a trigger of the name alone whatever it says: then there is nothing to
// make, and the tables' columns need not be read (every opening of a
// project but its first). A table rebuilt or added takes its marks' names
// away, and they are made again.
bool every_position_mark_present(TDbConnection& connection) {
  std::vector<std::string> names;
  for (const TXyzTable& table : kXyzTables) {
    const std::string name = "ov_positions_" + Lower_Case(table.Name);
    names.push_back(name + "_insert");
    names.push_back(name + "_update");
  }
  for (const char* name : {"ov_positions_orientation_insert", "ov_positions_orientation_update",
                           "ov_positions_orientation_delete", "ov_positions_location_update",
                           "ov_positions_location_delete"})
    names.emplace_back(name);
  TDbQuery triggers(connection);
  triggers.SetCursorType(TDbCursorType::ForwardOnly);
  triggers.SetSQL("SELECT [name] FROM [sqlite_schema] WHERE [type] = 'trigger'");
  triggers.Open();
  std::vector<std::string> present;
  for (; !triggers.Eof(); triggers.Next()) present.push_back(Lower_Case(triggers.Fields(0).AsString()));
  return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
    return std::find(present.begin(), present.end(), name) != present.end();
  });
}

}  // namespace

void Tdm::Install_Position_Marks() {
  if (ADOConnection1.Provider() == TDbProvider::SQLite && every_position_mark_present(ADOConnection1)) return;
  const std::vector<std::string> tables = ADOConnection1.TableNames();
  auto columns_of = [&](const std::string& table) {
    std::vector<std::string> names;
    if (std::none_of(tables.begin(), tables.end(), [&](const std::string& t) { return Texts_Equal(t, table, false); }))
      return names;
    TDbQuery sample(ADOConnection1);
    sample.SetSQL(fPvrSupp->AdjustQueryString("SELECT TOP 1 * FROM [" + table + "]"));
    sample.Open();
    for (int i = 0; i < sample.FieldCount(); ++i) names.push_back(Upper_Case(sample.Fields(i).FieldName()));
    sample.Close();
    return names;
  };
  auto has_all = [](const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
    return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
      return std::find(names.begin(), names.end(), Upper_Case(w)) != names.end();
    });
  };
  if (!has_all(columns_of("Location"), {"BhId", "NeedXYZCalc", "Elevation", "CollarElevation", "TotalDepth"})) return;
  const bool postgres = ADOConnection1.Provider() == TDbProvider::PostgreSQL;
  const std::string differs = postgres ? " IS DISTINCT FROM " : " IS NOT ";
  const std::string same = postgres ? " IS NOT DISTINCT FROM " : " IS ";

  // A mark: a trigger on one kind of change of a table's rows, with the
  // condition under which the change moves a sample off its stored position.
  struct TMark {
    std::string Name, Table, Events, Condition;
    bool Old_Row = false;  // the borehole of the row as it was (a removal)
  };
  std::vector<TMark> marks;
  for (const TXyzTable& table : kXyzTables) {
    const std::vector<std::string> depths = Depth_Columns(table.Interval);
    std::vector<std::string> watched = depths;
    watched.insert(watched.begin(), "BhId");
    for (const char* axis : {"X", "Y", "Z"})
      for (const std::string& depth : depths) watched.push_back(axis + depth.substr(5));
    if (!has_all(columns_of(table.Name), watched)) continue;
    // A row that comes with its position (a sample saved in an editor, which
    // takes it from the path cache, or an import that placed it) leaves its
    // borehole as it is; one without, or whose depth changed while its
    // position stayed, marks it.
    std::string added, changed = "NEW.[BhId]" + differs + "OLD.[BhId]";
    for (const std::string& depth : depths) {
      const std::string end = depth.substr(5);
      std::string missing, kept;
      for (const char* axis : {"X", "Y", "Z"}) {
        const std::string column = "[" + std::string(axis) + end + "]";
        missing += (missing.empty() ? "" : " OR ") + std::string("NEW.") + column + " IS NULL";
        kept += " AND NEW." + column + same + "OLD." + column;
      }
      // A point without a depth is placed at the collar; an interval's end
      // without one has no position.
      added += (added.empty() ? "" : " OR ") + std::string("(") +
               (table.Interval ? "NEW.[" + depth + "] IS NOT NULL AND " : std::string()) + "(" + missing + "))";
      changed += " OR (NEW.[" + depth + "]" + differs + "OLD.[" + depth + "]" + kept + ")";
    }
    std::string of;
    for (size_t i = 0; i <= depths.size(); ++i) of += (i ? ", [" : " OF [") + watched[i] + "]";
    const std::string name = "ov_positions_" + Lower_Case(table.Name);
    marks.push_back({name + "_insert", table.Name, "INSERT", added});
    marks.push_back({name + "_update", table.Name, "UPDATE" + of, changed});
  }
  if (has_all(columns_of("Orientation"), {"BhId", "Depth", "Azimuth", "Inclination"})) {
    marks.push_back({"ov_positions_orientation_insert", "Orientation", "INSERT", ""});
    marks.push_back({"ov_positions_orientation_update", "Orientation", "UPDATE", ""});
    marks.push_back({"ov_positions_orientation_delete", "Orientation", "DELETE", "", true});
  }
  // The offsets of the samples do not depend on the collar's easting and
  // northing, only on what the path is built from.
  std::string of, moved;
  for (const char* column : {"Elevation", "CollarElevation", "TotalDepth"}) {
    of += (of.empty() ? " OF [" : ", [") + std::string(column) + "]";
    moved += (moved.empty() ? "" : " OR ") + std::string("OLD.[") + column + "]" + differs + "NEW.[" + column + "]";
  }
  marks.push_back({"ov_positions_location_update", "Location", "UPDATE" + of, moved});
  // The path cache is the program's own, derived from the survey: a
  // borehole removed (by an SQL block too) takes its path with it, rather
  // than being refused for rows its user never wrote.
  const bool has_path_cache = has_all(columns_of("Ouroboros"), {"BhId"});

  if (postgres) {
    // Identifiers inside the function body are not translated: they are the
    // folded names the tables have on this server.
    // The server keeps a trigger's column list and condition as a
    // dependency of those columns, which a later change of a column's type
    // (the dictionary's repairs) would then be refused for. So each mark is
    // a function of its own that tests its condition, and its trigger names
    // no column.
    const auto folded = [](const std::string& text) {
      std::string out;
      bool inside = false;
      for (const char c : text) {
        if (c == '[') inside = true;
        else if (c == ']') inside = false;
        else out += inside ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
      }
      return out;
    };
    for (const TMark& mark : marks) {
      const std::string row = mark.Old_Row ? "OLD" : "NEW";
      const std::string update =
          "UPDATE location SET needxyzcalc = TRUE WHERE bhid = " + row + ".bhid AND needxyzcalc IS DISTINCT FROM TRUE; ";
      ADOConnection1.Execute("CREATE OR REPLACE FUNCTION " + mark.Name +
                             "_mark() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                             (mark.Condition.empty() ? update
                                                     : "IF " + folded(mark.Condition) + " THEN " + update + "END IF; ") +
                             "RETURN NULL; END $$");
      const std::string events = mark.Events.substr(0, mark.Events.find(' '));
      ADOConnection1.Execute("CREATE OR REPLACE TRIGGER " + mark.Name + " AFTER " + events + " ON [" + mark.Table +
                             "] FOR EACH ROW EXECUTE FUNCTION " + mark.Name + "_mark()");
    }
    if (has_path_cache) {
      ADOConnection1.Execute(
          "CREATE OR REPLACE FUNCTION ov_forget_path() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
          "DELETE FROM ouroboros WHERE bhid = OLD.bhid; RETURN OLD; END $$");
      ADOConnection1.Execute("CREATE OR REPLACE TRIGGER ov_positions_location_delete BEFORE DELETE ON [Location] "
                             "FOR EACH ROW EXECUTE FUNCTION ov_forget_path()");
    }
    return;
  }
  // The flag is written only when it is not set, so that a long import into
  // one borehole writes its Location row once.
  for (const TMark& mark : marks)
    ADOConnection1.Execute("CREATE TRIGGER IF NOT EXISTS [" + mark.Name + "] AFTER " + mark.Events + " ON [" +
                           mark.Table + "]" + (mark.Condition.empty() ? "" : " WHEN " + mark.Condition) +
                           " BEGIN UPDATE [Location] SET [NeedXYZCalc] = 1 WHERE [BhId] = " +
                           (mark.Old_Row ? "OLD" : "NEW") + ".[BhId] AND [NeedXYZCalc] IS NOT 1; END");
  if (has_path_cache)
    ADOConnection1.Execute("CREATE TRIGGER IF NOT EXISTS [ov_positions_location_delete] BEFORE DELETE ON [Location] "
                           "BEGIN DELETE FROM [Ouroboros] WHERE [BhId] = OLD.[BhId]; END");
}

void Tdm::Update_Marked_Positions(TDbConnection& connection) {
  // A file read into something else than the boreholes (a datasheet's own
  // database) has no positions.
  if (!connection.TableExists("Location") || !connection.TableExists("Ouroboros")) return;
  std::vector<int> marked;
  {
    TDbQuery query(connection);
    query.SetCursorType(TDbCursorType::ForwardOnly);
    query.SetSQL("SELECT [BhId] FROM [Location] WHERE [NeedXYZCalc] = :Need ORDER BY [BhId]");
    query.ParamByName("Need").Value = TDbValue::Boolean(true);
    for (query.Open(); !query.Eof(); query.Next()) marked.push_back(static_cast<int>(query.Fields(0).AsInteger()));
  }
  if (marked.empty()) return;
  Zardoz_Show_Line_Fmt("Calculating XYZ Values for %d boreholes.", static_cast<int>(marked.size()));
  // The updaters on this connection. A table without its DepthsMeasure item
  // is measured from the ground, as the recomputation takes it; the item is
  // stored by the next recomputation on the project's own connection.
  std::map<std::string, bool> from_collar;
  {
    TDbQuery measures(connection);
    measures.SetSQL("SELECT [Item], [Value] FROM [ProjectInfo] WHERE [Category] = 'DepthsMeasure'");
    for (measures.Open(); !measures.Eof(); measures.Next())
      from_collar[Upper_Case(Trim_Text(measures.Fields(0).AsString()))] =
          Text_To_Integer_Def(Trim_Text(measures.Fields(1).AsString()), 0) > 0;
  }
  const std::vector<std::string> tables = connection.TableNames();
  TUpdateQueryList updaters;
  for (const TXyzTable& table : kXyzTables) {
    if (std::none_of(tables.begin(), tables.end(), [&](const std::string& t) { return Texts_Equal(t, table.Name, false); }))
      continue;
    const bool offset = from_collar[Upper_Case(table.Name)];
    if (table.Interval)
      updaters.push_back(std::make_unique<TUpdateQueryRange>(table.Key, table.Name, connection, *fPvrSupp, offset));
    else
      updaters.push_back(std::make_unique<TUpdateQueryPoint>(table.Key, table.Name, connection, *fPvrSupp, offset));
  }
  auto check_cancel = [] {
    if (Zardoz_Cancelled) throw EZardozAbort();
  };
  const std::string vertical_code = std::to_string(static_cast<int>(otVertical) + 1);
  // The boreholes without stations many at once, as the recomputation
  // takes them; each stickup of a table measured from the collar is looked
  // up row by row by the updaters' own statement.
  const std::vector<int> straight = Unsurveyed_Boreholes(connection, marked);
  constexpr size_t Straight_Per_Statement = 2000;
  for (size_t first = 0; first < straight.size(); first += Straight_Per_Statement) {
    check_cancel();
    const std::vector<int> group(
        straight.begin() + static_cast<std::ptrdiff_t>(first),
        straight.begin() + static_cast<std::ptrdiff_t>(std::min(straight.size(), first + Straight_Per_Statement)));
    const std::string ids = Joined_Ids(group);
    connection.Execute("DELETE FROM [Ouroboros] WHERE [BhId] IN (" + ids + ")");
    for (const auto& updater : updaters) updater->Update_Straight_Boreholes(ids, std::nullopt);
    connection.Execute(fPvrSupp->AdjustQueryString("UPDATE [Location] SET [Orientation] = " + vertical_code +
                                                   ", [NeedXYZCalc] = :Need WHERE [BhId] IN (" + ids + ")"),
                       {{"Need", TDbValue::Boolean(false)}});
  }
  // The others each on its own path.
  TDbCommand cache(connection, fPvrSupp->AdjustQueryString(
                                   "INSERT INTO [Ouroboros]( [BhId], [X], [Y], [Z], [Depth], [Azimuth], [Inclination] )  "
                                   "VALUES( :BhId, :X, :Y, :Z, :Depth, :Azimuth, :Inclination )"));
  for (const int id : marked) {
    if (std::binary_search(straight.begin(), straight.end(), id)) continue;
    check_cancel();
    // Each borehole on a savepoint: a path that cannot be built from what
    // the project holds (a survey or a setting the recomputation refuses)
    // leaves the borehole marked, and the reader that needs it says why; a
    // failure of the database undoes the whole file.
    const int level = connection.BeginTrans();
    std::string name = std::to_string(id);
    try {
      TDbQuery collar(connection);
      collar.SetSQL("SELECT [Name], [TotalDepth], [Elevation], [CollarElevation] FROM [Location] WHERE [BhId] = :BhId");
      collar.ParamByName("BhId").Value = TDbValue::Integer(id);
      collar.Open();
      if (collar.IsEmpty()) {
        connection.CommitTrans();
        continue;
      }
      name = collar.Fields(0).AsString();
      TWorm worm(Resolution_In_Z_Units(), collar.Fields(1).AsFloat());
      worm.SetBhId(id);
      worm.SetBhName(name);
      if (!collar.Fields(3).IsNull()) worm.SetStickup(collar.Fields(3).AsFloat() - collar.Fields(2).AsFloat());
      collar.Close();
      connection.Execute("DELETE FROM [Ouroboros] WHERE [BhId] = :BhId", {{"BhId", TDbValue::Integer(id)}});
      for (const TSurveyRec& station : Read_Survey(connection, id, name, true))
        worm.Add_Survey_Point(station.Depth, station.Azimuth, station.Inclination);
      worm.BuildWorm();
      if (worm.WormCount() > 0) Store_Path_Cache(cache, id, worm);
      for (const auto& updater : updaters) updater->UpdateXYZRecs(id, worm);
      check_cancel();
      connection.Execute(fPvrSupp->AdjustQueryString(
                             "UPDATE [Location] SET [Orientation] = :Orientation, [NeedXYZCalc] = :Need WHERE [BhId] = :BhId"),
                         {{"Orientation", TDbValue::Integer(static_cast<int>(worm.Orientation()) + 1)},
                          {"Need", TDbValue::Boolean(false)},
                          {"BhId", TDbValue::Integer(id)}});
      connection.CommitTrans();
    } catch (const EDbError&) {
      if (connection.TransactionLevel() >= level) connection.RollbackTrans();
      throw;
    } catch (const EZardozAbort&) {
      if (connection.TransactionLevel() >= level) connection.RollbackTrans();
      throw;
    } catch (const EOvError& error) {
      if (connection.TransactionLevel() >= level) connection.RollbackTrans();
      Report_Run_Warning(Format_Text("The positions of the borehole '%s' could not be computed (%s); it stays marked "
                                     "for the next computation.",
                                     name, error.what()));
    }
  }
}

bool Tdm::Has_Marked_Positions() {
  if (!Connected()) return false;
  TDbQuery query(ADOConnection1);
  query.SetCursorType(TDbCursorType::ForwardOnly);
  query.SetSQL(fPvrSupp->AdjustQueryString("SELECT TOP 1 [BhId] FROM [Location] WHERE [NeedXYZCalc] = :Need"));
  query.ParamByName("Need").Value = TDbValue::Boolean(true);
  query.Open();
  const bool marked = !query.Eof();
  while (!query.Eof()) query.Next();
  return marked;
}

bool Tdm::Check_Positions(TLst& Report) {
  Install_Position_Marks();
  // Rows without a position, in boreholes that are not flagged: what the
  // recomputation of stale boreholes alone would leave as it is.
  const std::vector<std::string> tables = ADOConnection1.TableNames();
  std::int64_t missing = 0;
  for (const TXyzTable& table : kXyzTables) {
    if (std::none_of(tables.begin(), tables.end(), [&](const std::string& t) { return Texts_Equal(t, table.Name, false); }))
      continue;
    std::string condition;
    for (const std::string& depth : Depth_Columns(table.Interval)) {
      const std::string end = depth.substr(5);
      condition += (condition.empty() ? "" : " OR ") + std::string("([") + depth + "] IS NOT NULL AND ([X" + end +
                   "] IS NULL OR [Y" + end + "] IS NULL OR [Z" + end + "] IS NULL))";
    }
    TDbQuery count(ADOConnection1);
    count.SetSQL(fPvrSupp->AdjustQueryString("SELECT COUNT(*) FROM [" + std::string(table.Name) + "] WHERE " +
                                             condition));
    count.Open();
    missing += count.Fields(0).AsInteger();
  }
  // Every borehole is recomputed: a position written by another program or
  // by a script's SQL can be wrong without being empty, and the updaters
  // write only the rows whose stored position differs from the path's.
  TUpdateQueryList list = BuildUpdateQueryList();
  bool success = false;
  CalculateXYZForBoreholes({-1}, success, &list, false);
  if (!success) {
    // The cancel ends this check only: the checks after it still run.
    Zardoz_Cancelled = false;
    Report_Run_Warning("Calculation of XYZ Values was canceled.");
    Report.AddLn("Calculation of XYZ Values was canceled.");
    return false;
  }
  std::int64_t written = 0;
  for (const auto& updater : list) written += updater->Rows_Written;
  if (written == 0) {
    Report.AddLn("Sample positions: verified");
    return true;
  }
  Report.AddLn(Format_Text("Sample positions: %d rows were recomputed (%d of them had no position).",
                           static_cast<int>(written), static_cast<int>(std::min(missing, written))));
  return true;
}

bool Tdm::CheckXYZValues(bool ShowDlg) {
  if (CalculateXYZValues(true, false, dttUnknown)) return true;
  if (!ShowDlg) throw ECancelledXYZCalc("Calculation of XYZ Values was canceled.");
  Report_Run_Warning("Calculation of XYZ Values was canceled.");
  return false;
}

// --- One sample row from the path cache ------------------------------------------------------

void Tdm::SetRowXYZFromSnake(TDbQuery& DataSet) {
  const int BhId = static_cast<int>(DataSet.FieldByName("BhId").AsInteger());
  std::vector<TWormRec> cache;
  {
    TDbQuery query(ADOConnection1);
    query.SetCursorType(TDbCursorType::ForwardOnly);
    query.SetSQL(fPvrSupp->AdjustQueryString(
        "SELECT [Depth], [Azimuth], [Inclination], [X], [Y], [Z]  FROM [Ouroboros] WHERE [BhId] = :BhId ORDER BY "
        "[Depth] "));
    query.ParamByName("BhId").Value = TDbValue::Integer(BhId);
    query.Open();
    for (; !query.Eof(); query.Next())
      cache.push_back({query.Fields(3).AsFloat(), query.Fields(4).AsFloat(), query.Fields(5).AsFloat(),
                       query.Fields(0).AsFloat(), query.Fields(1).AsFloat(), query.Fields(2).AsFloat()});
  }
  // Without a cached path: the first station gives a straight hole, no
  // station a vertical one.
  bool surveyed = false;
  TWormRec first_station{0, 0, 0, 0, 0, -90};
  // The stations are those the recomputation takes, so that a saved row
  // lies where the recomputation would put it.
  if (cache.empty()) {
    const std::vector<TSurveyRec> survey = Read_Survey(BhId);
    if (!survey.empty()) {
      surveyed = true;
      first_station.Azimuth = survey.front().Azimuth;
      first_station.Inclination = survey.front().Inclination;
    }
  }
  // Depths that the project measures from the collar are taken down the
  // path less the stickup, as the full recomputation takes them; otherwise a
  // saved row would keep a position that the recomputation would not give.
  double offset = 0;
  if (UseDepthOffset(DataSet.TableName())) {
    TDbQuery collar(ADOConnection1);
    collar.SetSQL("SELECT [Elevation], [CollarElevation] FROM [Location] WHERE [BhId] = :BhId");
    collar.ParamByName("BhId").Value = TDbValue::Integer(BhId);
    collar.Open();
    if (!collar.IsEmpty() && !collar.Fields(1).IsNull())
      offset = collar.Fields(1).AsFloat() - collar.Fields(0).AsFloat();
  }
  auto place = [&](const char* depth_name, const char* x_name, const char* y_name, const char* z_name) {
    const TDbField& depth_field = DataSet.FieldByName(depth_name);
    TDbValue x, y, z;
    if (!depth_field.IsNull()) {
      const double depth = depth_field.AsFloat() - offset;
      // Straight down, and above the ground point (a depth less than the
      // stickup) straight up, whatever the path does below.
      TWormRec point{0, 0, -depth, depth, 0, -90};
      if (depth >= 0 && !cache.empty()) {
        // The tangent step from the last cached record above the sample.
        size_t k = 0;
        while (k + 1 < cache.size() && cache[k + 1].Depth < depth) ++k;
        TWorm::Polar_To_Cartesian(cache[k], depth - cache[k].Depth, point);
        point = {Small_To_Zero(point.x), Small_To_Zero(point.y), Small_To_Zero(point.z), depth, 0, 0};
      } else if (depth >= 0 && surveyed) {
        TWorm::Polar_To_Cartesian(first_station, depth, point);
      }
      x = TDbValue::Real(point.x);
      y = TDbValue::Real(point.y);
      z = TDbValue::Real(point.z);
    }
    Set_Read_Only_Field(DataSet.FieldByName(x_name), x);
    Set_Read_Only_Field(DataSet.FieldByName(y_name), y);
    Set_Read_Only_Field(DataSet.FieldByName(z_name), z);
  };
  if (!DataSet.FindField("Depth1")) {
    place("Depth", "X", "Y", "Z");
  } else {
    place("Depth1", "X1", "Y1", "Z1");
    place("Depth2", "X2", "Y2", "Z2");
  }
}

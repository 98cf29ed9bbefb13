/*
 * Runs an engine over the boreholes and gives it database access in converted units. Process sets
 * the borehole id, depth factor and stickup before each Process_log call, and the read, clear and
 * add helpers depend on them, so they belong inside that call. Reading multiplies depths by the
 * factor; writing adds the stickup shift and divides. Boreholes flagged through
 * reset_xyz_recalc_flag gather in BhIds, which recalculate passes on for the coordinate update.
 */
#include "model_building/log_computations/log_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/worm.h"
#include "database/provider_supp.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"



TLog_object::TLog_object() = default;
TLog_object::~TLog_object() = default;

void TLog_object::reset_xyz_recalc_flag() {
  // Lists the borehole once, however often an engine flags it.
  if (std::find(BhIds.begin(), BhIds.end(), current_bhid) == BhIds.end()) BhIds.push_back(current_bhid);
}

bool TLog_object::type_exists(const std::string& table, std::int32_t track) {
  auto q = std::make_unique<TDbQuery>(dm->ADOConnection1);
  // The id column is named after the table, such as PointTypeId in PointType.
  q->SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT " + table + "Id FROM " + table + " ORDER BY " + table + "Id"));
  q->Open();
  for (; !q->Eof(); q->Next())
    if (q->Fields(0).AsInteger() == track) return true;
  return false;
}

double TLog_object::shift_to(bool from_collar) const {
  // With a stickup of 2, a ground depth of 10 becomes 12 in a table measured from the collar, and
  // a collar depth of 12 becomes 10 the other way.
  return from_collar == input_from_collar ? 0 : from_collar ? stickup : -stickup;
}

bool TLog_object::Process() {
  // Must come first: Init may set input_table and extend LocFields, and both are used below.
  if (!Init()) return false;
  point_from_collar = dm->UseDepthOffset("Point");
  interval_from_collar = dm->UseDepthOffset("Interval");
  input_from_collar = !input_table.empty() && dm->UseDepthOffset(input_table);
  std::string sql = "SELECT " + LocFields + "FROM [Location] ";
  sql += all_boreholes ? "WHERE [Enabled] = " + dm->ProviderSupp().SQLBoolValue(true)
                       : "WHERE [BhId] = " + std::to_string(dm->current_log());
  auto locations = std::make_unique<TDbQuery>(dm->ADOConnection1);
  locations->SetSQL(dm->ProviderSupp().AdjustQueryString(sql));
  locations->Open();
  // Borrowed by the engines to read the current row; locations keeps ownership.
  qLocations = locations.get();
  Zardoz_Show_Line("Processing boreholes ...");
  TDbConnection& db = dm->ADOConnection1;
  const TZardozCancelWatch cancel;
  bool finished = true;
  for (; !locations->Eof(); locations->Next()) {
    // Between boreholes only: a borehole is rewritten whole or not at all.
    if (cancel.Cancelled()) {
      finished = false;
      break;
    }
    current_bhid = static_cast<std::int32_t>(locations->FieldByName("BhId").AsInteger());
    Zardoz_Show_Line("Processing Borehole " + locations->FieldByName("Name").AsString());
    depth_factor = 1;
    const std::unique_ptr<TWorm> path = dm->GetAnOutputWorm(depth_factor, current_bhid, -1);
    // The factor divides depths on writing, so a zero, negative or NaN factor falls back to 1.
    if (!(depth_factor > 0)) depth_factor = 1;
    stickup = path ? path->Stickup() : 0;
    db.BeginTrans();
    try {
      Process_log(current_bhid);
      db.CommitTrans();
    } catch (...) {
      // Undoes this borehole only; those before it are already committed. The exception then ends
      // the run without reaching Finish.
      db.RollbackTrans();
      qLocations = nullptr;
      throw;
    }
  }
  // Also runs after a cancel, because the boreholes already rewritten still need their
  // coordinates.
  Finish();
  qLocations = nullptr;
  return finished;
}

void TLog_object::clear_idata_track(std::int32_t track) {
  dm->ADOConnection1.Execute(dm->ProviderSupp().AdjustQueryString("DELETE FROM [Interval] WHERE [BhId] = :b and [IntervalTypeId] = :t"),
                             {{"b", TDbValue::Integer(current_bhid)}, {"t", TDbValue::Integer(track)}});
}

void TLog_object::clear_pdata_track(std::int32_t track) {
  dm->ADOConnection1.Execute(dm->ProviderSupp().AdjustQueryString("DELETE FROM [Point] WHERE [BhId] = :b and [PointTypeId] = :t"),
                             {{"b", TDbValue::Integer(current_bhid)}, {"t", TDbValue::Integer(track)}});
}

void TLog_object::add_pdata_record(std::int32_t track, double value, double depth) {
  // For a depth of 10, a shift of 2 and a factor of 2, the stored depth is (10 + 2) / 2 = 6.
  dm->ADOConnection1.Execute(
      dm->ProviderSupp().AdjustQueryString("INSERT into [Point]( [PointTypeId], [BhId], [Depth], [Value] )  VALUES( :t, :b, :Depth, :Value ) "),
      {{"t", TDbValue::Integer(track)},
       {"b", TDbValue::Integer(current_bhid)},
       {"Depth", TDbValue::Real((depth + shift_to(point_from_collar)) / depth_factor)},
       {"Value", TDbValue::Real(value)}});
}

void TLog_object::add_idata_record(std::int32_t track, double value, double bottom, double top) {
  // The parameters take bottom before top, yet Depth1 receives the top; callers must keep to that
  // order.
  dm->ADOConnection1.Execute(dm->ProviderSupp().AdjustQueryString("INSERT into [Interval]( [IntervalTypeId], [BhId], [Depth1], [Depth2], "
                                          "[Value] )  VALUES( :t, :b, :Depth1, :Depth2, :Value ) "),
                             {{"t", TDbValue::Integer(track)},
                              {"b", TDbValue::Integer(current_bhid)},
                              {"Depth1", TDbValue::Real((top + shift_to(interval_from_collar)) / depth_factor)},
                              {"Depth2", TDbValue::Real((bottom + shift_to(interval_from_collar)) / depth_factor)},
                              {"Value", TDbValue::Real(value)}});
}

std::vector<TLog_object::TDepth_Value> TLog_object::read_pdata(std::int32_t track) const {
  std::vector<TDepth_Value> rows;
  TDbQuery q(dm->ADOConnection1);
  // The order matters: spline_resample takes the first and last rows as the ends of the depth
  // range.
  q.SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT [Depth], [Value] FROM [Point] WHERE [BhId] = :b AND [PointTypeId] = :t "
                        "ORDER BY [Depth]"));
  q.ParamByName("b").Value = TDbValue::Integer(current_bhid);
  q.ParamByName("t").Value = TDbValue::Integer(track);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    if (q.FieldByName("Value").IsNull() || q.FieldByName("Depth").IsNull()) continue;
    rows.push_back({q.FieldByName("Depth").AsFloat() * depth_factor, q.FieldByName("Value").AsFloat()});
  }
  return rows;
}

std::vector<TLog_object::TInterval_Value> TLog_object::read_idata(std::int32_t track) const {
  std::vector<TInterval_Value> rows;
  TDbQuery q(dm->ADOConnection1);
  q.SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE [BhId] = :b AND "
                        "[IntervalTypeId] = :t ORDER BY [Depth1], [Depth2]"));
  q.ParamByName("b").Value = TDbValue::Integer(current_bhid);
  q.ParamByName("t").Value = TDbValue::Integer(track);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    if (q.FieldByName("Value").IsNull() || q.FieldByName("Depth1").IsNull() || q.FieldByName("Depth2").IsNull())
      continue;
    // The ends are passed on as stored, so top exceeds bottom when Depth1 exceeds Depth2.
    rows.push_back({q.FieldByName("Depth1").AsFloat() * depth_factor, q.FieldByName("Depth2").AsFloat() * depth_factor,
                    q.FieldByName("Value").AsFloat()});
  }
  return rows;
}

void TLog_object::recalculate(TDataTrackType kind, std::int32_t track) {
  // No borehole was flagged, so there are no coordinates to bring up to date.
  if (BhIds.empty()) return;
  dm->CalcXYZValues(kind, BhIds, {track});
}


/*
 * Brings the stored X, Y and Z of a table's samples in line with borehole paths by two routes.
 * UpdateXYZRecs reads one borehole's rows into a buffer, asks TWorm for the position at each depth
 * and updates the rows that differ. Update_Straight_Boreholes does the same arithmetic inside one
 * SQL statement for a list of boreholes. The SELECT text is the shared state: track and null
 * filters are spliced in before its ORDER BY, and Row_Conditions cuts them out again for the bulk
 * statement. Set filters before a run, since a changed text discards the prepared query.
 */
#include "database/update_query.h"

#include <algorithm>
#include <cctype>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"
#include "database/provider_supp.h"
#include "database/worm.h"
#include "core/db/db_command.h"
#include "core/db/db_connection.h"

namespace {

// A name goes into the statements between brackets; one holding a bracket
// could end the identifier and change what the statement does.
std::string Checked_Name(const std::string& name) {
  // The derived constructors paste both names into SQL, so this runs in the base initialiser list,
  // before any statement text exists.
  if (name.empty() || name.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table or column name \"" + name + "\"");
  return name;
}

// Returns the offset of the first match or npos. The casts to unsigned char are needed because
// toupper is undefined for negative char values.
size_t Find(const std::string& text, const std::string& what, bool ignore_case) {
  if (!ignore_case) return text.find(what);
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  const auto found = std::search(text.begin(), text.end(), what.begin(), what.end(), same);
  return found == text.end() ? std::string::npos : static_cast<size_t>(found - text.begin());
}

// The value of :Stickup in a statement of Offset_Expression(true).
TDbParams Stickup_Parameter(bool use_offset, const std::optional<double>& stickup) {
  // The parameter is supplied under exactly the condition in which Offset_Expression writes
  // :Stickup; the two must change together, or a value would be bound that the statement does not
  // name.
  if (!use_offset || !stickup) return {};
  return {{"Stickup", TDbValue::Real(*stickup)}};
}

// The first occurrence of `what` replaced; the text unchanged when there is none.
std::string Replace_First(const std::string& text, const std::string& what, const std::string& with, bool ignore_case) {
  const size_t at = Find(text, what, ignore_case);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + with + text.substr(at + what.size());
}

// A stored coordinate is right when it holds the value located; a null
// matches only a null (a sample without a depth has no position).
bool Same(const TDbValue& stored, bool located_null, double located) {
  if (stored.IsNull() || located_null) return stored.IsNull() && located_null;
  // Equality is exact, without a tolerance, so a difference in the last bits counts as stale and
  // the row is written again.
  return stored.AsFloat() == located;
}

TDbValue Coordinate(bool null, double value) { return null ? TDbValue::Null() : TDbValue::Real(value); }

}  // namespace

// Leaves both statement texts empty; each derived constructor has to set fQueryText and
// fCommandText before the updater is used.
TUpdateQueryCustom::TUpdateQueryCustom(const std::string& PK, const std::string& TableName, TDbConnection& Conn,
                                       const TProviderSupp& Supp, bool aUseOffset)
    : UseOffset(aUseOffset), fConn(Conn), fSupp(Supp), fTableName(Checked_Name(TableName)), fPK(Checked_Name(PK)) {}

// Defined here because the unique_ptr members need the complete TDbCommand, which the header
// merely forward-declares.
TUpdateQueryCustom::~TUpdateQueryCustom() = default;

void TUpdateQueryCustom::SetQueryText(const std::string& text) {
  fQueryText = text;
  // The update command is kept, as its text does not depend on the filters.
  fQry.reset();  // prepared again with the new text at the next borehole
}

void TUpdateQueryCustom::SetForTracks(const std::vector<int>& Tracks) {
  // An empty list leaves the query unrestricted, and so does a text without an ORDER BY to splice
  // before.
  if (Tracks.empty() || Find(fQueryText, "ORDER BY", true) == std::string::npos) return;
  std::string condition;
  if (Tracks.size() == 1) {
    // The type column is named after the table. Tracks {3, -1, 5} give "in (3,5)", while a single
    // -1 is compared as it stands.
    condition = "AND ([" + fTableName + "TypeId]=" + std::to_string(Tracks[0]) + ") ORDER BY";
  } else {
    std::string list;
    for (int track : Tracks)
      if (track >= 0) list += (list.empty() ? "" : ",") + std::to_string(track);
    // A list of nothing but negative types selects nothing, as a single
    // negative type does.
    condition = list.empty() ? "AND (1 = 0) ORDER BY" : "AND ([" + fTableName + "TypeId] in (" + list + ")) ORDER BY";
  }
  // The replacement ends in ORDER BY again, so further conditions can be added after this one, in
  // either order with AdjustQueryForNulls.
  SetQueryText(Replace_First(fQueryText, "ORDER BY", condition, true));
}

// fRows grows but does not shrink: slots from fRowCount on hold leftovers of earlier boreholes, so
// loops must stop at fRowCount and not at fRows.size().
void TUpdateQueryCustom::Read_Rows(int BhId) {
  if (!fQry) fQry = std::make_unique<TDbCommand>(fConn, fQueryText);
  fQry->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  fQry->Open();
  fRowCount = 0;
  for (;;) {
    // A slot is needed even for the fetch that finds no more rows; three rows in a new buffer
    // leave four slots and fRowCount at 3.
    if (fRowCount == fRows.size()) fRows.emplace_back();
    if (!fQry->Fetch(fRows[fRowCount])) break;
    ++fRowCount;
  }
  if (fRowCount > 200) Zardoz_Show_Line("   ... " + fTableName + " values");
}

// With 250 rows the step is 25: row 1 reports because the mark starts at 0, then rows 25, 50 and
// so on. The limit of 200 also keeps step at 20 or more, so the loop that advances the mark ends.
void TUpdateQueryCustom::Row_Progress(size_t row, size_t& next_mark) const {
  if (fRowCount <= 200) return;
  const size_t step = fRowCount / 10;
  if (row < next_mark) return;
  Zardoz_Progress(static_cast<double>(row), static_cast<double>(fRowCount));
  while (next_mark <= row) next_mark += step;
}

void TUpdateQueryCustom::Finish_Progress() const { Zardoz_Progress(100, 100); }

// Returns the text between the borehole condition and ORDER BY, or nothing when either is missing.
// An unfiltered query leaves blanks there, which are trimmed to an empty string.
std::string TUpdateQueryCustom::Row_Conditions() const {
  const std::string borehole = "[BhId] = :BhId";
  const size_t start = Find(fQueryText, borehole, false);
  const size_t end = Find(fQueryText, "ORDER BY", true);
  if (start == std::string::npos || end == std::string::npos || end < start + borehole.size()) return {};
  std::string conditions = fQueryText.substr(start + borehole.size(), end - start - borehole.size());
  while (!conditions.empty() && conditions.back() == ' ') conditions.pop_back();
  return conditions;
}

std::string TUpdateQueryCustom::Offset_Expression(bool given) const {
  // The stickup as BuildSnake gives it: the collar above the ground, 0 for a
  // collar without an elevation of its own.
  if (!UseOffset) return "0";
  if (given) return ":Stickup";
  // A subquery tied to the row being updated through its BhId. A collar at 102.5 over ground at
  // 100 gives 2.5; a missing ground elevation counts as 0.
  return "(SELECT CASE WHEN L.[CollarElevation] IS NULL THEN 0 ELSE L.[CollarElevation] - "
         "COALESCE(L.[Elevation], 0) END FROM [Location] L WHERE L.[BhId] = [" + fTableName + "].[BhId])";
}

// --- Points ---------------------------------------------------------------------------------

TUpdateQueryPoint::TUpdateQueryPoint(const std::string& PK, const std::string& TableName, TDbConnection& Conn,
                                     const TProviderSupp& Supp, bool aUseOffset)
    : TUpdateQueryCustom(PK, TableName, Conn, Supp, aUseOffset) {
  // UpdateXYZRecs reads these columns by position: key 0, depth 1, coordinates 2 to 4. Sorting by
  // depth puts equal depths next to each other, which its reuse of the last position relies on.
  SetQueryText(Supp.AdjustQueryString("SELECT [" + fPK + "], [Depth], [X], [Y], [Z]  FROM [" + fTableName +
                                      "] WHERE [BhId] = :BhId ORDER BY [Depth] "));
  fCommandText =
      Supp.AdjustQueryString("UPDATE [" + fTableName + "] SET [X]=:X, [Y]=:Y, [Z]=:Z WHERE [" + fPK + "]=:Id");
}

// The search is case-sensitive and matches the ORDER BY the constructor and SetForTracks write.
// The bulk update picks the condition up through Row_Conditions.
void TUpdateQueryPoint::AdjustQueryForNulls() {
  SetQueryText(fSupp.AdjustQueryString(
      Replace_First(fQueryText, "ORDER BY", "AND ([X] IS NULL OR [Y] IS NULL OR [Z] IS NULL) ORDER BY", false)));
}

void TUpdateQueryPoint::UpdateXYZRecs(int BhId, const TWorm& worm) {
  if (Zardoz_Cancelled) return;
  Read_Rows(BhId);
  if (!fCmd) fCmd = std::make_unique<TDbCommand>(fConn, fCommandText);
  // References into the kept command, so each row just assigns new values before Execute.
  TDbValue& x = fCmd->ParamByName("X").Value;
  TDbValue& y = fCmd->ParamByName("Y").Value;
  TDbValue& z = fCmd->ParamByName("Z").Value;
  TDbValue& id = fCmd->ParamByName("Id").Value;
  // With a stickup of 2, a sample at 12 from the collar is looked up at path depth 10.
  const double offset = UseOffset ? worm.Stickup() : 0;
  TWormRec located{};
  double last_depth = 0;
  size_t next_mark = 0;
  // Cancelling leaves the rows already written in place; a later run finds them right and skips
  // them.
  for (size_t r = 0; r < fRowCount && !Zardoz_Cancelled; ++r) {
    const std::vector<TDbValue>& row = fRows[r];
    // Consecutive samples at one depth share one position.
    const double depth = row[1].IsNull() ? 0 : row[1].AsFloat();
    // The test for the first row is needed because last_depth starts at 0, which may be a real
    // depth with nothing located yet.
    if (r == 0 || depth != last_depth) {
      worm.Depth_To_XYZ(depth - offset, located);
      last_depth = depth;
    }
    // No coordinate is expected to be null here, so a stored null makes the row stale.
    if (!(Same(row[2], false, located.x) && Same(row[3], false, located.y) && Same(row[4], false, located.z))) {
      x = TDbValue::Real(located.x);
      y = TDbValue::Real(located.y);
      z = TDbValue::Real(located.z);
      id = row[0];
      Rows_Written += fCmd->Execute();
    }
    Row_Progress(r + 1, next_mark);
  }
  Finish_Progress();
}

void TUpdateQueryPoint::Update_Straight_Boreholes(const std::string& BhIds, const std::optional<double>& Stickup) {
  if (Zardoz_Cancelled || BhIds.empty()) return;
  // A sample without a depth is located at depth 0, as UpdateXYZRecs does.
  const std::string z = "0 - (COALESCE([Depth], 0) - " + Offset_Expression(Stickup.has_value()) + ")";
  // Rows whose coordinates are right already are not written.
  const std::string stale = "([X] IS NULL OR [X] <> 0 OR [Y] IS NULL OR [Y] <> 0 OR [Z] IS NULL OR [Z] <> " + z + ")";
  // Depth 12 with stickup 2 gives z = 0 - (12 - 2) = -10, as a vertical path from the origin does.
  // The expression stands in both SET and the stale test, so the two cannot disagree.
  Rows_Written += fConn.Execute(fSupp.AdjustQueryString("UPDATE [" + fTableName + "] SET [X] = 0, [Y] = 0, [Z] = " + z +
                                        " WHERE [BhId] IN (" + BhIds + ") AND " + stale + " " + Row_Conditions()),
                Stickup_Parameter(UseOffset, Stickup));
}

// --- Intervals ------------------------------------------------------------------------------

TUpdateQueryRange::TUpdateQueryRange(const std::string& PK, const std::string& TableName, TDbConnection& Conn,
                                     const TProviderSupp& Supp, bool aUseOffset)
    : TUpdateQueryCustom(PK, TableName, Conn, Supp, aUseOffset) {
  // Read by position: key 0, depths 1 and 2, first end's coordinates 3 to 5, second end's 6 to 8.
  SetQueryText(Supp.AdjustQueryString("SELECT [" + fPK +
                                      "], [Depth1], [Depth2], [X1], [Y1], [Z1], [X2], [Y2], [Z2]  FROM [" + fTableName +
                                      "]  WHERE [BhId] = :BhId ORDER BY [Depth1], [Depth2]"));
  fCommandText = Supp.AdjustQueryString("UPDATE [" + fTableName +
                                        "] SET [X1]=:X1, [Y1]=:Y1, [Z1]=:Z1, [X2]=:X2, [Y2]=:Y2, [Z2]=:Z2 WHERE [" +
                                        fPK + "]=:Id");
}

void TUpdateQueryRange::AdjustQueryForNulls() {
  SetQueryText(fSupp.AdjustQueryString(Replace_First(
      fQueryText, "ORDER BY",
      "AND ([X1] IS NULL OR [Y1] IS NULL OR [Z1] IS NULL OR [X2] IS NULL OR [Y2] IS NULL OR [Z2] IS NULL) ORDER BY",
      false)));
}

void TUpdateQueryRange::UpdateXYZRecs(int BhId, const TWorm& worm) {
  if (Zardoz_Cancelled) return;
  Read_Rows(BhId);
  if (!fCmd) fCmd = std::make_unique<TDbCommand>(fConn, fCommandText);
  static const char* const names[6] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2"};
  TDbValue* values[6];
  for (int k = 0; k < 6; ++k) values[k] = &fCmd->ParamByName(names[k]).Value;
  TDbValue& id = fCmd->ParamByName("Id").Value;
  const double offset = UseOffset ? worm.Stickup() : 0;
  TWormRec located[2]{};
  double last_depth[2] = {0, 0};
  // Set once an end has been located. The first rows may have a null depth, so the row number
  // cannot tell whether located holds a position.
  bool have[2] = {false, false};
  size_t next_mark = 0;
  for (size_t r = 0; r < fRowCount && !Zardoz_Cancelled; ++r) {
    const std::vector<TDbValue>& row = fRows[r];
    bool null[2];
    for (int end = 0; end < 2; ++end) {
      const TDbValue& value = row[1 + static_cast<size_t>(end)];
      null[end] = value.IsNull();
      // located keeps the previous row's position for this end; the null flag stops it from being
      // compared or written.
      if (null[end]) continue;
      const double depth = value.AsFloat();
      if (!have[end] || depth != last_depth[end]) {
        worm.Depth_To_XYZ(depth - offset, located[end]);
        last_depth[end] = depth;
        have[end] = true;
      }
    }
    const double computed[6] = {located[0].x, located[0].y, located[0].z, located[1].x, located[1].y, located[1].z};
    bool same = true;
    // k / 3 picks the end: 0 to 2 use the first depth's null flag, 3 to 5 the second's.
    for (size_t k = 0; k < 6 && same; ++k) same = Same(row[3 + k], null[k / 3], computed[k]);
    if (!same) {
      // One wrong value rewrites all six, and an end without a depth has its coordinates set to
      // null.
      for (size_t k = 0; k < 6; ++k) *values[k] = Coordinate(null[k / 3], computed[k]);
      id = row[0];
      Rows_Written += fCmd->Execute();
    }
    Row_Progress(r + 1, next_mark);
  }
  Finish_Progress();
}

void TUpdateQueryRange::Update_Straight_Boreholes(const std::string& BhIds, const std::optional<double>& Stickup) {
  if (Zardoz_Cancelled || BhIds.empty()) return;
  // An end without a depth has no position.
  const std::string offset = Offset_Expression(Stickup.has_value());
  std::string set, stale;
  for (const std::string end : {"1", "2"}) {
    const std::string depth = "[Depth" + end + "]", x = "[X" + end + "]", y = "[Y" + end + "]", z = "[Z" + end + "]";
    // X and Y are constants and need the CASE to become null without a depth; Z needs none, since
    // arithmetic on a null depth yields null. Depth 30 with stickup 2 gives Z = -28.
    const std::string zero = "CASE WHEN " + depth + " IS NULL THEN NULL ELSE 0 END";
    const std::string located = "0 - (" + depth + " - " + offset + ")";
    set += (set.empty() ? "" : ", ") + x + " = " + zero + ", " + y + " = " + zero + ", " + z + " = " + located;
    // Rows whose coordinates are right already are not written.
    stale += (stale.empty() ? "" : " OR ") + std::string("(") + depth + " IS NULL AND (" + x + " IS NOT NULL OR " + y +
             " IS NOT NULL OR " + z + " IS NOT NULL)) OR (" + depth + " IS NOT NULL AND (" + x + " IS NULL OR " + x +
             " <> 0 OR " + y + " IS NULL OR " + y + " <> 0 OR " + z + " IS NULL OR " + z + " <> " + located + "))";
  }
  // The brackets around the stale test matter: AND binds tighter than OR, so without them its
  // alternatives would reach rows outside the listed boreholes and the query's conditions.
  Rows_Written += fConn.Execute(fSupp.AdjustQueryString("UPDATE [" + fTableName + "] SET " + set + " WHERE [BhId] IN (" + BhIds +
                                        ") AND (" + stale + ") " + Row_Conditions()),
                Stickup_Parameter(UseOffset, Stickup));
}

/*
 * Loads what the voxel view shows beside the model: type colours, borehole titles and logs cut
 * into short coloured pieces. Load_Log_Intervals takes each enabled borehole's path and depth
 * factor, reads its rows through Rows_Of and passes both to Sample_Log_Rows, which appends to one
 * shared list. Sampling itself touches no database; it gets positions through a callback. The
 * loaders work through the global dm, which must be ready before they are called.
 */
#include "grid_tools/voxel_view_data.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "database/worm.h"
#include "modeling/extraction/borehole_walk.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

// The first `count` characters (code points) of a UTF-8 text, so that a
// name is never cut inside a character.
std::string First_Characters(const std::string& text, std::size_t count) {
  std::size_t at = 0, characters = 0;
  while (at < text.size()) {
    // Bytes of the form 10xxxxxx continue a character; any other byte starts one. The loop stops
    // at the start of character count + 1, so with count 1 a two-byte letter is kept whole.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      if (characters == count) break;
      ++characters;
    }
    ++at;
  }
  return text.substr(0, at);
}

// Takes over the query and frees it on return. It neither opens nor rewinds it, so the query must
// arrive open on its first row.
std::vector<TRock_Unit> Units_Of(std::unique_ptr<TDbQuery> types) {
  std::vector<TRock_Unit> units;
  for (; !types->Eof(); types->Next()) {
    TRock_Unit unit;
    unit.g = types->FieldByName("GValue").AsFloat();
    unit.color = static_cast<TColor>(types->FieldByName("Background").AsInteger());
    unit.name = First_Characters(types->FieldByName("Name").AsString(), 40);
    units.push_back(std::move(unit));
  }
  return units;
}

// One borehole's rows of the kind, in depth order; rows without both
// depths have no place on the path and are left out.
std::vector<TLog_Row> Rows_Of(TVoxel_Log_Kind kind, std::int32_t bhid, std::int32_t interval_track) {
  // Each statement names its value G, so one loop can read all three kinds. The inner joins drop
  // rows whose type has no entry in the type table. The depth order matters later, as the sampler
  // takes the first row that fits.
  std::string sql;
  switch (kind) {
    case TVoxel_Log_Kind::Lithology:
      sql = "SELECT [Depth1], [Depth2], LT.[GValue] AS [G] FROM [Lithology] L INNER JOIN [LithType] LT ON "
            "L.[LithTypeId] = LT.[LithTypeId] WHERE L.[BhId] = :b ORDER BY [Depth1], [Depth2]";
      break;
    case TVoxel_Log_Kind::Stratigraphy:
      sql = "SELECT [Depth1], [Depth2], ST.[GValue] AS [G] FROM [Stratigraphy] S INNER JOIN [StratType] ST ON "
            "S.[StratTypeId] = ST.[StratTypeId] WHERE S.[BhId] = :b ORDER BY [Depth1], [Depth2]";
      break;
    case TVoxel_Log_Kind::Interval_Track:
      sql = "SELECT [Depth1], [Depth2], [Value] AS [G] FROM [Interval] WHERE [BhId] = :b AND [IntervalTypeId] = :t "
            "ORDER BY [Depth1], [Depth2]";
      break;
  }
  TDbQuery q(dm->ADOConnection1);
  q.SetSQL(dm->ProviderSupp().AdjustQueryString(sql));
  q.ParamByName("b").Value = TDbValue::Integer(bhid);
  // Only the interval statement contains :t.
  if (kind == TVoxel_Log_Kind::Interval_Track) q.ParamByName("t").Value = TDbValue::Integer(interval_track);
  q.Open();
  std::vector<TLog_Row> rows;
  for (; !q.Eof(); q.Next()) {
    const TDbField &d1 = q.FieldByName("Depth1"), &d2 = q.FieldByName("Depth2"), &g = q.FieldByName("G");
    if (d1.IsNull() || d2.IsNull() || g.IsNull()) continue;
    rows.push_back({d1.AsFloat(), d2.AsFloat(), g.AsFloat()});
  }
  return rows;
}

}  // namespace

std::vector<TRock_Unit> Load_Lithology_Units() { return Units_Of(dm->GetLithUnits(true, "Name")); }

std::vector<TRock_Unit> Load_Stratigraphy_Units() { return Units_Of(dm->GetStratUnits(true, "GValue")); }

std::vector<TLog_Title> Load_Log_Titles() {
  std::vector<TLog_Title> titles;
  for (const TBorehole_Entry& entry : Borehole_List_Copy()) {
    if (!entry.Enabled) continue;
    double x = 0, y = 0, z = 0, td = 0, ce = 0;
    // A borehole without a position can't be placed in the picture and gets no title.
    if (!dm->GetXYZValues(entry.BhId, x, y, z, td, ce)) continue;
    titles.push_back({{x, y, z}, First_Characters(entry.Name, 20)});
  }
  return titles;
}

void Sample_Log_Rows(const std::vector<TLog_Row>& rows, double factor, double z_spacing, bool skip_thin,
                     const std::function<xyz_type(double depth)>& position, std::vector<TVoxel_Interval>& samples) {
  // A spacing of 0 would give a step of 0, and the loop over depths would never pass the deepest
  // row.
  if (rows.empty() || !(z_spacing > 0)) return;
  double deepest = -1E300;
  // Rows are sorted by their upper depth, so the last one need not reach deepest and all are
  // checked.
  for (const TLog_Row& row : rows) deepest = std::max(deepest, row.depth2 * factor);
  // Reaching a quarter cell each way at half-cell steps makes neighbouring pieces meet. With
  // spacing 10, depth 5 covers 2.5 to 7.5 and depth 10 covers 7.5 to 12.5. The piece at depth 0
  // starts at -2.5, so position has to accept depths slightly outside the log.
  const double step = z_spacing / 2, reach = z_spacing / 4;
  // Counted steps instead of a running sum, so that the last depth is not
  // lost to the sum's rounding.
  for (std::int64_t k = 0;; ++k) {
    const double d = static_cast<double>(k) * step;
    if (d > deepest) break;
    for (const TLog_Row& row : rows) {
      // Thickness is tested on the stored depths, before the factor is applied.
      if (skip_thin && std::fabs(row.depth2 - row.depth1) <= 1E-7) continue;
      // Both ends count, so where rows 0 to 10 and 10 to 20 meet, depth 10 goes to the first; the
      // break allows one piece per depth. A row from 6 to 9 falls between the samples at 5 and 10
      // and yields nothing.
      if (row.depth1 * factor <= d && d <= row.depth2 * factor) {
        samples.push_back({position(d - reach), position(d + reach), row.g});
        break;
      }
    }
  }
}

std::vector<TVoxel_Interval> Load_Log_Intervals(TVoxel_Log_Kind kind, std::int32_t interval_track, double z_spacing) {
  std::vector<TVoxel_Interval> samples;
  const std::vector<TBorehole_Entry> boreholes = Borehole_List_Copy();
  for (std::size_t k = 0; k < boreholes.size(); ++k) {
    const TBorehole_Entry& entry = boreholes[k];
    // Reported before the skips, so disabled boreholes count as progress too.
    Zardoz_Progress(static_cast<int>(k), static_cast<int>(boreholes.size()));
    if (!entry.Enabled) continue;
    double factor = 1;
    // Also fills in factor, which scales the row depths to the depths used along the path. A
    // borehole without a path is left out.
    const std::unique_ptr<TWorm> path = Output_Path(entry.BhId, factor);
    if (!path) continue;
    Sample_Log_Rows(Rows_Of(kind, entry.BhId, interval_track), factor, z_spacing,
                    kind != TVoxel_Log_Kind::Interval_Track,
                    [&path](double depth) { return Position_At(*path, depth); }, samples);
  }
  return samples;
}

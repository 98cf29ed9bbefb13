/*
 * Standardizes the samples of one point track, borehole by borehole, and writes them to another
 * track. The tracks, group settings and filter must be set before Process, which checks them,
 * selects the boreholes and hands each to process_borehole. That method reads all samples into
 * memory, computes the two groups' statistics, and only then replaces the output track. The groups
 * hold both settings and results, so the mid lines and deviations are overwritten with every
 * borehole.
 */
#include "tools/analyses/stat_o_matic.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/project_writers/project_table_writer.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

namespace {

// The value starts as the measured one, limited by the filter if that is on, and is later
// overwritten in place by the standardized one.
struct TSample {
  double depth, value;
  bool saturated;
};

// A Location field named in the options becomes part of SQL text: it must be
// one of the table's own columns, so that no name can change the statement.
void check_location_field(const std::string& field) {
  if (field.empty()) throw EOvError("No database field was set for Average.");
  TDbQuery probe(dm->ADOConnection1);
  // The condition is never true, so the query returns no rows but still exposes the table's column
  // names.
  probe.SetSQL("SELECT * FROM [Location] WHERE 0 = 1");
  probe.Open();
  if (!probe.FindField(field) || field.find_first_of("[]") != std::string::npos)
    throw EOvError("The Location table has no field \"" + field + "\".");
}

}  // namespace

TStatOMatic::TStatOMatic() = default;

void TStatOMatic::SetAverage(int group, double value) {
  groups_[group].constant = value;
  groups_[group].method = amConstant;
}

void TStatOMatic::SetDbInField(int group, const std::string& field) {
  groups_[group].in_field = field;
  groups_[group].method = amDbField;
}

void TStatOMatic::SetDbOutField(int group, const std::string& field) {
  if (field.empty()) return;
  groups_[group].out_field = field;
  groups_[group].save_mid_line = true;
}

void TStatOMatic::SetFilter(bool state, double low_value, double high_value) {
  fFiltered = state;
  if (state) {
    fLowFilter = low_value;
    fHighFilter = high_value;
  }
}

double TStatOMatic::Lower_Median(std::vector<double> values) {
  if (values.empty()) return No_Data_Value;
  std::sort(values.begin(), values.end());
  // For an even count this takes the lower of the two middle values, not their average: 1, 2, 3, 4
  // gives index (4 - 1) / 2 = 1 and so 2.
  return values[(values.size() - 1) / 2];
}

double TStatOMatic::Mode_Of(const std::vector<double>& values) {
  if (values.empty()) return No_Data_Value;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double minimum = *low, maximum = *high;
  // All values alike: the one class is the common value.
  if (maximum == minimum) return minimum;
  std::array<int, 100> counts{};
  for (const double v : values) {
    // The range is cut into 99 equal steps and each value goes to the nearest of the 100 step
    // marks. For 0, 5, 5, 10 the two fives fall at 49.5, which rounds to mark 50 in the default
    // rounding mode.
    const int k = static_cast<int>(std::nearbyint((v - minimum) / (maximum - minimum) * 99));
    ++counts[static_cast<std::size_t>(std::clamp(k, 0, 99))];
  }
  // On a tie the first, and so lowest, class wins. The result is the class's mark, not a sample:
  // mark 50 of the range 0 to 10 gives 5.05.
  const auto best = std::max_element(counts.begin(), counts.end());
  return minimum + (maximum - minimum) * static_cast<double>(best - counts.begin()) / 99;
}

void TStatOMatic::Process(TIncludeLogs include_logs, const std::string& current_borehole) {
  Zardoz_Show_Line("Processing Statistical Resampling of P-Data");
  if (fPDataTrack < 0) throw EOvError("No P-Data track was set to work with.");
  if (fOutputTrack < 0) throw EOvError("No P-Data output track was set to work with.");
  if (!dm) throw EOvError("The project database is not open.");
  // Both groups' fields are checked before the first borehole, so a bad name stops the run before
  // anything is written.
  for (const TGroup& g : groups_) {
    if (g.method == amDbField) check_location_field(g.in_field);
    if (g.save_mid_line) check_location_field(g.out_field);
  }

  std::string sql = "SELECT ";
  for (const TGroup& g : groups_)
    if (g.method == amDbField) sql += "[" + g.in_field + "], ";
  sql += "[BhId], [Name], [Enabled] FROM [Location] ";
  TDbQuery locations(dm->ADOConnection1);
  if (include_logs == ilOne) {
    sql += "WHERE [Name] = :name";
    // The borehole name is bound as a parameter, so quotes in it cannot break the statement.
    locations.SetSQL(sql);
    locations.ParamByName("name").Value = TDbValue::Text(current_borehole);
  } else {
    locations.SetSQL(sql + "ORDER BY [Name]");
  }
  locations.Open();
  if (include_logs == ilOne && locations.Eof()) throw EOvError("No working borehole was set.");
  for (; !locations.Eof(); locations.Next()) {
    if (Zardoz_Cancelled) break;
    if (include_logs == ilEnabled && !locations.FieldByName("Enabled").AsBoolean()) continue;
    // Stays null for a group that does not use a field, and for a borehole whose field is empty;
    // samples of such a field group are then written as null.
    std::array<double, 2> field_mid_lines{No_Data_Value, No_Data_Value};
    for (int k = 0; k < 2; ++k)
      if (groups_[k].method == amDbField) {
        const TDbValue v = locations.FieldByName(groups_[k].in_field).Value();
        field_mid_lines[k] = v.IsNull() ? No_Data_Value : v.AsFloat();
      }
    const int bhid = static_cast<int>(locations.FieldByName("BhId").AsInteger());
    if (!process_borehole(bhid, locations.FieldByName("Name").AsString(), field_mid_lines)) break;
  }
}

// Returns false only for a cancel while samples are read, which also ends the loop in Process. Up
// to that point the tables have only been read.
bool TStatOMatic::process_borehole(int bhid, const std::string& name, const std::array<double, 2>& field_mid_lines) {
  if (bhid < 0) throw EOvError("No working borehole was set.");
  TDbConnection& db = dm->ADOConnection1;

  // The tops of the saturation intervals with their state; a sample takes
  // the state of the interval whose top it lies at or below, up to the next
  // top (the bottoms are not used).
  std::vector<std::pair<double, bool>> tops;
  if (fIDataTrack >= 0) {
    TDbQuery intervals(db);
    intervals.SetSQL("SELECT [Depth1], [Depth2], [Value] FROM [Interval] WHERE [IntervalTypeId] = :t AND [BhId] = :b "
                     "ORDER BY 1,2");
    intervals.ParamByName("t").Value = TDbValue::Integer(fIDataTrack);
    intervals.ParamByName("b").Value = TDbValue::Integer(bhid);
    for (intervals.Open(); !intervals.Eof(); intervals.Next())
      tops.emplace_back(intervals.Fields(0).AsFloat(), intervals.Fields(2).AsFloat() > 0);
    // Depths above the first interval count as unsaturated. With a first top at 3, samples from 0
    // to just under 3 go to group 0; with no intervals at all, every sample does.
    if (tops.empty() || tops.front().first > 0) tops.insert(tops.begin(), {0.0, false});
  }
  auto saturated_at = [&tops](double d) {
    if (tops.empty()) return false;
    // Each state holds from its own top up to, but not including, the next. Of several intervals
    // with the same top the last in query order decides, since the earlier ones span nothing.
    for (std::size_t i = 0; i + 1 < tops.size(); ++i)
      if (tops[i].first <= d && d < tops[i + 1].first) return tops[i].second;
    return tops.back().second;
  };

  TDbQuery points(db);
  points.SetSQL("SELECT [Depth], [Value] FROM [Point] WHERE [PointTypeId] = :t AND [BhId] = :b ORDER BY [Value]");
  points.ParamByName("t").Value = TDbValue::Integer(fPDataTrack);
  points.ParamByName("b").Value = TDbValue::Integer(bhid);
  points.Open();
  Zardoz_Show_Line("Writing new track for " + name);
  std::vector<TSample> samples;
  const int count = points.RecordCount();
  int done = 0;
  for (; !points.Eof(); points.Next()) {
    Zardoz_Progress(done++, count);
    if (Zardoz_Cancelled) {
      dm->SetNeedXYZCalc(bhid, true);
      return false;
    }
    if (points.Fields(1).IsNull()) continue;
    double value = points.Fields(1).AsFloat();
    // Outliers are pulled to the nearer limit, not dropped: with limits 0 and 100, 130 becomes
    // 100. The min and max allow the limits in either order, as std::clamp needs the lower one
    // first.
    if (fFiltered) value = std::clamp(value, std::min(fLowFilter, fHighFilter), std::max(fLowFilter, fHighFilter));
    if (Is_No_Data(value)) continue;
    const double depth = points.Fields(0).AsFloat();
    samples.push_back({depth, value, saturated_at(depth)});
  }
  points.Close();

  for (int k = 0; k < 2; ++k) {
    TGroup& g = groups_[k];
    std::vector<double> values;
    for (const TSample& s : samples)
      if (s.saturated == (k == 1)) values.push_back(s.value);
    // An empty group would divide by zero below. Its mid line is null even when the method is a
    // constant or a field.
    if (values.empty()) {
      g.mid_line = No_Data_Value;
      g.std_dev = No_Data_Value;
      continue;
    }
    double mean = 0;
    for (const double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    double squares = 0;
    for (const double v : values) squares += (v - mean) * (v - mean);
    // The spread is measured around the mean whatever the mid line is. Values 1 and 3 have mean 2
    // and deviation 1; with the lower median 1 as mid line they become 0 and 2.
    g.std_dev = std::sqrt(squares / static_cast<double>(values.size()));
    switch (g.method) {
      case amMean: g.mid_line = mean; break;
      case amMedian: g.mid_line = Lower_Median(values); break;
      case amMode: g.mid_line = Mode_Of(values); break;
      case amConstant: g.mid_line = g.constant; break;
      case amDbField: g.mid_line = field_mid_lines[k]; break;
    }
  }
  // A group with a single sample has deviation 0, so that sample becomes null.
  for (TSample& s : samples) {
    const TGroup& g = groups_[s.saturated ? 1 : 0];
    // A mid line the Location row does not give, or no spread, leaves
    // nothing to standardize by.
    if (Is_No_Data(g.mid_line) || Is_No_Data(g.std_dev) || std::fabs(g.std_dev) <= 1E-7)
      s.value = No_Data_Value;
    else
      s.value = (s.value - g.mid_line) / g.std_dev;
  }

  // The input is already in memory and its query closed, so this delete takes nothing still to be
  // read, even if both tracks are the same.
  db.Execute("DELETE FROM [Point] WHERE [BhId] = :b AND [PointTypeId] = :t",
             {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(fOutputTrack)}});
  TProjectTableWriter point(db, "Point");
  point.Set("BhId", TDbValue::Integer(bhid)).Set("PointTypeId", TDbValue::Integer(fOutputTrack));
  // These references point into the pending row: each pass changes depth and value only, while the
  // borehole and track set above stay for every insert.
  TDbValue& depth = point.Field("Depth");
  TDbValue& value = point.Field("Value");
  for (const TSample& s : samples) {
    depth = TDbValue::Real(s.depth);
    value = TDbValue::Real(s.value);
    point.Insert();
  }

  TProjectTableWriter location(db, "Location");
  // A missing mid line is stored as a database null, whereas a null sample above is written as the
  // number No_Data_Value.
  for (const TGroup& g : groups_)
    if (g.save_mid_line) location.Set(g.out_field, Is_No_Data(g.mid_line) ? TDbValue::Null() : TDbValue::Real(g.mid_line));
  location.Update("BhId", TDbValue::Integer(bhid));
  dm->SetNeedXYZCalc(bhid, true);
  return true;
}

void Run_Stat_O_Matic(const TStat_O_Matic_Options& o, const std::string& current_borehole) {
  TStatOMatic engine;
  engine.fPDataTrack = o.input_track;
  engine.fOutputTrack = o.output_track;
  // Without saturation the track stays -1, no intervals are read and every sample falls into group
  // 0.
  if (o.use_saturation) engine.fIDataTrack = o.saturation_track;
  for (int k = 0; k < 2; ++k) {
    const auto& g = o.group[static_cast<std::size_t>(k)];
    // Menu choices count from 1 and the enum from 0: choice 2 becomes amMedian. Values outside 1
    // to 5 are moved to the nearest valid choice.
    engine.SetAverageMethod(k, static_cast<TAverageMethod>(std::clamp(g.mid_line_choice - 1, 0, 4)));
    if (engine.AverageMethod(k) == amConstant) engine.SetAverage(k, g.constant);
    if (engine.AverageMethod(k) == amDbField) engine.SetDbInField(k, g.in_field);
    if (g.save_mid_line) engine.SetDbOutField(k, g.out_field);
  }
  engine.SetFilter(o.use_outliers, o.low_outlier, o.high_outlier);
  engine.Process(static_cast<TIncludeLogs>(std::clamp(o.include_logs - 1, 0, 2)), current_borehole);
}

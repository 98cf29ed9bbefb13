// Readers of one borehole's values of one track, and the filters of the
// numeric kinds: removal of values outside cutoffs (in the query),
// replacement of values beyond cutoffs (in memory) and resampling to
// regular depth steps.

#include <algorithm>
#include <cmath>

#include "database/client_dataset.h"
#include "database/detached_dataset.h"
#include "database/dm.h"

namespace {

// Begins with a comma so that it can be appended directly to a select list. Both interval kinds
// share it, as each of their rows has a position for its top and its base.
const char* const Interval_XYZ_List = ", [X1], [Y1], [Z1], [X2], [Y2], [Z2]";

// What one filter reads: the select list, the table with the selection of
// one borehole's track, and the order.
struct TFilterKind {
  const char* Select;
  const char* Table;
  const char* TypeIdField;
  const char* Order;
  // Appended to Select only when the caller asks for coordinates.
  const char* Coordinates;
  // Tells the resampling whether a row has Depth1 and Depth2 or a single Depth.
  bool Interval;
  // Turns on the date conditions in the query and the SampleDate of resampled rows; Select must
  // then include that column.
  bool Dated;
};

// The names carry no table alias because the filters read one table without a join. Resample_Into
// finds the fields by name, so Select must keep Depth1, Depth2 and Value.
const TFilterKind IData_Filter{"SELECT [Depth1], [Depth2], [Value]",
                               "Interval",
                               "IntervalTypeId",
                               " ORDER BY [Depth1], [Depth2] ",
                               Interval_XYZ_List,
                               true,
                               false};
// The date is the last sort key, so samples of the same interval follow each other in time.
// Resample_Into takes its date from the last row of this order.
const TFilterKind TData_Filter{"SELECT [Depth1], [Depth2], [SampleDate], [Value]",
                               "TmInterval",
                               "TmIntervalTypeId",
                               " ORDER BY [Depth1], [Depth2], [SampleDate] ",
                               Interval_XYZ_List,
                               true,
                               true};
// A point has one depth and one position, so its resampled rows stand at the centre of a step
// instead of spanning it.
const TFilterKind PData_Filter{"SELECT [Depth], [Value]", "Point", "PointTypeId", " ORDER BY [Depth] ",
                               ", [X], [Y], [Z]",         false,   false};

// The filter methods fill this by position, so the order of the members must match their lists:
// two swapped doubles would still compile. Removal is part of the query and replacement works on
// what the query returned, so a removed value is never replaced.
struct TCutoffs {
  bool remove_lows, replace_lows;
  double low_remove_cutoff, low_replace_cutoff, low_replacement;
  bool remove_highs, replace_highs;
  double high_remove_cutoff, high_replace_cutoff, high_replacement;
};

// Dates without the time of day stand for the day's beginning, as a date
// literal without a time does.
TDbValue Date_Value(double date, bool include_time) {
  // The whole part of a date counts days and the fraction is the time of day, so 45000.75 becomes
  // 45000 when times are left out.
  return TDbValue::DateTime(include_time ? date : std::floor(date));
}

}  // namespace

// --- Readers ---------------------------------------------------------------------------------

std::unique_ptr<TDbQuery> Tdm::Get_Track_Data(const std::string& sql, int BhId, int TypeId) {
  // Shared by the five readers below. The SQL must contain the parameters :BhId and :TypeId. The
  // query is returned open and belongs to the caller; a borehole without values gives an open
  // query with no rows.
  auto query = New_Query(sql);
  query->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query->ParamByName("TypeId").Value = TDbValue::Integer(TypeId);
  query->Open();
  return query;
}

// Returns the values as stored, without cutoffs or resampling, and with the track's name repeated
// in each row by the join.
std::unique_ptr<TDbQuery> Tdm::Get_idata(int BhId, int IntervalTypeId) {
  return Get_Track_Data(
      "SELECT [Name],[Depth1],[Depth2],[Value],[X1],[Y1],[Z1],[X2],[Y2],[Z2] FROM [Interval] I INNER JOIN "
      "[IntervalType] IT ON I.[IntervalTypeId]=IT.[IntervalTypeId] WHERE ([BhId] = :BhId AND I.[IntervalTypeId] = "
      ":TypeId) ORDER BY [Depth1], [Depth2]",
      BhId, IntervalTypeId);
}

// Sorting by date after the depths keeps repeated samples of one interval in time order.
std::unique_ptr<TDbQuery> Tdm::Get_tdata(int BhId, int TmIntervalTypeId) {
  return Get_Track_Data(
      "SELECT [Name], [Depth1], [Depth2], [SampleDate], [Value], [X1], [Y1], [Z1], [X2], [Y2], [Z2]   FROM "
      "[TmInterval] T INNER JOIN [TmIntervalType] TIT ON T.[TmIntervalTypeId]=TIT.[TmIntervalTypeId] WHERE (([BhId] "
      "= :BhId) and (T.[TmIntervalTypeId] = :TypeId))  ORDER BY [Depth1], [Depth2], [SampleDate] ",
      BhId, TmIntervalTypeId);
}

// Same shape as Get_idata, but for the IText table, which has no filter method here.
std::unique_ptr<TDbQuery> Tdm::Get_itext(int BhId, int ITextTypeId) {
  return Get_Track_Data(
      "SELECT [Name], [Depth1], [Depth2], [Value], X1, Y1, Z1, X2, Y2, Z2   FROM [IText] I INNER JOIN [ITextType] IT "
      "ON I.[ITextTypeId]=IT.[ITextTypeId] WHERE ([BhId] = :BhId) and (I.[ITextTypeId] = :TypeId)  ORDER BY "
      "[Depth1], [Depth2] ",
      BhId, ITextTypeId);
}

// Each row has one depth and one position rather than a top and a base.
std::unique_ptr<TDbQuery> Tdm::Get_pdata(int BhId, int PointTypeId) {
  return Get_Track_Data(
      "SELECT [Name], [Depth], [Value], [X], [Y], [Z]   FROM [Point] P INNER JOIN [PointType] PT ON "
      "P.[PointTypeId]=PT.[PointTypeId] WHERE ([BhId] = :BhId) and (P.[PointTypeId] = :TypeId)  ORDER BY Depth ",
      BhId, PointTypeId);
}

// Same shape as Get_pdata, for the PText table.
std::unique_ptr<TDbQuery> Tdm::Get_ptext(int BhId, int PTextTypeId) {
  return Get_Track_Data(
      "SELECT [Name], [Depth], [Value], [X], [Y], [Z]   FROM [PText] P INNER JOIN [PTextType] PT ON "
      "P.[PTextTypeId]=PT.[PTextTypeId] WHERE ([BhId] = :BhId) and (P.[PTextTypeId] = :TypeId)  ORDER BY [Depth] ",
      BhId, PTextTypeId);
}

// --- Filters -----------------------------------------------------------------------------------

namespace {

// Carries the arguments of the three public filters to Run_Filter. The first three members are
// given by position, and the rest have defaults that mean no date limits, no cutoffs, no
// coordinates and no resampling.
struct TFilterRequest {
  const TFilterKind* Kind;
  int BhId;
  int TypeId;
  // Zero or less means that the range is open on that side.
  double BegDate = 0, EndDate = 0;
  bool IncludeTime = false;
  TCutoffs Cutoffs{};
  bool IncludeXYZ = false;
  bool Resample = false;
  double ResampleInterval = 0;
};

// Replaces, row by row, a value below the low cutoff and then a value
// (as it now stands) above the high cutoff.
void Replace_Values(TClientDataSet& data, const TCutoffs& c) {
  // With no replacement asked for, the set is left exactly as it was read.
  if (!c.replace_lows && !c.replace_highs) return;
  TField& field = data.FieldByName("Value");
  for (data.First(); !data.Eof(); data.Next()) {
    // A missing value is not a low one: it stays missing instead of being replaced.
    if (field.IsNull()) continue;
    double value = field.AsFloat();
    bool edited = false;
    // The low test comes first and its result goes on to the high test. With a low cutoff of 0
    // replaced by 50 and a high cutoff of 40 replaced by 40, a value of -5 becomes 50 and then 40.
    if (c.replace_lows && value < c.low_replace_cutoff) value = c.low_replacement, edited = true;
    if (c.replace_highs && value > c.high_replace_cutoff) value = c.high_replacement, edited = true;
    // Rows within the cutoffs are never put into edit mode.
    if (!edited) continue;
    data.Edit();
    field.SetAsFloat(value);
    data.Post();
  }
  // Makes the replaced values the set's own data, so they do not remain as pending changes.
  data.MergeChangeLog();
  data.First();
}

// Steps of ri from depth 0 while the step's centre lies within the total
// depth; each value is the average of every sample of the filtered set
// weighted by the inverse squared distance of the sample's position (an
// interval's middle) from the step's centre. A sample at the centre weighs
// 1,000,000. Steps without any sample to weigh (an empty set) get no row.
void Resample_Into(TClientDataSet& filtered, TClientDataSet& result, const TFilterKind& kind, double ri,
                   double total_depth) {
  // Resampled rows mix samples of several dates, so all of them get the date of the last row,
  // which in this order is the last in depth.
  TDbValue last_date;
  if (kind.Dated && !filtered.IsEmpty()) {
    filtered.Last();
    last_date = filtered.FieldByName("SampleDate").Value();
  }
  // c is the centre of the step and ri its length. ri must be greater than zero, or the loop would
  // never pass the total depth; Run_Filter checks the interval before it is converted.
  double c = ri / 2;
  // The body runs at least once, so a borehole shorter than half a step can still get a row. With
  // ri 3 and a total depth of 10 the centres are 1.5, 4.5 and 7.5, and 10.5 ends the loop.
  do {
    double weights = 0, weighted = 0;
    // Each step goes through the whole set again, so the work grows with the number of samples
    // times the number of steps.
    for (filtered.First(); !filtered.Eof(); filtered.Next()) {
      const TField& value = filtered.FieldByName("Value");
      // A sample without a value adds no weight either; counting it would pull the average towards
      // zero.
      if (value.IsNull()) continue;
      const double position =
          kind.Interval ? (filtered.FieldByName("Depth1").AsFloat() + filtered.FieldByName("Depth2").AsFloat()) / 2
                        : filtered.FieldByName("Depth").AsFloat();
      double d2 = (c - position) * (c - position);
      if (d2 == 0) d2 = 0.000001;
      // With samples of 10 at depth 1 and 40 at depth 3, the centre 1.5 gives squared distances of
      // 0.25 and 2.25, so weights of 4 and 0.444. The average is 57.78 / 4.444 = 13, close to the
      // nearer sample.
      weights += 1 / d2;
      weighted += value.AsFloat() / d2;
    }
    if (weights > 0) {
      if (kind.Interval) {
        const double top = c - ri / 2;
        // Tests the top and not the centre, which matters on the first pass: with ri 3 and a total
        // depth of 1 the centre 1.5 lies too deep, yet the row from 0 to 1 is written.
        if (top <= total_depth) {
          result.Append();
          result.FieldByName("Depth1").SetAsFloat(top);
          // The last step is cut off at the total depth: with ri 3 and a depth of 11, the step
          // from 9 to 12 is stored as 9 to 11.
          result.FieldByName("Depth2").SetAsFloat(std::min(c + ri / 2, total_depth));
          if (kind.Dated) result.FieldByName("SampleDate").SetValue(last_date);
          result.FieldByName("Value").SetAsFloat(weighted / weights);
          result.Post();
        }
      } else if (c <= total_depth) {
        result.Append();
        result.FieldByName("Depth").SetAsFloat(c);
        result.FieldByName("Value").SetAsFloat(weighted / weights);
        result.Post();
      }
    }
    c += ri;
  } while (c <= total_depth);
  // Leaves the new rows as plain data without pending changes, and the next call puts the set on
  // its first row for the caller.
  result.MergeChangeLog();
  result.First();
}

// Builds one query from the kind and the request, copies the result into memory, replaces values
// there and, if asked, resamples the copy. The caller owns the returned set, and nothing is
// written to the database.
std::unique_ptr<TClientDataSet> Run_Filter(Tdm& module, const TFilterRequest& r) {
  const TFilterKind& kind = *r.Kind;
  // A borehole id of -1 stands for the module's current log. The resolved id is also used for the
  // total depth below.
  const int bhid = r.BhId == -1 ? module.current_log() : r.BhId;
  std::string select = std::string(kind.Select) + (r.IncludeXYZ ? kind.Coordinates : "") + " ";
  std::string condition = " WHERE (([BhId] = :BhId) and ([" + std::string(kind.TypeIdField) + "] = :TypeId)) ";
  // Parameters are gathered next to the conditions that name them, because each one is later
  // looked up by name in the finished SQL.
  TDbParams params = {{"BhId", TDbValue::Integer(bhid)}, {"TypeId", TDbValue::Integer(r.TypeId)}};
  if (kind.Dated) {
    const bool beg = r.BegDate > 0, end = r.EndDate > 0;
    // Dates are doubles counted in days, and 86400000 is the number of milliseconds in a day.
    // Comparing rounded milliseconds treats two dates as equal even if their last binary digits
    // differ.
    const bool same = beg && end && std::llround(r.BegDate * 86400000.0) == std::llround(r.EndDate * 86400000.0);
    if (same) {
      condition += " AND ( [SampleDate] = :BegDate ) ";
    } else if (beg && end) {
      // BETWEEN includes both ends. A start date alone excludes its own moment, while an end date
      // alone includes it.
      condition += " AND ( [SampleDate] BETWEEN :BegDate AND :EndDate ) ";
    } else if (beg) {
      condition += " AND ( [SampleDate] > :BegDate ) ";
    } else if (end) {
      condition += " AND ( [SampleDate] <= :EndDate ) ";
    }
    if (beg) params.push_back({"BegDate", Date_Value(r.BegDate, r.IncludeTime)});
    // When both dates are the same the condition names only :BegDate, so there is no :EndDate to
    // fill.
    if (end && !same) params.push_back({"EndDate", Date_Value(r.EndDate, r.IncludeTime)});
  }
  const TCutoffs& c = r.Cutoffs;
  // In SQL a comparison with NULL is not true, so any of these conditions also drops the rows
  // without a value. BETWEEN keeps values equal to a cutoff, while the single comparisons drop
  // them.
  if (c.remove_lows && c.remove_highs)
    condition += " AND ( [Value] BETWEEN :LowCutoff AND :HighCutoff ) ";
  else if (c.remove_lows)
    condition += " AND ( [Value] > :LowCutoff ) ";
  else if (c.remove_highs)
    condition += " AND ( [Value] < :HighCutoff ) ";
  if (c.remove_lows) params.push_back({"LowCutoff", TDbValue::Real(c.low_remove_cutoff)});
  if (c.remove_highs) params.push_back({"HighCutoff", TDbValue::Real(c.high_remove_cutoff)});

  TDbQuery query(module.ADOConnection1);
  query.SetSQL(module.ProviderSupp().AdjustQueryString(select + "\r\n  FROM [" + kind.Table + "] \r\n" + condition +
                                                       "\r\n" + kind.Order));
  // The values are bound as parameters and not written into the text, so number and date formats
  // play no part.
  for (const TDbParam& param : params) query.ParamByName(param.Name).Value = param.Value;
  query.Open();
  // The copy is independent of the query, which can then be closed, and replacing values in it
  // leaves the stored ones alone.
  std::unique_ptr<TClientDataSet> filtered = Detached_Copy(query);
  query.Close();
  Replace_Values(*filtered, c);
  if (!r.Resample) return filtered;

  // A zero or negative step would keep the loop in Resample_Into from ever ending.
  if (r.ResampleInterval <= 0) throw EOvError("The resampling interval must be greater than zero.");
  double ri = 0;
  // The interval is given in the output units, but the stored depths and the total depth are in
  // the project's own, so the step is converted before it is compared with them.
  Convert_Units(module.OutZUnits(), module.ZUnits(), ri, r.ResampleInterval);
  TDbQuery depth(module.ADOConnection1);
  depth.SetSQL(module.ProviderSupp().AdjustQueryString("SELECT [TotalDepth] FROM [Location] WHERE [BhId]= :BhId"));
  depth.ParamByName("BhId").Value = TDbValue::Integer(bhid);
  depth.Open();
  // A borehole without a Location row counts as having depth 0, which still lets the resampling
  // loop run once.
  const double total_depth = depth.IsEmpty() ? 0.0 : depth.Fields(0).AsFloat();
  // This query only supplies the columns of the result. It repeats the same select list, so
  // resampled and plain results have the same fields; coordinate columns are present if requested,
  // but resampling does not fill them.
  TDbQuery empty(module.ADOConnection1);
  empty.SetSQL(
      module.ProviderSupp().AdjustQueryString(select + "\r\nFROM [" + kind.Table + "] WHERE ([BhId] = :BhId) "));
  // An id that stands for no stored borehole keeps the set empty.
  empty.ParamByName("BhId").Value = TDbValue::Integer(-1);
  empty.Open();
  std::unique_ptr<TClientDataSet> result = Detached_Structure(empty);
  Resample_Into(*filtered, *result, kind, ri, total_depth);
  return result;
}

}  // namespace

// Only packs its arguments; the work is done in Run_Filter. No dates are set, since interval
// values are not dated.
std::unique_ptr<TClientDataSet> Tdm::filter_idata(int BhId, int IntervalTypeId, bool remove_lows, bool replace_lows,
                                                  double low_remove_cutoff, double low_replace_cutoff,
                                                  double low_replacement, bool remove_highs, bool replace_highs,
                                                  double high_remove_cutoff, double high_replace_cutoff,
                                                  double high_replacement, bool include_xyz, bool resample,
                                                  double resample_interval) {
  TFilterRequest r{&IData_Filter, BhId, IntervalTypeId};
  // The values are matched to the members by position: the five for the low side, then the five
  // for the high side.
  r.Cutoffs = {remove_lows,  replace_lows,  low_remove_cutoff,  low_replace_cutoff,  low_replacement,
               remove_highs, replace_highs, high_remove_cutoff, high_replace_cutoff, high_replacement};
  r.IncludeXYZ = include_xyz, r.Resample = resample, r.ResampleInterval = resample_interval;
  return Run_Filter(*this, r);
}

// Adds a date range to the arguments of the interval filter. Without Include_Time both limits are
// moved back to the start of their day before the query runs.
std::unique_ptr<TClientDataSet> Tdm::filter_tdata(int BhId, int TmIntervalTypeId, double beg_date, double end_date,
                                                  bool remove_lows, bool replace_lows, double low_remove_cutoff,
                                                  double low_replace_cutoff, double low_replacement, bool remove_highs,
                                                  bool replace_highs, double high_remove_cutoff,
                                                  double high_replace_cutoff, double high_replacement, bool include_xyz,
                                                  bool Include_Time, bool resample, double resample_interval) {
  TFilterRequest r{&TData_Filter, BhId, TmIntervalTypeId};
  r.BegDate = beg_date, r.EndDate = end_date, r.IncludeTime = Include_Time;
  r.Cutoffs = {remove_lows,  replace_lows,  low_remove_cutoff,  low_replace_cutoff,  low_replacement,
               remove_highs, replace_highs, high_remove_cutoff, high_replace_cutoff, high_replacement};
  r.IncludeXYZ = include_xyz, r.Resample = resample, r.ResampleInterval = resample_interval;
  return Run_Filter(*this, r);
}

// Same arguments as filter_idata. Resampled rows carry a single Depth at each step's centre, which
// never exceeds the total depth.
std::unique_ptr<TClientDataSet> Tdm::filter_pdata(int BhId, int PointTypeId, bool remove_lows, bool replace_lows,
                                                  double low_remove_cutoff, double low_replace_cutoff,
                                                  double low_replacement, bool remove_highs, bool replace_highs,
                                                  double high_remove_cutoff, double high_replace_cutoff,
                                                  double high_replacement, bool include_xyz, bool resample,
                                                  double resample_interval) {
  TFilterRequest r{&PData_Filter, BhId, PointTypeId};
  r.Cutoffs = {remove_lows,  replace_lows,  low_remove_cutoff,  low_replace_cutoff,  low_replacement,
               remove_highs, replace_highs, high_remove_cutoff, high_replace_cutoff, high_replacement};
  r.IncludeXYZ = include_xyz, r.Resample = resample, r.ResampleInterval = resample_interval;
  return Run_Filter(*this, r);
}

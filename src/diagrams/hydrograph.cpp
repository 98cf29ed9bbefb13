/*
 * Draws one or two dated series as a chart on a shared time axis, and a map that repeats that
 * chart as a callout for each borehole. An extractor reads datasheet rows into a series that
 * tracks its own ranges; the second series comes from another datasheet column or from the
 * borehole's water levels in the database. Make_Diagram loads both, gives them one time range,
 * draws each on its own value scale, and adds frame, keys and titles last because they are placed
 * from the extents drawn so far. Make_Map sets BhId and calls Make_Diagram once per borehole, so
 * BhId, Water_Levels and S2D are working state that the next pass replaces.
 */
#include "diagrams/hydrograph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/output_contents.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "maps/mask_object.h"
#include "maps/ultra_map.h"
#include "datasheet/super_grid.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"
#include "plot2d/s2d_object.h"

// --- Series --------------------------------------------------------------------------------------

void TDate_Amount_Dat::Init() {
  // The ranges are reset with the list; otherwise the extremes of an earlier run would stretch the
  // next axis.
  List.clear();
  Init_Min_Max(X_Min, X_Max);
  Init_Min_Max(Y_Min, Y_Max);
}

// The ranges grow with each record, so records must come in through here: one pushed straight into
// List would leave X_Min to Y_Max behind.
void TDate_Amount_Dat::Add(const TDate_Amount_Rec& record) {
  List.push_back(record);
  Update_Min_Max(X_Min, X_Max, record.Sample_Date);
  Update_Min_Max(Y_Min, Y_Max, record.Amount);
}

// Newest first: days 3, 7, 5 become 7, 5, 3. Samples of the same moment keep the order they were
// added in. The curve joins neighbours in the list, so it needs this order.
void TDate_Amount_Dat::Sort() {
  std::stable_sort(List.begin(), List.end(),
                   [](const TDate_Amount_Rec& a, const TDate_Amount_Rec& b) { return a.Sample_Date > b.Sample_Date; });
}

TDate_Amount_Extractor::TDate_Amount_Extractor(TOvCommandType op_type, bool new_datasheet, TSuperGrid& datasheet)
    : TDataGator(op_type, new_datasheet, datasheet) {}

TDate_Amount_Extractor::~TDate_Amount_Extractor() = default;

// Both columns must be accepted before the old series is cleared, so a refused column leaves Dat
// as it was. Sorting waits for a run that succeeded.
bool TDate_Amount_Extractor::Process() {
  if (!DefCol(Date, X_Column, true)) return false;
  if (!DefCol(Amount, Y_Column, Units_Undefined, false, false)) return false;
  Dat.Init();
  const bool ran = TDataGator::Process();
  if (ran) Finalize();
  return ran;
}

// A record needs both a date and an amount. A blank date passes over the row silently, while a
// date that cannot be read is reported. The date is tested first, so a bad one is reported even
// when the row has no amount.
void TDate_Amount_Extractor::Process_Row() {
  const std::string text = Trim_Text(Date.Value);
  if (text.empty()) return;
  double when = 0;
  int status = 0;
  Text_To_DateTime_Status(text, when, status);
  if (status != 0) {
    Field_Error("date", text, GatorRow);
    return;
  }
  if (!Amount.Found) return;
  // The text is kept as the sheet spells it, because time steps of style 1 use it as their label.
  Dat.Add(TDate_Amount_Rec{text, when, Amount.Value});
}

void TDate_Amount_Extractor::Finalize() {
  Dat.Sort();
  TDataGator::Finalize();
}

// --- Time steps ----------------------------------------------------------------------------------

namespace {

std::string Date_Text(double t) { return Date_To_Short_Text(t, Local_Format_Settings()); }
std::string Time_Text(double t) { return Time_To_Long_Text(t, Local_Format_Settings()); }
std::string Date_Time_Text(double t) {
  // A midnight shows the date alone.
  return t == std::floor(t) ? Date_Text(t) : Date_Text(t) + " " + Time_Text(t);
}

}  // namespace

std::string Date_Time_Text_Of(double t) { return Date_Time_Text(t); }

// Style 1 marks the samples themselves; 2, 3, 4 and 5 step by minutes, hours, days and months. Any
// other style gives no steps. Except in style 1, a step at x_min is kept and one at x_max is not.
std::vector<THydrograph_Step> Hydrograph_Time_Steps(std::int32_t style, double interval, double x_min, double x_max,
                                                    const TDate_Amount_Dat& series) {
  std::vector<THydrograph_Step> steps;
  if (style == 1) {
    for (const TDate_Amount_Rec& r : series.List) steps.push_back({r.Sample_Date, r.Date_String});
    return steps;
  }
  // Written as a negation so that a NaN interval is turned away together with zero and negative
  // ones, none of which would ever reach x_max.
  if (!(interval > 0)) return steps;
  const double span = x_max - x_min;
  if (style >= 2 && style <= 4) {
    // Coarser units when the step would give too many marks.
    if (style == 2 && span / (interval / 1440) > 10000) style = 3;
    // The number stays and only its unit changes. One minute over 30 days would give 43200 marks,
    // so it becomes one hour and gives 720. This test follows the one for minutes, so a very long
    // span can pass through both.
    if (style == 3 && span / (interval / 24) > 10000) style = 4;
    // Dates count in days, hence 1440 minutes or 24 hours to the unit.
    double step = style == 2 ? interval / 1440 : style == 3 ? interval / 24 : interval;
    // Days have no coarser unit to fall to, so the step doubles: one day over 36525 days goes to 2
    // and then 4, which gives about 9131 marks.
    if (style == 4)
      while (span / step > 10000) step *= 2;
    // Counting starts at a whole day, not at x_min, so marks fall on round clock times: from 100.3
    // with a six-hour step the first mark is 100.5. Each time is computed from k, so rounding
    // errors do not add up along the axis.
    const double first = std::trunc(x_min);
    std::int64_t k = 0;
    while (first + static_cast<double>(k) * step < x_min) ++k;
    for (;; ++k) {
      const double t = first + static_cast<double>(k) * step;
      if (!(t < x_max)) break;
      steps.push_back({t, style == 2 ? Time_Text(t) : style == 3 ? Date_Time_Text(t) : Date_Text(t)});
    }
    return steps;
  }
  if (style == 5) {
    // Months are whole: 2.6 counts as 3. An interval that rounds to 0 must stop here, since
    // advancing by 0 months would repeat the same date without end.
    const std::int32_t months = static_cast<std::int32_t>(std::nearbyint(interval));
    if (months <= 0) return steps;
    const TDateTimeParts start = Decode_Date_Time(x_min);
    std::int32_t year = start.Year, month = start.Month;
    const auto first_of = [](std::int32_t y, std::int32_t m) {
      double d = 0;
      Try_Encode_Date(y, m, 1, d);
      return d;
    };
    // Carries months over the year's end: month 11 plus 3 is 14, which becomes month 2 of the next
    // year.
    const auto advance = [](std::int32_t& y, std::int32_t& m, std::int32_t by) {
      m += by;
      while (m > 12) m -= 12, ++y;
    };
    while (first_of(year, month) < x_min) advance(year, month, 1);
    // The first mark is the first month start not before x_min, and the interval counts from
    // there: from 15 March with three months the marks are 1 April, 1 July and so on.
    for (double t = first_of(year, month); t < x_max; t = first_of(year, month)) {
      steps.push_back({t, Date_Time_Text(t)});
      advance(year, month, months);
    }
  }
  return steps;
}

// --- The chart -----------------------------------------------------------------------------------

struct THydrograph::scale {
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0, span_x = 0, span_y = 0;
  double width = 0, height = 0;
  double interval = 0;
  int decimals = 0;
  double first_label = 0;
  // Maps x_min to 0 and x_min + span_x to width; y does the same with height. Both divide by the
  // span, so the spans must be set and not 0 before either is called.
  double x(double t) const { return (t - x_min) / span_x * width; }
  double y(double v) const { return (v - y_min) / span_y * height; }
};

THydrograph::THydrograph(const THydrograph_Options& options) : THydrograph_Options(options) {}

THydrograph::~THydrograph() = default;

// Draws one series with its value axis, time marks and labels. The left series uses the left and
// bottom edges, the right one the right and top edges, so two series share the frame without
// mixing their labels. The ranges of the series must already hold the common time axis.
void THydrograph::plot_series(const TDate_Amount_Dat& series, const THydrograph_Series_Options& o, bool right,
                              double ls, double point_size, double bar_width) {
  S2D_Object& plot = *S2D;
  scale s;
  s.width = diagram_width, s.height = diagram_height;
  s.x_min = series.X_Min, s.x_max = series.X_Max, s.y_min = series.Y_Min, s.y_max = series.Y_Max;
  // Moves both ends outward by a share of the present span, so a range of zero width stays as it
  // is.
  const auto widen = [](double& a, double& b, double by) {
    const double d = std::fabs(b - a) * by;
    a -= d, b += d;
  };
  widen(s.x_min, s.x_max, 0.01);
  widen(s.y_min, s.y_max, 0.01);
  // One sample, or samples all of one moment, have no time span: five days
  // each way give the axis one.
  if (series.List.size() == 1 || !(s.x_max > s.x_min)) s.x_min -= 5, s.x_max += 5;
  // The second widening starts from the first one's result: 0 to 100 becomes -1 to 101, then -2.02
  // to 102.02. It also gives the five-day case a margin, which the first could not do for a range
  // without width.
  widen(s.x_min, s.x_max, 0.01);
  widen(s.y_min, s.y_max, 0.01);
  s.span_x = std::fabs(s.x_max - s.x_min);
  s.span_y = std::fabs(s.y_max - s.y_min);
  // Samples all of one amount have no span; this keeps y() from dividing by 0.
  if (s.span_y < 1E-5) s.span_y = 0.5;
  // Rows must stay in ascending order, because the loop below lets the last row that matches win.
  // A span of 30 passes 0.5, 2, 5, 10 and 20 and ends with an interval of 5; a span of 0.5 or less
  // keeps 0.1.
  static constexpr struct {
    double above, interval;
  } ladder[] = {{0.5, 0.2}, {2, 0.5}, {5, 1},     {10, 2},    {20, 5},     {50, 10},
                {100, 20},  {200, 50}, {500, 100}, {1000, 200}, {5000, 500}};
  s.interval = 0.1;
  for (const auto& row : ladder)
    if (s.span_y > row.above) s.interval = row.interval;
  s.decimals = s.interval < 1 ? 1 : 0;
  // The first multiple of the interval inside the axis: with y_min 12.3 and interval 5, truncation
  // gives 10 and the loop moves it to 15. With -12.3 truncation already gives -10.
  s.first_label = std::trunc(s.y_min / s.interval) * s.interval;
  while (s.first_label < s.y_min) s.first_label += s.interval;

  const double o_len = ls / 2;
  const double axis_x = right ? s.x(s.x_max) : s.x(s.x_min);
  // The sign that points away from the chart, so ticks and values stand outside the frame on
  // either side.
  const double out = right ? 1 : -1;
  const LType pen{psSolid, 1, o.color};
  for (std::int64_t k = 0;; ++k) {
    const double v = s.first_label + static_cast<double>(k) * s.interval;
    // The first value is written even when it lies above y_max, so a flat series still gets one:
    // samples all of 12.34 are labelled 12.4. The test at the end of the loop then stops it.
    if (k > 0 && v > s.y_max) break;
    plot.Save_Line(0, pen, axis_x + out * o_len, s.y(v), axis_x, s.y(v), true);
    plot.save_txt(0, axis_x + out * 1.5 * o_len, s.y(v), 90, ls, right ? 0 : 2, 1, o.color, false, clWhite,
                  Real_To_Text(s.decimals, v));
    if (v > s.y_max) break;
  }

  // Ticks and labels have their own style and interval, so the axis may carry, say, daily ticks
  // with monthly labels. In style 1 both follow the samples of this series alone.
  const double edge = right ? s.y(s.y_max) : s.y(s.y_min);
  for (const THydrograph_Step& t : Hydrograph_Time_Steps(tick_interval_style, tick_increments, s.x_min, s.x_max, series))
    plot.Save_Line(0, LType{}, s.x(t.time), edge, s.x(t.time), edge + out * o_len, true);
  const double label_y = right ? s.y(s.y_max) + ls : s.y(s.y_min) - 1.6 * ls;
  const double angle = right ? (o.tilt_labels ? 30 : 0) : (o.tilt_labels ? 150 : 0);
  const std::int32_t h = right ? 0 : (o.tilt_labels ? 0 : 2), v = right && o.tilt_labels ? 2 : 1;
  for (const THydrograph_Step& t :
       Hydrograph_Time_Steps(label_interval_style, label_increments, s.x_min, s.x_max, series))
    plot.save_txt(0, s.x(t.time), label_y, angle, ls, h, v, o.color, false, clWhite, t.text);

  // Testing n + 1 against the size, not n against size - 1, matters for an empty list, where the
  // unsigned subtraction would wrap to a huge number.
  if (o.plot_curve)
    for (std::size_t n = 0; n + 1 < series.List.size(); ++n) {
      const TDate_Amount_Rec &a = series.List[n], &b = series.List[n + 1];
      plot.Save_Line(0, LType{o.curve_style, o.curve_width, o.color}, s.x(a.Sample_Date), s.y(a.Amount),
                     s.x(b.Sample_Date), s.y(b.Amount), true);
    }
  if (o.plot_points)
    for (const TDate_Amount_Rec& r : series.List)
      plot.Save_Symbol(0, LType{psSolid, 1, o.symbol.Color}, s.x(r.Sample_Date), s.y(r.Amount), o.symbol.Number,
                       point_size, point_size, 0, true);
  if (o.plot_histogram)
    for (const TDate_Amount_Rec& r : series.List) {
      // A bar is centred on its sample's time and stands on the lower end of the value axis, not
      // on the value 0.
      Rectangle_Type bar{};
      bar.X_Min = s.x(r.Sample_Date) - bar_width / 2, bar.X_Max = s.x(r.Sample_Date) + bar_width / 2;
      bar.Y_Min = s.y(s.y_min), bar.Y_Max = s.y(r.Amount);
      plot.save_rectangle(0, LType{psSolid, 1, o.pattern.Foreground}, bar, true, o.pattern.Background, true,
                          o.pattern.Number, LType{psSolid, o.pattern.Thickness, o.pattern.Foreground}, o.pattern.Size,
                          100, true);
    }
}

// Must run after the series are drawn: keys and titles are set outside the extents that ticks and
// labels have reached by then.
void THydrograph::plot_frame_keys_and_titles(const std::string& title, double ls, double bar_width) {
  S2D_Object& plot = *S2D;
  Rectangle_Type frame{};
  frame.X_Max = diagram_width, frame.Y_Max = diagram_height;
  plot.save_rectangle(0, LType{psSolid, 0, axis_color}, frame, false, clWhite, false, 0, LType{}, 0, 100, true);
  double left = 0, bottom = 0, right = 0, top = 0;
  plot.GetExtents(left, bottom, right, top);
  const double dx = 0.01 * (right - left), dy = 0.01 * (top - bottom);
  left -= dx, right += dx, bottom -= dy, top += dy;
  const double middle_y = (bottom + top) / 2;
  // Draws a sample of the series' line and bar as a strip of the full chart height beside its
  // title, so a reader can tell which axis belongs to which series.
  const auto key = [&](const THydrograph_Series_Options& o, double line_x, double bar_from, double bar_to) {
    if (o.plot_curve)
      plot.Save_Line(0, LType{o.curve_style, o.curve_width, o.color}, line_x, 0, line_x, diagram_height, true);
    if (o.plot_histogram) {
      Rectangle_Type bar{};
      bar.X_Min = bar_from, bar.X_Max = bar_to, bar.Y_Min = 0, bar.Y_Max = diagram_height;
      plot.save_rectangle(0, LType{psSolid, 1, o.pattern.Foreground}, bar, true, o.pattern.Background, true,
                          o.pattern.Number, LType{psSolid, o.pattern.Thickness, o.pattern.Foreground}, o.pattern.Size,
                          100, true);
    }
  };
  (void)bar_width;
  // Offsets are multiples of the text height, so key and title keep their distance at each label
  // size. The line sits in the middle of the bar.
  key(d1, left - 0.5 * ls, left - 0.7 * ls, left - 0.3 * ls);
  const std::string d1_title = d1.plot_histogram ? "-" + d1.title + "-" : d1.title;
  plot.save_txt(0, left - 2 * ls, middle_y, 0, ls, 1, 1, d1.color, false, clWhite, d1_title);
  key(d2, right + 0.4 * ls, right + 0.3 * ls, right + 0.7 * ls);
  const std::string d2_title = d2.plot_histogram ? "-" + d2.title + "-" : d2.title;
  plot.save_txt(0, right + 2 * ls, middle_y, 180, ls, 1, 1, d2.color, false, clWhite, d2_title);
  plot.save_txt(0, (left + right) / 2, top, 90, 2 * ls, 1, 2, main_title_color, false, clWhite, title);
  if (plot_perimeter) {
    // The extents are read again because the keys and titles added since then have moved them
    // outward.
    plot.GetExtents(left, bottom, right, top);
    const double ex = 0.01 * (right - left), ey = 0.01 * (top - bottom);
    Rectangle_Type outline{};
    outline.X_Min = left - ex, outline.X_Max = right + ex, outline.Y_Min = bottom - ey, outline.Y_Max = top + ey;
    plot.save_rectangle(0, LType{}, outline, false, clWhite, false, 0, LType{}, 0, 100, true);
  }
}

// False when there is no database, the id is negative, or the borehole has no name or no location
// row. A borehole without matching levels is no failure: the result is true and Water_Levels is
// empty. The name is already set when the location row turns out to be absent.
bool THydrograph::Load_Water_Levels(std::int32_t bh_id, std::string& borehole_name) {
  Water_Levels.Init();
  if (!dm || bh_id < 0) return false;
  borehole_name = dm->GetBhName(bh_id);
  if (borehole_name.empty()) return false;
  // Water levels hang from the collar when the project measures aquifer
  // depths from it, else from the ground.
  const bool from_collar = dm->GetInt("DepthsMeasure", "Aquifer", 0) != 0;
  TDbQuery location(dm->ADOConnection1);
  location.SetSQL(dm->ProviderSupp().AdjustQueryString(
      "SELECT [Elevation], [CollarElevation] FROM [Location] WHERE [BhId] = " + std::to_string(bh_id)));
  location.Open();
  if (location.Eof()) return false;
  const TDbField& elevation = location.FieldByName(from_collar ? "CollarElevation" : "Elevation");
  // An elevation that is not recorded counts as 0.
  const double reference = elevation.IsNull() ? 0 : elevation.AsFloat();
  TDbQuery levels(dm->ADOConnection1);
  levels.SetSQL(dm->ProviderSupp().AdjustQueryString(
      "SELECT aq.[SampleDate], aq.[Z1], aqt.[Name] FROM [Aquifer] aq INNER JOIN [AquiferType] aqt ON "
      "aq.[AquiferTypeId] = aqt.[AquiferTypeId] WHERE aq.[BhId] = " +
      std::to_string(bh_id) + " ORDER BY aq.[Depth1], aq.[Depth2]"));
  levels.Open();
  // The parameter is an unsigned char because tolower is undefined for negative values, which a
  // plain char may hold for accented letters.
  const auto lower = [](std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t;
  };
  for (; !levels.Eof(); levels.Next()) {
    // The aquifer is matched here without regard to case, not in the query, so all aquifers of the
    // borehole are read and the others passed over.
    if (lower(levels.FieldByName("Name").AsString()) != lower(aquifer_name)) continue;
    // A level without a date has no place on the time axis.
    const TDbField& date = levels.FieldByName("SampleDate");
    const TDbField& z1 = levels.FieldByName("Z1");
    if (date.IsNull() || z1.IsNull()) continue;
    const double when = date.AsDateTime();
    Water_Levels.Add(TDate_Amount_Rec{Date_Time_Text_Of(when), when, dm->Compute_Z(z1.AsFloat() + reference)});
  }
  // The query delivers the rows by depth; the curve needs them by date.
  Water_Levels.Sort();
  return true;
}

// Loads both series, sets their common time axis and draws them into a new S2D. A false return
// comes before S2D is replaced, so a caller must not take an S2D left from earlier for the new
// chart.
bool THydrograph::Make_Diagram() {
  Zardoz_Show_Line("Creating hydrograph ...");
  static constexpr double label_sizes[] = {0, 0.04, 0.08, 0.12}, bar_sizes[] = {0, 0.02, 0.04, 0.08};
  // The size is a choice from 1 to 3; anything else gives 0 here instead of reading past the
  // table.
  const double ls = label_and_point_size >= 1 && label_and_point_size <= 3 ? label_sizes[label_and_point_size] : 0;
  const double bar_width =
      histogram_column_size >= 1 && histogram_column_size <= 3 ? bar_sizes[histogram_column_size] : 0;
  if (!DataGrid) return false;

  TDate_Amount_Extractor first(undefined_command, false, *DataGrid);
  first.X_Column = date_column;
  first.Y_Column = d1.column;
  // A borehole's hydrograph may draw its water levels alone.
  first.Rows_Required = !borehole_based;
  if (!first.Process()) return false;
  TDate_Amount_Dat D1 = std::move(first.Dat);
  std::string title = main_title;
  if (borehole_based) {
    std::string name;
    if (!Load_Water_Levels(BhId, name)) {
      Zardoz_Error("The hydrograph has no borehole: choose one in the Borehole Manager.");
      return false;
    }
    if (main_title_include_bh) title = name + " " + main_title;
  } else {
    // The second series reads the same date column again with its own amounts, so a row that lacks
    // one of the two amounts still counts for the other series.
    TDate_Amount_Extractor second(undefined_command, false, *DataGrid);
    second.X_Column = date_column;
    second.Y_Column = d2.column;
    if (!second.Process()) return false;
    // From here on Water_Levels stands for the second series, whichever source it came from.
    Water_Levels = std::move(second.Dat);
  }

  // One time axis for both series.
  double x_min = 1E27, x_max = -1E27;
  // An empty series is passed over because its range holds only starting values, not dates.
  for (const TDate_Amount_Dat* d : {&D1, &Water_Levels})
    if (!d->List.empty()) x_min = std::min(x_min, d->X_Min), x_max = std::max(x_max, d->X_Max);
  // Both ranges are overwritten so that the same moment falls at the same place for both series,
  // provided both have more than one sample.
  D1.X_Min = Water_Levels.X_Min = x_min;
  D1.X_Max = Water_Levels.X_Max = x_max;

  // Axes and titles alone would stand for the borehole's hydrograph.
  if (D1.List.empty() && Water_Levels.List.size() < 2)
    Report_No_Data(borehole_based ? "the datasheet gives no dated value and the borehole fewer than two dated water "
                                    "levels (aquifer rows with a sample date)"
                                  : "the datasheet gives no dated value");
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  if (!D1.List.empty()) plot_series(D1, d1, false, ls, ls, bar_width);
  // The second series needs two samples, the first only one. A single water level is not drawn,
  // though its date has already taken part in the common time axis.
  if (Water_Levels.List.size() >= 2) plot_series(Water_Levels, d2, true, ls, ls, bar_width);
  plot_frame_keys_and_titles(title, ls, bar_width);
  return true;
}

// --- The map -------------------------------------------------------------------------------------

std::vector<xy_type> Hydrograph_Callout(const Rectangle_Type& box, const xy_type& p, std::int32_t style,
                                        std::optional<xy_type>& leader_from) {
  // Gives the outline of a callout box for the point p. Style 0 gives the four corners, style 1 a
  // box with a pointer to p, style 2 the corners and the start of a leader line; any other style
  // gives no outline. A point inside the box or on its edge needs neither pointer nor leader.
  leader_from.reset();
  const xy_type c1{box.X_Min, box.Y_Min}, c5{box.X_Min, box.Y_Max}, c9{box.X_Max, box.Y_Max},
      c13{box.X_Max, box.Y_Min};
  const std::vector<xy_type> corners = {c1, c5, c9, c13};
  if (style != 0 && style != 1 && style != 2) return {};
  // Corners and quarter points, anticlockwise from the lower left: up the
  // left side, along the top, down the right side, back along the bottom.
  std::vector<xy_type> ring;
  // The first corner is repeated to close the fourth side. Each side adds its start and three
  // quarter points but not its end, so the ring has 16 points with no corner twice.
  const xy_type ends[5] = {c1, c5, c9, c13, c1};
  for (int side = 0; side < 4; ++side)
    for (int q = 0; q < 4; ++q)
      ring.push_back({ends[side].x + (ends[side + 1].x - ends[side].x) * q / 4.0,
                      ends[side].y + (ends[side + 1].y - ends[side].y) * q / 4.0});
  const bool inside = p.x >= box.X_Min && p.x <= box.X_Max && p.y >= box.Y_Min && p.y <= box.Y_Max;
  // Finds the ring point nearest to p. The strict comparison keeps the earlier point when two are
  // equally near.
  std::size_t k = 0;
  if (!inside)
    for (std::size_t n = 1; n < ring.size(); ++n)
      if (std::hypot(ring[n].x - p.x, ring[n].y - p.y) < std::hypot(ring[k].x - p.x, ring[k].y - p.y)) k = n;
  if (style == 2 && !inside) leader_from = ring[k];
  if (style != 1 || inside) return corners;
  // Half the width of the pointer's base: a box of 3 by 4 has a diagonal of 5, so the base reaches
  // 0.25 to each side.
  const double reach = 0.05 * std::hypot(box.X_Max - box.X_Min, box.Y_Max - box.Y_Min);
  const auto toward = [&](const xy_type& from, const xy_type& to) {
    const double d = std::hypot(to.x - from.x, to.y - from.y);
    // A box without width or height has ring points that coincide; the test avoids a division by
    // 0.
    return d > 0 ? xy_type{from.x + (to.x - from.x) * reach / d, from.y + (to.y - from.y) * reach / d} : from;
  };
  std::vector<xy_type> outline;
  for (std::size_t n = 0; n < ring.size(); ++n) {
    if (n != k) {
      outline.push_back(ring[n]);
      continue;
    }
    // The nearest ring point gives way to three: a short step back toward its predecessor, p
    // itself, and a short step on toward its successor. The modulo joins the ends of the ring, so
    // point 0 has point 15 before it.
    outline.push_back(toward(ring[n], ring[(n + ring.size() - 1) % ring.size()]));
    outline.push_back(p);
    outline.push_back(toward(ring[n], ring[(n + 1) % ring.size()]));
  }
  return outline;
}

// Places a box of w by h around the point at the gap o. Codes 2 to 17 run clockwise, starting
// centred above the point; any other code centres the box on it. Code 4 with the point (100, 50),
// w 20, h 10 and o 5 gives 105 to 125 by 55 to 65.
Rectangle_Type Callout_Box(std::int32_t code, double x, double y, double w, double h, double o) {
  double x1 = x - w / 2, y1 = y - h / 2;
  switch (code) {
    case 2: x1 = x - w / 2, y1 = y + o; break;
    case 3: x1 = x, y1 = y + o; break;
    case 4: x1 = x + o, y1 = y + o; break;
    case 5: x1 = x + o, y1 = y; break;
    case 6: x1 = x + o, y1 = y - h / 2; break;
    case 7: x1 = x + o, y1 = y - h; break;
    case 8: x1 = x + o, y1 = y - o - h; break;
    case 9: x1 = x, y1 = y - o - h; break;
    case 10: x1 = x - w / 2, y1 = y - o - h; break;
    case 11: x1 = x - w, y1 = y - o - h; break;
    case 12: x1 = x - o - w, y1 = y - o - h; break;
    case 13: x1 = x - o - w, y1 = y - h; break;
    case 14: x1 = x - o - w, y1 = y - h / 2; break;
    case 15: x1 = x - o - w, y1 = y; break;
    case 16: x1 = x - o - w, y1 = y + o; break;
    case 17: x1 = x - w, y1 = y + o; break;
    default: break;
  }
  Rectangle_Type r{};
  r.X_Min = x1, r.Y_Min = y1, r.X_Max = x1 + w, r.Y_Max = y1 + h;
  return r;
}

// Sets the chart options the map needs on this object itself, and they stay set afterwards. The
// chart must follow a borehole, and an outline round each chart would double the callout's frame.
bool THydrograph::Make_Map(const THydrograph_Map_Options& map) {
  borehole_based = true;
  plot_perimeter = false;
  if (!dm) return false;
  const double S = map.project_size;
  // Sizes and offset are percentages of the project size: a width of 10 in a project of 2000 gives
  // 200 map units.
  const double w = map.width * 0.01 * S, h = map.height * 0.01 * S, o = map.offset * 0.01 * S;
  const double mx = 0.01 * w, my = 0.01 * h;
  std::unique_ptr<TClientDataSet> locations = dm->BoreHoleData(true, "", "");
  S2D_Map = std::make_unique<S2D_Object>(scMap, true, "");
  if (map.include_boreholes) {
    TUltraMap boreholes(S2D_Map.get(), map.borehole_map);
    boreholes.include_background_image = false;
    boreholes.include_grid_map = false;
    boreholes.Options.include_perimeter_annotation = false;
    boreholes.include_borehole_locations = true;
    boreholes.Process("Hydrograph Map");
  }
  Mask_Object_Type masks;
  masks.radius_increment = 0.01 * S;
  // With automatic placing, every location is masked before the first chart is placed; otherwise
  // an early chart could cover a borehole that comes later.
  if (map.position == 0)
    for (locations->First(); !locations->Eof(); locations->Next()) {
      const double x = locations->FieldByName("ProjectX").AsFloat(), y = locations->FieldByName("ProjectY").AsFloat();
      Rectangle_Type r{};
      r.X_Min = x - o / 2, r.X_Max = x + o / 2, r.Y_Min = y - o / 2, r.Y_Max = y + o / 2;
      masks.Add_Mask(r);
    }
  for (locations->First(); !locations->Eof(); locations->Next()) {
    // Cancelling keeps the callouts placed so far, and the map still gets its border.
    if (Zardoz_Cancelled) break;
    const double x = locations->FieldByName("ProjectX").AsFloat(), y = locations->FieldByName("ProjectY").AsFloat();
    // Make_Diagram reads the borehole from BhId, so it must be set before the call.
    BhId = locations->FieldByName("BhId").AsInteger();
    // A borehole that gives no chart is passed over and the others go on.
    if (!Make_Diagram() || !S2D) continue;
    Rectangle_Type box = Callout_Box(map.position, x, y, w, h, o);
    if (map.position == 0) {
      if (!masks.Find_Position(x, y, box)) break;
      // The mask is stretched to take in the location, so later charts also keep clear of the
      // space between this chart and its borehole.
      Rectangle_Type with_location = box;
      with_location.X_Min = std::min(with_location.X_Min, x), with_location.X_Max = std::max(with_location.X_Max, x);
      with_location.Y_Min = std::min(with_location.Y_Min, y), with_location.Y_Max = std::max(with_location.Y_Max, y);
      masks.Add_Mask(with_location);
    }
    // The frame is 1 percent of the box larger on each side, while the chart is fitted to the box
    // itself, which leaves a margin between them.
    Rectangle_Type frame = box;
    frame.X_Min -= mx, frame.X_Max += mx, frame.Y_Min -= my, frame.Y_Max += my;
    std::optional<xy_type> leader;
    const std::vector<xy_type> outline = Hydrograph_Callout(frame, xy_type{x, y}, map.leader_style, leader);
    if (!outline.empty()) {
      // The polygon's vertices pass through the list of S2D_Map; clearing it before and after
      // keeps one callout's points out of the next.
      S2D_Map->XyList.Clear();
      for (const xy_type& v : outline) S2D_Map->XyList.Add(v);
      S2D_Map->save_polyfill(0, map.opaque_background, map.background_color, true,
                             LType{psSolid, 1, map.perimeter_color}, false, 0, LType{}, 0, 100, true);
      S2D_Map->XyList.Clear();
    }
    if (leader)
      S2D_Map->Save_Line(0, LType{psSolid, 1, map.perimeter_color}, leader->x, leader->y, x, y, true);
    // The chart is built in its own units, so it must be fitted to the box before it joins the
    // map. It is appended after the filled outline, which would otherwise come later in the plot
    // than the chart it frames.
    S2D->Rescale(box);
    S2D_Map->Append(*S2D);
    // Leaves no chart behind, so the test of S2D on the next pass cannot take this borehole's
    // chart for the next one's.
    S2D.reset();
  }
  if (map.border) S2D_Map->save_perimeter_annotation("HydroGraphMap", *map.border);
  return true;
}

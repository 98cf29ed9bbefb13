/*
 * Bins a list of values and draws the columns with axes, markers, titles, a border and an optional
 * statistics table. histogram_object::Process computes the statistics, settles the range and bin
 * width, then calls draw, which fixes the scales that the other drawing steps share through the
 * object's fields. Horizontal positions are in data units on a linear axis, and sizes are
 * fractions of the axis length. Histogram_Chart wraps one run in a new chart, while TMultiHist
 * draws each column on a plot of its own and fits it into a cell of a common chart.
 */
#include "diagrams/histogram.h"

#include <algorithm>
#include <cmath>

#include "core/ranges.h"
#include "core/service_slots.h"
#include "core/stream_lists.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "diagrams/statistics_table.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/extraction/datasheet_shapes.h"

namespace histogram_detail {

THistogramRangeDialog range_dialog = nullptr;
// The constant exists for the registration it triggers at start-up. The lambda reads range_dialog
// when it is called, so a dialog installed later is still seen.
[[maybe_unused]] const bool range_dialog_slot =
    Register_Window_Slot("Histogram_Range_Dialog", [] { return range_dialog != nullptr; });

const LType plain_line{psSolid, 1, clBlack};

// Counts of whole numbers with thousands separators; smaller magnitudes
// with up to 6 decimals, trailing zeros trimmed.
std::string decade_label(double v) {
  if (v >= 1) return Integer_To_Grouped_Text(std::llround(v));
  std::string text = Real_To_Text_Plain(6, v);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// Drops trailing zeros after the decimal sign: "2.500000" becomes "2.5" and "3.000000" becomes
// "3". Text with a second separator or an exponent after the first one is left as it is.
std::string trimmed(double v, int decimals) {
  std::string text = Real_To_Text(decimals, v);
  const std::size_t point = text.find_first_of(".,");
  if (point != std::string::npos && text.find_first_not_of("0123456789-", point + 1) == std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.' || text.back() == ',') text.pop_back();
  }
  return text;
}

// The tick and label steps of a frequency axis whose tallest column holds
// this many values.
void count_steps(double tallest, double& tick, double& label) {
  const long h = std::lround(tallest);
  // Rows must stay in ascending order, because the first one that reaches the height wins: 7 takes
  // the row up to 10 (tick 1, label 2), 300 the row up to 500 (tick 5, label 25).
  struct row {
    long upto;
    double tick, label;
  } rows[] = {{5, 1, 1},           {10, 1, 2},          {25, 1, 5},           {100, 1, 10},
              {250, 5, 20},        {500, 5, 25},        {1000, 10, 100},      {2500, 20, 200},
              {10000, 50, 500},    {50000, 100, 1000},  {100000, 500, 5000},  {500000, 5000, 10000},
              {1000000, 10000, 50000}};
  tick = 50, label = 500;
  if (h < 1) return;
  for (const row& r : rows)
    if (h <= r.upto) {
      tick = r.tick, label = r.label;
      return;
    }
}

}  // namespace histogram_detail

namespace hd = histogram_detail;

void Set_Histogram_Range_Dialog(THistogramRangeDialog dialog) { hd::range_dialog = dialog; }

// The order of the tests decides which problem is named when several apply. With data from 0 to
// 10, an entered 0 to 12 with bin size 5 gives 2.4 bins and is refused, while bin size 4 gives 3
// and is accepted.
THistogramRangeCheck Check_Histogram_Range(const THistogramRange& original, const THistogramRange& entered) {
  THistogramRangeCheck check;
  // Written as a negation so that a NaN bound is refused too.
  if (!(entered.minimum < entered.maximum)) {
    check.problem = "minimum";
    return check;
  }
  const bool covers = (entered.minimum <= original.minimum || std::fabs(entered.minimum - original.minimum) <= 1E-6) &&
                      (entered.maximum >= original.maximum || std::fabs(entered.maximum - original.maximum) <= 1E-6);
  if (!covers) {
    check.problem = "narrower";
    return check;
  }
  // A bin size of 0 skips the division and falls through to the "bin size" refusal.
  if (entered.bin_size != 0) {
    const double bins = (entered.maximum - entered.minimum) / entered.bin_size;
    if (std::fabs(bins - std::round(bins)) <= 1E-7) {
      check.accepted = true;
      return check;
    }
  }
  check.problem = "bin size";
  return check;
}

histogram_object::histogram_object(const THistogram_Options& options) : THistogram_Options(options) {}

// DataList and plt must be set by the caller, which keeps ownership of both. On a false result the
// plot may already hold part of the drawing, since cancellation is tested again after draw.
bool histogram_object::Process() {
  if (!DataList || !plt) return false;
  if (min_filter && max_filter && !(min_cutoff < max_cutoff)) {
    Zardoz_Error("The minimum filter value must be smaller than the maximum filter value.");
    return false;
  }
  double w = log_scale ? log_bin_size : linear_bin_size;
  const bool automatic = log_scale ? log_automatic_bins : linear_auto_bins;
  if (!automatic && !(w > 0)) {
    Zardoz_Error("The bin width must be greater than 0.");
    return false;
  }
  stats.Initialize();
  stats.Min_Filter = min_filter;
  stats.Min_Filter_Cutoff = min_cutoff;
  stats.Max_Filter = max_filter;
  stats.Max_filter_Cutoff = max_cutoff;
  for (std::int32_t n = 0; n < DataList->Population(); ++n) {
    double v = 0;
    DataList->Load(n, v);
    stats.Add(v);
  }
  stats.Process();
  // No message is given here: the filters or the data simply left nothing to describe.
  if (stats.Population == 0) return false;
  // A standard deviation of 25 gives bins 2.5 wide.
  if (automatic) w = stats.Standard_Deviation / 10;
  // Values without spread leave no width to bin by: one unit holds them.
  if (!(w > 0)) w = 1;
  lower = stats.Min;
  upper = stats.Max;
  if (!log_scale) {
    THistogramRange range{stats.Min, stats.Max, w};
    if (confirm_range && hd::range_dialog && hd::range_dialog(range)) {
      lower = range.minimum, upper = range.maximum;
      if (range.bin_size > 0) w = range.bin_size;
    } else {
      // The extra bin keeps the maximum inside, as a bin excludes its upper end: values 0 to 9
      // with width 3 give 3 + 1 = 4 bins and an upper end of 12.
      const double n = std::trunc((stats.Max - stats.Min) / w) + 1;
      upper = stats.Min + n * w;
    }
  }
  bin_width = w;
  draw();
  if (Zardoz_Cancelled) return false;
  // A ratio of 1.5 gives a drawing 150 wide and 100 high. The statistics table is added after
  // this, so it is not squeezed by the rescaling.
  if (fixed_size_ratio && width_height_ratio > 0) plt->Rescale(Rectangle_Type{0, 0, width_height_ratio * 100, 100});
  if (statistical_legend) add_statistics_table();
  return true;
}

// On a log axis, lower maps to 0 and upper to axis_length. With a range of 1 to 1000, axis_length
// is 999 and decades 3, so 10 lands at 333. It relies on draw having set those fields, and a log
// axis needs v above 0.
double histogram_object::x_of(double v) const {
  if (!log_scale) return v;
  return (std::log10(v) - std::log10(lower)) * axis_length / decades;
}

// The steps depend on each other: the range gives axis_length, the bins give tallest, and both
// give vertical_scale and tick, which the drawing methods read. Titles and border come last
// because they are placed around what is already drawn.
void histogram_object::draw() {
  Zardoz_Show_Line("Computing maximum column height ...");
  if (log_scale) {
    // Logarithms need a positive start, so a zero or negative minimum is replaced before the range
    // is widened to whole decades.
    if (lower <= 0) lower = 0.01;
    const double ll = std::log10(lower), lu = std::log10(upper);
    // trunc rounds toward zero, which is upward for negative logarithms, hence the extra step down
    // below 1: 0.05 has logarithm -1.3, truncated to -1, and the axis starts at 0.01. A minimum of
    // 25 starts it at 10.
    lower = std::pow(10.0, std::trunc(ll) - (lower < 1 ? 1 : 0));
    // Here truncation already rounds up below 1 (0.05 ends at 0.1), so only values above 1 that
    // are not whole powers need another decade: 250 ends at 1000.
    upper = std::pow(10.0, std::trunc(lu) + (upper > 1 && lu != std::trunc(lu) ? 1 : 0));
    decades = std::log10(upper) - std::log10(lower);
  } else {
    Snap_Range_To_Step(lower, upper, bin_width);
  }
  // Log charts use this same length and spread their decades evenly across it.
  axis_length = std::fabs(upper - lower);
  // Every value of the list counts in the columns (the filters shape the
  // statistics only); percentages are of them all.
  std::vector<double> values;
  for (std::int32_t n = 0; n < DataList->Population(); ++n) {
    double v = 0;
    DataList->Load(n, v);
    if (!Is_No_Data(v)) values.push_back(v);
  }
  const double total = static_cast<double>(values.size());
  bins.clear();
  tallest = 0;
  for (std::int64_t k = 0;; ++k) {
    // Each edge is computed from k instead of by repeated addition, so rounding errors do not
    // build up. Bins have equal width in values on both scales, which makes columns narrower to
    // the right on a log axis.
    const double lo = lower + static_cast<double>(k) * bin_width;
    if (!(lo < upper)) break;
    bins.push_back({lo, bin_width, 0});
    // Looked at once per 1024 bins, as a tiny width can make very many of them. Process sees the
    // same flag and returns false.
    if ((k & 1023) == 0 && Zardoz_Cancelled) return;
  }
  for (const double v : values) {
    const double position = Bin_Position(v, lower, bin_width);
    // The end of the last bin is not part of it.
    if (!(position >= 0) || !(position < static_cast<double>(bins.size()))) continue;
    bins[static_cast<std::size_t>(position)].count += 1;
  }
  for (THistogramBin& bin : bins) {
    // From here on, count is a fraction: 5 of 20 values become 0.25. Values outside the bins still
    // belong to total, so the fractions may add up to less than 1.
    if (percent && total > 0) bin.count /= total;
    tallest = std::max(tallest, bin.count);
  }
  if (!auto_y_scale) {
    // The manual limit is entered in percent but compared with fractions, so 40 becomes 0.4.
    tallest = manual_y_scale;
    if (percent) tallest /= 100;
  }
  if (!(tallest > 0)) tallest = 1;
  // Makes a column of height tallest half as high as the axis is long: with axis_length 200 and
  // tallest 40, one count is 2.5 units and the column 100.
  vertical_scale = axis_length / tallest * 0.5;
  tick = 0.005 * axis_length;
  if (plot_x_axis_labels) draw_x_axis();
  if (plot_y_axis_labels) draw_y_axis();
  draw_columns();
  if (plot_statistics) draw_markers_and_brackets();
  draw_titles_and_border();
}

void histogram_object::draw_x_axis() {
  Zardoz_Show_Line("Annotating x-axis ...");
  const double size = x_axis_font.size / 100 * axis_length;
  auto major = [&](double x, const std::string& text) {
    plt->Save_Line(0, hd::plain_line, x, 0, x, -1.5 * tick, true);
    plt->save_txt(0, x, -2 * tick, 90, size, 1, 0, x_axis_font.color, false, clWhite, text);
  };
  if (log_scale) {
    // Rounding to float first absorbs small errors of the logarithms; a difference of
    // 2.9999999999999996 would otherwise truncate to 2 and lose a decade.
    const auto d = static_cast<std::int32_t>(std::fabs(static_cast<float>(decades)));
    if (d < 1) return;
    const double decade = axis_length / d;
    for (std::int32_t n = 0; n <= d; ++n) {
      major(n * decade, hd::decade_label(lower * std::pow(10.0, n)));
      // The last decade mark ends the axis, so no minor ticks follow it.
      if (n == d) break;
      for (int k = 2; k <= 9; ++k) {
        // Minor ticks stand at 2 to 9 times the decade's start; the one for 2 lies 0.301 of a
        // decade along.
        const double x = n * decade + std::log10(k) * decade;
        plt->Save_Line(0, hd::plain_line, x, 0, x, -tick, true);
      }
    }
    return;
  }
  double t = 0, s = 0;
  Nice_Contour_Interval(50, t, s, lower, upper);
  if (!(t > 0) || !(s > 0)) return;
  // Starts at the first multiple of the step inside the range: lower 3 with step 2 starts at 4.
  // The slack of 1E-9 steps keeps rounding from dropping a tick that falls on either end.
  for (double v = std::ceil(lower / t - 1E-9) * t; v <= upper + 1E-9 * t; v += t)
    plt->Save_Line(0, hd::plain_line, v, 0, v, -tick, true);
  for (double v = std::ceil(lower / s - 1E-9) * s; v <= upper + 1E-9 * s; v += s)
    major(v, hd::trimmed(std::fabs(v) < 1E-9 * s ? 0 : v, 6));
}

void histogram_object::draw_y_axis() {
  Zardoz_Show_Line("Annotating y-axis ...");
  const double size = y_axis_font.size / 100 * axis_length;
  // By the choice of vertical_scale, top comes to half of axis_length.
  const double left = x_of(lower), right = x_of(upper), top = tallest * vertical_scale;
  plt->Save_Line(0, hd::plain_line, left, 0, left, top, true);
  plt->Save_Line(0, hd::plain_line, right, 0, right, top, true);
  double t = 0, s = 0;
  // Fractions get a step fitted to their range; counts use the fixed table, whose steps are whole
  // numbers.
  if (percent)
    Nice_Contour_Interval(50, t, s, 0, tallest);
  else
    hd::count_steps(tallest, t, s);
  if (!(t > 0) || !(s > 0)) return;
  for (double v = 0; v <= tallest + 1E-9 * t; v += t) {
    const double y = v * vertical_scale;
    plt->Save_Line(0, hd::plain_line, left, y, left - tick, y, true);
    plt->Save_Line(0, hd::plain_line, right, y, right + tick, y, true);
  }
  for (double v = 0; v <= tallest + 1E-9 * s; v += s) {
    const double y = v * vertical_scale;
    plt->Save_Line(0, hd::plain_line, left, y, left - 1.5 * tick, y, true);
    plt->Save_Line(0, hd::plain_line, right, y, right + 1.5 * tick, y, true);
    const std::string text = percent ? Real_To_Text(2, v * 100) : Integer_To_Grouped_Text(std::llround(v));
    plt->save_txt(0, left - 2 * tick, y, 90, size, 2, 1, y_axis_font.color, false, clWhite, text);
    plt->save_txt(0, right + 2 * tick, y, 90, size, 0, 1, y_axis_font.color, false, clWhite, text);
  }
}

void histogram_object::draw_columns() {
  Zardoz_Show_Line("Plotting individual columns ...");
  plt->Save_Line(0, hd::plain_line, x_of(lower), 0, x_of(upper), 0, true);
  const double mean = stats.Mean, sd = stats.Standard_Deviation;
  // Colour follows the distance of the bin's middle from the mean, in standard deviations. With
  // mean 50 and deviation 10, a bin centred on 72 is 2.2 away and gets moderate_color under scheme
  // 1. Scheme 0 uses one colour, and other schemes pass the distance to Spectrum_Color. Without
  // spread the distance counts as 0.
  for (const THistogramBin& bin : bins) {
    if (!(bin.count > 0)) continue;
    const double m = bin.lower + bin.width / 2;
    TColor color = monochromatic_color;
    if (color_scheme == 1) {
      const double z = sd > 0 ? (m - mean) / sd : 0;
      const double a = std::fabs(z);
      color = a <= 1 ? background_color : a <= 2 ? slight_color : a <= 3 ? moderate_color : strong_color;
    } else if (color_scheme != 0) {
      color = Spectrum_Color(sd > 0 ? std::fabs(m - mean) / sd : 0, 0, 2);
    }
    const double x1 = x_of(bin.lower), x2 = x_of(bin.lower + bin.width), y = bin.count * vertical_scale;
    // The corners travel through the plot's own list, which is emptied first so that it holds this
    // column alone. The outline starts and ends on the base line drawn above.
    plt->XyList.Clear();
    for (const xy_type p : {xy_type{x1, 0}, xy_type{x1, y}, xy_type{x2, y}, xy_type{x2, 0}}) plt->XyList.Add(p);
    plt->save_polyfill(0, true, color, true, hd::plain_line, false, 0, hd::plain_line, 0, 100, true);
  }
}

void histogram_object::draw_markers_and_brackets() {
  const double size = statistics_font.size / 100 * axis_length;
  const double top = tallest * vertical_scale;
  const int decimals = Decimals_For_Range(lower, upper);
  const double mean = stats.Mean, sd = stats.Standard_Deviation;
  const char* names[] = {"M-3SD", "M-2SD", "M-1SD", "Mean", "M+1SD", "M+2SD", "M+3SD"};
  for (int n = -3; n <= 3; ++n) {
    const double v = mean + n * sd;
    // Markers off the axis are left out: mean 5 and deviation 3 put M-2SD at -1, which an axis
    // starting at 0 does not show.
    if (v < lower || v > upper || (log_scale && v <= 0)) continue;
    const double x = x_of(v), y = top + 2 * size;
    plt->Save_Line(0, hd::plain_line, x, 0, x, y, true);
    plt->save_txt(0, x, y, 90, size, 1, 2, statistics_font.color, false, clWhite,
                  "(" + Real_To_Text(decimals, v) + ")");
    plt->save_txt(0, x, y + 1.2 * size, 90, size, 1, 2, statistics_font.color, false, clWhite, names[n + 3]);
  }
  if (!verbose_statistics) return;
  // Clips the span to the axis and draws nothing if none of it remains. level is the arrow's
  // height above the columns, in text heights.
  auto bracket = [&](double from, double to, double level, const std::string& name) {
    from = std::max(from, lower);
    to = std::min(to, upper);
    if (!(from < to) || (log_scale && from <= 0)) return;
    const double x1 = x_of(from), x2 = x_of(to), y = top + level * size;
    plt->save_arrow_ex(0, hd::plain_line, true, 30, tick, true, clBlack, x1, y, x2, y, true);
    Rectangle_Type rect{};
    plt->save_text(0, (x1 + x2) / 2, y, 90, size, 1, 1, statistics_font.color, true, clWhite, name, rect, true);
    // The measured label must still be the last item on the plot here, since the removal takes the
    // item at Count() - 1.
    if (rect.X_Max - rect.X_Min > x2 - x1) {
      // Too wide for its span: stood upright above the arrow instead.
      plt->Remove_Item(plt->Count() - 1);
      plt->save_text(0, (x1 + x2) / 2, y + 4 * size, 0, size, 0, 1, statistics_font.color, true, clWhite, name, rect,
                     true);
    }
  };
  bracket(mean, mean + sd, 1.5, "Standard Deviation");
  // Neighbouring edges bound the seven ranges. With mean 50, deviation 10 and an axis from 25 to
  // 90, the first span runs from 25 down to 20 and vanishes, and the second is clipped to 25 to
  // 30.
  const double edges[] = {lower, mean - 3 * sd, mean - 2 * sd, mean - sd, mean + sd, mean + 2 * sd, mean + 3 * sd,
                          upper};
  const char* ranges[] = {"Strongly Anomalous", "Anomalous", "Slightly Anomalous", "Background",
                          "Slightly Anomalous", "Anomalous",  "Strongly Anomalous"};
  for (int n = 0; n < 7; ++n) bracket(edges[n], edges[n + 1], 0.5, ranges[n]);
}

void histogram_object::draw_titles_and_border() {
  const double middle = (x_of(lower) + x_of(upper)) / 2;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  plt->GetExtents(xmin, ymin, xmax, ymax);
  // The secondary title sits directly above the drawing and the primary one above that. For a text
  // height of 4 the first moves top up by 1 + 4.4 = 5.4.
  double top = ymax;
  if (!secondary_title.empty()) {
    const double h = secondary_title_font.size / 100 * axis_length;
    plt->save_txt(0, middle, top + 0.25 * h, 90, h, 1, 2, secondary_title_font.color, false, clWhite,
                  secondary_title);
    top += 0.25 * h + 1.1 * h;
  }
  if (!primary_title.empty()) {
    const double h = primary_title_font.size / 100 * axis_length;
    plt->save_txt(0, middle, top + 0.25 * h, 90, h, 1, 2, primary_title_font.color, false, clWhite, primary_title);
  }
  Zardoz_Show_Line("Adding border ...");
  // Measured again so that the border also encloses the titles.
  plt->GetExtents(xmin, ymin, xmax, ymax);
  const double dx = 0.02 * axis_length, dy = 0.02 * tallest * vertical_scale;
  plt->save_rectangle(0, hd::plain_line, Rectangle_Type{xmin - dx, ymin - dy, xmax + dx, ymax + dy}, false, clWhite,
                      false, 0, hd::plain_line, 0, 100, true);
}

// The figures come from stats, which honours the filters, so Population can be smaller than the
// number of values in the columns. Rows appear in the order they are added and must be complete
// before the table is saved.
void histogram_object::add_statistics_table() {
  TUNITextTableList& rows = plt->TextTableList;
  rows.clear();
  auto real = [](double v) { return Is_No_Data(v) || !std::isfinite(v) ? std::string("n/a") : Real_To_Text(5, v); };
  auto count = [](std::int32_t v) { return std::to_string(v); };
  rows.Add("Population", count(stats.Population));
  rows.Add("Minimum Value", real(stats.Min));
  rows.Add("Maximum Value", real(stats.Max));
  rows.Add("Range", real(stats.Range));
  rows.Add("Mean", real(stats.Mean));
  rows.Add("Standard Deviation", real(stats.Standard_Deviation));
  rows.Add("Standard Error", real(stats.Standard_Deviation_Error));
  rows.Add("Median", real(stats.Median));
  rows.Add("Sum", real(stats.Sum));
  rows.Add("Sum of Squares", real(stats.Sum_Of_Sqr));
  rows.Add("Variance", real(stats.Variance));
  rows.Add("Skewness", real(stats.Skewness));
  rows.Add("Kurtosis", real(stats.Kurtosis));
  rows.Add("Coefficient of Variation", real(stats.Coefficient_Of_Variation));
  const double minus[] = {stats.Mean_Minus_1SD, stats.Mean_Minus_2SD, stats.Mean_Minus_3SD, stats.Mean_Minus_4SD};
  const double plus[] = {stats.Mean_Plus_1SD, stats.Mean_Plus_2SD, stats.Mean_Plus_3SD, stats.Mean_Plus_4SD};
  for (int n = 0; n < 4; ++n)
    rows.Add("Mean - " + std::to_string(n + 1) + " Standard Deviations", real(minus[n]));
  for (int n = 0; n < 4; ++n) rows.Add("Mean + " + std::to_string(n + 1) + " Standard Deviations", real(plus[n]));
  rows.Add("Background Population", count(stats.Background_Population));
  rows.Add("Slightly Anomalous Population", count(stats.Slight_Population));
  rows.Add("Moderately Anomalous Population", count(stats.Moderate_Population));
  rows.Add("Strongly Anomalous Population", count(stats.Strong_Population));
  rows.Add("Extremely Anomalous Population", count(stats.Extreme_Population));
  Save_Statistics_Table(*plt, 0, statistics_table);
}

namespace histogram_detail {

// The readable values of one column; the error names the required count
// when there are none.
std::unique_ptr<TRealList> column_values(TSuperGrid& sheet, std::int32_t column) {
  TExtract_Column extractor(undefined_command, false, sheet);
  extractor.Column = column;
  // A failed extraction, a missing list and an empty one are treated alike. Otherwise the list
  // moves out of the extractor, and the caller owns it.
  if (!extractor.Process() || !extractor.DataList || extractor.DataList->Population() < 1) {
    Zardoz_Error("Not enough readable data has been found.\rThis program requires at least 1 point(s).");
    return nullptr;
  }
  return std::move(extractor.DataList);
}

}  // namespace histogram_detail

// The maker borrows both the values and the chart for the length of this call. On failure the
// partly drawn chart is destroyed with its pointer.
std::unique_ptr<S2D_Object> Histogram_Chart(TRealList& values, const THistogram_Options& options) {
  auto chart = std::make_unique<S2D_Object>(scChart, true, "");
  histogram_object maker(options);
  maker.DataList = &values;
  maker.plt = chart.get();
  if (!maker.Process()) return nullptr;
  return chart;
}

bool TDataGrid_To_Histogram::Process() {
  if (!DataGrid) return false;
  const std::unique_ptr<TRealList> values = hd::column_values(*DataGrid, input_column);
  if (!values) return false;
  S2D = Histogram_Chart(*values, Options);
  return S2D != nullptr;
}

// Must run before Process, which lays out the cells from these fields. Cells are 100 high, and
// spacings are percentages of the cell: ratio 1.5 with x_spacing 10 gives a width of 150 and a gap
// of 15.
void TMultiHist::Create(const TMultiHist_Options& options) {
  starting_column = options.starting_column;
  ending_column = options.ending_column;
  // With 0 per row, the wrap test in Process would start a new row for each diagram.
  diagrams_per_row = std::max(1, options.diagrams_per_row);
  width_height_ratio = options.width_height_ratio;
  diagram_width = width_height_ratio * 100;
  diagram_height = 100;
  X_Spacing = options.x_spacing / 100 * diagram_width;
  Y_Spacing = options.y_spacing / 100 * diagram_height;
  histogram = options.histogram;
}

bool TMultiHist::Process() {
  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  if (!DataGrid) return true;
  double left = 0, top = 0;
  std::int32_t in_row = 0;
  for (std::int32_t column = starting_column; column <= ending_column; ++column) {
    // Rows grow downward from y = 0. With two 100 by 100 cells per row and gaps of 10, the third
    // diagram has its left edge at 0 and its top at -110.
    if (in_row == diagrams_per_row) {
      in_row = 0;
      top -= diagram_height + Y_Spacing;
      left = 0;
    } else if (in_row > 0) {
      left += diagram_width + X_Spacing;
    }
    ++in_row;
    const Rectangle_Type cell{left, top - diagram_height, left + diagram_width, top};
    // The frame is drawn before the column is read, so a column without readable values keeps its
    // place as an empty cell.
    S2D->save_rectangle(0, hd::plain_line, cell, false, clWhite, false, 0, hd::plain_line, 0, 100, true);
    const std::unique_ptr<TRealList> values = hd::column_values(*DataGrid, column);
    if (!values) continue;
    // Each histogram works in its own data units, so it is drawn on a separate plot, scaled into
    // the cell and only then appended.
    S2D_Object cell_plot(scChart, true, "");
    histogram_object maker(histogram);
    maker.fixed_size_ratio = true;
    maker.width_height_ratio = width_height_ratio;
    maker.primary_title = DataGrid->Column_Name(column);
    maker.secondary_title.clear();
    maker.DataList = values.get();
    maker.plt = &cell_plot;
    if (!maker.Process()) continue;
    cell_plot.Rescale(cell);
    S2D->Append(cell_plot);
    if (Zardoz_Cancelled) break;
  }
  return true;
}

#include "well_tools/pdata_litho_stats.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "core/composite_options.h"
#include "core/output_contents.h"
#include "core/ranges.h"
#include "core/safe_save.h"
#include "core/statistics_report.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "database/worm.h"
#include "model_building/lith_grids/litho_physics.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/borehole_walk.h"
#include "modeling/points/particles.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"

namespace pdata_litho_stats_detail {

// More bars than this are no longer a readable histogram.
constexpr std::int32_t Most_Bins = 10000;

struct TDepth_Value {
  double depth, value;
};

// The P-data points of one borehole: depth in output units and value.
bool borehole_points(const std::string& name, std::int32_t track, std::vector<TDepth_Value>& points) {
  TParticles particles;
  TG_Filter unfiltered;
  Clear_G_Filter(unfiltered);
  points.clear();
  if (!Extract_PData_Particles(true, name, track, extract_all_g_data, unfiltered, false, particles)) return false;
  for (std::int32_t i = 0; i < particles.Population; ++i) {
    const TParticle p = particles.Get_Particle(i);
    points.push_back({p.D3, p.G});
  }
  return true;
}

struct TInterval {
  double top, base;
};

// The borehole's intervals of one lithology type, in output depth units
// below the ground, as the P-data points' depths are: `offset` is the
// stickup when the project measures lithology depths from the collar.
std::vector<TInterval> lithology_intervals(std::int32_t bhid, std::int32_t type_id, double factor, double offset) {
  TDbQuery q(dm->ADOConnection1);
  q.SetSQL(dm->ProviderSupp().AdjustQueryString(
      "SELECT [Depth1], [Depth2] FROM [Lithology] WHERE [BhId] = :b AND [LithTypeId] = :t ORDER BY [Depth1]"));
  q.ParamByName("b").Value = TDbValue::Integer(bhid);
  q.ParamByName("t").Value = TDbValue::Integer(type_id);
  q.Open();
  std::vector<TInterval> intervals;
  for (; !q.Eof(); q.Next()) {
    if (q.FieldByName("Depth1").IsNull() || q.FieldByName("Depth2").IsNull()) continue;
    intervals.push_back({q.FieldByName("Depth1").AsFloat() * factor - offset,
                         q.FieldByName("Depth2").AsFloat() * factor - offset});
  }
  return intervals;
}

// Whether a depth lies in one of the intervals, bounds included. A reading
// on the contact of two intervals of one lithology (a layer logged in two
// pieces) is one measurement of that lithology, so it is asked once per
// lithology, never once per interval.
bool in_any(const std::vector<TInterval>& intervals, double depth) {
  return std::any_of(intervals.begin(), intervals.end(),
                     [depth](const TInterval& i) { return depth >= i.top && depth <= i.base; });
}

// An enabled borehole with its points, read once for both passes.
struct TBorehole_Points {
  std::int32_t bhid = 0;
  std::string name;
  double factor = 1, lithology_offset = 0;
  std::vector<TDepth_Value> points;
};

std::string pad_left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

double annotation_size(const TPdata_Litho_Stats_Options& o, double diagonal) {
  switch (o.ANNOTATION_SIZE) {
    case 1:
      return 0.01 * diagonal;
    case 2:
      return 0.02 * diagonal;
    case 3:
      return 0.04 * diagonal;
    case 4:
      return o.OTHER_SIZE * 0.01 * diagonal;
    default:
      return 0.02 * diagonal;
  }
}

// The enabled boreholes with their points. False, with the reason shown,
// when a borehole's points cannot be read, and on cancel.
bool read_boreholes(std::int32_t track, std::vector<TBorehole_Points>& boreholes) {
  const bool lithology_from_collar = dm->UseDepthOffset("Lithology");
  for (const TBorehole_Entry& entry : Borehole_List_Copy()) {
    if (!entry.Enabled) continue;
    TBorehole_Points b;
    b.bhid = entry.BhId;
    b.name = entry.Name;
    if (!borehole_points(entry.Name, track, b.points)) {
      Zardoz_Error("The P-data of borehole \"" + entry.Name + "\" could not be read; no statistics were made.");
      return false;
    }
    if (const std::unique_ptr<TWorm> path = dm->GetAnOutputWorm(b.factor, entry.BhId, -1))
      b.lithology_offset = Depth_Offset_For(*path, lithology_from_collar);
    boreholes.push_back(std::move(b));
    if (Zardoz_Cancelled) return false;
  }
  return true;
}

// The intervals of each (borehole, type), read from the database once for
// both passes.
class TInterval_Cache {
 public:
  const std::vector<TInterval>& of(const TBorehole_Points& b, std::int32_t type_id) {
    auto [it, added] = m_intervals.try_emplace({b.bhid, type_id});
    if (added) it->second = lithology_intervals(b.bhid, type_id, b.factor, b.lithology_offset);
    return it->second;
  }

 private:
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<TInterval>> m_intervals;
};

// Pass 1: every value that lies in an interval of its type, with the range
// of the values read. False on cancel.
bool collect_values(const std::vector<TLitho_Type>& types, const std::vector<TBorehole_Points>& boreholes,
                    TInterval_Cache& intervals, std::vector<TLitho_Value>& values, double& lo, double& hi) {
  for (std::size_t k = 0; k < types.size(); ++k) {
    Zardoz_Show_Line("Pass 1 of 2: Scanning for \"" + types[k].name + "\" ...");
    for (const TBorehole_Points& b : boreholes) {
      const std::vector<TInterval>& in_type = intervals.of(b, types[k].id);
      for (const TDepth_Value& p : b.points) {
        if (!in_any(in_type, p.depth)) continue;
        values.push_back({b.bhid, p.value, types[k].id});
        // A no-data reading counts as a null in the statistics; on the
        // scale it would stretch the range to -1E27.
        if (Is_No_Data(p.value)) continue;
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
      }
      if (Zardoz_Cancelled) return false;
    }
    Zardoz_Progress(50.0 * static_cast<double>(k + 1) / static_cast<double>(types.size()), 100);
  }
  return true;
}

// The value range and the bins. A range of nothing (one value, or equal
// manual bounds) is widened to one unit around it, and a bin size that is
// not positive gives one bin, so that no scale divides by zero and no bin
// loop runs forever. False, with the reason shown, for too many bins.
bool choose_bins(const TPdata_Litho_Stats_Options& o, double lo, double hi, TLitho_Bins& bins) {
  if (!o.AUTOSCALE) lo = o.MANUAL_SCALE_MIN, hi = o.MANUAL_SCALE_MAX;
  if (o.AUTOSCALE && !(lo <= hi)) lo = 0, hi = 1;
  if (!(hi > lo)) {
    const double centre = hi;
    lo = centre - 0.5, hi = centre + 0.5;
  }
  const double range = hi - lo;
  double bin_size = o.AUTOMATIC_BIN_SIZE ? (o.BINS > 0 ? range / o.BINS : 0) : o.BIN_SIZE;
  if (!(bin_size > 0)) bin_size = range;
  // Every bin becomes a bar of every diagram, kept in memory until the
  // chart is saved: a bin size that is tiny against the range (a slip of
  // the decimal point) would exhaust the memory instead of drawing
  // anything readable.
  if (range / bin_size > Most_Bins + 0.5) {
    Zardoz_Error("The bin size " + Real_To_Text(10, bin_size) + " divides the value range " +
                 Real_To_Text(6, lo) + " to " + Real_To_Text(6, hi) + " into more than " +
                 std::to_string(Most_Bins) + " bins; choose a larger bin size.");
    return false;
  }
  bins.min = lo, bins.max = hi, bins.size = bin_size;
  bins.count = 1;
  while (hi - bins.Hi(bins.count - 1) >= 1E-6) ++bins.count;
  return true;
}

std::vector<std::int32_t> bin_counts(const std::vector<TLitho_Value>& values, const TLitho_Bins& bins,
                                     std::int32_t type_id) {
  std::vector<std::int32_t> counts(static_cast<std::size_t>(bins.count), 0);
  for (const TLitho_Value& v : values)
    if (v.type_id == type_id)
      if (const std::int32_t k = bins.Of(v.value); k >= 0) ++counts[static_cast<std::size_t>(k)];
  return counts;
}

// The outlier cut-offs of a type, kept within the value scale: the manual
// ones, or mean or median plus and minus whole standard deviations.
std::pair<double, double> outlier_cutoffs(const TPdata_Litho_Stats_Options& o, const TUniStats& stats,
                                          const TLitho_Bins& bins) {
  double low = o.OUTLIER_MIN, high = o.OUTLIER_MAX;
  const std::int32_t method = o.OUTLIER_CUTOFF_METHOD;
  if (method >= 1 && method <= 4) {
    const double minus[] = {stats.Mean_Minus_1SD, stats.Mean_Minus_2SD, stats.Mean_Minus_3SD, stats.Mean_Minus_4SD};
    const double plus[] = {stats.Mean_Plus_1SD, stats.Mean_Plus_2SD, stats.Mean_Plus_3SD, stats.Mean_Plus_4SD};
    low = minus[method - 1], high = plus[method - 1];
  } else if (method >= 5 && method <= 8) {
    low = stats.Median - (method - 4) * stats.Standard_Deviation;
    high = stats.Median + (method - 4) * stats.Standard_Deviation;
  }
  return {std::max(low, bins.min), std::min(high, bins.max)};
}

// The report's listing of a type's outliers, borehole by borehole.
void report_outliers(const std::vector<TBorehole_Points>& boreholes, TInterval_Cache& intervals,
                     std::int32_t type_id, double low, double high, std::vector<std::string>& report) {
  std::int32_t total = 0;
  for (const TBorehole_Points& b : boreholes) {
    std::int32_t found = 0;
    const std::vector<TInterval>& in_type = intervals.of(b, type_id);
    for (const TDepth_Value& p : b.points) {
      if (!in_any(in_type, p.depth)) continue;
      if (Is_No_Data(p.value) || !(p.value < low || p.value > high)) continue;
      if (found == 0) {
        report.emplace_back();
        report.push_back("   " + b.name + " Outliers:");
        report.emplace_back();
        report.push_back("       Depth    Value");
        report.push_back("      ------- --------");
      }
      ++found;
      report.push_back("      " + pad_left(Real_To_Text(2, p.depth), 7) + " " + pad_left(Real_To_Text(6, p.value), 8));
    }
    if (found > 0) {
      report.emplace_back();
      report.push_back("      Total " + b.name + " Outliers = " + std::to_string(found));
    }
    total += found;
  }
  report.emplace_back();
  report.push_back(total > 0 ? "   Total Outliers = " + std::to_string(total)
                             : std::string("   Outliers .......................... None"));
  report.emplace_back();
}

// The chart: its title, then one diagram cell per type that holds values,
// down a column and then in a new column.
class TLitho_Chart {
 public:
  TLitho_Chart(S2D_Object& plot, const TPdata_Litho_Stats_Options& o, const TLitho_Bins& bins,
               std::string track_title)
      : m_plot(plot),
        m_o(o),
        m_lo(bins.min),
        m_hi(bins.max),
        m_range(bins.max - bins.min),
        m_width(o.WIDTH),
        m_height(o.HEIGHT),
        m_diagonal(std::hypot(m_width, m_height)),
        m_s(annotation_size(o, m_diagonal)),
        m_cell_width(1.1 * m_width + (o.INCLUDE_AXIS_TITLES ? 2 * m_s : 0)),
        m_cell_height(1.2 * m_height + (o.INCLUDE_AXIS_TITLES ? 2 * m_s : 0)),
        m_track_title(std::move(track_title)) {}

  void title() {
    m_plot.save_text(0, 0, m_height + 2 * m_s, 90, 1.5 * m_s, 0, 2, clBlack, false, clWhite,
                     m_track_title + " Distribution by Lithotype", m_rect, true);
  }

  // A type's histogram up to `top` counts, with the band between its
  // cut-offs and its mean and median lines.
  void draw(const TLitho_Type& type, const std::vector<std::int32_t>& counts, std::int32_t top,
            const TUniStats& stats, double low, double high, const TLitho_Bins& bins) {
    m_top = top;
    const LType plain{};
    // Band and lines are drawn only where they meet the value scale: off
    // it (a manual scale beside the data) they would lie across the
    // neighbouring diagram.
    if (m_o.SHADE_BACKGROUND && low < high) {
      polygon(x_of(low), y_of(0), x_of(high), y_of(m_top));
      m_plot.save_polyfill(0, true, m_o.BACKGROUND_COLOR, true, plain, false, 0, plain, 1, 100, true);
    }
    auto on_scale = [&](double v) { return v >= m_lo && v <= m_hi; };
    if (m_o.SHOW_MEAN && on_scale(stats.Mean))
      m_plot.Save_Line(0, m_o.MEAN_LTYPE, x_of(stats.Mean), y_of(0), x_of(stats.Mean), y_of(m_top), true);
    if (m_o.SHOW_MEDIAN && on_scale(stats.Median))
      m_plot.Save_Line(0, m_o.MEDIAN_LTYPE, x_of(stats.Median), y_of(0), x_of(stats.Median), y_of(m_top), true);
    for (std::int32_t b = 0; b < bins.count; ++b) {
      polygon(x_of(bins.Lo(b)), y_of(0), x_of(std::min(bins.Hi(b), m_hi)), y_of(counts[static_cast<std::size_t>(b)]));
      m_plot.save_polyfill(0, true, static_cast<TColor>(type.background), true, plain, true,
                           static_cast<std::int16_t>(type.pattern),
                           Make_LType(static_cast<TColor>(type.foreground), type.pattern_thick, psSolid),
                           type.pattern_size, 100, true);
    }
    const double s = m_s;
    m_plot.save_text(0, x_of(m_lo) + s, m_row_offset + m_height - s, 90, 1.2 * s, 0, 0, clBlack, false, clWhite,
                     type.name, m_rect, true);
    m_plot.save_scalebar(0, x_of(m_lo), y_of(0), x_of(m_hi), y_of(0), m_lo, m_hi, false, 0, m_diagonal, plain,
                         clBlack, false, clWhite, true, "", s, true, 0.2 * s, false, 1, 1, clBlack, false, clWhite, s,
                         true, m_o.INCLUDE_AXIS_TITLES ? m_track_title : std::string(), true, false, 1, false, 2, true);
    m_plot.save_scalebar(0, x_of(m_lo), y_of(0), x_of(m_lo), y_of(m_top), 0, m_top, false, 0, m_diagonal, plain,
                         clBlack, false, clWhite, false, "", s, true, 0.2 * s, false, 1, 1, clBlack, false, clWhite, s,
                         true, m_o.INCLUDE_AXIS_TITLES ? std::string("Frequency") : std::string(), true, true, 0, false,
                         2, true);
  }

  // The next cell: down the column, then a new column.
  void next_cell() {
    if (++m_in_column >= m_o.DIAGRAMS_PER_COLUMN) {
      m_column_offset += m_cell_width;
      m_row_offset = 0;
      m_in_column = 0;
    } else {
      m_row_offset -= m_cell_height;
    }
  }

 private:
  double x_of(double v) const { return m_column_offset + (v - m_lo) / m_range * m_width; }
  double y_of(double n) const { return m_row_offset + (m_top > 0 ? n / m_top * m_height : 0.0); }
  void polygon(double x1, double y1, double x2, double y2) {
    m_plot.XyList.Clear();
    m_plot.XyList.Add({x1, y1});
    m_plot.XyList.Add({x1, y2});
    m_plot.XyList.Add({x2, y2});
    m_plot.XyList.Add({x2, y1});
  }

  S2D_Object& m_plot;
  const TPdata_Litho_Stats_Options& m_o;
  const double m_lo, m_hi, m_range, m_width, m_height, m_diagonal, m_s, m_cell_width, m_cell_height;
  const std::string m_track_title;
  Rectangle_Type m_rect{};
  double m_column_offset = 0, m_row_offset = 0;
  std::int32_t m_in_column = 0;
  std::int32_t m_top = 0;
};

}  // namespace pdata_litho_stats_detail

namespace pls = pdata_litho_stats_detail;

std::int32_t TLitho_Bins::Of(double value) const {
  if (!(value >= min) || value > max) return -1;
  // The bin by division, as the histograms count.
  const double position = Bin_Position(value, min, size);
  if (!(position < static_cast<double>(count))) return count - 1;
  return static_cast<std::int32_t>(position);
}

OV_Pdata_Litho_Stats_Object::OV_Pdata_Litho_Stats_Object(const TPdata_Litho_Stats_Options& options)
    : m_options(options) {}
OV_Pdata_Litho_Stats_Object::~OV_Pdata_Litho_Stats_Object() = default;

bool OV_Pdata_Litho_Stats_Object::Process() {
  const TPdata_Litho_Stats_Options& o = m_options;
  Zardoz_Show_Line("PdataLithoStats");
  const std::vector<TLitho_Type> types = Read_Litho_Types();
  const double type_count = types.empty() ? 1.0 : static_cast<double>(types.size());

  // The boreholes' points and intervals are read once; both passes walk them.
  std::vector<pls::TBorehole_Points> boreholes;
  if (!pls::read_boreholes(o.P_TRACK, boreholes)) return false;
  pls::TInterval_Cache intervals;

  values.clear();
  double lo = 1E27, hi = -1E27;
  if (!pls::collect_values(types, boreholes, intervals, values, lo, hi)) return false;
  // Without a value there is no diagram and every population is 0.
  if (values.empty()) {
    std::string reason = Track_Data_Missing_Reason(PData_Particles, o.P_TRACK);
    if (reason.empty())
      reason = types.empty() ? "the project has no lithology type"
                             : "no value of track " + std::to_string(o.P_TRACK) + " lies in a lithology interval";
    Report_No_Data(reason);
    return true;
  }
  if (!pls::choose_bins(o, lo, hi, bins)) return false;
  std::int32_t highest = 0;
  for (const TLitho_Type& type : types)
    for (const std::int32_t n : pls::bin_counts(values, bins, type.id)) highest = std::max(highest, n);

  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  const std::string track_title = dm->Track_Title(dttPData, o.P_TRACK);
  pls::TLitho_Chart chart(*S2D, o, bins, track_title);
  chart.title();
  std::vector<std::string> report;
  if (o.CREATE_REPORT) {
    report.push_back(track_title + " Statistics by Lithotype");
    report.emplace_back();
  }

  // Pass 2: one diagram per type that holds values.
  for (std::size_t k = 0; k < types.size(); ++k) {
    const TLitho_Type& type = types[k];
    Zardoz_Show_Line("Pass 2 of 2: Scanning for \"" + type.name + "\" ...");
    const std::vector<std::int32_t> counts = pls::bin_counts(values, bins, type.id);
    std::int32_t top = highest;
    if (!o.AUTO_VERT_SCALE) top = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    TUniStats stats;
    for (const TLitho_Value& v : values)
      if (v.type_id == type.id) stats.Add(v.value);
    if (stats.Population > 0) {
      stats.Report_Title = type.name + " Univariate Statistics:";
      stats.Process();
      if (o.CREATE_REPORT)
        for (const std::string& line : stats.Report()) report.push_back(line);
      const auto [low, high] = pls::outlier_cutoffs(o, stats, bins);
      chart.draw(type, counts, top, stats, low, high, bins);
      if (o.CREATE_REPORT && o.INCLUDE_OUTLIERS) pls::report_outliers(boreholes, intervals, type.id, low, high, report);
      chart.next_cell();
    }
    Zardoz_Progress(50.0 + 50.0 * static_cast<double>(k + 1) / type_count, 100);
    if (Zardoz_Cancelled) return false;
  }

  if (o.CREATE_REPORT) {
    std::string text;
    for (const std::string& line : report) text += line + "\r\n";
    Save_File_Safely(Report_File_Name, text);
  }
  return true;
}

#include "well_tools/pdata_litho_stats.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "core/composite_options.h"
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

  // The boreholes' points are read once; both passes walk them.
  std::vector<pls::TBorehole_Points> boreholes;
  const bool lithology_from_collar = dm->UseDepthOffset("Lithology");
  for (const TBorehole_Entry& entry : Borehole_List_Copy()) {
    if (!entry.Enabled) continue;
    pls::TBorehole_Points b;
    b.bhid = entry.BhId;
    b.name = entry.Name;
    if (!pls::borehole_points(entry.Name, o.P_TRACK, b.points)) {
      Zardoz_Error("The P-data of borehole \"" + entry.Name + "\" could not be read; no statistics were made.");
      return false;
    }
    if (const std::unique_ptr<TWorm> path = dm->GetAnOutputWorm(b.factor, entry.BhId, -1))
      b.lithology_offset = Depth_Offset_For(*path, lithology_from_collar);
    boreholes.push_back(std::move(b));
    if (Zardoz_Cancelled) return false;
  }
  // Intervals by (borehole, type), also read once.
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<pls::TInterval>> intervals;
  auto intervals_of = [&](const pls::TBorehole_Points& b, std::int32_t type_id) -> const std::vector<pls::TInterval>& {
    auto [it, added] = intervals.try_emplace({b.bhid, type_id});
    if (added) it->second = pls::lithology_intervals(b.bhid, type_id, b.factor, b.lithology_offset);
    return it->second;
  };

  // Pass 1: every value that lies in an interval, with the value range.
  values.clear();
  double lo = 1E27, hi = -1E27;
  for (std::size_t k = 0; k < types.size(); ++k) {
    Zardoz_Show_Line("Pass 1 of 2: Scanning for \"" + types[k].name + "\" ...");
    for (const pls::TBorehole_Points& b : boreholes) {
      const std::vector<pls::TInterval>& in_type = intervals_of(b, types[k].id);
      for (const pls::TDepth_Value& p : b.points) {
        if (!pls::in_any(in_type, p.depth)) continue;
        values.push_back({b.bhid, p.value, types[k].id});
        // A no-data reading counts as a null in the statistics; on the
        // scale it would stretch the range to -1E27.
        if (Is_No_Data(p.value)) continue;
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
      }
      if (Zardoz_Cancelled) return false;
    }
    Zardoz_Progress(50.0 * static_cast<double>(k + 1) / type_count, 100);
  }

  // The value range and the bins. A range of nothing (one value, or equal
  // manual bounds) is widened to one unit around it, and a bin size that is
  // not positive gives one bin, so that no scale divides by zero and no bin
  // loop runs forever.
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
  if (range / bin_size > pls::Most_Bins + 0.5) {
    Zardoz_Error("The bin size " + Real_To_Text(10, bin_size) + " divides the value range " +
                 Real_To_Text(6, lo) + " to " + Real_To_Text(6, hi) + " into more than " +
                 std::to_string(pls::Most_Bins) + " bins; choose a larger bin size.");
    return false;
  }
  bins.min = lo, bins.max = hi, bins.size = bin_size;
  bins.count = 1;
  while (hi - bins.Hi(bins.count - 1) >= 1E-6) ++bins.count;

  auto bin_counts = [&](std::int32_t type_id) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(bins.count), 0);
    for (const TLitho_Value& v : values)
      if (v.type_id == type_id)
        if (const std::int32_t k = bins.Of(v.value); k >= 0) ++counts[static_cast<std::size_t>(k)];
    return counts;
  };
  std::int32_t highest = 0;
  for (const TLitho_Type& type : types) {
    const std::vector<std::int32_t> counts = bin_counts(type.id);
    for (const std::int32_t n : counts) highest = std::max(highest, n);
  }

  // Geometry of one diagram cell.
  const double width = o.WIDTH, height = o.HEIGHT;
  const double diagonal = std::hypot(width, height);
  const double s = pls::annotation_size(o, diagonal);
  const double cell_width = 1.1 * width + (o.INCLUDE_AXIS_TITLES ? 2 * s : 0);
  const double cell_height = 1.2 * height + (o.INCLUDE_AXIS_TITLES ? 2 * s : 0);
  double column_offset = 0, row_offset = 0;
  std::int32_t in_column = 0;
  std::int32_t top = highest;
  auto x_of = [&](double v) { return column_offset + (v - lo) / range * width; };
  auto y_of = [&](double n) { return row_offset + (top > 0 ? n / top * height : 0.0); };

  S2D = std::make_unique<S2D_Object>(scChart, true, "");
  S2D_Object& plot = *S2D;
  const LType plain{};
  const std::string track_title = dm->Track_Title(dttPData, o.P_TRACK);
  Rectangle_Type rect{};
  plot.save_text(0, 0, height + 2 * s, 90, 1.5 * s, 0, 2, clBlack, false, clWhite,
                 track_title + " Distribution by Lithotype", rect, true);

  std::vector<std::string> report;
  if (o.CREATE_REPORT) {
    report.push_back(track_title + " Statistics by Lithotype");
    report.emplace_back();
  }
  auto polygon = [&](double x1, double y1, double x2, double y2) {
    plot.XyList.Clear();
    plot.XyList.Add({x1, y1});
    plot.XyList.Add({x1, y2});
    plot.XyList.Add({x2, y2});
    plot.XyList.Add({x2, y1});
  };

  // Pass 2: one diagram per type that holds values.
  for (std::size_t k = 0; k < types.size(); ++k) {
    const TLitho_Type& type = types[k];
    Zardoz_Show_Line("Pass 2 of 2: Scanning for \"" + type.name + "\" ...");
    const std::vector<std::int32_t> counts = bin_counts(type.id);
    top = highest;
    if (!o.AUTO_VERT_SCALE) top = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    TUniStats stats;
    for (const TLitho_Value& v : values)
      if (v.type_id == type.id) stats.Add(v.value);
    if (stats.Population > 0) {
      stats.Report_Title = type.name + " Univariate Statistics:";
      stats.Process();
      if (o.CREATE_REPORT)
        for (const std::string& line : stats.Report()) report.push_back(line);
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
      low = std::max(low, lo);
      high = std::min(high, hi);

      // Band and lines are drawn only where they meet the value scale: off
      // it (a manual scale beside the data) they would lie across the
      // neighbouring diagram.
      if (o.SHADE_BACKGROUND && low < high) {
        polygon(x_of(low), y_of(0), x_of(high), y_of(top));
        plot.save_polyfill(0, true, o.BACKGROUND_COLOR, true, plain, false, 0, plain, 1, 100, true);
      }
      auto on_scale = [&](double v) { return v >= lo && v <= hi; };
      if (o.SHOW_MEAN && on_scale(stats.Mean))
        plot.Save_Line(0, o.MEAN_LTYPE, x_of(stats.Mean), y_of(0), x_of(stats.Mean), y_of(top), true);
      if (o.SHOW_MEDIAN && on_scale(stats.Median))
        plot.Save_Line(0, o.MEDIAN_LTYPE, x_of(stats.Median), y_of(0), x_of(stats.Median), y_of(top), true);
      for (std::int32_t b = 0; b < bins.count; ++b) {
        polygon(x_of(bins.Lo(b)), y_of(0), x_of(std::min(bins.Hi(b), hi)), y_of(counts[static_cast<std::size_t>(b)]));
        plot.save_polyfill(0, true, static_cast<TColor>(type.background), true, plain, true,
                           static_cast<std::int16_t>(type.pattern),
                           Make_LType(static_cast<TColor>(type.foreground), type.pattern_thick, psSolid),
                           type.pattern_size, 100, true);
      }
      plot.save_text(0, x_of(lo) + s, row_offset + height - s, 90, 1.2 * s, 0, 0, clBlack, false, clWhite, type.name,
                     rect, true);
      plot.save_scalebar(0, x_of(lo), y_of(0), x_of(hi), y_of(0), lo, hi, false, 0, diagonal, plain, clBlack, false,
                         clWhite, true, "", s, true, 0.2 * s, false, 1, 1, clBlack, false, clWhite, s, true,
                         o.INCLUDE_AXIS_TITLES ? track_title : std::string(), true, false, 1, false, 2, true);
      plot.save_scalebar(0, x_of(lo), y_of(0), x_of(lo), y_of(top), 0, top, false, 0, diagonal, plain, clBlack, false,
                         clWhite, false, "", s, true, 0.2 * s, false, 1, 1, clBlack, false, clWhite, s, true,
                         o.INCLUDE_AXIS_TITLES ? std::string("Frequency") : std::string(), true, true, 0, false, 2,
                         true);

      if (o.CREATE_REPORT && o.INCLUDE_OUTLIERS) {
        std::int32_t total = 0;
        for (const pls::TBorehole_Points& b : boreholes) {
          std::int32_t found = 0;
          const std::vector<pls::TInterval>& in_type = intervals_of(b, type.id);
          for (const pls::TDepth_Value& p : b.points) {
            if (!pls::in_any(in_type, p.depth)) continue;
            if (Is_No_Data(p.value) || !(p.value < low || p.value > high)) continue;
            if (found == 0) {
              report.emplace_back();
              report.push_back("   " + b.name + " Outliers:");
              report.emplace_back();
              report.push_back("       Depth    Value");
              report.push_back("      ------- --------");
            }
            ++found;
            report.push_back("      " + pls::pad_left(Real_To_Text(2, p.depth), 7) + " " +
                             pls::pad_left(Real_To_Text(6, p.value), 8));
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

      // The next cell: down the column, then a new column.
      if (++in_column >= o.DIAGRAMS_PER_COLUMN) {
        column_offset += cell_width;
        row_offset = 0;
        in_column = 0;
      } else {
        row_offset -= cell_height;
      }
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

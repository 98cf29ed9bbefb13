// Interval and time-interval data as bar graphs, interval texts, point data
// as curves, symbols and colour fills, and point texts.

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/angles.h"
#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/plane_geometry.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "graphics_tables/color_helpers.h"
#include "modeling/extraction/borehole_extractors.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/strip_log_rows.h"
#include "strip_logs/strip_log_state.h"

namespace strip_log_data {

// The borehole's values of one track; false when the extraction failed.
bool Extract_Track(const std::string& name, TParticle_Type kind, const TData_Info& info, const TG_Filter& filter,
                   TParticles& particles) {
  // Interval and time-interval tracks share one extractor and are told apart by kind, while point
  // data has its own. Only EOvError becomes false; another exception passes on to the caller.
  try {
    if (kind == PData_Particles)
      return Extract_PData_Particles(true, name, info.Track, extract_all_g_data, filter, false, particles);
    return Extract_IData_Particles(kind, true, name, info.Track, extract_all_g_data, filter, false, particles);
  } catch (const EOvError&) {
    return false;
  }
}

}  // namespace strip_log_data

// The scale and colours are settled first, because the frame title prints the range and the bar
// lengths divide by it. Then each value is staged as an outline in the document's XyList and saved
// as one polygon, between the two Column_Grid passes.
void borehole_object_2d::plot_idata(int slot, idata_type& rec_in, bool time_data) {
  using namespace strip_log_data;
  idata_type rec = rec_in;  // the scale widens per borehole; the design keeps its own
  const column_type& c = Column[slot];
  TParticles values;
  const bool extracted =
      Extract_Track(s->bh_name, time_data ? TData_Particles : IData_Particles, rec.Info, rec.G_Filter, values);
  const bool table_scale = rec.Info.Scale_Type == Table_Scale_Type;
  // A table scale maps values to sizes through its own entries, so there is no linear range to
  // print in the title.
  const bool with_range = c.title_show_range && !table_scale;
  if (!extracted || values.Population == 0) {
    if (!extracted) {
      Column_Frame(slot, with_range ? Format_Data_Range(rec.Info, rec.left_to_right, c.title_decimals) : "",
                   with_range);
      Column_Grid(slot, false);
    }
    Column_Grid(slot, true);
    return;
  }
  std::unique_ptr<TMinMaxColor> colors;
  if (rec.fill_style == Table_Based_Fill_Scheme) {
    colors = std::make_unique<TMinMaxColor>();
    try {
      colors->Load(rec.fill_color_table_name, &dm->ADOConnection1);
    } catch (const std::exception& e) {
      Zardoz_Error(e.what());
      // A null colors tells the bar loop that the table could not be read: the bars are still
      // drawn, in white.
      colors.reset();
    }
  }
  std::unique_ptr<TBargraphScale> scale;
  if (rec.Info.Scale_Type == Automatic_Scale_Type) {
    Snap_Range_To_Decade(rec.Info.Min, rec.Info.Max);
    // Range is the divisor for the bar lengths below, so it has to follow each change of Min or
    // Max.
    rec.Info.Range = std::fabs(rec.Info.Max - rec.Info.Min);
  } else if (table_scale) {
    scale = std::make_unique<TBargraphScale>();
    try {
      scale->Load(rec.scale_table_name, &dm->ADOConnection1);
    } catch (const std::exception& e) {
      Zardoz_Error(e.what());
      // Without its table the column keeps its frame and grid, but each bar gets length 0.
      scale.reset();
    }
  }
  Column_Frame(slot, with_range ? Format_Data_Range(rec.Info, rec.left_to_right, c.title_decimals) : "", with_range);
  Column_Grid(slot, false);
  for (int k = 0; k < values.Population; ++k) {
    const TParticle p = values.Get_Particle(k);
    double top = p.D1, base = p.D2;
    if (std::fabs(top - base) <= 1E-7) {
      if (omit_zero_thickness_data) continue;
      // A value at a single depth becomes a thin bar centred on it. With a replacement of 0.2,
      // depth 50 gives top 49.9 and base 50.1. The order matters, since base is computed from the
      // moved top.
      top -= 0.5 * zero_thickness_replacement;
      base = top + zero_thickness_replacement;
    }
    double scale_value = rec.Info.Logarithmic ? Signed_Log10(p.G) : p.G;
    double length = 0;
    if (table_scale) {
      // The table gives a percentage of the column width: size 40 in a column 5 wide makes a bar 2
      // long.
      length = scale ? scale->Size(p.G) / 100 * c.width : 0;
    } else {
      // Clipped to the column at both ends: a value below the scale's low
      // end would give a bar of negative length that grows out of the
      // column's start edge into its neighbour.
      if (rec.clip && scale_value > rec.Info.Max) scale_value = rec.Info.Max;
      if (rec.clip && scale_value < rec.Info.Min) scale_value = rec.Info.Min;
      // Linear share of the width: with Min 0, Range 200 and width 10, a value of 50 gives 2.5. A
      // value of 250 gives 10 when clipped and 12.5, past the column's edge, when not. A range of
      // almost zero gives length 0 instead of a division by zero.
      length = std::fabs(rec.Info.Range) <= 1E-7 ? 0 : (scale_value - rec.Info.Min) / rec.Info.Range * c.width;
    }
    // The bar starts at the left edge or, mirrored, at the right edge; length has the same meaning
    // in both cases.
    if (rec.left_to_right)
      Stage_Interval(c.left, c.left + length, top, base);
    else
      Stage_Interval(c.right - length, c.right, top, base);
    bool filled = true;
    TColor color = rec.fill_color;
    switch (rec.fill_style) {
      case No_Fill_Scheme:
        filled = false;
        break;
      case Monochrome_Fill_Scheme:
        break;
      case Cold_To_Hot_Fill_Scheme:
        // The value is capped at Max here even when rec.clip is off, so a bar that runs past the
        // column still takes the colour of the scale's top end.
        color = Spectrum_Color(std::min(rec.Info.Logarithmic ? Signed_Log10(p.G) : p.G, rec.Info.Max), rec.Info.Min,
                               rec.Info.Range);
        break;
      case Table_Based_Fill_Scheme: {
        // Starting from false lets an unloaded table and a value the table does not define end in
        // the same white.
        bool defined = false;
        color = colors ? colors->Color(p.G, defined) : clWhite;
        if (!defined) color = clWhite;
        break;
      }
      case Pattern_Fill_Scheme:
        color = rec.pattern.Background;
        // With white_background on, no background is filled; the polygon is still saved below
        // because the pattern alone is reason enough.
        filled = !rec.white_background;
        break;
    }
    const bool pattern = rec.fill_style == Pattern_Fill_Scheme;
    // Fewer than three staged points enclose no area, and a polygon without fill, pattern or
    // border would show nothing.
    if (s->doc->XyList.Population() >= 3 && (filled || pattern || rec.border))
      s->doc->save_polyfill(s->layer, filled, color, rec.border, rec.border_ltype, pattern,
                            static_cast<std::int16_t>(rec.pattern.Number),
                            LType{psSolid, rec.pattern.Thickness, rec.pattern.Foreground}, rec.pattern.Size, 100, true);
    // Cleared even when nothing was saved, so that points staged for this value cannot end up in
    // the next value's outline.
    s->doc->XyList.Clear();
  }
  Column_Grid(slot, true);
}

void borehole_object_2d::plot_idata_text(int slot, idata_type& rec, bool time_data) {
  using namespace strip_log_data;
  const column_type& c = Column[slot];
  TParticles values;
  if (!Extract_Track(s->bh_name, time_data ? TData_Particles : IData_Particles, rec.Info, rec.G_Filter, values) ||
      values.Population == 0)
    return;
  const interval_text_type& t = rec.txt;
  // These carry the previous reading's depth and the end of its text from one pass to the next,
  // for time data only.
  double p_top = -999.0, e = 0;
  for (int k = 0; k < values.Population; ++k) {
    const TParticle p = values.Get_Particle(k);
    // Skipping here leaves p_top and e untouched, so an omitted reading takes no room in a stack
    // of texts at the same depth.
    if (t.omit_lows && p.G < t.low_cutoff) continue;
    std::string text;
    if (t.plot_depths) text += Real_To_Text(t.decimals, p.D1) + "-" + Real_To_Text(t.decimals, p.D2) + ": ";
    if (t.plot_thicknesses) text += Real_To_Text(t.decimals, std::fabs(p.D1 - p.D2)) + ": ";
    if (time_data && t.plot_dates && !Is_No_Data(p.Time)) {
      TFormatSettings settings;
      // An empty format keeps the short date format that TFormatSettings starts with.
      if (!t.date_format.empty()) settings.ShortDateFormat = t.date_format;
      text += Date_To_Short_Text(p.Time, settings) + ": ";
    }
    if (t.plot_keywords) text += Real_To_Text(t.decimals, p.G);
    double top = p.D1, base = p.D2;
    bool borders = t.plot_borders;
    // Readings of one interval at several times share its top, so their texts are stacked. If the
    // first starts at 10 and Text_Box returns 12, the second starts at 12. Only the first gets
    // borders, as they would otherwise cut through the stack. This works on consecutive values, so
    // it relies on equal tops following one another.
    if (time_data && std::fabs(p.D1 - p_top) <= 1E-7) {
      top = e;
      borders = false;
    }
    // The test sees the stacked top, so a reading whose start has just reached the base also
    // counts as having no thickness.
    if (std::fabs(base - top) <= 1E-7) {
      if (omit_zero_thickness_data) continue;
      top -= 0.5 * zero_thickness_replacement;
      base = top + zero_thickness_replacement;
    }
    const double end =
        Text_Box(t.font, text, borders, t.fill_color, t.fill, t.vertical_position, c.width, c.left, base, top);
    if (time_data) {
      p_top = p.D1;
      e = end;
    }
  }
  Column_Frame(slot, "", false);
}

void borehole_object_2d::plot_itext(int n) {
  // The four interval-text columns hold slots 18 to 21, so n must be 0 to 3.
  const int slot = 18 + n;
  const column_type& c = Column[slot];
  const itext_type& t = itext[n];
  const double o = Top_Offset("IText");
  auto rows = Strip_Log_Rows(
      "SELECT [Depth1], [Depth2], [Value] FROM [IText] WHERE [BhId] = :BhId AND [ITextTypeId] = :Track ORDER BY "
      "[Depth1], [Depth2]",
      s->bh_id, t.track);
  for (; !rows->Eof(); rows->Next()) {
    const std::string value = rows->FieldByName("Value").AsString();
    if (value.empty()) continue;
    // Both ends go through Compute_Z and lose the same offset, so the printed depths and the drawn
    // position agree.
    const double top = dm->Compute_Z(rows->FieldByName("Depth1").AsFloat()) - o;
    double base = dm->Compute_Z(rows->FieldByName("Depth2").AsFloat()) - o;
    std::string text;
    if (t.plot_depths) text += Real_To_Text(t.decimals, top) + "-" + Real_To_Text(t.decimals, base) + ": ";
    if (t.plot_thicknesses) text += Real_To_Text(t.decimals, std::fabs(top - base)) + ": ";
    text += value;
    if (std::fabs(base - top) <= 1E-7) {
      if (omit_zero_thickness_data) continue;
      // Here the replacement extends from the depth instead of being centred on it, so top stays
      // put: 50 with a replacement of 0.2 becomes 50 to 50.2.
      base = top + zero_thickness_replacement;
    }
    Text_Box(t.font, text, t.plot_borders, t.fill_color, t.fill, t.vertical_position, c.width, c.left, base, top);
  }
  // Reached with no rows as well, so an empty track still shows its framed column.
  Column_Frame(slot, "", false);
}

// A point-data column drawn in stages: its values and scale, then the
// colour fill, the curve and the symbols along the path.
class borehole_object_2d::TPoint_Data_Column {
 public:
  // Members are initialised in the order they are declared, so m_slot has to stay declared ahead
  // of m_column, which indexes with it. Slots 30 to 33 are the point-data columns.
  TPoint_Data_Column(borehole_object_2d& log, int n)
      : m_log(log), m_slot(30 + n), m_column(log.Column[m_slot]), m_rec(log.pdata[n]) {}

  void draw() {
    // The frame comes last because its title prints the range that settle_scale leaves in m_rec.
    // It is drawn even when the extraction fails, but then without range or grid.
    const bool extracted = strip_log_data::Extract_Track(m_log.s->bh_name, PData_Particles, m_rec.Info,
                                                         m_rec.G_Filter, m_values);
    const bool has_values = extracted && m_values.Population > 0;
    double low = 0, high = 0;
    if (has_values) {
      low = 1E300;
      high = -1E300;
      for (int k = 0; k < m_values.Population; ++k) {
        low = std::min(low, m_values.Get_Particle(k).G);
        high = std::max(high, m_values.Get_Particle(k).G);
      }
    }
    m_lin_min = m_rec.Info.Min, m_lin_max = m_rec.Info.Max;
    if (extracted) {
      // With autoscale_all the limits already in the design stay, so the logs share one scale.
      // Otherwise this borehole's own extremes replace them, or 0 to 100 when it has no values.
      if (m_rec.Info.Scale_Type == Automatic_Scale_Type && !m_rec.autoscale_all) {
        m_rec.Info.Min = has_values ? low : 0;
        m_rec.Info.Max = has_values ? high : 100;
      }
      m_log.Column_Grid(m_slot, false);
      if (has_values) {
        settle_scale(low, high);
        if (m_rec.fill_style != No_Fill_Scheme) fill();
        if (m_rec.plot_line) curve();
        if (m_rec.plot_symbols) symbols();
      }
      m_log.Column_Grid(m_slot, true);
    }
    const bool with_range = has_values && m_column.title_show_range;
    m_log.Column_Frame(m_slot, with_range ? Format_Data_Range(m_rec.Info, m_rec.left_to_right, m_column.title_decimals) : "",
                       with_range);
  }

 private:
  // The scale the values are drawn on: snapped to decades when automatic,
  // whole decades of their logarithms on a logarithmic scale.
  void settle_scale(double low, double high) {
    TData_Info& info = m_rec.Info;
    if (info.Scale_Type == Automatic_Scale_Type && !info.Logarithmic) Snap_Range_To_Decade(info.Min, info.Max);
    // Saved before the logarithmic branch turns Min and Max into exponents, because the colour
    // fill needs the limits in data units.
    m_lin_min = info.Min;
    m_lin_max = info.Max;
    if (info.Logarithmic) {
      // A logarithm needs a positive limit, so the smallest value stands in, or 0.01 if that is
      // not positive either. Limits of 3 and 450 become the exponents 0 and 3, three whole
      // decades.
      if (info.Min <= 0) info.Min = low > 0 ? low : 0.01;
      info.Min = std::floor(std::log10(info.Min));
      if (info.Max <= 0) info.Max = high > 0 ? high : 100;
      info.Max = std::ceil(std::log10(info.Max));
    }
    info.Range = info.Max - info.Min;
  }

  // A value's offset into the column.
  double V(double v) const {
    if (std::fabs(m_rec.Info.Range) <= 1E-7) return 0.0;
    if (m_rec.Info.Logarithmic) {
      // Zero and negative values have no place on a logarithmic scale and are put at the column's
      // starting edge.
      if (v <= 0) return 0.0;
      v = Signed_Log10(v);
    }
    // On a logarithmic scale with Min 0, Range 3 and width 6, the value 100 has logarithm 2 and
    // offset 4. Nothing is clipped, so a value outside the limits gives an offset outside the
    // column.
    return (v - m_rec.Info.Min) / m_rec.Info.Range * m_column.width;
  }
  bool counts(double d) const { return m_log.Inside_Snip(m_log.Elevation_At(d)) && !m_log.Clipped_At(d); }
  // Where a value at depth d and offset stands, square off the path.
  bool value_point(double d, double offset, xy_type& out) const {
    xy_type q{0, 0}, r{0, 0};
    // A second point, one inc further along the path, gives the direction, so both must project
    // for the value to have a place.
    if (!m_log.Projected_At(d, q) || !m_log.Projected_At(d + m_log.s->inc, r)) return false;
    const double a = Azimuth_Between_Points(q.x, q.y, r.x, r.y);
    // Turning back 90 degrees from the heading gives the perpendicular: a path running straight
    // down the plot, azimuth 180, sends offsets along 90, to the right. Right-to-left columns
    // measure back from the right edge, so offset 3 from an edge at 8 lands at 5.
    Move_Along_Azimuth(out.x, out.y, q.x, q.y, a - 90,
                       m_rec.left_to_right ? m_column.left + offset : m_column.right - offset);
    return true;
  }
  // On the inner side of a bend tighter than the column's offset, a
  // value's place can lie where the column is cut away (nearer another
  // part of the path): it is left out there, as outside the swath.
  bool placed(double d, double offset, xy_type& out) const {
    return value_point(d, offset, out) &&
           m_log.Clearance().Clear(out, std::fabs(m_rec.left_to_right ? m_column.left + offset
                                                                      : m_column.right - offset));
  }

  // The colour fill between the base (or the cut-off) and the values, as
  // triangles coloured by value.
  void fill() {
    const pdata_type& rec = m_rec;
    TTriangleList& tri = m_log.s->doc->TriangleList;
    tri.Clear();
    // b is the base as a data value, for colouring; base_offset is the same base as a position in
    // the column.
    const double b = rec.fill_partial ? rec.fill_cutoff : 0;
    const double base_offset = rec.fill_partial ? V(rec.fill_cutoff) : 0;
    for (int k = 0; k + 1 < m_values.Population; ++k) {
      const TParticle pi = m_values.Get_Particle(k), pj = m_values.Get_Particle(k + 1);
      if (!counts(pi.D3) || !counts(pj.D3)) continue;
      xy_type Bi{0, 0}, Bj{0, 0}, Ci{0, 0}, Cj{0, 0};
      // Each pair of neighbouring values spans a four-cornered strip, Bi and Bj on the base, Ci
      // and Cj on the curve. If one corner cannot be placed, the whole strip is left out.
      if (!placed(pi.D3, base_offset, Bi) || !placed(pj.D3, base_offset, Bj) || !placed(pi.D3, V(pi.G), Ci) ||
          !placed(pj.D3, V(pj.G), Cj))
        continue;
      const bool h = rec.horizontal_color_gradient;
      // With a horizontal gradient the base corners take the value of their own depth, so colour
      // changes only along the path. Otherwise they take b, and colour runs from the base out to
      // the curve.
      const double gBi = h ? pi.G : b, gBj = h ? pj.G : b, gX = h ? (pi.G + pj.G) / 2 : b;
      const bool out_i = V(pi.G) < base_offset, out_j = V(pj.G) < base_offset;
      auto P = [](const xy_type& p, double g) { return xyz_type{p.x, p.y, g}; };
      if (!out_i && !out_j) {
        tri.Add(P(Bi, gBi), P(Ci, pi.G), P(Bj, gBj));
        tri.Add(P(Bj, gBj), P(Ci, pi.G), P(Cj, pj.G));
      } else if (out_i != out_j) {
        // The curve crosses the base between the two depths, so only the triangle from the
        // crossing to the value beyond the base is filled. With a cut-off of 50 and values 40 and
        // 70, that is the part next to 70. When both values fall short, nothing is added.
        xy_type X{0, 0};
        if (Segment_Intersection(X.x, X.y, Bi.x, Bi.y, Bj.x, Bj.y, Ci.x, Ci.y, Cj.x, Cj.y)) {
          if (out_i)
            tri.Add(P(Bj, gBj), P(Cj, pj.G), P(X, gX));
          else
            tri.Add(P(Bi, gBi), P(Ci, pi.G), P(X, gX));
        }
      }
    }
    if (tri.Population() > 0) {
      const bool table = rec.fill_style == Table_Based_Fill_Scheme;
      const TColor lo = rec.fill_style == Monochrome_Fill_Scheme ? rec.fill_color : rec.low_color;
      const TColor hi = rec.fill_style == Monochrome_Fill_Scheme ? rec.fill_color : rec.high_color;
      // The triangles carry raw data values, so a logarithmic scale has to pass the saved linear
      // limits instead of its exponents.
      const double zmin = rec.Info.Logarithmic ? m_lin_min : rec.Info.Min;
      const double zmax = rec.Info.Logarithmic ? m_lin_max : rec.Info.Max;
      m_log.s->doc->save_colorcon(m_log.s->layer, zmin, zmax, table ? 3 : 0, (rec.Info.Max - rec.Info.Min) / 50,
                                  clBlack, clWhite, lo, hi, lo, lo, hi, 1, table ? rec.color_table : "",
                                  TColorfill_Array{}, false, 0, false, 0, false, 0, 0, 100, true);
    }
    tri.Clear();
  }

  // The curve through the values, broken where it is clipped or cut away.
  void curve() {
    const pdata_type& rec = m_rec;
    TxyList& list = m_log.s->doc->XyList;
    list.Clear();
    auto flush = [&]() {
      // A run of one point makes no line and is dropped; the list is emptied either way so that
      // the next run starts fresh.
      if (list.Population() >= 2)
        m_log.s->doc->save_polyline(m_log.s->layer, rec.line_type, "", clBlack, 0, false, clWhite, 0, 0, 0,
                                    rec.plot_line_symbols ? plSymbol : plNone, rec.line_symbol_size,
                                    rec.line_symbol_spacing, rec.line_symbol.Number, rec.line_symbol.Color, true);
      list.Clear();
    };
    for (int k = 0; k < m_values.Population; ++k) {
      const TParticle p = m_values.Get_Particle(k);
      // A value outside the snip is passed over without ending the run, whereas a clipped one
      // breaks the line.
      if (!m_log.Inside_Snip(m_log.Elevation_At(p.D3))) continue;
      if (m_log.Clipped_At(p.D3)) {
        flush();
        continue;
      }
      xy_type v{0, 0};
      // Asked separately from placed() to tell two cases apart: a depth that cannot be projected
      // is skipped, while a place that is cut away ends the run.
      if (!value_point(p.D3, V(p.G), v)) continue;
      if (placed(p.D3, V(p.G), v))
        list.Add(v);
      else
        flush();
    }
    flush();
  }

  // A symbol at each value, turned with the path, with its connector from
  // the column's edge when asked.
  void symbols() {
    const pdata_type& rec = m_rec;
    for (int k = 0; k < m_values.Population; ++k) {
      const TParticle p = m_values.Get_Particle(k);
      if (!counts(p.D3)) continue;
      xy_type q{0, 0}, r{0, 0}, v{0, 0}, edge{0, 0};
      if (!m_log.Projected_At(p.D3, q) || !m_log.Projected_At(p.D3 + m_log.s->inc, r) || !placed(p.D3, V(p.G), v))
        continue;
      // The heading is worked out again because placed() returns only the point, and both the
      // connector and the symbol's rotation need it.
      const double a = Azimuth_Between_Points(q.x, q.y, r.x, r.y);
      if (rec.plot_symbol_connectors) {
        // Uses the same perpendicular as the value's own place, so the connector runs square to
        // the path.
        Move_Along_Azimuth(edge.x, edge.y, q.x, q.y, a - 90, rec.left_to_right ? m_column.left : m_column.right);
        m_log.s->doc->Save_Line(m_log.s->layer, rec.symbol_connector_ltype, edge.x, edge.y, v.x, v.y, true);
      }
      // The rotation is 0 for a path running straight down, azimuth 180, and grows as the path
      // turns away from it.
      m_log.s->doc->Save_Symbol(m_log.s->layer, LType{psSolid, 1, rec.sym.Color}, v.x, v.y, rec.sym.Number,
                                rec.symbol_size, rec.symbol_size, 180 - a, true);
    }
  }

  borehole_object_2d& m_log;
  const int m_slot;
  const column_type& m_column;
  // A copy: the scale settled for this borehole is not the design's.
  pdata_type m_rec;
  TParticles m_values;
  // The scale limits in data units; they differ from m_rec.Info on a logarithmic scale, where Info
  // holds exponents.
  double m_lin_min = 0, m_lin_max = 0;
};

// The object lasts for one draw, so each call starts from the design's untouched pdata[n].
void borehole_object_2d::plot_pdata(int n) { TPoint_Data_Column(*this, n).draw(); }

void borehole_object_2d::plot_ptext(int n) {
  const int slot = 34 + n;
  const column_type& c = Column[slot];
  const ptext_type& t = ptext[n];
  const double o = Top_Offset("PText");
  auto rows = Strip_Log_Rows(
      "SELECT [Depth], [Value] FROM [PText] WHERE [BhId] = :BhId AND [PTextTypeId] = :Track ORDER BY [Depth]",
      s->bh_id, t.track);
  for (; !rows->Eof(); rows->Next()) {
    const std::string value = rows->FieldByName("Value").AsString();
    if (value.empty()) continue;
    const double d = dm->Compute_Z(rows->FieldByName("Depth").AsFloat()) - o;
    std::string text;
    if (t.plot_depths) text += Real_To_Text(t.decimals, d) + ": ";
    text += value;
    // A point text has one depth, passed as both base and top, so the zero-thickness settings play
    // no part here.
    Text_Box(t.font, text, t.plot_borders, t.fill_color, t.fill, 1, c.width, c.left, d, d);
  }
  Column_Frame(slot, "", false);
}

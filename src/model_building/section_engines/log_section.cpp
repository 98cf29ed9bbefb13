// Log sections: the strip logs of the picked boreholes side by side, with
// the stratigraphic correlation panels between neighbouring logs.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/db/db_query.h"
#include "core/plane_geometry.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "maps/contour_confirmation.h"
#include "maps/megacon_object.h"
#include "model_building/section_engines/polyline_profile.h"
#include "model_building/section_engines/section_engine.h"
#include "model_building/section_engines/strip_log_2d.h"
#include "model_building/sections/well_pick.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/formations.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

namespace {

const LType Contact_Line{psSolid, 1, clBlack};

// The drawing attributes of one stratigraphic unit, filled from its table row and shared by the
// fill and contact steps for that unit.
struct TUnitStyle {
  std::string name;
  std::int64_t layer = 0;
  TColor background = 0, foreground = 0;
  std::int32_t pattern = 0, thickness = 1;
  double size = 0;
};

// The polygon cut to the elevation window; empty when nothing is left.
std::vector<xy_type> clip_polygon_log_section(const std::vector<xy_type>& polygon, bool triangle, double base,
                                              double top) {
  // The starting extremes are reversed, so an empty polygon keeps y_min at 1e300 and is rejected
  // by the window test below.
  double y_min = 1e300, y_max = -1e300, x_min = 1e300, x_max = -1e300;
  for (const xy_type& p : polygon) {
    y_min = std::min(y_min, p.y), y_max = std::max(y_max, p.y);
    x_min = std::min(x_min, p.x), x_max = std::max(x_max, p.x);
  }
  if (y_min > top || y_max < base) return {};
  double lo = 0, hi = 0;
  // The clip is meant to cut in elevation alone, so the window is made slightly wider than the
  // polygon to keep rounding from losing its vertical edges. For x from 1000 to 1200 a triangle
  // gets 999.9 to 1200.12, and other shapes a margin of 0.00002 on both sides.
  if (triangle) {
    lo = x_min - std::fabs(x_min) * 1e-4;
    hi = x_max + std::fabs(x_max) * 1e-4;
  } else {
    const double margin = 1e-7 * (x_max - x_min);
    lo = x_min - margin;
    hi = x_max + margin;
  }
  // Each edge is cut on its own, and the pieces are joined in order, which closes the shape along
  // the window. A square from 0 to 10 cut to elevations 2 to 8 loses its top and bottom edges and
  // keeps (0, 2), (0, 8), (10, 8), (10, 2).
  std::vector<xy_type> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const xy_type& a = polygon[i];
    const xy_type& b = polygon[(i + 1) % polygon.size()];
    double cx1 = a.x, cy1 = a.y, cx2 = b.x, cy2 = b.y;
    bool visible = false, clipped = false;
    Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, lo, base, hi, top, cx1, cy1, cx2, cy2, visible, clipped);
    if (!visible) continue;
    // An edge's start is added only if it differs from the last point kept. Its end is always
    // added, so the last point can repeat the first: an uncut triangle comes back as four points.
    if (kept.empty() || std::fabs(kept.back().x - cx1) > 1e-7 || std::fabs(kept.back().y - cy1) > 1e-7)
      kept.push_back({cx1, cy1});
    kept.push_back({cx2, cy2});
  }
  return kept;
}

}  // namespace

// Works in two passes: it first infers the contacts between neighbouring picks into one list, then
// goes through the unit table and draws the panels of each unit. The dataset's ProjectX and
// ProjectZ must already hold the logs' places on the page, because they are used directly as
// drawing coordinates.
void TMake_Section_Object::Draw_Strat_Correlations(TClientDataSet& positions, bool edge_shift, bool edge_fill,
                                                   bool clip) {
  const TLog_Section_Options& o = Options.section.log;
  // Styles 3 and 4 fill with the unit's background colour, and styles 2 and 4 draw its pattern.
  // Any other style leaves the panel's outline.
  const int style = o.strat_correlation_type;
  const bool pinchouts = o.pinchouts;
  const double snip_top = Options.snip.top_elevation, snip_base = Options.snip.base_elevation;
  const bool label_partials = o.label_partials;
  const font2d partials_font = o.partials_font;

  // A new TWellPick is read here as it stands, not the engine's own WellPicks, so the picks must
  // have been stored before this call.
  TWellPick picks;
  if (picks.empty()) return;
  TCorrelated_Panels correlated;
  for (std::size_t i = 0; i + 1 < picks.size(); ++i) {
    // If either borehole of a pair is absent from the dataset, the pair is skipped and no panel
    // bridges the gap. The first log's values are read before the second search moves the cursor.
    if (!positions.Locate("BhId", {TDbValue::Integer(picks[i])})) continue;
    const double ax = positions.FieldByName("ProjectX").AsFloat(), az = positions.FieldByName("ProjectZ").AsFloat();
    if (!positions.Locate("BhId", {TDbValue::Integer(picks[i + 1])})) continue;
    const double bx = positions.FieldByName("ProjectX").AsFloat(), bz = positions.FieldByName("ProjectZ").AsFloat();
    Infer_Stratigraphic_Contacts(positions, picks[i], picks[i + 1], ax, az, 0, bx, bz, 0, true, Options.strata.contacts,
                                 correlated);
  }

  TDbQuery& units = *StratUnitData;
  // The query is kept by the engine and may still be open from earlier use, so it is opened only
  // when needed and rewound by First. Its row order sets the order in which the units are drawn.
  if (!units.Active()) units.Open();
  for (units.First(); !units.Eof(); units.Next()) {
    TUnitStyle unit;
    unit.name = units.FieldByName("Name").AsString();
    unit.layer = S2D->Layer_Number(unit.name);
    unit.background = static_cast<TColor>(units.FieldByName("Background").AsInteger());
    unit.foreground = static_cast<TColor>(units.FieldByName("ForeGround").AsInteger());
    unit.pattern = static_cast<std::int32_t>(units.FieldByName("PatternTypeId").AsInteger());
    unit.thickness = static_cast<std::int32_t>(units.FieldByName("PatternThick").AsInteger());
    unit.size = units.FieldByName("PatternSize").AsFloat();
    const std::int32_t id = static_cast<std::int32_t>(units.FieldByName("StratTypeId").AsInteger());

    auto fill = [&](std::vector<xy_type> polygon, bool triangle) {
      if (clip) polygon = clip_polygon_log_section(polygon, triangle, snip_base, snip_top);
      // Clipping can leave nothing, or a mere line along the window's edge; fewer than three
      // points make no polygon.
      if (polygon.size() < 3) return;
      S2D->XyList.Clear();
      for (const xy_type& p : polygon) S2D->XyList.Add(p);
      // In style 2 there is no solid fill beneath, so the pattern itself takes the background
      // colour to show the unit.
      const LType pattern_line = Make_LType(style == 2 ? unit.background : unit.foreground, unit.thickness, psSolid);
      S2D->save_polyfill(unit.layer, style == 3 || style == 4, unit.background, true, Contact_Line,
                         style == 2 || style == 4, static_cast<std::int16_t>(unit.pattern), pattern_line, unit.size,
                         100, true);
    };
    auto contact = [&](xy_type a, xy_type b, bool top_line) {
      if (clip) {
        // The window has exactly the line's own x range, so only elevations outside the snip
        // limits are cut away.
        double cx1 = a.x, cy1 = a.y, cx2 = b.x, cy2 = b.y;
        bool visible = false, clipped = false;
        Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, std::min(a.x, b.x), snip_base, std::max(a.x, b.x), snip_top, cx1,
                             cy1, cx2, cy2, visible, clipped);
        if (!visible) return;
        a = {cx1, cy1};
        b = {cx2, cy2};
      }
      S2D->Save_Line(0, Contact_Line, a.x, a.y, b.x, b.y, true);
      if (!label_partials) return;
      const double size = partials_font.size * 0.01 * Outfo->Project_Size(Size_3D);
      // The label sits at the middle of the line as clipped, turned along it and moved half a text
      // height. A level line running right has azimuth 90, so a top label moves towards 180, below
      // the line, and a base label towards 0, above it.
      const double direction = Azimuth_From_Delta(b.x - a.x, b.y - a.y);
      double x = 0, y = 0;
      Move_Along_Azimuth(x, y, (a.x + b.x) / 2, (a.y + b.y) / 2, direction + (top_line ? 90 : -90), size / 2);
      S2D->save_txt(0, x, y, direction, size, 1, top_line ? 0 : 2, partials_font.color, false, clWhite,
                    unit.name + (top_line ? " Top" : " Base"));
    };

    // The list is searched afresh for each unit; a panel whose formation has no row in the unit
    // table is never drawn.
    for (TCorrelated_Panel panel : correlated) {
      if (panel.Formation != id) continue;
      const xy_type sw0{panel.SW.X, panel.SW.Y}, nw0{panel.NW.X, panel.NW.Y}, ne0{panel.NE.X, panel.NE.Y},
          se0{panel.SE.X, panel.SE.Y};
      // The unshifted corners are kept because the fill across the log columns is measured from
      // the log axes, while the panel uses the shifted ones.
      xy_type sw = sw0, nw = nw0, ne = ne0, se = se0;
      const xy_type mid{panel.Mid.X, panel.Mid.Y};
      if (edge_shift) {
        // Panels run from the right edge of the left log to the left edge of the right log. With a
        // girth of -5 to 20 and logs at 0 and 100, the panel spans 20 to 95. Log_Girth must
        // therefore be set by the log renderer first.
        sw.x += Log_Girth.X_Max, nw.x += Log_Girth.X_Max;
        ne.x += Log_Girth.X_Min, se.x += Log_Girth.X_Min;
        if (edge_fill) {
          // The unit's interval across the log columns it touches.
          auto across = [&](const xy_type& base, const xy_type& top) {
            fill({{base.x + Log_Girth.X_Min, base.y},
                  {top.x + Log_Girth.X_Min, top.y},
                  {top.x + Log_Girth.X_Max, top.y},
                  {base.x + Log_Girth.X_Max, base.y}},
                 false);
          };
          // A west or east panel touches one log and fills that column alone; a full one fills
          // both.
          if (panel.Correlation_Type == West_Correlation || panel.Correlation_Type == Full_Correlation)
            across(sw0, nw0);
          if (panel.Correlation_Type == East_Correlation || panel.Correlation_Type == Full_Correlation)
            across(se0, ne0);
        }
      }
      // A unit found in one log narrows to the Mid point, and is drawn only if pinchouts are on. A
      // full correlation gives a four-sided panel. Types with a single shared contact get a line
      // instead of a fill.
      switch (panel.Correlation_Type) {
        case West_Correlation:
          if (pinchouts) fill({sw, nw, mid}, true);
          break;
        case East_Correlation:
          if (pinchouts) fill({se, ne, mid}, true);
          break;
        case Full_Correlation: fill({sw, nw, ne, se}, false); break;
        case Top_Correlation:
        case NW_Correlation:
        case NE_Correlation: contact(nw, ne, true); break;
        case Base_Correlation:
        case SW_Correlation:
        case SE_Correlation: contact(sw, se, false); break;
        default: break;
      }
    }
  }
}


namespace {

// The logs of the WellPick table at their collars, each at the straight
// distance from the previous one.
std::vector<TMake_Section_Object::TPanelLog> section_panel_logs_log_section() {
  std::vector<TMake_Section_Object::TPanelLog> logs;
  std::unique_ptr<TClientDataSet> positions = dm->BoreHolePicks();
  TWellPick picks;
  double x = 0;
  for (const std::int32_t id : picks) {
    // A pick without a collar record is left out, and the next distance is measured from the last
    // log kept. Collars at (0, 0), (30, 40) and (30, 100) give x = 0, 50 and 110.
    if (!positions->Locate("BhId", {TDbValue::Integer(id)})) continue;
    const xy_type collar{positions->FieldByName("ProjectX").AsFloat(), positions->FieldByName("ProjectY").AsFloat()};
    if (!logs.empty()) x += std::hypot(collar.x - logs.back().collar.x, collar.y - logs.back().collar.y);
    logs.push_back({id, positions->FieldByName("Name").AsString(), x, collar});
  }
  return logs;
}

}  // namespace

// Contours a vertical grid between each pair of neighbouring logs. The logs' x places it on the
// page, and their map collars are used to sample the filter surfaces. The data range, the contour
// settings and both surfaces are settled first, so a failure or refusal there returns false before
// anything is drawn.
bool TMake_Section_Object::Draw_Log_Data_Panels(int kind, const std::vector<TPanelLog>& logs, bool snip_blanking) {
  const TLog_Section_Options& o = Options.section.log;
  // Kind 1 reads the I-data track; any other kind reads the P-data track.
  const std::int32_t track = kind == 1 ? o.idata_track : o.pdata_track;
  const std::string title = dm->Track_Title(kind == 1 ? dttIData : dttPData, track);
  const bool lines = Options.contours.lines.include_contours;
  const bool bands = Options.contours.fill.include_colorfill;
  const bool upper_filter = o.upper_surface_filter;
  const bool lower_filter = o.lower_surface_filter;
  Zardoz_Show_Line("Scanning all logs to determine " + title + " range ... ");

  auto extract = [&](bool single, const std::string& name, TParticles& particles) {
    const TG_Filter no_filter;
    return kind == 1 ? Extract_IData_Particles(IData_Particles, single, name, track, extract_all_g_data, no_filter,
                                               false, particles)
                     : Extract_PData_Particles(single, name, track, extract_all_g_data, no_filter, false, particles);
  };
  // The range comes from all logs rather than the picked ones. It is stored in the engine and
  // given to each panel below, so neighbouring panels are contoured over the same limits.
  TParticles all;
  if (!extract(false, "", all)) return false;
  g_min = all.G.Min;
  g_max = all.G.Max;
  if (!Confirm_Contour_Settings(true, g_min, g_max, Options.contours)) return false;

  // A surface is loaded only when its filter is on, and the same flags guard its use further down.
  TGrd upper, lower;
  if (upper_filter) {
    std::string name = o.upper_surface_name;
    if (!upper.Load(name, "")) return false;
  }
  if (lower_filter) {
    std::string name = o.lower_surface_name;
    if (!lower.Load(name, "")) return false;
  }

  const double z_bottom = Outfo->Z_Min, z_top = Outfo->Z_Max;
  const bool snip = snip_blanking && Options.snip.active;
  const double snip_top = Options.snip.top_elevation, snip_base = Options.snip.base_elevation;
  // Taken after the confirmation, which set the intervals in them.
  const TContour_Options& contours = Options.contours;
  for (std::size_t p = 0; p + 1 < logs.size(); ++p) {
    const TPanelLog& left = logs[p];
    const TPanelLog& right = logs[p + 1];
    const double width = right.x - left.x;
    // Logs at the same place, or out of order along the page, leave no width for a grid. The test
    // also keeps the node spacing above zero.
    if (!(width > 0)) continue;
    MegaCon_Object panel;
    panel.Options = contours;
    // The spacing is a hundredth of the panel's width and of the project's height, so near and
    // distant pairs get about the same number of nodes.
    const int n = Nodes_From_Spacing(left.x, right.x, width / 100);
    const int m = Nodes_From_Spacing(z_bottom, z_top, (z_top - z_bottom) / 100);
    panel.AllocateNewGrid(blok_type{left.x, right.x, width / 100, n, z_bottom, z_top, (z_top - z_bottom) / 100, m});
    // Nodes start without data because the column fill can skip rows, or the whole column when a
    // log has no samples.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j) panel.Save_Node(i, j, No_Data_Value);

    // The end columns take each row's nearest sample of their borehole.
    auto fill_column = [&](int column, const std::string& name) {
      TParticles samples;
      if (!extract(true, name, samples)) return;
      for (int j = 0; j < m; ++j) {
        const double y = panel.Y_Global(j);
        // Rows above the highest or below the lowest sample stay empty, so a log's values are not
        // carried beyond its sampled interval.
        if (y < samples.Z3.Min || y > samples.Z3.Max) continue;
        // A negative best means that no usable sample has been met yet. For samples of 10 at
        // elevation 95 and 20 at 90, the row at 92 takes 20, being 2 away instead of 3. On a tie
        // the earlier sample stays.
        double best = -1, value = No_Data_Value;
        for (std::int32_t k = 0; k < samples.Population; ++k) {
          const TParticle sample = samples.Get_Particle(k);
          if (Is_No_Data(sample.G) || std::fabs(sample.G) > 9.99999E26) continue;
          const double d = std::fabs(sample.Z3 - y);
          if (best < 0 || d < best) best = d, value = sample.G;
        }
        panel.Save_Node(column, j, value);
      }
    };
    fill_column(0, left.name);
    fill_column(n - 1, right.name);

    Zardoz_Show_Line("Interpolating nodes ...");
    // The end columns must be filled before this step, which reads them for each row. It leaves
    // them unchanged, and skipping them also keeps both distances in the weights above zero.
    for (int i = 1; i + 1 < n; ++i)
      for (int j = 0; j < m; ++j) {
        const double L = panel.Node(0, j), R = panel.Node(n - 1, j);
        const bool has_l = !Is_No_Data(L), has_r = !Is_No_Data(R);
        double value = No_Data_Value;
        if (has_l && has_r) {
          // The weights are inverse squares of the distance in columns. With 101 columns, L = 10
          // and R = 20, column 25 is weighted 9 to 1 and gets 11. The cast to double keeps the
          // first product and the division out of integer arithmetic.
          const double wl = 1.0 / (double(i) * i), wr = 1.0 / (double(n - 1 - i) * (n - 1 - i));
          value = (L * wl + R * wr) / (wl + wr);
        } else if (has_r && i > n / 2) {
          // With a value in one log alone, that value reaches up to the middle of the panel but
          // not into it: of 101 columns the left log fills up to 49 and the right one from 51, and
          // column 50 stays empty.
          value = R;
        } else if (has_l && i < n / 2) {
          value = L;
        }
        panel.Save_Node(i, j, value);
      }
    // Blanking comes after interpolation so that the limits hide nodes without changing the values
    // of those that remain.
    for (int i = 0; i < n; ++i) {
      // The map point of the column, between the two collars.
      const double f = n > 1 ? double(i) / (n - 1) : 0;
      const xy_type at{left.collar.x + f * (right.collar.x - left.collar.x),
                       left.collar.y + f * (right.collar.y - left.collar.y)};
      // The surfaces are read at the column's map point, since the panel's own x is a distance
      // along the page. Where a surface has no data, its filter blanks nothing.
      const double upper_z = upper_filter ? upper.Node(upper.X_Local(at.x), upper.Y_Local(at.y)) : No_Data_Value;
      const double lower_z = lower_filter ? lower.Node(lower.X_Local(at.x), lower.Y_Local(at.y)) : No_Data_Value;
      for (int j = 0; j < m; ++j) {
        const double y = panel.Y_Global(j);
        if ((snip && (y > snip_top || y < snip_base)) || (upper_filter && !Is_No_Data(upper_z) && y > upper_z) ||
            (lower_filter && !Is_No_Data(lower_z) && y < lower_z))
          panel.Save_Node(i, j, No_Data_Value);
      }
    }
    panel.z_min = g_min;
    panel.z_max = g_max;
    panel.Process(title + ".Contours", bands, *S2D, lines);
  }
  return true;
}

// Prepares the picked logs, draws the correlations and then the logs, and closes the page with
// reference lines, panel annotation and legends. The positions must be adjusted and hung before
// anything is drawn, because the log renderer and the stratigraphic panels both read them from the
// same datasets.
bool TMake_Section_Object::Log_Section() {
  const TSection_Options& o = Options.section;
  const bool include_logs = o.log.include_striplogs;
  const bool fixed_spacing = o.log.fixed_spacing;
  const double log_spacing = o.log.log_spacing;
  const bool include_correlations = o.log.include_correlations;
  const int correlation_type = o.log.correlation_type;
  const bool edge_to_edge = o.log.edge_to_edge;
  const bool edge_fill = o.log.edge_to_edge_fill;
  const bool snip = Options.snip.active;

  // Evenly spaced logs have no true distances between them.
  if (fixed_spacing) {
    // The conditions form a chain, so a run with several conflicts reports the first one and stops
    // before the picks are touched.
    int refused = 0;
    if (include_correlations && correlation_type == 1) refused = 1125;
    else if (include_correlations && correlation_type == 2) refused = 1126;
    else if (o.include_surface) refused = 1127;
    else if (Options.page.show_faults) refused = 1128;
    if (refused) {
      Report_Run_Warning(std::string(), refused);
      return false;
    }
  }
  if (!vertices_to_boreholes()) return false;
  WellPicks->clear();
  WellPicks->Load();
  std::unique_ptr<TClientDataSet> positions = dm->BoreHolePicks();
  std::unique_ptr<TClientDataSet> strat = dm->StratPicks();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // This call fills in the page's end coordinates, which the log plot uses next and whose x2 sets
  // the annotation's width at the end.
  tweak_logs(false, x1, y1, x2, y2, fixed_spacing ? tsManual : tsNormal, log_spacing, *positions);
  // Hanging changes the datasets after the logs have been placed. The result is kept for the
  // warning about elevation labels further down.
  const bool hung = hang_logs(*strat, *positions);
  start_profile_or_section(*S2D);

  // The logs are plotted early because their girth is needed by the panels, but into a separate
  // drawing. That lets them be appended after the panels, and keeps them when the page is started
  // again for the data panels.
  std::unique_ptr<S2D_Object> logs;
  if (include_logs) {
    std::unique_ptr<IStrip_Log_Renderer_2D> renderer = Make_Strip_Log_Renderer_2D();
    if (!renderer) {
      Zardoz_Error("Strip logs on log sections are not available yet in this build; switch them off to draw the "
                   "correlations alone.");
      return false;
    }
    renderer->Location = positions.get();
    renderer->Strat_data = strat.get();
    if (!renderer->Initialize(false, false)) return false;
    logs = std::make_unique<S2D_Object>(scSection, true, "SECTION");
    renderer->force_vertical = true;
    renderer->exaggeration = Exaggeration;
    renderer->plot_logs(*logs, 3, "", x1, y1, x2, y2, false, "", Exaggeration, "");
    Log_Girth = renderer->Log_Girth;
  }
  if (include_correlations) {
    // The edge options apply only when logs are drawn, since the girth they rely on is measured
    // during that plot.
    if (correlation_type == 0)
      Draw_Strat_Correlations(*positions, include_logs && edge_to_edge, include_logs && edge_to_edge && edge_fill,
                              snip);
    else if (correlation_type == 1 || correlation_type == 2) {
      // The panels span the collars' true distances, drawn on a fresh page start.
      if (vertices_to_boreholes()) {
        start_profile_or_section(*S2D);
        Draw_Log_Data_Panels(correlation_type, section_panel_logs_log_section(), true);
      }
    }
  }
  // Appending the logs here, before the automatic vertical range is read, makes them count in the
  // page's extent.
  if (logs) S2D->Append(*logs);
  if (Plot_Horizontal_Reference_Lines)
    Draw_Horizontal_Reference_Lines(Horizontal_Reference_Lines_Background, Options.hang_logs,
                                    fixed_spacing, log_spacing);

  // The warnings are for interactive runs and do not stop the drawing. They matter only if some
  // part of the perimeter that shows positions or elevations is switched on.
  if (hung && !Zardoz_Get_Batch_Mode()) {
    const TDiagram_Page_Options& page = Options.page;
    const bool perimeter = o.plot_vertical_axes || o.plot_horizontal_axis || page.plot_top_line || page.plot_title ||
                           page.plot_panel_edges || page.plot_coordinates || page.plot_labels;
    if (perimeter) {
      if (o.dimension_method == 1) {
        if (o.plot_vertical_axes)
          Report_Run_Warning(
              "Hanging section vertical axis labels will show relative elevation\r\nfrom the stratigraphic "
              "datum.");
      } else {
        Report_Run_Warning(
            "Perimeter options should be turned off\r\nor the vertical dimensions set to automatic\r\nwhen "
            "creating a hanging section.");
      }
    }
  }

  // Method 0 takes the project's elevations, 1 the extent drawn so far and 2 the limits entered by
  // the user. Any other value leaves both at zero.
  double bottom = 0, top = 0;
  switch (o.dimension_method) {
    case 0: bottom = Outfo->Z_Min, top = Outfo->Z_Max; break;
    case 1: bottom = S2D->Header().y_min, top = S2D->Header().y_max; break;
    case 2:
      bottom = o.minimum_elevation;
      top = o.maximum_elevation;
      break;
    default: break;
  }
  const std::vector<xy_type> traverse = Traverse();
  const bool include_surface = o.include_surface;
  const std::string& left = o.left_label;
  const std::string& right = o.right_label;
  const double clip_z = Options.snip.top_elevation;
  // Panel positions are a running sum. With a fixed spacing of 100, three traverse points give
  // panels from 0 to 100 and 100 to 200, while the true map coordinates are still passed for each.
  // The two flags mark the first and last panels.
  double position = 0;
  for (std::size_t i = 1; i < traverse.size(); ++i) {
    const double step = fixed_spacing ? log_spacing
                                      : std::hypot(traverse[i].x - traverse[i - 1].x, traverse[i].y - traverse[i - 1].y);
    annotate_panel(*S2D, position, bottom, position + step, top, traverse[i - 1].x, traverse[i - 1].y, traverse[i].x,
                   traverse[i].y, i == 1, i + 1 == traverse.size(), include_surface, left, right, snip, clip_z);
    position += step;
  }
  // The annotation frame is widened by the log girth on both sides, so that it takes in the outer
  // halves of the first and last logs.
  S2D->save_profile_and_section_annotation(Page_Annotation(), 0,
                                           Rectangle_Type{Log_Girth.X_Min, 0, x2 + Log_Girth.X_Max, 0}, false, bottom,
                                           top, y_title);
  S2D->save_legends(Exaggeration, Options.legends_2d);
  return true;
}

// Draws the logs within a swath along a traverse, placed at their projected distances. Unlike the
// section above, it neither hangs the logs nor spaces them evenly, and it draws the panels and
// logs straight onto the page that the swath step has begun. A length of zero or less means there
// is nothing to draw.
bool TMake_ContProfile::Log_Section() {
  const double L = Build_Swath_And_Pick_Boreholes();
  if (L <= 0) return false;
  const TSection_Options& o = Options.section;
  const bool include_logs = o.log.include_striplogs;
  const bool include_correlations = o.log.include_correlations;
  const int correlation_type = o.log.correlation_type;
  // The picks are stored before the datasets are opened because the correlation step reads them
  // back through a TWellPick of its own.
  WellPicks->Save();
  std::unique_ptr<TClientDataSet> positions = dm->BoreHolePicks();
  for (const TBHPick& pick : BHPicks) {
    if (!positions->Locate("BhId", {TDbValue::Integer(pick.bhid)})) continue;
    positions->Edit();
    // From here on ProjectX in this dataset is the distance along the traverse and ProjectY is
    // zero, which places the logs on the page for both the panels and the renderer.
    positions->FieldByName("ProjectX").SetValue(TDbValue::Real(pick.projx));
    positions->FieldByName("ProjectY").SetValue(TDbValue::Real(0));
    positions->Post();
  }
  std::unique_ptr<TClientDataSet> strat = dm->StratPicks();
  if (include_correlations) {
    if (correlation_type == 0)
      Draw_Strat_Correlations(*positions, false, false, false);
    else if ((correlation_type == 1 || correlation_type == 2) && BHPicks.size() >= 2) {
      // A second dataset is opened because the first no longer holds the collars' map coordinates.
      std::unique_ptr<TClientDataSet> collars = dm->BoreHolePicks();
      std::vector<TPanelLog> logs;
      for (const TBHPick& pick : BHPicks) {
        if (!collars->Locate("BhId", {TDbValue::Integer(pick.bhid)})) continue;
        // The projected distance places the log on the page, while the real collar goes along for
        // sampling the filter surfaces. Picks need to be in order of projx, as a pair that does
        // not increase gets no panel.
        logs.push_back({pick.bhid, collars->FieldByName("Name").AsString(), pick.projx,
                        {collars->FieldByName("ProjectX").AsFloat(), collars->FieldByName("ProjectY").AsFloat()}});
      }
      // The last argument switches off the cut at the snip elevations; the upper and lower surface
      // filters still apply.
      Draw_Log_Data_Panels(correlation_type, logs, false);
    }
  }
  if (include_logs) {
    // A missing renderer, or one that fails to initialize, leaves the page without logs but does
    // not end the profile, whereas the section above returns false in both cases.
    if (std::unique_ptr<IStrip_Log_Renderer_2D> renderer = Make_Strip_Log_Renderer_2D()) {
      renderer->Location = positions.get();
      renderer->Strat_data = strat.get();
      if (renderer->Initialize(false, false)) {
        renderer->force_vertical = true;
        renderer->exaggeration = Exaggeration;
        // The correlations are already on the page, so the logs follow them without a separate
        // drawing. The plot runs from 0 to L, the same axis as the projected distances.
        renderer->plot_logs(*S2D, 3, "", 0, 0, L, 0, false, "", Exaggeration, "");
      }
    }
    if (o.show_collar_offsets) Append_Collar_Offsets();
  }
  if (Plot_Horizontal_Reference_Lines)
    Draw_Horizontal_Reference_Lines(Horizontal_Reference_Lines_Background, false, false, 0);
  double bottom = 0, top = 0;
  Profile_Options_Range(bottom, top);
  const std::vector<xy_type> traverse = Traverse();
  // The distances match the traverse points one for one, so entries i - 1 and i are the two ends
  // of a panel on the page.
  const std::vector<double> distances = Traverse_Distances(traverse);
  const bool include_surface = o.include_surface;
  const std::string& left = o.left_label;
  const std::string& right = o.right_label;
  const bool snip = Options.snip.active;
  const double clip_z = Options.snip.top_elevation;
  for (std::size_t i = 1; i < traverse.size(); ++i)
    annotate_panel(*S2D, distances[i - 1], bottom, distances[i], top, traverse[i - 1].x, traverse[i - 1].y,
                   traverse[i].x, traverse[i].y, i == 1, i + 1 == traverse.size(), include_surface, left, right, snip,
                   clip_z);
  // The frame spans exactly the traverse's length and the chosen range, without the girth margin
  // that the section adds.
  S2D->save_profile_and_section_annotation(Page_Annotation(), 0, Rectangle_Type{0, bottom, L, top}, false, bottom, top,
                                           y_title);
  S2D->save_legends(Exaggeration, Options.legends_2d);
  return true;
}

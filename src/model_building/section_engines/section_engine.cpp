#include "model_building/section_engines/section_engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ranges.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/data_track_type.h"
#include "database/dm.h"
#include "database/outfo.h"
#include "graphics_tables/color_fill.h"
#include "maps/contour_confirmation.h"
#include "modeling/block/solid.h"
#include "model_building/section_engines/aquifers.h"
#include "model_building/section_engines/section_index_map.h"
#include "model_building/section_engines/strip_log_2d.h"
#include "model_building/sections/well_pick.h"
#include "modeling/grid/grd.h"
#include "modeling/points/particles.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"

namespace {

double segment_length_section_engine(const xy_type& a, const xy_type& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double sum = dx * dx + dy * dy;
  return sum == 0 ? 0 : std::sqrt(sum);
}

// A traverse may repeat a vertex (a table filled by a script or by hand).
// Such a stretch has no direction and nothing to cut: it is a panel of no
// width, and the slicers, which refuse a segment without length, are not
// asked to draw it.
bool has_length_section_engine(const xy_type& a, const xy_type& b) {
  return segment_length_section_engine(a, b) >= 1e-7;
}

}  // namespace

double Section_Log_Size_Factor(const TLog_Girth& girth, double section_length, std::size_t log_count) {
  const double reach = girth.X_Max - girth.X_Min;
  // Nothing drawn leaves the girth at (+1E27, -1E27): no width to judge.
  if (log_count == 0 || !(section_length > 0) || !(reach > 0) || !std::isfinite(reach) || reach >= 1E26) return 1;
  // A lone log or two are held to the width three would get, so that a log
  // stays a column beside the panels instead of taking half of them.
  const double share = section_length / (2.0 * static_cast<double>(std::max<std::size_t>(log_count, 3)));
  return share / reach;
}

std::vector<double> Traverse_Distances(const std::vector<xy_type>& traverse) {
  std::vector<double> distances;
  double d = 0;
  for (std::size_t i = 0; i < traverse.size(); ++i) {
    if (i > 0) d += segment_length_section_engine(traverse[i - 1], traverse[i]);
    distances.push_back(d);
  }
  return distances;
}

TMake_Section_Object::TMake_Section_Object(const TGridding_Options& gridding,
                                           const TBlock_Modeling_Options& block_modeling,
      const TDiagram_Options& options)
    : e2_object(gridding, block_modeling, options) {
  const TSection_Options& o = Options.section;
  Exaggeration = Options.page.exaggeration;
  Include_Index_Map = Options.page.include_map;
  Append_Index_Map = o.append_index_map;
  Plot_Horizontal_Reference_Lines = o.plot_reference_lines;
  Horizontal_Reference_Lines_Automatic = o.reference_lines_automatic;
  Horizontal_Reference_Lines_Interval = o.reference_lines_interval;
  Horizontal_Reference_Lines_Ltype = o.reference_lines_ltype;
  Horizontal_Reference_Lines_Background = o.reference_lines_background;
  WellPicks = std::make_unique<TWellPick>();
}

TMake_Section_Object::~TMake_Section_Object() = default;

std::string TMake_Section_Object::Kind_Name(TOvCommandType command) {
  switch (static_cast<int>(command)) {
    case 24: case 22: return "Aquifer";
    case 79: case 77: return "Color";
    case 168: case 166: return "Fracture";
    case 355: case 352: return "I-Data";
    case 414: case 412: return "Lithology";
    case 434: case 432: return "Striplog";
    case 487: case 484: return "P-Data";
    case 656: case 649: return "Solid Model";
    case 695: case 693: return "Stratigraphy";
    case 726: case 724: return "T-Data";
    default: return {};
  }
}

std::vector<xy_type> TMake_Section_Object::Traverse() const { return dm->ReadSection(); }

void TMake_Section_Object::get_wellpick_endpoints(double& x1, double& y1, double& x2, double& y2) {
  x1 = y1 = x2 = y2 = 0;
  if (WellPicks->empty()) return;
  double z = 0, td = 0, ce = 0;
  dm->GetXYZValues(WellPicks->front(), x1, y1, z, td, ce);
  dm->GetXYZValues(WellPicks->back(), x2, y2, z, td, ce);
}

void TMake_Section_Object::Annotation_Range(double& bottom, double& top) {
  const TSection_Options& o = Options.section;
  if (o.dimension_method == 0) {
    bottom = Outfo->Z_Min;
    top = Outfo->Z_Max;
  } else if (o.dimension_method == 2) {
    bottom = o.minimum_elevation;
    top = o.maximum_elevation;
  } else {
    const TSCHeader7& header = S2D->Header();
    const double margin = 0.05 * (header.y_max - header.y_min);
    bottom = header.y_min - margin;
    top = header.y_max + margin;
  }
}

void TMake_Section_Object::Profile_Options_Range(double& bottom, double& top) {
  const TSection_Options& o = Options.section;
  bottom = Outfo->Z_Min;
  top = Outfo->Z_Max;
  if (o.dimension_method == 2) {
    bottom = o.minimum_elevation;
    top = o.maximum_elevation;
  } else if (o.dimension_method != 0) {
    bottom = S2D->Header().y_min;
    top = S2D->Header().y_max;
  }
  if (top < bottom) {
    bottom = Outfo->Z_Min;
    top = Outfo->Z_Max;
  }
}

TPerimeter_Annotation_Options TMake_Section_Object::Page_Annotation() const {
  TPerimeter_Annotation_Options a = Options.section.annotation;
  a.DIMENSION_METHOD = Options.section.dimension_method;
  a.MINIMUM_ELEVATION = Options.section.minimum_elevation;
  a.MAXIMUM_ELEVATION = Options.section.maximum_elevation;
  return a;
}

TMake_Section_Object::TReference_Line_Layout TMake_Section_Object::Reference_Line_Layout(
    bool hanging, bool fixed_spacing, double fixed_spacing_value) {
  TReference_Line_Layout layout;
  const std::vector<xy_type> traverse = Traverse();
  double L = 0;
  for (std::size_t i = 1; i < traverse.size(); ++i)
    L += fixed_spacing ? fixed_spacing_value : segment_length_section_engine(traverse[i - 1], traverse[i]);
  layout.x_from = Log_Girth.X_Min;
  layout.x_to = L + Log_Girth.X_Max;

  double interval = Horizontal_Reference_Lines_Interval, lo = 0, hi = 0, major = 0;
  const double z_min = Outfo->Z_Min, z_max = Outfo->Z_Max;
  if (hanging) {
    lo = -(z_max - z_min);
    hi = 0;
    if (Horizontal_Reference_Lines_Automatic) Nice_Contour_Interval(50, major, interval, lo, 0);
  } else {
    if (Horizontal_Reference_Lines_Automatic) Nice_Contour_Interval(50, major, interval, z_min, z_max);
    const TSection_Options& o = Options.section;
    if (o.dimension_method == 2) {
      lo = o.minimum_elevation;
      hi = o.maximum_elevation;
    } else {
      double range_lo = z_min, range_hi = z_max;
      if (o.dimension_method == 1) {
        const TSCHeader7& header = S2D->Header();
        if (header.y_max >= header.y_min) {
          range_lo = header.y_min;
          range_hi = header.y_max;
        }
      }
      lo = range_lo;
      hi = range_hi;
      if (interval > 0) Snap_Range_To_Step(lo, hi, interval);
      // The snapped ends are pulled back inside the drawn range, so that no
      // line hangs beyond what the page shows.
      if (lo < range_lo) lo += interval;
      if (hi > range_hi) hi -= interval;
    }
    if (Options.snip.active) {
      hi = Options.snip.top_elevation;
      lo = Options.snip.base_elevation;
    }
  }
  layout.lo = lo;
  layout.hi = hi;
  layout.interval = interval;
  return layout;
}

void TMake_Section_Object::Draw_Horizontal_Reference_Lines(bool background, bool hanging, bool fixed_spacing,
                                                           double fixed_spacing_value) {
  const TReference_Line_Layout layout = Reference_Line_Layout(hanging, fixed_spacing, fixed_spacing_value);
  // A non-positive step cannot walk down the range: no lines then.
  if (!(layout.interval > 0)) {
    Zardoz_Show_Line("Horizontal reference lines skipped: their interval is not positive.");
    return;
  }
  std::unique_ptr<S2D_Object> temporary;
  if (background) temporary = std::make_unique<S2D_Object>(scUnknown, true, "HorzBGList");
  S2D_Object& target = background ? *temporary : *S2D;
  const std::int64_t layer = target.Layer_Number("Horizontal Reference Lines");
  const double tolerance = layout.interval * 1e-9;
  for (double z = layout.hi; z >= layout.lo - tolerance; z -= layout.interval)
    target.Save_Line(layer, Horizontal_Reference_Lines_Ltype, layout.x_from, z, layout.x_to, z, true);
  if (background) S2D->InsertAtHead(*temporary);
}

bool TMake_Section_Object::Add_2D_Logs() {
  if (!Options.section.plot_2d_logs) return false;
  if (!vertices_to_boreholes()) return false;
  WellPicks->clear();
  WellPicks->Load();
  std::unique_ptr<TClientDataSet> positions = dm->BoreHolePicks();
  const std::vector<xy_type> traverse = Traverse();
  const std::vector<double> distances = Traverse_Distances(traverse);
  std::vector<std::pair<std::int32_t, double>> stations;
  for (const std::int32_t bhid : *WellPicks) {
    if (!positions->Locate("BhId", {TDbValue::Integer(bhid)})) continue;
    const double x = positions->FieldByName("ProjectX").AsFloat(), y = positions->FieldByName("ProjectY").AsFloat();
    std::size_t nearest = 0;
    double best = -1;
    for (std::size_t i = 0; i < traverse.size(); ++i) {
      const double d = std::hypot(traverse[i].x - x, traverse[i].y - y);
      if (best < 0 || d < best) {
        best = d;
        nearest = i;
      }
    }
    stations.emplace_back(bhid, traverse.empty() ? 0 : distances[nearest]);
  }
  return Hang_Logs(*positions, stations, distances.empty() ? 0 : distances.back());
}

bool TMake_Section_Object::Hang_Logs(TClientDataSet& positions,
                                     const std::vector<std::pair<std::int32_t, double>>& stations, double L) {
  // The renderer writes each collar's plot position back into the rows, so
  // every drawing starts from the stations again.
  auto place_at_stations = [&] {
    for (const auto& [bhid, station] : stations) {
      if (!positions.Locate("BhId", {TDbValue::Integer(bhid)})) continue;
      positions.Edit();
      positions.FieldByName("ProjectX").SetValue(TDbValue::Real(station));
      positions.FieldByName("ProjectY").SetValue(TDbValue::Real(0));
      positions.Post();
    }
  };
  auto draw = [&](S2D_Object& document, double size_factor, const std::vector<std::int32_t>& inward,
                  double text_size, bool without_text) -> std::unique_ptr<IStrip_Log_Renderer_2D> {
    std::unique_ptr<IStrip_Log_Renderer_2D> renderer = Make_Strip_Log_Renderer_2D();
    if (!renderer) return nullptr;
    place_at_stations();
    renderer->Location = &positions;
    renderer->size_factor = size_factor;
    // A log has only its share of the section's length: columns a
    // borehole has no rows for would take it as empty frames.
    renderer->omit_empty_columns = true;
    renderer->omit_text_columns = without_text;
    renderer->inward = inward;
    renderer->minimum_text_size = text_size;
    if (!renderer->Initialize(false, false)) return nullptr;
    renderer->force_vertical = true;
    renderer->exaggeration = Exaggeration;
    renderer->plot_logs(document, 3, "", 0, 0, L, 0, false, "", Exaggeration, "");
    return renderer;
  };
  // The design's sizes are percentages of the project's 3D size, which says
  // nothing of the section's length: logs drawn at them took most of a
  // short section's page, or were slivers on a long one whose text could
  // not be read. The logs are measured on a scratch page first and drawn
  // at their share of the section's length, with text of at least a
  // 75th of it (some eight pixels when the whole section fills a viewer
  // 700 wide); text columns widen with their text, so a second
  // measure brings sizes and text down together when that makes the logs
  // wider than their share. Where that would take the text below a 160th
  // of the length (many logs, each share too narrow for its units' names),
  // the text would be specks: the logs are measured a third time without their
  // text columns (the depth bar's labels among them; the elevation axes give
  // the depths) and drawn at their share, their names at the floor.
  std::unique_ptr<IStrip_Log_Renderer_2D> measured;
  double factor = 1, text_size = 0, last_fit = 1;
  bool without_text = false;
  for (int pass = 0; pass < 3; ++pass) {
    S2D_Object scratch(scSection, true, "SECTION");
    measured = draw(scratch, factor, {}, text_size, without_text);
    if (!measured) return false;
    const double fit = Section_Log_Size_Factor(measured->Log_Girth, L, stations.size());
    if (pass == 0) {
      factor = fit;
      text_size = L / 75;
    } else if (pass == 1 && text_size * fit >= L / 160) {
      if (fit < 1) {
        factor *= fit;
        text_size *= fit;
        last_fit = fit;
      }
      break;
    } else if (pass == 1) {
      without_text = true;
    } else {
      // The columns left grow to the share, or come down to it; the
      // floor's text shrinks only with them.
      factor *= fit;
      if (fit < 1) text_size *= fit;
      last_fit = fit;
    }
  }
  // A log whose columns would reach past the section's end hangs them on
  // its other side, so that it stays over the panels up to A'.
  std::vector<std::int32_t> inward;
  const double right_reach = measured->Log_Girth.X_Max * last_fit;
  if (L > 0 && right_reach > 0 && right_reach < 1E26)
    for (const auto& [bhid, station] : stations)
      if (station + right_reach > L * (1 + 1E-9)) inward.push_back(bhid);
  std::unique_ptr<IStrip_Log_Renderer_2D> renderer = draw(*S2D, factor, inward, text_size, without_text);
  if (!renderer) return false;
  // The page's frame and reference lines reach past the section's ends only
  // as far as the drawn logs do.
  const TLog_Girth& extent = renderer->Log_Extent;
  if (extent.X_Min <= extent.X_Max)
    Log_Girth = TLog_Girth{std::min(0.0, extent.X_Min), std::max(0.0, extent.X_Max - L)};
  else
    Log_Girth = TLog_Girth{0, 0};
  return true;
}

bool TMake_Section_Object::Close_Section(const std::string& legend_table) {
  Add_2D_Logs();
  if (Plot_Horizontal_Reference_Lines)
    Draw_Horizontal_Reference_Lines(Horizontal_Reference_Lines_Background, false, false, 0);
  double bottom = 0, top = 0;
  Annotation_Range(bottom, top);
  top += Annotation_Top_Raise;
  const TSection_Options& o = Options.section;
  const std::size_t n = panels.size();
  for (std::size_t i = 0; i < n; ++i) {
    const xy_panel_type& p = panels[i];
    annotate_panel(*S2D, p.x1, bottom, p.x2, top, p.x3, p.y3, p.x4, p.y4, i == 0, i + 1 == n, o.include_surface,
                   o.left_label, o.right_label, Options.snip.active, Options.snip.top_elevation);
  }
  S2D->save_profile_and_section_annotation(
      Page_Annotation(), 0, Rectangle_Type{Log_Girth.X_Min, bottom, final_distance + Log_Girth.X_Max, top}, false, bottom, top, y_title);
  if (!legend_table.empty()) S2D->save_legend_automatic(legend_table, Options.legends_2d);
  return true;
}

bool TMake_Section_Object::Aquifer_Section() {
  Zardoz_Show_Line("Creating aquifer section ...");
  start_profile_or_section(*S2D);
  const std::int64_t layer = S2D->Layer_Number("Aquifer");
  TAquifers aquifers;
  std::vector<aquifer_type> wanted;
  const bool all_aquifers = Options.section.all_aquifers;
  if (all_aquifers) {
    for (std::int32_t i = 0; i < aquifers.Count(); ++i)
      if (aquifers.GetAquifer(i).number != -1) wanted.push_back(aquifers.GetAquifer(i));
  } else {
    const std::int32_t i = aquifers.IndexOf(Options.section.aquifer);
    if (i >= 0 && aquifers.GetAquifer(i).number != -1) wanted.push_back(aquifers.GetAquifer(i));
  }
  const std::vector<xy_type> traverse = Traverse();
  const std::vector<double> distances = Traverse_Distances(traverse);
  bool loaded_any_aquifer = false;
  for (const aquifer_type& aquifer : wanted) {
    std::string top_file, base_file, isopach_file;
    if (!aquifer_grids(aquifer.name, top_file, base_file, isopach_file)) continue;
    TGrd upper, lower;
    if (!upper.Load(top_file, "") || !lower.Load(base_file, "")) continue;
    loaded_any_aquifer = true;
    double x = 0;
    for (std::size_t i = 1; i < traverse.size(); ++i) {
      if (!has_length_section_engine(traverse[i - 1], traverse[i])) continue;
      if (!two_surface_slice_2d(*S2D, layer, x, traverse[i - 1].x, traverse[i - 1].y, traverse[i].x, traverse[i].y,
                                upper, lower, aquifer.pattern, 1, false, 0, 0, false, "", true))
        break;
    }
  }
  // Aquifers that cannot be modelled are left out one by one; with none left
  // the page would hold nothing but its frame.
  if (!loaded_any_aquifer) {
    Zardoz_Error(!wanted.empty() ? "No aquifer could be drawn: the top and base grid models of none could be made."
                 : all_aquifers  ? "No aquifer to draw: the aquifer type table holds none."
                                 : "No aquifer to draw: the aquifer named for the section is not in the aquifer type "
                                   "table.");
    return false;
  }
  panels.clear();
  for (std::size_t i = 1; i < traverse.size(); ++i)
    panels.push_back({distances[i - 1], Outfo->Z_Min, distances[i], Outfo->Z_Max, traverse[i - 1].x,
                      traverse[i - 1].y, traverse[i].x, traverse[i].y});
  final_distance = distances.empty() ? 0 : distances.back();
  return Close_Section("Aquifer");
}

bool TMake_Section_Object::Lithology_Section() {
  std::unique_ptr<TSolid> model = Get_Lith_Solid(Options.section.new_lith_model);
  if (!model) return false;
  start_profile_or_section(*S2D);
  define_lith_layers(*S2D);
  const std::vector<xy_type> traverse = Traverse();
  const std::vector<double> distances = Traverse_Distances(traverse);
  double x = 0;
  panels.clear();
  for (std::size_t i = 1; i < traverse.size(); ++i) {
    if (has_length_section_engine(traverse[i - 1], traverse[i]) &&
        !lithology_slice(*model, *S2D, x, traverse[i - 1].x, traverse[i - 1].y, traverse[i].x, traverse[i].y))
      return false;
    panels.push_back({distances[i - 1], Outfo->Z_Min, distances[i], Outfo->Z_Max, traverse[i - 1].x,
                      traverse[i - 1].y, traverse[i].x, traverse[i].y});
  }
  model.reset();
  final_distance = distances.empty() ? 0 : distances.back();
  return Close_Section("Lithology");
}

bool TMake_Section_Object::Stratigraphic_Section(bool all_strata_types) {
  const std::int32_t smoothing = Options.section.strat_smoothing_passes;
  if (Options.section.interpolate_surfaces)
    if (!set_dimensions_for_all_grids() || !strat_grids(true, all_strata_types)) return false;
  Zardoz_Show_Line("Creating stratigraphic section ...");
  start_profile_or_section(*S2D);

  // A unit's layer is made when the unit is first drawn: a type that no
  // borehole holds has no grids and leaves no empty layer in the page.
  struct TUnit {
    std::string name;
    pattern_rec pattern;
    std::int64_t layer = -1;
  };
  std::vector<TUnit> units;
  TDbQuery& data = *StratUnitData;
  if (!data.Active()) data.Open();
  for (data.First(); !data.Eof(); data.Next()) {
    if (!all_strata_types && !data.FieldByName("ShowInLegend").AsBoolean()) continue;
    TUnit unit;
    unit.name = data.FieldByName("Name").AsString();
    unit.pattern = Make_Pattern_Rec(static_cast<std::int32_t>(data.FieldByName("PatternTypeId").AsInteger()),
                                    static_cast<TColor>(data.FieldByName("Background").AsInteger()),
                                    static_cast<TColor>(data.FieldByName("ForeGround").AsInteger()),
                                    data.FieldByName("PatternSize").AsFloat(),
                                    static_cast<std::int32_t>(data.FieldByName("PatternThick").AsInteger()));
    units.push_back(unit);
  }

  const bool truncate = Options.snip.active;
  const double truncate_top = Options.snip.top_elevation;
  const double truncate_base = Options.snip.base_elevation;
  const bool polyclip = Options.strata.poly_filter;
  const std::string& polygon_table = Options.strata.polygon_table;
  const bool clip_exterior = Options.strata.poly_ignore_exterior;

  const std::vector<xy_type> traverse = Traverse();
  const std::vector<double> distances = Traverse_Distances(traverse);
  panels.clear();
  bool cut_any_panel = false, loaded_any_unit = false;
  for (std::size_t i = 1; i < traverse.size(); ++i) {
    if (has_length_section_engine(traverse[i - 1], traverse[i])) cut_any_panel = true;
    for (TUnit& unit : units) {
      if (!has_length_section_engine(traverse[i - 1], traverse[i])) break;
      std::unique_ptr<TGrd> upper, lower;
      const std::int32_t loaded = load_contacts(unit.name, upper, lower);
      if (loaded == 1) continue;
      loaded_any_unit = loaded_any_unit || loaded == 0;
      // A unit whose grids stop the run ends the section; the partly drawn
      // page is discarded rather than written, so no output file is left
      // behind that looks like a finished section.
      if (loaded == 2) return false;
      if (unit.layer < 0) unit.layer = S2D->Layer_Number(unit.name);
      double x = distances[i - 1];
      if (!two_surface_slice_2d(*S2D, unit.layer, x, traverse[i - 1].x, traverse[i - 1].y, traverse[i].x,
                                traverse[i].y, *upper, *lower, unit.pattern, smoothing, truncate, truncate_top,
                                truncate_base, polyclip, polygon_table, clip_exterior))
        return false;
    }
    panels.push_back({distances[i - 1], Outfo->Z_Min, distances[i], Outfo->Z_Max, traverse[i - 1].x,
                      traverse[i - 1].y, traverse[i].x, traverse[i].y});
  }
  // Each unit without grids is passed over quietly, but when that leaves no
  // unit at all the page would be an empty frame saved over the output as if
  // the section had been drawn.
  if (cut_any_panel && !loaded_any_unit) {
    Zardoz_Error("No stratigraphic unit could be drawn: none has both its top and base grid models in the project "
                 "folder. Create the stratigraphic model first, or have the section interpolate its surfaces.");
    return false;
  }
  final_distance = distances.empty() ? 0 : distances.back();
  return Close_Section("Stratigraphy");
}

bool TMake_Section_Object::Solid_Section(TOvCommandType section_command) {
  std::unique_ptr<TSolid> model;
  std::string layer_name;
  switch (static_cast<int>(section_command)) {
    case 79:
      model = Get_Color_Solid(false);
      layer_name = "Section.Color";
      break;
    case 168:
      model = Get_Frac_Solid();
      layer_name = "Frac.Section";
      break;
    case 355:
      model = Get_Idata_Solid(IData_Particles);
      layer_name = "Section." + dm->Track_Title(dttIData, Options.models.idata_track);
      break;
    case 726:
      model = Get_Idata_Solid(TData_Particles);
      layer_name = "Section." + dm->Track_Title(dttTData, Options.models.tdata_track);
      break;
    case 487:
      model = Get_Pdata_Solid();
      layer_name = "Section." + dm->Track_Title(dttPData, Options.models.pdata_track);
      break;
    case 656: {
      Solid_Name = Options.section.solid_model;
      model = std::make_unique<TSolid>();
      if (!model->Load_Model(Solid_Name, false)) return false;
      model->get_g_range(g_min, g_max);
      layer_name = "Section.Solid";
      break;
    }
    default:
      return false;
  }
  if (!model) return false;
  return Section_From_Solid(*model, layer_name);
}

bool TMake_Section_Object::Section_From_Solid(TSolid& model, const std::string& layer_name) {
  if (!Confirm_Contour_Settings(true, g_min, g_max, Options.contours)) return false;
  Zardoz_Show_Line("Creating section from solid model (" + Solid_Name + ") ...");
  Zardoz_Show_Line("Initializing section ...");
  start_profile_or_section(*S2D);
  const std::vector<xy_type> traverse = Traverse();
  double x = 0;
  for (std::size_t i = 1; i < traverse.size(); ++i)
    if (has_length_section_engine(traverse[i - 1], traverse[i]) &&
        !generic_slice(model, *S2D, layer_name, x, traverse[i - 1].x, traverse[i - 1].y, traverse[i].x,
                       traverse[i].y))
      return false;
  return Section_Finalize(model.z_min, model.z_min + (model.Z_Nodes - 1) * model.z_spacing);
}

bool TMake_Section_Object::Section_Finalize(double z_min, double z_max) {
  Zardoz_Show_Line("Finalizing section ...");
  const std::vector<xy_type> traverse = Traverse();
  const std::vector<double> distances = Traverse_Distances(traverse);
  panels.clear();
  for (std::size_t i = 1; i < traverse.size(); ++i)
    panels.push_back(
        {distances[i - 1], z_min, distances[i], z_max, traverse[i - 1].x, traverse[i - 1].y, traverse[i].x, traverse[i].y});
  final_distance = distances.empty() ? 0 : distances.back();
  Close_Section("");

  if (Options.color_legend) Draw_Color_Legend();
  return true;
}

void TMake_Section_Object::Draw_Color_Legend() {
  const TColor_Legend_Options& l = Options.color_legend_options;
  const TColor_Fill_Options& c = Options.contours.fill;
  const Rectangle_Type r = S2D->legend_position(l.width, l.height, l.x_offset, l.y_offset, true);
  TColorfill_Array custom;
  if (c.color_scheme == 3) Load_MinMaxColor_Array(c.color_table, false, custom);
  S2D->save_color_legend(0, r.X_Min, r.Y_Min, r.X_Max, r.Y_Max, l.plot_border, l.border_ltype, l.plot_title, l.title,
                         l.title_width, l.title_height, l.cell_width, l.cell_spacing, l.left_margin, l.center_margin,
                         l.right_margin, g_min, g_max, c.color_scheme, c.contour_interval * l.decimation,
                         c.false_color, c.true_color, c.min_color, c.max_color, c.mmm_min_color, c.mmm_mid_color,
                         c.mmm_max_color, c.cycles, c.color_table, custom, l.plot_outlines, l.outline_ltype,
                         l.plot_ticks, l.tick_ltype, l.manual_decimals, !l.scientific_notation, l.decimals, "", "",
                         true);
}

bool TMake_Section_Object::Run_Builder(TOvCommandType section_command) {
  switch (static_cast<int>(section_command)) {
    case 24: return Aquifer_Section();
    case 414: return Lithology_Section();
    case 434: return Log_Section();
    case 695: return Stratigraphic_Section(Options.section.all_strata_types);
    case 79: case 168: case 355: case 487: case 656: case 726: return Solid_Section(section_command);
    default: return false;
  }
}

bool TMake_Section_Object::Process(TOvCommandType command) { return Process_As(command, false); }

bool TMake_Section_Object::Process_As(TOvCommandType section_command, bool include_swath) {
  Zardoz_Show_Line("Creating section ...");
  // A project whose section line has not been picked has no traverse: said
  // at once, rather than a model built for an empty page reported as done.
  if (Traverse().size() < 2) {
    Zardoz_Error("The section line has fewer than two points: pick its points on the section location map.");
    return false;
  }
  S2D = std::make_unique<S2D_Object>(scSection, true, "SECTION");
  std::unique_ptr<Section_Map_Object> index_map;
  if (Include_Index_Map && Append_Index_Map) {
    index_map = std::make_unique<Section_Map_Object>(Options);
    index_map->include_swath = include_swath;
    index_map->Process();
  }
  start_profile_or_section(*S2D);
  if (!Run_Builder(section_command)) {
    S2D.reset();
    return false;
  }
  if (index_map) {
    Append_Map_Object append(Options.section);
    if (!append.Process(S2D.get(), index_map->S2D.get())) return false;
  }
  return true;
}

/*
 * Draws one map into a 2D document from a set of options, stacking its parts in a fixed order:
 * background image, grid contours with faults and cells, bubbles, boreholes, titles, border and
 * legend. Process drives the run and hands the borehole part to borehole_map, which walks the
 * enabled boreholes twice, first for paths and symbols and then for titles. The title text is
 * collected as plain lines from the path, the database and the Location values, and then placed as
 * one block. The layer numbers and the mask object are shared state that borehole_map sets up
 * before its helpers use them.
 */
#include "maps/ultra_map.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "core/date_time.h"
#include "core/db/db_query.h"
#include "core/format_settings.h"
#include "core/plane_geometry.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/worm.h"
#include "graphics_tables/color_fill.h"
#include "maps/bitmap_plotting.h"
#include "maps/cell_map.h"
#include "maps/contour_confirmation.h"
#include "maps/fault_map.h"
#include "maps/grid_map.h"
#include "maps/mask_object.h"
#include "maps/megacon_object.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/borehole_walk.h"
#include "modeling/extraction/time_filter.h"
#include "modeling/gridding/grid_file_operations.h"
#include "modeling/points/particles.h"
#include "platform/errors/ov_error.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"

namespace {

constexpr const char* ultra_undefined = "Undefined";
// Colours hold red in the low byte.
constexpr TColor ultra_red = 0x0000FF, ultra_purple = 0x800080, ultra_green = 0x008000;

}  // namespace

// The Location values a title and a symbol take: symbol and colour, and
// the optional fields asked for (null fields left out). Outside the unnamed
// namespace, as the map's collar record points at it.
struct TUltraLocation {
  // These defaults stand when the Location row has no symbol or colour. The borehole passes use
  // the same pair for a borehole without any Location row.
  std::int32_t symbol = 14;
  TColor color = clBlack;
  std::vector<std::pair<std::string, TDbValue>> fields;
};

namespace {

// Reads the whole table once, keyed by borehole, so that the walk needs no query per borehole. All
// columns are selected because the wanted names are only known at run time; a name that is no
// column, or a null value, is left out of the row's fields.
std::map<std::int32_t, TUltraLocation> read_ultra_locations(const std::vector<std::string>& wanted) {
  std::map<std::int32_t, TUltraLocation> rows;
  TDbQuery query(dm->ADOConnection1);
  query.SetSQL("SELECT * FROM [Location]");
  query.Open();
  for (; !query.Eof(); query.Next()) {
    TUltraLocation& row = rows[static_cast<std::int32_t>(query.FieldByName("BhId").AsInteger())];
    if (TDbField* symbol = query.FindField("SymbolTypeId"); symbol && !symbol->IsNull())
      row.symbol = static_cast<std::int32_t>(symbol->AsInteger());
    if (TDbField* color = query.FindField("Color"); color && !color->IsNull())
      row.color = static_cast<TColor>(color->AsInteger());
    for (const std::string& name : wanted)
      if (TDbField* field = query.FindField(name); field && !field->IsNull())
        row.fields.emplace_back(field->FieldName(), field->Value());
  }
  return rows;
}

}  // namespace

// A borehole of the walk: its identity and the Location values drawn with it.
struct TUltraMap::TCollar {
  std::int32_t BhId = 0;
  std::string Name;
  // Points into the map that borehole_map holds for the length of both passes; null when the
  // borehole has no Location row. A collar must not outlive that map.
  const TUltraLocation* location = nullptr;
};

TUltraMap::TUltraMap(S2D_Object* document, const TUltra_Map_Options& options) : Options(options), S2D(document) {
  Zardoz_Show_Line("Creating Map...");
  if (!S2D) throw EOvError("Programmer Error: S2D_Object must be created first.");
  // Sizes in the options are percentages of the project size. With a project size of 5000, one
  // percent is 50, so a symbol size of 1.5 becomes 75 map units. The document check comes first,
  // so nothing is measured without a document.
  const double size = Diagram_Project_Size_2D() / 100;
  symbol_size = Options.borehole_symbol_size * size;
  title_font_size = Options.borehole_title_font_size * size;
  title_offset = Options.title_offset * size;
  TD_symbol_size = Options.TD_symbol_size * size;
}

TUltraMap::~TUltraMap() = default;

// Each part stands alone: a missing grid or image is reported and the remaining parts are still
// drawn, and the result is true in those cases too. Later parts are saved after earlier ones, so
// moving a block changes the order in which the document receives them.
bool TUltraMap::Process(const std::string& layer_name) {
  lyr_name = layer_name;
  // False also when no grid map was asked for, so the legend test further down can rely on it.
  const bool grid_exists = include_grid_map && std::filesystem::is_regular_file(grid_name);
  if (include_grid_map) {
    if (!grid_exists) {
      Zardoz_Error("Grid (" + grid_name + ") does not exist.");
    } else {
      std::string scanned;
      // Fills the grid range that the confirmation, the contouring and the legend all use, so it
      // has to run before any of them.
      Scan_Grid_Z_Range(grid_name, grid_z_min, grid_z_max, scanned);
      // The map goes on whatever the user answers: the intervals only
      // change how the bands and lines are drawn.
      if (Options.include_color_filling || Options.include_contour_lines)
        Confirm_Contour_Settings(true, grid_z_min, grid_z_max, Options.contours);
    }
  }
  if (include_background_image) {
    if (!std::filesystem::is_regular_file(Options.background_image_name)) {
      Zardoz_Error("Background image (" + Options.background_image_name + ") does not exist.");
    } else {
      double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
      // The image is plotted only when its map position can be obtained; otherwise this part is
      // passed over without a message here.
      if (Get_Image_Location(Options.background_image_name, x_min, y_min, x_max, y_max)) {
        Zardoz_Show_Line("Plotting " + Options.background_image_name + " (background image) ...");
        S2D->save_raster(S2D->Layer_Number(lyr_name + ".Background Image"), Options.background_image_name, x_min, y_min,
                         x_max, y_max, false, TRect{-1, 0, 0, 0}, false, LType{}, true, 100, static_cast<TColor>(-1),
                         true);
      }
    }
  }
  if (include_grid_map) {
    if (!grid_exists) {
      Zardoz_Error("Grid (" + grid_name + ") does not exist.");
    } else if (Contour_Grid_File_Into_Layer(lyr_name, grid_name, Options.include_color_filling,
                                            Options.include_contour_lines, *S2D, grid_z_min, grid_z_max,
                                            Options.contours)) {
      // Faults and cells are added only after the contouring has succeeded.
      if (Options.include_faults) {
        TFault_Map faults(Options.faults);
        faults.Grid_Name = grid_name;
        faults.Create_From_Grid(*S2D);
      }
      if (Options.include_cell_map && !Cell_Map_Grid_File_Into_Diagram(lyr_name, grid_name, Options.cell_map, *S2D))
        Zardoz_Error("Unable to create cell map.");
    } else {
      Zardoz_Error("Contouring failed.");
    }
  }
  if (include_borehole_locations) borehole_map();
  if (Options.include_perimeter_annotation) S2D->save_perimeter_annotation(lyr_name, Options.border);
  // The legend explains the colour bands, so it needs both an existing grid and colour filling. It
  // takes the same range and fill settings as the contouring, including whatever the confirmation
  // put into Options.contours.
  if (Options.include_color_legend && include_grid_map && Options.include_color_filling && grid_exists)
    Save_Grid_Color_Legend(*S2D, S2D->Layer_Number(lyr_name + ".Color Legend"), grid_z_min, grid_z_max,
                           Options.color_legend_title, Options.color_legend, Options.contours.fill);
  return true;
}

// Tells whether the title pass is worth running at all. The y coordinate is not tested because its
// line is written only together with the x line.
bool TUltraMap::any_title_lines() const {
  return Options.borehole_id.include || Options.borehole_x.include || Options.borehole_z.include ||
         Options.borehole_ce.include || Options.borehole_td.include || Options.include_strat_data ||
         Options.include_h2o_data || Options.include_tdata ||
         (Options.include_optional_fields && !Options.optional_fields.empty());
}

// Works in two passes so that every symbol and bubble has registered its mask before the first
// title looks for a free place. Placing titles during the first pass would let them land on
// symbols drawn later.
void TUltraMap::borehole_map() {
  Zardoz_Show_Line("Creating borehole location layer(s) ...");
  if (Options.combine_layers) {
    // Combined mode gives all five roles the same layer number, so the drawing code needs no
    // special case for it.
    symbol_layer = label_layer = leader_layer = paths_layer = optn_layer = S2D->Layer_Number(lyr_name + ".Boreholes");
  } else {
    symbol_layer = S2D->Layer_Number(lyr_name + ".Boreholes.Symbols");
    label_layer = S2D->Layer_Number(lyr_name + ".Boreholes.Labels");
    leader_layer = S2D->Layer_Number(lyr_name + ".Boreholes.Leaders");
    paths_layer = S2D->Layer_Number(lyr_name + ".Boreholes.Paths");
    optn_layer = S2D->Layer_Number(lyr_name + ".Boreholes.Optional Fields");
  }
  // The mask object exists only when titles are to be moved clear of other things; elsewhere a
  // null pointer means that titles stay at their fixed offset. It has to be created before the
  // bubble map, which adds masks of its own.
  if (Options.auto_offset_borehole_titles) {
    mask_object = std::make_unique<Mask_Object_Type>();
    mask_object->radius_increment = Diagram_Project_Size_2D() / 100;
  }
  if (Options.include_bubble_map) {
    if (Trim_Text(Options.bubble_field).empty())
      Report_Run_Warning("You must pick a numeric field to plot a bubble map.");
    else
      bubble_map();
  }

  const std::vector<TBorehole_Entry> boreholes = Borehole_List_Copy();
  // The collars point into this map, so it must stay alive and unchanged until the titles are
  // done. Without optional fields an empty list is passed, and only symbols and colours are read.
  const std::map<std::int32_t, TUltraLocation> locations =
      read_ultra_locations(Options.include_optional_fields ? Options.optional_fields : std::vector<std::string>{});
  // The paths are read once and kept for the titles' pass.
  struct TWalked {
    TCollar collar;
    std::unique_ptr<TWorm> worm;
    double depth_factor = 1;
  };
  std::vector<TWalked> walked;
  const double total = static_cast<double>(boreholes.size());
  for (std::size_t index = 0; index < boreholes.size(); ++index) {
    // A cancelled walk leaves the boreholes drawn so far and no titles.
    if (Zardoz_Cancelled) break;
    const TBorehole_Entry& entry = boreholes[index];
    Zardoz_Progress(static_cast<double>(index + 1), total);
    if (!entry.Enabled) continue;
    TWalked item;
    item.collar.BhId = entry.BhId;
    item.collar.Name = entry.Name;
    const auto found = locations.find(entry.BhId);
    if (found != locations.end()) item.collar.location = &found->second;
    item.worm = Output_Path(entry.BhId, item.depth_factor);
    // A borehole without a path gets neither symbol nor title.
    if (!item.worm) continue;
    const TWorm& worm = *item.worm;
    const TWormRec& origin = worm.Origin();
    const std::int32_t symbol = item.collar.location ? item.collar.location->symbol : 14;
    const TColor color = item.collar.location ? item.collar.location->color : clBlack;
    if (Options.include_log_traces || Options.include_TD_symbol) borehole_path(worm, item.collar);
    if (Options.include_borehole_symbols) {
      S2D->Save_Symbol(symbol_layer, Make_LType(color, Options.borehole_symbol_thickness, psSolid), origin.x, origin.y,
                       symbol, symbol_size, symbol_size, 0, true);
      // The mask is a square as wide as the symbol and centred on it: a symbol of size 10 at (100,
      // 200) blocks 95 to 105 by 195 to 205.
      if (mask_object)
        mask_object->Add_Mask({origin.x - symbol_size / 2, origin.y - symbol_size / 2, origin.x + symbol_size / 2,
                               origin.y + symbol_size / 2});
    }
    // Moving the item hands the path over to the list; the worm reference above stays valid
    // because the object itself does not move.
    walked.push_back(std::move(item));
  }

  if (any_title_lines() && !Zardoz_Cancelled) {
    Zardoz_Show_Line("Adding titles ...");
    for (std::size_t index = 0; index < walked.size(); ++index) {
      if (Zardoz_Cancelled) break;
      const TWalked& item = walked[index];
      Zardoz_Progress(static_cast<double>(index + 1), static_cast<double>(walked.size()));
      const TWormRec& origin = item.worm->Origin();
      place_title({origin.x, origin.y}, title_lines(*item.worm, item.depth_factor, item.collar));
    }
  }
  // Drops the masks, so that a later run starts with none from this one.
  mask_object.reset();
}

void TUltraMap::borehole_path(const TWorm& worm, const TCollar& collar) {
  // A vertical borehole ends under its own collar, so in plan it has no trace, and its bottom
  // symbol would fall on the collar's. Neither is drawn.
  if (worm.Orientation() == otVertical) return;
  TWormRec bottom{};
  worm.Depth_To_XYZ(worm.TD(), bottom);
  const TWormRec& origin = worm.Origin();
  if (Options.include_log_traces) {
    // An inclined path is drawn as one straight segment from collar to bottom; other orientations
    // need their intermediate points.
    if (worm.Orientation() == otInclined) {
      S2D->Save_Line(paths_layer, Options.log_trace_ltype, origin.x, origin.y, bottom.x, bottom.y, true);
    } else {
      // XyList belongs to the document and carries the points into save_polyline, so points left
      // by an earlier drawing have to go first.
      S2D->XyList.Clear();
      for (int i = 0; i < worm.WormCount(); ++i) {
        const TWormRec rec = worm.Get_Worm_Rec(i);
        // Points at or below the total depth are skipped, and the interpolated bottom is added
        // after the loop, so the trace ends exactly there. With points at 0, 50 and 100 and a
        // total depth of 80, the line runs through 0, 50 and 80.
        if (rec.Depth < worm.TD()) S2D->XyList.Add(xy_type{rec.x, rec.y});
      }
      S2D->XyList.Add(xy_type{bottom.x, bottom.y});
      S2D->save_polyline(paths_layer, Options.log_trace_ltype, "", clBlack, 0, false, clWhite, 0, 0, 0, plNone, 0, 0, 0,
                         clBlack, true);
    }
  }
  if (Options.include_TD_symbol) {
    const std::int32_t symbol = collar.location ? collar.location->symbol : 14;
    const TColor color = collar.location ? collar.location->color : clBlack;
    S2D->Save_Symbol(paths_layer, Make_LType(color, Options.TD_symbol_thickness, psSolid), bottom.x, bottom.y, symbol,
                     TD_symbol_size, TD_symbol_size, 0, true);
  }
}

std::string TUltraMap::number(double value) const { return Real_To_Text(Options.decimals, value); }

// Joins group prefix, prefix, value and suffix with single blanks. With prefix "TD:" and suffix
// "ft", the value 120.5 gives "TD: 120.5 ft". A missing value gives "TD: Undefined" without the
// unit, or no line when missing data is not to be shown.
void TUltraMap::add_line(std::vector<std::string>& lines, const TTitleLine& kind, const std::string& value,
                         const std::string& group_prefix) const {
  if (!kind.include) return;
  const bool missing = value == ultra_undefined;
  if (missing && !Options.show_missing_data) return;
  std::string text = group_prefix + kind.prefix;
  if (!kind.prefix.empty()) text += ' ';
  text += value;
  if (!missing && !kind.suffix.empty()) text += ' ' + kind.suffix;
  lines.push_back(text);
}

// The order of the calls here is the order of the lines on the map, top to bottom. The depth
// factor scales depths stored in the database before they are used with the path, whose own values
// are taken as they are.
std::vector<std::string> TUltraMap::title_lines(const TWorm& worm, double depth_factor, const TCollar& collar) {
  std::vector<std::string> lines;
  const TWormRec& origin = worm.Origin();
  add_line(lines, Options.borehole_id, collar.Name);
  add_line(lines, Options.borehole_x, number(origin.x));
  // The y line follows the choice made for x, and add_line still checks the y option's own flag.
  if (Options.borehole_x.include) add_line(lines, Options.borehole_y, number(origin.y));
  add_line(lines, Options.borehole_z, number(origin.z));
  add_line(lines, Options.borehole_ce, number(origin.z + worm.Stickup()));
  add_line(lines, Options.borehole_td, number(worm.TD()));

  if (Options.include_strat_data) {
    TDbQuery strat(dm->ADOConnection1);
    strat.SetSQL(
        "SELECT [Stratigraphy].[Depth1], [Stratigraphy].[Depth2], [StratType].[Name] FROM [Stratigraphy] INNER JOIN "
        "[StratType] ON [Stratigraphy].[StratTypeId] = [StratType].[StratTypeId] WHERE [Stratigraphy].[BhId] = :b "
        "ORDER BY [Stratigraphy].[Depth1]");
    strat.ParamByName("b").Value = TDbValue::Integer(collar.BhId);
    strat.Open();
    // When the table's depths use the depth offset, the stickup is added to each elevation taken
    // from the path. The printed depths do not change.
    const double stickup = dm->UseDepthOffset("Stratigraphy") ? worm.Stickup() : 0;
    for (; !strat.Eof(); strat.Next()) {
      // The unit name must match exactly, case included. Rows come ordered by top depth, and the
      // loop ends after the first match, so a unit that occurs twice is labelled from the first
      // row only.
      if (strat.FieldByName("Name").AsString() != Options.strat_unit) continue;
      std::string top_depth = ultra_undefined, top_elevation = ultra_undefined;
      std::string base_depth = ultra_undefined, base_elevation = ultra_undefined, thickness = ultra_undefined;
      const TDbField& top = strat.FieldByName("Depth1");
      const TDbField& base = strat.FieldByName("Depth2");
      double z_top = 0, z_base = 0;
      if (!top.IsNull()) {
        const double depth = top.AsFloat() * depth_factor;
        z_top = worm.Depth_To_Elevation(depth) + stickup;
        top_depth = number(depth);
        top_elevation = number(z_top);
      }
      if (!base.IsNull()) {
        const double depth = base.AsFloat() * depth_factor;
        z_base = worm.Depth_To_Elevation(depth) + stickup;
        base_depth = number(depth);
        base_elevation = number(z_base);
      }
      // Taken between the two elevations, so the stickup cancels out and the result is a vertical
      // thickness. On a slanted path an interval 20 long that descends only 18 reports 18.
      if (!top.IsNull() && !base.IsNull()) thickness = number(std::fabs(z_top - z_base));
      add_line(lines, Options.strat_top_depth, top_depth);
      add_line(lines, Options.strat_top_elevation, top_elevation);
      add_line(lines, Options.strat_base_depth, base_depth);
      add_line(lines, Options.strat_base_elevation, base_elevation);
      add_line(lines, Options.strat_thickness, thickness);
      break;
    }
  }

  if (Options.include_h2o_data) aquifer_lines(lines, worm, depth_factor, collar.BhId);
  if (Options.include_tdata) tdata_lines(lines, worm, depth_factor, collar.BhId);

  if (Options.include_optional_fields && collar.location) {
    // Lines follow the order of the user's list, not that of the table. Names are compared without
    // regard to case, and a wanted field that is null or absent adds no line, even when missing
    // data is shown.
    for (const std::string& wanted : Options.optional_fields) {
      for (const auto& [name, value] : collar.location->fields) {
        if (!Texts_Equal(name, wanted, false)) continue;
        std::string text;
        if (Options.include_field_name) text += name + ": ";
        if (Options.include_field_prefix) text += Options.field_prefix;
        // Real values take the map's number of decimals, while integers are written in full
        // without any.
        switch (value.Kind()) {
          case TDbValueKind::Real:
            text += number(value.AsFloat());
            break;
          case TDbValueKind::Integer:
            text += std::to_string(value.AsInteger());
            break;
          default:
            text += value.AsString();
        }
        if (Options.include_field_postfix) text += Options.field_postfix;
        lines.push_back(text);
        break;
      }
    }
  }
  return lines;
}

// Unlike the stratigraphy lines, each row of the chosen aquifer that passes the time filter adds
// its own set, so one borehole can show several sample dates.
void TUltraMap::aquifer_lines(std::vector<std::string>& lines, const TWorm& worm, double depth_factor,
                              std::int32_t BhId) {
  TDbQuery rows(dm->ADOConnection1);
  rows.SetSQL(
      "SELECT [Aquifer].[Depth1], [Aquifer].[Depth2], [Aquifer].[SampleDate], [AquiferType].[Name] FROM [Aquifer] "
      "INNER JOIN [AquiferType] ON [Aquifer].[AquiferTypeId] = [AquiferType].[AquiferTypeId] WHERE "
      "[Aquifer].[BhId] = :b ORDER BY [Aquifer].[Depth1]");
  rows.ParamByName("b").Value = TDbValue::Integer(BhId);
  rows.Open();
  const double stickup = dm->UseDepthOffset("Aquifer") ? worm.Stickup() : 0;
  for (; !rows.Eof(); rows.Next()) {
    const std::string name = rows.FieldByName("Name").AsString();
    if (!Texts_Equal(name, Options.aq_track, false)) continue;
    const TDbField& date = rows.FieldByName("SampleDate");
    // A row without a date goes to the time filter as 0. If it passes, its date is still written
    // as undefined, because the text below tests the field and not this number.
    const double sample_date = date.IsNull() ? 0 : date.AsDateTime();
    if (!Passes_Time_Filter(sample_date)) continue;
    // The group text is put before every line of this row, because lines of several rows may
    // follow each other. With name and date both on, a line starts with the name, then the date,
    // each followed by a colon.
    std::string group;
    if (Options.include_h2O_name) group += name + ": ";
    if (Options.include_h2o_dates)
      group +=
          (date.IsNull() ? std::string(ultra_undefined) : Date_To_Short_Text(sample_date, Local_Format_Settings())) +
          ": ";
    const TDbField& top = rows.FieldByName("Depth1");
    const TDbField& base = rows.FieldByName("Depth2");
    std::string values[5] = {ultra_undefined, ultra_undefined, ultra_undefined, ultra_undefined, ultra_undefined};
    if (!top.IsNull()) {
      const double depth = top.AsFloat() * depth_factor;
      values[0] = number(depth);
      values[1] = number(worm.Depth_To_Elevation(depth) + stickup);
    }
    if (!base.IsNull()) {
      const double depth = base.AsFloat() * depth_factor;
      values[2] = number(depth);
      values[3] = number(worm.Depth_To_Elevation(depth) + stickup);
    }
    // This thickness is the difference of the depths, measured along the path, and so needs no
    // elevation.
    if (!top.IsNull() && !base.IsNull()) values[4] = number((base.AsFloat() - top.AsFloat()) * depth_factor);
    add_line(lines, Options.h2O_top_depth, values[0], group);
    add_line(lines, Options.h2O_top_elevation, values[1], group);
    add_line(lines, Options.h2O_base_depth, values[2], group);
    add_line(lines, Options.h2O_base_elevation, values[3], group);
    add_line(lines, Options.h2O_thickness, values[4], group);
  }
}

void TUltraMap::tdata_lines(std::vector<std::string>& lines, const TWorm& worm, double depth_factor,
                            std::int32_t BhId) {
  TDbQuery types(dm->ADOConnection1);
  types.SetSQL("SELECT [TmIntervalTypeId], [Name], [Units] FROM [TmIntervalType] ORDER BY [SortOrder], [Name]");
  types.Open();
  const double collar_z = worm.Origin().z;
  for (; !types.Eof(); types.Next()) {
    const std::string type = types.FieldByName("Name").AsString();
    // Either all types are listed, in their sort order, or only the one named in the options.
    if (!Options.display_all_tdata && !Texts_Equal(type, Options.tdata_type, false)) continue;
    const std::string units = types.FieldByName("Units").AsString();
    TDbQuery rows(dm->ADOConnection1);
    rows.SetSQL(
        "SELECT [Depth1], [Depth2], [Z1], [Z2], [SampleDate], [Value] FROM [TmInterval] WHERE [BhId] = :b AND "
        "[TmIntervalTypeId] = :t ORDER BY [SampleDate], [Depth1]");
    rows.ParamByName("b").Value = TDbValue::Integer(BhId);
    rows.ParamByName("t").Value = TDbValue::Integer(types.FieldByName("TmIntervalTypeId").AsInteger());
    rows.Open();
    // The heading waits for the first row that passes every filter, so a type with nothing to show
    // leaves no heading behind.
    bool header = false;
    for (; !rows.Eof(); rows.Next()) {
      const TDbField& value = rows.FieldByName("Value");
      if (value.IsNull()) continue;
      const double g = value.AsFloat();
      // Both bounds are inclusive: a value equal to the minimum or maximum is kept.
      if (Options.tdata_g_filter && (g < Options.tdata_g_min || g > Options.tdata_g_max)) continue;
      const TDbField& date = rows.FieldByName("SampleDate");
      const double sample_date = date.IsNull() ? 0 : date.AsDateTime();
      if (!Passes_Time_Filter(sample_date)) continue;
      const double top = rows.FieldByName("Depth1").AsFloat() * depth_factor;
      const double base = rows.FieldByName("Depth2").AsFloat() * depth_factor;
      // Keeps intervals that overlap the depth range, even partly, but not those that only touch
      // it. For a range of 10 to 20, the interval 5 to 12 stays, while 20 to 25 and 5 to 10 are
      // dropped.
      if (Options.tdata_depth_filter && !(top < Options.tdata_depth_max && base > Options.tdata_depth_min)) continue;
      // Elevations stored with the row, else those of the path.
      const TDbField& z1 = rows.FieldByName("Z1");
      const TDbField& z2 = rows.FieldByName("Z2");
      // Stored elevations are relative to the collar: with a factor of 1 and a collar at 500, a Z1
      // of -10 becomes 490.
      const double top_z = z1.IsNull() ? worm.Depth_To_Elevation(top) : z1.AsFloat() * depth_factor + collar_z;
      const double base_z = z2.IsNull() ? worm.Depth_To_Elevation(base) : z2.AsFloat() * depth_factor + collar_z;
      // The same overlap test in elevations, where the top is the larger number: the top must lie
      // above the minimum and the base below the maximum.
      if (Options.tdata_elevation_filter &&
          !(top_z > Options.tdata_elevation_min && base_z < Options.tdata_elevation_max))
        continue;
      if (!header) {
        lines.push_back(type + ":");
        header = true;
      }
      const std::string when =
          date.IsNull() ? std::string(ultra_undefined) : Date_To_Short_Text(sample_date, Local_Format_Settings());
      // The measured value is always written, whereas the depth, elevation and thickness lines
      // beneath it depend on their own options.
      lines.push_back("   " + when + ": " + number(g) + " " + units);
      const std::string indent(6, ' ');
      add_line(lines, Options.tdata_top_depth, number(top), indent);
      add_line(lines, Options.tdata_base_depth, number(base), indent);
      add_line(lines, Options.tdata_top_elevation, number(top_z), indent);
      add_line(lines, Options.tdata_base_elevation, number(base_z), indent);
      add_line(lines, Options.tdata_thickness, number(base - top), indent);
    }
  }
}

// Measures the whole block first and draws afterwards, because the mask search, the leader and the
// frame all need the finished box.
void TUltraMap::place_title(const xy_type& collar, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const double size = title_font_size;
  const xy_type start{collar.x + title_offset, collar.y};
  // The inverted start values make the first line set all four edges through min and max.
  Rectangle_Type box{1E300, 1E300, -1E300, -1E300};
  double y = start.y;
  for (const std::string& text : lines) {
    double w = 0, h = 0;
    S2D->OVSurface->get_text_size(text, S2D->Font.name, size, w, h, 1);
    box.X_Min = std::min(box.X_Min, start.x);
    box.X_Max = std::max(box.X_Max, start.x + w);
    box.Y_Max = std::max(box.Y_Max, y);
    box.Y_Min = std::min(box.Y_Min, y - h);
    // Lines are spaced by the font size, not by the measured height. At size 10 and a start of
    // 200, the lines begin at 200, 190 and 180; the drawing loop below uses the same step.
    y -= size;
  }
  if (mask_object) {
    // When no position is found, the title is left out entirely, with its leader and frame.
    if (!mask_object->Find_Position(collar.x, collar.y, box)) return;
  }
  // The text corner is read after the mask search, so it follows the box, and before the margin is
  // added, so the margin stays outside the text.
  xy_type at{box.X_Min, box.Y_Max};
  box.X_Min -= size / 10;
  box.Y_Max += size / 10;
  box.Y_Min -= size / 10;
  if (Options.include_borehole_title_leaders) {
    xy_type from{}, to{};
    // The collar is passed as a rectangle of zero size, so the leader starts at that point and
    // ends on the border of the box.
    Connect_Rectangle_Borders(Rectangle_Type{collar.x, collar.y, collar.x, collar.y}, box, from, to);
    S2D->Save_Line(leader_layer, Options.borehole_title_leader_ltype, from.x, from.y, to.x, to.y, true);
  }
  // Saved before the texts, so that an opaque fill is not laid down after them.
  if (Options.include_title_perimeter)
    S2D->save_rectangle(label_layer, Options.title_perimeter_ltype, box, Options.title_perimeter_opaque,
                        Options.title_perimeter_fill_color, false, 0, LType{}, 0, 100, true);
  for (const std::string& text : lines) {
    S2D->save_txt(label_layer, at.x, at.y, 90, size, 0, 0, Options.borehole_title_font_color, false, clWhite, text);
    at.y -= size;
  }
}

void TUltraMap::bubble_map() {
  TParticles values;
  values.Initialize(XYZ_Particles);
  if (!Extract_Location_Particles(2, Options.bubble_field, 1, false, values)) return;
  const std::int64_t layer = S2D->Layer_Number(lyr_name + ".Bubble Map");
  const Rectangle_Type extent = Diagram_Project_XY();
  // Bubble radii are percentages of the project diagonal. An area of 3000 by 4000 has a diagonal
  // of 5000, so limits of 1 and 5 give radii from 50 to 250.
  const double diagonal = std::hypot(extent.X_Max - extent.X_Min, extent.Y_Max - extent.Y_Min);
  const double bubble_min = diagonal * Options.bubble_min / 100;
  const double bubble_max = diagonal * Options.bubble_max / 100;
  TColor bubble_color = Options.bubble_color;
  TColorFill table;
  if (!Options.bubble_monochrome) {
    // The table covers 0 to 1 because colours are looked up by the scaled value t, not by the
    // field's own value. In monochrome mode it stays unused.
    TColorfill_Array none;
    table.Create_Color_Table(0, 0, 1, 0.01, false, 0, false, 0, clWhite, ultra_red, ultra_purple, ultra_red,
                             ultra_purple, ultra_green, ultra_red, 1, "", none);
  }
  // The range has to be known before the first bubble is drawn, hence two loops. With no values,
  // neither loop runs and nothing is drawn.
  double low = 1E300, high = -1E300;
  for (std::int32_t i = 0; i < values.Population; ++i) {
    low = std::min(low, values.Z3.Dat[i]);
    high = std::max(high, values.Z3.Dat[i]);
  }
  for (std::int32_t i = 0; i < values.Population; ++i) {
    // Equal values all draw at the middle of the size and colour ranges.
    const double t = high > low ? (values.Z3.Dat[i] - low) / (high - low) : 0.5;
    if (!Options.bubble_monochrome) bubble_color = table.color(t);
    // Radius grows linearly with the value: with radii from 50 to 250, a value halfway between the
    // lowest and highest gives 150.
    const double radius = bubble_min + t * (bubble_max - bubble_min);
    const double x = values.X3.Dat[i], y = values.Y3.Dat[i];
    S2D->save_circle(layer, x, y, radius, true, bubble_color, true, Make_LType(bubble_color, 1, psSolid), true);
    if (mask_object) mask_object->Add_Mask({x - radius / 2, y - radius / 2, x + radius / 2, y + radius / 2});
  }
}

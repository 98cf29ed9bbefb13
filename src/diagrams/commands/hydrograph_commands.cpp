/*
 * Draws hydrographs and time graphs, either as one chart or as a map with a small chart in a
 * call-out at each borehole. Hydrographs take readings from the datasheet and, in the borehole
 * versions, data from the borehole database; time graphs use the database alone. Each handler
 * tests what it depends on and the chart size, fills an options structure from the program
 * variables, and lets a maker object draw. Both map commands share one reader for the call-out
 * settings. Finding no time data is reported as such and ends without a plot, but not as a
 * failure.
 */
#include <memory>
#include <string>

#include "commands/command_run.h"
#include "core/composite_options.h"
#include "core/output_contents.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/missing_data.h"
#include "diagrams/commands/diagram_commands.h"
#include "diagrams/hydrograph.h"
#include "diagrams/time_graph.h"
#include "maps/commands/map_border_reader.h"
#include "modeling/points/commands/g_filter_reader.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "plot2d/s2d_object.h"

namespace {

// Reads one of the two series. The prefix d selects it, so "D1" reads D1_COLUMN, D1_TITLE and so
// on, and both series need the same set of keys. Curve, points and bars have separate switches, so
// a series may show several of them at once.
THydrograph_Series_Options read_series(const std::string& s, const std::string& d) {
  THydrograph_Series_Options o;
  o.column = GetVarInt(s, d + "_COLUMN", 0);
  o.color = static_cast<TColor>(GetVarInt(s, d + "_CURVE_COLOR", 0));
  o.title = GetVarString(s, d + "_TITLE", "");
  o.plot_points = GetVarBool(s, d + "_POINTS", false);
  const TSizeColor symbol = GetVarSizeColor(s, d + "_SYMBOL");
  o.symbol = symbol_rec{symbol.size, symbol.color};
  o.plot_curve = GetVarBool(s, d + "_CURVE", false);
  o.curve_width = GetVarInt(s, d + "_CURVE_WIDTH", 0);
  o.plot_histogram = GetVarBool(s, d + "_BARGRAPH", false);
  o.pattern = GetVarFill(s, d + "_PATTERN");
  o.tilt_labels = GetVarBool(s, d + "_TILT", false);
  return o;
}

THydrograph_Options read_hydrograph_options() {
  const std::string s = "HYDROGRAPH";
  THydrograph_Options o;
  o.main_title = GetVarString(s, "TITLE", "");
  o.main_title_include_bh = GetVarBool(s, "INCLUDE_BH_NAME", false);
  o.axis_color = static_cast<TColor>(GetVarInt(s, "AXIS_COLOR", 0));
  o.date_column = GetVarInt(s, "DATE_COLUMN", 0);
  o.d1 = read_series(s, "D1");
  o.d2 = read_series(s, "D2");
  o.main_title_color = static_cast<TColor>(GetVarInt(s, "TITLE_COLOR", 0));
  o.label_and_point_size = GetVarInt(s, "LABEL_SIZE", 0);
  o.histogram_column_size = GetVarInt(s, "BAR_SIZE", 0);
  o.diagram_width = GetVarFloat(s, "WIDTH", 0);
  o.diagram_height = GetVarFloat(s, "HEIGHT", 0);
  o.label_interval_style = GetVarInt(s, "LABEL_STYLE", 0);
  o.label_increments = GetVarFloat(s, "LABEL_INTERVAL", 0);
  o.tick_interval_style = GetVarInt(s, "TICK_STYLE", 0);
  o.tick_increments = GetVarFloat(s, "TICK_INTERVAL", 0);
  // The aquifer's name is kept under AQ_UNITS, not in the HYDROGRAPH section.
  o.aquifer_name = GetVarString("AQ_UNITS", "TRACK", "");
  return o;
}

// The call-out boxes of a map of small charts (CALLOUT, BM_MAP
// INCLUDE_BOREHOLES, the map border), each chart width by height percent of
// the project's 2D size.
THydrograph_Map_Options read_callout_map(double width, double height) {
  // Width and height are stored as the percentages they are, with the project size beside them; no
  // multiplication takes place here. Both callers have already refused sizes that are not above 0.
  THydrograph_Map_Options m;
  m.project_size = Diagram_Project_Size_2D();
  m.width = width;
  m.height = height;
  m.include_boreholes = GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  // The borehole map has a large set of options of its own, read only if the boreholes are drawn;
  // otherwise borehole_map keeps its initial state.
  if (m.include_boreholes) m.borehole_map = Read_Ultra_Map_Options();
  const std::string c = "CALLOUT";
  m.position = GetVarInt(c, "POSITION", 0);
  m.perimeter_color = static_cast<TColor>(GetVarInt(c, "PERIMETER_COLOR", 0));
  m.opaque_background = GetVarBool(c, "OPAQUE_BACKGROUND", false);
  m.background_color = static_cast<TColor>(GetVarInt(c, "BACKGROUND_COLOR", 0));
  m.offset = GetVarFloat(c, "OFFSET", 0);
  m.leader_style = GetVarInt(c, "LEADER_STYLE", 0);
  // m.border is assigned only when a border is wanted, so leaving it untouched is what says that
  // there is none.
  if (GetVarBool("MAP_BORDER", "PLOT_BORDER", false)) m.border = Read_Map_Border_Settings();
  return m;
}

// Commands 339 and 38: both series from the datasheet, or the second the
// water levels of the Borehole Manager's current borehole.
template <bool borehole_based>
TCommandResult hydrograph(TCommandContext& context) {
  if (!context.SuperGrid) return TCommandResult::Failed();
  const THydrograph_Options o = read_hydrograph_options();
  // Written as "not greater than 0" instead of "0 or less" so that a value that is not a number is
  // refused too, since every comparison with it is false.
  if (!(o.diagram_width > 0) || !(o.diagram_height > 0)) {
    Zardoz_Error("The hydrograph's size (HYDROGRAPH WIDTH, HEIGHT) must be greater than 0.");
    return TCommandResult::Failed();
  }
  THydrograph maker(o);
  maker.DataGrid = context.SuperGrid;
  // The template argument is fixed for each registered command. Only the borehole version needs
  // the database, so a null dm does not stop the plain hydrograph.
  if (borehole_based) {
    if (!dm) return TCommandResult::Failed();
    maker.borehole_based = true;
    // The current borehole is taken at the moment the command runs, so a later change of selection
    // does not affect this chart.
    maker.BhId = dm->current_log();
  }
  if (!maker.Make_Diagram() || !maker.S2D) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(maker.S2D), "Hydrograph");
}

// Command 39: every enabled borehole's hydrograph in a call-out by its
// location.
TCommandResult hydrograph_map(TCommandContext& context) {
  // Both sources are required: the sheet is handed to the maker as for a single hydrograph, and
  // the boreholes come from the database.
  if (!context.SuperGrid || !dm) return TCommandResult::Failed();
  const THydrograph_Options o = read_hydrograph_options();
  if (!(o.diagram_width > 0) || !(o.diagram_height > 0)) {
    Zardoz_Error("The hydrograph's size (HYDROGRAPH WIDTH, HEIGHT) must be greater than 0.");
    return TCommandResult::Failed();
  }
  // The same WIDTH and HEIGHT that size a single hydrograph are used here as the size of each
  // call-out, in percent of the project.
  const THydrograph_Map_Options m = read_callout_map(o.diagram_width, o.diagram_height);
  THydrograph maker(o);
  maker.DataGrid = context.SuperGrid;
  if (!maker.Make_Map(m) || !maker.S2D_Map) return TCommandResult::Failed();
  return Diagram_Plot_Result(std::move(maker.S2D_Map), "Hydrograph Map");
}


// Reads one track of the time graph under the prefix d, in the same manner as read_series but with
// a track number and a value range in place of a datasheet column.
gtype read_track(const std::string& s, const std::string& d) {
  gtype g;
  // The first track is always part of the graph and D1_INCLUDE is not looked at; the second
  // appears only if D2_INCLUDE is on.
  g.include = d == "D1" || GetVarBool(s, d + "_INCLUDE", false);
  g.track = GetVarInt(s, d + "_TRACK", 0);
  // The variable holds a choice, not a switch: 1 selects the manual range, and anything else,
  // including the fallback 0, leaves it off. The minimum and maximum are read either way.
  g.manual_scale = GetVarInt(s, d + "_AUTO_SCALING", 0) == 1;
  g.min_val = GetVarFloat(s, d + "_MIN_VALUE", 0);
  g.max_val = GetVarFloat(s, d + "_MAX_VALUE", 0);
  g.logarithmic = GetVarBool(s, d + "_LOGARITHMIC", false);
  g.plot_points = GetVarBool(s, d + "_POINTS", false);
  const TSizeColor symbol = GetVarSizeColor(s, d + "_SYMBOL");
  g.symbol = symbol_rec{symbol.size, symbol.color};
  g.plot_curve = GetVarBool(s, d + "_CURVE", false);
  g.color = static_cast<TColor>(GetVarInt(s, d + "_CURVE_COLOR", 0));
  g.curve_width = GetVarInt(s, d + "_CURVE_WIDTH", 0);
  g.plot_histogram = GetVarBool(s, d + "_BARGRAPH", false);
  g.pattern = GetVarFill(s, d + "_PATTERN");
  g.tilt_labels = GetVarBool(s, d + "_TILT", false);
  return g;
}

TTime_Graph_Options read_time_graph_options() {
  const std::string s = "BM_TIMEGRAPH";
  TTime_Graph_Options o;
  o.auto_decimals = GetVarBool(s, "DECIMALS_AUTO", false);
  o.decimals = GetVarInt(s, "LABEL_DECIMALS", 0);
  o.d1 = read_track(s, "D1");
  o.d2 = read_track(s, "D2");
  o.label_dimension = GetVarInt(s, "LABEL_DIMENSION", 0);
  o.label_size = GetVarFloat(s, "LABEL_SIZE", 0);
  o.symbol_dimension = GetVarInt(s, "SYMBOL_DIMENSION", 0);
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.bar_dimension = GetVarInt(s, "BAR_DIMENSION", 0);
  o.bar_size = GetVarFloat(s, "BAR_SIZE", 0);
  o.label_interval_style = GetVarInt(s, "LABEL_STYLE", 0);
  o.label_increments = GetVarFloat(s, "LABEL_INTERVAL", 0);
  o.tick_interval_style = GetVarInt(s, "TICK_STYLE", 0);
  o.tick_increments = GetVarFloat(s, "TICK_INTERVAL", 0);
  // Fills o.value_filter in place from the TDATA section, so the filter travels to the maker with
  // the other options.
  Read_G_Filter_Settings("TDATA", o.value_filter);
  return o;
}

// A chart without area would divide by its size.
bool time_graph_size(double& width, double& height) {
  // Both values are written to the caller's variables even when the test fails, so callers must
  // look at the return value before using them.
  width = GetVarFloat("BM_TIMEGRAPH", "WIDTH", 0);
  height = GetVarFloat("BM_TIMEGRAPH", "HEIGHT", 0);
  if (width > 0 && height > 0) return true;
  Zardoz_Error("The time graph's size (BM_TIMEGRAPH WIDTH, HEIGHT) must be greater than 0.");
  return false;
}

// The samples a time graph draws.
const TMissing_Data_Query time_data_query{"TmInterval", "time data", "", -1, "Value"};

// Command 41: the time graph of the Borehole Manager's current borehole.
TCommandResult time_graph(TCommandContext& context) {
  if (!dm) return TCommandResult::Failed();
  double width = 0, height = 0;
  if (!time_graph_size(width, height)) return TCommandResult::Failed();
  // No value and an empty name are different cases. Without a value the command fails here; an
  // empty name goes on, and is explained below if the chart turns out empty.
  const std::optional<std::string> name = Single_Borehole_Name(context);
  if (!name) return TCommandResult::Failed();
  TTime_Graph maker(read_time_graph_options());
  maker.diagram_width = width;
  maker.diagram_height = height;
  // make_diagram reports two things: its return value says whether it worked, and populated
  // whether a sample was drawn.
  bool populated = false;
  if (!maker.make_diagram(*name, true, populated)) return TCommandResult::Failed();
  // A chart without a sample is its frame alone.
  if (!populated) {
    // The shared query is copied and its Enabled_Only turned off, because this command draws one
    // borehole by name and the enabled state of the others has no bearing on it.
    TMissing_Data_Query of_any_borehole = time_data_query;
    of_any_borehole.Enabled_Only = false;
    const std::string reason = Missing_Data_Reason(of_any_borehole);
    // The most general reason wins: first that the database lacks time data, then that no borehole
    // is named, and last that this borehole has none for the chosen tracks.
    Report_No_Data(!reason.empty() ? reason
                   : name->empty() ? "no borehole is named (GENERAL BOREHOLE_NAME)"
                                   : "the borehole \"" + *name + "\" has no time data of the chosen tracks");
    return TCommandResult{};
  }
  return Diagram_Plot_Result(std::move(maker.S2D_Single), "Time Graph");
}

// Command 42: every enabled borehole's time graph in a call-out by it.
TCommandResult time_graph_map(TCommandContext&) {
  if (!dm) return TCommandResult::Failed();
  double width = 0, height = 0;
  if (!time_graph_size(width, height)) return TCommandResult::Failed();
  // Without samples the map would be the boreholes' frame alone.
  if (const std::string reason = Missing_Data_Reason(time_data_query); !reason.empty()) {
    Report_No_Data(reason);
    return TCommandResult{};
  }
  // The sizes go to the maker and, through read_callout_map, to the call-outs, so that chart and
  // box are based on the same figures.
  TTime_Graph maker(read_time_graph_options());
  maker.diagram_width = width;
  maker.diagram_height = height;
  if (!maker.make_map(read_callout_map(width, height))) return TCommandResult::Failed();
  // The earlier query can find samples that still lead to no chart, for instance when they belong
  // to other tracks. The count of charts placed catches this, and a map without charts is not
  // shown.
  if (maker.Charts_Placed == 0) {
    Report_No_Data("no enabled borehole has time data of the chosen tracks");
    return TCommandResult{};
  }
  return Diagram_Plot_Result(std::move(maker.S2D_Map), "Time Graph");
}

}  // namespace

// The two hydrograph commands are instances of one template: false takes both series from the
// datasheet, true takes the second from the current borehole.
void Register_Hydrograph_Commands() {
  Register_Command(bm_hydrograph_map_command, &hydrograph_map);
  Register_Command(hydrograph_command, &hydrograph<false>);
  Register_Command(bm_hydrograph_command, &hydrograph<true>);
  Register_Command(bm_timegraph_command, &time_graph);
  Register_Command(bm_timegraph_map_command, &time_graph_map);
}

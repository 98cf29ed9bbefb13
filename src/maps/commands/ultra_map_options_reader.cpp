/*
 * Gathers the settings of a plan map into one TUltra_Map_Options, asking the program variables for
 * one value at a time. The map layers come first: their switches are read, and the larger option
 * groups are fetched from the sibling readers when a switch calls for them. The rest comes from
 * the BOREHOLE_MAP section, where two small lambdas build the variable names of the repeated title
 * lines. Values are passed on as they are read, without range checks.
 */
#include "maps/commands/ultra_map_options_reader.h"

#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/map_layer_options_reader.h"
#include "platform/text_lines.h"

namespace {

// "A, B,,C" -> A, B, C.
std::vector<std::string> split_field_list(const std::string& text) {
  // Works on a copy that Cut_Field shortens from the front, which is what ends the loop. Order and
  // repeated names are kept, and a name of blanks alone is dropped after trimming.
  std::vector<std::string> names;
  std::string rest = text;
  while (!rest.empty()) {
    const std::string name = Trim_Text(Cut_Field(rest, ','));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace

TUltra_Map_Options Read_Ultra_Map_Options() {
  TUltra_Map_Options o;
  o.plot_background = GetVarBool("BACKGROUND", "PLOT_BACKGROUND", false);
  // This switch lives in BM_MAP, while the details of the borehole symbols and titles come from
  // BOREHOLE_MAP below.
  o.include_boreholes = GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  o.background_image_name = GetVarFileName("BACKGROUND", "FILE_NAME", "");
  o.include_color_filling = GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  o.include_contour_lines = GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  o.include_faults = GetVarBool("FAULTMAP", "INCLUDE", false);
  o.include_cell_map = GetVarBool("CELLMAP", "INCLUDE", false);
  // The switches above must be set before these tests. When a layer is off its reader is not
  // called, and its options stay as TUltra_Map_Options constructs them.
  if (o.include_faults) o.faults = Read_Fault_Map_Options();
  if (o.include_cell_map) o.cell_map = Read_Cell_Map_Options();
  o.include_perimeter_annotation = GetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  if (o.include_perimeter_annotation) o.border = Read_Map_Border_Settings();
  o.include_color_legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  o.color_legend_title = GetVarString("2D_COLOR_LEGEND", "TITLE", "");
  // Lines and color bands share one TContour_Options, so either switch is enough to have both
  // halves read.
  if (o.include_color_filling || o.include_contour_lines) o.contours = Read_Contour_Options();
  if (o.include_color_legend) o.color_legend = Read_Color_Legend_Options();

  // The lambdas below hold this name by reference, so it has to stay alive and unchanged while
  // they are in use.
  const std::string s = "BOREHOLE_MAP";
  o.include_borehole_symbols = GetVarBool(s, "INCLUDE_SYMBOLS", true);
  o.borehole_symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 1);
  o.borehole_symbol_thickness = GetVarInt(s, "SYMBOL_THICKNESS", 1);
  // Fills one title line from three variables that share a stem: "TD" reads INCLUDE_TD, TD_PREFIX
  // and TD_SUFFIX. A line that was never stored is left out of the title.
  auto line = [&s](TUltra_Map_Options::TTitleLine& kind, const std::string& name) {
    kind.include = GetVarBool(s, "INCLUDE_" + name, false);
    kind.prefix = GetVarString(s, name + "_PREFIX", "");
    kind.suffix = GetVarString(s, name + "_SUFFIX", "");
  };
  // The five lines of an interval kind (strata, water levels, time data).
  auto interval = [&line](const std::string& kind, TUltra_Map_Options::TTitleLine& top_depth,
                          TUltra_Map_Options::TTitleLine& top_elevation, TUltra_Map_Options::TTitleLine& base_depth,
                          TUltra_Map_Options::TTitleLine& base_elevation, TUltra_Map_Options::TTitleLine& thickness) {
    // With kind "H2O" this reads INCLUDE_H2O_TOP_DEPTH, H2O_TOP_DEPTH_PREFIX and
    // H2O_TOP_DEPTH_SUFFIX. The five targets have the same type, so the compiler will not notice a
    // call that passes them in another order.
    line(top_depth, kind + "_TOP_DEPTH");
    line(top_elevation, kind + "_TOP_ELEVATION");
    line(base_depth, kind + "_BASE_DEPTH");
    line(base_elevation, kind + "_BASE_ELEVATION");
    line(thickness, kind + "_THICKNESS");
  };
  // Spelled out instead of going through line(), because the ID is included by default and line()
  // defaults to false.
  o.borehole_id.include = GetVarBool(s, "INCLUDE_ID", true);
  o.borehole_id.prefix = GetVarString(s, "ID_PREFIX", "");
  o.borehole_id.suffix = GetVarString(s, "ID_SUFFIX", "");
  // X and Y share a single switch but keep their own prefixes and suffixes, which is why line()
  // does not fit here either.
  o.borehole_x.include = o.borehole_y.include = GetVarBool(s, "INCLUDE_XY", false);
  o.borehole_x.prefix = GetVarString(s, "X_PREFIX", "");
  o.borehole_x.suffix = GetVarString(s, "X_SUFFIX", "");
  o.borehole_y.prefix = GetVarString(s, "Y_PREFIX", "");
  o.borehole_y.suffix = GetVarString(s, "Y_SUFFIX", "");
  line(o.borehole_z, "Z");
  line(o.borehole_ce, "CE");
  line(o.borehole_td, "TD");
  // The switch of a data group does not gate the reads that follow it: unit, track, type and title
  // lines are filled in even when the group is off.
  o.include_strat_data = GetVarBool(s, "INCLUDE_STRAT_DATA", false);
  o.strat_unit = GetVarString(s, "STRAT_UNIT", "");
  interval("STRAT", o.strat_top_depth, o.strat_top_elevation, o.strat_base_depth, o.strat_base_elevation,
           o.strat_thickness);

  o.include_h2o_data = GetVarBool(s, "INCLUDE_H2O_DATA", false);
  o.aq_track = GetVarString(s, "AQ_TRACK", "");
  o.include_h2O_name = GetVarBool(s, "INCLUDE_H2O_NAME", false);
  interval("H2O", o.h2O_top_depth, o.h2O_top_elevation, o.h2O_base_depth, o.h2O_base_elevation, o.h2O_thickness);
  o.include_h2o_dates = GetVarBool(s, "INCLUDE_H2O_DATES", false);
  o.include_tdata = GetVarBool(s, "INCLUDE_TDATA", false);
  o.display_all_tdata = GetVarBool(s, "DISPLAY_ALL_TDATA", false);
  o.tdata_type = GetVarString(s, "TDATA_TYPE", "");
  interval("TDATA", o.tdata_top_depth, o.tdata_top_elevation, o.tdata_base_depth, o.tdata_base_elevation,
           o.tdata_thickness);
  // Each of the three filters has a switch and two bounds, and the bounds are read whether or not
  // the switch is on. With nothing stored for them, both bounds are 0.
  o.tdata_depth_filter = GetVarBool(s, "TDATA_DEPTH_FILTER", false);
  o.tdata_depth_min = GetVarFloat(s, "TDATA_DEPTH_MIN", 0);
  o.tdata_depth_max = GetVarFloat(s, "TDATA_DEPTH_MAX", 0);
  o.tdata_elevation_filter = GetVarBool(s, "TDATA_ELEVATION_FILTER", false);
  o.tdata_elevation_min = GetVarFloat(s, "TDATA_ELEVATION_MIN", 0);
  o.tdata_elevation_max = GetVarFloat(s, "TDATA_ELEVATION_MAX", 0);
  o.tdata_g_filter = GetVarBool(s, "TDATA_G_FILTER", false);
  o.tdata_g_min = GetVarFloat(s, "TDATA_G_MIN", 0);
  o.tdata_g_max = GetVarFloat(s, "TDATA_G_MAX", 0);

  o.decimals = GetVarInt(s, "DECIMALS", 2);
  // Colors are stored as plain integers and cast to TColor, here and for the perimeter fill and
  // bubble colors below.
  o.borehole_title_font_color = static_cast<TColor>(GetVarInt(s, "FONT_COLOR", 0));
  o.borehole_title_font_size = GetVarFloat(s, "FONT_SIZE", 1);
  o.include_borehole_title_leaders = GetVarBool(s, "PLOT_LEADERS", false);
  o.include_title_perimeter = GetVarBool(s, "INCLUDE_PERIMETER", false);
  // Line types are read without a default here, so the fallback is whatever GetVarLineType
  // supplies.
  o.title_perimeter_ltype = GetVarLineType(s, "PERIMETER_LTYPE");
  o.title_perimeter_opaque = GetVarBool(s, "OPAQUE_PERIMETER", false);
  o.title_perimeter_fill_color = static_cast<TColor>(GetVarInt(s, "PERIMETER_FILL_COLOR", clWhite));
  o.borehole_title_leader_ltype = GetVarLineType(s, "LEADER_LTYPE");
  o.title_offset = GetVarFloat(s, "TITLE_OFFSET", 1);
  o.auto_offset_borehole_titles = GetVarBool(s, "AUTO_OFFSET", false);
  o.include_log_traces = GetVarBool(s, "INCLUDE_TRACES", false);
  o.log_trace_ltype = GetVarLineType(s, "TRACE_LTYPE");
  o.include_TD_symbol = GetVarBool(s, "INCLUDE_TD_SYMBOL", false);
  o.TD_symbol_size = GetVarFloat(s, "TD_SYMBOL_SIZE", 1);
  o.TD_symbol_thickness = GetVarInt(s, "TD_SYMBOL_THICKNESS", 1);
  o.include_optional_fields = GetVarBool(s, "INCLUDE_OPTIONAL_FIELDS", false);
  // The stored text is one comma-separated string; "Depth, ,Yield" becomes the two names Depth and
  // Yield.
  o.optional_fields = split_field_list(GetVarString(s, "OPTIONAL_FIELDS", ""));
  o.include_field_name = GetVarBool(s, "INCLUDE_FIELD_NAME", false);
  o.include_field_prefix = GetVarBool(s, "INCLUDE_FIELD_PREFIX", false);
  o.field_prefix = GetVarString(s, "FIELD_PREFIX", "");
  o.include_field_postfix = GetVarBool(s, "INCLUDE_FIELD_POSTFIX", false);
  o.field_postfix = GetVarString(s, "FIELD_POSTFIX", "");
  o.include_bubble_map = GetVarBool(s, "INCLUDE_BUBBLE_MAP", false);
  o.bubble_field = GetVarString(s, "BUBBLE_FIELD", "");
  // Bubble sizes default to the span 1 to 5. The two are read independently, so a stored minimum
  // may exceed the maximum.
  o.bubble_min = GetVarFloat(s, "BUBBLE_MIN", 1);
  o.bubble_max = GetVarFloat(s, "BUBBLE_MAX", 5);
  o.bubble_monochrome = GetVarBool(s, "BUBBLE_MONOCHROME", false);
  o.bubble_color = static_cast<TColor>(GetVarInt(s, "BUBBLE_MONOCHROME_COLOR", 0x0000FF));
  o.combine_layers = GetVarBool(s, "COMBINE_LAYERS", false);
  o.show_missing_data = GetVarBool(s, "SHOW_MISSING_DATA", false);
  return o;
}

/*
 * Copies settings out of the program variables into plain option structs, so that the diagram code
 * works from one snapshot and looks up no sections and keys itself. The readers check no ranges: a
 * value passes on as stored, and the last argument of a lookup stands in when the variable is not
 * set. Some values are looked up only when the switch that governs them is on; otherwise the field
 * keeps what its struct starts with. The statistics table, contour, legend and border settings
 * come from readers that several diagrams share. Production graphs alone write variables back, and
 * that has to happen before their layout is read.
 */
#include "diagrams/commands/diagram_options_readers.h"

#include <cstddef>
#include <optional>
#include <string>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/plot_legend_reader.h"
#include "diagrams/graph_data.h"
#include "maps/point_map.h"

// The caller names the section, so one set of keys serves several diagrams: the histogram passes
// HISTOGRAM and the stereonet STEREO. A key added here is therefore looked up in both sections.
TStatistics_Table_Options Read_Statistics_Table_Options(const std::string& section) {
  const std::string& s = section;
  // Colours are stored as plain integers, hence the cast; an unset colour becomes 0, which is
  // black. The lambda holds the section by reference and must not outlive this call.
  auto color = [&s](const char* key) { return static_cast<TColor>(GetVarInt(s, key, 0)); };
  TStatistics_Table_Options o;
  o.width = GetVarFloat(s, "LEGEND_WIDTH", 0);
  o.height = GetVarFloat(s, "LEGEND_HEIGHT", 0);
  o.x_offset = GetVarFloat(s, "LEGEND_X_OFFSET", 0);
  o.y_offset = GetVarFloat(s, "LEGEND_Y_OFFSET", 0);
  o.plot_border = GetVarBool(s, "LEGEND_PLOT_BORDER", false);
  o.border_ltype = GetVarLineType(s, "LEGEND_BORDER_LTYPE");
  o.plot_title = GetVarBool(s, "LEGEND_PLOT_TITLE", false);
  o.title = GetVarString(s, "LEGEND_TITLE", "");
  o.title_color = color("LEGEND_TITLE_COLOR");
  o.plot_horizontal_dividers = GetVarBool(s, "LEGEND_PLOT_HOR_DIVIDERS", false);
  o.horizontal_divider_ltype = GetVarLineType(s, "LEGEND_HOR_DIVIDER_LTYPE");
  o.plot_vertical_divider = GetVarBool(s, "LEGEND_PLOT_VERT_DIVIDER", false);
  o.vertical_divider_ltype = GetVarLineType(s, "LEGEND_VERT_DIVIDER_LTYPE");
  // The justification and colour keys of the two table columns carry no LEGEND_ prefix, unlike the
  // keys above, so in the caller's section they must not be reused for anything else.
  o.left_justification = GetVarInt(s, "LEFT_JUSTIFICATION", 0);
  o.left_color = color("LEFT_COLOR");
  o.right_justification = GetVarInt(s, "RIGHT_JUSTIFICATION", 0);
  o.right_color = color("RIGHT_COLOR");
  return o;
}

// Joins two sections: the cutoffs that limit the data come from UNIVARIATE, the look of the
// diagram from HISTOGRAM.
THistogram_Options Read_Histogram_Options() {
  THistogram_Options o;
  const std::string s = "HISTOGRAM";
  o.min_filter = GetVarBool("UNIVARIATE", "MIN_FILTER", false);
  // The cutoffs are read whether or not their filters are on. An unset cutoff is 0, which looks
  // like a real limit, so only min_filter and max_filter tell if the numbers count.
  o.min_cutoff = GetVarFloat("UNIVARIATE", "MIN_FILTER_CUTOFF", 0);
  o.max_filter = GetVarBool("UNIVARIATE", "MAX_FILTER", false);
  o.max_cutoff = GetVarFloat("UNIVARIATE", "MAX_FILTER_CUTOFF", 0);
  // Log and linear bin settings are both filled in, whatever LOG_SCALE says; the choice between
  // them is left to the user of the struct.
  o.log_scale = GetVarBool(s, "LOG_SCALE", false);
  o.log_automatic_bins = GetVarBool(s, "LOG_AUTOMATIC_BINS", false);
  o.log_bin_size = GetVarFloat(s, "LOG_BIN_SIZE", 0);
  o.linear_auto_bins = GetVarBool(s, "LINEAR_AUTO_BINS", false);
  o.linear_bin_size = GetVarFloat(s, "LINEAR_BIN_WIDTH", 0);
  o.primary_title = GetVarString(s, "PRIMARY_TITLE", "");
  o.primary_title_font = GetVarFont2D(s, "PRIMARY_TITLE_FONT");
  o.secondary_title = GetVarString(s, "SECONDARY_TITLE", "");
  o.secondary_title_font = GetVarFont2D(s, "SECONDARY_TITLE_FONT");
  o.plot_statistics = GetVarBool(s, "PLOT_STATISTICS", false);
  o.statistics_font = GetVarFont2D(s, "STATISTICS_FONT");
  o.plot_x_axis_labels = GetVarBool(s, "PLOT_X_AXIS_LABELS", false);
  o.x_axis_font = GetVarFont2D(s, "X_AXIS_FONT");
  o.plot_y_axis_labels = GetVarBool(s, "PLOT_Y_AXIS_LABELS", false);
  o.y_axis_font = GetVarFont2D(s, "Y_AXIS_FONT");
  o.percent = GetVarBool(s, "PLOT_PERCENTAGES", false);
  o.color_scheme = GetVarInt(s, "COLOR_SCHEME", 0);
  o.monochromatic_color = static_cast<TColor>(GetVarInt(s, "MONOCHROME_COLOR", 0));
  o.background_color = static_cast<TColor>(GetVarInt(s, "BACKGROUND_COLOR", 0));
  o.slight_color = static_cast<TColor>(GetVarInt(s, "SLIGHT_COLOR", 0));
  o.moderate_color = static_cast<TColor>(GetVarInt(s, "MODERATE_COLOR", 0));
  o.strong_color = static_cast<TColor>(GetVarInt(s, "STRONG_COLOR", 0));
  o.verbose_statistics = GetVarBool(s, "VERBOSE_STATISTICS", false);
  o.confirm_range = GetVarBool(s, "CONFIRM_RANGE", false);
  o.fixed_size_ratio = GetVarBool(s, "FIXED_SIZE_RATIO", false);
  o.width_height_ratio = GetVarFloat(s, "WIDTH_HEIGHT_RATIO", 0);
  o.statistical_legend = GetVarBool(s, "STATISTICAL_LEGEND", false);
  // The table takes its keys from this same HISTOGRAM section. With the legend off,
  // statistics_table stays as constructed and holds no settings.
  if (o.statistical_legend) o.statistics_table = Read_Statistics_Table_Options(s);
  // Unlike the other switches here this one defaults to true, so a project that never set it gets
  // an automatic scale and not a manual one of 0.
  o.auto_y_scale = GetVarBool(s, "AUTO_Y_SCALE", true);
  if (!o.auto_y_scale) o.manual_y_scale = GetVarFloat(s, "MANUAL_Y_SCALE", 0);
  return o;
}

// The layout of the grid of diagrams comes from MULTIHIST, but the look of the histograms is
// whatever HISTOGRAM and UNIVARIATE hold, so changes made for the single histogram show here too.
TMultiHist_Options Read_MultiHist_Options() {
  const std::string s = "MULTIHIST";
  TMultiHist_Options o;
  o.starting_column = GetVarInt(s, "STARTING_COLUMN", 0);
  o.ending_column = GetVarInt(s, "ENDING_COLUMN", 0);
  o.diagrams_per_row = GetVarInt(s, "DIAGRAMS_PER_ROW", 0);
  // This ratio is separate from histogram.width_height_ratio, which the nested reader fills from
  // the HISTOGRAM section under the same key.
  o.width_height_ratio = GetVarFloat(s, "WIDTH_HEIGHT_RATIO", 0);
  o.x_spacing = GetVarFloat(s, "X_SPACING", 0);
  o.y_spacing = GetVarFloat(s, "Y_SPACING", 0);
  o.histogram = Read_Histogram_Options();
  return o;
}

// STEREO holds most of the settings, while contour lines, colour fill and the colour legend are
// switched from sections of their own. Those switches are read first because later blocks depend
// on them.
TStereonet_Options Read_Stereonet_Options() {
  TStereonet_Options o;
  const std::string s = "STEREO";
  o.data_type = GetVarInt(s, "DATA_TYPE", 0);
  o.right_hand_rule = GetVarBool(s, "RIGHT_HAND_RULE", false);
  o.great_circle_style = GetVarBool(s, "GREAT_CIRCLE_STYLE", false);
  o.great_circle_ltype = GetVarLineType(s, "GREAT_CIRCLE_LTYPE");
  o.great_circle_ltype_column = GetVarInt(s, "GREAT_CIRCLE_LTYPE_COLUMN", 0);
  o.equal_area_projection = GetVarBool(s, "EQUAL_AREA", false);
  o.plot_circles = GetVarBool(s, "PLOT_GREAT_CIRCLES", false);
  o.plot_contour_lines = GetVarBool("CONTOURS", "INCLUDE_CONTOURS", false);
  o.plot_colorfill = GetVarBool("COLORFILL", "INCLUDE_COLORFILL", false);
  o.colorfill_skip_lows = GetVarBool("COLORFILL", "SKIP_LOW_VALUES", false);
  // Without SKIP_LOW_VALUES the cutoff is not looked up, so colorfill_low_cutoff means something
  // only together with its flag.
  if (o.colorfill_skip_lows) o.colorfill_low_cutoff = GetVarFloat("COLORFILL", "LOW_CUTOFF", 0);
  o.include_color_legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  o.plot_mean_lineation_vector = GetVarBool(s, "PLOT_MEAN", false);
  // One variable holds both parts of the symbol, and they are handed on in the same order. The
  // first part is not the drawn size: that has its own variable, MEAN_SYMBOL_SIZE.
  const TSizeColor symbol = GetVarSizeColor(s, "MEAN_SYMBOL");
  o.mean_symbol = {symbol.size, symbol.color};
  o.mean_symbol_size = GetVarFloat(s, "MEAN_SYMBOL_SIZE", 0);
  o.mean_label = GetVarString(s, "MEAN_LABEL", "");
  o.mean_label_color = static_cast<TColor>(GetVarInt(s, "MEAN_LABEL_COLOR", 0));
  o.mean_label_size = GetVarFloat(s, "MEAN_LABEL_SIZE", 0);
  o.plot_best_fit_great_circle = GetVarBool(s, "BEST_FIT_CIRCLE", false);
  o.best_fit_circle_ltype = GetVarLineType(s, "BEST_FIT_CIRCLE_STYLE");
  o.plot_title = GetVarBool(s, "PLOT_TITLE", false);
  o.title = GetVarString(s, "TITLE", "");
  o.title_color = static_cast<TColor>(GetVarInt(s, "TITLE_COLOR", 0));
  o.title_size = GetVarFloat(s, "TITLE_SIZE", 0);
  o.title_position = GetVarInt(s, "TITLE_POSITION", 0);
  o.plot_statistics = GetVarBool(s, "PLOT_STATISTICS", false);
  o.background_ltype = GetVarLineType(s, "BACKGROUND_LTYPE");
  o.plot_perimeter = GetVarBool(s, "PLOT_PERIMETER", false);
  o.plot_tick_marks = GetVarBool(s, "PLOT_TICK_MARKS", false);
  o.plot_north_indicator = GetVarBool(s, "PLOT_NORTH_LABEL", false);
  o.plot_lambert = GetVarBool(s, "PLOT_LAMBERT", false);
  o.plot_azimuth_lines = GetVarBool(s, "PLOT_AZIMUTH_LINES", false);
  o.azimuth_line_spacing = GetVarInt(s, "AZIMUTH_LINE_SPACING", 0);
  o.plot_dip_circles = GetVarBool(s, "PLOT_DIP_CIRCLES", false);
  o.dip_circle_spacing = GetVarInt(s, "DIP_CIRCLE_SPACING", 0);
  // STEP_FUNCTION does not decide what is read: the search area of the step function and the
  // Gaussian factors are all filled in, and the flag tells which apply.
  o.step_function = GetVarBool(s, "STEP_FUNCTION", false);
  o.step_function_search_area = GetVarFloat(s, "STEP_FUNCTION_SEARCH_AREA", 0);
  o.gaussian_weighting_factor = GetVarFloat(s, "GAUSSIAN_WEIGHTING_FACTOR", 0);
  o.gaussian_min_value = GetVarFloat(s, "GAUSSIAN_MIN_VALUE", 0);
  o.standard_deviation_units = GetVarBool(s, "STD_UNITS", false);
  o.expected_points = GetVarFloat(s, "EXPECTED_POINTS", 0);
  // The fill interval belongs to COLORFILL, so changing a value in STEREO does not affect it.
  o.colorfill_interval = GetVarFloat("COLORFILL", "CONTOUR_INTERVAL", 0);
  o.plot_small_circles = GetVarBool(s, "PLOT_SMALL_CIRCLES", false);
  o.small_circle_spacing = GetVarInt(s, "SMALL_CIRCLE_SPACING", 0);
  // Read even when INCLUDE_CONTOURS is off; filled contour options are no sign that lines are
  // wanted, plot_contour_lines is.
  o.contours = Read_Contour_Options();
  // The legend explains the fill, so it needs both switches. With ACTIVE on but the fill off,
  // include_color_legend is still true while the title and legend are unread; code that draws the
  // legend has to test both flags.
  if (o.plot_colorfill && o.include_color_legend) {
    o.color_legend_title = GetVarString("2D_COLOR_LEGEND", "TITLE", "");
    o.color_legend = Read_Color_Legend_Options();
  }
  // Here PLOT_STATISTICS itself brings in the table, whereas the histogram has a separate
  // STATISTICAL_LEGEND switch for it.
  if (o.plot_statistics) o.statistics_table = Read_Statistics_Table_Options(s);
  o.overlay_agl = GetVarBool(s, "OVERLAY_AGL", false);
  // The legends are read only for the overlay, so agl_legends is not filled for a plain stereonet.
  if (o.overlay_agl) {
    o.agl_file_name = GetVarFileName(s, "AGL_FILE_NAME", "");
    o.agl_legends = Read_Plot_Legends();
  }
  return o;
}

// Draws on ROSE, AZIMUTH_FILTER and LENGTH_FILTER. Nothing is skipped here: every value is read
// even when its switch is off, so the flags must be tested before the values are used.
TRose_Options Read_Rose_Options() {
  TRose_Options o;
  const std::string s = "ROSE";
  auto color = [&s](const char* key) { return static_cast<TColor>(GetVarInt(s, key, 0)); };
  o.full_diagram = GetVarBool(s, "FULL_DIAGRAM", false);
  // The two azimuth ranges are switched separately; either can be on without the other.
  o.azimuth_filter_1 = GetVarBool("AZIMUTH_FILTER", "FILTER_1", false);
  o.azimuth_filter_min_1 = GetVarFloat("AZIMUTH_FILTER", "FILTER_1_MIN", 0);
  o.azimuth_filter_max_1 = GetVarFloat("AZIMUTH_FILTER", "FILTER_1_MAX", 0);
  o.azimuth_filter_2 = GetVarBool("AZIMUTH_FILTER", "FILTER_2", false);
  o.azimuth_filter_min_2 = GetVarFloat("AZIMUTH_FILTER", "FILTER_2_MIN", 0);
  o.azimuth_filter_max_2 = GetVarFloat("AZIMUTH_FILTER", "FILTER_2_MAX", 0);
  o.min_length_filter = GetVarBool("LENGTH_FILTER", "MIN_LENGTH_FILTER", false);
  o.length_filter_min = GetVarFloat("LENGTH_FILTER", "MIN_LENGTH", 0);
  o.max_length_filter = GetVarBool("LENGTH_FILTER", "MAX_LENGTH_FILTER", false);
  o.length_filter_max = GetVarFloat("LENGTH_FILTER", "MAX_LENGTH", 0);
  o.rotate_data = GetVarBool(s, "ROTATE_DATA", false);
  o.rotation_amount = GetVarFloat(s, "ROTATION_AMOUNT", 0);
  o.bidirectional = GetVarBool(s, "BIDIRECTIONAL", false);
  o.plot_circles = GetVarBool(s, "PLOT_CIRCLES", false);
  o.circle_color = color("CIRCLE_COLOR");
  o.manual_circle_spacing = GetVarBool(s, "MANUAL_CIRCLE_SPACING", false);
  o.circle_spacing = GetVarFloat(s, "CIRCLE_SPACING", 0);
  o.circle_max_manual = GetVarBool(s, "CIRCLE_MAX_MANUAL", false);
  o.circle_max_size = GetVarFloat(s, "CIRCLE_MAX_SIZE", 0);
  o.plot_axis_labels = GetVarBool(s, "PLOT_AXIS_LABELS", false);
  o.axis_label_color = color("AXIS_LABEL_COLOR");
  o.axis_label_size = GetVarFloat(s, "AXIS_LABEL_SIZE", 0);
  o.plot_rays = GetVarBool(s, "PLOT_RAYS", false);
  o.ray_color = color("RAY_COLOR");
  o.ray_spacing = GetVarFloat(s, "RAY_SPACING", 0);
  o.plot_ray_labels = GetVarBool(s, "PLOT_RAY_LABELS", false);
  o.radial_ray_labels = GetVarBool(s, "RADIAL_RAY_LABELS", false);
  o.ray_label_color = color("RAY_LABEL_COLOR");
  o.ray_label_size = GetVarFloat(s, "RAY_LABEL_SIZE", 0);
  o.ray_label_spacing = GetVarFloat(s, "RAY_LABEL_SPACING", 0);
  o.plot_petals = GetVarBool(s, "PLOT_PETALS", false);
  o.petal_outline_color = color("PETAL_OUTLINE_COLOR");
  o.petal_outline_thickness = GetVarInt(s, "PETAL_OUTLINE_THICKNESS", 0);
  o.transparent_petals = GetVarBool(s, "TRANSPARENT_PETALS", false);
  o.petal_fill_style = GetVarInt(s, "PETAL_FILL_STYLE", 0);
  // The key is FILL_COLOR, without the PETAL_ prefix of its neighbours; renaming it to match would
  // lose the stored colour.
  o.petal_fill_color = color("FILL_COLOR");
  o.petal_fill_banded = GetVarBool(s, "PETAL_FILL_BANDED", false);
  o.petal_fill_intervals = GetVarInt(s, "PETAL_FILL_INTERVALS", 0);
  o.background_color = color("BACKGROUND_COLOR");
  o.slightly_anomalous_color = color("SLIGHTLY_ANOMALOUS_COLOR");
  o.moderately_anomalous_color = color("MODERATELY_ANOMALOUS_COLOR");
  o.extremely_anomalous_color = color("EXTREMELY_ANOMALOUS_COLOR");
  // The bin width is stored under CELL_WIDTH, not under a key named after the field.
  o.bin_width = GetVarFloat(s, "CELL_WIDTH", 0);
  o.plot_mean_ray = GetVarBool(s, "PLOT_MEAN_RAY", false);
  o.mean_ray_color = color("MEAN_RAY_COLOR");
  o.mean_ray_thickness = GetVarInt(s, "MEAN_RAY_THICKNESS", 0);
  o.mean_ray_arrowhead = GetVarBool(s, "MEAN_RAY_ARROWHEAD", false);
  o.mean_ray_arrowhead_size = GetVarFloat(s, "MEAN_RAY_ARROWHEAD_SIZE", 0);
  o.plot_mean_arc = GetVarBool(s, "PLOT_MEAN_ARC", false);
  o.mean_arc_color = color("MEAN_ARC_COLOR");
  o.mean_arc_thickness = GetVarInt(s, "MEAN_ARC_THICKNESS", 0);
  // Defaults to 95 instead of 0, so that an unset variable still gives a usable confidence level
  // for the mean.
  o.expected_confidence = GetVarInt(s, "CONFIDENCE_INTERVAL", 95);
  o.plot_title = GetVarBool(s, "PLOT_TITLE", false);
  o.diagram_title = GetVarString(s, "TITLE", "");
  o.title_color = color("TITLE_COLOR");
  o.title_size = GetVarFloat(s, "TITLE_SIZE", 0);
  o.minimum_radius = GetVarFloat(s, "MINIMUM_RADIUS", 0);
  // These keys match those of Read_Statistics_Table_Options but fill flat fields of this struct. A
  // key renamed or added there has to be changed here as well.
  o.plot_legend = GetVarBool(s, "PLOT_LEGEND", false);
  o.legend_width = GetVarFloat(s, "LEGEND_WIDTH", 0);
  o.legend_height = GetVarFloat(s, "LEGEND_HEIGHT", 0);
  o.legend_x_offset = GetVarFloat(s, "LEGEND_X_OFFSET", 0);
  o.legend_y_offset = GetVarFloat(s, "LEGEND_Y_OFFSET", 0);
  o.legend_plot_border = GetVarBool(s, "LEGEND_PLOT_BORDER", false);
  o.legend_border_ltype = GetVarLineType(s, "LEGEND_BORDER_LTYPE");
  o.legend_plot_title = GetVarBool(s, "LEGEND_PLOT_TITLE", false);
  o.legend_title = GetVarString(s, "LEGEND_TITLE", "");
  o.legend_title_color = color("LEGEND_TITLE_COLOR");
  o.legend_plot_hor_dividers = GetVarBool(s, "LEGEND_PLOT_HOR_DIVIDERS", false);
  o.legend_hor_divider_ltype = GetVarLineType(s, "LEGEND_HOR_DIVIDER_LTYPE");
  o.legend_plot_vert_divider = GetVarBool(s, "LEGEND_PLOT_VERT_DIVIDER", false);
  o.legend_vert_divider_ltype = GetVarLineType(s, "LEGEND_VERT_DIVIDER_LTYPE");
  o.legend_left_justification = GetVarInt(s, "LEFT_JUSTIFICATION", 0);
  o.legend_left_color = color("LEFT_COLOR");
  o.legend_right_justification = GetVarInt(s, "RIGHT_JUSTIFICATION", 0);
  o.legend_right_color = color("RIGHT_COLOR");
  o.radius_equals_max_value = GetVarBool(s, "RADIUS_EQUALS_MAX_VALUE", false);
  o.omit_outermost_label = GetVarBool(s, "OMIT_OUTERMOST_LABEL", false);
  o.freq_type = GetVarInt(s, "FREQ_TYPE", 0);
  o.frequency_based = GetVarBool(s, "FREQUENCY_BASED", false);
  o.length_type = GetVarInt(s, "LENGTH_TYPE", 0);
  // The strike column and the four endpoint columns are all read; no choice between the two ways
  // of giving a direction is made here.
  o.strike_column = GetVarInt(s, "STRIKE_COLUMN", 0);
  o.x1_column = GetVarInt(s, "X1_COLUMN", 0);
  o.y1_column = GetVarInt(s, "Y1_COLUMN", 0);
  o.x2_column = GetVarInt(s, "X2_COLUMN", 0);
  o.y2_column = GetVarInt(s, "Y2_COLUMN", 0);
  return o;
}

// When neither symbols nor labels are wanted, the struct comes back with its initial values in the
// remaining fields.
TLog_Stereonet_Options Read_Log_Stereonet_Options() {
  const std::string s = "LOGNET";
  TLog_Stereonet_Options o;
  o.include_symbols = GetVarBool(s, "INCLUDE_SYMBOLS", false);
  o.include_labels = GetVarBool(s, "INCLUDE_LABELS", false);
  // The rest only shapes symbols or labels that are drawn.
  if (!o.include_symbols && !o.include_labels) return o;
  o.uniform_symbols = GetVarBool(s, "UNIFORM_SYMBOLS", false);
  // The symbol is one text of two parts split by a slash, and the default has the same form so
  // that it goes through the same parser.
  o.symbol = Parse_Symbol_Color(GetVarString(s, "SYMBOL", "14/0"));
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.font_size = GetVarFloat(s, "FONT_SIZE", 0);
  o.offset = GetVarFloat(s, "OFFSET", 0);
  o.auto_offset = GetVarBool(s, "AUTO_OFFSET", false);
  o.perimeter_frame = GetVarBool(s, "PERIMETER_FRAME", false);
  o.perimeter_pointer = GetVarBool(s, "PERIMETER_POINTER", false);
  o.frame_color = static_cast<TColor>(GetVarInt(s, "FRAME_COLOR", 0));
  // Frame and leader lines default to a thickness of 1, not to the 0 used for the rose diagram's
  // lines.
  o.frame_thickness = GetVarInt(s, "FRAME_THICKNESS", 1);
  o.perimeter_leader = GetVarBool(s, "PERIMETER_LEADER", false);
  o.leader_color = static_cast<TColor>(GetVarInt(s, "LEADER_COLOR", 0));
  o.leader_thickness = GetVarInt(s, "LEADER_THICKNESS", 1);
  o.foreground = static_cast<TColor>(GetVarInt(s, "FOREGROUND", 0));
  // 16777215 is 0xFFFFFF, white, against the black default of the foreground; with 0 for both,
  // unset labels would be black on black.
  o.background = static_cast<TColor>(GetVarInt(s, "BACKGROUND", 16777215));
  o.opaque = GetVarBool(s, "OPAQUE", false);
  return o;
}

// Sets only the size of the small diagrams and the map border. minimum_fractures is not read for
// this map and keeps its initial value.
TFracture_Map_Options Read_Rose_Map_Options() {
  TFracture_Map_Options o;
  o.diagram_width = GetVarFloat("ROSE_MAP", "ROSE_WIDTH", 0);
  o.diagram_height = GetVarFloat("ROSE_MAP", "ROSE_HEIGHT", 0);
  o.border = Read_Map_Border();
  return o;
}

TFracture_Map_Options Read_Stereonet_Map_Options() {
  TFracture_Map_Options o;
  // An unset minimum is 1, so a single fracture is enough by default.
  o.minimum_fractures = GetVarInt("STEREONET_MAP", "MINIMUM_FRACTURES", 1);
  o.diagram_width = GetVarFloat("STEREONET_MAP", "STEREONET_WIDTH", 0);
  o.diagram_height = GetVarFloat("STEREONET_MAP", "STEREONET_HEIGHT", 0);
  o.border = Read_Map_Border();
  return o;
}

namespace {

// Levels count from 0 but keys from 1, padded to two digits. Level 0 with choice 0 gives LAYER01A;
// level 8 still needs the zero, LAYER09A; level 9 with choice 1 gives LAYER10B. The layout is
// written and read through this one function, so both sides agree on the names.
std::string production_layout_key(std::size_t level, std::size_t choice) {
  return std::string("LAYER") + (level < 9 ? "0" : "") + std::to_string(level + 1) + (choice == 0 ? 'A' : 'B');
}

}  // namespace

void Apply_Production_Graph_Type_Setting() {
  // An unset GRAPH_TYPE counts as 0, which has no preset, so such a project keeps the layout it
  // has stored.
  const std::optional<TProduction_Layout> layout = Apply_Production_Graph_Type(GetVarInt("PRODUCTION", "GRAPH_TYPE", 0));
  if (!layout) return;
  // Both choices of every level are written, so nothing of an earlier layout remains among the new
  // entries.
  for (std::size_t level = 0; level < layout->size(); ++level)
    for (std::size_t choice = 0; choice < 2; ++choice)
      SetVarString("PRODUCTION", production_layout_key(level, choice), (*layout)[level][choice]);
}

// Reading has a side effect: the preset is applied first and reaches this function only through
// the LAYER variables, so the call must stay ahead of the layout loop. While GRAPH_TYPE names a
// preset, hand-made changes to those variables are overwritten on each call. The loop tests the
// level before lowering it, so the unsigned counter ends at level 0 without wrapping; an unset
// entry becomes -none-.
TProduction_Graph_Options Read_Production_Graph_Options() {
  Apply_Production_Graph_Type_Setting();
  const std::string s = "PRODUCTION";
  TProduction_Graph_Options o;
  o.manual_x_range = GetVarBool(s, "MANUAL_X_RANGE", false);
  // With an automatic range the dates are not looked up, so dates left over from an earlier manual
  // range do not get into the options.
  if (o.manual_x_range) {
    o.starting_date = GetVarDate(s, "STARTING_DATE", 0);
    o.ending_date = GetVarDate(s, "ENDING_DATE", 0);
  }
  o.date_frequency = GetVarInt(s, "DATE_FREQUENCY", Annual_Labels);
  // Bottom level first, as the chart stacks them.
  for (std::size_t level = o.layout.size(); level-- > 0;)
    for (std::size_t choice = 0; choice < 2; ++choice)
      o.layout[level][choice] = GetVarString(s, production_layout_key(level, choice), "-none-");
  o.plot_master_title = GetVarBool(s, "PLOT_MASTER_TITLE", false);
  if (o.plot_master_title) {
    o.use_file_name = GetVarBool(s, "USE_FILE_NAME", false);
    // The file name takes precedence: with USE_FILE_NAME on, a stored MASTER_TITLE is ignored and
    // master_title stays unfilled, so the user of the struct has to supply the name. The size
    // applies to both kinds of title.
    if (!o.use_file_name) o.master_title = GetVarString(s, "MASTER_TITLE", "");
    o.master_title_size = GetVarFloat(s, "MASTER_TITLE_SIZE", 0);
  }
  return o;
}

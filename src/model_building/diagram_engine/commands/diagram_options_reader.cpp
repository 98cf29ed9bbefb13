#include "model_building/diagram_engine/commands/diagram_options_reader.h"

#include <string>

#include "commands/command_services.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "maps/commands/contour_options_reader.h"
#include "maps/commands/grid_map_options_reader.h"
#include "maps/commands/map_layer_options_reader.h"
#include "maps/commands/plot_legend_reader.h"
#include "maps/commands/ultra_map_options_reader.h"
#include "modeling/extraction/commands/contact_inference_reader.h"
#include "modeling/points/commands/g_filter_reader.h"
#include "strip_logs/logs3d/commands/log3d_options_reader.h"

namespace {

TDiagram_Page_Options Read_Page_Options() {
  TDiagram_Page_Options o;
  const std::string s = "PROFILE_OPTIONS";
  o.exaggeration = GetVarFloat(s, "VERTICAL_EXAGGERATION", 0);
  o.plot_panel_edges = GetVarBool(s, "PLOT_PANEL_EDGES", false);
  o.plot_top_line = GetVarBool(s, "PLOT_TOP_LINE", false);
  o.plot_ticks = GetVarBool(s, "PLOT_TICKS", false);
  o.tick_size = GetVarFloat(s, "TICK_SIZE", 0);
  o.plot_coordinates = GetVarBool(s, "PLOT_COORDINATES", false);
  o.coordinate_size = GetVarFloat(s, "COORDINATE_SIZE", 0);
  o.coordinate_decimals = GetVarInt(s, "COORDINATE_DECIMALS", 0);
  o.plot_labels = GetVarBool(s, "PLOT_LABELS", false);
  o.label_size = GetVarFloat(s, "LABEL_SIZE", 0);
  o.plot_title = GetVarBool(s, "PLOT_TITLE", false);
  o.title_size = GetVarFloat(s, "TITLE_SIZE", 0);
  o.title = GetVarString(s, "TITLE", "");
  o.show_faults = GetVarBool(s, "SHOW_FAULTS", false);
  if (o.show_faults) o.faults = Read_Section_Fault_Options();
  const std::string m = "PROFILE_MAP";
  o.include_map = GetVarBool(m, "INCLUDE", false);
  o.traverse_ltype = GetVarLineType(m, "TRAVERSE_LTYPE");
  o.label_map_endpoints = GetVarBool(m, "LABEL_ENDPOINTS", false);
  o.map_font_size = GetVarFloat(m, "LABEL_SIZE", 0);
  o.map_label_offset = GetVarFloat(m, "LABEL_OFFSET", 0);
  return o;
}

TStrat_Surface_Options Read_Strat_Surface_Options() {
  const std::string s = "STRAT_MODELING";
  TStrat_Surface_Options o;
  o.onlap = GetVarBool(s, "ONLAP", false);
  o.ground_filter = GetVarBool(s, "GROUND_FILTER", false);
  o.ground_grid = GetVarString(s, "GROUND_FILTER_GRID", "");
  o.truncate_above = GetVarBool(s, "GROUND_FILTER_TRUNCATE_ABOVE", false);
  o.ground_replace = GetVarBool(s, "GROUND_FILTER_REPLACE", false);
  o.poly_filter = GetVarBool(s, "POLY_FILTER", false);
  o.polygon_table = GetVarString("TABLES", "POLYGON_TABLE", "");
  o.poly_ignore_exterior = GetVarBool(s, "POLY_IGNORE_EXTERIOR", false);
  const std::string b = "BASEPLATE";
  o.baseplate = GetVarBool(b, "ACTIVE", false);
  o.baseplate_unit = GetVarString(b, "STRAT_UNIT", "");
  o.baseplate_elevation = GetVarFloat(b, "ELEVATION", 0);
  o.truncate_below_baseplate = GetVarBool(b, "TRUNCATE_BELOW_BASEPLATE", false);
  o.missing_grid_warning = GetVarBool("SYS", "MISSING_GRID_WARNING", false);
  o.contacts = Read_Contact_Inference();
  return o;
}

TModel_Choice Read_Model_Choice(const std::string& section) {
  return {GetVarBool(section, "NEW_MODEL", false), GetVarFileName(section, "NEW_MODEL_NAME", ""),
          GetVarFileName(section, "OLD_MODEL_NAME", "")};
}

TSolid_Smooth_Options Read_Solid_Smooth_Options() {
  const std::string s = "SOLID_SMOOTH";
  TSolid_Smooth_Options o;
  o.warp = GetVarBool(s, "WARP", false);
  o.automatic_dimensions = GetVarBool(s, "AUTOMATIC_DIMENSIONS", false);
  o.radius = GetVarFloat(s, "RADIUS", 0);
  o.height = GetVarFloat(s, "HEIGHT", 0);
  o.surface_grid = GetVarFileName(s, "SURFACE_GRID", "");
  o.warping_grid = GetVarFileName(s, "WARPING_GRID", "");
  o.iterations = GetVarInt(s, "ITERATIONS", 0);
  o.replace_nulls = GetVarBool(s, "REPLACE_NULLS", false);
  o.method = GetVarInt(s, "METHOD", 0);
  o.high_value_bias = GetVarBool(s, "HIGH_VALUE_BIAS", false);
  o.smooth_all = GetVarBool(s, "SMOOTH_ALL", false);
  o.smooth_min = GetVarFloat(s, "SMOOTH_MIN", 0);
  o.smooth_max = GetVarFloat(s, "SMOOTH_MAX", 0);
  return o;
}

TXYZG_Input_Options Read_XYZG_Input_Options() {
  const std::string s = "XYZG_INPUT";
  TXYZG_Input_Options o;
  o.type_of_input = GetVarInt(s, "TYPE_OF_INPUT", 0);
  o.x_column = GetVarInt(s, "X_COLUMN", 0);
  o.y_column = GetVarInt(s, "Y_COLUMN", 0);
  o.z_column = GetVarInt(s, "Z_COLUMN", 0);
  o.g_column = GetVarInt(s, "G_COLUMN", 0);
  o.ascii_x_column = GetVarInt(s, "ASCII_X_COLUMN", 0);
  o.ascii_y_column = GetVarInt(s, "ASCII_Y_COLUMN", 0);
  o.ascii_z_column = GetVarInt(s, "ASCII_Z_COLUMN", 0);
  o.ascii_g_column = GetVarInt(s, "ASCII_G_COLUMN", 0);
  o.ascii_file = GetVarFileName(s, "ASCII_FILE", "");
  o.ascii_delimiter = GetVarInt(s, "ASCII_DELIMITER", 0);
  Read_G_Value_Filter_Settings(s, o.g_filter);
  o.decimation_interval = GetVarInt(s, "DECIMATION_INTERVAL", 0);
  o.show_report = GetVarBool(s, "SHOW_REPORT", false);
  o.remove_duplicates = GetVarBool("SPATIAL_FILTER", "REMOVE_DUPLICATES", false);
  return o;
}

TDiagram_Model_Options Read_Model_Options() {
  TDiagram_Model_Options o;
  o.algorithm = GetVarInt("MOD", "ALGORITHM", 0);
  o.lith_algorithm = GetVarInt("MOD", "LITH_ALGORITHM", 0);
  o.g_equals_color = GetVarBool("MOD", "G_EQUALS_COLOR", false);
  const std::string d = "DECLUSTER_XYZG";
  o.decluster = {GetVarBool(d, "ACTIVE", false), static_cast<TDeclustering_Method>(GetVarInt(d, "METHOD", 0)),
                 GetVarInt(d, "HORIZONTAL_RESOLUTION", 0), GetVarInt(d, "VERTICAL_RESOLUTION", 0),
                 GetVarBool(d, "REPORT", false)};
  o.idata = Read_Model_Choice("IDATA_SOLID");
  o.tdata = Read_Model_Choice("TDATA_SOLID");
  o.pdata = Read_Model_Choice("PDATA_SOLID");
  o.color = Read_Model_Choice("COLOR_SOLID");
  o.v_panels = Read_Model_Choice("V_PANELS_TO_SOLID");
  o.frac = Read_Model_Choice("FRAC_SOLID");
  o.cave = Read_Model_Choice("CAVE_SOLID");
  o.generic = Read_Model_Choice("GENERIC_SOLID");
  o.idata_track = GetVarInt("IDATA_SOLID", "TRACK", 0);
  o.tdata_track = GetVarInt("TDATA_SOLID", "TRACK", 0);
  o.pdata_track = GetVarInt("PDATA_SOLID", "TRACK", 0);
  Read_G_Filter_Settings("IDATA", o.idata_filter);
  Read_G_Filter_Settings("TDATA", o.tdata_filter);
  Read_G_Filter_Settings("PDATA", o.pdata_filter);
  const std::string l = "LITHOMOD";
  o.lith_new_name = GetVarFileName(l, "NEW_MODEL_NAME", "");
  o.lith_old_name = GetVarFileName(l, "OLD_MODEL_NAME", "");
  o.lith_g_filter = GetVarBool(l, "G_INPUT_FILTER", false);
  o.lith_g_filter_min = GetVarFloat(l, "G_INPUT_FILTER_MIN", 0);
  o.lith_g_filter_max = GetVarFloat(l, "G_INPUT_FILTER_MAX", 0);
  o.lith_show_report = GetVarBool("LITH_REPORT", "SHOW_REPORT", false);
  o.color_show_report = GetVarBool("COLOR_REPORT", "SHOW_REPORT", false);
  const std::string v = "V_PANELS";
  o.v_panel_columns = {GetVarInt(v, "X1_COLUMN", 0),  GetVarInt(v, "Y1_COLUMN", 0), GetVarInt(v, "Z1_COLUMN", 0),
                       GetVarInt(v, "X2_COLUMN", 0),  GetVarInt(v, "Y2_COLUMN", 0), GetVarInt(v, "Z2_COLUMN", 0),
                       GetVarInt(v, "FILE_COLUMN", 0)};
  const std::string i = "IMAGE_SAMPLING";
  o.image_x_increment = GetVarInt(i, "X_INCREMENT", 0);
  o.image_y_increment = GetVarInt(i, "Y_INCREMENT", 0);
  o.image_filter = GetVarBool(i, "FILTER", false);
  o.image_filter_color = GetVarInt(i, "FILTER_COLOR", 0);
  o.image_filter_tolerance = GetVarInt(i, "FILTER_TOLERANCE", 0);
  o.cave_negate_nodes = GetVarBool("CAVE_SOLID", "NEGATE_NODES", false);
  o.cave_smooth = GetVarBool("CAVE_SOLID", "SMOOTH", false);
  o.smooth = Read_Solid_Smooth_Options();
  o.frac_solid.Modeling_Method = GetVarInt("FRAC_SOLID", "MODELING_METHOD", 0);
  o.frac_solid.Smooth = GetVarBool("FRAC_SOLID", "SMOOTH", false);
  if (o.frac_solid.Smooth) o.frac_solid.Smoothing = o.smooth;
  o.frac_solid.Negate_Nodes = GetVarBool("FRAC_SOLID", "NEGATE_NODES", false);
  o.xyzg = Read_XYZG_Input_Options();
  o.discmod_solid = GetVarFileName("DISCMOD", "SOLID_NAME", "");
  o.project_manager_solid = GetVarFileName("SYS", "PROJECT_MANAGER_SOLID", "");
  return o;
}

TLog_Section_Options Read_Log_Section_Options() {
  const std::string s = "LOG_SECTION";
  TLog_Section_Options o;
  o.include_striplogs = GetVarBool(s, "INCLUDE_STRIPLOGS", false);
  o.fixed_spacing = GetVarBool(s, "FIXED_SPACING", false);
  o.log_spacing = GetVarFloat(s, "LOG_SPACING", 0);
  o.include_correlations = GetVarBool(s, "INCLUDE_CORRELATIONS", false);
  o.correlation_type = GetVarInt(s, "CORRELATION_TYPE", 0);
  o.edge_to_edge = GetVarBool(s, "EDGE_TO_EDGE", false);
  o.edge_to_edge_fill = GetVarBool(s, "EDGE_TO_EDGE_FILL", false);
  o.strat_correlation_type = GetVarInt(s, "STRAT_CORRELATION_TYPE", 0);
  o.label_partials = GetVarBool(s, "LABEL_PARTIALS", false);
  // The font names its colour, which needs the colour table: read only
  // when the partial units are labelled.
  if (o.label_partials) o.partials_font = GetVarFont2D(s, "PARTIALS_FONT");
  o.upper_surface_filter = GetVarBool(s, "UPPER_SURFACE_FILTER", false);
  if (o.upper_surface_filter) o.upper_surface_name = GetVarFileName(s, "UPPER_SURFACE_NAME", "");
  o.lower_surface_filter = GetVarBool(s, "LOWER_SURFACE_FILTER", false);
  if (o.lower_surface_filter) o.lower_surface_name = GetVarFileName(s, "LOWER_SURFACE_NAME", "");
  o.pinchouts = GetVarBool("STRAT_PREF", "PINCHOUT", false);
  // The data panels take the track of their kind of data.
  if (o.include_correlations && o.correlation_type == 1) o.idata_track = GetVarInt("IDATA_EZSECTION", "TRACK", 0);
  if (o.include_correlations && o.correlation_type == 2) o.pdata_track = GetVarInt("PDATA_EZSECTION", "TRACK", 0);
  return o;
}

TSection_Options Read_Section_Options() {
  const std::string s = "PROFILE_OPTIONS", m = "PROFILE_MAP";
  TSection_Options o;
  o.dimension_method = GetVarInt(s, "DIMENSION_METHOD", 0);
  o.minimum_elevation = GetVarFloat(s, "MINIMUM_ELEVATION", 0);
  o.maximum_elevation = GetVarFloat(s, "MAXIMUM_ELEVATION", 0);
  o.left_label = GetVarString(s, "LEFT_LABEL", "");
  o.right_label = GetVarString(s, "RIGHT_LABEL", "");
  o.plot_vertical_axes = GetVarBool(s, "PLOT_VERTICAL_AXES", false);
  o.plot_horizontal_axis = GetVarBool(s, "PLOT_HORIZONTAL_AXIS", false);
  o.plot_reference_lines = GetVarBool(s, "PLOT_HORIZONTAL_REFERENCE_LINES", false);
  o.reference_lines_automatic = GetVarBool(s, "HORIZONTAL_REFERENCE_LINES_AUTOMATIC", false);
  o.reference_lines_interval = GetVarFloat(s, "HORIZONTAL_REFERENCE_LINES_INTERVAL", 0);
  o.reference_lines_ltype = GetVarLineType(s, "HORIZONTAL_REFERENCE_LINES_LTYPE");
  o.reference_lines_background = GetVarBool(s, "HORIZONTAL_REFERENCE_LINES_BACKGROUND", false);
  o.append_index_map = GetVarBool(s, "APPEND_INDEX_MAP", false);
  o.separate_index_map = GetVarBool(s, "SEPARATE_INDEX_MAP", false);
  o.index_map_position = GetVarInt(s, "INDEX_MAP_POSITION", 0);
  o.index_map_size = GetVarInt(s, "INDEX_MAP_SIZE", 0);
  o.index_map_size_custom = GetVarFloat(s, "INDEX_MAP_SIZE_CUSTOM", 0);
  o.index_map_lateral_gap = GetVarFloat(s, "INDEX_MAP_LATERAL_GAP", 0);
  o.index_map_vertical_gap = GetVarFloat(s, "INDEX_MAP_VERTICAL_GAP", 0);
  o.index_map_boreholes = GetVarBool("BM_MAP", "INCLUDE_BOREHOLES", false);
  o.index_map_border = GetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  o.swath_half_width = GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0);
  o.show_profile_swath = GetVarBool(m, "SHOW_PROFILE_SWATH", false);
  o.swath_fill_type = GetVarInt(m, "SWATH_FILL_TYPE", 0);
  o.swath_color = static_cast<TColor>(GetVarInt(m, "SWATH_COLOR", 0));
  o.swath_pattern = GetVarFill(m, "SWATH_PATTERN");
  o.swath_pattern_opaque = GetVarBool(m, "SWATH_PATTERN_OPAQUE", false);
  o.swath_perimeter_ltype = GetVarLineType(m, "SWATH_PERIMETER_LTYPE");
  const std::string c = "COLLARDIST";
  o.show_collar_offsets = GetVarBool(c, "SHOW", false);
  o.collar_tick_height = GetVarFloat(c, "TICK_HEIGHT", 0);
  o.collar_font_size = GetVarFloat(c, "FONT_SIZE", 0);
  o.collar_decimals = GetVarInt(c, "DECIMALS", 0);
  o.collar_orientation = GetVarInt(c, "ORIENTATION", 0);
  o.plot_2d_logs = GetVarBool("ADD_2D_LOGS", "PLOT_LOGS", false);
  o.include_surface = GetVarBool("SURFACE_PROFILE", "INCLUDE", false);
  o.all_aquifers = GetVarBool("AQ_UNITS", "ALL", false);
  o.aquifer = GetVarString("AQ_UNITS", "TRACK", "");
  o.new_lith_model = GetVarBool("LITHOMOD", "CREATE_NEW_MODEL", false);
  o.strat_smoothing_passes = GetVarInt("STRAT_PROFILE", "SMOOTHING_PASSES", 0);
  o.interpolate_surfaces = GetVarBool("STRATMOD", "INTERPOLATE_SURFACES", false);
  o.all_strata_types = GetVarBool("STRATMOD", "ALL_STRATA_TYPES", false);
  o.solid_model = GetVarFileName("S_SECTION", "MODEL_NAME", "");
  o.log = Read_Log_Section_Options();
  return o;
}

}  // namespace

TSurface_Profile_Options Read_Surface_Line_Options(const std::string& s) {
  TSurface_Profile_Options o;
  o.grid_name = GetVarFileName(s, "GRID_NAME", "");
  o.line_style = GetVarLineType(s, "LINE_STYLE");
  o.smoothing = GetVarInt(s, "SMOOTHING", 0);
  o.add_labels = GetVarBool(s, "ADD_LABELS", false);
  o.label_caption = GetVarString(s, "LABEL_CAPTION", "");
  o.label_color = static_cast<TColor>(GetVarInt(s, "LABEL_COLOR", 0));
  o.label_size = GetVarFloat(s, "LABEL_SIZE", 0);
  o.label_spacing = GetVarFloat(s, "LABEL_SPACING", 0);
  o.label_opaque = GetVarBool(s, "LABEL_OPAQUE", false);
  o.label_background = static_cast<TColor>(GetVarInt(s, "LABEL_BACKGROUND", 0));
  o.add_symbols = GetVarBool(s, "ADD_SYMBOLS", false);
  o.symbol_type = GetVarInt(s, "SYMBOL_TYPE", 0);
  const TSizeColor sym = GetVarSizeColor(s, "SYM");
  o.sym = symbol_rec{sym.size, sym.color};
  o.symbol_size = GetVarFloat(s, "SYMBOL_SIZE", 0);
  o.symbol_spacing = GetVarFloat(s, "SYMBOL_SPACING", 0);
  return o;
}

TDiagram_Options Read_Diagram_Options() {
  TDiagram_Options o;
  o.page = Read_Page_Options();
  o.surface_profile = Read_Surface_Line_Options("SURFACE_PROFILE");
  o.strata = Read_Strat_Surface_Options();
  o.models = Read_Model_Options();
  o.hang_logs = GetVarBool("HANG", "ACTIVATED", false);
  o.hang_unit = GetVarString("HANG", "HANG_INDEX", "");
  o.plot_3d_logs = GetVarBool("ADD_3D_LOGS", "PLOT_LOGS", false);
  if (o.plot_3d_logs) o.logs_3d = Read_Log3D_Options();
  o.map = Read_Ultra_Map_Options();
  o.contours = Read_Contour_Options();
  o.color_legend = GetVarBool("2D_COLOR_LEGEND", "ACTIVE", false);
  if (o.color_legend) o.color_legend_options = Read_Color_Legend_Options();
  o.unit_surface_faults = Read_Grid_Surface_Faults();
  o.legends_2d = Read_Plot_Legends();
  return o;
}

TPerimeter_Annotation_Options Read_Perimeter_Annotation_Options() {
  const std::string s = "PROFILE_OPTIONS";
  TPerimeter_Annotation_Options o;
  o.VERTICAL_EXAGGERATION = GetVarFloat(s, "VERTICAL_EXAGGERATION", 0);
  o.PLOT_TITLE = GetVarBool(s, "PLOT_TITLE", false);
  o.TITLE_SIZE = GetVarFloat(s, "TITLE_SIZE", 0);
  o.TITLE = GetVarString(s, "TITLE", "");
  o.PLOT_VERTICAL_AXES = GetVarBool(s, "PLOT_VERTICAL_AXES", false);
  o.VERTICAL_AXIS_TICK_SIZE = GetVarFloat(s, "VERTICAL_AXIS_TICK_SIZE", 0);
  o.VERTICAL_AXIS_LABEL_SIZE = GetVarFloat(s, "VERTICAL_AXIS_LABEL_SIZE", 0);
  o.MANUAL_Y_INTERVALS = GetVarBool(s, "MANUAL_Y_INTERVALS", false);
  o.Y_TICK_INTERVAL = GetVarFloat(s, "Y_TICK_INTERVAL", 0);
  o.Y_LABEL_INTERVAL = GetVarFloat(s, "Y_LABEL_INTERVAL", 0);
  o.MANUAL_VERTICAL_DECIMALS = GetVarBool(s, "MANUAL_VERTICAL_DECIMALS", false);
  o.VERTICAL_DECIMALS = GetVarInt(s, "VERTICAL_DECIMALS", 0);
  o.VERTICAL_AXIS_PARALLEL_LABELS = GetVarBool(s, "VERTICAL_AXIS_PARALLEL_LABELS", false);
  o.VERTICAL_AXES_CAPTION = GetVarString(s, "VERTICAL_AXES_CAPTION", "");
  o.CAPTION_PARALLEL = GetVarBool(s, "CAPTION_PARALLEL", false);
  o.VERTICAL_AXES_CAPTION_SIZE = GetVarFloat(s, "VERTICAL_AXES_CAPTION_SIZE", 0);
  o.PLOT_HORIZONTAL_AXIS = GetVarBool(s, "PLOT_HORIZONTAL_AXIS", false);
  o.HORIZONTAL_AXIS_TICK_SIZE = GetVarFloat(s, "HORIZONTAL_AXIS_TICK_SIZE", 0);
  o.HORIZONTAL_AXIS_LABEL_SIZE = GetVarFloat(s, "HORIZONTAL_AXIS_LABEL_SIZE", 0);
  o.MANUAL_X_INTERVALS = GetVarBool(s, "MANUAL_X_INTERVALS", false);
  o.X_TICK_INTERVAL = GetVarFloat(s, "X_TICK_INTERVAL", 0);
  o.X_LABEL_INTERVAL = GetVarFloat(s, "X_LABEL_INTERVAL", 0);
  o.MANUAL_HORIZONTAL_DECIMALS = GetVarBool(s, "MANUAL_HORIZONTAL_DECIMALS", false);
  o.HORIZONTAL_DECIMALS = GetVarInt(s, "HORIZONTAL_DECIMALS", 0);
  o.HORIZONTAL_AXIS_PARALLEL_LABELS = GetVarBool(s, "HORIZONTAL_AXIS_PARALLEL_LABELS", false);
  o.HORIZONTAL_AXIS_CAPTION = GetVarString(s, "HORIZONTAL_AXIS_CAPTION", "");
  o.HORIZONTAL_AXIS_CAPTION_SIZE = GetVarFloat(s, "HORIZONTAL_AXIS_CAPTION_SIZE", 0);
  o.DIMENSION_METHOD = GetVarInt(s, "DIMENSION_METHOD", 0);
  o.MINIMUM_ELEVATION = GetVarFloat(s, "MINIMUM_ELEVATION", 0);
  o.MAXIMUM_ELEVATION = GetVarFloat(s, "MAXIMUM_ELEVATION", 0);
  return o;
}

TDiagram_Options Read_Section_Diagram_Options() {
  TDiagram_Options o = Read_Diagram_Options();
  o.section = Read_Section_Options();
  o.snip = {GetVarBool("SNIP", "ACTIVE", false), GetVarFloat("SNIP", "TOP_ELEVATION", 0),
            GetVarFloat("SNIP", "BASE_ELEVATION", 0)};
  o.lith_fill = {GetVarBool("LITHOFILL", "FILL_BACKGROUND", false), GetVarBool("LITHOFILL", "PLOT_PATTERNS", false)};
  const std::string b = "STRAT_PROFILE";
  o.unit_bands = {GetVarBool(b, "FILL_BACKGROUND", false), GetVarBool(b, "PLOT_PATTERNS", false),
                  GetVarBool(b, "PLOT_OUTLINES", false), GetVarInt(b, "OUTLINE_WIDTH", 0)};
  o.section.annotation = Read_Perimeter_Annotation_Options();
  return o;
}

std::function<bool(const std::string& warning)> Missing_Unit_Grid_Question() {
  if (Zardoz_Get_Batch_Mode()) return {};
  return Command_Services().Ask_Window_Warning;
}
